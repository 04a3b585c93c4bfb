#include "rules/controller/vxaicontroller.h"

#include "rules/game/vxgame.h"

namespace {

constexpr int32_t kDoneButton = 1;

} // namespace

VXAIController::VXAIController() = default;

VXAIController::~VXAIController() = default;

void VXAIController::doListSelected(int32_t listKey, const IntegerList& items)
{
    if (items.empty())
        return;
    mGame->listItemSelected(mPlayerID, listKey, items.front(), false);
}

void VXAIController::doPlanningPhase()
{
    if (mGame->isGameOver())
        return;
    mGame->log("TURN # %d", mGame->getTurnNumber());
    mGame->buttonPressed(mPlayerID, kDoneButton, false);
}
