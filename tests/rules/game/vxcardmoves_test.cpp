/*
 * Checks what follows when cards move, change properties or enter play: the display notices the
 * game queues, fleet membership, the hosts of modifications and the in-play flag. The fixture
 * builds three seats and a small map, and cardIn places cards without leaving notices behind.
 * Tests then act through calls such as moveToElement or attachTo and compare the queued notices in
 * order. Reading them through takeShown empties the queue, so a comparison covers just what
 * happened since the last read or deletion.
 */
#include "common/all/propertyset.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "vxcardfixture.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr int32_t kInBattleKey = 20708;
constexpr int32_t kPlaySequenceKey = 20755;
constexpr int32_t kCardsDitchedKey = 20745;

using Shown = std::vector<std::vector<int32_t>>;

// The fleet bookkeeping's notices, which the fleet tests pin.
constexpr int32_t kFleetNotices[] = {20002, 20003, 20006, 20007, 20008, 20012, 20013};

// The shown actions without the generic property notices (104) and the
// fleet notices.
Shown boardNotices(Game& game)
{
    Shown shown = takeShown(game);
    // The first number is the notice's type. The rest keep their order, so callers can compare
    // whole sequences.
    std::erase_if(shown, [](const std::vector<int32_t>& action) {
        return action[0] == 104
               || std::find(std::begin(kFleetNotices), std::end(kFleetNotices), action[0]) != std::end(kFleetNotices);
    });
    return shown;
}

} // namespace

// Seats 1 (this client's) and 2 and the neutral seat 3, a node, a black hole
// and unit, modification and plain card definitions.
class VXCardMovesTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        addPlayer();
        addPlayer();
        addPlayer(true);
        mNodeType = define(20, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        // Player 0 has no seat here, so the map's nodes belong to none of the players, whose ids
        // run from 1 to 3.
        mNode = addNode(0, mNodeType);
        mOtherNode = addNode(0, mNodeType);
        mBlackHole = addNode(0, mNodeType);
        // The black hole shares the other nodes' definition; this id is what makes the game treat
        // it differently.
        mGame.setBlackHoleID(mBlackHole->getElementID());
        mShipType = define(21, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                {VXCard::kHullMaxKey, integerValue(9)},
                                {VXCard::kShieldsMaxKey, integerValue(4)}});
        mModificationType = define(22, {{Card::kCardTypeKey, integerValue(VXCard::kModificationType)}});
        mPlainType = define(23, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}});
        mGame.deleteDisplayActions();
    }

    PlayerPlayArea* areaOf(int32_t playerID) { return mGame.getPlayer(playerID)->getPlayArea(); }
    PlayArea* limboOf(int32_t playerID)
    {
        // The limbo belongs to VXPlayer; the downcast holds because addPlayer creates each seat as
        // one.
        return static_cast<VXPlayer*>(mGame.getPlayer(playerID))->getDeploymentLimbo();
    }
    // A card of the player put into the element without notices.
    VXCard* cardIn(PlayElement* container, int32_t playerID, int32_t archetypeID)
    {
        VXCard* card = addCard(playerID, archetypeID);
        // The deletion below empties the whole queue, including notices pending from before the
        // call, so read those first. The card is not set in play here.
        card->moveTo(container, kPlayAreaContainmentType);
        mGame.deleteDisplayActions();
        return card;
    }
    int32_t fleetOf(VXCard* card) { return card->getIntegerProperty(VXCard::kFleetKey); }

    int32_t mNodeType = 0;
    int32_t mShipType = 0;
    int32_t mModificationType = 0;
    int32_t mPlainType = 0;
    VXCard* mNode = nullptr;
    VXCard* mOtherNode = nullptr;
    VXCard* mBlackHole = nullptr;
};

