/*
 * Provides the shared services of one match: look-up by game id, seating, routing of commands,
 * texts and logs, error handling and ownership of the play elements. The send operations end in
 * sendCommandToPlayer, which fills one queue per player id; popOutgoingCommand, or
 * getOutgoingCommands with discardOutgoingCommands, empties it. Errors caught by runGuarded reach
 * handleCaughtException, which picks the client's or the authority's handler by mode. mGameOver is
 * the switch they share: once it is set no command is queued any more, so whatever announces the
 * end has to go out first. Tear-down keeps a fixed order, because some steps still ask objects
 * that later steps delete.
 */
#include "common/game/game.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/clock.h"
#include "common/all/datadirectory.h"
#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/all/mtrandomsource.h"
#include "common/all/textutilities.h"
#include "common/command/commandobject.h"
#include "common/game/card.h"
#include "common/game/commandlogtext.h"
#include "common/game/containmenttype.h"
#include "common/game/gameturn.h"
#include "common/game/playarea.h"
#include "common/game/playelement.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand.h"
#include "common/networking/game_command/gamecommand_fatalerror.h"
#include "common/networking/game_command/gamecommand_introducecard.h"
#include "common/networking/game_command/gamecommand_outofsync.h"
#include "common/networking/game_command/gamecommand_readyforstartofgame.h"
#include "common/networking/lobbyservice.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>

namespace {

constexpr size_t kGameLogLineSize = 5000;
constexpr size_t kGameLogMessageSize = 1000;
constexpr size_t kGameLogFileNameSize = 1000;
constexpr size_t kGameCommandLineSize = 1000;
constexpr size_t kHistoryEntrySize = 1000;
constexpr size_t kPlayerTextSize = 5000;
constexpr size_t kPlayerMessageSize = 1000;
// With five entries kept, recording a sixth drops the oldest.
constexpr size_t kHistorySize = 5;

// Display actions the game posts.
constexpr int32_t kGameNoticeDisplayAction = 20;
constexpr int32_t kTextDisplayAction = 105;
// The notices of display action 20 that end a match.
constexpr int32_t kOutOfSyncNotice = 44;
// Both notices are posted as the first argument of display action 20, followed by true.
constexpr int32_t kFatalErrorNotice = 45;

// The player id whose moves the command log marks as the computer's.
constexpr int32_t kAIPlayerID = 2;

// The local time in the C library's calendar form, which ends with a line
// feed.
std::string gameLocalTimeText()
{
    // The clock counts milliseconds and ctime wants whole seconds, so the division cuts the rest:
    // 5999 becomes 5.
    const std::time_t now = static_cast<std::time_t>(Clock::millisecondsSinceEpoch() / 1000);
    // ctime answers a buffer that its next call overwrites, or null for a time it cannot convert;
    // returning a string copies the text at once.
    const char* text = std::ctime(&now);
    return text ? text : "";
}

// Opens and closes the file for every line, so that a line already written survives a later crash
// of the process. When the file cannot be opened the line is dropped without an error, since
// logging must not disturb the match.
void appendGameFileLine(const char* fileName, const std::string& line)
{
    std::FILE* file = std::fopen(fileName, "a+");
    if (!file)
        return;
    std::fputs(line.c_str(), file);
    std::fputc('\n', file);
    std::fflush(file);
    std::fclose(file);
}

// The account of the seated player or observer with the id; null when there
// is no such player or account.
Account* accountOfPlayer(const Game& game, int32_t playerID)
{
    const Player* player = game.getPlayer(playerID);
    return player ? AccountRegistry::instance()->find(player->getAccountID()) : nullptr;
}

} // namespace

// Neither pointer owns its game; the destructor clears the current one when it names the game
// being destroyed.
Game* Game::sCurrentGame = nullptr;
Game* Game::sRestoringGame = nullptr;

// Registry and current game

std::map<int32_t, Game*>& Game::registry()
{
    // A local static is built on first use, so the map exists even for a game constructed during
    // static initialisation. It does not own the games.
    static std::map<int32_t, Game*> games;
    return games;
}

Game::Game()
{
    // A new game still has id 0, and emplace never replaces an entry. A second game constructed
    // while the first still holds 0 therefore stays unregistered until setGameID gives it a free
    // id.
    registry().emplace(mGameID, this);
    if (!sCurrentGame)
        sCurrentGame = this;
    ErrorContext::setFinder(&Game::findErrorContext);
}

// The game owns its turns, players, elements, display actions and queued
// commands; the commands held by duration are not deleted here.
Game::~Game()
{
    log("KILLING GAME VIA DESTRUCTOR");
    unregister();
    // Whatever its mode, a game that is still the current one must not stay
    // behind as it.
    if (sCurrentGame == this)
        sCurrentGame = nullptr;
    // Comes after the registry and the current-game pointer have let go of the game, so that
    // destructors running below cannot reach the half-deleted match through either of them.
    deleteOwnedObjects();
}

