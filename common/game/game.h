#pragma once

#include "common/all/errorcontext.h"
#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/game/cardlist.h"
#include "common/game/hasinstalledactions.h"
#include "common/game/playarealist.h"
#include "common/game/playeractioncount.h"
#include "common/game/revealrecord.h"

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class Action;
class Card;
class CommandObject;
class Deck;
class EvaluationEnvironment;
class Exception;
class GameCommand;
class GameTurn;
class MTRandomSource;
class PlayElement;
class Player;
class StateMachine;

// The match object of the rules engine: one instance per match. Every game is
// kept in a registry by its game id; the first game constructed while there is
// none becomes the current game, which the display pump and messages without a
// game id reach. Its own table of installed actions holds those of the whole
// match.
//
// Modes: in server mode the game is the authority of the match and relays the
// commands of each player to the others; a client mirrors the authority; an
// observer's client drops every game command but the one that readies the
// start of the game; a standalone game runs wholly in this client and queues
// nothing for the network.
//
// The game is the error context of the process: an assertion raised anywhere
// is recorded in the logs of the game registered under id 1, else of the
// current game.
class Game : public HasInstalledActions, public ErrorContext
{
public:
    using OutgoingCommandList = std::vector<GameCommand*>;

    Game();
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Registry and current game

    // The game registered under the id, or the current game when the id is
    // unknown; asserts that one was found and, in server mode, that its id is
    // the one asked for.
    static Game* getGame(int32_t gameid);
    // The same look-up without the assertions: null when there is no game.
    static Game* findGame(int32_t gameID);
    static Game* getCurrentGame();

    int32_t getGameID() const { return mGameID; }
    // Registers the game again under the new id, unless another game holds
    // it.
    void setGameID(int32_t gameID);
    int32_t getGameServerID() const { return mGameServerID; }
    void setGameServerID(int32_t gameServerID) { mGameServerID = gameServerID; }
    int32_t getServerID() const { return mServerID; }
    void setServerID(int32_t serverID) { mServerID = serverID; }
    int32_t getMatchID() const { return mMatchID; }
    void setMatchID(int32_t matchID) { mMatchID = matchID; }
    // The match id as a server-qualified id.
    std::string getMatchIDText() const;
    // The league of the match; 0 outside leagues.
    int32_t getLeagueID() const { return mLeagueID; }
    void setLeagueID(int32_t leagueID) { mLeagueID = leagueID; }
    int32_t getGameNum() const { return mGameNum; }
    void setGameNum(int32_t gameNum) { mGameNum = gameNum; }
    int32_t getGameType() const { return mGameType; }
    void setGameType(int32_t gameType) { mGameType = gameType; }
    int32_t getPlayType() const { return mPlayType; }
    void setPlayType(int32_t playType) { mPlayType = playType; }
    int32_t getExtraFormatFlag() const { return mExtraFormatFlag; }
    void setExtraFormatFlag(int32_t flag) { mExtraFormatFlag = flag; }
    // The rules version of the match.
    int32_t getGameVersion() const { return mVersion; }
    const std::string& getMatchDirectory() const { return mMatchDirectory; }

    // Modes

    bool isServerMode() const { return mServerMode; }
    // Server mode also clears the current game.
    virtual void setServerMode(bool serverMode);
    bool isObserverMode() const { return mObserverMode; }
    void setObserverMode(bool observerMode) { mObserverMode = observerMode; }
    // The match runs on this client alone.
    bool isStandaloneGame() const { return mStandaloneGame; }
    void setStandaloneGame(bool standalone) { mStandaloneGame = standalone; }

    // Match state

