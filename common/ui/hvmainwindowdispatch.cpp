/*
 * Receives the custom events that reach the main window and turns each into a screen change,
 * dialog, signal or service call. eventFilter sends screen changes to showScreen and display
 * actions to handleDisplayAction, which reads the arguments by position and passes unknown types
 * on to handleSessionAction. A join of the user's own account takes the longest path:
 * participantJoined picks a screen, a match dialog or the tournament queue from the lobby's id,
 * type and state. Screen changes are requested through HVChangeScreenEvent, not made in place.
 */
#include "common/ui/hvmainwindow.h"

#include "common/account/accountregistry.h"
#include "common/account/serverqualifiedid.h"
#include "common/all/exception.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/kernel/displayactionarguments.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hvsettings.h"
#include "common/lobby/lobby.h"
#include "common/lobby/match.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvgenericdialog.h"
#include "common/ui/hvlobbyscreen.h"
#include "common/ui/hvmatchdialog.h"
#include "common/ui/hvprogressdialog.h"
#include "common/ui/hvtournamentdialog.h"

#include <QCoreApplication>

namespace {

// Screens the dispatch changes to.
constexpr int kMapScreen = 2;
constexpr int kDraftScreen = 8;
constexpr int kLimitedDeckBuilderScreen = 9;
constexpr int kGameScreen = 12;
// The general lobby and the roles and lobby types the dispatch tells apart.
constexpr int kGeneralLobby = 1;
// Sent through sendLobbyStatus. It shares the number 4 with the tutorial lobby type and the
// deck-building sub-state, but the three belong to separate sets of values and must not be
// swapped.
constexpr int kMakingMatchStatus = 4;
constexpr int kTutorialLobbyType = 4;
constexpr int kTournamentLobbyType = Lobby::kFirstTournamentType;
constexpr int kDraftLobbyType = 7;
constexpr int kSealedLobbyType = Lobby::kLastTournamentType;
// The deck-building phase of draft and sealed events.
constexpr int kDeckBuildingSubState = 4;
// The notice whose second value is the minutes left.
constexpr int kReconnectMinutesNotice = 5;
// Where the tournament queue's dialog opens on the screen.
constexpr int kQueueDialogX = 193;
constexpr int kQueueDialogY = 100;
// Seconds of a tournament timer that is over for the user.
constexpr int kTournamentOver = -1;

// A placeholder's value: an account id becomes the account's name, any other
// value its text; escaped, since it goes into markup.
QString noticeValue(const ValueData& value)
{
    // The integer test has to come first, or an account would appear as its number. Escaping turns
    // a text such as "<b>" into "&lt;b&gt;", so it is displayed and not read as a tag.
    if (value.isIntegerValue()) {
        const ServerQualifiedID account = normalizeAccountID(value.getValueAsInteger());
        return QString::fromStdString(AccountRegistry::instance()->getDisplayName(account)).toHtmlEscaped();
    }
    return QString::fromStdString(value.toString()).toHtmlEscaped();
}

// QString::arg logs a warning when a text has no placeholder, so a text without a percent sign is
// returned as it is and the value is dropped.
QString fillPlaceholder(const QString& text, const QString& value)
{
    return text.contains('%') ? text.arg(value) : text;
}

} // namespace