// The order matters. Selected decks are checked against the players' decks, so they go while the
// players are alive, and the elements are detached before the first player is deleted.
void Game::deleteOwnedObjects()
{
    log("Deleting CurrentTurn.");
    mCurrentTurn.reset();
    // Decks chosen but never taken over by their player.
    for (const auto& [playerID, deck] : mSelectedDecks) {
        // A deck that a player has taken over belongs to that player; deleting it here as well
        // would delete it twice.
        if (!isDeckOfAPlayer(deck))
            delete deck;
    }
    mSelectedDecks.clear();
    detachPlayElements();
    log("Deleting Players");
    for (Player* player : mPlayers)
        delete player;
    mPlayers.clear();
    log("deleting Observers");
    for (auto playerIter = mObservers.begin(); playerIter != mObservers.end(); ++playerIter) {
        hv_assert(*playerIter);
        log("Deleting observer %p", static_cast<void*>(*playerIter));
        delete *playerIter;
    }
    mObservers.clear();
    log("deleting Archived Turns");
    for (GameTurn* turn : mArchivedTurns)
        delete turn;
    mArchivedTurns.clear();
    log("Deleting Play Elements");
    deletePlayElements();
    log("Deleting DisplayActions");
    for (DisplayAction* displayAction : mDisplayActions)
        delete displayAction;
    mDisplayActions.clear();
    mRandomSource.reset();
    // Commands still queued were never handed to anyone, so the game is their last owner.
    for (auto& [playerID, commands] : mOutgoingCommands) {
        for (GameCommand* command : commands)
            delete command;
    }
    mOutgoingCommands.clear();
}

void Game::unregister()
{
    const auto found = registry().find(mGameID);
    // The id may be registered to another game, because emplace leaves an existing entry alone.
    // Without the comparison, destroying an unregistered game with id 0 would remove the entry of
    // the game that really holds 0.
    if (found != registry().end() && found->second == this)
        registry().erase(found);
}

void Game::setGameID(int32_t gameID)
{
    // Has to run before mGameID changes, since unregister looks the entry up by the old id. The
    // other way round the old id would go on naming this game, even after its destruction.
    unregister();
    mGameID = gameID;
    registry().emplace(mGameID, this);
}

Game* Game::findGame(int32_t gameID)
{
    // Whatever a restore reads belongs to the game that restores it.
    if (sRestoringGame)
        return sRestoringGame;
    const auto found = registry().find(gameID);
    return found != registry().end() ? found->second : sCurrentGame;
}

Game* Game::getGame(int32_t gameid)
{
    Game* resultGame = findGame(gameid);
    if (registry().contains(gameid))
        hv_assert(resultGame);
    // Catches the fallbacks of findGame at the authority: if id 7 is unknown and the look-up falls
    // back to a server-mode game with id 3, this fails. A client accepts the same fallback, as its
    // messages may carry an id it has not registered.
    if (resultGame && resultGame->mServerMode)
        hv_assert(resultGame->getGameID() == gameid);
    return resultGame;
}

Game* Game::getCurrentGame()
{
    return sCurrentGame;
}

ErrorContext* Game::findErrorContext()
{
    // Uses findGame and not getGame, whose own assertions could fail while an error is being
    // recorded.
    return findGame(1);
}

void Game::setServerMode(bool serverMode)
{
    // Turning server mode on clears the current game even when that is another game; turning it
    // off does not put one back.
    mServerMode = serverMode;
    if (serverMode)
        sCurrentGame = nullptr;
}

// Time used by the players

int32_t Game::getElapsedTime(int32_t playerID) const
{
    const auto found = mElapsedTime.find(playerID);
    return found == mElapsedTime.end() ? 0 : found->second;
}

// Players and observers

int32_t Game::getMyPlayerID() const
{
    hv_assert(mMyPlayerID);
    return mMyPlayerID;
}

void Game::setMyPlayerID(int32_t playerid)
{
    // Id 0 is refused because the routing of commands reads it as everybody.
    hv_assert(playerid);
    mMyPlayerID = playerid;
}

bool Game::addPlayer(Player* player)
{
    // The id follows from the number of seats taken: the first player gets 1, the third gets 3,
    // and 0 stays free. After clearPlayers the numbering starts at 1 again.
    player->setPlayerID(static_cast<int32_t>(mPlayers.size()) + 1);
    player->setGame(this);
    mPlayers.push_back(player);
    // Kept in step with mPlayers, entry for entry; whatever changes one list has to change the
    // other, as clearPlayers does.
    mPlayerIDs.push_back(player->getPlayerID());
    // Comes last, so that the player already has its id and game and can be found through
    // getPlayer while it enters the match.
    return player->addToGame(this);
}

