/*
 * Turns the numbers the computer opponent works with into readable text. Six small functions pass
 * a number, their own constant table and a fallback text to one shared lookup, so an unlisted
 * number gives a marked unknown name rather than an error. Two further functions take the game as
 * well and ask its cards for their names. Nothing is kept between calls.
 */
#include "rules/controller/vxaicontroller.h"

#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <array>

namespace {

struct PrintedName {
    int32_t value;
    const char* name;
};

// Searches from the front and returns the first match; N is deduced, so tables of different
// lengths share this code. The fallback must not be null, since it is turned into a std::string.
template <size_t N>
std::string nameIn(const std::array<PrintedName, N>& names, int32_t value, const char* unknown)
{
    for (const PrintedName& entry : names) {
        if (entry.value == value)
            return entry.name;
    }
    return unknown;
}

constexpr std::array kStrategyNames{
    PrintedName{0, "InvalidStrategy"},
    PrintedName{1, "MilitaryStrategy"},
    PrintedName{2, "DestinyStrategy"},
    PrintedName{3, "PoliticalStrategy"},
};
constexpr std::array kSubStrategyNames{
    PrintedName{0, "InvalidSubStrategy"},           PrintedName{1, "OffensiveMilitarySubStrategy"},
    PrintedName{2, "DefensiveMilitarySubStrategy"}, PrintedName{3, "OffensiveDestinySubStrategy"},
    PrintedName{4, "MaintanenceDestinySubStrategy"},
};
constexpr std::array kTaskTypeNames{
    PrintedName{20000, "VexhallTask"},       PrintedName{20001, "ControlTask"},
    PrintedName{20002, "TransportTask"},     PrintedName{20003, "ReinforcementTask"},
    PrintedName{20004, "GarrisonTask"},
};
// Numbers have a meaning just within their own table: 20002 is "Life" here but "TransportTask"
// among the task types.
constexpr std::array kTechColourNames{
    PrintedName{20002, "Life"},    PrintedName{20003, "Mind"},  PrintedName{20004, "Cyber"},
    PrintedName{20005, "Entropy"}, PrintedName{20006, "Order"},
};
constexpr std::array kPowerPlayOptionNames{
    PrintedName{1, "Broker Peace"},         PrintedName{2, "Declare War"},   PrintedName{3, "Hire Assassin"},
    PrintedName{4, "Sweeping Changes"},     PrintedName{5, "Tip the Balance"},
    PrintedName{6, "Council Intervention"}, PrintedName{7, "Buy Order"},     PrintedName{8, "Buy Mind"},
    PrintedName{9, "Buy Life"},             PrintedName{10, "Buy Cyber"},    PrintedName{11, "Buy Entropy"},
};
constexpr std::array kBuildChoiceNames{
    PrintedName{20740, "Bomber"},
    PrintedName{20741, "Citizen"},
    PrintedName{20742, "Cruiser"},
    PrintedName{20743, "Scout"},
};

// Null when the element is not a VXCard or the game returns null for the id, so callers test the
// result before use.
VXCard* cardOf(VXGame* game, int32_t elementID)
{
    return dynamic_cast<VXCard*>(game->getPlayElement(elementID));
}

} // namespace

std::string aiStrategyName(int32_t strategy)
{
    return nameIn(kStrategyNames, strategy, "!Unknown!Strategy");
}

std::string aiSubStrategyName(int32_t subStrategy)
{
    return nameIn(kSubStrategyNames, subStrategy, "!Unknown!SubStrategy");
}

std::string aiTaskTypeName(int32_t taskType)
{
    return nameIn(kTaskTypeNames, taskType, "!Unknown!Task");
}

std::string aiTechColourName(int32_t colour)
{
    return nameIn(kTechColourNames, colour, "!Unknown!");
}

std::string aiPowerPlayOptionName(int32_t option)
{
    return nameIn(kPowerPlayOptionNames, option, "!Unknown!");
}

std::string aiBuildChoiceName(int32_t choice)
{
    return nameIn(kBuildChoiceNames, choice, "!Unknown!BuildChoice");
}

// Gives an empty string unless the game has a computer seat, that seat is logging and the id
// belongs to a card.
std::string aiCardNameForLog(VXGame* game, int32_t elementID)
{
    const VXAIController* seat = game->getAIController();
    VXCard* card = cardOf(game, elementID);
    std::string name;
    if (seat && seat->isLogging() && card)
        card->getName(name);
    return name;
}

// Two cards A and B with values 3 and 5 give "((A, 3) (B, 5) )": a space follows each pair, the
// last one too. An id that is no card shows as "?", and an empty map gives "()".
std::string aiDescribeValueMap(VXGame* game, const IntIntMap& values)
{
    std::string text = "(";
    for (const auto& [elementID, value] : values) {
        VXCard* card = cardOf(game, elementID);
        std::string name = "?";
        if (card)
            card->getName(name);
        text += "(" + name + ", " + std::to_string(value) + ") ";
    }
    return text + ")";
}
