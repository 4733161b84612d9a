#include "players/frmvostreloptions.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>

#include "artwork/artwork.h"
#include "artwork/colours.h"
#include "core/gametitle.h"
#include "core/records.h"
#include "platform/desktopwindow.h"
#include "shared/tablelink.h"
#include "widgets/controls.h"
#include "widgets/controls3d.h"

namespace vostrel {

namespace {

const QColor kBlue(colours::kBlue);
const QColor kRed(colours::kRed);
const QColor kDarkBlue(0x00, 0x00, 0xC0);
constexpr int kMaxNameLength = 12;
constexpr std::int16_t kSpeeds[5] = {60, 30, 10, 4, 2};  // twips per step, fastest first

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

// Names are shown in capitals everywhere except the delete button.
QString upper(const std::string& name) { return fromStd(name).toUpper(); }

QString slotCaption(const std::string& name) {
    return name.empty() ? QStringLiteral("Vacant") : upper(name);
}

QLabel* makeLabel(QWidget* parent, const QRect& geometry, const QString& text, const QFont& font,
                  const QColor& fore, const QColor& back = QColor(), bool border = false) {
    auto* l = new QLabel(parent);
    l->setGeometry(geometry);
    l->setTextFormat(Qt::PlainText);  // names are never markup
    l->setText(text);
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, fore);
    if (back.isValid()) {
        pal.setColor(QPalette::Window, back);
        l->setAutoFillBackground(true);
    }
    l->setPalette(pal);
    if (border) {
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setLineWidth(1);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return l;
}

// The fonts Debian ships for MS Sans Serif and Comic Sans MS run a little wider
// than those two: a spaced-out label grows to the right as far as its container
// allows, then takes a pixel less of font rather than cut its last word.
void fitToText(QLabel* l) {
    const int room = l->parentWidget()->width() - l->x() - 3;
    l->setFont(fitFont(l->font(), l->text(), room, 8));
    l->resize(std::max(l->width(), std::min(room, l->sizeHint().width())), l->height());
}

}  // namespace

frmvostreloptions::frmvostreloptions(MODvostrel& mod, SettingsStore& store, MessageBox& messages,
                                     Pacer& pacer, TableLink& table)
    : QWidget(nullptr), mod_(mod), store_(store), messages_(messages), pacer_(pacer), table_(table) {
    // A dialog: X11 window managers keep only a dialog above the window it
    // belongs to. Above the table it disables, whatever the player clicks, and
    // minimised with it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    standAbove(this, table.tableWindow());
    setWindowTitle(QStringLiteral("Vostrel Options"));
    setWindowIcon(artwork::icon());
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25, false));
    setGeometry(twipsRect(930, 1305, 7845, 4530));
    buildControls();
}

