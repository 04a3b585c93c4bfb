/*
 * Checks the game's macros, each a yes-or-no question about the query iterator, sometimes in
 * relation to a second card named by node key 47. Each case builds a small arena system with the
 * origin card on it, puts the cards it needs there, sets the query iterator and evaluates a new
 * node. What is compared is the return value together with the value written to the result,
 * because the two can differ: a refused macro may leave the result alone, and a won comparison
 * writes 1 instead of true. Further tests cover the neutral seat, a second card that cannot be
 * had, planet counts, a filter nested in the node, a game without a galaxy and macros left to the
 * engine.
 */
#include "rules/node/vxmacronode.h"
#include "rules/node/vxtargetquerynode.h"
#include "testsupport/assertions.h"
#include "testsupport/treevalue.h"
#include "testsupport/values.h"
#include "vxnodefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The origin card's location, as the macros' second card.
constexpr int32_t kOriginLocationCode = 20063;
// A persona's classes, and the citizens' class among them.
constexpr int32_t kClassKey = 105;
// The class one above this number serves as the class of a persona that is no citizen.
constexpr int32_t kCitizenClass = 20027;

// Adds a third seat, so that a tie between two seats can be told from a three-way comparison, and
// helpers that fill the arena.
class VXMacroNodeTest : public VXNodeBoardTest
{
protected:
    // The base goes first because freshArena needs its types. The arena is made at the end, so
    // each test starts with an origin card that has a location.
    void SetUp() override
    {
        VXNodeBoardTest::SetUp();
        placeGalaxyAndBlackHole();
        mSeat3 = addPlayer();
        // This type carries the planet keyword and so counts as a planet; the base's mNodeType
        // does not.
        mPlanetType = define(24, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                  {Card::kKeywordsKey, integerListValue({VXCard::kPlanetKeyword})}});
        mTravelGroupType = define(25, {{Card::kCardTypeKey, integerValue(VXCard::kTravelGroupType)}});
        mCitizenType = define(26, {{Card::kCardTypeKey, integerValue(VXCard::kPersonaType)},
                                   {kClassKey, integerListValue({kCitizenClass})}});
        // Differs from the citizen type only in its class, so a different count must come from the
        // class check.
        mOtherPersonaType = define(27, {{Card::kCardTypeKey, integerValue(VXCard::kPersonaType)},
                                        {kClassKey, integerListValue({kCitizenClass + 1})}});
        mEnvironment.setPlayer(mSeat1);
        freshArena();
    }

    // A new star system without influence, where the origin card is.
    void freshArena()
    {
        // Owner 0 means nobody, so neither the system nor the origin card counts for a seat.
        // Earlier arenas stay on the board, but the origin card moves on to the new one, and with
        // it the location that code 20063 names.
        mArena = addNode(0, mNodeType);
        mEnvironment.setOriginCard(addOn(mArena, 0, mPlainType));
    }

    // Cards of seats 1, 2, 3 at the arena with these influences.
    void influence(std::vector<int32_t> values)
    {
        // The position in the list gives the seat, starting at 1. influence({3, 5}) puts a card
        // with 3 for seat 1 and one with 5 for seat 2 there, and seat 3 has no card at all, which
        // is not the same as a card with influence 0.
        for (size_t seat = 0; seat < values.size(); ++seat) {
            VXCard* card = addOn(mArena, static_cast<int32_t>(seat) + 1, mPlainType);
            card->setProperty(VXCard::kInfluenceKey, integerValue(values[seat]));
        }
    }
    // Planets controlled by each of seats 1, 2, 3.
    void planets(std::vector<int32_t> counts)
    {
        // planets({0, 1, 2}) adds no planet for seat 1, one for seat 2 and two for seat 3. They
        // are systems of their own, apart from the arena.
        for (size_t seat = 0; seat < counts.size(); ++seat) {
            for (int32_t planet = 0; planet < counts[seat]; ++planet)
                addNode(static_cast<int32_t>(seat) + 1, mPlanetType);
        }
    }
    // Personas of seats at the arena, citizens unless their index is listed
    // among the others.
    void citizens(std::vector<int32_t> seats, std::vector<size_t> others = {})
    {
        // The others list holds positions in seats, not seat numbers. citizens({1, 1, 2}, {0})
        // turns the first persona of seat 1 into a non-citizen, which leaves one citizen each for
        // seats 1 and 2 and so a tie.
        for (size_t index = 0; index < seats.size(); ++index) {
            const bool other = std::find(others.begin(), others.end(), index) != others.end();
            addOn(mArena, seats[index], other ? mOtherPersonaType : mCitizenType);
        }
    }
    // A unit of seat 2 at the arena with the keywords.
    VXCard* keyworded(std::vector<int32_t> keywords)
    {
        // The card is a ship even for the persona macros, since those cases turn on the keywords
        // alone. An empty list stands for a card with neither permission nor ban.
        VXCard* card = addOn(mArena, 2, mShipType);
        card->setProperty(Card::kKeywordsKey, integerListValue(keywords));
        return card;
    }
    // Macros that compare seats expect the seat's holder card as query iterator. The player is
    // dereferenced unchecked, so the seat must exist: 1 to 3 here.
    Card* holderOf(int32_t seat) { return mGame.getPlayer(seat)->getHolderCard(); }

    VXPlayer* mSeat3 = nullptr;
    int32_t mPlanetType = 0;
    int32_t mTravelGroupType = 0;
    int32_t mCitizenType = 0;
    int32_t mOtherPersonaType = 0;
    // Replaced by freshArena before each table row, so rows must read it inside their lambdas and
    // not when the table is built.
    VXCard* mArena = nullptr;
};

