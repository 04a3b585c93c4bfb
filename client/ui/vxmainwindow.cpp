/*
 * Runs the game's main window: it swaps screens, reports game results to the lobby chat and logs
 * the player out. showScreen takes the current screen away, has createScreen make the next one,
 * and passes it to replaceScreen together with any preparation it needs. A null from createScreen
 * means there is nothing to show, and the old screen returns. Creating a screen also has side
 * effects, such as sending the player's lobby status, leaving a game's group or closing the
 * connection, so it must not be done just to look.
 */
#include "client/ui/vxmainwindow.h"

#include "client/ui/vxcollectionmanagerscreen.h"
#include "client/ui/vxdeckbuilderscreen.h"
#include "client/ui/vxdraftscreen.h"
#include "client/ui/vxexitscreen.h"
#include "client/ui/vxgamescreen.h"
#include "client/ui/vxlimiteddeckbuilderscreen.h"
#include "client/ui/vxlobbyscreen.h"
#include "client/ui/vxmapscreen.h"
#include "client/ui/vxmenuscreen.h"
#include "client/ui/vxtradescreen.h"
#include "common/account/accountregistry.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/kernel/displayactionarguments.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hvsettings.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/networkcommand_disconnect.h"
#include "common/networking/networkservice.h"
#include "common/ui/hvgenericdialog.h"
#include "rules/all/enumnames.h"
#include "rules/property/map.h"
#include "rules/property/vxmapdb.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>

#include <map>

namespace {

// These status values are sent with sendLobbyStatus as the screens change.
constexpr int kInLobbyStatus = 2;
constexpr int kAwayStatus = 3;
constexpr int kInMatchStatus = 5;
constexpr int kTradingStatus = 7;
constexpr int kDeckBuildingStatus = 6;
constexpr int kTournamentObserverRole = kObserverRole;
constexpr int kSealedLobbyType = 7;
constexpr int kDraftLobbyType = 8;
constexpr int kLogoutFlushes = 3;

// Free functions have no tr(), so the context is given by hand. It must match the one in the
// QT_TRANSLATE_NOOP entries, or their translations are not found.
QString mainWindowTr(const char* text)
{
    return QCoreApplication::translate("VXMainWindow", text);
}

// The player as the result line names it: the name, escaped for the chat's
// markup, or "someone"; outside the tournaments with the race.
QString playerLabel(int accountId, const IntIntMap& races, bool withRace)
{
    QString label = QStringLiteral("someone");
    // The name ends up inside markup, where an unescaped "<" would be read as a tag.
    if (AccountRegistry::instance()->find(accountId))
        label = QString::fromStdString(AccountRegistry::instance()->getDisplayName(accountId)).toHtmlEscaped();
    // An account missing from the race map gets no brackets, while an unknown account with a race
    // reads "someone" plus that race.
    const auto race = races.find(accountId);
    if (withRace && race != races.end())
        label += " (" + QString::fromStdString(getRaceName(race->second)) + ")";
    return label;
}

// "a, b and c".
QString joinLabels(const QStringList& labels)
{
    // No label gives an empty string and a single one comes back unchanged.
    if (labels.size() < 2)
        return labels.join(", ");
    // With three labels, mid takes the first two, joins them to "a, b", and the last follows after
    // " and ".
    return QStringList(labels.mid(0, labels.size() - 1)).join(", ") + mainWindowTr(" and ") + labels.last();
}

// The phrase of how the game was won; empty for an unknown kind.
QString victoryPhrase(int kind)
{
    // The macro just marks the texts for the translators and leaves them as they are. The table is
    // built once, so the translation is done at each lookup instead.
    static const std::map<int, const char*> kPhrases = {
        {1, QT_TRANSLATE_NOOP("VXMainWindow", " in a CONCESSION victory")},
        {2, QT_TRANSLATE_NOOP("VXMainWindow", " in a TIMED victory")},
        {3, QT_TRANSLATE_NOOP("VXMainWindow", " in a DROPPED victory")},
        {20001, QT_TRANSLATE_NOOP("VXMainWindow", " in a MILITARY victory")},
        {20002, QT_TRANSLATE_NOOP("VXMainWindow", " in a CULTURAL victory")},
        {20003, QT_TRANSLATE_NOOP("VXMainWindow", " in a POLITICAL victory")},
        {20004, QT_TRANSLATE_NOOP("VXMainWindow", " in a CARD BASED victory")},
    };
    const auto phrase = kPhrases.find(kind);
    return phrase == kPhrases.end() ? QString() : mainWindowTr(phrase->second);
}

} // namespace

