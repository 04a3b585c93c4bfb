#pragma once

#include "common/client/displayaction.h"
#include "common/game/cardlist.h"
#include "common/game/hasinstalledactions.h"
#include "common/game/playarealist.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Card;
class EvaluationEnvironment;
class GameTurn;
class MTRandomSource;
class PlayElement;
class Player;
class ValueData;

// The match object of the rules engine: one instance per match. Every game is
// kept in a registry by its game id; the first game constructed while there is
// none becomes the current game, which the display pump and messages without a
// game id reach. Its own table of installed actions holds those of the whole
// match.
class Game : public HasInstalledActions
{
public:
    Game();
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    int32_t getGameID() const { return mGameID; }
    // Registers the game again under the new id.
    void setGameID(int32_t gameID);
    bool isServerMode() const { return mServerMode; }
    // The match runs on this client alone.
    bool isStandaloneGame() const { return mStandaloneGame; }
    void setStandaloneGame(bool standalone) { mStandaloneGame = standalone; }
    bool isGameEnded() const { return mGameEnded; }
    void setGameEnded(bool ended) { mGameEnded = ended; }

    // The game registered under the id, or the current game when the id is
    // unknown; asserts that one was found and, in server mode, that its id is
    // the one asked for.
    static Game* getGame(int32_t gameID);
    // The same look-up without the assertions: null when there is no game.
    static Game* findGame(int32_t gameID);
    static Game* getCurrentGame();

    // Whether the action is shown to the player; an action refused here has
    // been disposed of by the filter.
    virtual bool filterDisplayAction(int32_t playerID, DisplayAction* displayAction) { return true; }
    // Takes ownership of a valid action and queues it for the local player
    // unless the filter refuses it.
    void queueDisplayAction(DisplayAction* displayAction);
    // The queue that the display pump delivers and empties.
    DisplayActionList& getDisplayActions() { return mDisplayActions; }
    // Hands the queued outgoing commands to the network service; called by
    // the display pump once per pass.
    virtual void flushOutgoingCommands();

    int32_t getMatchID() const { return mMatchID; }
    // The league of the match; 0 outside leagues.
    int32_t getLeagueID() const { return mLeagueID; }
    void setLeagueID(int32_t leagueID) { mLeagueID = leagueID; }

    // Suppressed game text: cards listed here have no keywords.
    void suppressGameText(const Card* card);
    void unsuppressGameText(const Card* card);
    // False for no card.
    bool isGameTextSuppressed(const Card* card) const;
    void setMatchID(int32_t matchID) { mMatchID = matchID; }
    // The running event number.
    int32_t getEventID() const { return mEventID; }

    // Seats the player under the next player id and lets it enter the match.
    // The game owns its players.
    virtual bool addPlayer(Player* player);
    // The seated player with the id, or null.
    Player* getPlayer(int32_t playerID) const;
    // The display name of the player's account; "Unknown Player" when no
    // player has the id.
    std::string getPlayerName(int32_t playerID) const;
    // The account's display name; "Player %d" when the account is unknown or
    // has no name.
    std::string getAccountDisplayName(int32_t accountID) const;

    GameTurn* getCurrentTurn() const { return mCurrentTurn.get(); }
    // Takes ownership of the turn; the turn before is deleted.
    void setCurrentTurn(GameTurn* turn);

    // The element registry: every play element of the match by element id.
    // The game owns its elements and deletes them with itself.
    // Refuses, logging it, an id that is already registered.
    bool addPlayElement(int32_t elementID, PlayElement* element);
    // Registers the element, replacing an entry under the id.
    bool setPlayElement(int32_t elementID, PlayElement* element);
    // False when the id is not registered. While the game deletes its
    // elements the entry stays, holding null.
    bool removePlayElement(int32_t elementID);
    // Whether the element map holds this very element under the id; clones
    // are not looked at.
    bool isRegisteredElement(int32_t elementID, const PlayElement* element) const;
    bool isDeletingElements() const { return mDeletingElements; }
    // A clone registered under the id comes before the element of the id.
    PlayElement* getPlayElement(int32_t elementID) const;
    void setClonePlayElement(int32_t elementID, PlayElement* element);
    void removeClonePlayElement(int32_t elementID);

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

    // The general match log, "hv_general_<match id>.log" in the data
    // directory, is written while logging and the general log are both on.
    bool isLoggingEnabled() const { return mLoggingEnabled; }
    void setLoggingEnabled(bool enabled) { mLoggingEnabled = enabled; }
    bool isGeneralLogEnabled() const { return mGeneralLogEnabled; }
    void setGeneralLogEnabled(bool enabled) { mGeneralLogEnabled = enabled; }
    // One line of at most 5000 characters.
    void log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // One line of at most 1000 characters.
    void logMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // What the current state of the current turn's state machine tells about
    // the play in progress: the card of the action being resolved and the
    // cards the player selected (element ids, 0 for none).
    virtual int32_t getCurrentActionCardID();
    virtual int32_t getWhatCardSelected();
    virtual int32_t getWhatCardSelectedWithText(int32_t text);
    virtual int32_t getWhatCardSelected2();
    virtual int32_t getWhatCardSelected2WithText(int32_t text);

private:
    static std::multimap<int32_t, Game*>& registry();
    void unregister();
    void deletePlayElements();
    [[noreturn]] void failWithoutStateMachine() const;

    int32_t mGameID = 0;
    int32_t mMyPlayerID = 0;
    DisplayActionList mDisplayActions;
    bool mServerMode = false;
    bool mStandaloneGame = false;
    bool mGameEnded = false;
    int32_t mMatchID = 0;
    int32_t mLeagueID = 0;
    std::vector<int32_t> mSuppressedGameTextCards;
    int32_t mEventID = 0;
    bool mLoggingEnabled = false;
    bool mGeneralLogEnabled = false;
    std::unique_ptr<GameTurn> mCurrentTurn;
    std::vector<std::unique_ptr<Player>> mPlayers;
    std::map<int32_t, PlayElement*> mPlayElements;
    std::map<int32_t, PlayElement*> mClonePlayElements;
    std::map<int32_t, int32_t> mElementCounters{{0, 0}};
    bool mDeletingElements = false;
    std::unique_ptr<MTRandomSource> mRandomSource;
    int32_t mRandomSeed = 0;
    std::map<std::string, int32_t> mGameOptions;
    std::vector<Card*> mIgnoreActive;
    std::vector<int32_t> mIgnorePlayerList;

    static Game* sCurrentGame;
};
