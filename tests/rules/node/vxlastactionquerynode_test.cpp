/*
 * Checks which card a last-action query looks at for each event and flag, and what it does with
 * that card. The fixture gives each possible source its own card and records it in a map, so the
 * last event card left in the environment reveals which source was read. A query is run in two
 * ways: evaluate answers with a boolean, and getValidTargets also narrows a candidate list. Both
 * answer only while the environment's event id equals the query's, so the node helper sets the two
 * together. Further tests cover failed criteria, mismatched events, absent players and an event
 * left to the engine.
 */
#include "common/node/lastactionquerynode.h"
#include "rules/node/vxlastactionquerynode.h"
#include "testsupport/values.h"
#include "vxnodefixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace {

// Stand-ins for the sources that are no environment key.
constexpr int32_t kOrigin = -1;
constexpr int32_t kBattleLocation = -2;
constexpr int32_t kEventPlayer = -3;
constexpr int32_t kTakingPlayer = -4;

// Extends the board with one recognisable card per source, so that expectations can be written as
// source numbers instead of card pointers.
class VXLastActionQueryTest : public VXNodeBoardTest
{
protected:
    void SetUp() override
    {
        VXNodeBoardTest::SetUp();
        placeGalaxyAndBlackHole();
        // Each key gets a card of its own, and the environment stores that card's element id. Key
        // 20006 is left out of the storing because it carries a player id, set just below.
        for (const int32_t key : {7, 51, 52, 53, 20001, 20002, 20003, 20004, 20005, 20006, 20007, 20008}) {
            VXCard* card = addOn(mNode, 1, mPlainType);
            mByKey[key] = card;
            if (key != 20006)
                mEnvironment.setInt(key, card->getElementID());
        }
        // For a player source the card to expect is the player's holder card, so seat 2's id under
        // 20006 leads to seat 2's holder.
        mEnvironment.setInt(20006, mSeat2->getPlayerID());
        mByKey[kTakingPlayer] = mSeat2->getHolderCard();
        mEnvironment.setEventPlayer(mSeat1);
        mByKey[kEventPlayer] = mSeat1->getHolderCard();
        mEnvironment.setOriginCard(mUnit);
        mByKey[kOrigin] = mUnit;
        // The battle's location is read through the galaxy card: property 20707 holds the element
        // id of mOtherNode. Without a galaxy this source is gone, as a later test shows.
        mGalaxy->setProperty(20707, integerValue(mOtherNode->getElementID()));
        mByKey[kBattleLocation] = mOtherNode;
    }

    // Gives the query and the environment the same event id and clears the last event card, so a
    // card found there afterwards was put there by the new query. Tests that need a mismatch
    // change the environment's event after this call.
    std::unique_ptr<VXLastActionQueryNode> node(int32_t event, bool causedBy)
    {
        auto query = std::make_unique<VXLastActionQueryNode>();
        query->setEventID(event);
        query->setCausedBy(causedBy);
        mEnvironment.setEventID(event);
        mEnvironment.setLastEventCard(nullptr);
        return query;
    }

    std::map<int32_t, Card*> mByKey;
};

// The card each game event is checked on, by the flag; a passing card
// becomes the last event card and is the one valid target among candidates.
TEST_F(VXLastActionQueryTest, EachGameEventChecksTheCardItKeeps)
{
    // The flag can change the source: event 22 reads key 7 when it asks for the cause and key
    // 20004 when it asks for the target. For some events both flags lead to one source, such as
    // 20120 with key 51.
    const struct {
        int32_t event;
        bool causedBy;
        int32_t source;
    } cases[] = {
        {22, true, 7},           {22, false, 20004},      {55, true, 20003},       {55, false, 20004},
        {20097, true, kTakingPlayer}, {20097, false, 52}, {20100, true, 51},       {20100, false, 52},
        {20101, true, 20003},    {20101, false, 20004},   {20108, true, 51},       {20109, false, 52},
        {20110, true, kOrigin},  {20110, false, kBattleLocation}, {20112, true, 51}, {20119, false, 52},
        {20120, true, 51},       {20120, false, 51},      {20121, true, 52},       {20121, false, 52},
        {20122, true, 20002},    {20122, false, 20001},   {20123, true, 51},       {20123, false, 52},
        {20124, true, 20005},    {20124, false, 20008},   {20130, true, 51},       {20130, false, 52},
        {20131, true, 20005},    {20135, false, 20008},   {20136, true, 51},       {20137, false, 52},
        {20138, true, 20003},    {20138, false, 20004},   {20139, true, 51},       {20139, false, 52},
        {20140, true, 53},       {20140, false, 51},      {20141, true, 51},       {20142, false, 52},
        {20143, true, kEventPlayer}, {20143, false, kEventPlayer}, {20144, true, kEventPlayer},
        {20144, false, kEventPlayer}, {20145, true, 51},  {20145, false, 52},      {20147, true, 20005},
        {20147, false, 20008},   {20189, true, 51},       {20189, false, 51},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.event << (entry.causedBy ? " caused by" : " target"));
        // A source without a map entry makes at() throw, and the assertion below stops on a null
        // holder card, so a broken fixture cannot pass as a match.
        Card* expected = mByKey.at(entry.source);
        ASSERT_NE(expected, nullptr);
        auto query = node(entry.event, entry.causedBy);
        // Starting from kUntouched makes the boolean check below tell that evaluate wrote the
        // result itself.
        ValueData result = kUntouched;
        EXPECT_TRUE(query->evaluate(result, &mEnvironment));
        EXPECT_TRUE(result.isBooleanValue() && result.getValueAsBoolean());
        EXPECT_EQ(mEnvironment.getLastEventCard(), expected);

        // Cleared again, so getValidTargets has to set the last event card on its own and cannot
        // pass on what evaluate left.
        mEnvironment.setLastEventCard(nullptr);
        // The expected card stands between two others, so the filter must drop cards on both sides
        // of it.
        CardList candidates = {mHand1, expected, mDeck2};
        EXPECT_TRUE(query->getValidTargets(candidates, &mEnvironment));
        EXPECT_EQ(candidates, CardList{expected});
        EXPECT_EQ(mEnvironment.getLastEventCard(), expected);
        // Each call must leave the environment's depth where it began, on matching and failing
        // paths alike.
        EXPECT_EQ(mEnvironment.getDepth(), 0);
    }
}