VXMainWindow::VXMainWindow(QWidget* parent, const char* name, bool fullScreen)
    : HVMainWindow(parent, name, fullScreen)
{
}

QString VXMainWindow::windowTitleText() const
{
    return "Vexhall: The Emberline Zara";
}

void VXMainWindow::prepareErrorDialog(HVGenericDialog* dialog)
{
    dialog->setSmallTitle(true);
    dialog->setDialogTitle(mainWindowTr("Error"));
    dialog->buildFrame();
}

void VXMainWindow::showMOTD(const DisplayAction& action)
{
    // A value of 1 in the second argument means the message is kept and announced by signal; with
    // another value the platform's own handling shows it.
    if (argInt(action, 1) != 1) {
        HVMainWindow::showMOTD(action);
        return;
    }
    mMotd = argText(action, 3);
    emit motdUpdated(mMotd);
}

void VXMainWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 to F3 are swallowed without effect and F4 minimises the window. Other keys are ignored,
    // so Qt can offer them to a parent widget.
    switch (event->key()) {
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_F3: event->accept(); return;
    case Qt::Key_F4:
        showMinimized();
        event->accept();
        return;
    default: event->ignore();
    }
}

bool VXMainWindow::handleDisplayAction(const DisplayAction& action)
{
    // The platform goes first; the game's handling sees just what was left over. The return value
    // tells the caller whether anyone took the action.
    if (HVMainWindow::handleDisplayAction(action))
        return true;
    if (action.getType() != kGameEndStatsAction)
        return false;
    postGameResult(action);
    return true;
}

// Arguments 0 to 5 are the group, the map, the turn, and three maps by account: results, kinds of
// loss and races. For example, a win of A over B and C on turn 9, where C's loss is of kind 20001,
// reads "A defeated B and C in a MILITARY victory on turn 9", with races in brackets. For the
// tournament group the races and the victory phrase are left out.
QString VXMainWindow::gameResultLine(const DisplayAction& action)
{
    const int group = argInt(action, 0);
    const int mapId = argInt(action, 1);
    const int turn = argInt(action, 2);
    const IntIntMap& results = action.getArg(3).getValueAsIntIntMap();
    const IntIntMap& losses = action.getArg(4).getValueAsIntIntMap();
    const IntIntMap& races = action.getArg(5).getValueAsIntIntMap();
    const bool announced = group != kTournamentGroup;

    int winner = 0;
    bool hasWinner = false;
    std::vector<int> others;
    for (const auto& [account, result] : results) {
        // A result of 1 marks the winner. Everyone else goes into the list in account order, which
        // decides whose loss gives the phrase.
        if (result == 1) {
            winner = account;
            hasWinner = true;
        } else {
            others.push_back(account);
        }
    }
    QStringList otherLabels;
    for (const int account : others)
        otherLabels.append(playerLabel(account, races, announced));

    QString line;
    if (hasWinner) {
        // The name comes from the same helper as the losers', so it is escaped and carries its
        // race in the same way.
        line = playerLabel(winner, races, announced) + mainWindowTr(" defeated ");
        // Outside the tournaments the losers are named with the phrase of
        // the last one's loss, and not at all when its kind is unknown.
        const auto loss = losses.find(others.empty() ? 0 : others.back());
        const QString phrase = loss == losses.end() ? QString() : victoryPhrase(loss->second);
        if (!announced)
            line += joinLabels(otherLabels);
        else if (!phrase.isEmpty())
            line += joinLabels(otherLabels) + phrase;
    } else {
        // Reached when no account has the result 1, so the list holds all the players.
        line = joinLabels(otherLabels) + mainWindowTr(" end their game in a DRAW");
    }
    // The turn is filled into this piece before it is appended, so a "%1" inside a player's name
    // is not taken for a placeholder.
    line += mainWindowTr(" on turn %1").arg(turn);
    // An unknown map drops just this clause.
    if (const Map* map = VXMapDB::instance().getMap(mapId))
        line += " on map " + QString::fromStdString(map->getName()).toHtmlEscaped();
    line += ".";
    return QString("<info>%1</info>").arg(line);
}

void VXMainWindow::postGameResult(const DisplayAction& action)
{
    const QString line = gameResultLine(action);
    // The group number doubles as the lobby id. Without such a lobby here, the line is dropped.
    if (Lobby* lobby = LobbyService::instance()->getLobby(argInt(action, 0)))
        lobby->emitReceiveText(0, 0, line, 0, 0);
}

