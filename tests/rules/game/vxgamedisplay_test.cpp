/*
 * Checks which display actions the game queues, chiefly in the full repost that resetQueueMode
 * triggers to show the match anew. The fixture builds a small galaxy with two players and a
 * neutral seat, then clears the queue so that a test sees only its own actions. A typical test
 * sets properties on cards and seats, calls repost() with the action types it cares about, and
 * compares the resulting integer lists in order. The last test uses the plain card fixture
 * instead, because it needs seats without the game's deck.
 */
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_readyforstartofgame.h"
#include "common/state/statemachine.h"
#include "rules/property/vxdeck.h"
#include "testsupport/assertions.h"
#include "vxcardfixture.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using Shown = std::vector<std::vector<int32_t>>;

// The shown actions of the types.
Shown shownOf(Game& game, std::initializer_list<int32_t> types)
{
    // Each list starts with the action's type, so the filter looks at the first number only, and
    // the order of the actions that stay is kept.
    Shown shown = takeShown(game);
    std::erase_if(shown, [&types](const std::vector<int32_t>& action) {
        return std::find(types.begin(), types.end(), action[0]) == types.end();
    });
    return shown;
}

DisplayAction* actionOf(int32_t type, int32_t number)
{
    auto* action = new DisplayAction(type);
    action->addArg(number);
    return action;
}

} // namespace

// Seats 1 (this client's) and 2 of race 20021 with their decks, the neutral
// seat 3, a galaxy with two systems A and B joined by a lane of Distance 5
// starting at A, and a turn with its machine.
class VXGameDisplayTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        define(100, 575, {{Card::kTitleKey, stringValue("Human")}});
        for (int32_t seat = 0; seat < 2; ++seat) {
            VXPlayer* player = addPlayer();
            auto* deck = new VXDeck;
            deck->setRace(20021);
            // A seat without this kind of deck gets no panel, so both players need one before a
            // repost.
            player->setDeck(deck);
        }
        addPlayer(true);
        mGalaxy = addNode(0, define(70, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}}));
        mGame.setGalaxyID(mGalaxy->getElementID());
        mNodeType = define(71, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        mLaneType = define(72, {{Card::kCardTypeKey, integerValue(20033)}});
        mShipType = define(73, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                {VXCard::kJumpFactorKey, integerValue(2)}});
        mA = addOn(mGalaxy, 0, mNodeType);
        mB = addOn(mGalaxy, 0, mNodeType);
        mLane = lane(mA, mB, 5, false);
        mGame.getCurrentTurn()->createStateMachine();
        mGame.deleteDisplayActions();
    }

    // Enters the lane twice: as properties of the card, which hold its ends, distance and
    // direction, and as an edge of the game's graph. Both must name the same ends.
    VXCard* lane(VXCard* from, VXCard* to, int32_t distance, bool oneWay)
    {
        VXCard* made = addOn(mGalaxy, 0, mLaneType);
        made->setProperty(VXCard::kOriginKey, integerValue(from->getElementID()));
        made->setProperty(VXCard::kDestinationKey, integerValue(to->getElementID()));
        made->setProperty(VXCard::kDistanceKey, integerValue(distance));
        made->setProperty(20638, integerValue(oneWay ? 1 : 0));
        mGame.addEdge(made->getElementID(), from->getElementID(), to->getElementID(), oneWay);
        return made;
    }
    // A fleet of the player with one ship, at the location.
    VXFleet* fleetAt(int32_t playerID, VXCard* location)
    {
        VXCard* ship = addOn(location, playerID, mShipType);
        // The call returns the id of the new fleet, and the fleet itself is then looked up among
        // the play elements. The actions queued by founding it are dropped.
        const int32_t fleetID = mGame.addEnittyToNewFleet(ship, location, playerID, false);
        mGame.deleteDisplayActions();
        return dynamic_cast<VXFleet*>(mGame.getPlayElement(fleetID));
    }
    // resetQueueMode puts the game back in mode 0, releases the held actions and queues the state
    // of the whole match, from which the wanted types are picked.
    Shown repost(std::initializer_list<int32_t> types)
    {
        mGame.resetQueueMode();
        return shownOf(mGame, types);
    }

    VXCard* mGalaxy = nullptr;
    int32_t mNodeType = 0;
    int32_t mLaneType = 0;
    int32_t mShipType = 0;
    VXCard* mA = nullptr;
    VXCard* mB = nullptr;
    VXCard* mLane = nullptr;
};

