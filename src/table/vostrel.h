#pragma once
// The keno table: the main window and everything played on it.
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <cstdint>
#include <vector>

#include "core/modstate.h"
#include "core/playengine.h"
#include "core/services.h"
#include "shared/tablelink.h"
#include "widgets/controls.h"

class QAction;

namespace vostrel {

// The desktop services one window needs, real or doubled.
struct Services {
    SoundPlayer& sound;
    SettingsStore& store;
    RandomSource& random;
    Pacer& pacer;
    MessageBox& messages;
    LinkOpener& links;
    ProgramEnd& end;
};

class vostrel : public QMainWindow, public TableLink, private PlayView {
    Q_OBJECT
public:
    vostrel(MODvostrel& mod, Services services);
    ~vostrel() override;

    // Start-up: runs once, right after construction.
    void Form_Load();
    // A close request (close box) and the menu "&Exit" end the program at once.
    void Form_QueryUnload();
    void mnuexit_Click();
    // The exit itself, also for the desktop's requests to end (signals): saves
    // the record as it was when any unfinished play began, stops the sound and
    // ends the program.
    [[noreturn]] void endProgram();
    // Only the save of that exit, for when the process is ending anyway.
    void saveForExit();

    // ---- choosing the play ----------------------------------------------------------
    void payoutpanels();
    void a_Click(int n);
    void AUTOSELECT_Click();
    void RUBBER_Click();
    void btnBET_Click(int index);
    void coinsin_Click();

    // ---- menus -----------------------------------------------------------------------
    void mnuabout_Click();
    void mnupay_Click();
    void mnudetails_Click();
    void mnuhelp_Click();
    static const char* const kHelpLines[17];

    // ---- what the side windows may do to the table ----------------------------------
    void setTableCaption(const QString& caption) override;
    void setCreditCaption(const QString& caption) override;
    void setTableEnabled(bool enabled) override;
    void showTable() override;
    bool tableVisible() const override;
    QWidget* tableWindow() override { return this; }

    // ---- the play ---------------------------------------------------------------------
    void PLAY_Click(int Index);
    void extraballtimer_Timer();
    void extraballs_Click();
    void ballflash_Timer();

    // ---- table state -------------------------------------------------------------
    // The spots, the bet and the play's rules; the window shows what it decides.
    PlayEngine engine;
    std::vector<std::int16_t> fluteTop;  // created at the first accepted play
    std::int16_t fluteLeft[11] = {};
    std::int16_t winFlashTick = 0;
    std::int16_t extraBlinkTick = 0;

    // ---- controls -------------------------------------------------------------------
    QWidget* table = nullptr;  // the client area
    PictureBox* Picture1 = nullptr;  // number board
    PictureBox* Picture2 = nullptr;  // tube
    PictureBox* Picture3 = nullptr;  // SELECT 3 TO 10 SPOTS
    PictureBox* Picture4 = nullptr;  // LUCKY BALLS
    PictureBox* Picture5 = nullptr;  // CREDIT
    PictureBox* Picture6 = nullptr;  // BET
    PictureBox* Picture7 = nullptr;  // WIN
    std::array<PictureBox*, kBoardNumbers + 1> a{};  // 1..80
    std::array<PictureBox*, kMaxSpots + 1> ball{};   // 1..10
    std::array<PictureBox*, 61> dropball{};  // 1..60
    std::array<PictureBox*, 11> PLAY{};    // 1, 3, 5, 10
    std::array<PictureBox*, 5> btnBET{};   // 1..4
    PictureBox* coinsbet = nullptr;
    PictureBox* RUBBER = nullptr;
    PictureBox* ballplay = nullptr;
    PictureBox* nohitwhite = nullptr;
    PictureBox* nohitblack = nullptr;
    PictureBox* nohit = nullptr;
    LineControl* stop2 = nullptr;
    LineControl* stop3 = nullptr;
    LineControl* stop4 = nullptr;
    LineControl* stop5 = nullptr;
    PictureBox* goodluck = nullptr;
    PictureBox* coinsin = nullptr;
    Panel3D* credit = nullptr;
    Panel3D* betpan = nullptr;
    Panel3D* winnings = nullptr;
    PictureBox* extraback = nullptr;
    PictureBox* extraballs = nullptr;
    PictureBox* AUTOSELECT = nullptr;
    // The pay column by hits, 2..10; 10 hits stand at the top.
    std::array<Panel3D*, 11> payColumn{};
    QTimer ballflash;
    QTimer extraballtimer;
    QAction* mnuabout = nullptr;
    QAction* mnuexit = nullptr;
    QAction* mnupay = nullptr;
    QAction* mnudetails = nullptr;
    QAction* mnuhelp = nullptr;

    // image lists, pictures 1-based
    std::vector<QPixmap> ImageList1;  // [1..7] balls, 40 x 40
    const QPixmap& ImageList2(int index);  // 1..4 flute boards, 526 x 467

    // The four stop lines, stop2 to stop5, lowest first.
    std::array<LineControl*, 4> stopLines() const { return {stop2, stop3, stop4, stop5}; }
    void hideStopLines();

    // The pay-column panel that shows `hits` (2..10), nullptr otherwise.
    Panel3D* payPanelFor(int hits) const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildControls();
    void buildMenus();
    PictureBox* pictureAt(QWidget* parent, int left, int top, const QPixmap& pic);
    Panel3D* moneyPanel(int left, int top, int width, int height, const QString& caption);
    void playSound(Sound sound, bool loop = false);
    // Prints n on a ball as every ball number is printed (PictureBox::printNumber).
    static void printOnBall(PictureBox* b, int n);
    void connectHandlers();
    bool eventFilter(QObject* watched, QEvent* event) override;

    PictureBox* dropballAt(int index) const;
    // The lucky balls of the spots, white, in marking order; the first
    // `shownBefore` are hidden first.
    void showLuckyBalls(int shownBefore = 0);
    // One numbered ball of flute f falling to its landing height, its number
    // printed at every step; `stepMicros` is the time of a step.
    void numberedFall(int f, PictureBox* b, int n, int stepTwips, int stepMicros);
    // The WILD ball of flute f falling without a number and without handing
    // the event loop its turn: painted by the window itself, once a frame.
    void wildFall(int f, PictureBox* b, int stepTwips, int stepMicros);
    // A missed ball of flute f gives way to `marker` where it would have
    // landed, shown for a moment.
    void showMiss(int f, PictureBox* b, PictureBox* marker, int pauseMillis);
    void settleMainDraw();
    void showGameButtons(bool show);
    // What the engine tells of a play, animated.
    void mainBall(int flute, int number, BallKind kind) override;
    void extraTurn(int flute) override;
    void missingSpot(int flute, int spotIndex) override;
    void extraBallsBegin(int flute) override;
    void extraBall(int flute, int number, BallKind kind) override;
    // Every settled play reaches the store at once: a crash or a power cut
    // then loses at most the play in progress.
    void saveSettledPlay();

    std::vector<QPixmap> imageList2_;
    bool holdTableInput_ = false;  // AUTO SELECT: clicks on the table are dropped
    MODvostrel& mod_;
    Services svc_;
    // The record as it stood when the running PLAY click began; an exit during
    // a play saves this one, so nothing of the unfinished play is kept.
    PlayerRecord recordAtPlayStart_;
};

}  // namespace vostrel
