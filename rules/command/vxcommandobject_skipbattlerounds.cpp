/*
 * Stores the battle rounds to skip as a property of the target card, and takes them out again on
 * undo. The rounds are kept in mRoundData, filled by a constructor, the setter or the stream, and
 * doCommand writes them to the card as they stand. undoCommand reads the property back, removes
 * this command's rounds and stores the rest. Both directions look the target up in the environment
 * and return false without one.
 */
#include "rules/command/vxcommandobject_skipbattlerounds.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"

#include <algorithm>

namespace {

// The battle rounds skipped at a star system.
constexpr int32_t kSkippedRoundsKey = 24042;

} // namespace

VXCommandObject_SkipBattleRounds::VXCommandObject_SkipBattleRounds()
{
    mCommandTypeName = "VXCommandObject_SkipBattleRounds";
}

VXCommandObject_SkipBattleRounds::VXCommandObject_SkipBattleRounds(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_SkipBattleRounds";
}

VXCommandObject_SkipBattleRounds::VXCommandObject_SkipBattleRounds(const ValueData* roundData,
                                                                   EvaluationEnvironment* environment) :
    VXCommandObject_SkipBattleRounds(environment)
{
    // The pointer is checked before it is dereferenced; the delegated constructor has already set
    // the environment and the type name.
    hv_assert_quoted(roundData, "roundData");
    mRoundData.copyFrom(*roundData);
}

void VXCommandObject_SkipBattleRounds::setRoundData(const ValueData& roundData)
{
    mRoundData.copyFrom(roundData);
}

BinaryStream& VXCommandObject_SkipBattleRounds::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    mRoundData.convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_SkipBattleRounds::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(mRoundData.reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_SkipBattleRounds::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_SkipBattleRounds::doCommand ");
    Card* target = mEnvironment.getTargetCard();
    if (!target) {
        mEnvironment.trace("couldn't get target card.");
        return false;
    }
    mEnvironment.traceCard("Setting Skip Battle Rounds on card: ", target);
    mEnvironment.traceValue("Setting Skip Battle Rounds list: ", mRoundData);
    // Sets the whole property without merging in rounds that the card already holds.
    target->setProperty(kSkippedRoundsKey, mRoundData);
    return true;
}

bool VXCommandObject_SkipBattleRounds::undoCommand()
{
    mEnvironment.trace("VXCommandObject_SkipBattleRounds::undoCommand ");
    Card* target = mEnvironment.getTargetCard();
    if (!target) {
        mEnvironment.trace("couldn't get target card.");
        return false;
    }
    mEnvironment.traceCard("Unsetting Skip Battle Rounds on card: ", target);
    mEnvironment.traceValue("Unsetting Skip Battle Rounds list: ", mRoundData);
    // Read afresh from the card, so rounds stored there since doCommand are kept unless this
    // command names them too.
    ValueData current;
    target->getProperty(kSkippedRoundsKey, current);
    // Converted as a separate value, so mRoundData keeps the form in which it was given.
    ValueData skipped = mRoundData;
    // Both conversions come before the references below are taken, so that those refer to the
    // finished lists.
    current.ensureIntegerList();
    skipped.ensureIntegerList();
    const IntegerList& undone = skipped.getValueAsIntegerList();
    // Refers to the list inside current, so erasing from it changes what is written back to the
    // card.
    IntegerList& kept = current.getValueAsIntegerList();
    // Removes every match, duplicates included: from 1, 2, 2, 3 with 2 undone, 1 and 3 remain. An
    // empty undone list removes nothing.
    std::erase_if(kept, [&](int32_t round) { return std::find(undone.begin(), undone.end(), round) != undone.end(); });
    target->setProperty(kSkippedRoundsKey, current);
    return true;
}
