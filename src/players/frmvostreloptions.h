#pragma once
// The options window: six player slots with their statistics, naming a slot,
// deleting its figures, FAST MONEY credit and the reel speed. It works on the
// record in play and writes the table's caption and credit panel through
// TableLink; the opener disables the table, closing enables it again.
#include <QWidget>
#include <array>
#include <string>

#include "core/modstate.h"
#include "core/services.h"

class QLabel;
class QLineEdit;

namespace vostrel {

class Command3D;
class Frame3D;
class Option3D;
class Option3DGroup;
class PictureBox;
class TableLink;

class frmvostreloptions : public QWidget {
    Q_OBJECT
public:
    // No parent widget, so that disabling the table leaves this window usable;
    // the window manager keeps it above the table all the same.
    frmvostreloptions(MODvostrel& mod, SettingsStore& store, MessageBox& messages, Pacer& pacer,
                      TableLink& table);

    // Opening: shows itself, saves the record, captions the slots and chooses
    // the current one.
    void Form_Load();
    void machine_Click(int slot);        // a slot option became selected
    void player1_KeyPress(int keyAscii); // a key typed into the name box, 13 for Enter
    void Btndeletedetails_Click();
    void quickmoney_Click();
    void setspeed_Click(int option);     // a speed option became selected
    void btnokplayer_Click();
    // Every close request: enables the table, saves and releases the window.
    void Form_QueryUnload();

    // ---- controls ----------------------------------------------------------------
    Frame3D* Framemain = nullptr;
    QLabel* lblplayername = nullptr;
    QLineEdit* player1 = nullptr;
    QLabel* lblcurrentplayer = nullptr;
    std::array<Option3D*, 7> machine{};   // 1..6
    QLabel* lblgames = nullptr;
    QLabel* lblwager = nullptr;
    QLabel* lbltotalwon = nullptr;
    QLabel* lblwinlose = nullptr;
    QLabel* lblreturned = nullptr;
    QLabel* lblinvested = nullptr;
    Frame3D* Framespeed = nullptr;
    std::array<Option3D*, 5> setspeed{};  // 0..4
    QLabel* fastslow = nullptr;
    QLabel* speedlab = nullptr;
    PictureBox* Picture1 = nullptr;
    Command3D* quickmoney = nullptr;
    Command3D* Btndeletedetails = nullptr;
    Command3D* btnokplayer = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class StatsForm { Opening, SlotChoice, Figures };

    void buildControls();
    void writeStats(StatsForm form);
    void writeStat(QLabel* label, const QString& text);
    void writeCurrentPlayer(int blanks);
    void writeDeleteCaption();
    void selectSpeedOption();
    int currentSlotNumber() const;
    // Shows an information box; false when the window closed meanwhile.
    bool inform(const std::string& text);

    MODvostrel& mod_;
    SettingsStore& store_;
    MessageBox& messages_;
    Pacer& pacer_;
    TableLink& table_;
    Option3DGroup* machines_ = nullptr;
    Option3DGroup* speeds_ = nullptr;
    bool closed_ = false;
    QFont statsFont_;
};

}  // namespace vostrel
