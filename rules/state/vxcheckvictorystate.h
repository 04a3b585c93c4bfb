#pragma once

#include "common/command/commandobjectlist.h"
#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CommandObject;
class Player;

// The victory check, before the council vote (20047) and at the end of the
// turn (20042). It starts at step 0 and gives every losing player a loss
// command: a player who no longer owns his homeworld, a player whose destiny
// has fallen too far behind the leader's, every other player once one has
// reached his power goal and, in a tournament match from turn 31 on, every
// player. Each check's losses run, in the loss order, before the next check.
class VXCheckVictoryState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20086;
    static constexpr int32_t kPreventWinKeyword = 20153;
    static constexpr int32_t kGoalDestinyKey = 20765;
    static constexpr int32_t kPowerGoalKey = 20764;
    static constexpr int32_t kTiebreakerKey = 20812;
    // The loss reasons.
    static constexpr int32_t kHomeworldConqueredLoss = 20001;
    static constexpr int32_t kCultureFallenBehindLoss = 20002;
    static constexpr int32_t kPoliticiansFailedLoss = 20003;
    static constexpr int32_t kTimedOutLoss = 2;
    // The first turn at which a tournament match is ended by ranking.
    static constexpr int32_t kTournamentTurnLimit = 31;

    enum Step : int32_t {
        kCheckMilitaryVictoryCleanupState = 0,
        kCheckDestinyVictoryState = 1,
        kCheckPowerVictoryState = 2,
        kDoneVictoryState = 3,
        // After the losses of the turn limit: the state pops, whether or
        // not they ended the game, so that the limit is applied once. Losses
        // that could not be ordered are dropped and leave the game going;
        // coming back to the limit would hand them out again for ever.
        kTurnLimitAppliedVictoryState = 4,
    };

    VXCheckVictoryState() : VXTurnPhaseState("VXCheckVictoryState") {}
    explicit VXCheckVictoryState(StateMachine* machine) : VXTurnPhaseState(machine, "VXCheckVictoryState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXCheckVictoryState"; }

    bool updateState() override;

    // Each check's loss commands, in the loss order; the caller owns them.
    void checkMilitaryVictory(CommandObjectList& losses);
    void checkDestinyVictory(CommandObjectList& losses);
    void checkPowerVictory(CommandObjectList& losses);
    // Moves the commands of the map into the list: lowest destiny first,
    // then lowest power, then highest tiebreaker above -1. When nobody can be
    // chosen the ordering stops and the commands left are deleted unrun.
    void orderLosses(CommandObjectList& losses, std::map<int32_t, CommandObject*>& byPlayer);

protected:
    int32_t getFirstStep() const override { return kCheckMilitaryVictoryCleanupState; }

private:
    // The players who are not neutral, in seat order.
    std::vector<Player*> livingPlayers() const;
    bool preventsWin(Player* player) const;
    int32_t holderValue(Player* player, int32_t key) const;
    CommandObject* makeLoss(Player* player, int32_t reason) const;
    // Pushes the losses when there are any; otherwise runs the next step.
    bool runLosses(const CommandObjectList& losses, int32_t nextStep);
    bool checkTurnLimit();
    // The player of the map who loses next; nothing when nobody can be chosen.
    std::optional<int32_t> nextLoser(const std::map<int32_t, CommandObject*>& byPlayer) const;
};
