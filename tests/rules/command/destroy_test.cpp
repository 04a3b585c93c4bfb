/*
 * Builds destructions of cards and checks how they end: the card is destroyed, removed, saved by a
 * keyword or refused. The constructor already marks the target as dead, and running the command
 * then decides whether the mark stays, whether the card leaves play and which message tells the
 * loss. The tests read the record of commands and events, the results, and the messages with their
 * parameters. Messages depend on the cause, the place and the kind of card, and some losses are
 * told to nobody. Repeated destructions of one card and of several equal cards are kept apart.
 */
#include "effectfixture.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "rules/command/vxcommandobject_destroy.h"

#include <algorithm>
#include <utility>
#include <string>
#include <vector>

namespace {

// The dead mark is a property of the card, while the two values below it are keywords that change
// the outcome of a destruction.
constexpr int32_t kDeadMark = 409;
constexpr int32_t kPreventDestroy = 20172;
constexpr int32_t kRemoveRather = 20150;

// The value of the token among the parts, "-" when it is missing.
std::string partValue(const MessageParameterList& parts, const std::string& token)
{
    for (const auto& [key, value] : parts) {
        if (key == token)
            return value;
    }
    return "-";
}

} // namespace

class DestroyTest : public EffectTest
{
protected:
    // The target is marked as soon as this returns, even if the command is never run. A null
    // origin stands for a destruction without a cause.
    VXCommandObject_Destroy* destroy(VXCard* target, VXCard* origin)
    {
        mEnvironment.setTarget(target);
        mEnvironment.setOriginCard(origin ? origin : nullptr);
        return new VXCommandObject_Destroy(&mEnvironment);
    }

    void SetUp() override
    {
        EffectTest::SetUp();
        mCause = addTyped(1, VXCard::kShipType);
        // The title gives the location text something to name, which the message test looks for.
        mSystem = addTyped(0, VXCard::kNodeType, {{Card::kTitleKey, stringValue("Aldor")}});
    }

    VXCard* mCause = nullptr;
    VXCard* mSystem = nullptr;
};

TEST_F(DestroyTest, TheThreeOutcomesRunInTheirOrder)
{
    struct Case {
        const char* name;
        int32_t keyword;
        std::vector<std::string> record;
        bool inPlay;
        // The message that tells the outcome.
        const char* messageID;
    };
    // A removal announces itself with e20188 in place of e20142 and has e20139 right after the
    // command, with no e20123. An escape keeps e20142 but has no discard, only its message.
    const std::vector<Case> cases = {
        {"destroyed", 0,
         {"e20142", "VXCommandObject_Destroy", "e20123", "e50", "CommandObject_Discard", "e78", "CommandObject_Move", "e13",
          "CommandObject_DummyEvent", "e20139", "CommandObject_EmitTextMessage"},
         false, "10082"},
        {"removed", kRemoveRather,
         {"e20188", "VXCommandObject_Destroy", "e20139", "e50", "CommandObject_Discard", "e78", "CommandObject_Move", "e13",
          "CommandObject_EmitTextMessage"},
         false, "10086"},
        {"escaping", kPreventDestroy, {"e20142", "VXCommandObject_Destroy", "CommandObject_EmitTextMessage"}, true,
         "10083"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        VXCard* ship = addOn(mSystem, 2, define(++mNextNumber, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}}));
        if (entry.keyword)
            ship->addKeyword(entry.keyword);
        VXCommandObject_Destroy* command = destroy(ship, mCause);
        // The mark is there before the run, so rules that answer the event ahead of the command
        // already see it.
        EXPECT_TRUE(ship->hasProperty(kDeadMark)) << "marked when built";
        // The command's environment names the cause and the card.
        EvaluationEnvironment seen;
        command->copyEnvironmentTo(&seen);
        EXPECT_EQ(seen.getInt(51), mCause->getElementID());
        EXPECT_EQ(seen.getInt(52), ship->getElementID());
        mRecord.clear();
        mMessages.clear();
        run(command);
        EXPECT_EQ(mRecord, entry.record);
        ASSERT_EQ(mMessages.size(), 1u);
        // A message starts with its five-digit number, so the first five characters tell which
        // text was chosen.
        EXPECT_EQ(mMessages.front().substr(0, 5), entry.messageID) << mMessages.front();
        EXPECT_EQ(ship->isInPlay(), entry.inPlay);
        // The escape takes the mark off again, while a card that left play keeps it.
        EXPECT_EQ(ship->hasProperty(kDeadMark), !entry.inPlay);
        // Property 24029 tells a removed card from a destroyed one.
        EXPECT_EQ(ship->hasProperty(24029), entry.keyword == kRemoveRather);
    }
}

