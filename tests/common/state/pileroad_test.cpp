#include "duelmatch.h"
#include "stackbalance.h"

#include "common/command/commandobject_reshuffle.h"
#include "common/node/expressiontreenode.h"
#include "common/node/nodekey.h"
#include "common/state/reshufflestate.h"
#include "testsupport/showntexts.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace duel;

namespace {

constexpr int32_t kRoadInsightActionID = 9321;
constexpr int32_t kPurgeActionID = 9322;
constexpr int32_t kRecycleActionID = 9323;

// A card of the match that goes where it is moved, to the bottom of the
// element, as the game layer's cards do.
class RoadCard : public DuelCard
{
public:
    bool moveHook(PlayElement* element, int32_t mode) override
    {
        moveTo(element, kPlayAreaContainmentType);
        return true;
    }
};

// The rule that offers the acting player to reshuffle the discard pile.
class ReshuffleOfferNode : public ExpressionTreeNode
{
public:
    int32_t getClassID() const override { return 9331; }
    std::string getClassName() const override { return "ReshuffleOfferNode"; }
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        environment->addCommandObject(new CommandObject_Reshuffle(environment));
        return true;
    }
};

// A standalone match in which nobody can respond (Bo's Ward is shielded) and
// decks are not shuffled. Ann's draw deck holds three Sparks; in hand she
// holds Insight (draw two cards), Purge (discard the top two cards of the
// draw deck) and Recycle (offers the reshuffle of the discard pile).
class PileRoadTest : public DuelTest
{
protected:
    void SetUp() override
    {
        DuelTest::SetUp();
        mWard->setProperty(kShieldProperty, integerValue(1));
        mGame.setGameOption("noshuffle", 1);
        mWindow = currentStateAs<PlayCardState>();
        ASSERT_NE(mWindow, nullptr);
        const Archetype* spark = defineCard(10, "Spark", {});
        for (Card*& card : mSparks)
            card = addPileCard(spark, deck());
        auto* draw = new ActionNode;
        draw->setNodeTarget(kDrawDeckNodeTarget);
        draw->setNodeValue(kNumActionsKey, integerValue(2));
        mInsight = addPileCard(defineCard(11, "Insight", {effectAction(kRoadInsightActionID, draw)}), hand());
        auto* discard = new ActionNode;
        discard->setNodeTarget(kDiscardPileNodeTarget);
        discard->setNodeValue(kDiscardKey, integerValue(kDrawDeckPlayArea));
        discard->setNodeValue(kNumActionsKey, integerValue(2));
        discard->setNodeValue(kRandomKey, booleanValue(false));
        mPurge = addPileCard(defineCard(12, "Purge", {effectAction(kPurgeActionID, discard)}), hand());
        mRecycle = addPileCard(defineCard(13, "Recycle", {effectAction(kRecycleActionID, new ReshuffleOfferNode)}),
                               hand());
    }

    PilePlayArea* deck() const { return mAnn->getPlayArea()->getDrawDeck(); }
    PilePlayArea* hand() const { return mAnn->getPlayArea()->getHand(); }
    PilePlayArea* discardPile() const { return mAnn->getPlayArea()->getDiscardPile(); }

    Card* addPileCard(const Archetype* definition, PilePlayArea* pile)
    {
        auto* card = new RoadCard;
        card->addCardToGameForPlayer(&mGame, mAnn->getPlayerID());
        card->setArchetypeID(definition->getArchetypeID());
        card->moveTo(pile, kPlayAreaContainmentType);
        return card;
    }

    Action* effectAction(int32_t actionID, ExpressionTreeNode* effect)
    {
        Action* action = newAction(actionID);
        action->setRuleSet(storedRuleSet(effect));
        return action;
    }

    static CardList cardsIn(PlayElement* pile)
    {
        CardList cards;
        pile->collectContainedCards(cards);
        return cards;
    }

    // The card is played from hand and resolved; Ann's window is open again.
    void play(Card* card)
    {
        SCOPED_TRACE(card->getElementID());
        EXPECT_TRUE(mGame.cardPlayed(1, card->getElementID(), false, false));
        EXPECT_EQ(mMachine->getCurrentState(), mWindow);
        EXPECT_FALSE(mGame.isGameOver());
    }

    // The texts Ann was shown since the last call.
    std::vector<std::string> takeTexts() { return takeShownTexts(mGame); }

    PlayCardState* mWindow = nullptr;
    Card* mSparks[3] = {nullptr, nullptr, nullptr};
    Card* mInsight = nullptr;
    Card* mPurge = nullptr;
    Card* mRecycle = nullptr;
};

} // namespace

TEST_F(PileRoadTest, CardsAreDrawnDiscardedAndAReshuffleOfferedWithoutWaitingForAnyMessage)
{
    const StackDepths before = StackDepths::of(*mMachine);

    play(mInsight);
    EXPECT_EQ(cardsIn(deck()), CardList{mSparks[2]});
    const CardList inHand = cardsIn(hand());
    EXPECT_EQ((CardList{inHand.end() - 2, inHand.end()}), (CardList{mSparks[0], mSparks[1]}));
    const std::string drawText = "You draw <cardtitle cardid=\"card|" + std::to_string(mSparks[0]->getElementID()) +
                                 "\">Spark</cardtitle>, and <cardtitle cardid=\"card|" +
                                 std::to_string(mSparks[1]->getElementID()) + "\">Spark</cardtitle>.";
    const std::vector<std::string> texts = takeTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), drawText), texts.end());

    // Two asked, one left in the deck.
    play(mPurge);
    EXPECT_EQ(cardsIn(deck()), CardList{});
    const CardList discarded = cardsIn(discardPile());
    EXPECT_NE(std::find(discarded.begin(), discarded.end(), mSparks[2]), discarded.end());

    EXPECT_TRUE(mGame.cardPlayed(1, mRecycle->getElementID(), false, false));
    ASSERT_NE(currentStateAs<ReshuffleState>(), nullptr);
    // Only Ann answers the offer.
    EXPECT_FALSE(mGame.buttonPressed(2, ReshuffleState::kYesButton, false));
    EXPECT_TRUE(mGame.buttonPressed(1, ReshuffleState::kYesButton, false));
    EXPECT_EQ(mMachine->getCurrentState(), mWindow);
    // The offer only asks: a rule that wants the pile reshuffled does so.
    EXPECT_EQ(cardsIn(discardPile()), discarded);
    EXPECT_EQ(cardsIn(deck()), CardList{});
    EXPECT_FALSE(mGame.isGameOver());
    // Every state and environment is gone again. The counts the draw and
    // the discard hand back stay on the return-value stack, where the
    // response loop leaves command results for a chained action to read.
    const StackDepths after = StackDepths::of(*mMachine);
    EXPECT_EQ(after.states, before.states);
    EXPECT_EQ(after.environments, before.environments);
}
