/*
 * Copies a property key and value out of a rule, takes charge of an attached token command, and
 * saves and restores all three. The token command goes into the stream as an element id rather
 * than as an object, so restoring finds it only if the game already holds that element.
 */
#include "common/command/commandobject_gameproperties.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/command/commandobject_addtoken.h"
#include "common/game/game.h"

CommandObject_GameProperties::CommandObject_GameProperties(int32_t property, const ValueData* value,
                                                           EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_GameProperties";
    mProperty = property;
    // A null value is accepted and leaves mValue as it was default-constructed.
    if (value)
        mValue.copyFrom(*value);
    mOriginatingCard = environment->getOriginCard();
}

CommandObject_GameProperties::~CommandObject_GameProperties()
{
    setAddToken(nullptr);
}

void CommandObject_GameProperties::setAddToken(CommandObject_AddToken* addToken)
{
    // While the game is deleting its elements it deletes the token command itself, so a delete
    // here would free it twice.
    if (mAddToken && !(getGame() && getGame()->isDeletingElements()))
        delete mAddToken;
    mAddToken = addToken;
}

BinaryStream& CommandObject_GameProperties::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mProperty);
    mValue.convertComponentToData(stream);
    stream.writeInt(mAddToken ? mAddToken->getElementID() : 0);
    return endWriting(stream);
}

bool CommandObject_GameProperties::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mProperty));
    hv_require_read(mValue.reconstructComponentFromData(stream));
    int32_t addTokenID = 0;
    hv_require_read(stream.readInt(addTokenID));
    CommandObject_AddToken* addToken = nullptr;
    // Id 0 stands for no token command; any other id must name a CommandObject_AddToken in the
    // game, or the read fails.
    if (addTokenID != 0) {
        addToken = dynamic_cast<CommandObject_AddToken*>(getGame() ? getGame()->getPlayElement(addTokenID) : nullptr);
        hv_require_read(addToken != nullptr);
    }
    mAddToken = addToken;
    hv_require_read(endReading(stream));
    return true;
}
