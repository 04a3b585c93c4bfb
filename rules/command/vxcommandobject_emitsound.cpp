/*
 * Plays a sound by queueing a display action that carries the game's id and a sound number. The
 * number is settled before doCommand runs: by the setter, by evaluating a value at construction,
 * or by reading a stream, where it follows the base command's data.
 */
#include "rules/command/vxcommandobject_emitsound.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/game/game.h"

VXCommandObject_EmitSound::VXCommandObject_EmitSound()
{
    mCommandTypeName = "VXCommandObject_EmitSound";
}

VXCommandObject_EmitSound::VXCommandObject_EmitSound(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_EmitSound";
}

VXCommandObject_EmitSound::VXCommandObject_EmitSound(const ValueData* sound, EvaluationEnvironment* environment) :
    VXCommandObject_EmitSound(environment)
{
    hv_assert_quoted(sound, "soundValue");
    // The evaluation changes its value, so it works on a local one and leaves the caller's const
    // value alone. The expression is resolved before ensureInteger: an expression that yields 7
    // gives sound 7, and a result that is no integer gives 0.
    ValueData resolved = *sound;
    resolved.resolveExpression(environment);
    resolved.ensureInteger(0);
    mSoundID = resolved.getValueAsInteger();
}

BinaryStream& VXCommandObject_EmitSound::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mSoundID);
    return endWriting(stream);
}

bool VXCommandObject_EmitSound::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    // Read in the order of writing: the base command's data first, then the sound number.
    hv_require_read(stream.readInt(mSoundID));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_EmitSound::doCommand(CommandResult& result)
{
    Game* game = getGame();
    game->log("VXCommandObject_EmitSound::doCommand %d", mSoundID);
    auto* sound = new DisplayAction(101);
    sound->addArg(game->getGameID());
    sound->addArg(mSoundID);
    game->queueDisplayAction(sound);
    return true;
}