bool Game::addObserver(int32_t playerID)
{
    // Only the observers are compared. An observer may share its id with a seated player, and
    // getPlayer then answers the seated one.
    if (isObserver(playerID)) {
        log("Skipping adding Observer: %d", playerID);
        return false;
    }
    log("Adding Observer: %d", playerID);
    logGameCommand("#Adding Observer: %d", playerID);
    auto* observer = new Player;
    observer->setPlayerID(playerID);
    observer->setGame(this);
    mObservers.push_back(observer);
    return true;
}

Player* Game::getPlayer(int32_t playerID) const
{
    // The order of the two lists is a rule: a seated player comes before an observer with the same
    // id.
    for (const std::vector<Player*>* seats : {&mPlayers, &mObservers}) {
        for (Player* player : *seats) {
            if (player->getPlayerID() == playerID)
                return player;
        }
    }
    return nullptr;
}

Player* Game::getPlayerByAccountID(int32_t accountID) const
{
    for (const std::vector<Player*>* seats : {&mPlayers, &mObservers}) {
        for (Player* player : *seats) {
            if (player->getAccountID() == accountID)
                return player;
        }
    }
    return nullptr;
}

bool Game::isObserver(int32_t playerID) const
{
    return std::any_of(mObservers.begin(), mObservers.end(),
                       [playerID](const Player* observer) { return observer->getPlayerID() == playerID; });
}

bool Game::isPlayer(int32_t playerID) const
{
    return std::any_of(mPlayers.begin(), mPlayers.end(),
                       [playerID](const Player* player) { return player->getPlayerID() == playerID; });
}

int32_t Game::getPlayerIDForAccount(int32_t accountID)
{
    log("looking for accoutid: %d", accountID);
    for (const Player* player : mPlayers) {
        log("looking at playerid: %d,accountid: %d", player->getPlayerID(), player->getAccountID());
        if (player->getAccountID() == accountID)
            return player->getPlayerID();
    }
    for (const Player* observer : mObservers) {
        if (observer->getAccountID() == accountID)
            return observer->getPlayerID();
    }
    return 0;
}

void Game::clearPlayers()
{
    mPlayers.clear();
    mPlayerIDs.clear();
}

std::string Game::getPossessivePronoun(int32_t playerID) const
{
    Account* account = accountOfPlayer(*this, playerID);
    return account ? account->getPossessivePronoun() : "their";
}

std::string Game::getObjectPronoun(int32_t playerID) const
{
    Account* account = accountOfPlayer(*this, playerID);
    return account ? account->getObjectPronoun() : "them";
}

std::string Game::getPlayerName(int32_t playerID) const
{
    const Player* player = getPlayer(playerID);
    return player ? getAccountDisplayName(player->getAccountID()) : "Unknown Player";
}

std::string Game::getAccountDisplayName(int32_t accountID) const
{
    const Account* account = AccountRegistry::instance()->find(accountID);
    const std::string name = account ? account->getDisplayName() : std::string();
    // The number is the account id, not the player id: account 57 without a name reads "Player
    // 57", whatever its seat.
    return name.empty() ? "Player " + std::to_string(accountID) : name;
}

void Game::setCurrentTurn(GameTurn* turn)
{
    // Reset deletes the turn held before, so a finished turn that is to be kept must go through
    // archiveCurrentTurn first. The turn passed must not be the one already held, which would be
    // deleted and yet remain the current one.
    mCurrentTurn.reset(turn);
}

void Game::archiveCurrentTurn()
{
    // Release hands the turn to the list without deleting it; from then on deleteOwnedObjects is
    // what deletes it.
    if (mCurrentTurn)
        mArchivedTurns.push_back(mCurrentTurn.release());
}

// Routing of game commands

void Game::sendGameCommand(int32_t playerID, GameCommand* command)
{
    // With seats 1, 2 and 3, a command for player 2 goes to the queues of 1 and 3 at the
    // authority, but into queue 2 on a client. Id 0 reaches all three queues in both modes.
    if (playerID == 0)
        broadcastCommand(command);
    else if (mServerMode)
        sendCommandToAllExcept(playerID, command);
    else
        sendCommandToPlayer(playerID, command);
}

void Game::sendCommandToPlayer(int32_t playerID, GameCommand* command)
{
    // Owns the command from the first line, so that each path that drops it also deletes it.
    std::unique_ptr<GameCommand> owned(command);
    if (playerID == 0) {
        sendCommandToAllPlayers(owned.release());
        return;
    }
    // An observer's client only reports that it is ready for the start.
    if (mObserverMode && !dynamic_cast<GameCommand_ReadyForStartOfGame*>(command))
        return;
    // Ownership moves to the queue only through the release. When the game is over or standalone,
    // the command stays with the local owner and is deleted on return.
    if (!mGameOver && !mStandaloneGame)
        mOutgoingCommands[playerID].push_back(owned.release());
}

void Game::broadcastCommand(GameCommand* command)
{
    sendToEveryoneExcept(0, 0, command);
}

void Game::sendCommandToAllPlayers(GameCommand* command)
{
    sendToEveryoneExcept(0, 0, command);
}