    bool isGameOver() const { return mGameOver; }
    virtual void setGameOver() { mGameOver = true; }
    bool isGameEnded() const { return mGameEnded; }
    void setGameEnded(bool ended) { mGameEnded = ended; }
    bool isGameStarted() const { return mGameStarted; }
    void setGameStarted() { mGameStarted = true; }
    bool isGameSetup() const { return mGameIsSetup; }
    void setGameIsSetup(bool setUp) { mGameIsSetup = setUp; }
    bool isGameReadyForStart() const { return mGameIsReadyForStart; }
    bool isAIEnabled() const { return mAIEnabled; }
    virtual void setAIEnabled(bool enabled) { mAIEnabled = enabled; }
    void setBatchControlStatus(int32_t status) { mBatchControlStatus = status; }
    void setSerializedRestore(bool serializedRestore) { mSerializedRestore = serializedRestore; }
    int32_t getQueueMode() const { return mQueueMode; }
    void setQueueMode(int32_t queueMode) { mQueueMode = queueMode; }
    virtual void setTurnNumber(int32_t turnNumber) { mTurnNumber = turnNumber; }
    virtual int32_t getTurnNumber() const { return mTurnNumber; }
    int32_t getChangeCounter() const { return mChangeCounter; }
    void incrementChangeCounter() { ++mChangeCounter; }
    // The running event number.
    int32_t getEventID() const { return mEventID; }
    int32_t getDuration() const { return mDuration; }
    void setDuration(int32_t duration) { mDuration = duration; }
    int32_t getPlayerCount() const { return mPlayerCount; }
    int32_t getFirstPlayerID() const { return mFirstPlayerID; }
    void setFirstPlayerID(int32_t playerID) { mFirstPlayerID = playerID; }
    std::map<int32_t, int32_t> getWinMap() const { return mWinMap; }
    std::map<int32_t, int32_t> getLossTypeMap() const { return mLossTypeMap; }
    // Integer values kept for the game layer.
    virtual void setGameValue(int32_t key, int32_t value) { mGameValues[key] = value; }
    virtual std::map<int32_t, int32_t>& getGameValues() { return mGameValues; }

    // Time used by the players

    // A copy of the seconds each player has used.
    std::map<int32_t, int32_t> getPlayerTimeUsed() const { return mElapsedTime; }
    // The seconds the player has used; 0 for a player without an entry.
    int32_t getElapsedTime(int32_t playerID) const;
    void setElapsedTime(int32_t playerID, int32_t seconds) { mElapsedTime[playerID] = seconds; }
    // Closes the running time period: the authority charges it to the
    // player; every side starts the next period now.
    virtual void updateElapsedTime(int32_t playerID);

    // Players and observers

    // The local user's player id; asserts one.
    int32_t getMyPlayerID() const;
    void setMyPlayerID(int32_t playerid);
    // Seats the player under the next player id and lets it enter the match.
    // The game owns its players.
    virtual bool addPlayer(Player* player);
    // Adds an observer under the player id; false, logging it, when there is
    // one already.
    bool addObserver(int32_t playerID);
    // The seated players in seat order.
    const std::vector<Player*>& getPlayers() const { return mPlayers; }
    const std::vector<Player*>& getObservers() const { return mObservers; }
    int32_t getObserverCount() const { return static_cast<int32_t>(mObservers.size()); }
    // The seated player, else the observer, with the id; null when none.
    Player* getPlayer(int32_t playerID) const;
    Player* getPlayerByAccountID(int32_t accountID) const;
    bool isObserver(int32_t playerID) const;
    // The display name of the player's account; "Unknown Player" when no
    // player has the id.
    std::string getPlayerName(int32_t playerID) const;
    // The account's display name; "Player %d" when the account is unknown or
    // has no name.
    std::string getAccountDisplayName(int32_t accountID) const;

    GameTurn* getCurrentTurn() const { return mCurrentTurn.get(); }
    // Takes ownership of the turn; the turn before is deleted.
    void setCurrentTurn(GameTurn* turn);

    // Routing of game commands. Every send operation takes ownership of the
    // command.

