/*
 * Builds small games of seats, nodes, ships and modifiers, and checks what the cards answer about
 * attributes, ownership, location, texts and saved bytes. The fixture supplies the game,
 * environment and board, and helpers that define an archetype, place a card, put one card on
 * another and install a modifier. Attribute values are cached against the game's change counter,
 * so a test that changes a card after asking it must move the counter before the new value shows.
 * Player numbers count from 1 in the order of the addPlayer calls, and addPlayer(true) adds the
 * neutral seat. Owner and controller attributes hold the holder id of a player, not the player
 * number.
 */
#include "common/all/componentfactory.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "vxcardfixture.h"

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int32_t kShip = VXCard::kShipType;
constexpr int32_t kNode = VXCard::kNodeType;

// A card that notes, when the game has it recompute its attributes, its
// element id with the acting player and the flag 19 it finds, and then
// leaves the environment changed, as a rule may.
class AttributeUpdateSpy : public VXCard
{
public:
    explicit AttributeUpdateSpy(std::vector<std::string>& notes) : mNotes(notes) {}

    // The actor and the flag are noted before they are overwritten below; noting them afterwards
    // would give the same text for each card whatever the game had passed in.
    bool updateAttributes(EvaluationEnvironment* environment) override
    {
        const Player* actor = environment->getPlayer();
        // A missing actor is written as player 0, so a note of "for 0" means that the environment
        // came without a player.
        mNotes.push_back(std::to_string(getElementID()) + " for " + std::to_string(actor ? actor->getPlayerID() : 0) +
                         (environment->getKeepAllTargets() ? " keeping" : ""));
        // These two changes are the trap: if the game handed the same environment on to the next
        // card without restoring it, that card's note would read "for 0 keeping".
        environment->setPlayer(nullptr);
        environment->setKeepAllTargets(true);
        return true;
    }

private:
    // A reference to the test's own list, shared by the spies of one test so that their notes
    // appear in the order of the calls; the list must outlive them.
    std::vector<std::string>& mNotes;
};

} // namespace

TEST_F(VXCardTest, AnAttributeIsComputedOnceUntilTheChangeCounterMoves)
{
    addPlayer();
    VXCard* ship = addNode(1, define(1, {{Card::kCardTypeKey, integerValue(kShip)}, {VXCard::kHullMaxKey, integerValue(10)}}));
    EXPECT_EQ(ship->getAttributeValue(VXCard::kHullMaxKey, nullptr), 10);
    // The modifier is installed without moving the counter, so the 10 cached by the question above
    // still answers.
    modify(ship, VXCard::kHullMaxKey, 5);
    EXPECT_EQ(ship->getAttributeValue(VXCard::kHullMaxKey, nullptr), 10);
    mGame.incrementChangeCounter();
    // 10 from the definition plus 5 from the modifier.
    EXPECT_EQ(ship->getAttributeValue(VXCard::kHullMaxKey, nullptr), 15);

    // A written integer is the cached value until the counter moves again.
    ship->setProperty(VXCard::kHullMaxKey, integerValue(7));
    EXPECT_EQ(ship->getAttributeValue(VXCard::kHullMaxKey, nullptr), 7);
    mGame.incrementChangeCounter();
    // 7 + 5 = 12: the written value has taken the place of the defined 10, while the modifier
    // stays installed and counts again once the value is recomputed.
    EXPECT_EQ(ship->getAttributeValue(VXCard::kHullMaxKey, nullptr), 12);
}

