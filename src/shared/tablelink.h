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

}  // namespace vostrel
