/*
 * Ties the five tech ids to value keys and icons in one table, which the cost getter, the setter
 * and the cost text all go through. The cost text walks the table's rows in order and then
 * replaces the marker in the rules text. The costs live in the inherited value map, so the record
 * has no fields of its own beyond the base action.
 */
#include "rules/property/vxaction.h"

#include "common/all/binarystream.h"

namespace {

struct TechCostSlot
{
    int32_t techID;
    int32_t valueKey;
    const char* icon;
};

// In the order the cost text lists them.
constexpr TechCostSlot kTechCostSlots[] = {
    {VXAction::kOrderTech, 25, "text_icon_order"},   {VXAction::kMindTech, 26, "text_icon_mind"},
    {VXAction::kLifeTech, 27, "text_icon_life"},     {VXAction::kCyberTech, 28, "text_icon_cyber"},
    {VXAction::kEntropyTech, 29, "text_icon_entropy"},
};

const TechCostSlot* techCostSlot(int32_t techID)
{
    for (const TechCostSlot& slot : kTechCostSlots) {
        if (slot.techID == techID)
            return &slot;
    }
    return nullptr;
}

} // namespace

int32_t VXAction::getTechCost(int32_t techID) const
{
    const TechCostSlot* slot = techCostSlot(techID);
    return slot ? getValue(slot->valueKey) : 0;
}

void VXAction::setTechCost(int32_t techID, int32_t amount)
{
    if (const TechCostSlot* slot = techCostSlot(techID))
        setValue(slot->valueKey, amount);
}

// Order 2 and life 1 give an opening bracket, 2 with the order icon, 1 with the life icon and a
// closing bracket. With no cost above 0 only the two brackets remain.
std::string VXAction::getCostText() const
{
    std::string text = "[";
    for (const TechCostSlot& slot : kTechCostSlots) {
        const int32_t cost = getTechCost(slot.techID);
        if (cost > 0)
            text += std::to_string(cost) + "<img src=\"" + slot.icon + "\">";
    }
    return text + "]";
}

std::string VXAction::getText(const Card* card) const
{
    return resolveTextFor(card, {{"[COST]", getCostText()}});
}

// One header of this class's own, then the whole action with another.
BinaryStream& VXAction::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    Action::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXAction::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && Action::reconstructComponentFromData(stream) && endReading(stream);
}