TEST_F(VXCardTest, AttributesFollowTheirKeysRules)
{
    // One row is one card: its defined properties beyond the ship type, whether it is in play, the
    // key asked for and the answer.
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, ValueData>> properties;
        bool inPlay;
        int32_t key;
        int32_t expected;
    };
    // Damage is 10 - 4 = 6, but stops at 0 where the hull of 12 exceeds 10. For 24051 a beam of 3
    // gives 6, and a cannon of 2 beside it brings the sum to 12; a disabling keyword takes its
    // weapon out. Durability in play is 4 + 2 = 6 and ignores the 9, while out of play it is 9 + 3
    // = 12 and ignores the 4. A sum of -3 reads 0 at 20649 but stays -3 at 20652.
    const std::vector<Case> cases = {
        {"damage taken", {{20649, integerValue(4)}, {20650, integerValue(10)}}, true, 20756, 6},
        {"hull above its maximum", {{20649, integerValue(12)}, {20650, integerValue(10)}}, true, 20756, 0},
        {"fire rate without value", {}, true, 20663, 1},
        {"beam alone", {{20659, integerValue(3)}}, true, 24051, 6},
        {"disabled beam", {{20659, integerValue(3)}, {Card::kKeywordsKey, integerListValue({20089})}}, true, 24051, 0},
        {"beam and cannon", {{20659, integerValue(3)}, {20660, integerValue(2)}}, true, 24051, 12},
        {"cannon with bonus rate", {{20660, integerValue(2)}, {20664, integerValue(2)}}, true, 24051, 12},
        {"missile and torpedo", {{20658, integerValue(2)}, {20657, integerValue(1)}}, true, 24051, 6},
        {"disabled missile and torpedo",
         {{20658, integerValue(2)}, {20657, integerValue(1)}, {Card::kKeywordsKey, integerListValue({20091, 20090})}},
         true, 24051, 0},
        {"shields and hull", {{20649, integerValue(4)}, {20653, integerValue(2)}}, true, 20718, 6},
        {"durability in play", {{20649, integerValue(4)}, {20653, integerValue(2)}, {20650, integerValue(9)}}, true,
         24052, 6},
        {"durability out of play", {{20649, integerValue(4)}, {20650, integerValue(9)}, {20654, integerValue(3)}},
         false, 24052, 12},
        {"negative sum", {{20649, integerValue(-3)}}, true, 20649, 0},
        {"negative allowed", {{20652, integerValue(-3)}}, true, 20652, -3},
        {"not in a fleet", {{20642, integerValue(5)}}, true, 24037, 0},
        {"other key", {{24999, integerValue(8)}}, true, 24999, 8},
    };
    addPlayer();
    // Runs on across the rows so that each archetype has its own card number within set 1; a
    // repeated number would let two rows claim the same definition.
    int32_t number = 1;
    for (const Case& entry : cases) {
        auto archetype = std::make_unique<VXArchetype>();
        // A copy, because the table is const and the ship type still has to be added to the row's
        // properties.
        std::vector<std::pair<int32_t, ValueData>> properties = entry.properties;
        properties.emplace_back(Card::kCardTypeKey, integerValue(kShip));
        auto data = std::make_unique<FormatSpecificData>();
        data->setProperty(Archetype::kSetKey, integerValue(1));
        data->setProperty(Archetype::kCardNumberKey, integerValue(number++));
        for (const auto& [key, value] : properties)
            data->setProperty(key, value);
        archetype->setFormatSpecificData(std::move(data));
        // The set and card number have to be in the data before the id is computed, and the id has
        // to be there before the archetype goes into the cache.
        archetype->computeArchetypeID();
        ASSERT_TRUE(ArchetypeDB::instance().addToCache(archetype.get()));
        // The archetype is released only after the cache has accepted it; had the assertion above
        // returned from the test, the unique_ptr would still have deleted it.
        VXCard* card = addCard(1, archetype.release()->getArchetypeID());
        card->setInPlay(entry.inPlay);
        // An expectation, not an assertion, so one wrong row is reported by its name and the rows
        // after it still run.
        EXPECT_EQ(card->getAttributeValue(entry.key, nullptr), entry.expected) << entry.name;
    }
}

// The keys of the latest modifier take the last one installed, 20767 the
// last that is not 0; the counting keys read the card's id, its owner's hand
// and the ships around it that the neutral seat does not control.
TEST_F(VXCardTest, LatestKeysTakeTheLastModifierAndCountingKeysLookAround)
{
    addPlayer();
    addPlayer();
    addPlayer(true);
    const int32_t shipType = define(1, {{Card::kCardTypeKey, integerValue(kShip)}});
    VXCard* node = addNode(0, define(2, {{Card::kCardTypeKey, integerValue(kNode)}}));
    VXCard* ship = addOn(node, 1, shipType);
    addOn(node, 2, shipType);
    // This ship belongs to the neutral seat and the next card is no ship, so neither may enter the
    // count of 2 that the node gives at the end.
    addOn(node, 3, shipType);
    addOn(node, 1, define(3, {{Card::kCardTypeKey, integerValue(20014)}}));
    // Cards made with archetype id 0 have no definition, yet they count as cards in the hand.
    for (int32_t card = 0; card < 2; ++card)
        addCard(1, 0)->moveTo(mGame.getPlayer(1)->getPlayArea()->getHand(), kPlayAreaContainmentType);
    // 3 and then 5 must read 5; adding them up would give 8.
    modify(ship, 20678, 3);
    modify(ship, 20678, 5);
    modify(ship, 20767, 4);
    // The later 0 would win under the plain rule of the last modifier; for this key it is passed
    // over and the 4 before it answers.
    modify(ship, 20767, 0);
    mGame.incrementChangeCounter();
    EXPECT_EQ(ship->getAttributeValue(20678, nullptr), 5);
    EXPECT_EQ(ship->getAttributeValue(20767, nullptr), 4);
    EXPECT_EQ(ship->getAttributeValue(574, nullptr), ship->getElementID());
    EXPECT_EQ(ship->getAttributeValue(757, nullptr), 2);
    // No seat has the number 9, so there is no hand to count and the answer is 0.
    EXPECT_EQ(addCard(9, shipType)->getAttributeValue(757, nullptr), 0) << "no owner";
    EXPECT_EQ(node->getAttributeValue(20719, nullptr), 2) << "the ships of players 1 and 2";
}