TEST_F(DestroyTest, TheEscapeSavesOnce)
{
    VXCard* ship = addOn(mSystem, 2, define(++mNextNumber, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}}));
    ship->addKeyword(kPreventDestroy);
    // The keyword is used up by the first destruction, so the second one finds nothing to stop it.
    run(destroy(ship, mCause));
    EXPECT_TRUE(ship->isInPlay());
    EXPECT_FALSE(ship->hasKeyword(kPreventDestroy));
    run(destroy(ship, mCause));
    EXPECT_FALSE(ship->isInPlay());
}

TEST_F(DestroyTest, TheLossIsToldWithItsPlaceOrSilently)
{
    const int32_t ship = VXCard::kShipType;
    // A ship on a travel group has no system to name, so its place reads "in hyperspace".
    VXCard* lane = addTyped(0, VXCard::kTravelGroupType);
    struct Case {
        const char* name;
        int32_t cardType;
        VXCard* location;  // null: on the board
        int32_t origin;    // 0 the cause, 1 itself, 2 the galaxy, 3 none
        int32_t cardNumber;
        bool negated;
        std::string location_text;  // "-": no parameter, "" silent
    };
    // The cause chooses the message and the place fills it. A ship lost to another card at a
    // system gives 10082 with "at ", one that destroys itself gives 10216, and one directly on the
    // board gives 10224 without a location. A self-destruction is told only for a numbered card
    // that is no marker.
    const std::vector<Case> cases = {
        {"at a system", ship, mSystem, 0, 1, false, "at "},
        {"in hyperspace", ship, lane, 0, 1, false, "in hyperspace"},
        {"nowhere", ship, nullptr, 0, 1, false, "-"},
        {"itself, numbered", ship, mSystem, 1, 5, false, "at "},
        {"itself, unnumbered", ship, mSystem, 1, 0, false, ""},
        {"a zap", 20016, mSystem, 0, 1, false, ""},
        {"a travel group", VXCard::kTravelGroupType, mSystem, 0, 1, false, ""},
        {"without a card type", 0, mSystem, 0, 1, false, ""},
        {"negated", ship, mSystem, 0, 1, true, ""},
        {"without a cause", ship, mSystem, 3, 1, false, ""},
        {"by the galaxy", ship, mSystem, 2, 1, false, ""},
        {"a marker of itself", VXCard::kMarkerType, mSystem, 1, 5, false, ""},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Number 0 makes the unnumbered card. The other cases count mNextNumber up, so each gets a
        // definition of its own.
        const int32_t archetype = define(2, entry.cardNumber == 0 ? 0 : ++mNextNumber,
                                         {{Card::kCardTypeKey, integerValue(entry.cardType)}});
        VXCard* card = entry.location ? addOn(entry.location, 2, archetype) : addNode(2, archetype);
        if (entry.cardNumber == 0)
            card->setProperty(74, stringValue("none"));
        // Keyword 20138 silences the message but does not save the card.
        if (entry.negated)
            card->addKeyword(20138);
        VXCard* origin = entry.origin == 0 ? mCause : entry.origin == 1 ? card : entry.origin == 2 ? mGalaxy : nullptr;
        mMessageParts.clear();
        mMessages.clear();
        mEnvironment.setTarget(card);
        mEnvironment.setOriginCard(origin);
        run(new VXCommandObject_Destroy(&mEnvironment));
        // Silence concerns the message alone: the card leaves play in each case.
        EXPECT_FALSE(card->isInPlay());
        if (entry.location_text.empty()) {
            EXPECT_TRUE(mMessageParts.empty());
            continue;
        }
        ASSERT_EQ(mMessageParts.size(), 1u);
        const char* messageID = entry.location_text == "-" ? "10224" : entry.origin == 1 ? "10216" : "10082";
        EXPECT_EQ(mMessages.front().substr(0, 5), messageID);
        const std::string shown = partValue(mMessageParts.front(), "#location#");
        // Only the beginning is compared, as the system's name follows "at ". For a missing
        // parameter partValue gives "-", which matches the "-" of the case.
        EXPECT_EQ(shown.substr(0, entry.location_text.size()), entry.location_text);
        if (entry.location_text == "at ") {
            EXPECT_NE(shown.find("Aldor"), std::string::npos) << shown;
        }
    }
}

