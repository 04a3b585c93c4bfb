// The typed lines of the chat panel: plain lines and slash commands.
#include "common/widgets/hvchatpanel.h"

#include "common/account/account.h"
#include "common/client/clientapplication.h"
#include "common/game/game.h"
#include "common/lobby/lobby.h"
#include "common/lobby/match.h"
#include "common/networking/lobby_command/lobbycommand_addignore.h"
#include "common/networking/lobby_command/lobbycommand_concede.h"
#include "common/networking/lobby_command/lobbycommand_removebuddies.h"
#include "common/networking/lobby_command/lobbycommand_removeignore.h"
#include "common/networking/lobby_command/lobbycommand_requestaddbuddy.h"
#include "common/networking/lobby_command/lobbycommand_sendping.h"
#include "common/networking/lobby_command/lobbycommand_sendtext.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/networkcommand_time.h"
#include "common/ui/hvlobbyscreen.h"
#include "common/ui/hvmainwindow.h"
#include "common/ui/hvresumedialog.h"
#include "common/widgets/hvchattext.h"
#include "common/widgets/hvlineedit.h"

#include <QCoreApplication>

namespace {

// Looks the text up under the panel's class name, because these helpers are free functions without
// a tr() of their own. Qt hands the source text back when no translation is installed, so the
// literals passed in must be complete, displayable sentences.
QString commandTr(const char* text)
{
    return QCoreApplication::translate("HVChatPanel", text);
}

// Ignores case, so "/W bob hi" is taken like "/w bob hi". Only the start is compared: a prefix
// without a closing blank also matches longer words, which makes the order of the tests in the
// callers matter.
bool startsWith(const QString& text, const char* prefix)
{
    return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

// The attribute value of the own name: escaped so that the message stays
// well-formed whatever the name holds.
QString attributeText(const QString& text)
{
    // Quotes are replaced last. Done first, the "&" of "&quot;" would itself be escaped and the
    // entity would show up as text.
    return HVChatPanel::escapeMarkup(text).replace("\"", "&quot;");
}

// The raw display name, empty when nobody is signed in. It is not escaped, so callers pass it
// through escapeMarkup or attributeText before it goes into markup.
QString ownName()
{
    const Account* me = ClientApplication::instance()->getCurrentAccount();
    return me ? QString::fromStdString(me->getDisplayName()) : QString();
}

// The name a line said without a signed-in account is echoed under: in a
// standalone game the local player's, as the board names him (the game's
// id is the chat's), so that the echo does not name a "Player1" nobody is.
QString nameWithoutAccount(int gameId)
{
    const Game* game = Game::findGame(gameId);
    // No game with this id leaves the name empty, as does an account the registry does not know;
    // both end in the "Player1" fallback below.
    const QString name =
        game ? HVChatPanel::getAccountNameForID(game->getAccountIDForPlayer(game->getMyPlayerID())) : QString();
    return name.isEmpty() ? QStringLiteral("Player1") : HVChatPanel::escapeMarkup(name);
}

} // namespace

// Takes the typed line through one of three routes: without an account or without a lobby it is
// only echoed in this view, otherwise handleCommand either carries it out or fills an Outgoing
// that sendText wraps and sends.
void HVChatPanel::lineEntered()
{
    if (!mInputLine)
        return;
    // Escaped once, here, for everything that follows. The command handlers therefore put typed
    // words into markup and messages as they are; escaping them again would turn "&lt;" into
    // "&amp;lt;".
    const QString text = escapeMarkup(mInputLine->text());
    mInputLine->clear();
    ClientApplication* application = ClientApplication::instance();
    if (!application->getCurrentAccount()) {
        qDebug("couldn't get myAccount\n");
        // The two-argument arg() fills both places in one pass, so a "%2" inside the name stays
        // text. Chained calls would put the line into it.
        showChatLine(QString("<bluetag>%1</bluetag>: %2").arg(nameWithoutAccount(mLobbyId), text));
        return;
    }
    if (!LobbyService::instance()->getLobby(mLobbyId)) {
        // Standalone games chat this way: the line is echoed, nothing sent.
        qDebug("couldn't get lobby %d", mLobbyId);
        showChatLine(QString("<bluetag>%1</bluetag>: %2").arg(escapeMarkup(ownName()), text));
        return;
    }
    Outgoing outgoing;
    handleCommand(text, outgoing);
    // An empty line falls through handleCommand to the plain chat case, which leaves send set, so
    // it has to be stopped here.
    if (!text.isEmpty() && outgoing.send)
        sendText(outgoing);
}

// Tries the commands in turn and leaves the result in outgoing. Emotes, directed lines and plain
// chat produce an element to send; the other commands act at once and leave send false.
void HVChatPanel::handleCommand(const QString& text, Outgoing& outgoing)
{
    const QString sender = attributeText(ownName());
    if (startsWith(text, "/me ")) {
        outgoing.kind = LobbyCommand_SendText::kEmoteDisposition;
        outgoing.element = QString("<emote sender=\"%1\">%2</emote>").arg(sender, text.mid(4));
        return;
    }
    // True means the line was recognised, not that it will be sent: directedLine clears send when
    // it has reported an error.
    if (handleDirected(text, outgoing))
        return;
    // From here on a line counts as a local command. Only the last branch, text without a leading
    // slash, switches sending on again.
    outgoing.send = false;
    // Gets the whole line rather than the part after the command, because dropFromTournament
    // compares the complete text with the confirmation it expects.
    if (startsWith(text, "/drop")) {
        dropFromTournament(text);
    } else if (handleListCommands(text)) {
        return;
    } else if (startsWith(text, "/?") || startsWith(text, "/help")) {
        showHelp();
    } else if (handleMatchCommands(text)) {
        return;
    } else if (startsWith(text, "/clear")) {
        clearChat();
    } else if (startsWith(text, "/time")) {
        requestServerTime();
    } else if (text.startsWith("/version")) {
        showInfo(commandTr("You are running: %1").arg(sMainWindow ? sMainWindow->windowTitleText() : QString()));
    } else if (text.startsWith('/')) {
        showError(commandTr("That was not a valid command."));
    } else {
        outgoing.send = true;
        outgoing.element = QString("<chat sender=\"%1\">%2</chat>").arg(sender, text);
    }
}

// Matches the commands that address one member. Each prefix ends in a blank, so "/w " does not
// swallow "/whisper " and the order of the rows does not matter.
bool HVChatPanel::handleDirected(const QString& text, Outgoing& outgoing)
{
    static const struct
    {
        const char* prefix;
        int kind;
        const char* tag;
    } kDirected[] = {
        {"/sayto ", LobbyCommand_SendText::kSayDisposition, "chat"},
        {"/st ", LobbyCommand_SendText::kSayDisposition, "chat"},
        {"/whisper ", LobbyCommand_SendText::kWhisperDisposition, "whisper"},
        {"/w ", LobbyCommand_SendText::kWhisperDisposition, "whisper"},
        {"/msg ", LobbyCommand_SendText::kWhisperDisposition, "whisper"},
    };
    for (const auto& each : kDirected) {
        if (startsWith(text, each.prefix)) {
            directedLine(text.mid(qstrlen(each.prefix)).trimmed(), each.kind, each.tag, outgoing);
            return true;
        }
    }
    return false;
}

// Splits the rest into a name and what is said, and fills outgoing only when all checks pass. For
// "bob hi there" the first blank is at 3, giving "bob" and "hi there"; with no blank the whole
// rest is the name and the missing text is reported.
void HVChatPanel::directedLine(const QString& rest, int kind, const QString& tag, Outgoing& outgoing)
{
    const qsizetype blank = rest.indexOf(' ');
    const QString name = blank < 0 ? rest : rest.left(blank);
    const QString said = blank < 0 ? QString() : rest.mid(blank + 1);
    // Cleared first so that each early return below leaves nothing to send.
    outgoing.send = false;
    const int target = findMember(name);
    // Applies to public directed lines only; whispers are not held back by this setting. The test
    // for a found target comes first so that an unknown name gets its own message further down.
    if (target != 0 && kind == LobbyCommand_SendText::kSayDisposition && isForeignChatBlocked(target)) {
        showError(commandTr("You have disabled chatting via the Crossweave in your preferences.  To chat with %1 "
                            "please re-enable Crossweave chat.")
                      .arg(name));
        return;
    }
    if (target == 0) {
        showError(commandTr("The username %1 is not in this lobby.").arg(name));
        return;
    }
    if (said.trimmed().isEmpty()) {
        showError(commandTr("What do you want to say to %1?").arg(name));
        return;
    }
    outgoing.send = true;
    outgoing.kind = kind;
    outgoing.target = target;
    // All four values go in at once, which is why the target is turned into a string first. %1
    // appears twice and gives both the opening and the closing tag.
    outgoing.element = QString("<%1 sender=\"%2\" target=\"%3\">%4</%1>")
                           .arg(tag, attributeText(ownName()), QString::number(target), said);
}

bool HVChatPanel::handleListCommands(const QString& text)
{
    // The longer names must be tested before the shorter ones they begin with. With "/ignore"
    // first, "/ignorelist" would match it and look up a member called "ist".
    if (startsWith(text, "/buddylist")) {
        showBuddyList();
    } else if (startsWith(text, "/ignorelist")) {
        showIgnoreList();
    } else if (startsWith(text, "/addbuddy")) {
        // The offset is the command's length plus one blank: "/addbuddy" has 9 characters, so
        // "/addbuddy bob" yields "bob" from position 10. The bare command yields an empty string,
        // which brings up the question.
        lookUpMember(text.mid(10).trimmed(), "Who did you want to add to your buddy list?",
                     "No account matches the username '%1'", &HVChatPanel::addBuddy);
    } else if (startsWith(text, "/ignore")) {
        lookUpMember(text.mid(8).trimmed(), "Who did you want to ignore?", "No account matches the username '%1'.",
                     &HVChatPanel::ignoreUser);
    } else if (startsWith(text, "/removebuddy")) {
        // No question for an empty name: the null makes lookUpMember go on to the search, which
        // finds nobody and shows the second text.
        lookUpMember(text.mid(13).trimmed(), nullptr, "No account matches the username '%1'.",
                     &HVChatPanel::removeBuddy);
    } else if (startsWith(text, "/unignore")) {
        lookUpMember(text.mid(10).trimmed(), nullptr, "No account matches the username '%1'.",
                     &HVChatPanel::unignoreUser);
    } else {
        return false;
    }
    return true;
}

// Returns whether the line was one of these commands, even if carrying it out ended in an error
// message, so that handleCommand does not also report it as invalid.
bool HVChatPanel::handleMatchCommands(const QString& text)
{
    if (startsWith(text, "/ping")) {
        pingUser(text.mid(6).trimmed());
    } else if (startsWith(text, "/joingame")) {
        joinGame(text.mid(10).trimmed());
    } else if (startsWith(text, "/observegame")) {
        observeGame(text.mid(13).trimmed());
    } else if (startsWith(text, "/resume")) {
        resumeGame();
    } else {
        return false;
    }
    return true;
}

// Resolves the name among this lobby's members and calls the given operation with the account id.
// Both texts are untranslated literals that are translated here; unknownText needs a %1 for the
// name.
void HVChatPanel::lookUpMember(const QString& rest, const char* emptyText, const char* unknownText,
                               void (HVChatPanel::*action)(int))
{
    if (rest.isEmpty() && emptyText) {
        showInfo(commandTr(emptyText));
        return;
    }
    // Zero stands for nobody, so the operations are not called with it from here.
    if (const int member = findMember(rest))
        (this->*action)(member);
    else
        showInfo(commandTr(unknownText).arg(rest));
}

// Gives 0 when the lobby is gone or the name is empty, the same value the callers take as "not
// found".
int HVChatPanel::findMember(const QString& name) const
{
    const Lobby* lobby = LobbyService::instance()->getLobby(mLobbyId);
    return lobby && !name.isEmpty() ? lobby->findMemberByName(name.toStdString()) : 0;
}

// Needs an element that is already finished markup, since it is wrapped here without further
// escaping. A target of 0 goes with lines addressed to no one in particular.
void HVChatPanel::sendText(const Outgoing& outgoing)
{
    LobbyCommand_SendText command;
    command.setAccountID(ClientApplication::instance()->getCurrentAccountID());
    command.setGroupID(mLobbyId);
    command.setTargetUserID(outgoing.target);
    command.setTextDisposition(outgoing.kind);
    command.setMarkup(QString("<textdisplay>%1</textdisplay>").arg(outgoing.element));
    ClientApplication::instance()->sendCommand(&command);
}

// Drops out only when the line repeats the current tournament's id and the word confirm. With id
// 7, "/DROP  7 Confirm" is accepted, while "/drop 7" only shows the instructions.
void HVChatPanel::dropFromTournament(const QString& line)
{
    QString collapsed = line.trimmed();
    // Repeated because one pass merely halves a run of blanks: four become two, then one.
    while (collapsed.contains("  "))
        collapsed.replace("  ", " ");
    ClientApplication* application = ClientApplication::instance();
    const int tournament = application->getTournamentID();
    if (tournament == 0) {
        showError(commandTr("You are not currently in a tournament"));
        return;
    }
    if (collapsed.compare(QString("/drop %1 confirm").arg(tournament), Qt::CaseInsensitive) == 0) {
        LobbyCommand_Concede concede;
        application->sendCommand(&concede);
        // The local tournament data is reset right after sending, without waiting for an answer.
        application->setTournamentInfo(0, 0, -1, 0);
        return;
    }
    showError(commandTr("To drop, please type /drop &lt;tournamentID #&gt; CONFIRM. If you drop from a tournament, "
                        "you will not be eligble for prize support.<br>Your tournament ID is %1.")
                  .arg(tournament));
}

// Refuses the own account, an existing buddy and a request while another is pending. Pending is
// recognised by an object named "requestAddBuddy" anywhere below the main window, so that name has
// to match the one given where the object is created.
void HVChatPanel::addBuddy(int accountId)
{
    const int own = ClientApplication::instance()->getCurrentAccountID();
    if (accountId == own) {
        showError(commandTr("You cannot be your own buddy."));
    } else if (LobbyService::instance()->isBuddy(accountId)) {
        showError(commandTr("%1 is already your buddy.").arg(escapeMarkup(getAccountNameForID(accountId))));
    } else if (sMainWindow && sMainWindow->findChild<QObject*>("requestAddBuddy")) {
        showError(commandTr("You cannot invite someone to by your buddy while you have pending buddy requests."));
    } else {
        LobbyCommand_RequestAddBuddy request;
        request.setAccountID(own);
        request.setTargetUserID(accountId);
        ClientApplication::instance()->sendCommand(&request);
    }
}

// Sends the removal without checking the local buddy list, unlike unignoreUser, which tests its
// list first.
void HVChatPanel::removeBuddy(int accountId)
{
    LobbyCommand_RemoveBuddies remove;
    remove.setAccountID(ClientApplication::instance()->getCurrentAccountID());
    remove.setAccountIDs({accountId});
    ClientApplication::instance()->sendCommand(&remove);
}

void HVChatPanel::ignoreUser(int accountId)
{
    const int own = ClientApplication::instance()->getCurrentAccountID();
    if (accountId == own) {
        showError(commandTr("You cannot ignore yourself."));
    } else if (LobbyService::instance()->isIgnored(accountId)) {
        // Registry names are raw and need escaping here, unlike names taken from the typed line,
        // which lineEntered has already escaped.
        showError(commandTr("You are already ignoring %1.").arg(escapeMarkup(getAccountNameForID(accountId))));
    } else {
        LobbyCommand_AddIgnore ignore;
        ignore.setAccountID(own);
        ignore.setAccountIDs({accountId});
        ClientApplication::instance()->sendCommand(&ignore);
    }
}

void HVChatPanel::unignoreUser(int accountId)
{
    if (!LobbyService::instance()->isIgnored(accountId)) {
        showError(commandTr("You are not ignoring %1.").arg(escapeMarkup(getAccountNameForID(accountId))));
        return;
    }
    LobbyCommand_RemoveIgnore unignore;
    unignore.setAccountID(ClientApplication::instance()->getCurrentAccountID());
    unignore.setAccountIDs({accountId});
    ClientApplication::instance()->sendCommand(&unignore);
}

// Shows either the none text alone or the heading followed by the list.
void HVChatPanel::showAccountList(const std::vector<int32_t>& accounts, const QString& heading, const QString& none)
{
    if (accounts.empty()) {
        appendLine(none);
        return;
    }
    appendLine(heading);
    QString list = "<ul>";
    for (int32_t account : accounts) {
        const QString name = getAccountNameForID(account);
        // An account the registry has no name for is listed by its number, so the entry is not
        // blank.
        list += QString("<li>%1</li>").arg(name.isEmpty() ? QString::number(account) : escapeMarkup(name));
    }
    // Appended as one piece so that the view receives the list with its opening and closing tags
    // together.
    appendLine(list + "</ul>");
}

void HVChatPanel::showBuddyList()
{
    showAccountList(LobbyService::instance()->getBuddyList(), commandTr("You are currently buddies with:"),
                    commandTr("You currently have no one on your buddy list."));
}

void HVChatPanel::showIgnoreList()
{
    showAccountList(LobbyService::instance()->getIgnoreList(), commandTr("You are currently ignoring:"),
                    commandTr("You aren't ignoring anyone."));
}

void HVChatPanel::pingUser(const QString& name)
{
    if (!LobbyService::instance()->getLobby(mLobbyId))
        return;
    const int member = findMember(name);
    if (member == 0) {
        showError(commandTr("The username %1 is not in this lobby.").arg(name));
        return;
    }
    // Written before the command goes out, so the line tells that a ping was requested, not that
    // it arrived. The name comes from the registry rather than from what was typed.
    showError(commandTr("You have sent a ping to %1.").arg(escapeMarkup(getAccountNameForID(member))));
    LobbyCommand_SendPing ping;
    ping.setAccountID(ClientApplication::instance()->getCurrentAccountID());
    ping.setTargetUserID(member);
    ping.setGroupID(mLobbyId);
    ClientApplication::instance()->sendCommand(&ping);
}

Match* HVChatPanel::typedMatch(const QString& text)
{
    // Text that is not a number becomes 0 and is looked up as such, so for "abc" an error line
    // names 0 instead of the typed word.
    const int matchId = text.toInt();
    Match* match = LobbyService::instance()->getMatch(matchId);
    if (!match)
        showError(commandTr("Sorry, %1 was not a valid matchID.").arg(matchId));
    return match;
}

// A null result has several causes: an unknown match, which typedMatch has reported, or no main
// window or a different current screen, which pass silently. Callers must test the pointer and not
// matchId, which may already be set when the screen is null.
HVLobbyScreen* HVChatPanel::typedMatchScreen(const QString& text, int& matchId)
{
    const Match* match = typedMatch(text);
    if (!match || !sMainWindow)
        return nullptr;
    matchId = match->getGroupID();
    return qobject_cast<HVLobbyScreen*>(sMainWindow->currentScreen());
}

void HVChatPanel::joinGame(const QString& text)
{
    int matchId = 0;
    if (HVLobbyScreen* screen = typedMatchScreen(text, matchId))
        screen->joinMatch(matchId, true);
}

void HVChatPanel::observeGame(const QString& text)
{
    int matchId = 0;
    if (HVLobbyScreen* screen = typedMatchScreen(text, matchId))
        screen->observeMatch(matchId);
}

// Does nothing, without a message, when the panel's lobby is not known to the service.
void HVChatPanel::resumeGame()
{
    if (LobbyService::instance()->getLobby(mLobbyId))
        openResumeDialog();
}

void HVChatPanel::openResumeDialog()
{
    auto* dialog = new HVResumeDialog(this, "resumedialog", mLobbyId);
    // The frame is built before exec(), which runs its own event loop and returns only once the
    // dialog is closed.
    dialog->buildFrame();
    dialog->exec();
}

// Only sends the request, marked with this lobby's id; nothing is shown from here.
void HVChatPanel::requestServerTime()
{
    NetworkCommand_Time time;
    time.setGroupID(mLobbyId);
    ClientApplication::instance()->sendCommand(&time);
}

// Builds the help as a single table from the rows below. The texts are inserted as markup, so
// angle brackets in them must be written as entities or they would be read as tags.
void HVChatPanel::showHelp()
{
    static const struct
    {
        const char* command;
        const char* description;
    } kRows[] = {
        {"CHAT COMMANDS", nullptr},
        {"/?, /help", "This information"},
        {"Interaction:", nullptr},
        {"/me", "Perform an emote."},
        {"/sayto &lt;user&gt; &lt;text&gt;", "Publicly say something directed to another user."},
        {"/whisper &lt;user&gt; &lt;text&gt;", "Privately say something to another user."},
        {"/ping &lt;user&gt;", "Send a beep! beep! to another user."},
        {"/ignore &lt;user&gt;", "Add a user to your ignore list."},
        {"/unignore &lt;user&gt;", "Remove a user from your ignore list."},
        {"/ignorelist", "Display the list of users that you are currently ignoring"},
        {"/addbuddy &lt;user&gt;", "Add a user to your buddy list."},
        {"/removebuddy &lt;user&gt;", "Remove a user from your buddy list."},
        {"/buddylist", "Display the list of users that are currently on your buddy list."},
        {"Games:", nullptr},
        {"/joingame &lt;match ID&gt;", "Join the specified match."},
        {"/observegame &lt;match ID&gt;", "Observe the specified match."},
        {"/resume", "Resume a match. See /resume for more details."},
        {"Miscellaneous:", nullptr},
        {"/clear", "Clear the chat output area."},
        {"/version", "Find out what version you are running."},
        {"/drop &lt;tourneyID&gt;",
         "Drop out of a tournament. If you drop from a tournament you will not be eligible for prize support."},
        {"/time", "Get the time from the server."},
    };
    QString table = "<table>\n";
    for (const auto& row : kRows) {
        // A row without a description is a section heading and spans both columns.
        if (!row.description)
            table += QString("<tr><td colspan=2><b>%1</b></td></tr>\n").arg(commandTr(row.command));
        else
            table += QString("<tr><td><nobr>%1</nobr></td><td>%2</td></tr>\n")
                         .arg(commandTr(row.command), commandTr(row.description));
    }
    appendLine(table + "</table>");
}
