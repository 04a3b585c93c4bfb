#include "common/game/containmenttype.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_replacecard.h"
#include "vxcardfixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The game's cards move where the authority's replacement puts them: a card
// replacing one in a pile goes into that pile, and what the replaced card
// bore onto the new one; the replaced card goes to its owner's discard pile.
class VXReplaceCardTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        addPlayer();
        mAreas = mGame.getPlayer(1)->getPlayArea();
        mShipID = define(1, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
    }

    bool replace(VXCard* card, const VXCard* target)
    {
        GameCommand_ReplaceCard command(&mGame);
        command.setupCard(card);
        command.setPlayerID(1);
        command.setTargetCardID(target->getElementID());
        return command.execute();
    }

    PlayerPlayArea* mAreas = nullptr;
    int32_t mShipID = 0;
};

TEST_F(VXReplaceCardTest, ACardReplacingOneInTheHandTakesItsPlaceAndWhatItBore)
{
    VXCard* target = addCard(1, mShipID);
    target->moveTo(mAreas->getHand(), kPlayAreaContainmentType);
    VXCard* borne = addOn(target, 1, mShipID);
    VXCard* card = addCard(1, mShipID);
    EXPECT_TRUE(replace(card, target));
    EXPECT_EQ(card->getContainingElement(), mAreas->getHand());
    EXPECT_EQ(card->getCurrentContainmentType(), kPlayAreaContainmentType);
    EXPECT_EQ(borne->getContainingElement(), card);
    EXPECT_EQ(borne->getCurrentContainmentType(), kBorneContainmentType);
    EXPECT_TRUE(target->getContainedElements(kBorneContainmentType).empty());
    EXPECT_EQ(target->getContainingElement(), mAreas->getDiscardPile());
    EXPECT_EQ(target->getCurrentContainmentType(), kPlayAreaContainmentType);
}

TEST_F(VXReplaceCardTest, ACardReplacingABorneOneIsBorneByTheSameHolder)
{
    VXCard* holder = addNode(1, mShipID);
    VXCard* target = addOn(holder, 1, mShipID);
    VXCard* card = addCard(1, mShipID);
    EXPECT_TRUE(replace(card, target));
    EXPECT_EQ(card->getContainingElement(), holder);
    EXPECT_EQ(card->getCurrentContainmentType(), kBorneContainmentType);
}

} // namespace
