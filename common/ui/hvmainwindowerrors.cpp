/*
 * Supplies the texts for server errors and lobby notices and shows them in boxes with an OK
 * button. Two tables map codes to untranslated sources, which serverErrorText and noticeText
 * translate on request. The show methods differ in parent, title and error action; the error boxes
 * come from makeErrorBox, and showBox sizes, places and opens each of them. A box has to get its
 * content and its error action before showBox, and it deletes itself when closed.
 */
#include "common/ui/hvmainwindow.h"

#include "common/kernel/textcleaning.h"
#include "common/ui/hvgenericdialog.h"
#include "common/ui/hvscreen.h"
#include "common/widgets/hvtextedit.h"

#include <QCoreApplication>

#include <map>

// Static, so all windows share one value. serverErrorText reads it at the moment a text is built,
// so it has to be set before error 43 is shown.
QString HVMainWindow::sSupportAddress;

namespace {

// The error action of a box whose OK quits.
constexpr int kQuitAction = 2;
// The size of an error text view, and the width of a system message.
constexpr int kTextViewWidth = 350;
constexpr int kTextViewHeight = 200;
// A minimum only: a longer message may still make the box wider.
constexpr int kSystemMessageWidth = 346;
// The server error whose text names the support address.
constexpr int kSupportError = 43;

// Returns the English source, not a translation, and never null: a code outside the table gets the
// general text. QT_TRANSLATE_NOOP just marks the string for the translation tools, and its context
// must stay HVMainWindow, because that is where tr() of this class looks it up.
const char* serverErrorSource(int code)
{
    // Built on the first call and kept from then on. As it holds sources only, a language
    // installed later still takes effect. Codes 17, 40 and 56 have no entry and end in the general
    // text.
    static const std::map<int, const char*> texts = {
        {1, QT_TRANSLATE_NOOP("HVMainWindow",
                              "Authentication Failure.\nPlease verify the entered login information is correct.")},
        {2, QT_TRANSLATE_NOOP("HVMainWindow",
                              "Connection Failure.\nPlease verify your internet connection is not down.\nIt is "
                              "possible the server is temporarily unreachable due to servicing or upgrading "
                              "activity.\nPlease try again later.")},
        {3, QT_TRANSLATE_NOOP("HVMainWindow",
                              "Connection to game service failed.\nPlease verify your internet connection is not "
                              "down.\nIt is possible the server is temporarily unreachable due to servicing or "
                              "upgrading activity.\nPlease try again later.")},
        {4, QT_TRANSLATE_NOOP("HVMainWindow", "Lost connection to game service.")},
        {5, QT_TRANSLATE_NOOP("HVMainWindow", "Login host not found.  Please try again later.")},
        {6, QT_TRANSLATE_NOOP("HVMainWindow",
                              "Your connection to the server has been refused.\nThe server may be temporarily "
                              "down, or your internet connection may not be functioning.\nPlease try again later.")},
        {7, QT_TRANSLATE_NOOP("HVMainWindow",
                              "An error occurred while communicating with your proxy server.\nPlease check your "
                              "configuration and try again.")},
        {8, QT_TRANSLATE_NOOP("HVMainWindow",
                              "Your proxy server does not support either unauthenticated connections or "
                              "connections authenticated by a username and password.")},
        {9, QT_TRANSLATE_NOOP("HVMainWindow",
                              "Your proxy username and password were incorrect.\nPlease correct them in the proxy "
                              "configuration and try again.")},
        {10, QT_TRANSLATE_NOOP("HVMainWindow",
                               "You do not have permission to connect to the server through this proxy.  Please "
                               "make sure your username and password are correct or contact your proxy "
                               "administrator.")},
        {11, QT_TRANSLATE_NOOP("HVMainWindow",
                               "Proxy host not found.  Please check your configuration or try again later.")},
        {12, QT_TRANSLATE_NOOP("HVMainWindow",
                               "Connection Failure.\nPlease verify your internet connection is not down.\nIt is "
                               "possible the proxy server is temporarily unreachable or the information that you "
                               "have provided is incorrect.\nPlease check your settings and try again.")},
        {13, QT_TRANSLATE_NOOP("HVMainWindow",
                               "Your connection to the proxy server has been refused.\nThe server may be "
                               "temporarily down, your internet connection may not be functioning, or the "
                               "configuration information that you have provided is incorrect.\nPlease check your "
                               "settings and try again.")},
        {14, QT_TRANSLATE_NOOP("HVMainWindow", "Invalid game version. Please repatch.")},
        {15, QT_TRANSLATE_NOOP("HVMainWindow", "Invalid data version. Please repatch.")},
        {16, QT_TRANSLATE_NOOP("HVMainWindow", "Invalid action data version. Please repatch.")},
        {18, QT_TRANSLATE_NOOP("HVMainWindow", "You were unable to correctly pay the entry fee.")},
        {19, QT_TRANSLATE_NOOP("HVMainWindow", "An error has occurred collecting the entry fee.")},
        {20, QT_TRANSLATE_NOOP("HVMainWindow",
                               "Sorry, seats in this tournament are reserved for a selected group of players.")},
        {21, QT_TRANSLATE_NOOP("HVMainWindow", "You are already in a tournament or tournament queue.")},
        {22, QT_TRANSLATE_NOOP("HVMainWindow", "You must select an entry fee.")},
        {23, QT_TRANSLATE_NOOP("HVMainWindow", "You didn't specify the correct match password.")},
        {24, QT_TRANSLATE_NOOP("HVMainWindow", "The match is full.")},
        {25, QT_TRANSLATE_NOOP("HVMainWindow", "You are in a tournament and may not join or observe matches.")},
        {26, QT_TRANSLATE_NOOP("HVMainWindow", "The game server has crashed.")},
        {27, QT_TRANSLATE_NOOP("HVMainWindow", "The game server has been stopped.")},
        {28, QT_TRANSLATE_NOOP("HVMainWindow", "Sorry, all game servers are currently down.")},
        {29, QT_TRANSLATE_NOOP("HVMainWindow", "The lobby server has crashed.")},
        {30, QT_TRANSLATE_NOOP("HVMainWindow", "Sorry, this lobby is currently unavailable.")},
        {31, QT_TRANSLATE_NOOP("HVMainWindow",
                               "Your deck selection was not recieved by the server, please leave the match and "
                               "rejoin.")},
        {32, QT_TRANSLATE_NOOP("HVMainWindow",
                               "Your deck does not meet the format requirements or contains cards that you do not "
                               "own.")},
        {33, QT_TRANSLATE_NOOP("HVMainWindow", "You do not own all the cards in that deck.")},
        {34, QT_TRANSLATE_NOOP("HVMainWindow", "Unable to lock card, it is tied up in another trade.")},
        {35, QT_TRANSLATE_NOOP("HVMainWindow", "You may not add more than 50 items to the trade.")},
        {36, QT_TRANSLATE_NOOP("HVMainWindow", "A card is still in the process of being added to the trade.")},
        {37, QT_TRANSLATE_NOOP("HVMainWindow",
                               "You already have a trade request pending. Cancel it before asking for another "
                               "trade.")},
        {38, QT_TRANSLATE_NOOP("HVMainWindow",
                               "They are already in a trade session. Please try again later or with someone else.")},
        {39, QT_TRANSLATE_NOOP("HVMainWindow",
                               "You may not challenge some one when you or they are not in this league.")},
        {41, QT_TRANSLATE_NOOP("HVMainWindow",
                               "You may not challenge this person as you have used all your games versus this "
                               "person this week.")},
        {42, QT_TRANSLATE_NOOP("HVMainWindow", "You do not have enough points to purchase the selected abilities.")},
        {43, QT_TRANSLATE_NOOP("HVMainWindow",
                               "An unknown error has caused the connection to the server to fail. Please contact "
                               "support at %1")},
        {44, QT_TRANSLATE_NOOP("HVMainWindow",
                               "ERROR! Game is Out Of Sync with the server! You will need to reconnect to continue "
                               "your game.")},
        {45, QT_TRANSLATE_NOOP("HVMainWindow",
                               "ERROR! An error has occured in your game, you will need to reconnect to continue "
                               "your game.")},
        {46, QT_TRANSLATE_NOOP("HVMainWindow", "You are unable to trade cards away.")},
        {47, QT_TRANSLATE_NOOP("HVMainWindow",
                               "The League has been stopped by an admin. Please leave the league room.")},
        {48, QT_TRANSLATE_NOOP("HVMainWindow", "You may not create a guild because you are already in one.")},
        {49, QT_TRANSLATE_NOOP("HVMainWindow", "You must specify a title for your guild.")},
        {50, QT_TRANSLATE_NOOP("HVMainWindow", "Your title is not valid.")},
        {51, QT_TRANSLATE_NOOP("HVMainWindow", "Your guild has reached its max size, you may not invite anyone new.")},
        {52, QT_TRANSLATE_NOOP("HVMainWindow",
                               "You may not ask this person to join your guild as they already have a pending "
                               "guild invite.")},
        {53, QT_TRANSLATE_NOOP("HVMainWindow",
                               "You must be a guild officer in order to invite someone to join your guild.")},
        {54, QT_TRANSLATE_NOOP("HVMainWindow",
                               "You may not invite this person to join your guild as they are already in a guild.")},
        {55, QT_TRANSLATE_NOOP("HVMainWindow",
                               "Due to high server volume, the server is not currently accepting new connections.  "
                               "Please try back in 10 minutes.")},
        {57, QT_TRANSLATE_NOOP("HVMainWindow",
                               "You may not join new games over the Crossweave as it is preparing to shutdown.")},
        {58, QT_TRANSLATE_NOOP("HVMainWindow", "This match may not be joined due to format restrictions.")},
    };
    const auto found = texts.find(code);
    return found == texts.end() ? QT_TRANSLATE_NOOP("HVMainWindow", "An unknown error has occurred.") : found->second;
}

// Works like serverErrorSource but returns null for an unknown code, so the caller can tell that
// there is no text. The placeholders are left in place for showLobbyNotice, which puts the
// action's first value into %1 and the second into %2; a new text has to number them in that
// order.
const char* noticeSource(int code)
{
    static const std::map<int, const char*> texts = {
        {1, QT_TRANSLATE_NOOP("HVMainWindow",
                              "Your opponent is not responding. Please wait for your opponent to timeout or "
                              "reconnect.")},
        {2, QT_TRANSLATE_NOOP("HVMainWindow",
                              "Your opponent is not responding. Please wait for your opponent to timeout or "
                              "reconnect. (%1 minutes left)")},
        {3, QT_TRANSLATE_NOOP("HVMainWindow", "Your opponent has timed out and been removed from the game.")},
        {4, QT_TRANSLATE_NOOP("HVMainWindow", "%1 has lost their connection, please wait for them to reconnect.")},
        {5, QT_TRANSLATE_NOOP("HVMainWindow",
                              "%1 has lost their connection, please wait for them to reconnect. (%2 minute(s) "
                              "remaining)")},
        {6, QT_TRANSLATE_NOOP("HVMainWindow", "%1 has left your guild.")},
        {7, QT_TRANSLATE_NOOP("HVMainWindow", "%1 has been kicked from your guild.")},
        {8, QT_TRANSLATE_NOOP("HVMainWindow", "%1 has kicked you out of guild %2.")},
        {9, QT_TRANSLATE_NOOP("HVMainWindow", "%1 was not found in your guild.")},
        {10, QT_TRANSLATE_NOOP("HVMainWindow", "%1 has joined your guild.")},
        {11, QT_TRANSLATE_NOOP("HVMainWindow", "%1 has declined your offer to join your guild.")},
        {12, QT_TRANSLATE_NOOP("HVMainWindow", "%1 has dropped from league: %2")},
        {13, QT_TRANSLATE_NOOP("HVMainWindow", "You have dropped from league: %1")},
        {14, QT_TRANSLATE_NOOP("HVMainWindow", "Your opponent had a connection error.")},
        {15, QT_TRANSLATE_NOOP("HVMainWindow", "%1 has dropped from tournament: %2")},
        {16, QT_TRANSLATE_NOOP("HVMainWindow", "You have dropped from tournament: %1")},
        {17, QT_TRANSLATE_NOOP("HVMainWindow", "Tournament begins now.")},
        {18, QT_TRANSLATE_NOOP("HVMainWindow", "Next round starts in 2 minutes.")},
        {19, QT_TRANSLATE_NOOP("HVMainWindow", "Matchups for round: %1")},
        {20, QT_TRANSLATE_NOOP("HVMainWindow", "Final Standings.")},
        {21, QT_TRANSLATE_NOOP("HVMainWindow", "Draft Pack Opening starts now.")},
        {22, QT_TRANSLATE_NOOP("HVMainWindow", "Deck building starts now.")},
        {23, QT_TRANSLATE_NOOP("HVMainWindow", "%1 has conceded the match.")},
        {24, QT_TRANSLATE_NOOP("HVMainWindow",
                               "The Crossweave has disconnected. Crossweave matches and chat are not currently "
                               "available.")},
        {25, QT_TRANSLATE_NOOP("HVMainWindow",
                               "The Crossweave has connected. Crossweave matches and chat are available.")},
        {26, QT_TRANSLATE_NOOP("HVMainWindow",
                               "The Crossweave is attempting to reconnect. Crossweave matches and chat are "
                               "temporarily delayed.")},
        {27, QT_TRANSLATE_NOOP("HVMainWindow",
                               "The Crossweave is preparing to shutdown. New Crossweave matches are not available.")},
    };
    // A find and not operator[], which a const map does not offer and which would insert missing
    // codes.
    const auto found = texts.find(code);
    return found == texts.end() ? nullptr : found->second;
}

} // namespace