TEST_F(VXCardTest, AShipGainsHalfItsFleetsBestLeadershipPerShot)
{
    addPlayer();
    VXCard* node = addNode(1, define(1, {{Card::kCardTypeKey, integerValue(kNode)}}));
    VXCard* ship = addOn(node, 1, define(2, {{Card::kCardTypeKey, integerValue(kShip)}, {20659, integerValue(3)}}));
    // The weaker leader joins first: neither the first leader (3 gives 1) nor
    // the sum (8 gives 4) is the best one's half.
    VXCard* weaker = addOn(node, 1, define(3, {{Card::kCardTypeKey, integerValue(20014)}, {20642, integerValue(3)}}));
    VXCard* best = addOn(node, 1, define(4, {{Card::kCardTypeKey, integerValue(20014)}, {20642, integerValue(5)}}));
    // The fleet begins with the ship alone and is looked up by the id returned; the leaders join
    // afterwards, so the bonus has to come from members added later as well.
    const int32_t fleetID = mGame.addEnittyToNewFleet(ship, node, 1, false);
    auto* fleet = static_cast<VXFleet*>(mGame.getPlayElement(fleetID));
    fleet->addEntity(weaker);
    fleet->addEntity(best);
    // Half of the best leadership, 5, in whole numbers is 2.
    EXPECT_EQ(ship->getAttributeValue(VXCard::kFleetLeadershipBonusKey, nullptr), 2);
    // The beam of 3 alone is worth 6. The bonus of 2 raises the shot to 5, and as the beam counts
    // twice the result is 10.
    EXPECT_EQ(ship->getAttributeValue(VXCard::kCombatStrengthKey, nullptr), 6 + 2 * 2);
}

// The first part must run before the neutral seat is added, because the same kinds of card get
// other answers once that seat exists.
TEST_F(VXCardTest, OwnerAndControllerFallBackToTheNeutralPlayer)
{
    const int32_t plain = define(1, {{Card::kCardTypeKey, integerValue(kShip)}});
    const int32_t neutralKind =
        define(2, {{Card::kCardTypeKey, integerValue(kShip)}, {Card::kKeywordsKey, integerListValue({20142})}});
    const int32_t node = define(3, {{Card::kCardTypeKey, integerValue(kNode)}});
    const int32_t ownedNode = define(4, {{Card::kCardTypeKey, integerValue(kNode)}, {20619, integerValue(555)}});
    addPlayer();
    addPlayer();

    // Without a neutral seat.
    VXCard* lonely = addCard(9, plain);
    // With no neutral seat to fall back to, the card keeps the number it was added with, though no
    // such player sits in the game, and no controller is written on it.
    EXPECT_EQ(lonely->getControllerPlayerID(), 9);
    EXPECT_FALSE(lonely->hasProperty(VXCard::kControllerKey));
    EXPECT_EQ(addCard(0, node)->getAttributeValue(VXCard::kOwnerKey, nullptr), 0);

    addPlayer(true);
    // The neutral seat is the third player added, hence number 3.
    const int32_t neutralHolder = holderID(3);
    struct Case {
        const char* name;
        int32_t playerID;
        int32_t archetypeID;
        int32_t owner;
    };
    // The keyword 20142 hands even a unit of player 2 to the neutral seat. A node follows the
    // player it was added for, and without one a stored owner goes before the neutral seat; the
    // 555 comes back as it was stored.
    const std::vector<Case> cases = {
        {"a unit of player 2", 2, plain, holderID(2)},
        {"a Neutral unit of player 2", 2, neutralKind, neutralHolder},
        {"a unit of no player", 0, plain, neutralHolder},
        {"a node of player 1", 1, node, holderID(1)},
        {"a node without owner", 0, node, neutralHolder},
        {"a node with a stored owner", 0, ownedNode, 555},
    };
    for (const Case& entry : cases) {
        VXCard* card = addCard(entry.playerID, entry.archetypeID);
        EXPECT_EQ(card->getAttributeValue(VXCard::kOwnerKey, nullptr), entry.owner) << entry.name;
    }
    EXPECT_EQ(addCard(2, plain)->getControllerPlayerID(), 2);
    // The same kind of card as the lonely one above, but now the neutral seat takes it: the
    // attribute gives the seat's holder id and getControllerPlayerID gives its number, 3.
    VXCard* stray = addCard(9, plain);
    EXPECT_EQ(stray->getAttributeValue(VXCard::kControllerKey, nullptr), neutralHolder);
    EXPECT_EQ(stray->getControllerPlayerID(), 3);
}

