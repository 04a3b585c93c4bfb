#pragma once

#include "rules/controller/vxmaincontroller.h"
#include "rules/game/vxplayer.h"
#include "testsupport/computerseat.h"
#include "testsupport/values.h"

#include <cstdint>

// The home worlds' voting bonus: a home world with one votes in the council.
constexpr int32_t kHomeWorldVotesKey = 20705;

// A computer seat of its own in the human's chair. After it answered a
// choice the match synchs, as after the human's input, and its own computer
// answers the choices that then wait for it.
class HumanChairSeat : public ComputerSeat
{
public:
    explicit HumanChairSeat(VXMainController& match)
        : ComputerSeat(match, VXMainController::kHumanPlayerID), mController(match)
    {
    }

protected:
    void choiceAnswered() override { mController.handleSynch(); }

private:
    VXMainController& mController;
};

// Gives the home worlds of a practice match votes, the human's the most,
// when asked; false when a seat has no home world.
inline bool giveHomeWorldsVotes(VXMainController& match, bool humanLeads)
{
    for (const int32_t playerID : {VXMainController::kHumanPlayerID, VXMainController::kComputerPlayerID}) {
        const auto* player = static_cast<VXPlayer*>(match.getPlayer(playerID));
        PlayElement* home = match.getPlayElement(player->getHomePlanetID());
        if (!home)
            return false;
        if (humanLeads)
            home->setProperty(kHomeWorldVotesKey, integerValue(playerID == VXMainController::kHumanPlayerID ? 2 : 1));
    }
    return true;
}
