#include "sidewindows/aboutvostrel.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <QUrl>

#include "artwork/artwork.h"
#include "artwork/colours.h"
#include "core/gametitle.h"
#include "core/services.h"
#include "platform/desktopwindow.h"
#include "shared/tablelink.h"
#include "sidewindows/url.h"
#include "widgets/controls.h"
#include "widgets/controls3d.h"

namespace vostrel {

namespace {
QString gameTitle() { return QString::fromUtf8(kGameTitle.data(), qsizetype(kGameTitle.size())); }

// The maker's site as the credit line shows it: its host, the rest is in the link.
QString makerSite() {
    const QUrl url(QStringLiteral(VOSTREL_MAKER_URL));
    return url.host().isEmpty() ? url.toString() : url.host();
}
}  // namespace

namespace {

const QString kAppTitle = QStringLiteral("slot_vostrel");
const QColor kBackground(0x80, 0x80, 0xFF);  // light violet blue

// Where the box stands and its whole client area, in twips; the About item
// then cuts the outer height down so that only the upper part shows.
constexpr int kLeft = 2340, kTop = 1935, kWidth = 5730, kHeight = 3855;

template <class Label = QLabel>
QLabel* label(QWidget* parent, const QRect& twips, const QString& text, const QFont& font, const QColor& color) {
    auto* l = new Label(parent);
    l->setGeometry(twips);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

// The title: plain text that wraps like a label, with its lines set a whole
// number of pixels apart and closed up, when they need to be, so that the last
// line shows whole. Its three lines come within a pixel of the label's height,
// and a label of our toolkit rounds its lines apart and cut the last one's
// descenders off.
class TitleLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QStringList lines;
        for (const QString& paragraph : text().split(QLatin1Char('\n'))) {
            QTextLayout layout(paragraph, font());
            QTextOption wrap;
            wrap.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(wrap);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width());
                lines << paragraph.mid(line.textStart(), line.textLength());
            }
            layout.endLayout();
        }
        const QFontMetricsF fm(font());
        const int ascent = qRound(fm.ascent());
        int pitch = qRound(fm.lineSpacing());
        if (lines.size() > 1)
            pitch = std::min(pitch, (height() - ascent - qCeil(fm.descent())) / int(lines.size() - 1));
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        for (int i = 0; i < lines.size(); ++i) p.drawText(QPointF(0, ascent + i * pitch), lines[i]);
    }
};

}  // namespace

QPointer<aboutvostrel> aboutvostrel::instance_;

aboutvostrel::aboutvostrel(TableLink& table, LinkOpener& links, MessageBox& messages)
    : QWidget(nullptr), table_(table), links_(links), messages_(messages) {
    // No parent widget: disabling the table must not disable the box as well.
    // The window manager still keeps it above the table, and minimises the two
    // together, so the disabled table never stands alone on screen.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    standAbove(this, table.tableWindow());
    keepOutOfTaskbar(this);
    setWindowTitle(gameTitle());
    setWindowIcon(artwork::icon());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    setGeometry(px(kLeft), px(kTop), px(kWidth), px(kHeight));
    setFixedSize(px(kWidth), px(kHeight));

    picIcon = new PictureBox(this);
    picIcon->setBackColor(kBackground);
    picIcon->setPicture(artwork::get(QStringLiteral("icon32")));
    picIcon->move(px(60), px(120));

    const QFont times = designFont(QStringLiteral("Times New Roman"), 12, false);
    const QFont timesBold = designFont(QStringLiteral("Times New Roman"), 12, true);
    lblTitle = label<TitleLabel>(this, twipsRect(840, 120, 3465, 825),
                     gameTitle() + QStringLiteral("  v6\nMade by the Marvet studio\n") + makerSite(), times,
                     Qt::black);
    lblTitle->setWordWrap(true);
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdok = new QPushButton(QStringLiteral("OK"), this);
    cmdok->setGeometry(twipsRect(4320, 360, 1260, 345));
    cmdok->setDefault(true);
    connect(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });

    Label2 = label(this, twipsRect(180, 960, 2175, 375), QStringLiteral("See More Slots At :-"), timesBold,
                   QColor(colours::kBlue));

    cmdtallow = new Command3D(this);
    cmdtallow->setGeometry(twipsRect(2400, 960, 2715, 333));
    cmdtallow->setCaption(QStringLiteral("Tallow-Slots"));
    cmdtallow->setFont(timesBold);
    cmdtallow->setForeColor(QColor(colours::kRed));
    cmdtallow->setTakesEnter(false);  // Enter is OK's, wherever the focus is
    connect(cmdtallow, &Command3D::clicked, this, [this] { cmdtallow_Click(); });

    setTabOrder(cmdok, cmdtallow);
    cmdok->setFocus();
}

aboutvostrel* aboutvostrel::instance() { return instance_.data(); }

aboutvostrel* aboutvostrel::open(TableLink& table, LinkOpener& links, MessageBox& messages) {
    if (!instance_) {
        instance_ = new aboutvostrel(table, links, messages);
        instance_->Form_Load();
    }
    aboutvostrel* box = instance_;
    box->show();
    box->raise();
    box->activateWindow();
    box->cmdok->setFocus();
    box->lblTitle->setVisible(true);
    box->setOuterHeightTwips(1845);
    return box;
}

void aboutvostrel::Form_Load() { setWindowTitle(QStringLiteral("About ") + kAppTitle); }

void aboutvostrel::setOuterHeightTwips(int twips) {
    outerHeightTwips_ = twips;
    const QMargins frame = frameMargins(this);
    fitOuterHeight(frame);
    // Frame and caption are not there yet: the box is cut down again once they are.
    if (frame.isNull()) whenFramed(this, [this](const QMargins& framed) { fitOuterHeight(framed); });
}

void aboutvostrel::fitOuterHeight(const QMargins& frame) {
    setFixedHeight(px(outerHeightTwips_) - frame.top() - frame.bottom());
}

void aboutvostrel::cmdok_Click() {
    TableLink& table = table_;  // the box is on its way out after close()
    close();
    table.setTableEnabled(true);
}

void aboutvostrel::Form_QueryUnload() {
    if (!unloaded_) {
        unloaded_ = true;
        if (instance_ == this) instance_ = nullptr;
        hide();
        deleteLater();
    }
    table_.setTableEnabled(true);
}

void aboutvostrel::cmdtallow_Click() { url::ExecuteLink(VOSTREL_MAKER_URL, links_, messages_); }

void aboutvostrel::keyPressEvent(QKeyEvent* e) {
    // Enter and Esc both mean OK, wherever the focus is.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        cmdok->click();
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

void aboutvostrel::closeEvent(QCloseEvent* e) {
    e->accept();
    Form_QueryUnload();
}

void aboutvostrel::paintEvent(QPaintEvent*) {
    // The two rules below the title, out of sight while the box is cut short.
    QPainter p(this);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(px(105), px(2460), px(5654), px(2460));
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.drawLine(px(90), px(2445), px(5654), px(2445));
}

}  // namespace vostrel