void Game::sendCommandToAllExcept(int32_t playerID, GameCommand* command)
{
    // A single seat is left out, so its id fills both places.
    sendToEveryoneExcept(playerID, playerID, command);
}

void Game::sendCommandToAllExceptTwo(int32_t playerID, int32_t otherPlayerID, GameCommand* command)
{
    sendToEveryoneExcept(playerID, otherPlayerID, command);
}

// Player ids start at 1, so 0 skips nobody.
void Game::sendToEveryoneExcept(int32_t skippedID, int32_t otherSkippedID, GameCommand* command)
{
    std::unique_ptr<GameCommand> owned(command);
    // Each queue owns and deletes its commands on its own, so each seat needs its own clone. The
    // clones pass through sendCommandToPlayer, which applies the rules for observers, standalone
    // games and finished games to each. With nobody seated, the command is simply deleted.
    for (const std::vector<Player*>* seats : {&mPlayers, &mObservers}) {
        for (const Player* player : *seats) {
            const int32_t playerID = player->getPlayerID();
            if (playerID != skippedID && playerID != otherSkippedID)
                sendCommandToPlayer(playerID, static_cast<GameCommand*>(command->clone()));
        }
    }
}

void Game::introduceCard(int32_t playerID, Card* card)
{
    hv_assert(card);
    hv_assert(card->getPlayerID());
    auto* command = new GameCommand_IntroduceCard(this);
    // The command carries the player id of the card, which may differ from that of the receiver. A
    // card without a player fails the assertion above, because the receiver could not place it.
    command->setPlayerID(card->getPlayerID());
    command->setIntroducedCard(card);
    sendCommandToPlayer(playerID, command);
}

Game::OutgoingCommandList& Game::getOutgoingCommands(int32_t playerID)
{
    return mOutgoingCommands[playerID];
}

GameCommand* Game::popOutgoingCommand(int32_t playerID)
{
    const auto found = mOutgoingCommands.find(playerID);
    if (found == mOutgoingCommands.end() || found->second.empty())
        return nullptr;
    // The oldest command leaves first, so the receiver sees the commands in the order they were
    // sent. The caller must delete the one it gets.
    GameCommand* command = found->second.front();
    found->second.erase(found->second.begin());
    return command;
}

GameCommand* Game::peekOutgoingCommand(int32_t playerID) const
{
    const auto found = mOutgoingCommands.find(playerID);
    // The command stays in the queue, which still owns it; the pointer is good only until it is
    // popped or discarded.
    return found == mOutgoingCommands.end() || found->second.empty() ? nullptr : found->second.front();
}

void Game::discardOutgoingCommands(int32_t playerID)
{
    for (auto& [queuePlayerID, commands] : mOutgoingCommands) {
        // The pointers of the given player are dropped undeleted, because the caller holds them by
        // now. Calling this before they have been taken would lose them for good.
        if (queuePlayerID != playerID) {
            for (GameCommand* command : commands)
                delete command;
        }
        commands.clear();
    }
}

// Texts to players

bool Game::showsTextsOf(int32_t playerID) const
{
    // Being standalone outweighs server mode: a standalone game with server mode on still shows
    // only the local player's texts.
    return (mServerMode && !mStandaloneGame) || playerID == mMyPlayerID;
}

void Game::sendTextToPlayer(int32_t playerID, const std::string& text)
{
    if (text.empty() || !showsTextsOf(playerID))
        return;
    queueTextForPlayer(playerID, text);
}

void Game::sendFormattedTextToPlayer(int32_t playerID, const char* format, ...)
{
    // Tested before formatting, so a text that nobody will see costs nothing. Unlike
    // sendTextToPlayer, this path queues a text that comes out empty.
    if (!showsTextsOf(playerID))
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = formatTextV(kPlayerTextSize, format, arguments);
    va_end(arguments);
    queueTextForPlayer(playerID, text);
}

void Game::sendMessageToPlayer(Player* player, const std::string& text)
{
    sendTextToPlayer(player->getPlayerID(), text);
}

void Game::sendFormattedMessageToPlayer(Player* player, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = formatTextV(kPlayerMessageSize, format, arguments);
    va_end(arguments);
    // Goes through sendTextToPlayer, so visibility is tested there and an empty result is dropped.
    sendMessageToPlayer(player, text);
}

void Game::sendTextsToPlayer(int32_t playerID, const StringList& texts)
{
    for (const std::string& text : texts)
        sendTextToPlayer(playerID, text);
}

void Game::sendTextsToPlayer(Player* player, const StringList& texts)
{
    sendTextsToPlayer(player->getPlayerID(), texts);
}

void Game::queueTextForPlayer(int32_t playerID, const std::string& text)
{
    auto* displayAction = new DisplayAction(kTextDisplayAction);
    displayAction->addArg(mGameID);
    displayAction->addArg(text);
    // The queue takes ownership of the action. The action names the game but not the addressee;
    // showsTextsOf has already decided who sees the text.
    queueDisplayAction(displayAction);
    logTextSent(playerID, text);
}

