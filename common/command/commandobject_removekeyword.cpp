#include "common/command/commandobject_removekeyword.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/command/commandtarget.h"
#include "common/game/card.h"
#include "common/game/game.h"

#include <algorithm>

namespace {

// How many entries of the integer keyword the card's keyword list holds.
size_t removeKeywordEntryCount(const Card& card, const ValueData& keyword)
{
    ValueData keywords;
    if (!keyword.isIntegerValue() || !card.getProperty(Card::kKeywordsKey, keywords) ||
        !keywords.isIntegerListValue())
        return 0;
    const IntegerList& entries = keywords.getValueAsIntegerList();
    return static_cast<size_t>(std::count(entries.begin(), entries.end(), keyword.getValueAsInteger()));
}

} // namespace

CommandObject_RemoveKeyword::CommandObject_RemoveKeyword(bool useTarget, const ValueData& keyword,
                                                         EvaluationEnvironment* environment)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_RemoveKeyword";
    mTarget = commandTarget(useTarget, environment);
    mKeyword.copyFrom(keyword);
    mKeyword.resolveExpression(environment);
    mOriginatingCard = environment->getOriginCard();
}

bool CommandObject_RemoveKeyword::doCommand(CommandResult& result)
{
    Card* card = dynamic_cast<Card*>(mTarget);
    if (!card) {
        getGame()->log("CARD IS NULL IIN COMMANDOBJECT_REMOVEKEYWORD!!");
        return false;
    }
    const size_t before = removeKeywordEntryCount(*card, mKeyword);
    card->removeKeyword(mKeyword);
    mRemovedEntry = removeKeywordEntryCount(*card, mKeyword) < before;
    return true;
}

bool CommandObject_RemoveKeyword::undoCommand()
{
    Card* card = dynamic_cast<Card*>(mTarget);
    if (!card) {
        getGame()->log("Couldn't get card in CommandObject_RemoveKeyword.undo");
        return false;
    }
    // A keyword the card did not have is not handed to it by the undo.
    if (mRemovedEntry)
        card->addKeyword(mKeyword);
    mRemovedEntry = false;
    return true;
}

BinaryStream& CommandObject_RemoveKeyword::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    mKeyword.convertComponentToData(stream);
    stream.writeFlag(mRemovedEntry);
    return endWriting(stream);
}

bool CommandObject_RemoveKeyword::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(mKeyword.reconstructComponentFromData(stream));
    mRemovedEntry = true;
    if (version > 2)
        hv_require_read(stream.readFlag(mRemovedEntry));
    hv_require_read(endReading(stream));
    return true;
}