// Translates first and fills afterwards, since the translation is looked up by the source with its
// %1 still in it.
QString HVMainWindow::serverErrorText(int code) const
{
    const QString text = tr(serverErrorSource(code));
    // Only this code's text has a placeholder. Calling arg on the others would log a warning for
    // each box.
    return code == kSupportError ? text.arg(sSupportAddress) : text;
}

// An unknown code gives a null QString, which showLobbyNotice treats like an empty text.
QString HVMainWindow::noticeText(int code) const
{
    const char* source = noticeSource(code);
    return source ? tr(source) : QString();
}

// The title set here is a default; showWindowNotice replaces it after the box has been made.
void HVMainWindow::prepareErrorDialog(HVGenericDialog* dialog)
{
    dialog->setDialogTitle(tr("Error"));
    dialog->buildFrame();
}

// Makes a box without showing it; the caller sets the error action and then calls showBox. With
// textView the text goes into a read-only view, and okRecovers is passed on to the OK button.
// Otherwise it is a plain message, for which okRecovers is ignored and markup decides whether the
// text is escaped. For a text view markup has no effect.
HVGenericDialog* HVMainWindow::makeErrorBox(QWidget* parent, const QString& text, bool textView, bool okRecovers,
                                            bool markup)
{
    auto* dialog = new HVGenericDialog(parent, nullptr, Qt::Window | Qt::FramelessWindowHint);
    // The box is freed when it closes, so no caller may keep the pointer beyond that. Its parent
    // still owns it until then and takes it along if destroyed first.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    prepareErrorDialog(dialog);
    if (textView) {
        // Made as a child of the dialog, so it is destroyed together with it.
        auto* view = new HVTextEdit(dialog, nullptr);
        view->setReadOnly(true);
        view->setText(text);
        view->setMinimumSize(kTextViewWidth, kTextViewHeight);
        dialog->setupOkDialog(view, okRecovers);
    } else {
        // Other texts are shown as they stand, whatever markup they hold.
        dialog->setupOkMessage(markup ? text : escapeEngineMarkup(text), false);
    }
    return dialog;
}

