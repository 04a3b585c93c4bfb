/*
 * Brings the two final card lists of a trade to the client for confirmation. Reading or the two
 * add methods fill the lists, and execution splits each into archetype ids and instance numbers
 * and passes them on in one display action. The founder's list comes before the trader's in the
 * stream and in the action, and both sides of each have to keep that order.
 */
#include "common/networking/trade_command/tradecommand_setupfinaltradeaccept.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/all/streamelements.h"
#include "common/all/valuedata.h"
#include "common/client/displayaction.h"

#include <memory>

namespace {

constexpr int32_t kSetupFinalTradeAcceptAction = 42;

// The archetype ids and, in the same order, the instance numbers.
void addCardLists(DisplayAction& action, const InstanceIDList& cards)
{
    // The two lists run in parallel: the same index in both describes one card. Cards 120/3 and
    // 45/1 become 120, 45 and 3, 1.
    IntegerList archetypeIDs;
    IntegerList instanceNumbers;
    for (const InstanceID& card : cards) {
        archetypeIDs.push_back(card.getArchetypeID());
        instanceNumbers.push_back(card.getInstanceNumber());
    }
    action.addArg(archetypeIDs);
    action.addArg(instanceNumbers);
}

} // namespace

bool TradeCommand_SetupFinalTradeAccept::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    mFounderCards.clear();
    mTraderCards.clear();
    if (!readLayers(stream, version))
        return false;
    // Version 1 carried no cards. Both lists were cleared above, so such a message leaves them
    // empty instead of showing cards from an earlier read.
    if (version >= 2 && (!readElement(stream, mFounderCards) || !readElement(stream, mTraderCards)))
        return false;
    return endReading(stream);
}

BinaryStream& TradeCommand_SetupFinalTradeAccept::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting TradeCommand_SetupFinalTradeAccept\n");
    annotateStream(stream, "Founder Card List:\n");
    writeElement(stream, mFounderCards);
    annotateStream(stream, "Trader Card List:\n");
    writeElement(stream, mTraderCards);
    annotateStream(stream, "Ending TradeCommand_SetupFinalTradeAccept\n");
    return endWriting(stream);
}

bool TradeCommand_SetupFinalTradeAccept::execute()
{
    // The arguments are positional: session, founder archetypes, founder numbers, trader
    // archetypes, trader numbers. An empty list still takes its place, so the later ones do not
    // move.
    auto action = std::make_unique<DisplayAction>(kSetupFinalTradeAcceptAction);
    action->addArg(getTradeSessionID());
    addCardLists(*action, mFounderCards);
    addCardLists(*action, mTraderCards);
    // The unique pointer frees the action if building it fails; release then gives up ownership,
    // so the action must not be used here afterwards.
    ClientApplication::instance()->postDisplayAction(action.release());
    return true;
}

void TradeCommand_SetupFinalTradeAccept::addFounderCard(int32_t archetypeID, int32_t instanceNumber)
{
    mFounderCards.emplace_back(archetypeID, instanceNumber);
}

void TradeCommand_SetupFinalTradeAccept::addTraderCard(int32_t archetypeID, int32_t instanceNumber)
{
    mTraderCards.emplace_back(archetypeID, instanceNumber);
}

void TradeCommand_SetupFinalTradeAccept::copyFrom(NetworkCommand& target) const
{
    TradeCommand::copyFrom(target);
    auto* command = dynamic_cast<TradeCommand_SetupFinalTradeAccept*>(&target);
    hv_assert(command);
    command->mFounderCards = mFounderCards;
    command->mTraderCards = mTraderCards;
}

void TradeCommand_SetupFinalTradeAccept::describe(std::string& text) const
{
    TradeCommand::describe(text);
    text += "TradeCommand_SetupFinalTradeAccept\n";
}
