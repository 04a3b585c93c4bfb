#include "rules/command/vxcommandobject_createcard.h"
#include "rules/game/vxcardfixture.h"
#include "testsupport/assertions.h"

#include <string>

// Seat 1, the neutral seat 2, a galaxy card and a turn in its begin-turn
// phase (an environment without an origin card asks the current state for
// one).
class CreateCardTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        addPlayer();
        addPlayer(true);
        mGalaxy = addNode(0, define(80, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}}));
        mGame.setGalaxyID(mGalaxy->getElementID());
        mEnvironment.setPlayer(mGame.getPlayer(1));
        auto* turn = static_cast<VXGameTurn*>(mGame.getCurrentTurn());
        turn->createStateMachine();
        turn->enterPhase(20028);
    }

    VXCard* created(const VXCommandObject_CreateCard& command)
    {
        return dynamic_cast<VXCard*>(mGame.getPlayElement(command.getNewCardID()));
    }

    VXCard* mGalaxy = nullptr;
};

TEST_F(CreateCardTest, TheCardExistsFromTheConstructionOnForTheActingOrTheNeutralPlayer)
{
    const int32_t plain = define(81, {});
    const int32_t neutral = define(82, {{Card::kKeywordsKey, integerListValue({VXCard::kNeutralKeyword})}});
    struct Case {
        int32_t archetypeID;
        int32_t playerID;
    };
    for (const Case& entry : {Case{plain, 1}, Case{neutral, 2}}) {
        auto* command = new VXCommandObject_CreateCard(entry.archetypeID, &mEnvironment);
        VXCard* card = created(*command);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getArchetypeID(), entry.archetypeID);
        EXPECT_EQ(card->getPlayerID(), entry.playerID);
        EXPECT_EQ(card->getIntegerProperty(VXCard::kControllerKey), holderID(entry.playerID));
        EXPECT_EQ(mEnvironment.getInt(VXCommandObject_CreateCard::kNewCardKey), card->getElementID());
        EXPECT_EQ(mEnvironment.getInt(VXCommandObject_CreateCard::kOriginatingCardKey), 0);
        EXPECT_FALSE(card->hasProperty(20714)) << "no originating card";
        EXPECT_EQ(mGalaxy->getIntegerProperty(20801), card->getElementID());
        EXPECT_EQ(command->getEmittedEvent(), 20122);
        EXPECT_EQ(command->getCreatingPlayer(), entry.playerID == 1 ? mGame.getPlayer(1) : nullptr);
    }
}

TEST_F(CreateCardTest, ATravelGroupLeavesTheGalaxysLastCreatedCardAndTheOriginIsRecorded)
{
    mGalaxy->setProperty(20801, integerValue(77));
    mEnvironment.setOriginCard(mGalaxy);
    auto* command = new VXCommandObject_CreateCard(
        define(83, {{Card::kCardTypeKey, integerValue(VXCard::kTravelGroupType)}}), &mEnvironment);
    VXCard* group = created(*command);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(mGalaxy->getIntegerProperty(20801), 77);
    EXPECT_EQ(group->getIntegerProperty(20714), mGalaxy->getElementID());
    EXPECT_EQ(mEnvironment.getInt(VXCommandObject_CreateCard::kOriginatingCardKey), mGalaxy->getElementID());
}

TEST_F(CreateCardTest, AMissingOrUnknownArchetypeFails)
{
    EXPECT_HV_ASSERT(new VXCommandObject_CreateCard(0, &mEnvironment), "archID");
    const auto thrown = catchException([&] { new VXCommandObject_CreateCard(999, &mEnvironment); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getErrorMsg(), "Couldn't get instance data for card created with 999");
}