// The box must have a parent, as its position is derived from the parent's window.
void HVMainWindow::showBox(HVGenericDialog* dialog)
{
    // Sizing comes first because both ways of centring depend on the final size.
    dialog->adjustSize();
    // A box of another window (a dialog of its own) stands over that window.
    const QWidget* over = dialog->parentWidget()->window();
    // A box of this window is centred by centerWidget as long as there is a screen. In all other
    // cases it is a window of its own and is moved in global coordinates: over an 800x600 window
    // whose contents start at (100, 50), a 300x200 box goes to (100 + 399 - 149, 50 + 299 - 99),
    // which is (350, 250). QRect::center rounds down, hence 399 and not 400.
    if (over == this && mCurrentScreen)
        centerWidget(dialog, false);
    else
        dialog->move(over->mapToGlobal(over->rect().center()) - dialog->rect().center());
    dialog->show();
}

// For errors the user can carry on from: the error action is 0, and neither quitting nor the
// screen's recovery action is requested.
void HVMainWindow::showError(const QString& text, bool textView)
{
    HVGenericDialog* dialog = makeErrorBox(this, text, textView, false);
    dialog->setErrorAction(0);
    showBox(dialog);
}

// Differs from showError in the parent. As a child of the current screen the box disappears when
// that screen is destroyed; while screens change there is none, and the window takes its place.
void HVMainWindow::showScreenError(const QString& text, bool textView)
{
    QWidget* parent = mCurrentScreen ? static_cast<QWidget*>(mCurrentScreen) : this;
    HVGenericDialog* dialog = makeErrorBox(parent, text, textView, false);
    dialog->setErrorAction(0);
    showBox(dialog);
}