void Game::logTextSent(int32_t playerID, const std::string& text)
{
    // With the setting at 2, a text to player 2 is logged bare and one to player 1 not at all;
    // with -1 both are logged with their player id.
    if (mTextLogPlayerID == -1)
        logAction("Sending '%s' to player %d", text.c_str(), playerID);
    else if (mTextLogPlayerID == playerID)
        logAction("%s", text.c_str());
}

// Logs

void Game::logToCategory(const char* category, const char* format, va_list arguments)
{
    char fileName[kGameLogFileNameSize];
    // Nothing is put between directory and category, so the directory has to end with its
    // separator: "logs/", "hv_action" and match 12 give "logs/hv_action_12.log". Without a data
    // directory the file lies in the working directory.
    std::snprintf(fileName, sizeof fileName, "%s%s_%d.log", getDataDirectory().value_or("").c_str(), category,
                  mMatchID);
    appendGameFileLine(fileName, formatTextV(kGameLogLineSize, format, arguments));
}

void Game::log(const char* format, ...)
{
    if (!isLoggingEnabled() || !mGeneralLogEnabled)
        return;
    va_list arguments;
    va_start(arguments, format);
    logToCategory("hv_general", format, arguments);
    va_end(arguments);
}

void Game::logMessage(const char* format, ...)
{
    if (!isLoggingEnabled())
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string message = formatTextV(kGameLogMessageSize, format, arguments);
    va_end(arguments);
    // Passed as an argument and not as the format, since the finished message may hold percent
    // signs of its own. The general-log flag is tested in log.
    log("%s", message.c_str());
}

void Game::logAction(const char* format, ...)
{
    if (!isLoggingEnabled())
        return;
    va_list arguments;
    va_start(arguments, format);
    logToCategory("hv_action", format, arguments);
    va_end(arguments);
}

void Game::logAI(const char* format, ...)
{
    if (!isLoggingEnabled())
        return;
    va_list arguments;
    va_start(arguments, format);
    logToCategory("hv_ai", format, arguments);
    va_end(arguments);
}

void Game::logGameCommand(const char* format, ...)
{
    if (!((mServerMode && !mStandaloneGame) || isLoggingEnabled()))
        return;
    char fileName[kGameLogFileNameSize];
    // The name has no directory on purpose of its callers' reading it: the match id alone tells
    // the files of two matches apart, and a match id of 0 gives "hv_game_0.log".
    std::snprintf(fileName, sizeof fileName, "hv_game_%d.log", mMatchID);
    std::FILE* file = std::fopen(fileName, "a+");
    if (!file)
        return;
    const Player* activePlayer = mCurrentTurn ? mCurrentTurn->getActivePlayer() : nullptr;
    // The marker is a comment line, which a replay passes over. It goes in ahead of each line
    // written while the active player is the computer's, so one move may carry several markers.
    if (mAIEnabled && activePlayer && activePlayer->getPlayerID() == kAIPlayerID)
        std::fputs("# AI player move ahead!\n", file);
    va_list arguments;
    va_start(arguments, format);
    const std::string line = formatTextV(kGameCommandLineSize, format, arguments);
    va_end(arguments);
    std::fputs(line.c_str(), file);
    std::fputc('\n', file);
    std::fflush(file);
    std::fclose(file);
    // Echoes the finished line, because the argument list has been used up by the formatting above
    // and cannot be read a second time.
    log("%s", line.c_str());
}

void Game::logStateMachine()
{
    if (mCurrentTurn)
        mCurrentTurn->getCurrentStateMachine()->logStates();
}

// The logs of the data directory are removed there, not under their bare
// names in the working directory, where other files of the same name may be.
void Game::deleteOldLogFiles()
{
    for (const char* fileName : {"hv_xtra.log", "hv_properties.log", "hv_network.log"})
        std::remove(fileName);
    const std::optional<std::string>& dataDirectory = getDataDirectory();
    // The overloads with an error code are used so that an unreadable directory or a file that
    // cannot be removed does not throw out of the clean-up.
    std::error_code error;
    if (!dataDirectory || !std::filesystem::is_directory(*dataDirectory, error))
        return;
    // The paths are collected first and removed afterwards, because it is unspecified whether a
    // running directory iterator notices entries that are removed.
    std::vector<std::filesystem::path> logFiles;
    for (const auto& entry : std::filesystem::directory_iterator(*dataDirectory, error)) {
        // Only regular files directly in the directory count: "hv_ai_3.log" goes, while a folder
        // named "old.log" and all that lies in it stays.
        if (entry.is_regular_file(error) && entry.path().filename().string().ends_with(".log"))
            logFiles.push_back(entry.path());
    }
    for (const auto& path : logFiles)
        std::filesystem::remove(path, error);
}

// Histories

