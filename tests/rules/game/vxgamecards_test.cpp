/*
 * Checks how a card game answers card queries by property key, and how it resolves play areas,
 * node targets, races and the neutral seat. The fixture builds one small board for every test, and
 * query() runs one lookup over chosen cards with the shared environment, whose player, origin card
 * and numbers a test may change between lookups. The query test walks a table of key, value and
 * expected cards and takes the trace log after each lookup. The later tests call the game's
 * lookups directly after changing seats, flags or the environment.
 */
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/node/expressiontreenode.h"
#include "common/property/rulesetdb.h"
#include "common/rules/environmentkey.h"
#include "common/rules/rulesetdata.h"
#include "vxcardfixture.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

constexpr int32_t kShipOnlyRuleSetID = 8950;

// A macro rule that holds for the cards of the element ids it was given.
class IteratedCardTestNode : public ExpressionTreeNode
{
public:
    explicit IteratedCardTestNode(std::vector<int32_t> accepted) : mAccepted(std::move(accepted)) {}

    // Decides from the element id stored in the environment under the iterator key, so a caller
    // must store the candidate's id there before evaluating. The answer is the return value alone;
    // result is left untouched.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        const int32_t iterated = environment->getInt(kQueryIteratorKey);
        return std::find(mAccepted.begin(), mAccepted.end(), iterated) != mAccepted.end();
    }

private:
    std::vector<int32_t> mAccepted;
};

} // namespace

// Two seats, this client being player 1; on a node of player 2 stand a ship
// with Leadership 4 and a persona, Envoy, with Leadership 3 of player 1, and a
// hidden card of player 2.
class VXGameCardsTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        addPlayer();
        addPlayer();
        mGame.setMyPlayerID(1);
        mNode = addNode(2, define(1, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                      {Card::kKeywordsKey, integerListValue({20085})}}));
        mShip = addOn(mNode, 1, define(2, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                           {Card::kTitleKey, stringValue("Lancer")},
                                           {VXCard::kLeadershipKey, integerValue(4)},
                                           {Card::kKeywordsKey, integerListValue({20075})}}));
        // Property 20708 is 1 here and is not set on the other cards, which is why the "not in
        // battle" row leaves the persona out.
        mPersona = addOn(mNode, 1, define(3, {{Card::kCardTypeKey, integerValue(VXCard::kPersonaType)},
                                              {Card::kTitleKey, stringValue("Envoy")},
                                              {VXCard::kLeadershipKey, integerValue(3)},
                                              {20708, integerValue(1)},
                                              {Card::kSuppressEffectKey, integerListValue({5})}}));
        mHidden = addOn(mNode, 2, 0);
        mEnvironment.setPlayer(mGame.getPlayer(1));
    }

    CardList all() const { return {mNode, mShip, mPersona, mHidden}; }
    CardList query(int32_t key, const ValueData& value, const CardList& cards)
    {
        CardList found;
        Game& game = mGame;
        game.findCardsWithProperty(cards, key, value, found, &mEnvironment);
        return found;
    }

    VXCard* mNode = nullptr;
    VXCard* mShip = nullptr;
    VXCard* mPersona = nullptr;
    VXCard* mHidden = nullptr;
};

