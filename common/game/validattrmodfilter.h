#pragma once

#include "common/all/valuedata.h"
#include "common/game/playelement.h"

#include <cstdint>
#include <string>

class AttributeModifier;
class BinaryStream;
class Card;
class EvaluationEnvironment;

// Keeps attribute modifiers of one property key away from the card it is
// installed on: while the card calculates the attribute, the filter's
// expression decides, for each modifier of the key, whether it applies. The
// filter judges nothing while the game text of the card that installed it is
// suppressed.
class ValidAttrModFilter : public PlayElement
{
public:
    static constexpr int32_t kClassID = 171;

    ValidAttrModFilter();

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "ValidAttrModFilter"; }

    int32_t getKey() const { return mKey; }
    void setKey(int32_t key) { mKey = key; }
    // Copies the value, which must be an expression tree.
    void setFilterExpression(const ValueData* valueData);
    const ValueData& getFilterExpression() const { return mFilterExpression; }
    Card* getParentCard() const { return mParentCard; }
    void setParentCard(Card* card) { mParentCard = card; }
    Card* getDynamicCard() const { return mDynamicCard; }
    void setDynamicCard(Card* card) { mDynamicCard = card; }

    // Whether the modifier applies to the target card, the card the filter is
    // installed on: only an expression that fails, and does not yield the
    // boolean true, lets a modifier of the filter's key through.
    bool accepts(const AttributeModifier* modifier, Card* targetCard, EvaluationEnvironment* environment) const;

private:
    int32_t mKey = 0;
    ValueData mFilterExpression;
    Card* mParentCard = nullptr;
    Card* mDynamicCard = nullptr;
};
