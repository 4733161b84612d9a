#include "sidewindows/dralopaysheet.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "artwork/artwork.h"
#include "artwork/colours.h"
#include "platform/desktopwindow.h"
#include "sidewindows/paysheetpicture.h"
#include "widgets/controls.h"
#include "widgets/controls3d.h"

namespace vostrel {

QPointer<dralopaysheet> dralopaysheet::instance_;

int centredOffset(int screenTwips, int windowTwips) {
    // Integer division drops the fraction toward zero, for a window larger than
    // the screen too (-5 -> -2).
    return (screenTwips - windowTwips) / 2;
}

dralopaysheet::dralopaysheet() : QWidget(nullptr) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Payout  Schedule "));
    setWindowIcon(artwork::icon());
    // "Payout Schedule" always brings it back, from behind the table or minimised.
    keepOutOfTaskbar(this);
    setFixedSize(px(9180), px(6195));
    picture_ = paySheetPicture();

    SSCommand1 = new Command3D(this);
    SSCommand1->setGeometry(twipsRect(2100, 3270, 2205, 435));
    SSCommand1->setCaption(QStringLiteral("close pay sheet"));
    SSCommand1->setFont(designFont(QStringLiteral("Comic Sans MS"), 9.75, true));
    SSCommand1->setForeColor(QColor(colours::kBlue));
    connect(SSCommand1, &Command3D::clicked, this, [this] { SSCommand1_Click(); });
    SSCommand1->setFocus();
}

dralopaysheet* dralopaysheet::instance() { return instance_.data(); }

dralopaysheet* dralopaysheet::showPaySheet() {
    if (instance_) {
        instance_->setWindowState(instance_->windowState() & ~Qt::WindowMinimized);
        instance_->show();
        instance_->raise();
        instance_->activateWindow();
        return instance_;
    }
    instance_ = new dralopaysheet;
    instance_->Form_Load();
    instance_->show();
    instance_->SSCommand1->setFocus();
    // The frame and caption count in the centring; the window manager adds them
    // only now.
    whenFramed(instance_, [sheet = instance_.data()](const QMargins& frame) { sheet->centre(frame); });
    return instance_;
}

void dralopaysheet::Form_Load() { centre(frameMargins(this)); }

void dralopaysheet::centre(const QMargins& frame) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;  // keep whatever position the window would have had
    const QSize s = screen->geometry().size() * kTwipsPerPixel;
    const QSize w = size().grownBy(frame) * kTwipsPerPixel;
    const int left = centredOffset(s.width(), w.width());
    const int top = centredOffset(s.height(), w.height());
    moveFrameTo(this, QPoint(px(left), px(top)), frame);
}

void dralopaysheet::SSCommand1_Click() { close(); }

void dralopaysheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.drawPixmap(0, 0, picture_);
}

void dralopaysheet::closeEvent(QCloseEvent* e) {
    // Forget it first: an opening from now on builds a new, centred window.
    if (instance_ == this) instance_ = nullptr;
    e->accept();
    deleteLater();
}

}  // namespace vostrel
