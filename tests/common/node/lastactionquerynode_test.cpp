/*
 * Tests a query that asks whether the environment's current event is the one it names and whether
 * the card of that event has the wanted properties. The event ID is compared first; then the event
 * kind decides which slot of the environment supplies the card, and the property values filter it.
 * evaluate answers yes or no, and getValidTargets narrows a list to that card. A card that passes
 * the property check becomes the environment's last event card.
 */
#include "common/node/lastactionquerynode.h"

#include "leafnodefixture.h"

#include "common/node/valuenode.h"
#include "testsupport/streambytes.h"
#include "testsupport/values.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The environment's event is 0 until a case names one; each event kind
// reads its card from its own key.
class LastActionQueryNodeTest : public LeafNodeTest
{
protected:
    void SetUp() override
    {
        // Runs first, since addToHand needs the players and play areas that the base fixture sets
        // up.
        LeafNodeTest::SetUp();
        mEventCard = addToHand(2);
        mOther = addToHand(2);
        trace();
    }

    static std::unique_ptr<LastActionQueryNode> queryFor(int32_t eventID, bool causedBy = false)
    {
        auto node = std::make_unique<LastActionQueryNode>();
        node->setEventID(eventID);
        node->setCausedBy(causedBy);
        return node;
    }

    Card* mEventCard = nullptr;
    Card* mOther = nullptr;
};

struct EventKindCase
{
    const char* name;
    int32_t eventID;
    bool causedBy;
    // Puts the event card where the kind looks for it, the other card where
    // the other sense of the kind looks.
    std::function<void(EvaluationEnvironment&, Card* eventCard, Card* other)> place;
    const char* traceLine;
};

} // namespace

TEST_F(LastActionQueryNodeTest, EachEventKindChecksItsOwnCard)
{
    // Event 13 shows the two senses: without the flag the card in the move origin slot is checked,
    // with it the discard cause card. 99 stands for an event with no rule of its own and falls
    // back to the last action's target or source.
    const std::vector<EventKindCase> cases = {
        {"Attach", 12, false, [](EvaluationEnvironment& e, Card* c, Card*) { e.setLastPlayedCard(c); },
         "Checking Attach Event"},
        {"Attached", 74, false, [](EvaluationEnvironment& e, Card* c, Card*) { e.setLastPlayedCard(c); },
         "Checking Attach Event"},
        {"Discard", 13, false,
         [](EvaluationEnvironment& e, Card* c, Card* o) {
             e.setMoveOriginCard(c);
             e.setDiscardCauseCard(o);
         },
         "Checking Discard Event"},
        {"DiscardCause", 13, true,
         [](EvaluationEnvironment& e, Card* c, Card* o) {
             e.setMoveOriginCard(o);
             e.setDiscardCauseCard(c);
         },
         "Checking Card that caused the discard."},
        {"DiscardPre", 50, false, [](EvaluationEnvironment& e, Card* c, Card*) { e.setMoveOriginCard(c); },
         "Checking Discard Pre Event"},
        {"Play", 22, false, [](EvaluationEnvironment& e, Card* c, Card*) { e.setLastPlayedCard(c); },
         "Checking Play Event"},
        {"Played", 76, false, [](EvaluationEnvironment& e, Card* c, Card*) { e.setLastPlayedCard(c); },
         "Checking Play Event"},
        {"Prevent", 55, false, [](EvaluationEnvironment& e, Card* c, Card*) { e.setLastPlayedCard(c); },
         "Checking Prevent Event"},
        {"Target", 99, false,
         [](EvaluationEnvironment& e, Card* c, Card* o) {
             e.setLastActionTarget(c);
             e.setLastActionSource(o);
         },
         "Checking last action target."},
        {"Source", 99, true,
         [](EvaluationEnvironment& e, Card* c, Card* o) {
             e.setLastActionTarget(o);
             e.setLastActionSource(c);
         },
         "Checking last action source."},
    };
    for (const EventKindCase& kind : cases) {
        SCOPED_TRACE(kind.name);
        for (const bool matching : {true, false}) {
            // A fresh environment for each pass: a last event card left by the matching pass would
            // break the nullptr check of the other one.
            EvaluationEnvironment environment;
            environment.setGame(&mGame);
            environment.setEventID(kind.eventID);
            kind.place(environment, mEventCard, mOther);
            auto node = queryFor(kind.eventID, kind.causedBy);
            // Wanting the other card's ID makes the second pass fail. It also catches a look into
            // the wrong slot: for a plain discard the cause slot holds mOther, and reading it
            // would turn both answers round.
            node->setPropValue(kElementIDAttribute, integerValue((matching ? mEventCard : mOther)->getElementID()));
            ValueData result = stringValue("untouched");
            trace();
            EXPECT_EQ(node->evaluate(result, &environment), matching);
            // A card that fails the filter leaves result alone; false is not written. A query for
            // a different event, by contrast, does write false.
            EXPECT_TRUE(result.equivalentTo(matching ? booleanValue(true) : stringValue("untouched")));
            EXPECT_EQ(environment.getLastEventCard(), matching ? mEventCard : nullptr);
            EXPECT_EQ(environment.getDepth(), 0);
            EXPECT_NE(trace().find(std::string("    ") + kind.traceLine + "\n"), std::string::npos);
        }
    }
}

