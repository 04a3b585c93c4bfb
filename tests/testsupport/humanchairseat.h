#pragma once

#include "rules/controller/vxmaincontroller.h"
#include "testsupport/computerseat.h"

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