TEST_F(VXCardMovesTest, MovesTellTheBoardWhatLeftAndEnteredHandsPilesAndTheMap)
{
    struct Case {
        const char* name;
        int32_t playerID;
        bool serverMode;
        // Where the card starts and where it goes.
        std::function<PlayElement*()> from;
        std::function<PlayElement*()> to;
        int32_t archetypeID;
        // A card the seat's deck brought into the match, which the discard
        // pile's count counts; a unit built in the match is none.
        bool deckCard;
        // The expected notices, with the card's id written as 0.
        Shown expected;
        // A card moved to its owner's hand, deck or discard pile, or into
        // the black hole, leaves play.
        bool staysInPlay;
    };
    // In the 103 rows the numbers are seat, key and value after the move: the hand's count under
    // 757 is 1 once a card arrives and 0 once it leaves. Types 98 and 99 appear for the local seat
    // 1, and not in server mode. Under 24003 a built unit leaves the discard count at 0, while a
    // deck card raises it to 1.
    const Case cases[] = {
        {"the local hand to a node", 1, false, [&] { return areaOf(1)->getHand(); }, [&] { return mNode; },
         mPlainType, false, {{98, 0}, {103, 1, 757, 0}}, true},
        {"the deck to the hand", 1, false, [&] { return areaOf(1)->getDrawDeck(); },
         [&] { return areaOf(1)->getHand(); }, mPlainType, false, {{99, 0}, {103, 1, 757, 1}, {103, 1, 4083, 0}}, false},
        {"the deck to the hand on a server", 1, true, [&] { return areaOf(1)->getDrawDeck(); },
         [&] { return areaOf(1)->getHand(); }, mPlainType, false, {{103, 1, 757, 1}, {103, 1, 4083, 0}}, false},
        {"another seat's deck to its hand", 2, false, [&] { return areaOf(2)->getDrawDeck(); },
         [&] { return areaOf(2)->getHand(); }, mPlainType, false, {{103, 2, 757, 1}, {103, 2, 4083, 0}}, false},
        {"a unit from the limbo to a node", 1, false, [&] { return limboOf(1); }, [&] { return mNode; }, mShipType,
         false, {{20004, 0}, {100, 0, -1}}, true},
        {"a unit from another seat's hand to a node", 2, false, [&] { return areaOf(2)->getHand(); },
         [&] { return mNode; }, mShipType, false, {{20004, 0}, {100, 0, -1}, {103, 2, 757, 0}}, true},
        {"a unit to the discard pile", 1, false, [&] { return mNode; }, [&] { return areaOf(1)->getDiscardPile(); },
         mShipType, false, {{20005, 0}, {103, 1, 24003, 0}}, false},
        {"a deck card from the hand to the discard pile", 1, false, [&] { return areaOf(1)->getHand(); },
         [&] { return areaOf(1)->getDiscardPile(); }, mPlainType, true, {{98, 0}, {103, 1, 757, 0}, {103, 1, 24003, 1}}, false},
        {"a card to the black hole", 2, false, [&] { return mNode; }, [&] { return mBlackHole; }, mPlainType,
         false, {{103, 2, 20745, 1}}, false},
    };
    for (const Case& entry : cases) {
        // Set for each case, because the server row would leave the mode on for the rows after it.
        mGame.setServerMode(entry.serverMode);
        VXCard* card = cardIn(entry.from(), entry.playerID, entry.archetypeID);
        if (entry.deckCard)
            card->setProperty(PilePlayArea::kCountedFlagKey, booleanValue(true));
        card->setInPlay(true);
        ASSERT_TRUE(card->moveToElement(entry.to())) << entry.name;
        Shown expected = entry.expected;
        for (auto& action : expected) {
            for (size_t index = 1; index < action.size(); ++index) {
                // Fills in the card's id, which is known only now. A 0 at index 1 stands for the
                // card; further on it is a real value except in type 100. So {98, 0} becomes {98,
                // id}, while {103, 1, 757, 0} keeps its count of 0.
                if (action[index] == 0 && (index == 1 || action[0] == 100))
                    action[index] = card->getElementID();
            }
        }
        EXPECT_EQ(boardNotices(mGame), expected) << entry.name;
        EXPECT_EQ(card->getContainingElement(), entry.to()) << entry.name;
        EXPECT_EQ(card->isInPlay(), entry.staysInPlay) << entry.name;
        // The cases share hands, piles and fleets, so the card is taken out again: one left in the
        // hand would make the next count 2 instead of 1.
        card->moveTo(mOtherNode, kPlayAreaContainmentType);
        mGame.removeEntityFromFleets(card);
        mGame.deleteDisplayActions();
    }
}