TEST_F(VXMacroNodeTest, EachMacroAnswersForTheQueryIterator)
{
    // The setup and the query iterator are functions because they act on the arena of their own
    // row, which does not exist yet while the table is built. A match gives true, except for the
    // influence and citizen comparisons (20017, 20018, 20029 and 20019), which give the integer 1.
    // For 20030 the planet's owner decides, not the ship's: seat 2's ship at seat 1's planet
    // matches, and seat 1's ship at seat 2's planet does not.
    const struct {
        const char* name;
        int32_t macro;
        std::function<void()> setUp;
        std::function<const Card*()> queryIterator;
        bool matched;
        ValueData result;
    } cases[] = {
        {"nobody's card is neutral", 20006, [] {}, [&] { return mGalaxy; }, true, booleanValue(true)},
        {"nobody's card is uncontrolled", 20007, [] {}, [&] { return mGalaxy; }, true, booleanValue(true)},
        {"nobody's card is not neutral either", 20027, [] {}, [&] { return mGalaxy; }, true, booleanValue(true)},
        {"nobody's card is not controlled", 20008, [] {}, [&] { return mGalaxy; }, false, booleanValue(false)},
        {"highest influence 3, 5, 5 is tied", 20017, [&] { influence({3, 5, 5}); }, [&] { return holderOf(2); },
         false, booleanValue(false)},
        {"highest influence 3, 5", 20017, [&] { influence({3, 5}); }, [&] { return holderOf(2); }, true, integerValue(1)},
        {"highest influence 3, 5 for the other seat", 20017, [&] { influence({3, 5}); }, [&] { return holderOf(1); },
         false, booleanValue(false)},
        {"lowest influence with nobody there", 20018, [] {}, [&] { return holderOf(1); }, false, booleanValue(false)},
        {"lowest influence 4, 2, 6", 20018, [&] { influence({4, 2, 6}); }, [&] { return holderOf(2); }, true, integerValue(1)},
        {"tied highest 5, 5, 2 for the first", 20029, [&] { influence({5, 5, 2}); }, [&] { return holderOf(1); },
         true, integerValue(1)},
        {"tied highest 5, 5, 2 for the second", 20029, [&] { influence({5, 5, 2}); }, [&] { return holderOf(2); },
         true, integerValue(1)},
        {"tied highest 5, 5, 2 for the third", 20029, [&] { influence({5, 5, 2}); }, [&] { return holderOf(3); },
         false, booleanValue(false)},
        {"tied highest with a single highest", 20029, [&] { influence({3, 5}); }, [&] { return holderOf(2); },
         false, booleanValue(false)},
        {"adjacent at the same system", 20003, [] {}, [&] { return addOn(mArena, 2, mShipType); }, false, booleanValue(false)},
        {"adjacent along a lane", 20003, [&] { mGame.addEdge(900, mArena->getElementID(), mNode->getElementID(), true); },
         [&] { return mUnit; }, true, booleanValue(true)},
        {"adjacent without a lane", 20003, [] {}, [&] { return mUnit; }, false, booleanValue(false)},
        // A lane leads to the travel group itself: still not adjacent.
        {"adjacent from a travel group", 20003, [] {},
         [&] {
             // The ship stands on the group, so the group is the query iterator's location, and
             // the lane below joins it directly to the origin card's system.
             VXCard* group = addNode(2, mTravelGroupType);
             mGame.addEdge(900, mArena->getElementID(), group->getElementID(), true);
             return addOn(group, 2, mShipType);
         },
         false, booleanValue(false)},
        {"local at the same system", 20001, [] {}, [&] { return addOn(mArena, 2, mShipType); }, true, booleanValue(true)},
        {"non-local elsewhere", 20002, [] {}, [&] { return mUnit; }, true, booleanValue(true)},
        {"friendly to the acting seat", 20004, [] {}, [&] { return mUnit; }, true, booleanValue(true)},
        {"unfriendly to the acting seat", 3, [] {}, [&] { return mShip; }, true, booleanValue(true)},
        {"the current battle's system", 20015,
         [&] { mGalaxy->setProperty(20707, integerValue(mOtherNode->getElementID())); },
         [&] { return mOtherNode; }, true, booleanValue(true)},
        {"another system than the battle's", 20015,
         [&] { mGalaxy->setProperty(20707, integerValue(mOtherNode->getElementID())); }, [&] { return mNode; },
         false, booleanValue(false)},
        {"modified by an attachment", 20010, [&] { mAttachment->setProperty(Card::kCardTypeKey, integerValue(VXCard::kModificationType)); },
         [&] { return mUnit; }, true, booleanValue(true)},
        {"this card", 1, [] {}, [&] { return mEnvironment.getOriginCard(); }, true, booleanValue(true)},
        {"not this card", 1, [] {}, [&] { return mUnit; }, false, booleanValue(false)},
        {"the bearer of this card", 2, [] {}, [&] { return mArena; }, true, booleanValue(true)},
        {"not the bearer", 2, [] {}, [&] { return mNode; }, false, booleanValue(false)},
        {"the last event's card", 5, [&] { mEnvironment.setLastEventCard(mShip); }, [&] { return mShip; }, true,
         booleanValue(true)},
        {"not the last event's card", 5, [&] { mEnvironment.setLastEventCard(mShip); }, [&] { return mUnit; },
         false, booleanValue(false)},
        {"most citizens, seat 1 with two", 20019, [&] { citizens({1, 1, 2}); }, [&] { return holderOf(1); }, true,
         integerValue(1)},
        {"most citizens, not seat 2", 20019, [&] { citizens({1, 1, 2}); }, [&] { return holderOf(2); }, false,
         booleanValue(false)},
        {"most citizens tied", 20019, [&] { citizens({1, 2}); }, [&] { return holderOf(1); }, false,
         booleanValue(false)},
        {"a persona of another class is no citizen", 20019, [&] { citizens({1, 1, 2}, {0}); },
         [&] { return holderOf(1); }, false, booleanValue(false)},
        {"may deploy a persona", 20013, [] {}, [&] { return keyworded({20079}); }, true, booleanValue(true)},
        {"persona deployment forbidden over allowed", 20013, [] {}, [&] { return keyworded({20079, 20118}); },
         false, booleanValue(false)},
        {"persona deployment not allowed", 20013, [] {}, [&] { return keyworded({}); }, false, booleanValue(false)},
        {"may deploy a ship", 20014, [] {}, [&] { return keyworded({20078}); }, true, booleanValue(true)},
        {"ship deployment forbidden", 20014, [] {}, [&] { return keyworded({20078, 20119}); }, false,
         booleanValue(false)},
        {"may modify", 20011, [] {}, [&] { return keyworded({}); }, true, booleanValue(true)},
        {"may not modify", 20011, [] {}, [&] { return keyworded({20116}); }, false, booleanValue(false)},
        {"may not zap", 20012, [] {}, [&] { return keyworded({20117}); }, false, booleanValue(false)},
        {"special persona unless forbidden", 20023, [] {}, [&] { return keyworded({}); }, true, booleanValue(true)},
        {"special persona forbidden", 20023, [] {}, [&] { return keyworded({20118}); }, false, booleanValue(false)},
        {"special ship forbidden", 20024, [] {}, [&] { return keyworded({20119}); }, false, booleanValue(false)},
        {"a seat's home planet", 20016, [&] { mSeat3->setHomePlanet(mArena->getElementID()); },
         [&] { return mArena; }, true, booleanValue(true)},
        {"nobody's home planet", 20016, [] {}, [&] { return mOtherNode; }, false, booleanValue(false)},
        {"at a planet of the acting seat", 20030, [] {},
         [&] { return addOn(addNode(1, mPlanetType), 2, mShipType); }, true, booleanValue(true)},
        {"at a planet of another seat", 20030, [] {},
         [&] { return addOn(addNode(2, mPlanetType), 1, mShipType); }, false, booleanValue(false)},
        {"at a system that is no planet", 20030, [] {}, [&] { return addOn(addNode(1, mNodeType), 1, mShipType); },
         false, booleanValue(false)},
        {"played from the hand", 20028, [] {},
         [&] {
             VXCard* played = addOn(mArena, 1, mShipType);
             // This property is what marks the card as played from the hand. The next row asks
             // about mUnit, on which it has not been set.
             played->setProperty(24041, integerValue(1));
             return played;
         },
         true, booleanValue(true)},
        {"not played from the hand", 20028, [] {}, [&] { return mUnit; }, false, booleanValue(false)},
        {"macro 20000", 20000, [] {}, [&] { return mUnit; }, false, stringValue("untouched")},
        {"macro 20020 is the engine's", 20020, [] {}, [&] { return mUnit; }, false, booleanValue(false)},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A new arena keeps influence and citizens from adding up over the rows. Other changes do
        // last until the test ends, such as seat 3's home planet, the battle property on the
        // galaxy and the attachment's changed type, so a new row must not assume an untouched
        // board.
        freshArena();
        // The setup comes before the query iterator, whose function may itself add cards to the
        // arena or start from what the setup changed.
        entry.setUp();
        mEnvironment.setQueryIterator(entry.queryIterator());
        VXMacroNode node;
        node.setMacro(entry.macro);
        // The key is set for each row, including macros that have no use for a second card. Its
        // code leads to the origin card's location, which is the arena.
        node.getNodeKeyMap()[47] = std::make_unique<ValueData>(integerValue(kOriginLocationCode));
        // The marker text tells a macro that writes false from one that writes nothing: after
        // macro 20000 it must still be there.
        ValueData result = stringValue("untouched");
        EXPECT_EQ(node.evaluate(result, &mEnvironment), entry.matched);
        EXPECT_EQ(result.toString(), entry.result.toString());
        // Checked for matches and refusals alike, so an early return that skips leaving its level
        // shows up here.
        EXPECT_EQ(mEnvironment.getDepth(), 0);
    }
}