TEST_F(VXLastActionQueryTest, CriteriaAndMismatchesDecideTheAnswer)
{
    // A criterion the created card fails: no match, no last event card; as a
    // target search the card among the candidates is kept.
    auto query = node(20122, false);
    // The card under key 20001 has the plain type, so a criterion asking for a ship fails in
    // evaluate.
    query->setPropValue(Card::kCardTypeKey, integerValue(VXCard::kShipType));
    ValueData result = kUntouched;
    EXPECT_FALSE(query->evaluate(result, &mEnvironment));
    EXPECT_EQ(mEnvironment.getLastEventCard(), nullptr);
    CardList candidates = {mByKey[20001]};
    EXPECT_TRUE(query->getValidTargets(candidates, &mEnvironment));
    // The same criterion passes a ship.
    mEnvironment.setInt(20001, mShip->getElementID());
    // The same query object is used again: it looks up key 20001 on each call, so storing another
    // id is enough to change the answer.
    EXPECT_TRUE(query->evaluate(result, &mEnvironment));
    EXPECT_EQ(mEnvironment.getLastEventCard(), mShip);

    // Another event under way: false, the result false, the candidates kept.
    mEnvironment.setEventID(20123);
    // The result holds true from the match above and is reset, so the false checked next must be
    // newly written.
    result.copyFrom(kUntouched);
    EXPECT_FALSE(query->evaluate(result, &mEnvironment));
    EXPECT_TRUE(result.isBooleanValue() && !result.getValueAsBoolean());
    candidates = {mHand1, mShip};
    EXPECT_FALSE(query->getValidTargets(candidates, &mEnvironment));
    EXPECT_EQ(candidates, (CardList{mHand1, mShip}));

    // No candidates: false even though the card passes.
    mEnvironment.setEventID(20122);
    // The event matches again and key 20001 still names the ship, which leaves the empty list as
    // the one reason for the false.
    candidates.clear();
    EXPECT_FALSE(query->getValidTargets(candidates, &mEnvironment));
    EXPECT_TRUE(candidates.empty());
    EXPECT_EQ(mEnvironment.getDepth(), 0);
}

TEST_F(VXLastActionQueryTest, MissingPlayersAndEngineEvents)
{
    startGeneralLog();
    mEnvironment.enableDebugging();
    mEnvironment.setEventPlayer(nullptr);
    // No seat has the id 99, so 20097 finds no player, while 20143 and 20144 fail on the null
    // event player.
    mEnvironment.setInt(20006, 99);
    for (const int32_t event : {20097, 20143, 20144}) {
        SCOPED_TRACE(event);
        auto query = node(event, true);
        ValueData result;
        EXPECT_FALSE(query->evaluate(result, &mEnvironment));
        CardList candidates = {mHand1};
        EXPECT_FALSE(query->getValidTargets(candidates, &mEnvironment));
        // An absent player empties the candidates, whereas a mismatched event leaves them as they
        // were.
        EXPECT_TRUE(candidates.empty());
    }
    // An absent player is not traced as a null card. Taking the log here also empties it, so the
    // next search sees only the battle query's lines.
    EXPECT_EQ(takeGeneralLog().find("Event Card is null!"), std::string::npos);

    // A battle without a galaxy card has no card to check.
    mGame.setGalaxyID(0);
    auto battle = node(20110, false);
    ValueData result;
    EXPECT_FALSE(battle->evaluate(result, &mEnvironment));
    EXPECT_NE(takeGeneralLog().find("Event Card is null!"), std::string::npos);

    // Event 13, a discard, is the engine's: the card the discard moved.
    mEnvironment.setMoveOriginCard(mHand2a);
    for (const bool causedBy : {false, true}) {
        SCOPED_TRACE(causedBy);
        // The engine's query runs first as the reference. Its card is saved before node() clears
        // the last event card for the game's query.
        LastActionQueryNode engine;
        engine.setEventID(13);
        engine.setCausedBy(causedBy);
        mEnvironment.setEventID(13);
        mEnvironment.setLastEventCard(nullptr);
        ValueData engineResult;
        const bool engineOutcome = engine.evaluate(engineResult, &mEnvironment);
        Card* engineCard = mEnvironment.getLastEventCard();
        auto query = node(13, causedBy);
        ValueData gameResult;
        EXPECT_EQ(query->evaluate(gameResult, &mEnvironment), engineOutcome);
        EXPECT_EQ(mEnvironment.getLastEventCard(), engineCard);
        EXPECT_EQ(gameResult.toString(), engineResult.toString());
        // Besides agreeing with the engine, the outcome is pinned: the discarded card as target,
        // no card as cause.
        EXPECT_EQ(engineCard, causedBy ? nullptr : mHand2a);
    }
    // The loop ends with the cause flag set, so the last run leaves no card.
    EXPECT_EQ(mEnvironment.getLastEventCard(), nullptr);
    EXPECT_EQ(mEnvironment.getDepth(), 0);
}

} // namespace