TEST_F(VXGameDisplayTest, TheDisplayStateHoldsOrDropsActionsAndTheRepostReleasesThemInOrder)
{
    struct Case {
        int32_t queueMode;
        int32_t type;
        // Queued, held, held as text, or dropped.
        const char* fate;
    };
    // Mode 0 queues at once and so does mode 1 for 20015, mode 3 holds, and mode 2 splits by type:
    // 7 and 15 are held as text, 3 and 122 as ordinary actions, and 20015 and 21 are dropped.
    const Case cases[] = {
        {0, 7, "queued"},       {0, 20015, "queued"},   {3, 7, "held"},       {3, 20015, "held"},
        {2, 7, "text"},         {2, 15, "text"},        {2, 3, "held"},       {2, 122, "held"},
        {2, 20015, "dropped"},  {2, 21, "dropped"},     {1, 20015, "queued"},
    };
    for (const Case& entry : cases) {
        VXGame game;
        game.setQueueMode(entry.queueMode);
        game.queueDisplayAction(actionOf(entry.type, 1));
        const bool queued = !game.getDisplayActions().empty();
        // Only being queued shows from outside, so held, text and dropped look the same here; the
        // release further down tells the first two apart.
        EXPECT_EQ(queued, std::string(entry.fate) == "queued") << entry.queueMode << " " << entry.type;
    }

    // Held for players 2 and 1, ordinary and text, released by player id,
    // the ordinary ones first.
    mGame.setQueueMode(2);
    mGame.sendDisplayAction(2, actionOf(7, 21));
    mGame.sendDisplayAction(2, actionOf(3, 22));
    mGame.sendDisplayAction(1, actionOf(15, 11));
    mGame.sendDisplayAction(1, actionOf(4, 12));
    mGame.sendDisplayAction(1, actionOf(20015, 13));
    EXPECT_TRUE(mGame.getDisplayActions().empty());
    mGame.resetQueueMode();
    EXPECT_EQ(mGame.getQueueMode(), 0);
    std::vector<std::pair<int32_t, int32_t>> released;
    for (const DisplayAction* action : mGame.getDisplayActions()) {
        // The repost adds actions of its own, so the sent ones are picked by their types, which
        // lie below 20.
        if (action->getType() < 20)
            released.emplace_back(action->getType(), action->getArg(0).getValueAsInteger());
    }
    // Player 1's 4 and player 2's 3 come first, then the text actions 15 and 7, again player 1
    // before player 2, although player 2's were sent first.
    EXPECT_EQ(released, (std::vector<std::pair<int32_t, int32_t>>{{4, 12}, {3, 22}, {15, 11}, {7, 21}}));
}

