#include "common/command/commandobject_removesuppresseffect.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/playelement.h"

bool CommandObject_RemoveSuppressEffect::doCommand(CommandResult& result)
{
    hv_assert(mTarget);
    mTarget->removeSuppressEffect(mSuppressEffect);
    return true;
}

bool CommandObject_RemoveSuppressEffect::undoCommand()
{
    if (!mEnvironment.getWillExpire()) {
        mEnvironment.trace("Will Expire set to false on environment.");
        return true;
    }
    hv_assert(mTarget);
    mTarget->addSuppressEffect(mSuppressEffect);
    return true;
}

// Earlier builds stored version 3 with whether the run removed an entry; the
// flag is read and dropped, so that their saved games still load.
bool CommandObject_RemoveSuppressEffect::readFieldsAfterEffect(BinaryStream& stream, int32_t version)
{
    bool removedHere = false;
    return version <= 2 || stream.readFlag(removedHere);
}
