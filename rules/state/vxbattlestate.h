#pragma once

#include "common/command/commandobjectlist.h"
#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class VXCard;
class VXGame;

// One battle at one star system, ten rounds at most. Every ship at the node
// joins its controller's battle group, and each player's persona of the
// highest leadership leads him. Each round has one weapon; the ships fire in
// the order of the players' initiative, each as often as its fire rate
// allows, and every shot strikes a ship of another player drawn with a
// weight that favours big and damaged ships. The authority decides the
// initiative of each round and the target of each shot and sends both; a
// client waits for them. Its stream carries the cancellable state's, the
// step number and every field of the battle.
class VXBattleState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 20037;
    // Player id -> ship ids, in the order they joined.
    using BattleGroups = std::map<int32_t, std::vector<int32_t>>;
    // Player id -> element id of his leader.
    using BattleLeaders = std::map<int32_t, int32_t>;

    static constexpr int32_t kLastRound = 10;

    // Steps.
    static constexpr int32_t kInitialBattleState = 1;
    static constexpr int32_t kGetBattleGroupsBattleState = 2;
    static constexpr int32_t kDoBattleRoundBattleState = 3;
    static constexpr int32_t kShipFiringBattleState = 4;
    static constexpr int32_t kShipStruckBattleState = 5;
    static constexpr int32_t kEmitEndEventBattleState = 6;
    static constexpr int32_t kDoneBattleState = 7;
    static constexpr int32_t kStartRoundBattleState = 8;
    static constexpr int32_t kStartRoundReturnBattleState = 9;
    static constexpr int32_t kEndRoundBattleState = 10;

    // Cards and the galaxy.
    static constexpr int32_t kInBattleKey = 20708;
    static constexpr int32_t kCurrentBattleLocationKey = 20707;
    static constexpr int32_t kCurrentBattleRoundKey = 20706;
    static constexpr int32_t kWithdrawnKey = 24044;
    static constexpr int32_t kDestroyedKey = 409;
    static constexpr int32_t kSkippedRoundsKey = 24042;
    static constexpr int32_t kReverseInitiativeKey = 20739;
    static constexpr int32_t kEnteredPlayStampKey = 20755;
    static constexpr int32_t kPlayerOrderKey = 20812;
    // Player orders at or above this are no tiebreaker.
    static constexpr int32_t kNoTiebreaker = 999;
    static constexpr int32_t kPhasedOutKeyword = 20113;
    static constexpr int32_t kPreventCombatKeyword = 20104;
    static constexpr int32_t kDisruptedKeyword = 20093;

    // The weapon of a round and the keys that belong to it; all 0 for the
    // last round, in which nothing fires.
    struct RoundWeapon
    {
        int32_t weaponKey;
        int32_t fireRateKey;
        int32_t disabledKeyword;
        int32_t hasKeyword;
        int32_t damageType;
    };
    static RoundWeapon weaponOfRound(int32_t round);

    VXBattleState();
    explicit VXBattleState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXBattleState"; }

    bool enterState() override;
    bool updateState() override;
    // Brings the sides up to date with what the responses did (dead leaders,
    // withdrawn and entering cards), then goes on.
    bool restoreState() override;
    // Clears the turn's battle lists and the battle marks.
    bool leaveState() override;
    // The authority's initiative of a round (first: the player list, second:
    // the round) or target of a shot (first: the firing ship, second: the
    // target). A message for another round or ship fails an assertion.
    bool stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second) override;

    void setBattleLocation(int32_t nodeID) { mBattleLocation = nodeID; }
    int32_t getBattleLocation() const { return mBattleLocation; }

    // The Leadership of the player's leader, 0 without one; and its half,
    // rounded down.
    int32_t getLeadership(int32_t playerID);
    int32_t getHalfLeadership(int32_t playerID);
    // The players' firing order for a round: leaders by falling leadership,
    // ties and players without leaders by the lowest player order; reversed
    // by an odd ReverseInitiative on the node.
    std::vector<int32_t> getInitPlayerList();
    // The next ship to fire in the round, 0 when the round is over.
    int32_t getNextShip();
    // The target of the current ship's shot, drawn by weight; 0 when there
    // is none.
    int32_t getRandomShip();
    // Drops destroyed, vanished and withdrawn ships from the groups.
    void removeDeadShips();

    int32_t getStep() const { return mState; }
    int32_t getBattleRound() const { return mBattleRound; }
    int32_t getCurrentShip() const { return mCurrentShip; }
    int32_t getShotsFired() const { return mShotsFired; }
    int32_t getTargetShip() const { return mTargetShip; }
    const BattleGroups& getBattleGroups() const { return mBattleGroups; }
    const BattleLeaders& getBattleLeaders() const { return mBattleLeaders; }
    const std::vector<int32_t>& getInitiativeList() const { return mInitiativeList; }
    // For the rules and tests that set up a battle in progress.
    BattleGroups& battleGroups() { return mBattleGroups; }
    BattleLeaders& battleLeaders() { return mBattleLeaders; }
    void setInitiativeList(const std::vector<int32_t>& players) { mInitiativeList = players; }
    void setCurrentShip(int32_t shipID) { mCurrentShip = shipID; }

private:
    bool initialStep();
    bool formSides();
    bool startRound();
    bool announceRoundStart();
    bool doBattleRound();
    bool shipFiring();
    bool shipStruck();
    bool endRound();
    bool emitEndEvent();
    bool done();
    // Moves on to the next ship.
    bool refuseShot();

    void addToSides(VXCard* card);
    void considerLeader(VXCard* persona);
    void joinBattle(VXCard* card);
    void postSides();
    void removeDeadLeaders();
    void applyWithdrawnCards();
    void applyEnteringCards();
    void pushEventEmission(int32_t eventID);
    void pushResponses(const CommandObjectList& commands);

    VXGame* game() const;
    VXCard* card(int32_t elementID) const;
    // The pending-destruction and the withdrawn marks.
    static bool isDestroyed(const VXCard* card);
    static bool isWithdrawn(const VXCard* card);

    int32_t mState = 0;
    int32_t mBattleLocation = 0;
    int32_t mBattleRound = 0;
    BattleGroups mBattleGroups;
    BattleLeaders mBattleLeaders;
    int32_t mCurrentShip = 0;
    int32_t mShotsFired = 0;
    int32_t mTargetShip = 0;
    BattleGroups mInitialBattleGroups;
    BattleLeaders mInitialBattleLeaders;
    std::vector<int32_t> mInitiativeList;
};