// A seat's card and the neutral seat's as the four control macros see them;
// the neutral seat's home planet is nobody's.
TEST_F(VXMacroNodeTest, TheNeutralSeatCountsAsNobody)
{
    // The flag makes this a neutral seat: a real player with an id, unlike owner 0. The difference
    // shows in macro 20027, which matches a card of nobody in the table above but must refuse a
    // card of this seat.
    VXPlayer* neutral = addPlayer(true);
    const struct {
        const char* name;
        std::function<const Card*()> card;
        // The flags stand for macros 20006, 20027, 20007 and 20008 in that order. In both rows the
        // first two are opposites, and so are the last two.
        bool neutral, notNeutral, uncontrolled, controlled;
    } cases[] = {
        {"a seat's card", [&] { return mShip; }, false, true, false, true},
        {"the neutral seat's card", [&] { return addOn(mArena, neutral->getPlayerID(), mShipType); }, true, false,
         true, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        mEnvironment.setQueryIterator(entry.card());
        // Each macro is paired with its expected answer, so one card is put to all four questions
        // without changing the environment.
        for (const auto& [macro, matched] : {std::pair{20006, entry.neutral}, std::pair{20027, entry.notNeutral},
                                             std::pair{20007, entry.uncontrolled}, std::pair{20008, entry.controlled}}) {
            SCOPED_TRACE(macro);
            VXMacroNode node;
            node.setMacro(macro);
            ValueData result;
            EXPECT_EQ(node.evaluate(result, &mEnvironment), matched);
            // For these four macros the written value must be the same yes or no as the return
            // value.
            EXPECT_EQ(result.toString(), booleanValue(matched).toString());
        }
    }

    // The same arena matched macro 20016 when it was seat 3's home. Here no other seat has been
    // given a home planet, so the refusal rests on the owner being neutral.
    neutral->setHomePlanet(mArena->getElementID());
    mEnvironment.setQueryIterator(mArena);
    VXMacroNode homePlanet;
    homePlanet.setMacro(20016);
    ValueData result;
    EXPECT_FALSE(homePlanet.evaluate(result, &mEnvironment));
}

// Node key 47 names the second card: a key that is missing or not an
// integer is traced once and answers false; a code that names no card is
// traced with the second line.
TEST_F(VXMacroNodeTest, ASecondCardThatCannotBeHadAnswersFalse)
{
    constexpr int32_t kNoCardCode = 99;
    // Three states of key 47 are tested: no entry at all, an entry of the wrong kind, and an
    // integer that leads to no card. An empty optional stands for the first.
    const std::optional<ValueData> missing;
    const std::optional<ValueData> notInteger = stringValue("target");
    const std::optional<ValueData> noCard = integerValue(kNoCardCode);
    // The trace texts end in 1 when the key could not be had and in 2 when the code gave no card,
    // so each row shows how far the macro came. The result differs too: with a key that is not an
    // integer, macros 4 and 20025 leave the marker text in place, while 20026, 20017 and 20019
    // write false.
    const struct {
        int32_t macro;
        std::optional<ValueData> key;
        const char* traced;
        const char* notTraced;
        ValueData result;
    } cases[] = {
        {4, missing, "Couldn't get target to check enemy of1", "enemy of2", booleanValue(false)},
        {20025, missing, "Couldn't get target to check Friendly To1", "friendly to2", booleanValue(false)},
        {20026, missing, "Couldn't get target to check Friendly To1", "friendly to2", booleanValue(false)},
        {20017, missing, "Couldn't get target to check influence of1", "influence of2", booleanValue(false)},
        {20018, missing, "Couldn't get target to check influence of1", "influence of2", booleanValue(false)},
        {20029, missing, "Couldn't get target to check influence of1", "influence of2", booleanValue(false)},
        {20019, missing, "Couldn't get target to check numcitizens of1", "num citizens of2", booleanValue(false)},
        {4, notInteger, "Enemy Of Macro", "to check", stringValue("untouched")},
        {20025, notInteger, "Friendly To Macro", "to check", stringValue("untouched")},
        {20026, notInteger, "Couldn't get targetCard", "friendly to2", booleanValue(false)},
        {20017, notInteger, "Has Highest Influence At Macro", "to check", booleanValue(false)},
        {20019, notInteger, "Has Most Citizens At Macro", "to check", booleanValue(false)},
        {4, noCard, "Couldn't get target to check enemy of2", nullptr, booleanValue(false)},
        {20025, noCard, "Couldn't get target to check friendly to2 99, ", nullptr, booleanValue(false)},
        {20026, noCard, "Couldn't get target to check friendly to2", nullptr, booleanValue(false)},
        {20018, noCard, "Couldn't get target to check influence of2", nullptr, booleanValue(false)},
        {20019, noCard, "Couldn't get target to check num citizens of2", nullptr, booleanValue(false)},
    };
    // The cases are told apart by their trace, so logging and debugging must be on before the
    // first node runs.
    startGeneralLog();
    mEnvironment.enableDebugging();
    // The first card is present in each row, which leaves the second card as the reason for the
    // refusal.
    mEnvironment.setQueryIterator(mUnit);
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.macro << " " << (entry.key ? entry.key->toString() : "missing"));
        VXMacroNode node;
        node.setMacro(entry.macro);
        // When the key is missing, no map entry is made; a null entry would be a different case.
        if (entry.key)
            node.getNodeKeyMap()[47] = std::make_unique<ValueData>(*entry.key);
        ValueData result = stringValue("untouched");
        // Starting from true means the check below passes only if evaluate really returned false.
        // If it threw, the variable would keep true and fail that check as well.
        bool matched = true;
        EXPECT_NO_THROW(matched = node.evaluate(result, &mEnvironment));
        EXPECT_FALSE(matched);
        EXPECT_EQ(result.toString(), entry.result.toString());
        EXPECT_EQ(mEnvironment.getDepth(), 0);
        // Taken once and kept, because taking the log empties it and two searches are made in it.
        const std::string log = takeGeneralLog();
        EXPECT_NE(log.find(entry.traced), std::string::npos) << log;
        // A null pointer must not reach find, so rows without a forbidden text skip the search.
        if (entry.notTraced) {
            EXPECT_EQ(log.find(entry.notTraced), std::string::npos) << log;
        }
    }
}

