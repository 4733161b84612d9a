/*
 * The main table window. It builds its picture controls by hand, placing them in twips that px
 * converts, and wires their clicks, the two timers and the menu actions to handler methods.
 * Form_Load then loads sounds and the first player slot, puts the frame at the screen corner,
 * makes the remaining drop balls and readies the number board. Play state lives in the engine
 * member and mod_. Closing the window and Exit both go through endProgram, which saves the record
 * and ends the process.
 */
#include "table/vostrel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <cstdio>
#include <cstdlib>

#include "artwork/artwork.h"
#include "artwork/colours.h"
#include "artwork/pictures.h"
#include "core/records.h"
#include "platform/desktopwindow.h"
#include "shared/soundbank_qt.h"

namespace vostrel {

namespace {
const QColor kPurple(colours::kTablePurple);
const QColor kYellow(colours::kYellow);
const QColor kBlue(colours::kBlue);
// Background of the lucky-ball slots.
const QColor kGrey(0xC0, 0xC0, 0xC0);

QFont windowFont() { return designFont(QStringLiteral("Comic Sans MS"), 14.25, true); }
}  // namespace

vostrel::vostrel(MODvostrel& mod, Services services) : mod_(mod), svc_(services) {
    setObjectName(QStringLiteral("vostrel"));
    // A plain fixed frame with a title bar that carries the player's name;
    // no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(artwork::icon());
    // Both timers tick every 100 ms once started.
    ballflash.setInterval(100);
    extraballtimer.setInterval(100);
    buildControls();
    buildMenus();
    connectHandlers();
    // The window takes exactly the table's fixed size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void vostrel::connectHandlers() {
    // Each lambda captures its index, so one handler serves the whole array; clicking board number
    // n calls a_Click(n).
    for (int n = 1; n <= kBoardNumbers; ++n) connect(a[n], &PictureBox::clicked, this, [this, n] { a_Click(n); });
    for (int i = 1; i <= 4; ++i) connect(btnBET[i], &PictureBox::clicked, this, [this, i] { btnBET_Click(i); });
    // PLAY buttons are indexed by their flute count from kPlays, not by position.
    for (int n : kPlays) connect(PLAY[n], &PictureBox::clicked, this, [this, n] { PLAY_Click(n); });
    connect(AUTOSELECT, &PictureBox::clicked, this, [this] { AUTOSELECT_Click(); });
    connect(RUBBER, &PictureBox::clicked, this, [this] { RUBBER_Click(); });
    connect(coinsin, &PictureBox::clicked, this, [this] { coinsin_Click(); });
    connect(extraballs, &PictureBox::clicked, this, [this] { extraballs_Click(); });
    connect(&ballflash, &QTimer::timeout, this, [this] { ballflash_Timer(); });
    connect(&extraballtimer, &QTimer::timeout, this, [this] { extraballtimer_Timer(); });
    // Sees the table's clicks first (AUTO SELECT drops them) and the keys typed on COINS.
    qApp->installEventFilter(this);
}

vostrel::~vostrel() = default;

PictureBox* vostrel::pictureAt(QWidget* parent, int left, int top, const QPixmap& pic) {
    auto* box = new PictureBox(parent);
    box->move(px(left), px(top));
    box->setPicture(pic);
    box->setPrintFont(windowFont());
    return box;
}

Panel3D* vostrel::moneyPanel(int left, int top, int width, int height, const QString& caption) {
    auto* panel = new Panel3D(table);
    panel->setGeometry(twipsRect(left, top, width, height));
    panel->setBevel(Panel3D::Bevel::None);
    panel->setAlign(Panel3D::Align::LeftMiddle);
    panel->setBackColor(kPurple);
    panel->setForeColor(kYellow);
    panel->setCaptionFont(designFont(QStringLiteral("Comic Sans MS"), 20.24, true));
    panel->setAutoWidth(px(width));  // a six-digit prize still shows whole
    panel->setCaption(caption);
    return panel;
}

void vostrel::buildControls() {
    table = new QWidget(this);
    table->setObjectName(QStringLiteral("table"));
    // The whole table is 12270 by 8460 twips, and setFixedSize keeps it at that size.
    table->setFixedSize(px(12270), px(8460));
    table->setAutoFillBackground(true);
    QPalette pal = table->palette();
    pal.setColor(QPalette::Window, kPurple);
    pal.setColor(QPalette::WindowText, kBlue);
    table->setPalette(pal);
    table->setFont(windowFont());
    setCentralWidget(table);

    // Index 0 stays empty; 1..7 hold the ball pictures, and Form_Load gives every board number
    // ImageList1[1].
    ImageList1.assign(8, QPixmap());
    for (int i = 1; i <= 7; ++i) ImageList1[i] = artwork::get(QStringLiteral("ball%1").arg(i));

    // Created from the bottom of the stacking order up: later controls lie above.
    Picture2 = pictureAt(table, 0, 120, artwork::get(QStringLiteral("tube")));
    for (int i = 1; i <= kMaxSpots; ++i) {
        auto* b = new PictureBox(table);
        // The slots stack upward from 6120 twips in steps of 600; slot 3, for example, has its top
        // at 4920.
        b->setGeometry(twipsRect(240, 6120 - 600 * (i - 1), 600, 600));
        b->setBackColor(kGrey);
        b->setForeColor(Qt::black);
        b->setPrintFont(windowFont());
        b->setEnabled(false);  // lucky balls never take clicks
        b->hide();
        ball[i] = b;
    }

    Picture1 = pictureAt(table, 3000, 120, artwork::get(QStringLiteral("numberboard")));
    for (int n = 1; n <= kBoardNumbers; ++n) {
        static const int rowTops[8] = {300, 900, 1500, 2100, 3930, 4530, 5130, 5730};
        auto* b = new PictureBox(Picture1);
        // Ten columns per row, with a gap after the fourth row; number 47 lands in column 6 (left
        // 3960) on row 4 (top 3930).
        b->setGeometry(twipsRect(360 + 600 * ((n - 1) % 10), rowTops[(n - 1) / 10], 600, 600));
        b->setForeColor(Qt::black);
        b->setCursor(Qt::PointingHandCursor);
        a[n] = b;
    }
    Picture3 = pictureAt(Picture1, 0, 3100, artwork::get(QStringLiteral("selectspots")));

    ballplay = new PictureBox(table);
    ballplay->setAutoSize(false);  // a few pixels narrower than its flute board, whose right edge is cut off
    ballplay->setGeometry(twipsRect(2520, 0, 7840, 7005));
    ballplay->setBackColor(kPurple);  // its flute board comes with the first PLAY click
    ballplay->hide();
    // The stop lines come first inside the board, so that every falling ball,
    // dropball 1 made here and the 59 copies start-up adds, passes over them.
    stop2 = new LineControl(ballplay, 0, 7920, 6240, kPurple);
    stop3 = new LineControl(ballplay, 0, 7800, 5640, kPurple);
    stop4 = new LineControl(ballplay, 240, 8160, 5040, kPurple);
    stop5 = new LineControl(ballplay, 0, 7800, 4450, kPurple);
    hideStopLines();
    // Only ball 1 is made here; Form_Load copies its geometry, colour and font for balls 2..60,
    // one per falling ball that stackBall can name.
    dropball[1] = new PictureBox(ballplay);
    dropball[1]->setGeometry(twipsRect(360, -480, 495, 615));
    dropball[1]->setForeColor(Qt::black);
    dropball[1]->setPrintFont(windowFont());
    dropball[1]->hide();
    nohitwhite = pictureAt(ballplay, 4800, 240, artwork::get(QStringLiteral("misswhite")));
    nohitblack = pictureAt(ballplay, 3240, 240, artwork::get(QStringLiteral("missblack")));
    nohit = pictureAt(ballplay, 2520, 240, artwork::get(QStringLiteral("missyellow")));
    for (PictureBox* m : {nohitwhite, nohitblack, nohit}) m->hide();

    Picture4 = pictureAt(table, 1200, 0, artwork::get(QStringLiteral("luckyballs")));

    for (int hits = 10; hits >= 2; --hits) {
        auto* p = new Panel3D(table);
        // Panels are indexed by hit count, with 10 hits at the top (840) and 2 hits lowest (5640),
        // so payPanelFor can look them up directly.
        p->setGeometry(twipsRect(1065, 840 + 600 * (10 - hits), 1470, 600));
        p->setBackColor(kBlue);
        p->setForeColor(kYellow);
        p->setCaptionFont(designFont(QStringLiteral("Comic Sans MS"), 17.99, true));
        p->setCaption(QStringLiteral(" "));
        payColumn[static_cast<std::size_t>(hits)] = p;
    }

    coinsbet = pictureAt(table, 1100, 6360, artwork::get(QStringLiteral("bet")));
    RUBBER = pictureAt(table, 1020, 6840, artwork::get(QStringLiteral("erase")));

    const int betLefts[4] = {3000, 4500, 6120, 7680};  // in the order of kBets
    // btnBET is 1-based, so bet kBets[i] goes into btnBET[i + 1].
    for (std::size_t i = 0; i < kBets.size(); ++i)
        btnBET[i + 1] = pictureAt(table, betLefts[i], 7020, artwork::get(QStringLiteral("bet%1").arg(kBets[i])));
    const int playLefts[4] = {3000, 4560, 6120, 7680};  // in the order of kPlays
    for (std::size_t i = 0; i < kPlays.size(); ++i) {
        const int n = kPlays[i];
        PLAY[n] = pictureAt(table, playLefts[i], 7500, artwork::get(QStringLiteral("play%1").arg(n)));
        // Strong focus lets Form_Load put the keyboard focus on PLAY[1].
        PLAY[n]->setFocusPolicy(Qt::StrongFocus);
    }
    goodluck = pictureAt(table, 4440, 7260, artwork::get(QStringLiteral("goodluck")));
    goodluck->hide();

    coinsin = pictureAt(table, 10400, 100, artwork::get(QStringLiteral("coins")));
    // Strong focus lets COINS take the typed keys that the event filter watches for.
    coinsin->setFocusPolicy(Qt::StrongFocus);
    Picture5 = pictureAt(table, 10400, 1140, artwork::get(QStringLiteral("credit")));
    credit = moneyPanel(10600, 1680, 1185, 405, QStringLiteral("credit"));
    Picture6 = pictureAt(table, 10600, 2400, artwork::get(QStringLiteral("bet")));
    betpan = moneyPanel(10600, 2880, 660, 405, QString());
    Picture7 = pictureAt(table, 10600, 3420, artwork::get(QStringLiteral("win")));
    winnings = moneyPanel(10600, 3960, 600, 405, QString());
    extraback = pictureAt(table, 10380, 5100, artwork::get(QStringLiteral("extraframe")));
    extraback->hide();
    extraballs = pictureAt(table, 10430, 5150, artwork::get(QStringLiteral("extraballs")));
    extraballs->hide();
    AUTOSELECT = pictureAt(table, 10400, 6800, artwork::get(QStringLiteral("autoselect")));

    for (PictureBox* b : {RUBBER, coinsin, extraballs, AUTOSELECT, btnBET[1], btnBET[2], btnBET[3],
                          btnBET[4], PLAY[1], PLAY[3], PLAY[5], PLAY[10]})
        b->setCursor(Qt::PointingHandCursor);
}

void vostrel::buildMenus() {
    QMenuBar* bar = menuBar();
    mnuabout = bar->addAction(QStringLiteral("&About"));
    mnuexit = bar->addAction(QStringLiteral("&Exit"));
    mnupay = bar->addAction(QStringLiteral("&Payout Schedule"));
    mnudetails = bar->addAction(QStringLiteral("Options"));
    mnuhelp = bar->addAction(QStringLiteral("&Help"));
    connect(mnuabout, &QAction::triggered, this, [this] { mnuabout_Click(); });
    connect(mnuexit, &QAction::triggered, this, [this] { mnuexit_Click(); });
    connect(mnupay, &QAction::triggered, this, [this] { mnupay_Click(); });
    connect(mnudetails, &QAction::triggered, this, [this] { mnudetails_Click(); });
    connect(mnuhelp, &QAction::triggered, this, [this] { mnuhelp_Click(); });
}

const QPixmap& vostrel::ImageList2(int index) {
    // The flute boards are first needed by a PLAY click: drawn then, not at start-up.
    static const int lit[5] = {0, 10, 1, 3, 5};
    // Any index outside 1..4 falls back to board 1.
    if (index < 1 || index > 4) index = 1;
    if (imageList2_.empty()) imageList2_.resize(5);
    // Each board is drawn at most once and then cached; lit maps index 1..4 to the value given to
    // fluteBoard.
    if (imageList2_[index].isNull()) imageList2_[index] = pictures::fluteBoard(lit[index]);
    return imageList2_[index];
}

void vostrel::hideStopLines() {
    for (LineControl* l : stopLines()) l->hide();
}

Panel3D* vostrel::payPanelFor(int hits) const {
    // Outside 2..10 there is no panel, so callers get null and must check for it.
    return hits >= 2 && hits <= 10 ? payColumn[static_cast<std::size_t>(hits)] : nullptr;
}

void vostrel::playSound(Sound sound, bool loop) {
    svc_.sound.play(mod_.sounds[sound], loop);
}

void vostrel::printOnBall(PictureBox* b, int n) {
    // A null box is ignored.
    if (b) b->printNumber(n);
}

void vostrel::Form_Load() {
    loadSoundBank(mod_.sounds);
    // The window's outer frame goes to the corner: sized before it is first
    // shown, the window manager puts the frame where move() says; and the
    // corner is asked for again once the frame is known, should anything have
    // changed the window meanwhile.
    layout()->activate();
    move(0, 0);
    show();
    whenFramed(this, [this](const QMargins& frame) { moveFrameTo(this, QPoint(0, 0), frame); });
    loadslot(mod_, svc_.store, 1);  // also makes "1" the current slot
    setWindowTitle(tableCaption(QString::fromStdString(mod_.record.currentPlayer)));
    // Must follow loadslot, because the caption shows the loaded player's bank.
    credit->setCaption(QString::number(mod_.record.bank));
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    raiseReelSpeedAtStartUp(mod_.record);
    PLAY[1]->setFocus();
    playSound(Sound::Win);
    // The copies take dropball[1]'s geometry, so every drop ball starts just above the flute board
    // at -480 twips.
    for (int i = 2; i <= 60; ++i) {
        auto* b = new PictureBox(ballplay);
        b->setGeometry(dropball[1]->geometry());
        b->setForeColor(dropball[1]->foreColor());
        b->setPrintFont(dropball[1]->printFont());
        b->hide();
        dropball[i] = b;
    }
    const QFont boardFont = designFont(QStringLiteral("Comic Sans MS"), 14, true);
    for (int n = 1; n <= kBoardNumbers; ++n) {
        // Every board number starts on the first ball picture with its own number printed on it.
        a[n]->setPicture(ImageList1[1], 1);
        a[n]->setPersistent(true);
        a[n]->setPrintFont(boardFont);
        a[n]->setForeColor(Qt::black);
        printOnBall(a[n], n);
    }
    // Play starts at a bet of 1 per flute, and the bet plate shows the same picture as the first
    // bet button.
    engine.setBet(1);
    coinsbet->setPicture(btnBET[1]->picture());
}

void vostrel::closeEvent(QCloseEvent* e) {
    // While a side window holds the table disabled it cannot be closed.
    if (!isEnabled()) {
        e->ignore();
        return;
    }
    Form_QueryUnload();
}

// Closing the window and the Exit menu both end the program the same way.
void vostrel::Form_QueryUnload() { endProgram(); }

void vostrel::mnuexit_Click() { endProgram(); }

void vostrel::saveSettledPlay() { saveslot(mod_, svc_.store, svc_.messages); }

void vostrel::saveForExit() {
    // Keep what was settled; an unfinished play is dropped as if never begun.
    const PlayerRecord& keep = engine.gameInProgress() ? recordAtPlayStart_ : mod_.record;
    // No box now: the program is ending, and nobody may be there to answer it.
    if (const auto failure = saveRecord(keep, mod_.currentSlot, svc_.store))
        std::fprintf(stderr, "vostrel: the player records could not be saved to %s (%s)\n",
                     failure->file.c_str(), failure->reason.c_str());
    // Each unreadable records file that the store set aside is reported, along with where its copy
    // was kept.
    for (const KeptCopy& kept : svc_.store.takeKeptCopies())
        std::fprintf(stderr, "vostrel: the player records in %s held something the game cannot read; "
                             "the file as it was is kept in %s\n", kept.file.c_str(), kept.copy.c_str());
}

void vostrel::endProgram() {
    // Saving comes first, before sound stops and the process is ended.
    saveForExit();
    svc_.sound.stop();
    svc_.end.endNow();
    std::abort();  // endNow never comes back
}

}  // namespace vostrel
