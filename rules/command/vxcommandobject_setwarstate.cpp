#include "rules/command/vxcommandobject_setwarstate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

namespace {

constexpr int32_t kAtWarProperty = 20648;
constexpr int32_t kWarEvent = 20104;
constexpr int32_t kPeaceEvent = 20105;

} // namespace

VXCommandObject_SetWarState::VXCommandObject_SetWarState()
{
    mCommandTypeName = "VXCommandObject_SetWarState";
}

VXCommandObject_SetWarState::VXCommandObject_SetWarState(EvaluationEnvironment* environment, bool atWar)
    : CommandObject(environment), mAtWar(atWar)
{
    mCommandTypeName = "VXCommandObject_SetWarState";
    VXCard* galaxy = static_cast<VXGame*>(getGame())->getGalaxy();
    const bool wasAtWar = galaxy && galaxy->getAttributeValue(kAtWarProperty, environment) != 0;
    if (atWar != wasAtWar)
        mEmittedEvent = atWar ? kWarEvent : kPeaceEvent;
}

BinaryStream& VXCommandObject_SetWarState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeFlag(mAtWar);
    return endWriting(stream);
}

bool VXCommandObject_SetWarState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readFlag(mAtWar));
    hv_require_read(endReading(stream));
    return true;
}