// A plain comparison would fail here. The list of 20015 and 20013 matches 20017 and 25, which it
// does not contain, and does not match 20013, which it does.
TEST_F(VXCardTest, CardTypesMatchByTheGamesRules)
{
    const ValueData shipModification = integerListValue({20015, 20013});
    const ValueData persona = integerValue(20014);
    // A bare card without game or definition is enough, since the type to match is passed in and
    // not read from the card.
    VXCard card;
    EXPECT_TRUE(card.matchesCardType(20017, &shipModification));
    EXPECT_FALSE(card.matchesCardType(20013, &shipModification));
    EXPECT_TRUE(card.matchesCardType(25, &shipModification));
    EXPECT_TRUE(card.matchesCardType(20017, &persona));
    EXPECT_TRUE(card.matchesCardType(20014, &persona));
    EXPECT_FALSE(card.matchesCardType(20015, &persona));
    // Without a type value nothing matches, not even 25, which the list above satisfied.
    EXPECT_FALSE(card.matchesCardType(25, nullptr));
}

TEST_F(VXCardTest, LocationConditionsLookAtTheNodeOrTravelGroup)
{
    addPlayer();
    addPlayer();
    const int32_t ship = define(1, {{Card::kCardTypeKey, integerValue(kShip)}});
    // The three things that set the nodes apart are their keywords, their system type and the
    // player they are added for; the number must differ from node to node to give each its own
    // definition.
    const auto nodeOf = [this](int32_t number, std::vector<int32_t> keywords, int32_t systemType, int32_t playerID) {
        return addNode(playerID, define(number, {{Card::kCardTypeKey, integerValue(kNode)},
                                                 {Card::kKeywordsKey, integerListValue(keywords)},
                                                 {VXCard::kSystemTypeKey, integerValue(systemType)}}));
    };
    VXCard* artifactPlanet = nodeOf(2, {20085}, 20002, 1);
    VXCard* vexhall = nodeOf(3, {}, 20005, 0);
    VXCard* minorPlanet = nodeOf(4, {20085, 20067}, 20004, 2);
    VXCard* industrialPlanet = nodeOf(6, {20085}, 20003, 1);
    VXCard* group = addNode(1, define(5, {{Card::kCardTypeKey, integerValue(VXCard::kTravelGroupType)}}));

    VXCard* atArtifact = addOn(artifactPlanet, 1, ship);
    VXCard* atVexhall = addOn(vexhall, 1, ship);
    VXCard* atMinor = addOn(minorPlanet, 1, ship);
    VXCard* atIndustrial = addOn(industrialPlanet, 1, ship);
    VXCard* travelling = addOn(group, 1, ship);
    // Added to the game but put on no node, so it has no location at all.
    VXCard* nowhere = addCard(1, ship);

    struct Case {
        VXCard* card;
        int32_t condition;
        bool expected;
    };
    // Several conditions are asked where they hold and where they fail: 20003 holds at
    // artifactPlanet but not at vexhall, 20006 at artifactPlanet but not at minorPlanet, 20010 at
    // industrialPlanet but not at artifactPlanet. 20002 holds for the ship in the travel group.
    // The number 20099 is refused, and a card without a location fails 20005.
    const std::vector<Case> cases = {
        {travelling, 20002, true},   {atArtifact, 20002, false}, {atArtifact, 20003, true},
        {atVexhall, 20003, false},   {atVexhall, 20004, true},   {atArtifact, 20005, true},
        {travelling, 20005, false},  {atArtifact, 20006, true},  {atMinor, 20006, false},
        {atVexhall, 20007, true},    {atVexhall, 20008, false},  {atArtifact, 20008, true},
        {atArtifact, 20009, true},   {atMinor, 20011, true},     {atMinor, 20012, true},
        {atIndustrial, 20010, true}, {atArtifact, 20010, false}, {atIndustrial, 20011, false},
        {atArtifact, 20012, false},  {atArtifact, 20099, false}, {nowhere, 20005, false},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(entry.card->checkLocationCondition(entry.condition), entry.expected)
            << entry.card->getElementID() << " " << entry.condition;
    EXPECT_EQ(atMinor->getLocationCard(), minorPlanet);
    // A card that lies on nothing gives null, so callers have to check before they use the result.
    EXPECT_EQ(nowhere->getLocationCard(), nullptr);
}

TEST_F(VXCardTest, EveryPlayerHasAnInfluenceEntryAtANode)
{
    addPlayer();
    addPlayer();
    addPlayer(true);
    VXCard* node = addNode(0, define(1, {{Card::kCardTypeKey, integerValue(kNode)}}));
    // Players without influence are listed with 0, the neutral seat among them, so a reader of the
    // map finds every seat.
    EXPECT_EQ(node->getInfluenceMap(nullptr), (std::map<int32_t, int32_t>{{1, 0}, {2, 0}, {3, 0}}));
    const int32_t envoy = define(2, {{Card::kCardTypeKey, integerValue(20014)}, {VXCard::kInfluenceKey, integerValue(2)}});
    addOn(node, 2, envoy);
    addOn(node, 2, envoy);
    // Two envoys of 2 add up to 4 for their player; the entries of the others stay at 0.
    EXPECT_EQ(node->getInfluenceMap(&mEnvironment), (std::map<int32_t, int32_t>{{1, 0}, {2, 4}, {3, 0}}));
    // An envoy is no node, and its map is empty, not filled with zeros.
    EXPECT_TRUE(addCard(1, envoy)->getInfluenceMap(nullptr).empty());
}

TEST_F(VXCardTest, TheGameRecomputesItsCardsAndCountsAChange)
{
    addPlayer();
    VXCard* ship = addNode(1, define(1, {{Card::kCardTypeKey, integerValue(kShip)}, {VXCard::kHullMaxKey, integerValue(10)}}));
    // Taken before the update so that the test can tell one step of the counter from none or
    // several.
    const int32_t counter = mGame.getChangeCounter();
    EXPECT_EQ(ship->getAttributeValue(VXCard::kHullMaxKey, nullptr), 10);
    modify(ship, VXCard::kHullMaxKey, 1);
    mGame.updateAttributes(&mEnvironment);
    EXPECT_EQ(mGame.getChangeCounter(), counter + 1);
    // The test never moves the counter itself: the step made by the update is what drops the
    // cached 10 and lets the modifier count, 10 + 1.
    EXPECT_EQ(ship->getAttributeValue(VXCard::kHullMaxKey, nullptr), 11);

    VXCard* typeless = addNode(1, define(2, {}));
    // Updating a card without a type directly runs into the assertion on cardTypeValue.
    EXPECT_HV_ASSERT(typeless->updateAttributes(nullptr), "cardTypeValue");
    // The authority of a networked match shows nothing and reads no shown
    // attributes; a standalone authority shows its own board and does.
    mGame.setServerMode(true);
    mGame.setStandaloneGame(true);
    EXPECT_HV_ASSERT(typeless->updateAttributes(nullptr), "cardTypeValue");
    mGame.setStandaloneGame(false);
    // The card still has no type, but with server mode on and standalone off the update returns
    // true without reaching the assertion.
    EXPECT_TRUE(typeless->updateAttributes(nullptr));
}

// Each card recomputes for the player who controls it, in the environment
// as it was given; cards without a definition or a card type are left
// alone.
TEST_F(VXCardTest, EachCardRecomputesForItsControllerInTheGivenEnvironment)
{
    addPlayer();
    addPlayer();
    std::vector<std::string> notes;
    const int32_t ship = define(1, {{Card::kCardTypeKey, integerValue(kShip)}});
    const int32_t typeless = define(2, {});
    // Makes a spy that belongs to player 1 and lies in play on the board; archetype id 0 leaves it
    // without a definition.
    auto addSpy = [&](int32_t archetypeID) {
        auto* spy = new AttributeUpdateSpy(notes);
        spy->addCardToGameForPlayer(&mGame, 1);
        if (archetypeID != 0)
            spy->setArchetypeID(archetypeID);
        spy->moveTo(mBoard, kPlayAreaContainmentType);
        spy->setInPlay(true);
        return spy;
    };
    AttributeUpdateSpy* taken = addSpy(ship);
    // The card was added for player 1 but is now controlled by player 2, so the note shows whether
    // the game acts for the controller or for the player it was added for.
    taken->setProperty(VXCard::kControllerKey, integerValue(holderID(2)));
    AttributeUpdateSpy* own = addSpy(ship);
    // This spy has no definition and the next one no card type; a note from either would make the
    // list below too long.
    addSpy(0);
    addSpy(typeless);
    mEnvironment.setPlayer(mGame.getPlayer(1));

    mGame.updateAttributes(&mEnvironment);
    // The second note names player 1 and lacks "keeping", although the first spy cleared the
    // player and set the flag: its changes were undone before the next card's turn.
    EXPECT_EQ(notes, (std::vector<std::string>{std::to_string(taken->getElementID()) + " for 2",
                                               std::to_string(own->getElementID()) + " for 1"}));
    // The caller's environment comes back as it was given, despite what the last spy did to it.
    EXPECT_EQ(mEnvironment.getPlayer(), mGame.getPlayer(1));
    EXPECT_FALSE(mEnvironment.getKeepAllTargets());
}

TEST_F(VXCardTest, TheCurrentTurnIsWrittenOnTheGalaxy)
{
    VXCard* galaxy = addNode(0, define(1, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}}));
    // The turn is set once while the game has no galaxy yet, which has to work too; the second
    // call finds the galaxy and writes the 4 on it.
    mGame.setTurnNumber(3);
    mGame.setGalaxyID(galaxy->getElementID());
    mGame.setTurnNumber(4);
    EXPECT_EQ(mGame.getGalaxy(), galaxy);
    EXPECT_EQ(galaxy->getAttributeValue(20697, nullptr), 4);
    EXPECT_EQ(mGame.getTurnNumber(), 4);
}

