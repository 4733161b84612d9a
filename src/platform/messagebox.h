#pragma once
#include <QPointer>
#include <QString>

#include "core/services.h"

class QWidget;

namespace vostrel {

// "\r\n" and a lone "\r" each become one line break.
QString messageLines(std::string_view text);

class QtMessageBox final : public MessageBox {
public:
    // The boxes from now on speak for `table`: each is transient for the
    // window that takes the player's input there, the table itself or the top
    // of the windows that block it (the about box, the options window, a box),
    // so it stays above that window and is minimised and brought back with it.
    // Until then, and while the table is not shown, a box stands alone.
    void speakFor(QWidget* table);
    void show(std::string_view text, MessageIcon icon, std::string_view title) override;

private:
    QPointer<QWidget> table_;
};

}  // namespace vostrel