TEST_F(LastActionQueryNodeTest, EventsOfTheDrawingPlayerAndOfAnyKind)
{
    // Event 17 takes the holder card of the event player, so the same query fails until that
    // player is set.
    auto draw = queryFor(17);
    mEnvironment.setEventID(17);
    ValueData result;
    EXPECT_FALSE(draw->evaluate(result, &mEnvironment));
    mEnvironment.setEventPlayer(player(2));
    EXPECT_TRUE(draw->evaluate(result, &mEnvironment));
    EXPECT_EQ(mEnvironment.getLastEventCard(), player(2)->getHolderCard());

    // Any event concerns the origin card unless the current action is one of
    // its plays; it is not checked against the properties.
    auto any = queryFor(1);
    any->setPropValue(kElementIDAttribute, integerValue(0));
    mEnvironment.setEventID(1);
    EXPECT_FALSE(any->evaluate(result, &mEnvironment));
    mEnvironment.setOriginCard(player(1)->getHolderCard());
    EXPECT_TRUE(any->evaluate(result, &mEnvironment));

    // Equal event IDs are not enough: event 0 has no card to check, so the query fails although
    // the origin card and the event player are still set.
    auto none = queryFor(0);
    mEnvironment.setEventID(0);
    EXPECT_FALSE(none->evaluate(result, &mEnvironment));
}

TEST_F(LastActionQueryNodeTest, PropertyValuesAreResolvedBeforeTheyFilter)
{
    ValueNode custom;
    custom.setNodeProperty(ValueNode::kCustomNumberNodeProperty);
    const std::unique_ptr<ValueData> tree = treeValueOf(custom);
    auto node = queryFor(22);
    // The stored value is a tree, not a number, and is worked out against the environment at each
    // evaluate. The same node therefore rejects the card while the custom number is mOther's ID
    // and accepts it once it is mEventCard's. Overwriting the property with its first resolved
    // value would freeze the answer.
    node->setPropValue(kElementIDAttribute, *tree);
    mEnvironment.setEventID(22);
    mEnvironment.setLastPlayedCard(mEventCard);
    ValueData result;
    mEnvironment.setCustomNumber(mOther->getElementID());
    EXPECT_FALSE(node->evaluate(result, &mEnvironment));
    mEnvironment.setCustomNumber(mEventCard->getElementID());
    EXPECT_TRUE(node->evaluate(result, &mEnvironment));
    EXPECT_FALSE(node->checkEventCard(nullptr, &mEnvironment));
    EXPECT_NE(trace().find("Event Card is null!"), std::string::npos);
}

