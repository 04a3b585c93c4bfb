#include "rules/command/vxcommandobject_changeturn.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/game/vxgame.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

VXCommandObject_ChangeTurn::VXCommandObject_ChangeTurn()
{
    mCommandTypeName = "VXCommandObject_ChangeTurn";
}

VXCommandObject_ChangeTurn::VXCommandObject_ChangeTurn(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_ChangeTurn";
}

BinaryStream& VXCommandObject_ChangeTurn::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mTurnNumber);
    return endWriting(stream);
}

bool VXCommandObject_ChangeTurn::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mTurnNumber));
    hv_require_read(endReading(stream));
    return true;
}

// Advanced at every turn from 1 on, the schedule takes its first step at
// turn 1 (next 2, interval 2) and then uses each interval i twice, from turn
// i(i - 1) on: after the first step of interval i the next turn is i(i - 1)
// + i, after the second i(i + 1), with interval i + 1. A next turn past the
// largest integer is the largest integer.
std::tuple<int32_t, int32_t, int32_t> VXCommandObject_ChangeTurn::breakthroughScheduleAfter(int32_t turnNumber)
{
    if (turnNumber < 1)
        return {1, 1, 1};
    if (turnNumber < 2)
        return {2, 2, 0};
    const auto turn = static_cast<int64_t>(turnNumber);
    auto interval = static_cast<int64_t>(std::sqrt(static_cast<double>(turn)));
    while (interval * (interval - 1) > turn)
        --interval;
    while ((interval + 1) * interval <= turn)
        ++interval;
    const int64_t start = interval * (interval - 1);
    const auto capped = [](int64_t next) { return static_cast<int32_t>(std::min<int64_t>(next, INT32_MAX)); };
    if (turn < start + interval)
        return {capped(start + interval), static_cast<int32_t>(interval), 1};
    return {capped(start + 2 * interval), static_cast<int32_t>(interval + 1), 0};
}

bool VXCommandObject_ChangeTurn::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_ChangeTurn::doCommand ");
    auto* game = dynamic_cast<VXGame*>(getGame());
    hv_assert(game);
    game->setTurnNumber(mTurnNumber);
    const auto [next, interval, counter] = breakthroughScheduleAfter(mTurnNumber);
    game->setBreakthroughSchedule(next, interval, counter);
    return true;
}