TEST_F(VXGameDisplayTest, PlayerPanelsLeaveOutTheNeutralSeat)
{
    mGame.getPlayer(1)->getHolderCard()->setProperty(20812, integerValue(1));
    mGame.getPlayer(2)->getHolderCard()->setProperty(20812, integerValue(0));
    // A race whose card is not known is shown as the default race.
    static_cast<VXDeck*>(mGame.getPlayer(2)->getDeck())->setRace(20026);
    mGame.resetQueueMode();
    std::vector<std::string> races;
    std::vector<int32_t> seats;
    IntIntMap orders;
    for (const DisplayAction* action : mGame.getDisplayActions()) {
        // Action 102 is a player's panel, with the seat as argument 2 and the race as argument 4.
        // Seat 3 must appear neither here nor in the map of 20001.
        if (action->getType() == 102) {
            seats.push_back(action->getArg(2).getValueAsInteger());
            races.push_back(action->getArg(4).getValueAsString());
        }
        if (action->getType() == 20001)
            orders = action->getArg(1).getValueAsIntIntMap();
    }
    EXPECT_EQ(seats, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(races, (std::vector<std::string>{"human", "android"}));
    EXPECT_EQ(orders, (IntIntMap{{1, 1}, {2, 0}}));
}

// Every seat's counters: the tech values in the order of the display keys,
// less what this client's own queued plays reserved, the clock, the piles
// and the black hole; this client alone also sees its hand and power, and a
// seat that lost is removed after its counters.
TEST_F(VXGameDisplayTest, PlayerPanelsCountEverySeatAndOnlyTheLocalOneSeesItsHandPowerAndReservations)
{
    mGame.setMyPlayerID(1);
    mGame.setDuration(30);
    const std::pair<int32_t, int32_t> techs[] = {{VXCard::kLifeKey, VXCard::kReservedLifeKey},
                                                 {VXCard::kMindKey, VXCard::kReservedMindKey},
                                                 {VXCard::kCyberKey, VXCard::kReservedCyberKey},
                                                 {VXCard::kEntropyKey, VXCard::kReservedEntropyKey},
                                                 {VXCard::kOrderKey, VXCard::kReservedOrderKey}};
    for (int32_t playerID : {1, 2}) {
        Card* holder = mGame.getPlayer(playerID)->getHolderCard();
        holder->setProperty(VXCard::kPowerKey, integerValue(7));
        for (size_t index = 0; index < std::size(techs); ++index) {
            const auto tech = static_cast<int32_t>(index + 1);
            // Player 1 gets 10, 20, 30, 40, 50 and player 2 one more of each; the reserved amounts
            // are 1 to 5 for both. Only the local seat's are taken off: player 1's life shows 10 -
            // 1 = 9 and its order 50 - 5 = 45, while player 2 shows the full 11 and 51.
            holder->setProperty(techs[index].first, integerValue(10 * tech + playerID - 1));
            holder->setProperty(techs[index].second, integerValue(tech));
        }
    }
    PlayerPlayArea* area = mGame.getPlayer(1)->getPlayArea();
    VXCard* inHand = addCard(1, 0);
    inHand->moveTo(area->getHand(), kPlayAreaContainmentType);
    VXCard* heldInHand = addCard(1, 0);
    // A card borne by a hand card counts as part of the hand: both get their own action 99, and
    // the count 757 is 2 for player 1.
    heldInHand->moveTo(inHand, kBorneContainmentType);
    addCard(2, 0)->moveTo(mGame.getPlayer(2)->getPlayArea()->getHand(), kPlayAreaContainmentType);
    // The discard pile counts only the cards flagged 746.
    addCard(1, define(74, {{746, booleanValue(true)}}))->moveTo(area->getDiscardPile(), kPlayAreaContainmentType);
    addCard(1, define(75, {{746, booleanValue(false)}}))->moveTo(area->getDiscardPile(), kPlayAreaContainmentType);
    VXCard* blackHole = addOn(mGalaxy, 0, mNodeType);
    mGame.setBlackHoleID(blackHole->getElementID());
    addOn(blackHole, 1, 0);
    // The flag makes player 2 the seat that is removed, and action 32 must come after all of its
    // counters.
    static_cast<VXPlayer*>(mGame.getPlayer(2))->setNeutralPlayer(true);
    mGame.deleteDisplayActions();

    Shown shown = repost({99, 103, 68, 32});
    // The destiny totals that follow later are the fleet bookkeeping's.
    std::erase_if(shown, [](const std::vector<int32_t>& action) { return action[0] == 103 && action[2] == 20621; });
    EXPECT_EQ(shown,
              (Shown{{99, inHand->getElementID()}, {99, heldInHand->getElementID()}, {103, 1, 20623, 7},
                     {103, 1, 24000, 45}, {103, 1, 24005, 9}, {103, 1, 24004, 18}, {103, 1, 24001, 27},
                     {103, 1, 24002, 36}, {68, 1, 30}, {103, 1, 24003, 1}, {103, 1, 757, 2}, {103, 1, 4083, 0},
                     {103, 1, 20745, 1}, {103, 2, 24000, 51}, {103, 2, 24005, 11}, {103, 2, 24004, 21},
                     {103, 2, 24001, 31}, {103, 2, 24002, 41}, {68, 2, 30}, {103, 2, 24003, 0}, {103, 2, 757, 1},
                     {103, 2, 4083, 0}, {103, 2, 20745, 0}, {32, 2}}));
}

TEST_F(VXGameDisplayTest, SystemsTellTheirOwnerControllerAndProduction)
{
    const int32_t a = mA->getElementID();
    const int32_t b = mB->getElementID();
    // A owned and controlled by player 2, B owned by 2 and controlled by 1.
    mA->setProperty(VXCard::kOwnerKey, integerValue(holderID(2)));
    mA->setProperty(VXCard::kControllerKey, integerValue(holderID(2)));
    mA->setProperty(VXCard::kBuildPointsKey, integerValue(4));
    mA->setProperty(24032, integerValue(2));
    mA->setProperty(VXCard::kArtifactTechKey, integerValue(20002));
    mB->setProperty(VXCard::kOwnerKey, integerValue(holderID(2)));
    mB->setProperty(VXCard::kControllerKey, integerValue(holderID(1)));
    mB->setProperty(VXCard::kPlanningBuildPointsKey, integerValue(3));
    mB->setProperty(VXCard::kArtifactTechKey, integerValue(20007));
    mGame.deleteDisplayActions();
    // A's owner also controls it, so only B gets the controller action 20024. The build action
    // 20020 ends in 0 for A's build points of 4 and in 1 for B's planning points of 3. Artifact
    // tech 20002 yields an action 20027, 20007 yields none.
    EXPECT_EQ(repost({20023, 20024, 20020, 20032, 20027}),
              (Shown{{20023, a, 2}, {20020, a, 4, 0}, {20032, a, 20741, 2}, {20027, a, -1},
                     {20023, b, 2}, {20024, b, 1}, {20020, b, 3, 1}}));
}

TEST_F(VXGameDisplayTest, HiddenLanesAreLeftOutAndOneWayLanesSaySo)
{
    VXCard* oneWay = lane(mB, mA, 2, true);
    VXCard* hidden = lane(mA, mB, 3, false);
    hidden->setProperty(24055, integerValue(1));
    mGame.deleteDisplayActions();
    const int32_t a = mA->getElementID();
    const int32_t b = mB->getElementID();
    // The shown length is the distance less 1, so 5 becomes 4 and 2 becomes 1. Only the one-way
    // lane gets the extra action 20018.
    EXPECT_EQ(repost({20017, 20018}), (Shown{{20017, mLane->getElementID(), a, b, 4},
                                              {20017, oneWay->getElementID(), b, a, 1},
                                              {20018, oneWay->getElementID(), 1}}));
}

TEST_F(VXGameDisplayTest, FleetsAtSystemsShowTheirNextJumpOnlyToTheirOwnSeat)
{
    struct Case {
        const char* name;
        int32_t playerID;
        VXCard* from;
        VXCard* to;
        // The destination notice and the trip notice, empty for none.
        std::vector<int32_t> destination;
        std::vector<int32_t> trip;
    };
    VXCard* far = addOn(mGalaxy, 0, mNodeType);
    const int32_t lane = mLane->getElementID();
    // The lane has Distance 5 and the ship jumps 2. Leaving A it stands at 2 after the first jump;
    // leaving B it has also gone 2, but places count from A, so 5 - 2 = 3. Both trips need three
    // jumps, of 2, 2 and 1. Without a lane there is neither a place nor a trip length to tell, so
    // only the destination is sent.
    const Case cases[] = {
        {"from the lane's origin", 1, mA, mB, {20013, 0, mB->getElementID(), lane, 2}, {20012, 0, 3}},
        {"towards the lane's origin", 1, mB, mA, {20013, 0, mA->getElementID(), lane, 3}, {20012, 0, 3}},
        {"without a lane", 1, mA, far, {20013, 0, far->getElementID()}, {}},
        {"another seat's fleet", 2, mA, mB, {}, {}},
    };
    for (const Case& entry : cases) {
        VXFleet* fleet = fleetAt(entry.playerID, entry.from);
        fleet->setDestination(entry.to->getElementID());
        Shown expected{{20002, fleet->getElementID(), entry.playerID},
                       {20008, fleet->getElementID(), entry.from->getElementID()}};
        for (std::vector<int32_t> notice : {entry.destination, entry.trip}) {
            if (notice.empty())
                continue;
            // The rows hold 0 where the fleet's id belongs, because the fleet is made only inside
            // the loop.
            notice[1] = fleet->getElementID();
            expected.push_back(notice);
        }
        EXPECT_EQ(repost({20002, 20008, 20011, 20012, 20013}), expected) << entry.name;
        std::vector<int32_t> members;
        fleet->getEntityIDs(members);
        // Takes the ship out of the fleet again, so that the next row's repost does not show this
        // fleet as well.
        mGame.removeEntityFromFleets(static_cast<VXCard*>(mGame.getPlayElement(members.front())));
        mGame.deleteDisplayActions();
    }
}

TEST_F(VXGameDisplayTest, AFleetUnderWayStandsOnItsLaneCountedFromTheLanesOrigin)
{
    struct Case {
        VXCard* from;
        VXCard* to;
        int32_t travelled;
        int32_t jumpFactor;
        Shown expected;
    };
    const int32_t lane = mLane->getElementID();
    const int32_t a = mA->getElementID();
    const int32_t b = mB->getElementID();
    // A fleet's place is one less than its distance from A. In the first row it has gone 1, shown
    // as 0, and the next jump takes it to 1 + 2 = 3. In the second row it comes from B, so it
    // shows at 5 - 1 - 1 = 3 and next at 5 - 3 = 2. In the third row 2 + 5 passes the lane's end,
    // so the destination is sent without a lane.
    const Case cases[] = {
        {mA, mB, 1, 2, {{20011, 0, lane, 0, 0}, {20013, 0, b, lane, 3}, {20012, 0, 1}}},
        {mB, mA, 1, 2, {{20011, 0, lane, 3, 0}, {20013, 0, a, lane, 2}, {20012, 0, 1}}},
        {mA, mB, 2, 5, {{20011, 0, lane, 1, 0}, {20013, 0, b}, {20012, 0, 0}}},
    };
    const int32_t groupType = define(100, 22, {{Card::kCardTypeKey, integerValue(VXCard::kTravelGroupType)}});
    for (const Case& entry : cases) {
        // The travel group stands on the lane and carries the journey: origin, destination,
        // distance gone and jump factor. The fleet's ship is placed on the group, not on a system,
        // so no 20008 is expected.
        VXCard* group = addOn(mLane, 1, groupType);
        group->setProperty(VXCard::kOriginKey, integerValue(entry.from->getElementID()));
        group->setProperty(VXCard::kDestinationKey, integerValue(entry.to->getElementID()));
        group->setProperty(VXCard::kDistanceKey, integerValue(entry.travelled));
        // The trip action tells the jumps left after the next one: in the first two rows 5 - 1 - 2
        // = 2 takes one more jump of 2, and in the last row none is left.
        group->setProperty(VXCard::kJumpFactorKey, integerValue(entry.jumpFactor));
        VXFleet* fleet = fleetAt(1, group);
        Shown expected{{20002, fleet->getElementID(), 1}};
        for (std::vector<int32_t> notice : entry.expected) {
            notice[1] = fleet->getElementID();
            expected.push_back(notice);
        }
        EXPECT_EQ(repost({20002, 20008, 20011, 20012, 20013}), expected) << entry.travelled;
        mGame.removeEntityFromFleets(static_cast<VXCard*>(group->getContainedElements(kBorneContainmentType).front()));
        mGame.deleteDisplayActions();
    }
}

TEST_F(VXGameDisplayTest, InformationBoxesOfThisTurnAreShownWithTheirPlaceOrPositionName)
{
    mGame.setTurnNumber(4);
    auto box = [](std::initializer_list<std::pair<int32_t, ValueData>> fields) {
        ValueData made;
        made.ensureIntValueMap();
        for (const auto& [key, value] : fields)
            made.setIntValueMapEntry(key, &value);
        return made;
    };
    const ValueData placed = box({{0, integerValue(30)}, {1, integerValue(40)}, {3, stringValue("Welcome")},
                                  {4, stringValue("ok")}, {6, integerValue(2)}});
    // With no fields 0 and 1 the box goes by the name of its position, where field 7 wins over
    // field 2: "Center" and not "Left". The absent fields 4 and 6 show as empty text and 0.
    const ValueData centred = box({{2, stringValue("Left")}, {7, stringValue("Center")}, {3, stringValue("Hello")}});
    mGame.addInfoBoxMessage(&placed);
    mGame.addInfoBoxMessage(&centred);
    // A message is kept with the turn in which it was added. The next one belongs to turn 5, so it
    // must not show after going back to turn 4.
    mGame.setTurnNumber(5);
    const ValueData later = box({{3, stringValue("Later")}});
    mGame.addInfoBoxMessage(&later);
    mGame.setTurnNumber(4);
    mGame.resetQueueMode();
    std::vector<std::string> boxes;
    for (const DisplayAction* action : mGame.getDisplayActions()) {
        if (action->getType() != 20070)
            continue;
        std::string text = action->getArg(1).getValueAsString() + "|" + action->getArg(2).getValueAsString() + "|"
                           + std::to_string(action->getArg(4).getValueAsInteger());
        for (size_t index = 5; index < action->getNumArgs(); ++index)
            text += "|" + (action->getArg(index).isIntegerValue() ? std::to_string(action->getArg(index).getValueAsInteger())
                                                                   : action->getArg(index).getValueAsString());
        boxes.push_back(text);
    }
    EXPECT_EQ(boxes, (std::vector<std::string>{"Welcome|ok|2|30|40", "Hello||0|Center"}));
}

TEST_F(VXGameDisplayTest, TheMatchWideValuesCloseTheRepost)
{
    EXPECT_EQ(repost({20031, 20033, 20057}),
              (Shown{{20031, 0}, {20033, 6}, {20057, mGalaxy->getElementID()}}))
        << "no war, the default next council vote";
    mGalaxy->setProperty(VXCard::kAtWarKey, integerValue(1));
    mGalaxy->setProperty(24065, integerValue(12));
    mGame.deleteDisplayActions();
    EXPECT_EQ(repost({20031, 20033}), (Shown{{20031, 1}, {20033, 12}}));
}

// The board pins the black hole wherever the galaxy build put it.
// Every system that is not hidden is shown with its picture, place and
// kind, a black-hole system with the black hole's picture and a blockaded
// one as such; then every unit, in its fleet with the cards it holds, the
// phase and turn, and this client's home planet.
TEST_F(VXGameDisplayTest, SystemsUnitsThePhaseAndTheHomePlanetAreShown)
{
    mA->setProperty(24066, stringValue("rim_world"));
    mA->setProperty(4090, integerValue(120));
    mA->setProperty(4091, integerValue(80));
    mA->setProperty(VXCard::kSystemTypeKey, integerValue(20004));
    mA->setProperty(Card::kKeywordsKey, integerListValue({20128}));
    // B has the same picture as A, but its system type 20011 must win and show "blackhole".
    mB->setProperty(24066, stringValue("rim_world"));
    mB->setProperty(VXCard::kSystemTypeKey, integerValue(20011));
    VXCard* hidden = addOn(mGalaxy, 0, mNodeType);
    hidden->setProperty(24055, integerValue(1));
    VXFleet* fleet = fleetAt(1, mA);
    std::vector<int32_t> members;
    fleet->getEntityIDs(members);
    ASSERT_EQ(members.size(), 1u);
    const int32_t inFleet = members.front();
    VXCard* held = addOn(static_cast<VXCard*>(mGame.getPlayElement(inFleet)), 1,
                         define(76, {{Card::kCardTypeKey, integerValue(VXCard::kModificationType)}}));
    // This ship is in no fleet, so it gets a 20004 but no 20006.
    VXCard* alone = addOn(mB, 2, mShipType);
    mGame.setTurnNumber(4);
    mGame.getCurrentTurn()->setPhase(20040);
    mGame.setMyPlayerID(1);
    static_cast<VXPlayer*>(mGame.getPlayer(1))->setHomePlanet(mA->getElementID());
    mGame.deleteDisplayActions();

    mGame.resetQueueMode();
    // Pictures are text, which the integer lists show as -1, so they are read from the actions
    // themselves before shownOf takes them.
    std::vector<std::string> pictures;
    for (const DisplayAction* action : mGame.getDisplayActions()) {
        if (action->getType() == 20015)
            pictures.push_back(action->getArg(3).getValueAsString());
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"rim_world", "blackhole"}));
    const int32_t a = mA->getElementID();
    const int32_t b = mB->getElementID();
    // The order matters: systems first, then units with their fleet and held cards, then phase and
    // turn, and the home planet last. B has no place set and shows 0 and 0.
    EXPECT_EQ(shownOf(mGame, {20015, 20016, 20004, 20006, 20067, 115, 20078}),
              (Shown{{20015, a, -1, -1, 120, 80, 20004}, {20016, a, 1}, {20015, b, -1, -1, 0, 0, 20011},
                     {20004, inFleet}, {20006, inFleet, fleet->getElementID()},
                     {20067, inFleet, 672, held->getElementID()}, {20004, alone->getElementID()},
                     {115, 20040, 4}, {20078, a}}));
}

