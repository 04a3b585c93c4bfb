#pragma once

#include "cardfixture.h"
#include "ruletestnode.h"

#include "common/all/componentfactory.h"
#include "common/game/attributemodifier.h"
#include "common/game/containmenttype.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/playarea.h"
#include "common/game/playerplayarea.h"
#include "common/rules/evaluationenvironment.h"
#include "testsupport/networkdefaults.h"

#include <cstdint>
#include <memory>
#include <vector>

// The attribute key the modifier tests change.
constexpr int32_t kStrengthKey = 40;

// A turn whose broad phase the test sets and whose one play area is the
// board, so that cards placed there are in the game.
class RulesTestTurn : public GameTurn
{
public:
    int32_t getCurrentBroadPhaseID() const override { return mBroadPhase; }

    bool getPlayAreas(PlayAreaList& playAreas) override
    {
        playAreas.push_back(mBoard);
        return true;
    }

    PlayArea* mBoard = nullptr;
    int32_t mBroadPhase = 0;
};

// Cards of player 1 with modifiers and rules: the match has a turn, and the
// environment is bound to the game with the holder card as origin.
class RulesCardTest : public CardTest
{
protected:
    void SetUp() override
    {
        setTestNetworkDefaults();
        CardTest::SetUp();
        ComponentFactory::registerPersistentClass<RuleTestNode>();
        mTurn = new RulesTestTurn;
        mTurn->setGame(&mGame);
        mTurn->mBoard = new PlayArea;
        mTurn->mBoard->addToGame(&mGame);
        mGame.setCurrentTurn(mTurn);
        mSource = mPlayer->getHolderCard();
        mEnvironment.setGame(&mGame);
        mEnvironment.setOriginCard(mSource);
    }

    static ValueData booleanValue(bool flag)
    {
        ValueData data;
        data.setBoolean(flag);
        return data;
    }

    // A card of player 1 in play on the board.
    Card* addCardInPlay()
    {
        Card* card = mGame.addCard(1);
        card->setInPlay(true);
        card->moveTo(mTurn->mBoard, kPlayAreaContainmentType);
        return card;
    }

    // A modifier of the source card, set up in the fixture's environment.
    AttributeModifier* newModifier(int32_t key, const ValueData& calculatorValue, int32_t type, Card* source)
    {
        auto* modifier = new AttributeModifier;
        modifier->setGame(&mGame);
        modifier->setModifierType(type);
        modifier->setup(source, nullptr, key, &calculatorValue, &mEnvironment);
        return modifier;
    }

    // A static modifier of the number, added to the card.
    AttributeModifier* addNumberModifier(Card* card, int32_t key, int32_t number)
    {
        AttributeModifier* modifier = newModifier(key, integerValue(number), kStaticAttributeModifierType, mSource);
        card->addModifier(key, modifier, &mEnvironment);
        return modifier;
    }

    // The display actions of one type queued so far, taken out of the queue.
    std::vector<std::unique_ptr<DisplayAction>> takeDisplayActions(int32_t type)
    {
        std::vector<std::unique_ptr<DisplayAction>> ofType;
        for (auto& action : takeDisplayActions()) {
            if (action->getType() == type)
                ofType.push_back(std::move(action));
        }
        return ofType;
    }
    using CardTest::takeDisplayActions;

    RulesTestTurn* mTurn = nullptr;
    Card* mSource = nullptr;
    EvaluationEnvironment mEnvironment;
};
