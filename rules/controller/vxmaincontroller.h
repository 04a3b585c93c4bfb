#pragma once

#include "common/command/commandobjectlist.h"
#include "rules/game/vxgame.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class Account;
class Deck;
class PropertySet;
class VXPlayerController;
class VXTutorialDB;

// The game of a match played entirely in this client: practice games against
// the computer, tutorials and campaign scenarios. It is the authority and
// the standalone game at once, seats the human at 1 and the game's computer
// opponent at 2, and completes the synch points an online match would wait
// for itself: where a state marks one as pending, the controller delivers it
// once the input that caused it is done. Every input of the human passes the
// tutorial seat first when the scenario has a script. The controller is
// archived as the match; it adds no archived fields.
class VXMainController : public QObject, public VXGame
{
    Q_OBJECT

public:
    // The fixed identities of a match of this client alone.
    static constexpr int32_t kHumanPlayerID = 1;
    static constexpr int32_t kComputerPlayerID = 2;
    static constexpr int32_t kHumanAccountID = -1000;
    static constexpr int32_t kComputerAccountID = -1001;
    static constexpr int32_t kMatchID = -5;
    static constexpr int32_t kGameID = 1;
    // The shuffle seed of a scripted scenario outside practice games.
    static constexpr int32_t kScriptedSeed = 12301830;
    // The account property that counts the games started here.
    static constexpr int32_t kGamesStartedKey = 24076;
    // The progress key mirrored in the "account_rebel" setting; every other
    // one is mirrored in "account_coalition".
    static constexpr int32_t kRebelProgressKey = 24074;

    // Scenario properties read by startGame.
    static constexpr int32_t kScriptNameKey = 158;
    static constexpr int32_t kMapIDKey = 24053;
    static constexpr int32_t kGameOptionsKey = 24054;
    static constexpr int32_t kHumanNameKey = 24067;
    static constexpr int32_t kComputerNameKey = 24068;
    static constexpr int32_t kHumanAvatarKey = 24070;
    static constexpr int32_t kComputerAvatarKey = 24071;
    // The account property that holds the avatar.
    static constexpr int32_t kAvatarKey = 4103;

    // Tutorial input kinds, shared with the seat and the scripts.
    enum InputKind : int32_t {
        kInfoButtonInput = 1,
        kButtonInput = 2,
        kElementExecutedInput = 3,
        kCardPlayedInput = 4,
        kCardSelectedInput = 5,
        kWaypointInput = 6,
        kMoveToFleetInput = 7,
        kProductionInput = 8,
        kListItemInput = 9,
        kVoterDragInput = 10,
        kActionPlayedInput = 11,
        kDragStoppedInput = 12,
        kPlayOnTargetInput = 13,
        kGatherFleetInput = 14,
    };

    VXMainController();
    ~VXMainController() override;

    // A standalone game runs alone: the running controller, if the current
    // game is one, is stopped (and so destroyed) before another starts.
    static void stopRunningController();

    // Campaign progress: the number of the last scenario won, kept on the
    // account under the campaign's key and mirrored in the player's
    // settings under this name.
    static QString campaignProgressSetting(int32_t progressKey);
    // The account's integer property; 0 when absent or of another type.
    static int32_t accountInteger(const Account& account, int32_t key);
    // Stores the integer on the account and tells the service of it.
    static void storeAccountInteger(Account& account, int32_t key, int32_t value);

    // Set-up, before startGame.

    // Names the scenario store and reads its index.
    void loadTutorialDB(const std::string& storeName);
    VXTutorialDB* getTutorialDB() const { return mTutorialDB.get(); }
    void setUseAIValues(bool useAIValues) { mUseAIValues = useAIValues; }
    bool getUseAIValues() const { return mUseAIValues; }
    // The deck store's key of the human's deck, used when the scenario
    // brings no deck for him.
    void setPlayerDeckName(const std::string& deckName) { mPlayerDeckName = deckName; }
    std::string getPlayerDeckName() const { return mPlayerDeckName; }
    // The human's deck as the set-up read it, played in place of the
    // stored deck of the name.
    void setPlayerDeck(std::unique_ptr<Deck> deck);
    void setCampaignProgressKey(int32_t key) { mCampaignProgressKey = key; }
    int32_t getCampaignProgressKey() const { return mCampaignProgressKey; }
    void setCampaignProgressValue(int32_t value) { mCampaignProgressValue = value; }
    int32_t getCampaignProgressValue() const { return mCampaignProgressValue; }
    bool isSynchPending() const { return mSynchPending; }
    void setSynchPending(bool synchPending) { mSynchPending = synchPending; }
    // Takes ownership, deleting the seat it replaces. Null while the
    // scenario has no tutorial script.
    void setPlayerController(VXPlayerController* playerController);
    VXPlayerController* getPlayerController() const { return mPlayerController.get(); }

