#pragma once
// The pay-sheet window: the pay table as a picture, beside the table. It leaves
// the main window enabled, so the player can keep it open while playing.
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace vostrel {

class Command3D;

// Where a window of `windowTwips` sits centred on a screen of `screenTwips`:
// half the difference, the fraction dropped toward zero (801 -> 400, -5 -> -2).
int centredOffset(int screenTwips, int windowTwips);

class dralopaysheet : public QWidget {
    Q_OBJECT
public:
    // Opens the pay sheet: builds and centres it when there is none, otherwise
    // brings the open one to the front where the player left it.
    static dralopaysheet* showPaySheet();
    // The open pay sheet, nullptr when there is none.
    static dralopaysheet* instance();

    // Centres the window, frame included, on the primary screen, by the frame
    // known so far: none before the window manager has framed it.
    void Form_Load();
    // Centres it by its outer size for a frame of these margins.
    void centre(const QMargins& frame);
    void SSCommand1_Click();

    Command3D* SSCommand1 = nullptr;
    const QPixmap& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent*) override;

private:
    dralopaysheet();

    QPixmap picture_;
    static QPointer<dralopaysheet> instance_;
};

}  // namespace vostrel