TEST_F(VXCardTest, CardsAndModifiersRoundTripThroughTheFactory)
{
    addPlayer();
    VXCard* card = addNode(1, define(1, {{Card::kCardTypeKey, integerValue(kShip)}}));
    card->addQueuedAction(10001, card->getElementID());
    // The same action is queued twice so that a queue which dropped duplicates on saving or
    // loading would show up in the bytes.
    card->addQueuedAction(10001, card->getElementID());
    card->addQueuedAction(30, 7);
    modify(card, VXCard::kHullMaxKey, 2);

    auto withSecondary = std::make_unique<VXAttributeModifier>();
    withSecondary->setGame(&mGame);
    withSecondary->setModifierType(kStaticAttributeModifierType);
    const ValueData amount = integerValue(3);
    const ValueData secondary = stringValue("second");
    ASSERT_TRUE(withSecondary->setup(card, nullptr, VXCard::kBeamKey, &amount, &secondary, &mEnvironment));
    auto withoutSecondary = std::make_unique<VXAttributeModifier>();
    withoutSecondary->setGame(&mGame);
    withoutSecondary->setModifierType(kStaticAttributeModifierType);
    ASSERT_TRUE(withoutSecondary->setup(card, nullptr, VXCard::kBeamKey, &amount, nullptr, &mEnvironment));
    EXPECT_EQ(withSecondary->getSecondaryValue().getValueAsString(), "second");
    // A modifier set up without a secondary value still has one to read, and it is of the boolean
    // kind.
    EXPECT_TRUE(withoutSecondary->getSecondaryValue().isBooleanValue());

    // Each object is archived, created anew by its class id, read back and archived again. Equal
    // bytes mean that whatever the stream carries survived the trip, without a getter for each
    // field.
    for (const PersistentComponent* original :
         std::initializer_list<const PersistentComponent*>{card, withSecondary.get(), withoutSecondary.get()}) {
        const std::vector<uint8_t> bytes = archiveBytes(*original);
        std::unique_ptr<PersistentComponent> copy(ComponentFactory::instance().create(original->getClassID()));
        ASSERT_EQ(copy->getClassID(), original->getClassID());
        // The game gives a restored element its id.
        auto* element = dynamic_cast<PlayElement*>(copy.get());
        element->setGame(&mGame);
        element->setElementID(dynamic_cast<const PlayElement*>(original)->getElementID());
        BinaryStream stream;
        load(stream, bytes);
        ASSERT_TRUE(copy->reconstructComponentFromData(stream)) << original->getClassName();
        EXPECT_EQ(archiveBytes(*copy), bytes) << original->getClassName();
    }
    // Equal bytes would not show a value that is read into the wrong place and written back from
    // there, so the secondary value is also asked for by its getter, here on a copy given neither
    // game nor id.
    auto* restored = static_cast<VXAttributeModifier*>(ComponentFactory::instance().create(VXAttributeModifier::kClassID));
    std::unique_ptr<VXAttributeModifier> owned(restored);
    BinaryStream stream;
    load(stream, archiveBytes(*withSecondary));
    ASSERT_TRUE(owned->reconstructComponentFromData(stream));
    EXPECT_EQ(owned->getSecondaryValue().getValueAsString(), "second");
}