    // Sets the match up from the scenario store and starts it; the first
    // synch follows from a 10 ms timer. Without a scenario store, or without
    // a deck for either seat, nothing starts: what is missing is logged and
    // shown in an error box. False then and when the set-up fails.
    bool startGame();
    // Appends the commands of the scenario's start-of-game rules, run as the
    // neutral player; a rule that fails is logged with its number.
    void doStartOfGameInit(CommandObjectList& commands);

    // Input of the human, offered to the tutorial seat first: a refused input
    // answers false and reaches no state. What the match takes is followed
    // by a synch. The further values are passed on as they are.

    bool cardPlayed(int32_t playerID, int32_t cardID, bool remote, bool selectSet) override;
    // Only informs the seat: false for card 0, else the seat's verdict, true
    // without one.
    bool cardSelected(int32_t playerID, int32_t cardID, bool remote, bool selectSet) override;
    // The seat's script steps only once the press has been handled.
    bool buttonPressed(int32_t playerID, int32_t buttonID, bool remote) override;
    // The press without its text.
    bool buttonPressedWithText(int32_t playerID, int32_t buttonID, const std::string& text) override;
    bool dragStopped(int32_t playerID, int32_t cardID) override;
    // Stores the flag only: the controller stays the process's current game.
    void setServerMode(bool serverMode) override;
    // The computer seat always plays at 2, in a new match and in a restored
    // one alike.
    void setAIEnabled(bool enabled) override;
    // Records campaign progress of a win, then ends the match.
    void setGameOver() override;
    bool ditchCard(int32_t playerID, int32_t cardID, bool remote) override;
    bool changeProduction(int32_t playerID, int32_t cardID, int32_t type, int32_t number) override;
    bool moveEntityToFleet(int32_t playerID, int32_t cardID, int32_t fleetID) override;
    bool setWaypointForFleet(int32_t playerID, int32_t fleetID, int32_t waypointID) override;
    bool listItemSelected(int32_t playerID, int32_t listID, int32_t item, bool localInput) override;
    // The match goes on after the answer, as after every input.
    bool receiveList(const std::vector<std::string>& picks) override;
    bool voterDrag(int32_t playerID, int32_t category, int32_t entityID) override;
    using Game::actionPlayed;
    bool actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID, int32_t originCardID, bool remote,
                      bool selectSet);
    // The local player plays the card, then selects the target; the
    // selection's answer.
    bool playCardOnTarget(int32_t cardID, int32_t targetID);
    // The local player answers the match's target choice with the element:
    // the seat's check of a selection, then the game's own selection; the
    // selection's answer.
    bool chooseTarget(int32_t targetID);
    // Moves every member of the fleet into the target fleet; the last
    // move's answer, false when the first element is no fleet.
    bool moveFleetToFleet(int32_t playerID, int32_t fleetID, int32_t targetFleetID);
    // Mode 1 gathers the local player's movable units at the location, the
    // location first, into one new fleet; the last move's answer, false for
    // another mode or when no unit qualifies.
    bool gatherFleet(int32_t playerID, int32_t mode, int32_t locationID);
    // Only inform the seat; true.
    bool infoButtonPressed();
    bool elementExecuted(int32_t elementID);

public slots:
    // Delivers the pending synch point, again while delivering one marks
    // another, and lets the computer seat answer the choice that waits for
    // it (a pick list of one of its cards, met in the deploy phase once the
    // input is done, or the target of its card's repeated effect), again
    // until it answers nothing; then starts the tutorial script when it has
    // not started.
    void handleSynch();

private:
    using InputArguments = std::map<int32_t, ValueData>;

    // Offers the input to the seat when there is one and, with the player
    // test, when the player is the seat's: false when the seat refused.
    // Whether the seat accepted is returned in accepted.
    bool passesSeat(int32_t kind, const InputArguments& arguments, int32_t playerID, bool playerTest,
                    bool& accepted);
    // passesSeat, stepping the script of an accepted input.
    bool gate(int32_t kind, const InputArguments& arguments, int32_t playerID, bool playerTest);
    // Only informs the seat.
    void informSeat(int32_t kind, const InputArguments& arguments);
    // The seat's check of the input, under the game's guard.
    bool seatAccepts(int32_t kind, const InputArguments& arguments);
    void stepSeatScript();

    // The steps of startGame.
    void countStartedGame();
    void setFixedIdentities();
    // The decks of the two seats, or null, each missing one logged.
    bool takeDecks(std::unique_ptr<Deck>& first, std::unique_ptr<Deck>& second);
    void applyScenarioProperties(const PropertySet& properties);
    void applyGameOptions(const ValueData& options);
    void nameAccount(int32_t accountID, const ValueData& name);
    void storeNamedElements();
    void refuseStart(const std::string& missing);
    void recordCampaignProgress();

    bool mSynchPending = false;
    std::unique_ptr<VXPlayerController> mPlayerController;
    std::unique_ptr<VXTutorialDB> mTutorialDB;
    bool mUseAIValues = false;
    int32_t mCampaignProgressKey = 0;
    int32_t mCampaignProgressValue = 0;
    std::string mPlayerDeckName;
    std::unique_ptr<Deck> mPlayerDeck;
};