TEST_F(DestroyTest, ANodeOrGatewayIsRefusedAndKeepsTheDeadMark)
{
    // Both refused card types are tried, the node also with the mark already set, so that the
    // refusal does not depend on who set it.
    for (const auto& [cardType, markedBefore] :
         {std::pair{VXCard::kNodeType, false}, std::pair{VXCard::kNodeType, true}, std::pair{20033, false}}) {
        SCOPED_TRACE(testing::Message() << cardType << (markedBefore ? " marked before" : ""));
        VXCard* node = addTyped(0, cardType);
        if (markedBefore)
            node->setProperty(kDeadMark, integerValue(1));
        mResults.clear();
        mRecord.clear();
        run(destroy(node, mCause));
        EXPECT_EQ(mResults, std::vector<bool>{false});
        EXPECT_TRUE(node->isInPlay());
        // Unlike an escape, a refusal leaves the mark on the card.
        EXPECT_TRUE(node->hasProperty(kDeadMark));
    }
    // The undo also succeeds for a command that was never run. The unique_ptr frees it, since run
    // does not get it.
    std::unique_ptr<VXCommandObject_Destroy> undone(destroy(addTyped(2, VXCard::kShipType), mCause));
    EXPECT_TRUE(undone->undoCommand());
}

// Two hits that each leave the ship without hull build two destructions: the
// first destroys it and tells it, the second finds it gone and does neither.
TEST_F(DestroyTest, AShipHitTwiceIsDestroyedAndToldOnce)
{
    VXCard* ship = addOn(mSystem, 2, define(++mNextNumber, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}}));
    // Both commands are built before either runs, so the second cannot rely on the mark to notice
    // that the ship is gone: its own constructor sets the mark too.
    VXCommandObject_Destroy* first = destroy(ship, mCause);
    VXCommandObject_Destroy* second = destroy(ship, mCause);
    mMessages.clear();
    run(first);
    ASSERT_EQ(mMessages.size(), 1u);
    EXPECT_EQ(mMessages.front().substr(0, 5), "10082");
    // The record and the results are emptied so that they speak of the second run alone. The
    // messages are kept, because their total must stay at one.
    mRecord.clear();
    mResults.clear();
    run(second);
    EXPECT_FALSE(ship->isInPlay());
    EXPECT_EQ(mResults, std::vector<bool>{false});
    EXPECT_EQ(mMessages.size(), 1u) << "told once";
    EXPECT_EQ(std::count(mRecord.begin(), mRecord.end(), "e20123"), 0) << "no second destroyed event";
}

// Three scouts of one kind destroyed at one system are three losses: each is
// told, though the three lines read alike.
TEST_F(DestroyTest, ThreeScoutsDestroyedAtOneSystemAreToldThreeTimes)
{
    const int32_t scout = define(++mNextNumber, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                                 {Card::kTitleKey, stringValue("Scout")}});
    std::vector<VXCard*> scouts;
    for (int32_t each = 0; each < 3; ++each)
        scouts.push_back(addOn(mSystem, 2, scout));
    // Collects the texts of the type 105 actions, then deletes the actions, so that the next call
    // sees only newer ones. The strings are copied out first.
    const auto texts = [this] {
        std::vector<std::string> told;
        for (const DisplayAction* action : mGame.getDisplayActions()) {
            if (action->getType() == 105)
                told.push_back(action->getArg(1).getValueAsString());
        }
        mGame.deleteDisplayActions();
        return told;
    };
    // Throws away what building the scouts has shown.
    texts();
    run(destroy(scouts[0], mCause));
    const std::vector<std::string> one = texts();
    ASSERT_FALSE(one.empty());
    run(destroy(scouts[1], mCause));
    run(destroy(scouts[2], mCause));
    // One loss may show more than one line, so the expectation repeats the whole first telling
    // twice and doesn't count single lines.
    std::vector<std::string> expected = one;
    expected.insert(expected.end(), one.begin(), one.end());
    EXPECT_EQ(texts(), expected) << "the second and third scouts";
}

// A rule may destroy a card that never entered play: the card in a hand is
// discarded and its loss told, where a card already destroyed is not.
TEST_F(DestroyTest, ACardInAHandIsDiscardedByADestruction)
{
    VXCard* card = addCard(2, define(++mNextNumber, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}}));
    PlayerPlayArea* area = mGame.getPlayer(2)->getPlayArea();
    // The card counts as not in play from here on, just like a destroyed one. What differs is
    // where it lies: in the hand and not yet discarded.
    card->moveTo(area->getHand(), kPlayAreaContainmentType);
    ASSERT_FALSE(card->isInPlay());
    mMessages.clear();
    run(destroy(card, mCause));
    // The result is true here, where a second destruction of a lost ship gives false.
    EXPECT_EQ(mResults.front(), true);
    // The card has to end in the discard pile of the same seat whose hand it came from.
    EXPECT_EQ(card->getContainingElement(), area->getDiscardPile());
    EXPECT_EQ(std::count(mRecord.begin(), mRecord.end(), "CommandObject_Discard"), 1);
    EXPECT_EQ(mMessages.size(), 1u);
}