TEST_F(VXGameCardsTest, CardQueriesGiveTheGamesKeysTheirMeaning)
{
    // The ship's hull is above 4, the persona's is 4; only the persona has
    // 409, influence 2 and a counter below zero; the galaxy names the ship.
    mShip->setProperty(VXCard::kHullCurrentKey, integerValue(5));
    // Set to exactly 4 so that the hull query for 4 proves a strict comparison: the ship's 5
    // matches and the persona's 4 does not.
    mPersona->setProperty(VXCard::kHullCurrentKey, integerValue(4));
    // Even with the value 0 the persona is found by the 409 query for 1 and missed by the one for
    // 0, so what counts is having the property, not its value.
    mPersona->setProperty(409, integerValue(0));
    mPersona->setProperty(VXCard::kInfluenceKey, integerValue(2));
    mPersona->setProperty(20629, integerValue(-2));
    VXCard* galaxy = addNode(0, define(4, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}}));
    // The galaxy is not among the queried cards; it only holds the ship's id. The 20801 query
    // passes 0 and still finds the ship, so the match rests on this property.
    galaxy->setProperty(20801, integerValue(mShip->getElementID()));
    mGame.setGalaxyID(galaxy->getElementID());
    // With 9 stored, the 20805 query for 4 or 9 matches every card but the hidden one, and the
    // query for 4 alone matches none.
    mEnvironment.setInt(20009, 9);
    auto* shipOnly = new RuleSetData;
    shipOnly->setRuleSetID(kShipOnlyRuleSetID);
    shipOnly->setExpressionTree(new IteratedCardTestNode({mShip->getElementID()}));
    RuleSetDB::instance().addRuleSet(shipOnly);
    struct Case {
        const char* name;
        int32_t key;
        ValueData value;
        CardList expected;
        // When set, the label of the trace line of each match, in place of
        // "Match!".
        const char* matchTrace = nullptr;
    };
    // Some rows pin finer points. The title "lancer" finds "Lancer", so case is ignored.
    // Leadership above 3 takes the ship's 4 and not the persona's 3. The suppressed effect 5
    // matches as a number and not as the text "5". A list value matches when one of its numbers
    // fits, as 2 out of {2, 7} does for the influence.
    const std::vector<Case> cases = {
        {"every card", 1, stringValue("*"), all()},
        {"a title", 1, stringValue("lancer"), {mShip}},
        {"a keyword", 2, integerValue(20075), {mShip}},
        {"a keyword by its alias", 326, integerValue(20075), {mShip}},
        {"a keyword by its second alias", 327, integerValue(20075), {mShip}},
        {"a macro", 671, integerValue(kShipOnlyRuleSetID), {mShip}},
        {"a macro by its alias", 674, integerValue(kShipOnlyRuleSetID), {mShip}},
        {"a macro by its second alias", 675, integerValue(kShipOnlyRuleSetID), {mShip}},
        {"the entity type", 28, integerValue(20017), {mShip, mPersona}},
        {"any type", 28, integerValue(25), {mNode, mShip, mPersona}},
        {"the node type", 28, integerValue(20019), {mNode}},
        {"a suppressed effect", 162, integerValue(5), {mPersona}},
        {"a suppressed effect as text", 162, stringValue("5"), {}},
        {"the player", 158, integerListValue({2, 5}), {mNode}},
        {"the element id", 574, integerValue(mShip->getElementID()), {mShip}},
        {"the bearer", 624, integerValue(mNode->getElementID()), {mShip, mPersona}},
        {"the archetype", 762, integerValue(mPersona->getArchetypeID()), {mPersona}},
        {"the controller", 20620, integerValue(holderID(1)), {mShip, mPersona}},
        {"the location", 20641, integerValue(mNode->getElementID()), {mNode, mShip, mPersona}},
        {"at a planet", 20670, integerValue(20003), {mNode, mShip, mPersona}},
        {"in hyperspace or at a vexhall", 20670, integerListValue({20002, 20007}), {}},
        {"the location type alias", 20748, integerValue(20005), {mNode, mShip, mPersona}},
        {"not in battle", 20708, integerValue(0), {mNode, mShip}},
        {"leadership above 3", 20715, integerValue(3), {mShip}},
        {"hull above 4", 20716, integerValue(4), {mShip}},
        {"with 409", 409, integerValue(1), {mPersona}},
        {"without 409", 409, integerValue(0), {mNode, mShip}},
        {"an influence", 20640, integerListValue({2, 7}), {mPersona}, "Match1"},
        {"a counter value below zero", 20629, integerValue(-2), {mPersona}},
        {"the card the galaxy names", 20801, integerValue(0), {mShip}},
        {"the environment's number", 20805, integerListValue({4, 9}), {mNode, mShip, mPersona}},
        {"not the environment's number", 20805, integerValue(4), {}},
        {"any other key", VXCard::kLeadershipKey, integerValue(3), {mPersona}},
    };
    startGeneralLog();
    for (const Case& entry : cases) {
        EXPECT_EQ(query(entry.key, entry.value, all()), entry.expected) << entry.name;
        // Taken on each pass, even when the row checks no trace, so that "Match!" lines of earlier
        // rows cannot fail the check for the influence row.
        const std::string trace = takeGeneralLog();
        if (!entry.matchTrace)
            continue;
        EXPECT_EQ(trace.find("Match!"), std::string::npos) << entry.name;
        std::string lines;
        for (size_t at = trace.find(entry.matchTrace); at != std::string::npos;
             at = trace.find(entry.matchTrace, at + 1))
            lines += trace.substr(at, trace.find('\n', at) - at) + "\n";
        std::string expectedLines;
        for (const Card* card : entry.expected) {
            std::string name;
            expectedLines += std::string(entry.matchTrace) + " " + card->getName(name) + "\n";
        }
        EXPECT_EQ(lines, expectedLines) << entry.name;
    }
}

TEST_F(VXGameCardsTest, HiddenCardsMatchOnlyForAnotherPlayersQuery)
{
    // The same lookup on the same card is run three times with only the environment's player
    // changed: player 1 gets nothing, player 2 gets the card, and no player at all gets nothing.
    EXPECT_EQ(query(574, integerValue(0), {mHidden}), CardList{});
    mEnvironment.setPlayer(mGame.getPlayer(2));
    EXPECT_EQ(query(574, integerValue(0), {mHidden, nullptr}), CardList{mHidden});
    mEnvironment.setPlayer(nullptr);
    EXPECT_EQ(query(574, integerValue(0), {mHidden}), CardList{});

    // The list already holds the ship, so the first call returns true although it has no cards to
    // search. The second call gets the list emptied in its argument and a ship that is not called
    // "nobody", and returns false.
    CardList found{mShip};
    Game& game = mGame;
    EXPECT_TRUE(game.findCardsWithProperty({}, 1, stringValue("nobody"), found, &mEnvironment));
    EXPECT_FALSE(game.findCardsWithProperty({mShip}, 1, stringValue("nobody"), found = {}, &mEnvironment));
}

