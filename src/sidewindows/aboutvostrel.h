#pragma once
// The about box: the game's title and version, and a button to the maker's
// web site. The main window is disabled while it is open; it enables it again
// whichever way it is closed.
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace vostrel {

class Command3D;
class LinkOpener;
class MessageBox;
class PictureBox;
class TableLink;

class aboutvostrel : public QWidget {
    Q_OBJECT
public:
    aboutvostrel(TableLink& table, LinkOpener& links, MessageBox& messages);

    // What the About item does once it has disabled the table: shows the box
    // (built first when there is none), modeless and standing above the table, with its
    // title showing and cut down to its upper part.
    static aboutvostrel* open(TableLink& table, LinkOpener& links, MessageBox& messages);
    // The open about box, nullptr when there is none.
    static aboutvostrel* instance();

    void Form_Load();
    void cmdok_Click();
    void Form_QueryUnload();
    void cmdtallow_Click();

    // The outer height, frame and caption included; kept once the window
    // manager has framed the box.
    void setOuterHeightTwips(int twips);
    // The client height that leaves that outer height inside a frame of these margins.
    void fitOuterHeight(const QMargins& frame);

    QLabel* lblTitle = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdok = nullptr;
    Command3D* cmdtallow = nullptr;
    PictureBox* picIcon = nullptr;

protected:
    void keyPressEvent(QKeyEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    TableLink& table_;
    LinkOpener& links_;
    MessageBox& messages_;
    bool unloaded_ = false;
    int outerHeightTwips_ = 0;
    static QPointer<aboutvostrel> instance_;
};

}  // namespace vostrel
