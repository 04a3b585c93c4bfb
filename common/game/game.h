#pragma once

#include "common/all/errorcontext.h"
#include "common/all/persistentroot.h"
#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/game/cardlist.h"
#include "common/game/hasinstalledactions.h"
#include "common/game/playarealist.h"
#include "common/game/playeractioncount.h"
#include "common/game/revealrecord.h"
#include "common/messages/messageparameters.h"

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
class CommandLogFields;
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
class ValidActionFilter;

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
//
// Left out, as nothing would call them: a setter of the server clock's pair
// alone, two further integers with their getters and setters, the getter of
// an integer that nothing sets, two operations that do nothing and an
// operation that only answers false.
class Game : public HasInstalledActions, public PersistentRoot, public ErrorContext
{
public:
    using OutgoingCommandList = std::vector<GameCommand*>;

    Game();
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Registry and current game

    // The game registered under the id, or the current game (null when there
    // is none) when the id is unknown; while a game restores itself, that
    // game whatever the id. Asserts that a registered entry holds a game and,
    // in server mode, that the game's id is the one asked for.
    static Game* getGame(int32_t gameid);
    // The same look-up without the assertions: null when there is no game.
    static Game* findGame(int32_t gameID);
    static Game* getCurrentGame();
    // Makes the game, which may be null, the current one (to put back the
    // current game after games were made and switched to server mode).
    static void setCurrentGame(Game* game) { sCurrentGame = game; }

    int32_t getGameID() const { return mGameID; }
    // Registers the game again under the new id, unless another game holds
    // it: the game then keeps the id unregistered.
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
    void setGameVersion(int32_t version) { mVersion = version; }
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
    void setGameReadyForStart(bool ready) { mGameIsReadyForStart = ready; }
    bool isAIEnabled() const { return mAIEnabled; }
    virtual void setAIEnabled(bool enabled) { mAIEnabled = enabled; }
    int32_t getBatchControlStatus() const { return mBatchControlStatus; }
    void setBatchControlStatus(int32_t status) { mBatchControlStatus = status; }
    void setSerializedRestore(bool serializedRestore) { mSerializedRestore = serializedRestore; }
    bool isSerializedRestore() const { return mSerializedRestore; }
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
    // By account id: 1 won, -1 lost, 0 still playing; respectively how the
    // player lost.
    void setWinMapEntry(int32_t accountID, int32_t result) { mWinMap[accountID] = result; }
    void setLossTypeEntry(int32_t accountID, int32_t lossType) { mLossTypeMap[accountID] = lossType; }
    // Integer values kept for the game layer.
    virtual void setGameValue(int32_t key, int32_t value) { mGameValues[key] = value; }
    virtual std::map<int32_t, int32_t>& getGameValues() { return mGameValues; }
    // Timed card effects: command element id -> turns the effect still lasts.
    // The commands themselves are the game's, kept under their durations.
    void setEffectDuration(int32_t commandID, int32_t duration) { mEffectDurations[commandID] = duration; }
    std::map<int32_t, int32_t>& getEffectDurationMap() { return mEffectDurations; }

    // Time used by the players

    // A copy of the seconds each player has used.
    std::map<int32_t, int32_t> getPlayerTimeUsed() const { return mElapsedTime; }
    // The seconds the player has used; 0 for a player without an entry.
    int32_t getElapsedTime(int32_t playerID) const;
    void setElapsedTime(int32_t playerID, int32_t seconds) { mElapsedTime[playerID] = seconds; }
    bool hasElapsedTime(int32_t playerID) const { return mElapsedTime.contains(playerID); }
    // Replaces every player's seconds, as a client takes them from the
    // authority.
    void setPlayerTimeUsed(const std::map<int32_t, int32_t>& seconds) { mElapsedTime = seconds; }
    // Closes the running time period: the authority charges it to the
    // player; every side starts the next period now.
    virtual void updateElapsedTime(int32_t playerID);
    // Keeps the server's clock (seconds and milliseconds) and how far this
    // client's clock is ahead of it, the seconds and the milliseconds each
    // on their own. Not archived.
    void setServerClock(int32_t seconds, int32_t milliseconds);
    std::pair<int32_t, int32_t> getServerClock() const { return mServerClock; }
    int32_t getServerClockOffsetSeconds() const { return mServerClockOffsetSeconds; }
    int32_t getServerClockOffsetMilliseconds() const { return mServerClockOffsetMilliseconds; }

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
    // Whether a seated player has the id.
    bool isPlayer(int32_t playerID) const;
    // The player id of the first seated player with the account, else of the
    // first observer with it; 0 when none has it. The seated players looked
    // at are written to the general log.
    int32_t getPlayerIDForAccount(int32_t accountID);
    // Forgets the seated players without deleting them.
    void clearPlayers();
    // The pronouns of the player's account; "their" and "them" when there is
    // no such player or account.
    std::string getPossessivePronoun(int32_t playerID) const;
    std::string getObjectPronoun(int32_t playerID) const;
    // The display name of the player's account; "Unknown Player" when no
    // player has the id.
    std::string getPlayerName(int32_t playerID) const;
    // The account's display name; "Player %d" when the account is unknown or
    // has no name.
    std::string getAccountDisplayName(int32_t accountID) const;