TEST_F(VXGameCardsTest, PlayAreasAndNodeTargetsReadTheTwoCodesTheOtherWayRound)
{
    VXCard* galaxy = addNode(0, define(4, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}}));
    VXCard* blackHole = addNode(0, define(5, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}}));
    mGame.setGalaxyID(galaxy->getElementID());
    mGame.setBlackHoleID(blackHole->getElementID());
    mEnvironment.setOriginCard(mShip);
    mEnvironment.setInt(kQueryIteratorKey, mHidden->getElementID());
    Game& game = mGame;
    EXPECT_EQ(game.getPlayArea(20057, &mEnvironment), galaxy);
    EXPECT_EQ(game.getPlayArea(20063, &mEnvironment), blackHole);
    EXPECT_EQ(game.getPlayArea(20163, &mEnvironment), mNode);
    EXPECT_EQ(game.getNodeTarget(20057, &mEnvironment), galaxy);
    // Here the codes part: for a play area 20063 gives the black hole and 20163 the node, while
    // for a node target 20063 gives the node and 20163 the black hole.
    EXPECT_EQ(game.getNodeTarget(20063, &mEnvironment), mNode);
    EXPECT_EQ(game.getNodeTarget(20165, &mEnvironment), mNode);
    EXPECT_EQ(game.getNodeTarget(20163, &mEnvironment), blackHole);
    EXPECT_EQ(game.getNodeTarget(20164, &mEnvironment), mNode);
    // The selected player's hand and draw deck.
    mEnvironment.setSelectedPlayer(mGame.getPlayer(2));
    EXPECT_EQ(game.getNodeTarget(20161, &mEnvironment), mGame.getPlayer(2)->getPlayArea()->getHand());
    EXPECT_EQ(game.getNodeTarget(20162, &mEnvironment), mGame.getPlayer(2)->getPlayArea()->getDrawDeck());
    // The galaxy stands on no node, so the play area that follows the origin card has nothing to
    // return.
    mEnvironment.setOriginCard(galaxy);
    EXPECT_EQ(game.getPlayArea(20163, &mEnvironment), nullptr);
}

TEST_F(VXGameCardsTest, RacesAreListedByAccountForEverySeatButTheNeutralOne)
{
    VXPlayer* neutral = addPlayer(true);
    const std::array<Player*, 3> seats{mGame.getPlayer(1), mGame.getPlayer(2), neutral};
    for (size_t index = 0; index < seats.size(); ++index) {
        // Accounts run 500, 501, 502 and races 3, 2, 1 by seat. The neutral seat gets both values
        // too, so its absence from the result comes from its being neutral and not from missing
        // data.
        seats[index]->setAccountID(static_cast<int32_t>(500 + index));
        seats[index]->getHolderCard()->setProperty(VXPlayer::kRaceKey, integerValue(static_cast<int32_t>(3 - index)));
    }
    IntIntMap races;
    mGame.getRacesByAccount(races);
    EXPECT_EQ(races, (IntIntMap{{500, 3}, {501, 2}}));
}

TEST_F(VXGameCardsTest, TheNeutralPlayerIsTheLastSeatWhenItIsNeutral)
{
    // Without a neutral seat the lookups give null and id 0. Seat 7 does not exist and counts as
    // absent, while seat 1 is present and not neutral.
    EXPECT_EQ(mGame.getNeutralPlayer(), nullptr);
    EXPECT_EQ(mGame.getNeutralPlayerID(), 0);
    EXPECT_TRUE(mGame.isNeutralOrAbsent(7));
    EXPECT_FALSE(mGame.isNeutralOrAbsent(1));
    VXPlayer* neutral = addPlayer(true);
    auto* loser = static_cast<VXPlayer*>(mGame.getPlayer(1));
    // Seats 1 and 3 are now both neutral and the last one wins. Once seat 3 loses its flag, the
    // search falls back to seat 1.
    loser->setNeutralPlayer(true);
    EXPECT_EQ(mGame.getNeutralPlayer(), neutral);
    EXPECT_EQ(mGame.getNeutralPlayerID(), 3);
    neutral->setNeutralPlayer(false);
    EXPECT_EQ(mGame.getNeutralPlayer(), loser);
    EXPECT_TRUE(mGame.isNeutralOrAbsent(1));
}