// The order matters: the lobby state is cleared, the server is told, and the connection is closed
// last.
void VXMainWindow::logOut()
{
    ClientApplication::instance()->setTournamentInfo(0, 0, -1, 0);
    delete LobbyService::instance()->getLobby(kGeneralLobby);
    NetworkService* network = NetworkService::instance();
    NetworkCommand_Disconnect disconnect;
    disconnect.setMessage("logout");
    network->sendCommand(&disconnect);
    // The goodbye has to leave the send buffer before disconnect closes the connection, hence the
    // repeated flushing.
    for (int flush = 0; flush < kLogoutFlushes; ++flush)
        network->flushSendBuffer();
    network->disconnect();
    network->resetConnectionState();
}

HVScreen* VXMainWindow::createMapScreen()
{
    sendLobbyStatus(kAwayStatus);
    auto* hub = new VXMapScreen(this, nullptr);
    // The flag holds for one screen change; showScreen resets it when its scope ends.
    hub->setReturnToCampaigns(mReturnToCampaigns);
    return hub;
}

HVScreen* VXMainWindow::createLobbyScreen(int lobbyId)
{
    // Guests may enter the guest lobby and no other. The null return leaves them on their current
    // screen.
    if (HVSettings::isGuest() && lobbyId != HVLobbyScreen::kGuestLobby) {
        qWarning("Guest tried to go to non-guest lobby");
        return nullptr;
    }
    const Lobby* lobby = LobbyService::instance()->getLobby(lobbyId);
    // A lobby not held here counts as type 0 and is treated as an ordinary one.
    const int lobbyType = lobby ? lobby->getLobbyType() : 0;
    // Tournament lobbies show in their own dialogs.
    if (lobbyType >= Lobby::kFirstTournamentType && lobbyType <= Lobby::kLastTournamentType)
        return nullptr;
    // Comes after the two refusals above, so neither of them enters the lobby or changes the
    // player's status.
    LobbyService::instance()->enterLobby(lobbyId);
    sendLobbyStatus(kInLobbyStatus);
    // There is no league screen: the user is told and stays where he is.
    if (lobbyId == HVLobbyScreen::kLeagueLobby || lobbyType == Lobby::kLeagueType) {
        showError(mainWindowTr("Going to league lobby not yet implemented."));
        return nullptr;
    }
    return new VXLobbyScreen(this, "lobbyScreen", lobbyId, {});
}

// The old screen is passed along so that a game left for the deck builders or the collection can
// have its group left too.
HVScreen* VXMainWindow::createScreen(int id, int argument, HVScreen* old)
{
    switch (id) {
    case kDeckBuilderScreen: return createDeckBuilderScreen(argument, old);
    case kLimitedDeckBuilderScreen: return createLimitedDeckBuilderScreen(argument, old);
    case kMapScreen: return createMapScreen();
    case kLobbyScreen: return createLobbyScreen(argument);
    case kCollectionScreen:
        // Must happen while the old screen still exists, since the game's id is read from it.
        leaveGameGroup(old);
        sendLobbyStatus(kDeckBuildingStatus);
        return new VXCollectionManagerScreen(this, nullptr);
    case kTradeScreen:
        sendLobbyStatus(kTradingStatus);
        return new VXTradeScreen(this, "tradeScreen", argument);
    case kDraftScreen:
    case kTournamentDraftScreen:
        // A draft shows the player as in a match.
        sendLobbyStatus(kInMatchStatus);
        return new VXDraftScreen(this, "draftScreen", argument);
    case kMenuScreen:
    // Both ids log out and show the menu; for this one showScreen also opens the login afterwards.
    case kLogoutToLogin:
        logOut();
        return new VXMenuScreen(this, nullptr);
    case kGameScreen:
        sendLobbyStatus(kInMatchStatus);
        // The game's id is not set here but in the preparation that showScreen hands to
        // replaceScreen.
        return new VXGameScreen(this, "gameScreen");
    case kExitScreen: return new VXExitScreen(this, "exitScreen");
    default: return nullptr;
    }
}

void VXMainWindow::leaveGameGroup(HVScreen* old)
{
    // The cast gives null for no screen or a screen of another kind, and then nothing is left.
    if (auto* game = qobject_cast<VXGameScreen*>(old))
        LobbyService::instance()->leaveLobby(game->getGameID());
}

