#pragma once
#include <QString>

#include "platform/services.h"

namespace vostrel {

// "\r\n" and a lone "\r" each become one line break.
QString messageLines(std::string_view text);

class QtMessageBox final : public MessageBox {
public:
    void show(std::string_view text, MessageIcon icon, std::string_view title) override;
};

}  // namespace vostrel