// Seat 1 controls no planet, seat 2 one, seat 3 two; a system without the
// planet keyword counts for nobody.
TEST_F(VXMacroNodeTest, FewestPlanets)
{
    planets({0, 1, 2});
    // This system belongs to seat 1 but is no planet. If it counted, seat 1 would have one like
    // seat 2, and the tie would turn the expected match for seat 2 into a refusal.
    addNode(1, mNodeType);
    // Seat 1 has the lowest count, zero, and yet does not win: a seat without planets is left out,
    // so seat 2 with one beats seat 3 with two. The last row asks about a card that is no seat's
    // holder.
    const struct {
        const Card* queryIterator;
        bool matched;
    } cases[] = {{holderOf(2), true}, {holderOf(3), false}, {holderOf(1), false}, {mUnit, false}};
    for (const auto& entry : cases) {
        mEnvironment.setQueryIterator(entry.queryIterator);
        VXMacroNode node;
        node.setMacro(20031);
        ValueData result;
        EXPECT_EQ(node.evaluate(result, &mEnvironment), entry.matched);
        // Only the truth of the result is compared here, not the kind of value written.
        EXPECT_EQ(result.getValueAsBoolean(), entry.matched);
    }
    // Seat 1 takes a planet: one each for seats 1 and 2, tied.
    addNode(1, mPlanetType);
    // The counts are now 1, 1 and 2. The lowest count is shared, so no seat has the fewest, just
    // as a tied highest influence has no winner.
    mEnvironment.setQueryIterator(holderOf(1));
    VXMacroNode node;
    node.setMacro(20031);
    ValueData result;
    EXPECT_FALSE(node.evaluate(result, &mEnvironment));
}