TEST_F(VXCardTest, ACardStreamCarriesAHeaderOfItsClassPerClassLevel)
{
    addPlayer();
    VXCard* card = addCard(1, define(1, {}));
    const std::vector<uint8_t> bytes = archiveBytes(*card);
    const std::vector<uint8_t> header = compactInteger(20001) + compactInteger(5);
    // Keeps the range below inside the bytes, and asks for some content after the three headers.
    ASSERT_GT(bytes.size(), 3 * header.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 3 * header.size()), header + header + header);
}

// A recorded source comes first, then the source of the first dynamic keyword
// modifier whose value is the keyword. Asking changes nothing of the card.
TEST_F(VXCardTest, AKeywordComesFromItsRecordedSourceElseTheCardItself)
{
    addPlayer();
    VXCard* card = addCard(1, define(1, {{Card::kCardTypeKey, integerValue(kShip)}}));
    VXCard* giver = addNode(1, define(2, {{Card::kCardTypeKey, integerValue(kShip)}}));
    // The bytes and the modified keys are taken before the question, so that a lookup which left
    // an entry behind on the card would be noticed.
    const std::vector<uint8_t> bytes = archiveBytes(*card);
    const std::vector<int32_t> keys = card->getModifiedKeys();
    EXPECT_EQ(card->getKeywordSourceID(20075, nullptr), card->getElementID());
    EXPECT_EQ(archiveBytes(*card), bytes);
    EXPECT_EQ(card->getModifiedKeys(), keys);
    card->addPair(giver->getElementID(), 20075);
    EXPECT_EQ(card->getKeywordSourceID(20075, nullptr), giver->getElementID());
    // The recorded pair answers for its own keyword only; 20064 has no source yet and falls back
    // to the card.
    EXPECT_EQ(card->getKeywordSourceID(20064, nullptr), card->getElementID());

    VXCard* first = addNode(1, define(3, {{Card::kCardTypeKey, integerValue(kShip)}}));
    VXCard* second = addNode(1, define(4, {{Card::kCardTypeKey, integerValue(kShip)}}));
    // The second source gives two keywords. One of them, 20075, already has a recorded source,
    // which sets the two ways of finding a source against each other.
    const struct {
        VXCard* source;
        int32_t keyword;
    } given[] = {{first, 20064}, {second, 20104}, {second, 20075}};
    for (const auto& entry : given) {
        modify(card, Card::kDynamicKeywordKey, entry.keyword, entry.source);
        // Out of play the card computes no keyword: the modifier is given the
        // value it would compute.
        card->getModifiers(Card::kDynamicKeywordKey).back()->setLastValue(entry.keyword);
    }
    EXPECT_EQ(card->getKeywordSourceID(20064, nullptr), first->getElementID());
    // The first modifier carries 20064, so the search has to go past it to the one whose value is
    // 20104.
    EXPECT_EQ(card->getKeywordSourceID(20104, nullptr), second->getElementID());
    // The recorded giver still wins over the modifier that the second source has installed for the
    // same keyword.
    EXPECT_EQ(card->getKeywordSourceID(20075, nullptr), giver->getElementID());
    EXPECT_EQ(card->getKeywordSourceID(20085, nullptr), card->getElementID());
}