void Game::recordHistoryEntry(std::vector<std::string>& history, const std::string& entry)
{
    // Making room before the append keeps the list at five entries at most, oldest first.
    if (history.size() >= kHistorySize)
        history.erase(history.begin());
    history.push_back(entry);
}

void Game::recordClientCommand(const char* format, ...)
{
    if (mServerMode)
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string input = formatTextV(kHistoryEntrySize, format, arguments);
    va_end(arguments);
    // The entry ends with the line feed of the time text, so a reader need not add one.
    recordHistoryEntry(mClientCommandHistory, input + ": " + gameLocalTimeText());
}

void Game::recordGameCommand(const std::string& text)
{
    if (mServerMode)
        return;
    recordHistoryEntry(mGameCommandHistory, text);
}

// Errors

void Game::reportException(const Exception& exception)
{
    // Built once, so that the three logs carry the same text down to the second.
    const std::string line =
        formatText("ERROR: MatchID %d, Player %d, %s: %s: %d: %s: %s", mMatchID, exception.getPlayerID(),
                       exception.getErrorMsg().c_str(), exception.getFileName().c_str(), exception.getLineNumber(),
                       exception.getExpression().c_str(), gameLocalTimeText().c_str());
    logError("%s", line.c_str());
    log("%s", line.c_str());
    // The texts may hold line feeds (a state dump, the time), which must not
    // end the comment.
    logGameCommand("#%s", escapeCommandLogText(line).c_str());
}

// Without a turn, or with a turn whose state machine is not made yet, there
// is no state stack and nothing is appended. Failing an assertion here instead
// would throw that assertion's record out of the fatal path in place of the
// fatal error's own: a fatal error raised before the first turn (an unknown
// class in a saved game being read, say) would reach the logs and the other
// seats as "Reached a hv_assert", its message lost.
void Game::dumpStates(std::string& text) const
{
    StateMachine* stateMachine = currentStateMachineOrNull();
    if (!stateMachine)
        return;
    // The dump goes into a string of its own, so that the text the caller has gathered so far is
    // kept whatever the machine does with its argument.
    std::string dump;
    stateMachine->dumpStates(dump);
    text += dump;
}

void Game::handleClientError(Exception* exceptObj)
{
    hv_assert(exceptObj);
    // Id 0 means that no player has been noted yet. An id already set is kept, so that an error
    // reported for another player still names that player.
    if (exceptObj->getPlayerID() == 0)
        exceptObj->setPlayerID(mMyPlayerID);
    reportException(*exceptObj);
    // An error that came from the authority is not sent back, which would report it to the seats
    // that have already heard of it. An observer sends nothing, as it takes no part in the match.
    if (!exceptObj->isFromServer() && mSendFatalErrors && !mObserverMode) {
        auto* command = new GameCommand_FatalError(this);
        command->setPlayerID(mMyPlayerID);
        command->setException(*exceptObj);
        command->setSerializedGame(this);
        broadcastCommand(command);
    }
    auto* notice = new DisplayAction(kGameNoticeDisplayAction);
    notice->addArg(kFatalErrorNotice);
    notice->addArg(true);
    queueDisplayAction(notice);
    // Set last: once the game is over, sendCommandToPlayer deletes what it is given and the
    // display queue takes nothing, so neither the command nor the notice above would get out.
    mGameOver = true;
}

void Game::handleServerError(Exception* exceptObj)
{
    hv_assert(exceptObj);
    reportException(*exceptObj);
    // The flag tells whose error it is. handleCaughtException sets it for errors raised here, so
    // those end the match, while an error reported by a player leaves it running.
    if (!exceptObj->isFromServer()) {
        logMessage("Player %d had an error, continuing the game.", exceptObj->getPlayerID());
        return;
    }
    auto* command = new GameCommand_FatalError(this);
    command->setException(*exceptObj);
    sendCommandToAllPlayers(command);
    logMessage("FATAL ERROR CAUGHT! ENDING GAME.");
    // Has to follow the sending, because a finished game queues no command and the seats would
    // never learn of the error.
    mGameOver = true;
}

bool Game::runGuarded(const std::function<void()>& operation)
{
    try {
        operation();
        return true;
    } catch (Exception* exception) {
        handleCaughtException(exception);
    } catch (const std::exception& error) {
        handleStandardException(error.what());
    } catch (...) {
        // There is no Exception to pass on here, so the error is only logged and the match goes
        // on, unlike in the two cases above.
        logError("Caught an unknown exception!!");
        log("Caught an unknown exception!!");
    }
    return false;
}

void Game::handleCaughtException(Exception* exception)
{
    // Exceptions are thrown as pointers made with new. The handlers below do not take them over,
    // so this owner deletes the exception once they return.
    std::unique_ptr<Exception> owned(exception);
    if (mServerMode) {
        exception->setFromServer(true);
        handleServerError(exception);
    } else {
        // Replaces whatever id the exception carries. The test for 0 in handleClientError
        // therefore matters only to those who call it directly.
        exception->setPlayerID(mMyPlayerID);
        handleClientError(exception);
    }
}