// Shows a box over a given window, which must not be null because showBox asks the box for its
// parent.
void HVMainWindow::showWindowNotice(QWidget* window, const QString& title, const QString& text, bool textView)
{
    HVGenericDialog* dialog = makeErrorBox(window, text, textView, false);
    dialog->setDialogTitle(title);
    dialog->setErrorAction(0);
    // Set before the box is shown, since Qt applies a change of modality to a visible window only
    // after it is hidden and shown again.
    dialog->setModal(true);
    showBox(dialog);
}

// textView is passed twice: it selects the view and also makes its OK button recover. A plain
// message gets false for both.
void HVMainWindow::showFatalError(const QString& text, bool quit, bool textView)
{
    showFatalBox(makeErrorBox(this, text, textView, textView), quit);
}

// The text is shown with its markup in effect, so the caller has to escape any value it inserts.
// This box never quits; OK leads to the recovery action.
void HVMainWindow::showFatalMarkup(const QString& markup)
{
    showFatalBox(makeErrorBox(this, markup, false, false, true), false);
}

// Completes a fatal box with what follows its OK: action 2 when quitting, else the action the
// current screen names, or 1 without a screen. The screen is asked now, not when OK is pressed, so
// a later screen change does not alter the choice.
void HVMainWindow::showFatalBox(HVGenericDialog* dialog, bool quit)
{
    // While screens change there is no screen to ask: the first screen is the
    // safe way back.
    const int recovery = mCurrentScreen ? mCurrentScreen->errorRecoveryAction() : 1;
    dialog->setErrorAction(quit ? kQuitAction : recovery);
    showBox(dialog);
}

// Builds its own box because it is no error: the title differs, and no error action is set. The
// text is escaped, so markup in a message from the server appears as plain characters.
void HVMainWindow::showSystemMessage(const QString& text)
{
    auto* dialog = new HVGenericDialog(this, nullptr, Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->buildFrame();
    dialog->setDialogTitle(tr("System Message"));
    dialog->setupOkMessage(escapeEngineMarkup(text), false);
    // Has to precede showBox, whose adjustSize respects the minimum: a short message still gets a
    // box 346 wide.
    dialog->setMinimumWidth(kSystemMessageWidth);
    showBox(dialog);
}