TEST_F(VXGameDisplayTest, TheBlackHoleIsShownWithoutAPlaceOfItsOwn)
{
    VXCard* blackHole = addOn(mGalaxy, 0, mNodeType);
    blackHole->setProperty(4090, integerValue(300));
    blackHole->setProperty(4091, integerValue(200));
    // Being named as the black hole makes the places 300 and 200 no longer count: the action ends
    // in 0, 0 and the system type 20011, although the test sets no type on the card.
    mGame.setBlackHoleID(blackHole->getElementID());
    const Shown shown = repost({20015});
    const auto entry = std::find_if(shown.begin(), shown.end(), [&](const std::vector<int32_t>& action) {
        return action.size() == 7 && action[1] == blackHole->getElementID();
    });
    ASSERT_NE(entry, shown.end());
    EXPECT_EQ(std::vector<int32_t>(entry->end() - 3, entry->end()), (std::vector<int32_t>{0, 0, 20011}));
}

// A seat without the game's deck gets no panel; a client whose own seat is
// such a seat asks the authority, once, for the start of the game instead.
TEST_F(VXCardTest, ARepostWithoutTheLocalDeckAsksForTheStartOfTheGameOnAClientOnly)
{
    addPlayer();
    addPlayer();
    addPlayer(true);
    mGame.setMyPlayerID(1);
    mGame.getCurrentTurn()->createStateMachine();
    // Counts the ready commands waiting in a seat's queue without removing them.
    const auto asked = [this](int32_t playerID) {
        int32_t count = 0;
        for (GameCommand* command : mGame.getOutgoingCommands(playerID))
            count += dynamic_cast<GameCommand_ReadyForStartOfGame*>(command) ? 1 : 0;
        return count;
    };
    for (const bool serverMode : {false, true}) {
        mGame.setServerMode(serverMode);
        // Commands of the first pass may still be queued, so each pass compares with the counts
        // taken just before. As a client, seat 1's queue must grow by one; as the authority, none
        // may grow.
        const std::vector<int32_t> before{asked(1), asked(2), asked(3)};
        mGame.resetQueueMode();
        for (const std::vector<int32_t>& action : takeShown(mGame))
            EXPECT_NE(action[0], 102) << serverMode;
        EXPECT_EQ((std::vector<int32_t>{asked(1), asked(2), asked(3)}),
                  (std::vector<int32_t>{before[0] + (serverMode ? 0 : 1), before[1], before[2]}))
            << serverMode;
    }
}