    GameTurn* getCurrentTurn() const { return mCurrentTurn.get(); }
    // Takes ownership of the turn; the turn before is deleted.
    void setCurrentTurn(GameTurn* turn);
    // Keeps the current turn, if any, after the earlier turns and leaves the
    // game without a current turn.
    void archiveCurrentTurn();
    // The finished turns, oldest first; the game owns them.
    const std::list<GameTurn*>& getArchivedTurns() const { return mArchivedTurns; }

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
    // Called by the display pump once per pass: runs the network service's
    // update and, once the first turn exists, sends the local player's
    // queued commands, deletes those of every other id and runs the time
    // limit. Errors are handled, never thrown.
    virtual void flushOutgoingCommands();

    // Display actions

    // Whether the action is shown to the player; an action refused here has
    // been disposed of by the filter.
    virtual bool filterDisplayAction(int32_t playerID, DisplayAction* displayAction) { return true; }
    // Takes ownership of a valid action and queues it for the local player
    // unless the filter refuses it or the game is over.
    void queueDisplayAction(DisplayAction* displayAction);
    // Takes ownership and appends the action to the queue as it is, past the
    // filter; the queue of a game that is over takes nothing.
    void appendDisplayAction(DisplayAction* displayAction);
    // Addresses the action to a player (0: no particular one); only an
    // action for the local player of a client or a standalone game is shown.
    void sendDisplayAction(int32_t playerID, DisplayAction* displayAction);
    // The queue that the display pump delivers and empties, taken once per
    // pass: each call steps the display-state counter (see setDisplayState).
    DisplayActionList& getDisplayActions();
    // Whether actions wait, without stepping the counter.
    bool hasDisplayActions() const { return !mDisplayActions.empty(); }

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
    // reference, sets it as it goes; after an error the failure value given
    // is answered, whatever the operation had set before it.
    template <class R, class F>
    R runGuarded(R failure, F&& operation)
    {
        R result = failure;
        const bool completed = runGuarded(std::function<void()>([&] {
            if constexpr (std::is_invocable_v<F&, R&>)
                operation(result);
            else
                result = operation();
        }));
        return completed ? result : failure;
    }
    // False when the operation raised.
    bool runGuarded(const std::function<void()>& operation);

    // Out of step with the authority

    // Ends the match as out of step.
    virtual void setOutOfSync(bool outOfSync);
    bool isOutOfSync() const { return mOutOfSync; }
    // Runs the out-of-sync message in this client.
    virtual void pushOutOfSync();
    void lostPlayer(int32_t playerID);
    // The element counters of the authority; nothing is compared.
    void compareTopPlayElementIDMap(const std::map<int32_t, int32_t>& counters) {}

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
    // Calls the function with every registered element, in element id order.
    void forEachPlayElement(const std::function<void(PlayElement*)>& visit) const;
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

    // Command objects
    //
    // The element id of a new command object. Commands are numbered apart
    // from the players' elements, downwards from -1, so that however many a
    // match builds they neither use up nor meet a player's range. Their count
    // is kept, and saved, with the players' counters under its own key; an id
    // that is still registered is skipped.
    static constexpr int32_t kCommandElementCounterKey = -1;
    int32_t nextCommandElementID();
    // Forgets a command that is being deleted wherever the game keeps it for
    // a duration, neither undoing it nor logging.
    void forgetCommand(const CommandObject* command);
    // Takes a card that is about to be deleted out of every list that names
    // it: the installed-action table, the duration map (its commands stay),
    // the ignore-active list, the current turn and its machines' environments.
    void forgetCard(const Card* card);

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

    // Named options of the match, switched on by 1; 0 for a name never set.
    void setGameOption(const std::string& name, int32_t value) { mGameOptions[name] = value; }
    int32_t getGameOption(const std::string& name) const;
    const std::map<std::string, int32_t>& getGameOptions() const { return mGameOptions; }

    // The match's random numbers; null until seeded. Seeding creates the
    // source when there is none and keeps the seed.
    MTRandomSource* getRandomSource() const { return mRandomSource.get(); }
    int32_t getRandomSeed() const { return mRandomSeed; }
    void seedRandomSource(int32_t seed);

    // Rule-evaluation services

