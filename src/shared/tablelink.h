#pragma once
// What the side windows may do to the keno table, and nothing more.
#include <QString>

class QWidget;

namespace vostrel {

class TableLink {
public:
    virtual ~TableLink() = default;
    virtual void setTableCaption(const QString& caption) = 0;      // the main window's caption
    virtual void setCreditCaption(const QString& caption) = 0;     // the `credit` panel, "" blanks it
    virtual void setTableEnabled(bool enabled) = 0;
    virtual void showTable() = 0;                                   // shown again, brought to the front
    virtual bool tableVisible() const = 0;
    virtual QWidget* tableWindow() = 0;                             // what a side window stands above
};

// The table's caption for the player at the table, whose name comes as it is
// to be shown: as stored at start-up, in capitals from the options window.
inline QString tableCaption(const QString& name) {
    return QStringLiteral("Current Player") + QString(7, QLatin1Char(' ')) + name;
}

}  // namespace vostrel