// Local presence asks its filter (node key 30) about the query iterator's
// location and everything at it: here, whether a ship is there.
TEST_F(VXMacroNodeTest, LocalPresenceLooksForAMatchAtTheQueryIteratorsLocation)
{
    // This query is the filter to be nested in the macro node, and its one criterion is the ship
    // type.
    VXTargetQueryNode ships;
    ships.setPile(1);
    ships.setPropValue(Card::kCardTypeKey, integerValue(VXCard::kShipType));
    // The visitor is of the plain type, so a match has to come from the other card at its
    // location. That ship belongs to seat 2, which shows that the owner plays no part in this
    // filter.
    VXCard* withShip = addNode(0, mNodeType);
    VXCard* visitor = addOn(withShip, 1, mPlainType);
    addOn(withShip, 2, mShipType);
    // The control case: a system with nothing on it but the card that is asked about.
    VXCard* alone = addOn(addNode(0, mNodeType), 1, mPlainType);
    // The filter narrows the cards it is given, as a target query does while
    // targets are sought.
    mEnvironment.setTestingPreconditions(true);
    // The last row uses the visitor again, with the ship still beside it, so its refusal can only
    // come from the absent filter.
    const struct {
        const char* name;
        const Card* queryIterator;
        bool filtered;
        bool matched;
    } cases[] = {
        {"a ship at the location", visitor, true, true},
        {"nothing of the kind there", alone, true, false},
        {"a card at no location", mHand1, true, false},
        {"no filter", visitor, false, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        mEnvironment.setQueryIterator(entry.queryIterator);
        VXMacroNode node;
        node.setMacro(20022);
        // A new tree value is made for each row because each node has its own key map. Without a
        // filter key 30 stays out of the map altogether.
        if (entry.filtered)
            node.getNodeKeyMap()[30] = treeValueOf(ships);
        ValueData result;
        EXPECT_EQ(node.evaluate(result, &mEnvironment), entry.matched);
        EXPECT_EQ(result.toString(), booleanValue(entry.matched).toString());
        // The nested filter works in the same environment, so its levels must be closed as well as
        // the macro's own.
        EXPECT_EQ(mEnvironment.getDepth(), 0);
    }
}

// The battle's system is read from the galaxy, which the rules must have.
TEST_F(VXMacroNodeTest, TheBattleMacroWithoutAGalaxyIsARuleDataError)
{
    // Clearing the id is enough to make the galaxy unavailable to the macro, although its card
    // still exists.
    mGame.setGalaxyID(0);
    mEnvironment.setQueryIterator(mNode);
    VXMacroNode node;
    node.setMacro(20015);
    ValueData result;
    // The macro raises an assertion that mentions the galaxy instead of answering false. The
    // last-action query for event 20110 treats the same lack differently: it traces a null card
    // and returns false.
    EXPECT_HV_ASSERT(node.evaluate(result, &mEnvironment), "galaxy");
}

TEST_F(VXMacroNodeTest, UnknownMacrosAreTracedByTheEngine)
{
    startGeneralLog();
    mEnvironment.enableDebugging();
    mEnvironment.setQueryIterator(mUnit);
    VXMacroNode node;
    // The game has no answer of its own for 20020, so the number travels on to the engine, whose
    // trace line must name it.
    node.setMacro(20020);
    ValueData result;
    EXPECT_FALSE(node.evaluate(result, &mEnvironment));
    EXPECT_NE(takeGeneralLog().find("Couldn't get macro! 20020"), std::string::npos);
    CardList targets = {mUnit};
    // Seeking targets is not the same as evaluating: the macro that just answered false returns
    // true here and leaves the candidate in the list.
    EXPECT_TRUE(node.getValidTargets(targets, &mEnvironment));
    EXPECT_EQ(targets, CardList{mUnit});
}

} // namespace