TEST_F(LastActionQueryNodeTest, AnotherEventFailsBothQueriesAtOnce)
{
    auto node = queryFor(22);
    mEnvironment.setEventID(13);
    // The card is in place and no properties are set, so the differing event ID, 22 against 13, is
    // what makes both calls fail.
    mEnvironment.setLastPlayedCard(mEventCard);
    ValueData result = stringValue("untouched");
    EXPECT_FALSE(node->evaluate(result, &mEnvironment));
    EXPECT_TRUE(result.equivalentTo(booleanValue(false)));
    CardList targets = {mEventCard};
    EXPECT_FALSE(node->getValidTargets(targets, &mEnvironment));
    // The list is left as it was, unlike a query whose event fits but whose card is not on offer,
    // which empties it.
    EXPECT_EQ(targets, CardList{mEventCard});
    EXPECT_EQ(mEnvironment.getDepth(), 0);
    EXPECT_EQ(trace(), "  (last action query container\n  ) => false\n"
                       "  (gvt:LastActionQueryNode\n  ) => false\n");
}

// Every kind but event 1 checks its candidate, none included.
TEST_F(LastActionQueryNodeTest, TargetsNarrowToTheEventCardWhenOffered)
{
    mEnvironment.setLastActionTarget(mEventCard);
    struct Offer
    {
        int32_t eventID;
        CardList offered;
        bool found;
        const char* traceLine;
        bool checked;
    };
    // For event 99 with mOther and mEventCard on offer the list shrinks to mEventCard; with just
    // mOther it shrinks to nothing, yet mEventCard is still recorded as the last event card.
    const std::vector<Offer> offers = {
        {99, {mOther, mEventCard}, true, "    doing default event check.\n", true},
        {99, {mOther}, false, "    doing default event check.\n", true},
        {99, {}, false, "    doing default event check.\n", true},
        {0, {mOther, mEventCard}, false, "    Event Card is null!\n", false},
        // No event player: no holder card to check.
        {17, {mOther, mEventCard}, false, "    Event Card is null!\n", false},
        // No origin card: nothing to check either, and no check is run.
        {1, {mOther, mEventCard}, false, "    Checking Any event\n", false},
    };
    for (const Offer& offer : offers) {
        SCOPED_TRACE(offer.eventID);
        auto node = queryFor(offer.eventID);
        mEnvironment.setEventID(offer.eventID);
        CardList targets = offer.offered;
        // The environment is shared by the offers, so the card recorded by an earlier one has to
        // go before the next is judged.
        mEnvironment.setLastEventCard(nullptr);
        EXPECT_EQ(node->getValidTargets(targets, &mEnvironment), offer.found);
        EXPECT_EQ(targets, offer.found ? CardList{mEventCard} : CardList());
        // The check records the card whatever the list.
        EXPECT_EQ(mEnvironment.getLastEventCard(), offer.checked ? mEventCard : nullptr);
        const std::string traced = trace();
        EXPECT_NE(traced.find(offer.traceLine), std::string::npos) << traced;
        EXPECT_EQ(traced.find("Event Card is null!") != std::string::npos, offer.eventID == 0 || offer.eventID == 17)
            << traced;
    }
}

TEST_F(LastActionQueryNodeTest, TheArchiveHoldsEventAndCauseFlag)
{
    auto node = queryFor(13, true);
    const std::vector<uint8_t> expected = {0x2F, 0x02, 0x01, 0x2F, 0x02, 0x01, 0x2F, 0x02,
                                           0x01, 0x00, 0x00, 0x0D, 0x01};
    EXPECT_EQ(archiveBytes(*node), expected);

    std::vector<uint8_t> anyNonZero = expected;
    // The flag is the last byte. Reading it tests for non-zero, so 5 gives true just as the
    // written 1 does.
    anyNonZero.back() = 0x05;
    BinaryStream stream;
    load(stream, anyNonZero);
    std::unique_ptr<ExpressionTreeNode> read;
    ASSERT_TRUE(readComponent(stream, read));
    auto* readNode = dynamic_cast<LastActionQueryNode*>(read.get());
    ASSERT_NE(readNode, nullptr);
    EXPECT_EQ(readNode->getEventID(), 13);
    EXPECT_TRUE(readNode->isCausedBy());
}
