/*
 * Passes doing and undoing on to the target element with the same stored effect, after asserting
 * that there is a target.
 */
#include "common/command/commandobject_addsuppresseffect.h"

#include "common/all/hverror.h"
#include "common/game/playelement.h"

bool CommandObject_AddSuppressEffect::doCommand(CommandResult& result)
{
    hv_assert(mTarget);
    mTarget->addSuppressEffect(mSuppressEffect);
    return true;
}

bool CommandObject_AddSuppressEffect::undoCommand()
{
    hv_assert(mTarget);
    mTarget->removeSuppressEffect(mSuppressEffect);
    return true;
}
