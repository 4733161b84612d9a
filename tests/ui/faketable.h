#pragma once
// A stand-in for the keno table that records what a side window did to it.
#include <QString>
#include <QWidget>

#include "shared/tablelink.h"

namespace vostrel {

struct FakeTable final : TableLink {
    void setTableCaption(const QString& c) override { caption = c; }
    void setCreditCaption(const QString& c) override { credit = c; }
    void setTableEnabled(bool e) override { enabled = e; }
    void showTable() override { ++shows; }
    bool tableVisible() const override { return true; }
    QWidget* tableWindow() override { return &window; }

    QString caption = QStringLiteral("(untouched)");
    QString credit = QStringLiteral("(untouched)");
    bool enabled = false;  // the opener disables the table before it opens a side window
    int shows = 0;
    QWidget window;  // what the side windows stand above
};

}  // namespace vostrel