void frmvostreloptions::buildControls() {
    const QFont comicBold = designFont(QStringLiteral("Comic Sans MS"), 9.75, true);
    const QFont comicSmall = designFont(QStringLiteral("Comic Sans MS"), 8.25, false);
    statsFont_ = comicSmall;
    const QFont sansDefault = designFont(QStringLiteral("MS Sans Serif"), 8.25, false);

    Framemain = new Frame3D(this);
    Framemain->setGeometry(twipsRect(0, 120, 7815, 4335));
    Framemain->setCaption(QStringLiteral("Vostrel Options"));
    Framemain->setForeColor(kBlue);
    Framemain->setFont(comicBold);

    lblplayername = makeLabel(Framemain, twipsRect(240, 360, 3975, 255),
                              QStringLiteral("Input Player Name") + blanks(40) + QStringLiteral("Then Enter"),
                              sansDefault, Qt::black);
    fitToText(lblplayername);
    // The name box sits over the blanks in the middle of that label.
    player1 = new QLineEdit(Framemain);
    player1->setGeometry(twipsRect(1750, 240, 1455, 375));
    player1->setFont(sansDefault);
    player1->installEventFilter(this);
    player1->raise();

    // White: the system's title-bar text colour.
    lblcurrentplayer = makeLabel(Framemain, twipsRect(100, 720, 3375, 300), QString(), sansDefault, kRed,
                                 Qt::white, true);

    machines_ = new Option3DGroup(this);
    const QFont slotFont = designFont(QStringLiteral("MS Sans Serif"), 9.75, false);
    for (int i = 1; i <= kSlotCount; ++i) {
        auto* o = new Option3D(machines_, i, Framemain);
        o->setGeometry(twipsRect(100, 1200 + 360 * (i - 1), 1500, 300));
        o->setCaption(QStringLiteral(" "));
        o->setForeColor(kRed);
        o->setFont(slotFont);
        o->setFocusPolicy(Qt::ClickFocus);
        connect(o, &Option3D::clicked, this, [this](int slot) { machine_Click(slot); });
        machine[static_cast<std::size_t>(i)] = o;
    }

    QLabel** stats[6] = {&lblgames, &lblwager, &lbltotalwon, &lblwinlose, &lblreturned, &lblinvested};
    for (int r = 0; r < 6; ++r) {
        *stats[r] = makeLabel(Framemain, twipsRect(2000, 1200 + 360 * r, r == 0 ? 2505 : 2500, 300), QString(),
                              comicSmall, kDarkBlue, Qt::white, true);
        (*stats[r])->setMinimumWidth((*stats[r])->width());  // a long figure widens it, nothing narrows it
    }

    Framespeed = new Frame3D(Framemain);
    Framespeed->setGeometry(twipsRect(4620, 240, 3075, 1575));
    Framespeed->setCaption(QStringLiteral("Reel Speed"));
    Framespeed->setForeColor(kBlue);
    Framespeed->setFont(comicBold);

    speeds_ = new Option3DGroup(this);
    for (int k = 0; k < 5; ++k) {
        auto* o = new Option3D(speeds_, k, Framespeed);
        o->setGeometry(twipsRect(120 + 600 * k, 360, 375, 300));
        o->setCaption(QString::number(k + 1));
        o->setForeColor(palette().color(QPalette::ButtonText));
        o->setFont(sansDefault);
        connect(o, &Option3D::clicked, this, [this](int option) { setspeed_Click(option); });
        setspeed[static_cast<std::size_t>(k)] = o;
    }
    fastslow = makeLabel(Framespeed, twipsRect(120, 720, 2895, 255),
                         QStringLiteral("<<<Faster") + blanks(30) + QStringLiteral("Slower>>>"), comicSmall,
                         Qt::black);
    fitToText(fastslow);
    speedlab = makeLabel(Framespeed, twipsRect(120, 960, 2535, 375), QString(), comicSmall, kBlue);

    Picture1 = new PictureBox(Framemain);
    Picture1->setPicture(artwork::get(QStringLiteral("banknote")));
    Picture1->move(px(4740), px(2040));

    quickmoney = new Command3D(Framemain);
    quickmoney->setGeometry(twipsRect(5580, 2100, 1755, 675));
    quickmoney->setPicture(artwork::get(QStringLiteral("fastmoney")));
    quickmoney->setAccessibleName(QStringLiteral("FAST MONEY"));
    connect(quickmoney, &Command3D::clicked, this, [this] { quickmoney_Click(); });

    Btndeletedetails = new Command3D(Framemain);
    Btndeletedetails->setGeometry(twipsRect(120, 3600, 4335, 375));
    Btndeletedetails->setForeColor(kBlue);
    Btndeletedetails->setFont(comicBold);
    connect(Btndeletedetails, &Command3D::clicked, this, [this] { Btndeletedetails_Click(); });

    btnokplayer = new Command3D(Framemain);
    btnokplayer->setGeometry(twipsRect(4620, 3600, 2895, 375));
    btnokplayer->setCaption(QStringLiteral("O.K. Close and save changes"));
    btnokplayer->setForeColor(Qt::black);
    btnokplayer->setFont(comicBold);
    connect(btnokplayer, &Command3D::clicked, this, [this] { btnokplayer_Click(); });

    // The banknote is only a picture, so the chain skips it.
    QWidget* chain[] = {player1, btnokplayer, setspeed[0], setspeed[1], setspeed[2],
                        setspeed[3], setspeed[4], Btndeletedetails, quickmoney};
    for (std::size_t i = 1; i < std::size(chain); ++i) setTabOrder(chain[i - 1], chain[i]);
}

// ---- texts ---------------------------------------------------------------------------