    // Player id 0 reaches everybody; the authority relays a player's command
    // to all others; a client queues it under the player id.
    void sendGameCommand(int32_t playerID, GameCommand* command);
    // Queues the command for the player unless the game is over or
    // standalone; an observer's client keeps only the ready-for-start
    // command.
    void sendCommandToPlayer(int32_t playerID, GameCommand* command);
    // A clone to every seated player, then every observer; the command
    // itself is deleted.
    void broadcastCommand(GameCommand* command);
    void sendCommandToAllPlayers(GameCommand* command);
    void sendCommandToAllExcept(int32_t playerID, GameCommand* command);
    void sendCommandToAllExceptTwo(int32_t playerID, int32_t otherPlayerID, GameCommand* command);
    // Tells the player about the card.
    virtual void introduceCard(int32_t playerID, Card* card);
    // The player's queue, created empty when there is none.
    OutgoingCommandList& getOutgoingCommands(int32_t playerID);
    // The first queued command, handed to the caller, or null; no queue is
    // created.
    GameCommand* popOutgoingCommand(int32_t playerID);
    GameCommand* peekOutgoingCommand(int32_t playerID) const;
    // Deletes the commands queued for every other id and empties every queue;
    // those of the given id have been handed on by the caller.
    void discardOutgoingCommands(int32_t playerID);
    // Hands the queued outgoing commands to the network service; called by
    // the display pump once per pass.
    virtual void flushOutgoingCommands();

    // Display actions

    // Whether the action is shown to the player; an action refused here has
    // been disposed of by the filter.
    virtual bool filterDisplayAction(int32_t playerID, DisplayAction* displayAction) { return true; }
    // Takes ownership of a valid action and queues it for the local player
    // unless the filter refuses it or the game is over.
    void queueDisplayAction(DisplayAction* displayAction);
    // Addresses the action to a player (0: no particular one); only an
    // action for the local player of a client or a standalone game is shown.
    void sendDisplayAction(int32_t playerID, DisplayAction* displayAction);
    // The queue that the display pump delivers and empties.
    DisplayActionList& getDisplayActions() { return mDisplayActions; }

    // Texts to players. A client shows only its own user's texts; the
    // authority shows every player's.