void Game::handleStandardException(const char* what)
{
    const std::string message = formatText("CAUGHT A STD EXCEPTION caught: %s", what);
    log("%s", message.c_str());
    // Wrapped in an Exception so that it takes the same path as the engine's own errors;
    // handleCaughtException deletes it.
    auto* exception = new Exception;
    exception->setErrorMsg(message);
    handleCaughtException(exception);
}

// Out of step with the authority

void Game::setOutOfSync(bool outOfSync)
{
    log("SET OUT OF SYNC");
    logGameCommand("#SET OUT OF SYNC");
    mOutOfSync = outOfSync;
    auto* notice = new DisplayAction(kGameNoticeDisplayAction);
    notice->addArg(kOutOfSyncNotice);
    notice->addArg(true);
    queueDisplayAction(notice);
    // Follows the notice, which the display queue would refuse from a game that is over.
    mGameOver = true;
}

void Game::pushOutOfSync()
{
    log("Pushing OUT OF SYNC.");
    logGameCommand("#Pushing OUT OF SYNC");
    // Lives on the stack because it is executed at once; a send operation would take ownership and
    // delete it.
    GameCommand_OutOfSync command(this);
    command.execute();
}

void Game::lostPlayer(int32_t playerID)
{
    log("LostPlayer #%d", playerID);
}

// The current turn's state machine

StateMachine* Game::currentStateMachineOrNull() const
{
    return mCurrentTurn ? mCurrentTurn->findCurrentStateMachine() : nullptr;
}

// The element registry

bool Game::addPlayElement(int32_t elementID, PlayElement* element)
{
    if (mPlayElements.contains(elementID)) {
        log("ELEMENT ALREADY IN MAP!");
        // A refused element is not taken over: the caller still owns it.
        return false;
    }
    log("adding element: %d", elementID);
    mPlayElements.emplace(elementID, element);
    return true;
}

bool Game::setPlayElement(int32_t elementID, PlayElement* element)
{
    // An element replaced here is not deleted, and since the map was the game's hold on it, the
    // game will not delete it later either.
    mPlayElements[elementID] = element;
    return true;
}

// While the game deletes its elements, an element leaving the game only
// clears its entry, so that the walk over the map stays valid.
bool Game::removePlayElement(int32_t elementID)
{
    const auto found = mPlayElements.find(elementID);
    if (found == mPlayElements.end())
        return false;
    if (mDeletingElements)
        found->second = nullptr;
    else
        mPlayElements.erase(found);
    return true;
}

void Game::forEachPlayElement(const std::function<void(PlayElement*)>& visit) const
{
    // The visitor must not unregister the element it is given: outside deletePlayElements,
    // removePlayElement erases the entry and the loop's iterator becomes invalid.
    for (const auto& [elementID, element] : mPlayElements) {
        if (element)
            visit(element);
    }
}

bool Game::isRegisteredElement(int32_t elementID, const PlayElement* element) const
{
    const auto found = mPlayElements.find(elementID);
    return found != mPlayElements.end() && found->second == element;
}

PlayElement* Game::getPlayElement(int32_t elementID) const
{
    // A clone entry decides by itself: even one that holds null is answered, without a look at the
    // element map.
    const auto clone = mClonePlayElements.find(elementID);
    if (clone != mClonePlayElements.end())
        return clone->second;
    const auto found = mPlayElements.find(elementID);
    return found == mPlayElements.end() ? nullptr : found->second;
}

void Game::setClonePlayElement(int32_t elementID, PlayElement* element)
{
    mClonePlayElements[elementID] = element;
}

void Game::removeClonePlayElement(int32_t elementID)
{
    mClonePlayElements.erase(elementID);
}

Card* Game::getOrCreateCardForID(int32_t elementID, int32_t playerID)
{
    return getOrCreateCard(elementID, playerID, "Couldn't get card from element may in getOrCreateCardForForID!",
                           false);
}

Card* Game::getOrCreateCardForForcedID(int32_t elementID, int32_t playerID)
{
    return getOrCreateCard(elementID, playerID, "Couldn't get card from element may in getOrCreateCardForForcedID!",
                           true);
}

// A command that names an element this side does not know is an error of
// the match; it goes on with a new card in the element's place.
Card* Game::getOrCreateCard(int32_t elementID, int32_t playerID, const char* message, bool forcedID)
{
    if (PlayElement* element = getPlayElement(elementID))
        return dynamic_cast<Card*>(element);
    auto* exception = new Exception;
    exception->setErrorMsg(message);
    exception->setFileName("Game.cpp");
    exception->setLineNumber(__LINE__);
    exception->setExpression(formatText("Card: %d, player: %d", elementID, playerID));
    // Ends the match in either mode: the authority marks the error as its own, and a client treats
    // it as fatal. The card made below lets the caller finish its work without a null.
    handleCaughtException(exception);
    auto* card = new Card;
    if (forcedID)
        card->addCardToGame(this, playerID, elementID);
    else
        card->addCardToGameForPlayer(this, playerID);
    return card;
}