TEST_F(VXCardMovesTest, AUnitArrivingAtANodeJoinsAFleetOfItsOwnerOrOfTheNeutralSeat)
{
    VXCard* ship = cardIn(limboOf(1), 1, mShipType);
    ship->moveToElement(mNode);
    ASSERT_NE(fleetOf(ship), 0);
    EXPECT_EQ(mGame.getPlayerFleetIDs(1), (std::vector<int32_t>{fleetOf(ship)}));

    // A unit that is in a fleet already keeps it.
    const int32_t fleet = fleetOf(ship);
    // The second move must neither change the fleet id nor give the seat a second fleet.
    ship->moveToElement(mOtherNode);
    EXPECT_EQ(fleetOf(ship), fleet);
    EXPECT_EQ(mGame.getPlayerFleetIDs(1).size(), 1u);

    const int32_t neutralShip =
        define(24, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                    {Card::kKeywordsKey, integerListValue({VXCard::kNeutralKeyword})}});
    // Player 2 owns this unit, but the neutral keyword decides: its fleet is listed for seat 3,
    // and seat 2 gets none.
    VXCard* stray = cardIn(limboOf(2), 2, neutralShip);
    stray->moveToElement(mNode);
    EXPECT_TRUE(mGame.getPlayerFleetIDs(2).empty());
    EXPECT_EQ(mGame.getPlayerFleetIDs(3), (std::vector<int32_t>{fleetOf(stray)}));
}

TEST_F(VXCardMovesTest, ADitchedShipInBattleLeavesBattleItsFleetAndPlay)
{
    VXCard* ship = cardIn(limboOf(2), 2, mShipType);
    ship->moveToElement(mNode);
    VXCard* modification = addOn(ship, 2, mModificationType);
    // Set directly instead of starting a battle, so that the ditch has a battle to take the ship
    // out of.
    ship->setProperty(kInBattleKey, integerValue(1));
    mGame.deleteDisplayActions();
    ASSERT_NE(fleetOf(ship), 0);

    ship->moveToElement(mBlackHole);
    const int32_t id = ship->getElementID();
    // The order is part of the check: 20046 for the battle, then 20005, and last the seat's count
    // of ditched cards, now 1.
    EXPECT_EQ(boardNotices(mGame), (Shown{{20046, id}, {20005, id}, {103, 2, 20745, 1}}));
    // The fleet held just this ship, so it disappears from the seat's list along with it.
    EXPECT_TRUE(mGame.getPlayerFleetIDs(2).empty());
    EXPECT_FALSE(ship->isInPlay());
    EXPECT_EQ(modification->getContainingElement(), nullptr) << "what the ship held leaves it";
    EXPECT_FALSE(ship->hasContainedElements());
}

TEST_F(VXCardMovesTest, ModificationsTellTheirOldAndNewHosts)
{
    VXCard* first = cardIn(mNode, 1, mShipType);
    VXCard* second = cardIn(mNode, 1, mShipType);
    // It starts in a pile and not on a card, so the first attachment has a new host but no old
    // one.
    VXCard* modification = cardIn(areaOf(1)->getDiscardPile(), 1, mModificationType);
    ASSERT_TRUE(modification->attachTo(first));
    const int32_t id = modification->getElementID();
    auto notices = [&] {
        Shown shown = boardNotices(mGame);
        std::erase_if(shown, [](const std::vector<int32_t>& action) { return action[0] == 114 || action[0] == 103; });
        return shown;
    };
    EXPECT_EQ(notices(), (Shown{{20057, first->getElementID()}, {20067, first->getElementID(), 672, id}}));
    ASSERT_TRUE(modification->attachTo(second));
    // The new host is told before the old one; 20067 goes with gaining the modification and 20068
    // with losing it.
    EXPECT_EQ(notices(), (Shown{{20057, second->getElementID()},
                                {20067, second->getElementID(), 672, id},
                                {20057, first->getElementID()},
                                {20068, first->getElementID(), 672, id}}));
    // A move onto a card tells the same.
    modification->moveToElement(first);
    // Again the new host comes first, but without the 20057 notices that attachTo brings.
    EXPECT_EQ(notices(), (Shown{{20067, first->getElementID(), 672, id}, {20068, second->getElementID(), 672, id}}));
}