TEST_F(VXCardTest, TheGalaxyIsNamedInPlainTextAndCardsDescribeTheirController)
{
    addPlayer();
    VXCard* galaxy = addCard(0, define(1, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)},
                                           {Card::kTitleKey, stringValue("Galaxy")}}));
    VXCard* ship = addCard(1, define(2, {{Card::kCardTypeKey, integerValue(kShip)}, {Card::kTitleKey, stringValue("Lancer")}}));
    std::string text;
    EXPECT_EQ(galaxy->getNameMarkup(text), "Galaxy");
    EXPECT_NE(ship->getNameMarkup(text).find("<cardtitle"), std::string::npos);
    // A galaxy's name from a map or a saved game stays text.
    VXCard* read = addCard(0, define(3, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)},
                                         {Card::kTitleKey, stringValue("<img src=\"/dev/zero\">Rim & co")}}));
    // The angle brackets become entities, so the name cannot open a tag; the quotes and the single
    // & stay as they are.
    EXPECT_EQ(read->getNameMarkup(text), "&lt;img src=\"/dev/zero\"&gt;Rim & co");
    EXPECT_EQ(ship->describe(text), "Title: Lancer Card #" + std::to_string(ship->getElementID()) +
                                        " Instance of archetype 1000002, controllingPlayer: 1");
    // Archetype id 0 gives a card without a definition, which has no title or type to describe.
    EXPECT_EQ(addCard(1, 0)->describe(text), "(unloaded card)");
}