void frmvostreloptions::writeCurrentPlayer(int n) {
    lblcurrentplayer->setText(QStringLiteral("Current Player") + blanks(n) + upper(mod_.record.currentPlayer));
}

void frmvostreloptions::writeDeleteCaption() {
    Btndeletedetails->setCaption(QStringLiteral("Delete Currentplayer  (") + fromStd(mod_.record.currentPlayer) +
                                 QStringLiteral(") Details"));
}

void frmvostreloptions::writeStat(QLabel* label, const QString& text) {
    label->setText(text);
    // A figure of any length shows whole: the label grows as far as the speed
    // frame, then its letters narrow and shrink.
    fitLabelToText(label, statsFont_, Framespeed->x() - 2 - label->x());
}

void frmvostreloptions::writeStats(StatsForm form) {
    const PlayerRecord& r = mod_.record;
    if (form != StatsForm::Figures) {
        // Each label's words, and the blanks after them on opening and on a slot choice.
        const struct {
            QLabel* label;
            const char* words;
            int opening, slotChoice;
        } rows[] = {{lblgames, "Games Played", 6, 10},       {lblwager, "Total Wagered", 5, 9},
                    {lbltotalwon, "Total Won", 6, 10},       {lblwinlose, "Winning/Losing", 5, 6},
                    {lblreturned, "Returned To Player", 5, 1}, {lblinvested, "Total Invested", 6, 5}};
        for (const auto& row : rows)
            writeStat(row.label, QString::fromLatin1(row.words) +
                                     blanks(form == StatsForm::Opening ? row.opening : row.slotChoice));
        return;
    }
    writeStat(lblgames, QStringLiteral("Games Played") + blanks(12) + QString::number(r.gamesPlayed));
    writeStat(lblwager, QStringLiteral("Total Wagered") + blanks(11) + QString::number(r.totalWagered));
    writeStat(lbltotalwon, QStringLiteral("Total Won") + blanks(19) + QString::number(r.totalWon));
    // A difference beyond 32 bits has no figure: the label keeps what it had.
    if (const auto winLose = winLoseFigure(r))
        writeStat(lblwinlose, QStringLiteral("Winning/Losing") + blanks(11) + QString::number(*winLose));
    const auto percent = returnedpercent(r);
    writeStat(lblreturned, QStringLiteral("Returned To Player") + blanks(5) + QStringLiteral("% ") +
                               (percent ? QString::number(*percent) : QString()));
    writeStat(lblinvested, QStringLiteral("Total Invested") + blanks(13) + QString::number(r.amountInvested));
}

int frmvostreloptions::currentSlotNumber() const {
    const auto n = parseInt32(mod_.currentSlot);
    return n && *n >= 1 && *n <= kSlotCount ? *n : 1;
}

void frmvostreloptions::selectSpeedOption() {
    for (std::size_t k = 0; k < std::size(kSpeeds); ++k) {
        if (mod_.record.reelSpeed != kSpeeds[k]) continue;
        setspeed[k]->setValue(true);  // writes the label, unless it is selected already
        return;
    }
    // A speed none of the five buttons sets (a vacant slot's 0, a repaired 1):
    // the slot left behind must not go on showing its own.
    for (Option3D* o : setspeed) o->setValue(false);
    speedlab->clear();
}

bool frmvostreloptions::inform(const std::string& text) {
    const QPointer<frmvostreloptions> self(this);
    messages_.show(text, MessageIcon::Information, kGameTitle);  // modal: events run meanwhile
    return self && !closed_;
}

// ---- handlers ------------------------------------------------------------------------

void frmvostreloptions::Form_Load() {
    show();  // first, so the name box can take the focus during the steps below
    saveslot(mod_, store_, messages_);
    writeDeleteCaption();
    for (int i = 1; i <= kSlotCount; ++i)
        machine[static_cast<std::size_t>(i)]->setCaption(slotCaption(slotname(store_, i)));

    // Nothing is selected in a new window, so this always runs the slot choice,
    // which yields: the window may be closed before it returns.
    const QPointer<frmvostreloptions> self(this);
    machine[static_cast<std::size_t>(currentSlotNumber())]->setValue(true);
    if (!self || closed_) return;

    selectSpeedOption();
    if (mod_.record.gamesPlayed == 0) {
        writeStats(StatsForm::Opening);
        writeCurrentPlayer(4);
    } else {
        writeCurrentPlayer(4);
        writeStats(StatsForm::Figures);
    }
}

