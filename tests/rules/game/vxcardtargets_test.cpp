#include "common/property/rulesetdb.h"
#include "common/rules/rulesetdata.h"
#include "testsupport/assertions.h"
#include "testsupport/testnodes.h"
#include "vxcardfixture.h"

#include <string>

// One seat with 5 life, two ships on the board, and the designation and
// specialty checks accepting only the first ship.
class VXCardTargetsTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        mPlayer = addPlayer();
        mPlayer->getHolderCard()->setProperty(VXCard::kLifeKey, integerValue(5));
        const int32_t ship = define(1, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
        mFirst = addNode(1, ship);
        mSecond = addNode(1, ship);
        for (int32_t checkID : {9001, 9002})
            addAction(checkID)->setTargetRuleSet(storedTree(new FilterTestNode({mFirst})));
        mEnvironment.setPlayer(mPlayer);
        mEnvironment.setCurrentAction(mPlayAction);
    }

    static RuleSetData* storedTree(ExpressionTreeNode* tree)
    {
        auto* ruleSet = new RuleSetData;
        ruleSet->setExpressionTree(tree);
        RuleSetDB::instance().addRuleSet(ruleSet);
        return ruleSet;
    }

    VXCard* unit(int32_t number, std::vector<std::pair<int32_t, ValueData>> properties)
    {
        properties.emplace_back(Card::kCardTypeKey, integerValue(VXCard::kPersonaType));
        auto archetype = std::make_unique<VXArchetype>();
        auto data = std::make_unique<FormatSpecificData>();
        data->setProperty(Archetype::kSetKey, integerValue(1));
        data->setProperty(Archetype::kCardNumberKey, integerValue(number));
        for (const auto& [key, value] : properties)
            data->setProperty(key, value);
        archetype->setFormatSpecificData(std::move(data));
        archetype->computeArchetypeID();
        EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.get()));
        return addCard(1, archetype.release()->getArchetypeID());
    }

    VXPlayer* mPlayer = nullptr;
    VXCard* mFirst = nullptr;
    VXCard* mSecond = nullptr;
};

TEST_F(VXCardTargetsTest, DesignationAndSpecialtyChecksNarrowTheMainPlayAction)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, ValueData>> properties;
        bool checked;
    };
    const std::vector<Case> cases = {
        {"designation", {{Card::kKeywordsKey, integerListValue({20065})}}, true},
        {"specialty", {{VXCard::kSpecialtyKey, integerValue(20007)}}, true},
        {"invalid specialty", {{VXCard::kSpecialtyKey, integerValue(20005)}}, false},
        {"neither", {}, false},
    };
    int32_t number = 10;
    for (const Case& entry : cases) {
        VXCard* card = unit(number++, entry.properties);
        CardList targets;
        ASSERT_TRUE(card->getValidTargets(targets, &mEnvironment)) << entry.name;
        EXPECT_EQ(targets.size() == 1, entry.checked) << entry.name;
        mEnvironment.setTarget1CardList({mSecond});
        EXPECT_EQ(card->isActionPlayable(mPlayAction, &mEnvironment, true), !entry.checked) << entry.name;
        mEnvironment.setTarget1CardList({mFirst});
        EXPECT_TRUE(card->isActionPlayable(mPlayAction, &mEnvironment, true)) << entry.name;
        mEnvironment.setTarget1CardList({});
    }
    mEnvironment.setCurrentAction(nullptr);
    CardList targets;
    EXPECT_HV_ASSERT(mFirst->getValidTargets(targets, &mEnvironment), "currentAction");
}

TEST_F(VXCardTargetsTest, ADraggedCardNamesTheTargetsOfItsPlayAction)
{
    VXCard* designated = unit(10, {{Card::kKeywordsKey, integerListValue({20065})}});
    mEnvironment.setTarget1CardList({mFirst});
    IntegerList dropTargets;
    ASSERT_TRUE(designated->getValidTargetsFroDragWithEnv(dropTargets, mPlayer, &mEnvironment));
    EXPECT_EQ(dropTargets, IntegerList{mFirst->getElementID()});

    VXCard* costly = unit(11, {{VXCard::kLifeKey, integerValue(6)}});
    dropTargets.clear();
    EXPECT_FALSE(costly->getValidTargetsFroDragWithEnv(dropTargets, mPlayer, &mEnvironment));
    EXPECT_TRUE(dropTargets.empty());
}

TEST_F(VXCardTargetsTest, EffectsRunWhateverThePhase)
{
    auto* effect = ConstantTestNode::boolean(true);
    VXAction* action = addAction(800);
    action->setPhase(20031);
    action->setRuleSet(storedTree(effect));
    EXPECT_TRUE(mFirst->getCardActionEffects(action, &mEnvironment));
    EXPECT_EQ(effect->mEvaluations, 1);
    action->setRuleSet(storedTree(ConstantTestNode::failing()));
    EXPECT_FALSE(mFirst->getCardActionEffects(action, &mEnvironment));
}

TEST_F(VXCardTargetsTest, AQueuedActionIsAvailableWhateverItsCosts)
{
    VXCard* costly = unit(10, {{VXCard::kLifeKey, integerValue(6)}});
    costly->addQueuedAction(Card::kDefaultPlayActionID, costly->getElementID());
    VXCard::ActionSources playable;
    VXCard::ActionSources unplayable;
    ASSERT_TRUE(costly->getAvailableActions(playable, unplayable, nullptr));
    EXPECT_EQ(playable, (VXCard::ActionSources{{mPlayAction, costly->getElementID()}}));
    EXPECT_TRUE(unplayable.empty());
}