// Every element is detached first, so that no destructor reaches a container
// deleted before it.
// Whatever the elements name as their containers, deleting one of them then
// never goes back to another that is gone: a restored match names what its
// archive says.
void Game::detachPlayElements()
{
    for (auto& [elementID, element] : mPlayElements) {
        if (element)
            element->detach();
    }
}

void Game::deletePlayElements()
{
    // Stays set for the whole walk. An element that unregisters itself or another one then leaves
    // a null entry, which the test below skips, instead of erasing a node under the iterator.
    mDeletingElements = true;
    for (auto& [elementID, element] : mPlayElements) {
        if (!element)
            continue;
        element->detach();
        delete element;
    }
    mPlayElements.clear();
    mDeletingElements = false;
}

void Game::setElementCounter(int32_t playerID, int32_t counter)
{
    mElementCounters[playerID] = counter;
}

int32_t Game::getElementCounter(int32_t playerID)
{
    return mElementCounters[playerID];
}

int32_t Game::getNextElementNumber(int32_t playerID)
{
    // Looks ahead without counting: with the counter at 5 this answers 6 however often it is
    // asked, and nextElementNumber then hands out 6 and stores it.
    return getElementCounter(playerID) + 1;
}

int32_t Game::nextElementNumber(int32_t playerID)
{
    return ++mElementCounters[playerID];
}

// Command objects

int32_t Game::nextCommandElementID()
{
    int32_t elementID = 0;
    // The first command gets -1, the next -2. If -2 is still registered, the counter moves on and
    // -3 is answered, so a skipped number is used up.
    do
        elementID = -nextElementNumber(kCommandElementCounterKey);
    while (mPlayElements.contains(elementID));
    return elementID;
}

void Game::removeIgnoreActive(Card* card)
{
    // A card may be listed more than once and only one entry goes per call, so a card added twice
    // stays active until it has been removed twice.
    const auto found = std::find(mIgnoreActive.begin(), mIgnoreActive.end(), card);
    if (found != mIgnoreActive.end())
        mIgnoreActive.erase(found);
}

bool Game::isIgnoreActive(const Card* card) const
{
    return std::find(mIgnoreActive.begin(), mIgnoreActive.end(), card) != mIgnoreActive.end();
}

void Game::addToIgnorePlayerList(const Card* card)
{
    hv_assert(card);
    // Stores the element id and not the pointer, so an entry left behind by a deleted card cannot
    // dangle.
    mIgnorePlayerList.push_back(card->getElementID());
}

void Game::removeFromIgnorePlayerList(const Card* card)
{
    hv_assert(card);
    const auto found = std::find(mIgnorePlayerList.begin(), mIgnorePlayerList.end(), card->getElementID());
    if (found != mIgnorePlayerList.end())
        mIgnorePlayerList.erase(found);
}

bool Game::isCardInIgnorePlayerList(const Card* card) const
{
    hv_assert(card);
    return vectorContains(mIgnorePlayerList, card->getElementID());
}

bool Game::getPlayAreas(PlayAreaList& playAreas)
{
    hv_assert(mCurrentTurn);
    return mCurrentTurn->getPlayAreas(playAreas);
}

bool Game::collectAllCards(CardList& cards)
{
    constexpr size_t kCardsPerPlayer = 80;
    // Only a guess to save reallocations: two players make room for 160 more cards, and a longer
    // list still grows as needed.
    cards.reserve(cards.size() + kCardsPerPlayer * mPlayers.size());
    PlayAreaList playAreas;
    if (!getPlayAreas(playAreas))
        return false;
    for (PlayArea* playArea : playAreas) {
        hv_assert(playArea);
        playArea->collectAllCards(cards);
    }
    return true;
}

bool Game::collectPlayerAreaCards(CardList& cards)
{
    // Works without a current turn, unlike collectAllCards; a player without a play area adds
    // nothing.
    for (const Player* player : mPlayers) {
        if (PlayerPlayArea* playArea = player->getPlayArea())
            playArea->collectAllCards(cards);
    }
    return true;
}

int32_t Game::getGameOption(const std::string& name) const
{
    const auto found = mGameOptions.find(name);
    // An option set to 0 and one never set look the same to the caller, and asking does not create
    // an entry.
    return found == mGameOptions.end() ? 0 : found->second;
}

void Game::seedRandomSource(int32_t seed)
{
    // The source is made once and seeded again later, so pointers from getRandomSource stay good
    // across a new seed.
    if (!mRandomSource)
        mRandomSource = std::make_unique<MTRandomSource>();
    // The cast wraps a negative seed, so -1 seeds with 4294967295, while mRandomSeed keeps the
    // signed value that was given.
    mRandomSource->seed(static_cast<uint32_t>(seed));
    mRandomSeed = seed;
}