TEST_F(VXCardMovesTest, PropertyChangesWithNoticesOfTheirOwn)
{
    VXCard* holder = static_cast<VXCard*>(mGame.getPlayer(1)->getHolderCard());
    // A citizen costs 4, every other unit 6.
    VXCard* system = addNode(1, define(25, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                            {20720, integerValue(4)},
                                            {20721, integerValue(6)},
                                            {20722, integerValue(6)},
                                            {20723, integerValue(6)}}));
    // Control is stored as the element id of the seat's holder card, not as a seat number.
    system->setProperty(VXCard::kControllerKey, integerValue(holder->getElementID()));
    mGame.deleteDisplayActions();
    struct Case {
        VXCard* card;
        int32_t key;
        ValueData value;
        std::vector<int32_t> expected;
    };
    const int32_t systemID = system->getElementID();
    // Another seat's system: build points without the can-build flag, and
    // the planning points are no notice of their own.
    VXCard* other = addNode(2, mNodeType);
    const int32_t otherID = other->getElementID();
    mGame.deleteDisplayActions();
    // The last number of 20020 tells whether the points pay for the cheapest unit: 4 reaches the
    // citizen's cost of 4 and gives 1, while 3 gives 0. The holder's change is reported by seat
    // number, a node's by element id. Text in place of a number falls back to the generic 104, and
    // -1 stands for an argument that is neither integer nor boolean.
    const Case cases[] = {
        {holder, VXCard::kPowerKey, integerValue(5), {103, 1, VXCard::kPowerKey, 5}},
        {system, VXCard::kBuildPointsKey, integerValue(4), {20020, systemID, 4, 1}},
        {system, VXCard::kPlanningBuildPointsKey, integerValue(3), {20020, systemID, 3, 0}},
        {other, VXCard::kBuildPointsKey, integerValue(4), {20020, otherID, 4, 0}},
        {other, VXCard::kPlanningBuildPointsKey, integerValue(4), {104, otherID, VXCard::kPlanningBuildPointsKey, 4, 1}},
        {system, VXCard::kArtifactTechKey, integerValue(20002), {20027, systemID, -1}},
        {system, VXCard::kBuildPointsKey, stringValue("many"), {104, systemID, VXCard::kBuildPointsKey, -1, 1}},
    };
    for (const Case& entry : cases) {
        entry.card->setProperty(entry.key, entry.value);
        // The notices are not filtered here, so a change must give exactly one, with no generic
        // 104 beside a notice of its own.
        EXPECT_EQ(takeShown(mGame), (Shown{entry.expected})) << entry.key;
    }
    // The holder's count of the cards ditched this turn is the rules' own:
    // the board's count of the seat's cards in the black hole has the same
    // key and comes with each ditch.
    holder->setProperty(kCardsDitchedKey, integerValue(1));
    EXPECT_TRUE(takeShown(mGame).empty()) << "the count of this turn's ditches is no board notice";
    mGame.setServerMode(true);
    // Power gets a new value each time (5, 6, then 7), so the silence cannot come from an
    // unchanged property.
    holder->setProperty(VXCard::kPowerKey, integerValue(6));
    EXPECT_TRUE(takeShown(mGame).empty()) << "a server shows nothing";
    // Server mode stays on; the standalone flag overrides it.
    mGame.setStandaloneGame(true);
    holder->setProperty(VXCard::kPowerKey, integerValue(7));
    EXPECT_EQ(takeShown(mGame), (Shown{{103, 1, VXCard::kPowerKey, 7}})) << "unless standalone";
}