// A node shows the icon, game text and lore of the first star system it
// holds, past any card before it; without one, and on any other card, the
// card's own values answer.
TEST_F(VXCardTest, ANodeTellsTheTextsOfItsFirstStarSystem)
{
    const auto defineWithTexts = [](int32_t number, int32_t type, const std::string& name) {
        return define(number, {{Card::kCardTypeKey, integerValue(type)},
                               {630, stringValue(name + " text")},
                               {643, stringValue(name + " lore")}});
    };
    const int32_t nodeType = defineWithTexts(1, kNode, "node");
    VXCard* node = addCard(0, nodeType);
    VXCard* bare = addCard(0, nodeType);
    VXCard* ship = addCard(0, defineWithTexts(2, kShip, "ship"));
    // The ship goes in first, so a lookup that took the first card of any type would return its
    // texts.
    ship->moveTo(node, kBorneContainmentType);
    VXCard* first = addCard(0, defineWithTexts(3, VXCard::kStarSystemType, "first"));
    first->moveTo(node, kBorneContainmentType);
    // A second star system tells the first one from the last one found.
    addCard(0, defineWithTexts(4, VXCard::kStarSystemType, "second"))->moveTo(node, kBorneContainmentType);

    for (const auto& [key, suffix] : {std::pair{630, " text"}, std::pair{643, " lore"}}) {
        ValueData value;
        ASSERT_TRUE(node->getProperty(key, value)) << key;
        EXPECT_EQ(value.getValueAsString(), std::string("first") + suffix);
        ASSERT_TRUE(bare->getProperty(key, value)) << key;
        EXPECT_EQ(value.getValueAsString(), std::string("node") + suffix);
        // The ship lies in the same node but keeps its own texts; borrowing from a star system is
        // for nodes alone.
        ASSERT_TRUE(ship->getProperty(key, value)) << key;
        EXPECT_EQ(value.getValueAsString(), std::string("ship") + suffix);
    }
    // The icon is the definition's picture: a node's follows its system
    // type, a star system's its own picture.
    ValueData nodeIcon;
    ValueData systemIcon;
    ValueData bareIcon;
    ASSERT_TRUE(node->getProperty(300, nodeIcon));
    ASSERT_TRUE(first->getProperty(300, systemIcon));
    ASSERT_TRUE(bare->getProperty(300, bareIcon));
    // The definitions name no picture, so the test compares the icons with each other: the node's
    // equals its first system's and differs from that of the same kind of node left empty.
    EXPECT_EQ(nodeIcon.getValueAsString(), systemIcon.getValueAsString());
    EXPECT_NE(nodeIcon.getValueAsString(), bareIcon.getValueAsString());
    ValueData type;
    // The card type is not borrowed: a node that holds a star system still says that it is a node.
    ASSERT_TRUE(node->getProperty(Card::kCardTypeKey, type));
    EXPECT_EQ(type.getValueAsInteger(), kNode);
}

// Removing what a source installed leaves the control it gave: a card taken
// over stays with its new controller until the control itself is undone.
TEST_F(VXCardTest, RemovingASourcesModifiersKeepsItsControl)
{
    addPlayer();
    addPlayer();
    VXCard* ship = addNode(1, define(1, {{Card::kCardTypeKey, integerValue(kShip)}}));
    VXCard* source = addNode(2, define(2, {{Card::kCardTypeKey, integerValue(kShip)}}));
    // The source is passed to setup so that the modifier can later be found by it. A failed
    // assertion in here leaves only the lambda, not the test.
    const auto install = [&](int32_t key, int32_t amount) {
        auto* modifier = new VXAttributeModifier;
        modifier->setGame(&mGame);
        modifier->setModifierType(kStaticAttributeModifierType);
        const ValueData value = integerValue(amount);
        ASSERT_TRUE(modifier->setup(source, nullptr, key, &value, nullptr, &mEnvironment));
        ship->addModifier(key, modifier, &mEnvironment);
    };
    install(VXCard::kBeamKey, 3);
    // The controller is set by its holder id, the same form in which it is read back below.
    install(VXCard::kControllerKey, holderID(2));
    mGame.incrementChangeCounter();
    EXPECT_EQ(ship->getAttributeValue(VXCard::kBeamKey, nullptr), 3);
    EXPECT_EQ(ship->getAttributeValue(VXCard::kControllerKey, nullptr), holderID(2));
    ship->removeModifiersFromAllKeys(source, false);
    // Without this step the 3 cached above would still answer, and the removal would seem to have
    // done nothing.
    mGame.incrementChangeCounter();
    // The definition gives no beam, so nothing is left once the modifier is gone.
    EXPECT_EQ(ship->getAttributeValue(VXCard::kBeamKey, nullptr), 0);
    EXPECT_EQ(ship->getAttributeValue(VXCard::kControllerKey, nullptr), holderID(2));
}