    // What a play-area code, or a node-target code, names for the
    // environment: a card, a pile or another element; null for an unknown
    // code and for a player or card the environment lacks. Every look-up is
    // traced in the environment's rule trace. A play-area code of a pile of
    // the selected player asserts that player; one of the acting player's
    // piles names nothing without an acting player, rather than reading a
    // player that is not there.
    virtual PlayElement* getPlayArea(int32_t code, EvaluationEnvironment* environment);
    virtual PlayElement* getNodeTarget(int32_t code, EvaluationEnvironment* environment);
    // Evaluates the rule set whose id the integer value holds, in a copy of
    // the environment that iterates over the element, the environment's own
    // iterated element enclosing it; false when the store lacks the rule set.
    virtual bool EvaluateMacro(const ValueData* macroValue, PlayElement* element, EvaluationEnvironment* environment);

    // Lets every card of the match that has a definition and a card type
    // recompute its attributes, its owner acting; the environment's acting
    // player and keep-all-targets flag are put back afterwards.
    virtual void updateAttributes(EvaluationEnvironment* environment);
    // Lets every card of the match and of the player's hand that has a
    // definition recompute its attributes, the player acting.
    virtual void updateAttributesForPlayer(Player* player, EvaluationEnvironment* environment);
    // The generic game does no matching: it answers whether the result list
    // holds a card, after dropping the stacked cards from it unless the
    // environment keeps all targets.
    virtual bool findCardsWithProperty(const CardList& cards, int32_t key, const ValueData& value, CardList& result,
                                       EvaluationEnvironment* environment);
    // findCardsWithProperty over every card of the match.
    virtual bool findAllCardsWithProperty(int32_t key, const ValueData& value, CardList& result,
                                          EvaluationEnvironment* environment);
    // Parameters of the match for a text message of the player about the
    // card, added before the message is resolved; the generic game has none.
    virtual void addTextMessageParameters(MessageParameterList& parameters, Player* player, Card* card) {}

    // Cards entering and leaving play

    // Copies the card's installed actions into the game's table; the card
    // needs a definition.
    virtual bool addInstalledActionsFromCard(Card* card);
    // Undoes the card's commands of discard durations and blanks the card's
    // records in the game's table of installed actions.
    virtual bool removeCardEffects(Card* card);
    // The card that installed each action, by action id; null for an action
    // without one or a card that has left the match.
    void setInstalledActionCard(const Action* action, const Card* card);
    Card* getInstalledActionCard(int32_t actionID) const;
    void removeInstalledActionCard(int32_t actionID) { mInstalledActionCards.erase(actionID); }

    // Valid-action filters: elements of the match that ban actions. Removing
    // a filter deletes it, whether it was listed or not.
    void addValidActionFilter(ValidActionFilter* validActionFilter);
    void removeValidActionFilter(ValidActionFilter* validActionFilter);
    // False as soon as a listed filter, in the order added, matches the
    // action asked about.
    virtual bool isActionAllowed(int32_t first, int32_t second, EvaluationEnvironment* environment);

    // Actions known to the match ahead of the action store; the match does
    // not own them.
    void setGameAction(int32_t actionID, Action* action) { mGameActions[actionID] = action; }
    // The match's action of the id, else the store's.
    Action* getGameAction(int32_t actionID) const;
    // The number of actions forgotten: 0 or 1.
    int32_t removeGameAction(int32_t actionID) { return static_cast<int32_t>(mGameActions.erase(actionID)); }
    // Attaches the league's card to the archetype; the command log keeps the
    // line for the replay.
    void addLeagueCardAction(int32_t accountID, int32_t attachedArchetypeID, int32_t leagueID, int32_t archetypeID);

    // Reveals: ids are handed out from 1 and stay open until closed; each
    // may keep one record of what it showed.
    int32_t nextRevealID();
    int32_t getRevealID() const { return mRevealID; }
    // An id never seen is entered as closed.
    bool isRevealOpen(int32_t revealID);
    // Closes the reveal and forgets its record.
    void closeReveal(int32_t revealID);
    // Keeps a copy of the reveal's first record, when its first flag is set.
    void addRevealRecord(int32_t revealID, const RevealRecord& record);
    // Appends to the elements of the reveal's record, when it has one.
    void addRevealedElements(int32_t revealID, const std::vector<int32_t>& elementIDs);
    // The reveal's record; null when it has none.
    const RevealRecord* findRevealRecord(int32_t revealID) const;

    // Suppressed game text: cards listed here have no keywords.
    void suppressGameText(const Card* card);
    void unsuppressGameText(const Card* card);
    // False for no card.
    bool isGameTextSuppressed(const Card* card) const;
    // Append the listed element ids, respectively those of them that are
    // cards of the match.
    void getSuppressedGameTextCards(std::vector<int32_t>& elementIDs) const;
    void getSuppressedGameTextCardList(CardList& cards) const;

