// The menu bar's side windows and the help text, and what those windows may
// do to the table.
#include "players/frmvostreloptions.h"
#include "sidewindows/aboutvostrel.h"
#include "sidewindows/dralopaysheet.h"
#include "table/vostrel.h"

namespace vostrel {

// One entry per line of the help message. mnuhelp_Click joins them with a carriage return after
// each, the last one included.
const char* const vostrel::kHelpLines[17] = {
    "1:-Insert some credit via the coins button or the Fast credit button in ",
    " the 'Options' menu.",
    "2:-Click on the numbered balls until",
    " you have the desired amount of SPOTS marked,(from 3 to 10)",
    "3:-Click on desired BET(BET 1 through to BET 10), ",
    " This is the amount you will be betting on each FLUTE ",
    "4:-Clicking on Auto Select will generate your numbers for you ",
    "5:-Click on PLAY 1,Play 3,Play 5,or PLAY 10:-",
    " PLAY 1 plays only the 1st.FLUTE.",
    " PLAY 3 plays the First 3 FLUTES and so on.",
    "6:-If amount of HITS exceed the line by > 1  then you will be awarded 3 extra balls.",
    "7:-Any WILD ball included in a win results in the prize being doubled.",
    "8:-To change the amount of SPOTS marked click on ERASE then repeat process (2).",
    "9:-To change the numbers selected whilst retaining the same amount of SPOTS marked click on AUTOSELECT.",
    "10:-To change speed of execution goto'Options'.",
    "11:-To change Player goto'Options'.",
    "12:-To Gain entry to the SELECTION Screen click on ERASE.",
};

// None of the four opens anything while a play is on.
void vostrel::mnuabout_Click() {
    if (engine.gameInProgress()) return;
    // Disabled before opening. The about box enables the table again however it is closed.
    setEnabled(false);
    aboutvostrel::open(*this, svc_.links, svc_.messages);
}

void vostrel::mnupay_Click() {
    if (engine.gameInProgress()) return;
    // The pay sheet leaves the table enabled, so it can stay open during play. A second opening
    // brings the open one forward instead of building another.
    dralopaysheet::showPaySheet();
}

void vostrel::mnudetails_Click() {
    if (engine.gameInProgress()) return;
    // The options window is built anew on each opening, over a disabled table. It is given the
    // table itself as the last argument.
    setEnabled(false);
    auto* options = new frmvostreloptions(mod_, svc_.store, svc_.messages, svc_.pacer, *this);
    options->Form_Load();
    options->show();
}

void vostrel::mnuhelp_Click() {
    if (engine.gameInProgress()) return;
    std::string text;
    // Each line ends with '\r', which the message box shows as a line break.
    for (const char* line : kHelpLines) text += std::string(line) + '\r';
    svc_.messages.show(text, MessageIcon::Information, "");
}

// These members are what a side window may do to the table: each forwards straight to the main
// window's title, credit caption, enabled state or visibility.
void vostrel::setTableCaption(const QString& caption) { setWindowTitle(caption); }

void vostrel::setCreditCaption(const QString& caption) { credit->setCaption(caption); }

void vostrel::setTableEnabled(bool enabled) { setEnabled(enabled); }

void vostrel::showTable() {
    // Showing alone may leave it behind another window. raise and activateWindow bring it to the
    // front with the focus.
    show();
    raise();
    activateWindow();
}

bool vostrel::tableVisible() const { return isVisible(); }

}  // namespace vostrel
