/*
 * Prepares commands that hand their work to a state: the constructors record which state to push,
 * and the store helpers fill the return-value map with what that state needs. A derived command is
 * expected to call the helpers after the building constructor, which creates the map they write
 * to. Streaming adds nothing to the base command's data but a header.
 */
#include "common/command/flowcommand.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/player.h"
#include "common/property/action.h"
#include "common/rules/returnvaluemap.h"

FlowCommand::FlowCommand(const char* typeName, int32_t stateToPush)
{
    mCommandTypeName = typeName;
    mWillExpire = false;
    mStateToPush = stateToPush;
}

FlowCommand::FlowCommand(const char* typeName, int32_t stateToPush, EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = typeName;
    mPushesState = true;
    mWillExpire = false;
    mStateToPush = stateToPush;
    mOriginatingCard = environment->getOriginCard();
    // The store helpers dereference this map without a check, and the constructor without an
    // environment does not create it.
    mReturnValueMap = new ReturnValueMap;
}

const ValueData* FlowCommand::findNodeValue(const IntValueMap& nodeKeyMap, int32_t key)
{
    const auto entry = nodeKeyMap.find(key);
    // A missing key gives null, which storeValue accepts and skips, so an optional rule parameter
    // can be passed straight from one to the other.
    return entry == nodeKeyMap.end() ? nullptr : entry->second.get();
}

void FlowCommand::storeValue(int32_t key, const ValueData* value)
{
    if (value)
        mReturnValueMap->setValue(key, *value);
}

void FlowCommand::storeActingPlayer(const EvaluationEnvironment* environment)
{
    const Player* player = environment->getPlayer();
    // The key is written even without a player, so a reader finds 0 rather than no entry; the
    // origin card and the action follow the same rule.
    mReturnValueMap->setIntegerValue(kPlayerReturn, player ? player->getPlayerID() : 0);
}

void FlowCommand::storeOriginCard(EvaluationEnvironment* environment)
{
    const Card* origin = environment->getOriginCard();
    mReturnValueMap->setIntegerValue(kCardPlayedReturn, origin ? origin->getElementID() : 0);
}

void FlowCommand::storeCurrentAction(const EvaluationEnvironment* environment)
{
    const Action* action = environment->getCurrentAction();
    mReturnValueMap->setIntegerValue(kActionReturn, action ? action->getActionID() : 0);
}

void FlowCommand::storeForce(const EvaluationEnvironment* environment)
{
    // Unlike the ids, this key is left out when nothing is forced: a reader must take its absence
    // as false.
    if (environment->getForce())
        mReturnValueMap->setBooleanValue(kForceReturn, true);
}

BinaryStream& FlowCommand::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool FlowCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