HVScreen* VXMainWindow::createDeckBuilderScreen(int lobbyId, HVScreen* old)
{
    leaveGameGroup(old);
    // Zero means the player waits in no tournament queue. Otherwise going to build a deck gives up
    // the place, and the id is forgotten so it is not left twice.
    if (const int queue = tournamentQueueLobby()) {
        LobbyService::instance()->leaveLobby(queue);
        forgetTournamentQueueLobby();
    }
    const ClientApplication* application = ClientApplication::instance();
    if (application->getTournamentID() != 0) {
        const int tournamentLobby = application->getTournamentLobbyID();
        const int type = application->getTournamentLobbyType();
        // The lobby may not be held here; the player then counts as a participant, not an
        // observer.
        const Lobby* held = LobbyService::instance()->getLobby(tournamentLobby);
        const bool observer
            = held && held->getRoleOfAccount(HVSettings::getAccountID()) == kTournamentObserverRole;
        // Without a type the right builder cannot be chosen, so no screen is made and the old one
        // comes back.
        if (type == 0) {
            qWarning("couldn't get groupType for %d groupID", tournamentLobby);
            return nullptr;
        }
        // Players of sealed and draft tournaments build from the card pool, under the tournament
        // lobby's id rather than the id passed in. A player with type 8 gets the limited builder,
        // while an observer of the same draft, or a player in a tournament of another type, goes
        // on to the ordinary one.
        if ((type == kSealedLobbyType || type == kDraftLobbyType) && !observer) {
            sendLobbyStatus(kDeckBuildingStatus);
            auto* limited = new VXLimitedDeckBuilderScreen(this, "");
            limited->setLobbyID(tournamentLobby);
            return limited;
        }
    }
    sendLobbyStatus(kDeckBuildingStatus);
    auto* screen = new VXDeckBuilderScreen(this, "DeckBuilderScreen");
    screen->setLobbyID(lobbyId);
    return screen;
}

// The direct way to the limited builder: it uses the given lobby id and checks neither tournament
// nor role.
HVScreen* VXMainWindow::createLimitedDeckBuilderScreen(int lobbyId, HVScreen* old)
{
    leaveGameGroup(old);
    sendLobbyStatus(kDeckBuildingStatus);
    auto* screen = new VXLimitedDeckBuilderScreen(this, "limitedDeck");
    screen->setLobbyID(lobbyId);
    return screen;
}

void VXMainWindow::showScreen(HVChangeScreenEvent* event)
{
    // While the step runs there is no current screen. The wait cursor and
    // the one-shot flag go back, and the old screen comes back when no new
    // one took its place, whatever happens; a failing step throws to the
    // platform's filter.
    struct CallScope {
        VXMainWindow& window;
        HVScreen* old;
        // Taking the screen in the initialiser means it is already detached when the body sets the
        // cursor.
        explicit CallScope(VXMainWindow& navigator) : window(navigator), old(navigator.takeCurrentScreen())
        {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
        // Runs on a normal return and on an exception alike. Each override cursor set has to be
        // restored once, since Qt keeps them on a stack.
        ~CallScope()
        {
            window.mReturnToCampaigns = false;
            if (!window.currentScreen())
                window.putBackScreen(old);
            QApplication::restoreOverrideCursor();
        }
    } scope(*this);
    const int id = event->screenId;
    // May be null; the casts below then give null as well and their steps are skipped.
    HVScreen* next = createScreen(id, event->argument(), scope.old);
    // Stays empty for screens that need no preparation. A game needs its id and a trade its
    // session data, and both come from the event's argument.
    std::function<void()> beforeBuild;
    if (auto* game = qobject_cast<VXGameScreen*>(next))
        beforeBuild = [game, gameID = event->argument()] { game->setGameID(gameID); };
    auto* trade = qobject_cast<VXTradeScreen*>(next);
    if (trade)
        beforeBuild = [this, trade, lobby = event->argument()] { prepareTradeScreen(trade, lobby); };
    replaceScreen(scope.old, next, beforeBuild);
    // prepareTradeScreen asks for the partner, founder and rights during the replacement, so the
    // trade state may be cleared only after it.
    if (trade)
        clearTradeState();
    if (auto* deckBuilder = qobject_cast<VXDeckBuilderScreen*>(next))
        keepLobbyChat(event->argument(), deckBuilder);
    if (auto* lobby = qobject_cast<VXLobbyScreen*>(next))
        keepLobbyChat(lobby->lobbyId(), lobby);
    // Waits until the menu has been handed to replaceScreen, so the login is opened on the new
    // screen.
    if (id == kLogoutToLogin)
        if (auto* menu = qobject_cast<VXMenuScreen*>(next))
            menu->loginToggled(true);
}

void VXMainWindow::prepareTradeScreen(HVTradeScreen* screen, int tradeLobby) const
{
    // The trade lobby is first mapped to its session lobby; partner, founder and rights are all
    // looked up by that session, not by the id passed in.
    const int session = sessionLobby(tradeLobby);
    screen->setTradeSessionID(session);
    screen->setPartnerID(tradePartner(session));
    screen->setFounderID(tradeFounder(session));
    screen->setTradeRights(tradeRights(session));
}

#include "moc_vxmainwindow.cpp"
