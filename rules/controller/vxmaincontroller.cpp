#include "rules/controller/vxmaincontroller.h"

VXMainController::VXMainController()
{
    setStandaloneGame(true);
}

void VXMainController::handleSynch()
{
    while (mSynchPending) {
        mSynchPending = false;
        synchPointReached(0);
    }
}