    virtual void sendTextToPlayer(int32_t playerID, const std::string& text);
    virtual void sendFormattedTextToPlayer(int32_t playerID, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    void sendMessageToPlayer(Player* player, const std::string& text);
    void sendFormattedMessageToPlayer(Player* player, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void sendTextsToPlayer(int32_t playerID, const StringList& texts);
    void sendTextsToPlayer(Player* player, const StringList& texts);
    // Which player's texts the action log keeps: -1 every player's, written
    // with their addressee.
    void setTextLogPlayerID(int32_t playerID) { mTextLogPlayerID = playerID; }

    // Logs. The category logs "<data directory><category>_<match id>.log"
    // are written while logging is on, the general one only with the general
    // log on as well; the match command log "hv_game_<match id>.log" lies in
    // the working directory.

    bool isLoggingEnabled() const { return mLoggingEnabled != 0; }
    void setLoggingEnabled(bool enabled) { mLoggingEnabled = enabled ? 1 : 0; }
    bool isGeneralLogEnabled() const { return mGeneralLogEnabled; }
    void setGeneralLogEnabled(bool enabled) { mGeneralLogEnabled = enabled; }
    // One line of at most 5000 characters to the general log.
    void log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // One line of at most 1000 characters to the general log.
    void logMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void logAction(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void logAI(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // One line of at most 1000 characters to the match command log, written
    // by the authority and whenever logging is on, and echoed to the general
    // log. Texts from players or data are escaped (escapeCommandLogText).
    void logGameCommand(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The current turn's state stack, to the general log.
    void logStateMachine();
    // Removes the old trace logs of the working directory and every log of
    // the data directory.
    void deleteOldLogFiles();

    // Histories of the last five local inputs (with their time) and of the
    // last five game commands executed; the authority keeps none.
    void recordClientCommand(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void recordGameCommand(const std::string& text);
    const std::vector<std::string>& getClientCommandHistory() const override { return mClientCommandHistory; }
    const std::vector<std::string>& getGameCommandHistory() const override { return mGameCommandHistory; }

    // Errors

    // Writes the error to the error log, the general log and, as a comment,
    // the match command log.
    void reportException(const Exception& exception) override;
    void dumpStates(std::string& text) const override;
    // A client's error ends its match; unless it came from the authority, the
    // other seats hear of it. Neither takes ownership.
    void handleClientError(Exception* exception);
    // An error of the authority ends the match for everybody; a player's
    // error is noted and the match goes on.
    void handleServerError(Exception* exception);
    bool isSendFatalErrors() const { return mSendFatalErrors; }
    void setSendFatalErrors(bool sendFatalErrors) { mSendFatalErrors = sendFatalErrors; }

    // Runs an operation of the game that runs rules. Whatever it raises is
    // handled and never reaches the caller: an Exception goes to the
    // authority's or the client's error handling, another standard exception
    // is turned into an Exception first, anything else is logged. The
    // operation either returns its result or, taking the result by
    // reference, sets it as it goes; after an error the result stands as it
    // was when the error was raised.
    template <class R, class F>
    R runGuarded(R result, F&& operation)
    {
        runGuarded(std::function<void()>([&] {
            if constexpr (std::is_invocable_v<F&, R&>)
                operation(result);
            else
                result = operation();
        }));
        return result;
    }
    void runGuarded(const std::function<void()>& operation);

    // Out of step with the authority

    // Ends the match as out of step.
    virtual void setOutOfSync(bool outOfSync);
    bool isOutOfSync() const { return mOutOfSync; }
    // Runs the out-of-sync message in this client.
    virtual void pushOutOfSync();
    void lostPlayer(int32_t playerID);
    // The element counters of the authority; nothing is compared.
    void compareTopPlayElementIDMap(const std::map<int32_t, int32_t>& counters) {}

    // Hints: the cards a player can use now.

    // The player's active cards, posted as display action 112; a client
    // looks only at its own user. Whether there is any.
    virtual bool updateHintsForPlayer(Player* player);
    // The players with hints: those the current state names when it supplies
    // hints, else every seated player with an active card.
    virtual void collectPlayersWithHints(std::vector<Player*>& players);
    virtual void updateHints();
    // The cards in play whose installed actions answer the current phase and
    // event for the player; false when no player has the id.
    virtual bool getActiveCards(int32_t playerID, CardList& cards);

    // Suppressed game text: cards listed here have no keywords.
    void suppressGameText(const Card* card);
    void unsuppressGameText(const Card* card);
    // False for no card.
    bool isGameTextSuppressed(const Card* card) const;

    // Cards entering and leaving play

    // Copies the card's installed actions into the game's table; the card
    // needs a definition.
    virtual bool addInstalledActionsFromCard(Card* card);
    // Undoes the card's commands of discard durations and blanks the card's
    // records in the game's table of installed actions.
    virtual bool removeCardEffects(Card* card);
    // Undoes and deletes the commands the card left under every discard
    // duration; emptied durations keep their entry.
    virtual bool removeCommandFromCard(Card* card);
    // Whether the commands of the duration outlast the discard of their
    // card; the generic game has no such duration.
    virtual bool isNonDiscardDuration(int32_t duration) { return false; }

    // The element registry: every play element of the match by element id.
    // The game owns its elements and deletes them with itself.

    // Refuses, logging it, an id that is already registered.
    bool addPlayElement(int32_t elementID, PlayElement* element);
    // Registers the element, replacing an entry under the id.
    bool setPlayElement(int32_t elementID, PlayElement* element);
    // False when the id is not registered. While the game deletes its
    // elements the entry stays, holding null.
    bool removePlayElement(int32_t elementID);
    // Forgets every element without deleting it.
    void clearPlayElements() { mPlayElements.clear(); }
    // Whether the element map holds this very element under the id; clones
    // are not looked at.
    bool isRegisteredElement(int32_t elementID, const PlayElement* element) const;
    bool isDeletingElements() const { return mDeletingElements; }
    // A clone registered under the id comes before the element of the id.
    PlayElement* getPlayElement(int32_t elementID) const;
    void setClonePlayElement(int32_t elementID, PlayElement* element);
    void removeClonePlayElement(int32_t elementID);
    std::map<int32_t, PlayElement*> getClonePlayElements() const { return mClonePlayElements; }
    // The card of the id; null when the element is no card. An id this side
    // does not know is reported as an error and gets a new card of the
    // player, with a fresh element id or with the given one.
    Card* getOrCreateCardForID(int32_t elementID, int32_t playerID);
    Card* getOrCreateCardForForcedID(int32_t elementID, int32_t playerID);

    // Element numbers: per player id the last number handed out.
    std::map<int32_t, int32_t> getElementCounters() const { return mElementCounters; }
    // A player without a counter is entered with 0.
    int32_t getElementCounter(int32_t playerID);
    // The number the player's next element will get; nothing is used up.
    int32_t getNextElementNumber(int32_t playerID);
    void setElementCounter(int32_t playerID, int32_t counter);
    // Counts the player's elements on by one and answers the new number.
    int32_t nextElementNumber(int32_t playerID);

    // Cards whose installed actions count as active wherever the cards are.
    void addIgnoreActive(Card* card) { mIgnoreActive.push_back(card); }
    // Drops the card's first entry.
    void removeIgnoreActive(Card* card);
    bool isIgnoreActive(const Card* card) const;
    // Card element ids that the action-resolution states test; each asserts
    // a card.
    void addToIgnorePlayerList(const Card* card);
    void removeFromIgnorePlayerList(const Card* card);
    bool isCardInIgnorePlayerList(const Card* card) const;

    // The play areas of the current turn, which must exist.
    virtual bool getPlayAreas(PlayAreaList& playAreas);
    // Appends every card of the current turn's play areas, recursively.
    virtual bool collectAllCards(CardList& cards);
    // Appends every card of each seated player's area, in seat order.
    virtual bool collectPlayerAreaCards(CardList& cards);

    // The generic game does no matching: it answers whether the result list
    // holds a card, after dropping the stacked cards from it unless the
    // environment keeps all targets.
    virtual bool findCardsWithProperty(const CardList& cards, int32_t key, const ValueData& value, CardList& result,
                                       EvaluationEnvironment* environment);

    // Named options of the match, switched on by 1; 0 for a name never set.
    void setGameOption(const std::string& name, int32_t value) { mGameOptions[name] = value; }
    int32_t getGameOption(const std::string& name) const;

    // The match's random numbers; null until seeded. Seeding creates the
    // source when there is none and keeps the seed.
    MTRandomSource* getRandomSource() const { return mRandomSource.get(); }
    int32_t getRandomSeed() const { return mRandomSeed; }
    void seedRandomSource(int32_t seed);

    // What the current state of the current turn's state machine tells about
    // the play in progress: the card of the action being resolved and the
    // cards the player selected (element ids, 0 for none).
    virtual int32_t getCurrentActionCardID();
    virtual int32_t getWhatCardSelected();
    virtual int32_t getWhatCardSelectedWithText(int32_t text);
    virtual int32_t getWhatCardSelected2();
    virtual int32_t getWhatCardSelected2WithText(int32_t text);

private:
    static std::map<int32_t, Game*>& registry();
    static ErrorContext* findErrorContext();
    void unregister();
    // The current turn's state machine; null without a turn or machine.
    StateMachine* currentStateMachineOrNull() const;
    void deleteOwnedObjects();
    void deletePlayElements();
    // Routes a clone of the command to every seated player and observer
    // whose id is not skipped, then deletes the command.
    void sendToEveryoneExcept(int32_t skippedID, int32_t otherSkippedID, GameCommand* command);
    // Hands an error caught in a game operation to the handler of the mode
    // and deletes it.
    void handleCaughtException(Exception* exception);
    void handleStandardException(const char* what);
    void logToCategory(const char* category, const char* format, va_list arguments);
    void logTextSent(int32_t playerID, const std::string& text);
    void queueTextForPlayer(int32_t playerID, const std::string& text);
    bool showsTextsOf(int32_t playerID) const;
    void recordHistoryEntry(std::vector<std::string>& history, const std::string& entry);
    Card* getOrCreateCard(int32_t elementID, int32_t playerID, const char* message, bool forcedID);
    [[noreturn]] void failWithoutStateMachine() const;

    int32_t mGameID = 0;
    int32_t mGameServerID = 0;
    int32_t mServerID = 0;
    std::vector<Player*> mPlayers;
    std::vector<int32_t> mPlayerIDs;
    std::vector<Player*> mObservers;
    int32_t mMatchID = 0;
    std::unique_ptr<GameTurn> mCurrentTurn;
    std::list<GameTurn*> mArchivedTurns;
    std::map<int32_t, PlayElement*> mPlayElements;
    std::map<int32_t, PlayElement*> mClonePlayElements;
    std::map<int32_t, int32_t> mElementCounters{{0, 0}};
    DisplayActionList mDisplayActions;
    std::map<int32_t, std::vector<std::pair<Card*, CommandObject*>>> mCommandDurations;
    int32_t mFirstPlayerID = 0;
    bool mGameStarted = false;
    std::vector<int32_t> mValidActionFilters;
    int32_t mLoggingEnabled = 0;
    bool mAIEnabled = false;
    bool mGameEnded = false;
    std::unique_ptr<MTRandomSource> mRandomSource;
    int32_t mMyPlayerID = 1;
    std::map<int32_t, OutgoingCommandList> mOutgoingCommands;
    bool mOutOfSync = false;
    bool mServerMode = false;
    bool mObserverMode = false;
    int32_t mBatchControlStatus = 0;
    int32_t mPlayerCount = 0;
    int32_t mOriginalPlayerCount = 0;
    std::vector<int32_t> mPlayerOrderData;
    std::vector<int32_t> mOrderedAccountIDs;
    bool mGameIsSetup = false;
    bool mGameIsReadyForStart = false;
    int32_t mRandomSeed = 0;
    int32_t mVersion = 22;
    int32_t mQueueMode = 0;
    int32_t mDisplayState = 0;
    std::string mMatchDirectory;
    std::vector<Card*> mIgnoreActive;
    int32_t mRevealID = 0;
    std::map<int32_t, bool> mRevealMap;
    bool mGameOver = false;
    std::map<int32_t, bool> mPlayerDrawMap;
    int32_t mEventID = 0;
    int32_t mTargetID = 0;
    std::map<int32_t, Action*> mGameActions;
    bool mDeletingElements = false;
    std::map<int32_t, RevealRecord> mRevealedCards;
    bool mConcedePending = false;
    std::map<int32_t, Deck*> mSelectedDecks;
    std::vector<int32_t> mIgnorePlayerList;
    bool mGeneralLogEnabled = false;
    std::map<int32_t, int32_t> mWinMap;
    int32_t mDuration = 0;
    std::map<int32_t, int32_t> mElapsedTime;
    std::pair<int32_t, int32_t> mTimerStart{0, 0};
    int32_t mLastTickSecond = 0;
    bool mRunTimer = false;
    int32_t mGameType = 0;
    int32_t mPlayType = 0;
    std::vector<std::string> mClientCommandHistory;
    std::map<int32_t, int32_t> mLossTypeMap;
    bool mSendFatalErrors = true;
    bool mInputFlag = false;
    int32_t mWhoSelectedCard = 0;
    std::map<int32_t, int32_t> mInstalledActionCards;
    std::map<int32_t, int32_t> mPrePassMap;
    std::map<int32_t, PlayerActionCount> mPlayerActionCountMap;
    int32_t mExtraFormatFlag = 0;
    std::vector<int32_t> mSuppressedGameTextCards;
    int32_t mGameNum = 0;
    int32_t mLeagueID = 0;
    int32_t mTextLogPlayerID = -1;
    std::vector<std::string> mGameCommandHistory;
    bool mSerializedRestore = false;
    int32_t mTurnNumber = 0;
    std::map<int32_t, int32_t> mGameValues;
    bool mStandaloneGame = false;
    std::map<std::string, int32_t> mGameOptions;
    int32_t mChangeCounter = 0;

    static Game* sCurrentGame;
};