// Returning true consumes the event; what is not handled here goes on to QFrame::eventFilter.
// Exceptions are thrown as pointers in this code, so each catch has to delete what it caught.
bool HVMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == HVChangeScreenEvent::kType) {
        try {
            showScreen(static_cast<HVChangeScreenEvent*>(event));
        } catch (Exception* thrown) {
            qWarning("Change to screen %d failed: %s", static_cast<HVChangeScreenEvent*>(event)->screenId,
                     thrown->getExpression().c_str());
            delete thrown;
        }
        // A failed change counts as handled as well: it is logged and the event goes no further.
        return true;
    }
    if (event->type() != HVDisplayActionEvent::kType)
        return QFrame::eventFilter(watched, event);
    const DisplayAction* action = static_cast<HVDisplayActionEvent*>(event)->displayAction();
    if (!action)
        return QFrame::eventFilter(watched, event);
    // A handler's typed read of a missing or mistyped argument throws: the
    // action is logged and dropped here, never carried into the event loop.
    try {
        if (handleDisplayAction(*action))
            return true;
    } catch (Exception* thrown) {
        qWarning("Display action %d failed: %s", action->getType(), thrown->getExpression().c_str());
        delete thrown;
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// True means the action was consumed; for the default case handleSessionAction decides. Arguments
// are read before anything is done with them, so a throwing read leaves no signal emitted and no
// dialog opened halfway.
bool HVMainWindow::handleDisplayAction(const DisplayAction& action)
{
    switch (action.getType()) {
    case 2:
    case 97: showLobbyNotice(action); return true;
    case 3:
        // Only the value 1 sends the join command. Any other value is consumed without effect.
        if (argInt(action, 1) == 1) {
            LobbyCommand_Join join;
            join.setAccountID(HVSettings::getAccountID());
            join.setGroupID(kGeneralLobby);
            join.setRole(kGeneralRole);
            ClientApplication::instance()->sendCommand(&join);
        }
        return true;
    case 5: participantJoined(argInt(action, 0), argInt(action, 1)); return true;
    // The action holds the group first, but the signal wants the account first: arguments (12,
    // 501) are emitted as removeParticipant(501, 12).
    case 6: emit removeParticipant(argInt(action, 1), argInt(action, 0)); return true;
    case 9: showError(argText(action, 0), true); return true;
    // These types are consumed on purpose of this switch alone; without the cases they would fall
    // through to handleSessionAction.
    case 10:
    case 63:
    case 91: return true;
    case 17: {
        const int game = argInt(action, 0);
        startMatch(game);
        return true;
    }
    case 19: showFatalError(tr("Your connection to the server has been lost.")); return true;
    // The first argument is the error code, the second tells whether OK quits.
    case 20: {
        const QString text = serverErrorText(argInt(action, 0));
        showFatalError(text, argBool(action, 1), true);
        return true;
    }
    case 23: showFatalError(tr("Your connection to the server timed out.")); return true;
    case 24: showSystemMessage(argText(action, 0)); return true;
    case 25: {
        const int first = argInt(action, 0);
        const int second = argInt(action, 1);
        emit changeLobbyStatus(first, second, argBool(action, 2));
        return true;
    }
    // Here the error code is the second argument, unlike types 20 and 86, which have it first.
    case 26: showFatalError(serverErrorText(argInt(action, 1)), false, true); return true;
    case 27: {
        const int steps = argInt(action, 2);
        showProgress(tr("Please wait while your collection is synchronized with the server."), steps);
        return true;
    }
    case 28: {
        // The step count is read even when no progress dialog is open, so a malformed action is
        // still reported; the steps themselves are then dropped.
        const int steps = argInt(action, 1);
        if (mProgressDialog)
            mProgressDialog->addProgress(steps);
        return true;
    }
    case 29: finishDelivery(); return true;
    case 30: announceDelivery(action); return true;
    case 31: emit removeInstances(action.getArg(0).getValueAsInstanceIDList()); return true;
    case 56: {
        const int group = argInt(action, 0);
        // The list may contain the user's own account, which then takes the full path through
        // participantJoined, screen change included.
        for (int32_t account : argList(action, 1))
            participantJoined(group, account);
        return true;
    }
    case 70: goToLobby(argInt(action, 0)); return true;
    case 76: setTournamentTimer(action); return true;
    case 77: {
        const int tournament = argInt(action, 0);
        const int group = argInt(action, 1);
        const int round = argInt(action, 2);
        emit updateTournamentTimer(tournament, group, round, argInt(action, 3));
        return true;
    }
    case 86: showError(serverErrorText(argInt(action, 0)), true); return true;
    case 89: deliverItems(action); return true;
    case 122: {
        const int account = argInt(action, 0);
        const int group = argInt(action, 1);
        const bool ready = argBool(action, 2);
        if (Match* match = LobbyService::instance()->getMatch(group))
            match->emitReceiveReady(account, ready);
        return true;
    }
    default: return handleSessionAction(action);
    }
}

// Builds the notice from a ready string or from a code looked up with noticeText, fills in up to
// two values and hands it to the group's lobby. Without such a lobby the notice is dropped.
void HVMainWindow::showLobbyNotice(const DisplayAction& action)
{
    const int group = argInt(action, 0);
    const ValueData& notice = action.getArg(1);
    QString text;
    // Stays 0 for a string notice, so the rule for the minutes below can apply to a coded notice
    // only.
    int code = 0;
    if (notice.isStringValue()) {
        text = argText(action, 1);
    } else if (notice.isIntegerValue()) {
        code = notice.getValueAsInteger();
        text = noticeText(code);
    }
    QStringList values;
    if (action.hasArg(2))
        values.append(noticeValue(action.getArg(2)));
    if (action.hasArg(3)) {
        const ValueData& last = action.getArg(3);
        // For code 5 the last value is a plain number: 3 must read "3 minute(s) remaining". Passed
        // through noticeValue it would be taken for account 3 and replaced by a display name.
        const bool minutes = code == kReconnectMinutesNotice && last.isIntegerValue();
        values.append(minutes ? QString::number(last.getValueAsInteger()) : noticeValue(last));
    }
    // Both values in one pass: filled one after the other, a name holding
    // "%2" would take the second value and the notice would lose the name.
    // A text with one placeholder takes the first value alone.
    if (values.size() == 2 && text.contains(QLatin1String("%2")))
        text = text.arg(values[0], values[1]);
    else if (!values.isEmpty())
        text = fillPlaceholder(text, values[0]);
    // The filled text goes into the wrapper last, so percent signs left in it are not expanded
    // again.
    if (Lobby* lobby = LobbyService::instance()->getLobby(group))
        lobby->emitReceiveText(group, 0, QString("<info>%1</info>").arg(text), 0, 0);
}

// Another account is merely announced by signal. For the user's own account the lobby decides what
// opens, and the tests run from the special cases to the general one, so their order matters.
// Branches that return early do their own entering and announcing; the others reach the common
// end.
void HVMainWindow::participantJoined(int groupId, int accountId)
{
    if (accountId != HVSettings::getAccountID()) {
        emit addParticipant(accountId, groupId);
        return;
    }
    LobbyService* service = LobbyService::instance();
    Lobby* lobby = service->getLobby(groupId);
    if (!lobby)
        return;
    // Zero stands for no screen change; the join is still announced at the end, as for tutorial
    // and league lobbies.
    int screen = 0;
    const int type = lobby->getLobbyType();
    if (groupId == kGeneralLobby) {
        screen = kMapScreen;
    } else if (type == kTutorialLobbyType || type == Lobby::kLeagueKindType) {
        screen = 0;
    } else if (Match* match = service->getMatch(groupId)) {
        // The dialog needs a current screen, but the status is sent for each match not yet
        // started, with or without a dialog. A started match is just entered.
        if (!match->isStarted() && mCurrentScreen)
            openMatchDialog(*match);
        if (!match->isStarted())
            sendLobbyStatus(kMakingMatchStatus);
        service->enterLobby(groupId);
        return;
    } else if (type == Lobby::kTournamentKindType) {
        openTournamentQueue(groupId);
        return;
    } else if (type == kDraftLobbyType || type == kSealedLobbyType) {
        service->enterLobby(groupId);
        // The lobby has been entered by now, so an observer is inside it but keeps the present
        // screen.
        if (lobby->getRoleOfAccount(accountId) == kObserverRole)
            return;
        const int subState = lobby->getSubState();
        if (subState > kDeckBuildingSubState)
            return;
        // Sealed events have no drafting, so they go to the deck builder at any sub-state up to 4.
        // A draft at sub-state 3 opens screen 8, at 4 screen 9, and at 5 it has already returned
        // above.
        const bool building = type == kSealedLobbyType || subState == kDeckBuildingSubState;
        screen = building ? kLimitedDeckBuilderScreen : kDraftScreen;
    } else if (type == kTournamentLobbyType) {
        service->enterLobby(groupId);
        return;
    } else {
        screen = kLobbyScreen;
    }
    // The map is not tied to a lobby and gets 0 as its id; other screens get the group they are to
    // show.
    if (screen != 0)
        HVChangeScreenEvent::send(screen, screen == kMapScreen ? 0 : groupId);
    emit addParticipant(accountId, groupId);
}

// Does nothing when the wanted lobby is already on display, so it is not rebuilt. With no current
// screen the cast yields null and the change is requested.
void HVMainWindow::goToLobby(int groupId)
{
    const auto* shown = qobject_cast<const HVLobbyScreen*>(mCurrentScreen);
    if (shown && shown->lobbyId() == groupId)
        return;
    HVChangeScreenEvent::send(kLobbyScreen, groupId);
}

void HVMainWindow::setTournamentTimer(const DisplayAction& action)
{
    const int tournament = argInt(action, 0);
    const int group = argInt(action, 1);
    const int round = argInt(action, 2);
    const int seconds = argInt(action, 3);
    // The value -1 ends the tournament for the user: the busy flag and the client's tournament
    // data are cleared before the signal, which still carries the -1 to its listeners.
    if (seconds == kTournamentOver) {
        mBusy = false;
        ClientApplication::instance()->setTournamentInfo(0, 0, 0, 0);
    }
    emit updateTournamentTimer(tournament, group, round, seconds);
}

// Opens the dialog and fills it through the window's own participant signals, so the connections
// must exist before the members are emitted.
void HVMainWindow::openMatchDialog(Match& match)
{
    setBusy(true);
    const int group = match.getGroupID();
    HVMatchDialog* dialog = createMatchDialog(group);
    // Connected before buildFrame, so closeMatchDialog also follows the destruction of a dialog
    // that is never shown because its match is gone.
    connect(dialog, &QObject::destroyed, this, &HVMainWindow::closeMatchDialog);
    dialog->buildFrame();
    if (dialog->isMatchGone())
        return;
    centerWidget(dialog, false);
    dialog->show();
    connect(this, &HVMainWindow::addParticipant, dialog, &HVMatchDialog::addPlayer);
    connect(this, &HVMainWindow::removeParticipant, dialog, &HVMatchDialog::removePlayer);
    std::vector<int32_t> members;
    match.getAllMembers(members);
    const int me = HVSettings::getAccountID();
    // The user is skipped here and emitted last, exactly once: members {501, 7, 88} with account 7
    // give 501, 88, 7.
    for (int32_t member : members) {
        if (member != me)
            emit addParticipant(member, group);
    }
    emit addParticipant(me, group);
}

// Builds and shows the dialog before announcing the user and entering the lobby, then remembers
// the lobby as the one being queued for.
void HVMainWindow::openTournamentQueue(int groupId)
{
    setBusy(true);
    // Joined while a screen is being built, the queue's dialog stays with the
    // window: a dialog without a parent would be owned by nothing and stand
    // where the window system puts it.
    QWidget* parent = mCurrentScreen ? static_cast<QWidget*>(mCurrentScreen) : this;
    auto* dialog = new HVTournamentDialog(parent, "tourneyDialog", groupId);
    dialog->buildFrame();
    placeWidget(dialog, kQueueDialogX, kQueueDialogY);
    dialog->show();
    connect(dialog, &QObject::destroyed, this, &HVMainWindow::closeDialog);
    emit addParticipant(HVSettings::getAccountID(), groupId);
    sendLobbyStatus(kMakingMatchStatus);
    LobbyService::instance()->enterLobby(groupId);
    mTournamentQueueLobby = groupId;
}

// Finds the match dialog by object name; findChild searches all levels, so the dialog may hang
// under a screen. Without one, only the screen change and the timer reset remain.
void HVMainWindow::startMatch(int gameId)
{
    if (auto* dialog = findChild<HVMatchDialog*>("matchDialog")) {
        dialog->closeDialog();
        // Deferred deletion lets calls still running in the dialog return before it is destroyed.
        dialog->deleteLater();
    }
    HVChangeScreenEvent::send(kGameScreen, gameId);
    ClientApplication::instance()->setMatchTimer(0);
}