TEST_F(VXCardMovesTest, EnteringPlayRepairsAShipAndStampsThePlaySequence)
{
    VXCard* ship = cardIn(mNode, 1, mShipType);
    VXCard* plain = cardIn(mNode, 1, mPlainType);
    // Damage for enterPlay to undo: the hull must go from 1 to its maximum of 9. Current shields
    // are not set here, yet must end at their maximum of 4.
    ship->setProperty(VXCard::kHullCurrentKey, integerValue(1));
    // The ship enters first, so the plain card's sequence number must be one higher; the absolute
    // numbers are left open.
    ASSERT_TRUE(ship->enterPlay(&mEnvironment));
    ASSERT_TRUE(plain->enterPlay(&mEnvironment));
    EXPECT_EQ(ship->getIntegerProperty(VXCard::kHullCurrentKey), 9);
    EXPECT_EQ(ship->getIntegerProperty(VXCard::kShieldsCurrentKey), 4);
    EXPECT_FALSE(plain->hasProperty(VXCard::kHullCurrentKey));
    EXPECT_EQ(plain->getIntegerProperty(kPlaySequenceKey), ship->getIntegerProperty(kPlaySequenceKey) + 1);
    EXPECT_TRUE(ship->isInPlay());
}

TEST_F(VXCardMovesTest, OnlyTheGenericMoveAppendsTheCard)
{
    VXCard* first = cardIn(mNode, 1, mPlainType);
    VXCard* appended = addCard(1, mPlainType);
    // The second argument selects the place: 2 appends and 1 puts the card in front. The node's
    // list goes from {first} to {first, appended} and then to {inFront, first, appended}.
    appended->moveHook(mNode, 2);
    VXCard* inFront = addCard(1, mPlainType);
    inFront->moveHook(mNode, 1);
    EXPECT_EQ(mNode->getContainedElements(kPlayAreaContainmentType),
              (PlayElementList{inFront, first, appended}));
}

// The snapshot of a card's shown properties: the keys it has of the shown
// ones, with their values, and the non-units it holds as its children; a
// card with none of them posts nothing.
TEST_F(VXCardMovesTest, AUnitsSnapshotHoldsItsShownPropertiesAndTheNonUnitsItHolds)
{
    VXCard* ship = cardIn(mNode, 1, define(24, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                                {Card::kTitleKey, stringValue("Lancer")},
                                                {VXCard::kBeamKey, integerValue(3)},
                                                {VXCard::kJumpFactorKey, integerValue(2)}}));
    ship->setProperty(VXCard::kHullCurrentKey, integerValue(4));
    VXCard* modification = cardIn(ship, 1, mModificationType);
    cardIn(ship, 1, mShipType);
    // Held by the modification and not by the ship itself, yet expected among the children: nested
    // cards are gathered into one flat list, holder before held.
    VXCard* nested = cardIn(modification, 1, mModificationType);
    ship->postEntityProperties();
    ASSERT_EQ(mGame.getDisplayActions().size(), 1u);
    const DisplayAction* snapshot = mGame.getDisplayActions().front();
    EXPECT_EQ(snapshot->getType(), 100);
    // Argument 0 is the game's id, so the card's id is at index 1 and the property set at 2.
    EXPECT_EQ(snapshot->getArg(1).getValueAsInteger(), ship->getElementID());
    const PropertySet& shown = snapshot->getArg(2).getValueAsPropertySet();
    std::vector<int32_t> keys;
    shown.getKeys(keys);
    // The list is exact: the jump factor from the definition is missing because it is not a shown
    // property.
    EXPECT_EQ(keys, (std::vector<int32_t>{Card::kTitleKey, VXCard::kChildrenKey, VXCard::kHullCurrentKey,
                                          VXCard::kBeamKey}));
    ValueData value;
    ASSERT_TRUE(shown.getProperty(VXCard::kChildrenKey, value));
    EXPECT_EQ(value.getValueAsIntegerList(), (IntegerList{modification->getElementID(), nested->getElementID()}));
    ASSERT_TRUE(shown.getProperty(VXCard::kBeamKey, value));
    EXPECT_EQ(value.getValueAsInteger(), 3);
    // The snapshot belongs to the game's queue, so it must not be read after this.
    mGame.deleteDisplayActions();

    // With no properties and no held cards, not even an empty snapshot is posted.
    cardIn(mNode, 1, define(25, {}))->postEntityProperties();
    EXPECT_TRUE(mGame.getDisplayActions().empty());
}
