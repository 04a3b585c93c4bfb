#pragma once

#include "common/property/action.h"

#include <cstdint>
#include <string>

// The game's card action: an action with the five tech costs, kept in its
// value map, and a rules text whose "[COST]" marker shows them as icons.
class VXAction : public Action
{
public:
    static constexpr int32_t kClassID = 20084;

    // The techs, each with its id, its value key and its icon.
    static constexpr int32_t kLifeTech = 20002;
    static constexpr int32_t kMindTech = 20003;
    static constexpr int32_t kCyberTech = 20004;
    static constexpr int32_t kEntropyTech = 20005;
    static constexpr int32_t kOrderTech = 20006;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 9; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXAction"; }
    std::string getText(const Card* card) const override;

    // 0 for an id that is not a tech's.
    int32_t getTechCost(int32_t techID) const;
    // An id that is not a tech's changes nothing.
    void setTechCost(int32_t techID, int32_t amount);
    // "[", the cost and icon of each tech with a cost above 0 in the order
    // order, mind, life, cyber, entropy, then "]".
    std::string getCostText() const;
};