    // Passing ahead of time: 1 while the player has passed, else 0.
    void prepass(int32_t playerID);
    void cancelPrepass(int32_t playerID) { mPrePassMap[playerID] = 0; }
    int32_t getPrePass(int32_t playerID) const;

    // Hints: the cards a player can use now.

    // Announces the event in the current turn, which must exist; whether any
    // player has something to play.
    virtual bool generateEvent(int32_t eventID);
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

    // Hands the player's message to the current state, after noting it in
    // the command log, and answers whether the state took it; the three
    // integers after the values are not used. A message refused in strict
    // mode, as every message from the authority is, is an error of the match
    // that carries the state stack and both histories.
    virtual bool stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second,
                                      int32_t originatingClassID, int32_t phaseID, int32_t eventID, bool strict);

    // Command durations: effects that last a while. The game keeps their
    // commands by duration code, each with the card it came from, in the
    // order added, and owns them: a command that expires or whose card leaves
    // play is undone and deleted.

    using CommandDuration = std::pair<Card*, CommandObject*>;
    using CommandDurationMap = std::map<int32_t, std::vector<CommandDuration>>;

    // Takes the command. A command without a card is refused and deleted;
    // what it did stays done.
    bool addCommandWithDuration(int32_t duration, CommandObject* command, Card* card);
    // Undoes and deletes the duration's commands, except those suspended in
    // the current turn; a duration left empty loses its entry. True.
    virtual bool expireCommands(int32_t duration);
    // The same for the duration's commands of the card alone.
    virtual void expireCommandsFromCard(int32_t duration, Card* card);
    // Undoes and deletes the commands the card left under every discard
    // duration; emptied durations keep their entry. True.
    virtual bool removeCommandFromCard(Card* card);
    // Hands the command back to the caller, neither undone nor deleted;
    // emptied durations keep their entry.
    void removeCommandFromCommandDurationMap(CommandObject* command);
    // Deletes every command without undoing it; the durations keep their
    // entries.
    virtual void deleteDurationCommands();
    // The commands stay the game's.
    CommandDurationMap getCommandDurations() const { return mCommandDurations; }
    // Whether the command is held for a duration.
    bool holdsCommandForDuration(const CommandObject* command) const;
    // Whether the commands of the duration outlast the discard of their
    // card; the generic game has no such duration.
    virtual bool isNonDiscardDuration(int32_t duration);

    // Archive of the whole match
    //
    // The archive holds the match's fields, each seated player and each play
    // element in a block of its own, the match's installed actions and
    // command durations, and the current turn. References between them are
    // element ids: a restore creates every player and element by its class id
    // before any of them reads its block.

    static constexpr int32_t kClassID = 166;
    int32_t getClassID() const override { return kClassID; }
    // Version 31 keeps how far the random numbers have been drawn, so that
    // a restored match draws on where the saved one stopped; version 32 the
    // timed card effects.
    int32_t getVersion() const override { return 32; }
    // Appends the archive to the stream. A game without a turn is given one
    // first, so saving changes the game although the persistent interface
    // calls it const. An error raised while saving is handled as in every
    // operation that runs rules; the stream then holds what was written,
    // without the closing step, whatever the kind of error.
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    // The archive in a new stream; null after an error of any kind, because a
    // partial archive closed as if it were whole would read as a whole match
    // (in the fatal-error message, say). A game layer that archives more
    // gives its whole archive here too.
    virtual std::unique_ptr<BinaryStream> convertComponentToData();
    // Replaces the whole match: the seated players, every element (one that
    // the archive does not hold is deleted too, since it could still name a
    // container the restore replaced), the clone elements (keys the archive
    // does not name are dropped), the installed actions, the command
    // durations, the current turn and the stored fields. Only the observers
    // present stay, and fields an older archive lacks keep their values. While
    // the serialized-restore flag is set, the players keep the accounts this
    // side knows. False when a read fails or a stored id names nothing (a
    // seat without an account, an unknown player or element), when an
    // attribute modifier is listed more than once, by one card or by two,
    // when the elements hold each other in a cycle or in a chain of more
    // than kMaxContainmentDepth levels, or when an element's own container
    // is a command or a modifier or leads back to it; the error is handled
    // as in every operation that runs rules. A restore refused after its
    // header leaves the match empty (the observers stay), never half read.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    // The deepest containment a restore accepts, counted in elements from a
    // player's area down: far beyond what a match builds, and shallow enough
    // for the walks of the containment tree on a 1 MiB stack.
    static constexpr size_t kMaxContainmentDepth = 100;
    // The form of this class's part of the archive for the version its
    // header holds. The header carries the version of the object's own
    // class; a game layer whose versions count apart maps its own onto the
    // form of this part.
    virtual int32_t getGameArchiveVersion(int32_t storedVersion) const { return storedVersion; }

    // Outcomes
    // A player wins: every other seated player has lost in the win map,
    // everybody hears of it and the game is over. Nothing once the game is
    // over; the winner must be a seated player.
    virtual void gameWonByPlayer(int32_t playerID);
    // The player's loss is logged; the game layer records it and decides
    // whether the match ends. Observers cannot lose.
    virtual void gameLostByPlayer(int32_t playerID, int32_t reason);
    // The seated player of the account loses; an unknown account or an
    // observer is only logged.
    virtual void removePlayerFromGame(int32_t accountID, int32_t reason);
    // The local user's concession in two steps: a first request asks the
    // user to confirm it (display action 52), the next one concedes or
    // withdraws it.
    void requestConcede(bool confirm);
    // The player concedes and loses; the other seats hear of it. Nothing
    // once the game is over; observers cannot concede.
    void concede(int32_t playerID);
    // One offer, to draw or to adjourn, is open at a time. Every seated
    // player's answer starts afresh, the offering player has agreed, and
    // every other seat's user is asked; an offer or answer of an unknown
    // player is recorded but names nobody in the texts.
    virtual void offerDraw(int32_t playerID);
    // The answer goes to the other seats. Once every recorded answer is
    // yes, the match ends in a draw; a no withdraws the offer.
    virtual void answerDrawOffer(int32_t playerID, bool accept);
    virtual void endInDraw();
    virtual void offerAdjourn(int32_t playerID);
    // Asks whether to adjourn because the player has left; message 56 is
    // that question, any other message asks with an empty text.
    virtual void offerAdjournOnLeave(int32_t message, int32_t playerID);
    virtual void answerAdjournOffer(int32_t playerID, bool accept);
    virtual void endInAdjournment();
    // Per player id: has agreed to the open offer. An answer counts only
    // while its offer is open: until it is declined or accepted by all.
    std::map<int32_t, bool> getPlayerDrawMap() const { return mPlayerDrawMap; }

    // Set-up, turn flow and stop

    // A new turn of the game's own class, not yet bound to the game.
    virtual GameTurn* createGameTurn();
    // Sets the match up once, from the player count, the seat order, the
    // accounts and the duration given before: seeds the random numbers with
    // the seed (0: the clock's seconds; the seed used is written to the
    // command log, so that a replay draws the same), seats the players with
    // their accounts and tells the display. When a start was asked for
    // before, the game starts and the answer is that of advanceTurn. False
    // for a second set-up, and after an error.
    virtual bool setup(int32_t seed);
    // Log files cannot be played back here: false.
    virtual bool playbackLogFile(const char* fileName);
    // Gives the player the deck, which the game takes over, and answers the
    // current state's deck set-up. The authority first collects one deck
    // from every seated player and then hands them all out, telling every
    // seat. A deck the player refuses (it has one) is deleted. The authority's
    // hook with the player id and the deck is left out: it does nothing here
    // and nothing overrides it.
    virtual bool setupDeckForPlayer(Player* player, Deck* deck);
    // The time-limit step, at most once per second of wall time while the
    // limit runs: tells the display the active player's remaining seconds;
    // at the authority, a player whose time is up is removed from the match
    // (loss type 2). Whether a step ran.
    virtual bool checkTimeLimit();
    // Logs and deletes the game, which must have been created with new; the
    // caller must not touch it afterwards. True.
    virtual bool stop();
    // Refreshes the hints of the current turn, which must exist; true.
    virtual bool refreshTurnHints();
    // Starts the next turn. The first one, numbered 1, starts the game
    // (outside server mode this side reports that it is ready for the start);
    // asked for before set-up, it only records that the start is wanted and
    // answers false. Every later turn keeps the finished one and counts on
    // from it (0 when there was none); the cards' per-turn action uses start
    // afresh.
    virtual bool advanceTurn();
    // The time limit runs only while this is set.
    void setRunTimer(bool runTimer) { mRunTimer = runTimer; }
    bool isRunTimer() const { return mRunTimer; }
    // Sets the player count and the original player count.
    void setPlayerCount(int32_t count);
    int32_t getOriginalPlayerCount() const { return mOriginalPlayerCount; }
    // The player id of each seat, in the order of the accounts.
    const std::vector<int32_t>& getPlayerOrderData() const { return mPlayerOrderData; }
    void setPlayerOrderData(const std::vector<int32_t>& playerOrderData) { mPlayerOrderData = playerOrderData; }
    const std::vector<int32_t>& getOrderedAccountIDs() const { return mOrderedAccountIDs; }
    void setOrderedAccountIDs(const std::vector<int32_t>& accountIDs) { mOrderedAccountIDs = accountIDs; }
    // The ids of the seated players, in seat order.
    const std::vector<int32_t>& getPlayerIDs() const { return mPlayerIDs; }
    // 0 when no player or observer has the id.
    int32_t getAccountIDForPlayer(int32_t playerID) const;
    // Appends every seated player, then every observer.
    void collectPlayersAndObservers(std::vector<Player*>& seats) const;
    // The running target number; next counts it on and answers it.
    int32_t getTargetID() const { return mTargetID; }
    int32_t nextTargetID() { return ++mTargetID; }
    // The depth of event emission, kept as the running event number.
    void beginEventEmission() { ++mEventID; }
    void endEventEmission() { --mEventID; }

    // Player input
    //
    // Every input of a player enters the rules through these entry points:
    // from the user interface, from the game commands of the other seats
    // (remote) and from the replay of a command log. An entry point writes
    // its line to the command log, keeps the line of a local input in the
    // history, and hands the input to the current state of the current
    // turn's state machine, whose answer it returns. A remote input that the
    // state refuses is an error of its sender: it is raised, with the state
    // dump, and handled like every error of a game operation, which never
    // leaves the entry point; the entry point then answers false.

    // Whether a play action of the card is playable for the player now;
    // false for an unknown player or an element that is no card.
    virtual bool canPlayCard(int32_t playerID, int32_t elementID);
    // Keeps the select-set flag for the commands built meanwhile. The loop
    // check starts afresh, unless a remote play was refused.
    virtual bool cardPlayed(int32_t playerID, int32_t cardID, bool remote, bool selectSet);
    virtual bool cardIntroduced(int32_t playerID, int32_t cardID);
    // The target ids are not logged.
    virtual bool beginCardPlayed(int32_t playerID, int32_t cardID, IntegerList& targetIDs, bool remote);
    // Once the game is over an action or a selection is only logged, and
    // accepted. While one is handled, the player is the one who selects.
    virtual bool actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID, bool remote, bool selectSet);
    // Card id 0 is a fatal error.
    virtual bool cardSelected(int32_t playerID, int32_t cardID, bool remote, bool selectSet);
    virtual bool cardDeselected(int32_t playerID, int32_t cardID);
    virtual bool playAreaSelected(int32_t playerID, int32_t playAreaID);
    virtual bool tokensMoved(int32_t first, int32_t second, int32_t third);
    // The chosen texts handed to the pick-list state the turn waits in, as
    // its player's answer; false when none waits or it refuses them. The
    // state writes the record's line.
    virtual bool receiveList(const std::vector<std::string>& picks);
    // Not logged.
    virtual bool donePushed(int32_t playerID);
    virtual bool buttonPressed(int32_t playerID, int32_t buttonID, bool remote);
    virtual bool buttonPressedWithText(int32_t playerID, int32_t buttonID, const std::string& text);
    // A press for a reveal that is not open is accepted and dropped, one for
    // an open reveal other than the current one closes that reveal.
    // Otherwise an empty text makes it a plain button press.
    virtual bool buttonPressedWithTextAndRevealID(int32_t playerID, int32_t buttonID, const std::string& text,
                                                  int32_t revealID);
    // Appends the player's installed actions of the current phase and event
    // whose cards are in play or count as active anywhere; whether the list
    // holds any.
    virtual bool collectActiveInstalledActions(int32_t playerID, InstalledActionList& actions);
    // Kept in the history whatever the input's origin.
    virtual bool dragStopped(int32_t first, int32_t second);
    virtual bool synchPointReached(int32_t synchPointID);
    // Raises the error of a remote input that the current state refused,
    // with the message, the state dump as its expression and the line. The
    // game commands that carry an outcome of the authority check it here
    // too, inside runGuarded, which handles the error.
    void checkRemoteInput(bool accepted, bool remote, int line, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    // The select-set flag of the last card played, action played or card
    // selected.
    bool getSelectSet() const { return mInputFlag; }

    // What the current state of the current turn's state machine tells about
    // the play in progress: the card action being resolved, the cards chosen
    // in its target steps (element ids, 0 for none) and the token choice.
    // Each asserts the turn and its machine.
    virtual int32_t getCurrentActionCardID();
    virtual int32_t getCurrentActionPlayerID();
    virtual int32_t getCurrentActionID();
    virtual int32_t spareQuery1();
    virtual int32_t getPlayedCardID();
    virtual int32_t getWhatCardSelected();
    virtual int32_t getWhatCardSelectedWithText(int32_t text);
    // The player whose action or selection is being handled; 0 otherwise.
    virtual int32_t getWhoSelectedCard() { return mWhoSelectedCard; }
    virtual int32_t getWhatCardSelected2();
    virtual int32_t getWhatCardSelected2WithText(int32_t text);
    virtual int32_t spareQuery3();
    virtual int32_t spareQuery4();
    virtual int32_t spareQuery5();
    virtual int32_t getTokenType();
    int32_t getTokenNumber();

    // The action-loop check: a player who plays the same action of the same
    // card more than five times in a row, while another seated player has
    // done the same, is in a loop and may not repeat it. Recording a repeat
    // that is refused tells everybody.
    virtual void recordActionForLoopCheck(int32_t playerID, int32_t cardID, int32_t actionID);
    virtual bool isRepeatAllowed(int32_t playerID, int32_t cardID, int32_t actionID);
    virtual void clearLoopCheck() { mPlayerActionCountMap.clear(); }

    // Command log and replay
    // Executes one line of the match command log through the entry points
    // that live input uses and writes what it did to the general log. No
    // line, a comment ("#...") or an unknown command executes nothing. The
    // line is cut in place while it is read; missing integers read as 0 or
    // repeat the line's last field. A replayed "setupDeckForPlayer" line
    // hands on the deck selected for the player (setSelectedDeck), which
    // must be there. The interpreter's own assertions reach the caller;
    // errors inside the entry points are handled there.
    virtual void executeLogCommand(char* line);
    // Executes the lines of a command log one after another; a line whose
    // execution fails an assertion is skipped with a line in the general
    // log. Whether no line was skipped.
    bool replayCommandLog(const std::string& text);
    // The same with the lines of a file; false, logging it, when the file
    // cannot be read.
    bool replayCommandLogFile(const std::string& fileName);
    // The deck chosen by each player for the match; null when none. The game
    // owns a chosen deck until a player takes it over (setupDeckForPlayer);
    // a deck replaced before that is deleted.
    Deck* getSelectedDeck(int32_t playerID) const;
    void setSelectedDeck(int32_t playerID, Deck* deck);

    // Display actions and outgoing commands
    // Queues display action 95: the board pauses for the milliseconds in the
    // current turn's broad phase (0 without a turn).
    void queuePause(int32_t milliseconds);
    // Deletes every queued display action.
    void deleteDisplayActions();
    // Sends a copy of the action of its own to every seated player and then
    // every observer whose id differs from the given ids; the action itself
    // is deleted.
    void sendDisplayActionToAllExcept(int32_t playerID, DisplayAction* displayAction);
    void sendDisplayActionToAllExcept(int32_t playerID, int32_t otherPlayerID, DisplayAction* displayAction);
    virtual void resetQueueMode();
    // The display-state counter: while it is above 0, every call of
    // getDisplayActions counts it down by one, running onDisplayStateFirst as
    // it leaves 2 and onDisplayStateLast as it leaves 1. The generic hooks do
    // nothing.
    int32_t getDisplayState() const { return mDisplayState; }
    void setDisplayState(int32_t displayState) { mDisplayState = displayState; }
    virtual void onDisplayStateLast() {}
    virtual void onDisplayStateFirst() {}

protected:
    // The player whose input a state is handling, 0 once it is handled,
    // and the select-set flag of that input.
    void setInputPlayer(int32_t playerID) { mWhoSelectedCard = playerID; }
    void setSelectSet(bool selectSet) { mInputFlag = selectSet; }
    // The line to the command log and, when asked, to the history.
    void logInput(bool keepInHistory, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Whether the seated player takes a deck into the match: the authority
    // hands the decks out once every such player has chosen one. Every
    // seated player does here.
    virtual bool needsDeck(const Player& player) const { return true; }
    // Queues a display action of the game with the text of the setup
    // phase named.
    void queueSetupTurnLine(const char* phaseName);
    // The command log's words of a game layer, asked before the generic
    // ones: whether the word is one of them, which has then been executed
    // with its fields.
    virtual bool executeGameLogCommand(const std::string& name, CommandLogFields& fields) { return false; }
    // The wall-clock second of the last time-limit step; 0 before the first.
    int32_t getLastTickSecond() const { return mLastTickSecond; }
    void setLastTickSecond(int32_t second) { mLastTickSecond = second; }
    // Tells everybody that the player's time is up and lets the player lose.
    void removeTimedOutPlayer(const Player& player);
    // Whether the seated player is asked, and answers, when a draw or an
    // adjournment is offered; a player who does not take part neither hears
    // of the offer nor holds it up. Every seated player takes part here.
    virtual bool takesPartInOffers(const Player& player) const { return true; }
    // What everybody is told when the match ends in a draw or is adjourned.
    virtual std::string getDrawAnnouncement() const;
    virtual std::string getAdjournmentAnnouncement() const;

private:
    static std::map<int32_t, Game*>& registry();
    static ErrorContext* findErrorContext();
    void unregister();
    // The current turn's state machine; null without a turn or machine.
    StateMachine* currentStateMachineOrNull() const;
    void deleteOwnedObjects();
    void detachPlayElements();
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

    // Rule-evaluation services
    // Raises the error of a state-specific message that the current state
    // refused in strict mode.
    [[noreturn]] void failRefusedStateSpecificMessage(const StateMachine& stateMachine) const;

    // Command durations
    // Expires the duration's commands that the test picks, in the order
    // added; a duration left empty loses its entry.
    void expireDurationCommands(int32_t duration, const std::function<bool(const CommandDuration&)>& considered);
    // Takes the pair out of the duration's list; false when it is not there.
    bool takeCommandDuration(int32_t duration, const CommandDuration& pair);
    // Takes every pair of the command out of the map, undoes the command and
    // deletes it.
    void undoAndDeleteCommand(CommandObject* command);

    // Archive of the whole match
    bool saveGuarded(BinaryStream& stream);
    void writeArchive(BinaryStream& stream);
    void writeSeats(BinaryStream& stream);
    void writeElementBlocks(BinaryStream& stream);
    void writeInstalledActionTable(BinaryStream& stream);
    void writeCommandDurations(BinaryStream& stream) const;
    void writeTail(BinaryStream& stream) const;
    // Whether the match was cleared tells a refusal that has to empty it.
    bool readArchive(BinaryStream& stream, bool& cleared);
    void readHead(BinaryStream& stream, int32_t version);
    void readSeats(BinaryStream& stream);
    void seatArchivedPlayer(int32_t playerID, int32_t classID);
    void readElementBlocks(BinaryStream& stream);
    void createArchivedElement(int32_t elementID, int32_t classID);
    // The element of the id in the element map, clones aside; null when
    // none.
    PlayElement* registeredElement(int32_t elementID) const;
    void readInstalledActionTable(BinaryStream& stream);
    void readCommandDurations(BinaryStream& stream);
    void readCurrentTurn(BinaryStream& stream);
    void readTail(BinaryStream& stream, int32_t version);
    void recomputeCardAttributes();
    bool hasUnsoundContainment() const;
    bool hasUnsoundContainer() const;
    bool hasSharedModifier() const;
    void clearMatchForRestore();

    // Outcomes
    // The texts, display actions and log lines of one kind of offer.
    struct OutcomeOffer;
    static const OutcomeOffer kDrawOffer;
    static const OutcomeOffer kAdjournOffer;
    void makeOffer(int32_t playerID, const OutcomeOffer& offer);
    // Whether the offer is the open one; an answer to any other is logged and
    // ignored: answers sent while nothing is offered would otherwise be
    // recorded as yes and, once every seat has sent one, end the match.
    bool isOfferOpen(const OutcomeOffer& offer);
    // Records the answer and tells the players; whether every recorded
    // answer is now yes.
    bool recordOfferAnswer(int32_t playerID, bool accept, const OutcomeOffer& offer);
    // The display actions of the outcomes go to the application's queue,
    // with the game id and, for a question, its text.
    void postOutcomeQuestion(int32_t displayActionType, const std::string& question);
    void postOutcomeNotice(int32_t displayActionType);
    // The text to every seated player, then every observer.
    void sendTextToEverybody(const std::string& text);

    // Set-up, turn flow and stop
    // Creates and seats the players and gives them their accounts.
    void seatPlayers();
    // Starts the scores and clocks of the seated players.
    void startPlayerClocks();
    // The player takes the deck; a refused deck is deleted unless it is the
    // player's own.
    bool giveDeck(Player* player, Deck* deck);
    // The authority keeps the deck until every seated player has chosen
    // one, then hands them out and tells every seat; the player's answer
    // once handed out, else false.
    bool selectDeckForPlayer(Player* player, Deck* deck);
    void startFirstTurn();
    void startNextTurn();
    // Makes a new turn of the number, bound to the game, the current one.
    void installTurn(int32_t turnNumber);
    // The seconds each player may use; asserts an original player count.
    int32_t getTimeAllowance() const;

    // Player input
    // The current turn's state machine; asserts the turn and the machine.
    StateMachine* inputStateMachine() const;

    // Command log and replay
    // Whether a seated player holds the deck.
    bool isDeckOfAPlayer(const Deck* deck) const;
    bool isSelectedDeck(const Deck* deck) const;

    // Display actions and outgoing commands
    // A copy of the action to every seated player and observer whose id is
    // not skipped, then deletes the action.
    void sendDisplayActionToEveryoneExcept(int32_t skippedID, int32_t otherSkippedID, DisplayAction* displayAction);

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
    // The offer awaiting answers; null when none is. Not archived: a restored
    // match has no offer open.
    const OutcomeOffer* mOpenOffer = nullptr;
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
    std::pair<int32_t, int32_t> mServerClock{0, 0};
    int32_t mServerClockOffsetSeconds = 0;
    int32_t mServerClockOffsetMilliseconds = 0;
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
    std::map<int32_t, int32_t> mEffectDurations;
    bool mStandaloneGame = false;
    std::map<std::string, int32_t> mGameOptions;
    int32_t mChangeCounter = 0;

    static Game* sCurrentGame;
    // The game whose restore is running, if any.
    static Game* sRestoringGame;
};