void frmvostreloptions::machine_Click(int slot) {
    if (slot < 1 || slot > kSlotCount) return;
    loadslot(mod_, store_, slot);  // what was not saved of the slot left is dropped
    player1->setFocus();

    // Let repaints through. The player may close the window meanwhile; then the
    // window is gone or going, but the table must still show the slot now in play.
    MODvostrel& mod = mod_;
    TableLink& table = table_;
    const QPointer<frmvostreloptions> self(this);
    pacer_.yield();
    if (!self || closed_) {
        table.setCreditCaption(QString::number(mod.record.bank));
        table.setTableCaption(tableCaption(upper(mod.record.currentPlayer)));
        return;
    }

    writeCurrentPlayer(3);
    table_.setCreditCaption(QString::number(mod_.record.bank));
    table_.setTableCaption(tableCaption(upper(mod_.record.currentPlayer)));
    machine[static_cast<std::size_t>(slot)]->setCaption(slotCaption(mod_.record.currentPlayer));
    writeDeleteCaption();
    if (mod_.record.gamesPlayed == 0) {
        writeCurrentPlayer(4);
        writeStats(StatsForm::SlotChoice);
    } else {
        writeCurrentPlayer(3);
        writeStats(StatsForm::Figures);
    }
    selectSpeedOption();
}

void frmvostreloptions::player1_KeyPress(int keyAscii) {
    if (keyAscii != 13) {
        writeDeleteCaption();
        return;
    }
    const QString typed = player1->text();
    const auto length = typed.toUcs4().size();  // characters, not UTF-16 units
    if (length == 0 || length > kMaxNameLength) {
        if (!inform(length == 0 ? "Nothing Entered" : "Name Too Long")) return;
        player1->clear();
        writeCurrentPlayer(2);
        return;
    }
    mod_.record.currentPlayer = typed.toStdString();
    player1->clear();
    writeCurrentPlayer(2);
    table_.setCreditCaption(QString::number(mod_.record.bank));
    table_.setTableCaption(tableCaption(upper(mod_.record.currentPlayer)));
    machine[static_cast<std::size_t>(currentSlotNumber())]->setCaption(slotCaption(mod_.record.currentPlayer));
    saveslot(mod_, store_, messages_);
    writeDeleteCaption();
}

void frmvostreloptions::Btndeletedetails_Click() {
    clearFigures(mod_.record);
    saveslot(mod_, store_, messages_);
    writeCurrentPlayer(3);
    writeStats(StatsForm::Figures);
    table_.setCreditCaption(QString());  // blank, not 0
}

void frmvostreloptions::quickmoney_Click() {
    if (!takeFastMoney(mod_.record)) {
        inform("Sorry... You've reached the limit, \rPlease lose some more first\r(Shouldn't take long !!!)");
        return;
    }
    table_.setCreditCaption(QString::number(mod_.record.bank));
}

void frmvostreloptions::setspeed_Click(int option) {
    if (option < 0 || option >= static_cast<int>(std::size(kSpeeds))) return;
    mod_.record.reelSpeed = kSpeeds[option];
    speedlab->setText(QStringLiteral("Current Speed =") + blanks(3) + QString::number(option + 1));
}

void frmvostreloptions::btnokplayer_Click() {
    saveslot(mod_, store_, messages_);
    close();
}

void frmvostreloptions::Form_QueryUnload() {
    if (closed_) return;
    closed_ = true;
    table_.setTableEnabled(true);
    raiseUnsetReelSpeed(mod_.record);
    saveslot(mod_, store_, messages_);
    player1->clear();
    table_.showTable();
    hide();
    // Later, not now: a handler of this window may still be on the stack.
    deleteLater();
}

void frmvostreloptions::closeEvent(QCloseEvent* event) {
    event->accept();
    Form_QueryUnload();
}

bool frmvostreloptions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == player1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            player1_KeyPress(13);
            return true;  // swallowed: nothing goes into the box
        }
        // Any other key goes into the box as typed; the handler only rewrites a caption.
        if (!key->text().isEmpty()) player1_KeyPress(key->text().front().unicode());
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vostrel
