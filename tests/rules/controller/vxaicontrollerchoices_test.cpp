/*
 * Checks the answers that the seat gives when the match asks it to choose. For tech colours and
 * Power play options the items go in through doListSelected, the phase decides how they are
 * weighed, and answerIn reads the chosen item back from the game's inputs; when no weight is
 * positive the first item is the answer. The weights come from the hand, the deck, the holder
 * cards, the board and the values stored on the seat. For pick lists and repeated effects the
 * tests hand the seat a state or a list of candidates directly. Weighing needs an AI mode other
 * than 0, which the set-up provides.
 */
#include "aiseatfixture.h"

#include "common/all/mtrandom.h"
#include "common/all/mtrandomsource.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/property/actiondb.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/gettargetstate.h"
#include "common/state/multiactionstate.h"
#include "common/state/pickliststate.h"
#include "rules/controller/vxaivaluekeys.h"
#include "rules/property/vxaction.h"
#include "testsupport/temporaryworkingdirectory.h"
#include "testsupport/waitingstate.h"

namespace {

// These colours are values of items in a list, not positions in a Five: Mind is item 20003 here
// but has index 1 there.
constexpr int32_t kLife = 20002;
constexpr int32_t kMind = 20003;
constexpr int32_t kCyber = 20004;
constexpr int32_t kOrder = 20006;
constexpr int32_t kBeginTurn = 20028;
constexpr int32_t kVoting = 20038;
constexpr int32_t kClassKey = 105;
constexpr int32_t kCitizenClassID = 20027;
constexpr int32_t kHeroClassID = 20028;
constexpr int32_t kBuyMind = 11;

// Five values in the order Order, Mind, Life, Cyber, Entropy.
using Five = std::array<int32_t, 5>;

} // namespace

// The seat's cards cost what their definitions' tech attributes say; its
// tech values are its holder card's.
class AIChoiceTest : public AISeatTest
{
protected:
    void SetUp() override
    {
        AISeatTest::SetUp();
        auto* play = new VXAction;
        play->setActionID(Card::kDefaultPlayActionID);
        play->setActionType(1);
        ActionDB::instance().addToCache(play);
        // In mode 0 the seat would answer with the first item, and none of the weights would come
        // into play.
        mSeat.setAIMode(2);
    }
    // The position in this array is the colour's index in levels, costs, weights and offered flags
    // alike, so its order has to stay that of Five.
    static constexpr std::array<int32_t, 5> kTechKeys = {VXCard::kOrderKey, VXCard::kMindKey, VXCard::kLifeKey,
                                                        VXCard::kCyberKey, VXCard::kEntropyKey};
    void setLevels(const Five& levels)
    {
        for (size_t colour = 0; colour < levels.size(); ++colour)
            setHolder(kComputer, kTechKeys[colour], levels[colour]);
    }
    // A card of the costs in the seat's hand, or its draw deck.
    void addPileCard(const Five& costs, bool hand)
    {
        auto* card = new VXCard;
        card->addCardToGameForPlayer(&mGame, kComputer);
        // The running number gives each card a definition of its own. It is not set back when the
        // piles are emptied, so a test with several cases does not use a number twice.
        card->setArchetypeID(define(100, 600 + mPileCards++, {}));
        for (size_t colour = 0; colour < costs.size(); ++colour)
            card->setProperty(kTechKeys[colour], integerValue(costs[colour]));
        PlayerPlayArea* area = mGame.getPlayer(kComputer)->getPlayArea();
        // The cast gives both branches of the choice one common pointer type.
        card->moveTo(hand ? static_cast<PlayElement*>(area->getHand()) : area->getDrawDeck(),
                     kPlayAreaContainmentType);
        mPile.push_back(card);
    }
    // The hand's and the deck's cards go to the board.
    void emptyPiles()
    {
        // The exchange leaves mPile empty while the loop walks the old list, so cards already
        // moved to the board are not moved again for a later case.
        for (VXCard* card : std::exchange(mPile, {}))
            card->moveTo(mBoard, kPlayAreaContainmentType);
    }
    VXCard* addUnit(int32_t playerID, int32_t unitClass, VXCard* at)
    {
        VXCard* unit = addCard(playerID, mUnitType, at);
        unit->setProperty(kClassKey, integerValue(unitClass));
        return unit;
    }
    int32_t answerIn(int32_t phase, const IntegerList& items)
    {
        setPhase(phase);
        mSeat.doListSelected(77, items);
        const auto inputs = mGame.takeInputs();
        // The answer is the last of the four values of a single input. No input, several inputs or
        // one of another length give -1, which is not an item in any of the lists and so fails the
        // expectation.
        return inputs.size() == 1 && inputs[0].size() == 4 ? inputs[0][3] : -1;
    }

    int32_t mPileCards = 0;
    std::vector<VXCard*> mPile;
};

TEST_F(AIChoiceTest, ColoursGainWhatTheCardsLackOfThem)
{
    const struct {
        // A hand card spreads 20 over the colours it lacks and a deck card 4, in equal shares
        // however large the lack is. A level equal to the cost is enough. In the fourth case Order
        // and Mind get 10 each, but Order is not offered and its share is dropped rather than
        // passed to Mind. In the last case Cyber collects 10 + 2 = 12 and Entropy 10 + 2 + 4 = 16.
        const char* what;
        Five levels;
        std::vector<std::pair<Five, bool>> cards;
        std::array<bool, 5> offered;
        Five weights;
    } cases[] = {
        {"a hand card one Mind short", {0, 2, 0, 0, 0}, {{{0, 3, 0, 0, 0}, true}}, {false, true, true, false, false},
         {0, 20, 0, 0, 0}},
        {"a deck card one Mind short", {0, 2, 0, 0, 0}, {{{0, 3, 0, 0, 0}, false}}, {true, true, true, true, true},
         {0, 4, 0, 0, 0}},
        {"nothing lacking", {1, 3, 1, 1, 1}, {{{1, 3, 1, 0, 0}, true}, {{0, 2, 0, 0, 0}, false}},
         {true, true, true, true, true}, {0, 0, 0, 0, 0}},
        {"two lacking, one not offered, still counts", {0, 0, 0, 0, 0}, {{{1, 1, 0, 0, 0}, true}},
         {false, true, true, true, true}, {0, 10, 0, 0, 0}},
        {"hand and deck add up", {0, 0, 0, 0, 0},
         {{{0, 0, 0, 2, 2}, true}, {{0, 0, 0, 2, 2}, false}, {{0, 0, 0, 0, 1}, false}},
         {true, true, true, true, true}, {0, 0, 0, 12, 16}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        emptyPiles();
        setLevels(test.levels);
        for (const auto& [costs, hand] : test.cards)
            addPileCard(costs, hand);
        Five weights = {0, 0, 0, 0, 0};
        mSeat.techChoiceWeights(test.offered, weights);
        EXPECT_EQ(weights, test.weights);
    }
}

// On a client the seat's deck holds cards it has not been shown, without
// their definitions: they weigh nothing, the cards it knows weigh as ever.
TEST_F(AIChoiceTest, CardsOfTheDeckNotYetShownWeighNothing)
{
    setLevels({0, 2, 0, 0, 0});
    addPileCard({0, 3, 0, 0, 0}, true);
    // This card is given no archetype ID and so has no definition to take costs from. The weights
    // must come out as if it were not in the deck.
    auto* hidden = new VXCard;
    hidden->addCardToGameForPlayer(&mGame, kComputer);
    hidden->moveTo(mGame.getPlayer(kComputer)->getPlayArea()->getDrawDeck(), kPlayAreaContainmentType);
    Five weights = {0, 0, 0, 0, 0};
    mSeat.techChoiceWeights({true, true, true, true, true}, weights);
    EXPECT_EQ(weights, (Five{0, 20, 0, 0, 0}));
    // The same weighing runs behind a whole answer: the hand card makes Mind worth buying, so Buy
    // Mind wins over the item listed first.
    EXPECT_EQ(answerIn(kVoting, {2, kBuyMind}), kBuyMind);
}

// Mode 0 takes the first item; otherwise the phase picks the choice.
TEST_F(AIChoiceTest, TheTechChoicesDrawAmongTheColoursOfPositiveWeight)
{
    setLevels({0, 2, 0, 0, 0});
    EXPECT_EQ(answerIn(kBeginTurn, {kLife, kMind}), kLife) << "nothing lacking: the first item";
    EXPECT_EQ(answerIn(20030, {kCyber, kOrder}), kCyber);
    // From here on Mind is the only colour with a positive weight, so the draw has a single
    // possible result and needs no fixed seed. Where Mind is not among the items, no weight is
    // left and the first item is taken again.
    addPileCard({0, 3, 0, 0, 0}, true);
    EXPECT_EQ(answerIn(kBeginTurn, {kLife, kMind}), kMind) << "breakthrough";
    EXPECT_EQ(answerIn(20030, {kLife, kMind}), kMind) << "artifact";
    EXPECT_EQ(answerIn(20030, {kLife, 55}), kLife) << "Mind not offered";
    EXPECT_EQ(mSeat.getArtifactChoice({}), 0);
    mSeat.setAIMode(0);
    EXPECT_EQ(answerIn(20030, {kLife, kMind}), kLife);
}

// The random numbers the seat drew to decide an answer are recorded before
// it, none when it drew none; a game that replays the record, and so takes
// the answer from it, draws past them and goes on with the same numbers.
TEST_F(AIChoiceTest, TheDrawsBehindAnAnswerAreRecordedForTheReplay)
{
    // The game's record is read back from this directory, so the test works in one of its own and
    // finds no lines from elsewhere.
    TemporaryWorkingDirectory directory;
    mGame.setLoggingEnabled(true);
    setLevels({0, 2, 0, 0, 0});
    addPileCard({0, 3, 0, 0, 0}, true);
    const uint32_t before = mGame.getRandomSource()->getDrawCount();
    ASSERT_EQ(answerIn(20030, {kLife, kMind}), kMind);
    const uint32_t drawn = mGame.getRandomSource()->getDrawCount() - before;
    ASSERT_GT(drawn, 0u);
    // Mode 0 answers without a draw, so this second answer must leave the record at the one line
    // written for the first.
    mSeat.setAIMode(0);
    ASSERT_EQ(answerIn(20030, {kLife, kMind}), kLife);
    const std::string record = directory.read("hv_game_" + std::to_string(mGame.getMatchID()) + ".log");
    EXPECT_EQ(record, "randomDraws\t" + std::to_string(drawn) + "\n");

    VXGame replayed;
    // The second game needs the seed that the fixture gave mGame, and as many draws behind it as
    // mGame had before the answer. Only then can the recorded draws bring both sources to the same
    // point.
    replayed.seedRandomSource(5);
    replayed.getRandomSource()->skip(before);
    EXPECT_TRUE(replayed.replayCommandLog(record));
    EXPECT_EQ(replayed.getRandomSource()->getDrawCount(), before + drawn);
    // Equal counts do not prove equal sources, so the next number of each is compared as well,
    // over a range so wide that agreement by chance is unlikely.
    EXPECT_EQ(MTRandom(replayed.getRandomSource(), &replayed).nextInt(1000000),
              MTRandom(mGame.getRandomSource(), &mGame).nextInt(1000000));
}

// Item 0 stands for Broker Peace while at war and for Declare War otherwise. Both limits on
// Destiny lie between 26 and 27: a lead of 30 - 3 = 27 over the last player settles on Broker
// Peace at once and 29 - 3 = 26 does not, while Buy Mind still counts at 26 behind the leader and
// no longer at 27.
TEST_F(AIChoiceTest, PowerPlayOptionsByTheirWeights)
{
    const struct {
        const char* what;
        bool atWar;
        double militaryRatio;
        int32_t ownCitizens, otherCitizens;
        int32_t ownDestiny, otherDestiny;
        IntegerList items;
        int32_t answer;
    } cases[] = {
        {"Broker Peace 100 + 50", true, 0.5, 4, 2, 0, 0, {1, 0}, 0},
        {"no citizens: Broker Peace 100 - 100", true, 0.5, 0, 0, 0, 0, {1, 0}, 1},
        {"weak and outnumbered: Broker Peace negative", true, 1.5, 1, 2, 0, 0, {2, 0}, 2},
        {"27 ahead of the last: Broker Peace at once", true, 2.0, 0, 0, 30, 3, {1, 0}, 0},
        {"26 ahead is not enough", true, 2.0, 0, 0, 29, 3, {1, 0}, 1},
        {"Declare War 100 + 100", false, 1.5, 0, 0, 0, 0, {1, 0}, 0},
        {"not at war no Broker Peace", false, 0.5, 4, 2, 30, 3, {1, 0}, 1},
        {"Declare War 0", false, 0.5, 0, 0, 0, 0, {2, 0}, 2},
        {"Buy Mind while near the leader", false, 1.0, 1, 1, 0, 26, {2, kBuyMind}, kBuyMind},
        {"no Buy 27 behind", false, 1.0, 1, 1, 0, 27, {2, kBuyMind}, 2},
    };
    // The hand stays as it is when the board is cleared, so one card short of Mind serves all the
    // cases. It matters only in the last two, which offer Buy Mind.
    setLevels({0, 2, 0, 0, 0});
    addPileCard({0, 3, 0, 0, 0}, true);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        clearBoard();
        setAtWar(test.atWar);
        VXCard* node = addNode(0, VXCard::kBarrenSystem);
        for (int32_t citizen = 0; citizen < test.ownCitizens; ++citizen)
            addUnit(kComputer, kCitizenClassID, node);
        for (int32_t citizen = 0; citizen < test.otherCitizens; ++citizen)
            addUnit(kAna, kCitizenClassID, node);
        // Both totals are written for every case, zeros included, so that none inherits the lead
        // of the one before.
        setHolder(kComputer, VXCard::kDestinyKey, test.ownDestiny);
        setHolder(kAna, VXCard::kDestinyKey, test.otherDestiny);
        mSeat.setFloatValue(VXAIValueKeys::kMilitaryRatioKey, test.militaryRatio);
        EXPECT_EQ(answerIn(kVoting, test.items), test.answer);
    }
}

// An enemy Hero weighs a third of its place's strategic value, five per
// Influence and fifteen per Leadership; in a travel group its place is the
// group's destination.
TEST_F(AIChoiceTest, AnEnemyHeroMakesTheAssassinWorthHiring)
{
    // Without a war and with a ratio of 0.5, Declare War weighs 0. Item 0 is then just the first
    // in the list, and item 1 is the answer only if the assassin has a positive weight.
    setAtWar(false);
    mSeat.setFloatValue(VXAIValueKeys::kMilitaryRatioKey, 0.5);
    VXCard* node = addNode(0, VXCard::kBarrenSystem);
    VXCard* target = addNode(0, VXCard::kBarrenSystem);
    VXCard* group = addCard(kAna, define(1, 45, {{Card::kCardTypeKey, integerValue(VXCard::kTravelGroupType)}}), node);
    group->setProperty(VXCard::kDestinationKey, integerValue(target->getElementID()));
    // Only the destination is given a value, not the node where the group lies, so a weight from
    // the place can come from nowhere but the destination. The third is a whole number: 2 / 3
    // gives 0, while 3 / 3 gives 1 and is enough.
    mSeat.setMapValue(VXAIValueKeys::kStrategicPlanetaryValuesKey, {{target->getElementID(), 2}});
    VXCard* hero = addUnit(kComputer, kHeroClassID, group);
    EXPECT_EQ(answerIn(kVoting, {0, 1}), 0) << "the seat's own Hero is no target";
    hero = addUnit(kAna, kHeroClassID, group);
    EXPECT_EQ(answerIn(kVoting, {0, 1}), 0) << "a value of 2 / 3 weighs 0";
    mSeat.setMapValue(VXAIValueKeys::kStrategicPlanetaryValuesKey, {{target->getElementID(), 3}});
    EXPECT_EQ(answerIn(kVoting, {0, 1}), 1);
    // With no strategic values left the place adds nothing, and the single point of Influence has
    // to carry the weight alone with its 5.
    mSeat.setMapValue(VXAIValueKeys::kStrategicPlanetaryValuesKey, {});
    hero->setProperty(VXCard::kInfluenceKey, integerValue(1));
    EXPECT_EQ(answerIn(kVoting, {0, 1}), 1);
}

// A card's pick list among ship designs, by title: the seat names the
// design whose ships in play are the enemy's, as many of the worthy ones as
// the bounds allow, and never its own while another is offered.
TEST_F(AIChoiceTest, APickListNamesTheDesignsWhoseShipsAreTheEnemys)
{
    const int32_t red = define(1, 60, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                       {Card::kTitleKey, stringValue("Red Cruiser")}});
    const int32_t blue = define(1, 61, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                        {Card::kTitleKey, stringValue("Blue Cruiser")}});
    // Blue is the seat's own design and also the first title offered, so a choice that went by
    // position alone would name it and fail.
    addShip(kComputer, addNode(kComputer, 20001), 3)->setArchetypeID(blue);
    VXCard* front = addNode(kAna, 20001);
    StateMachine* machine = mSeatTurn->createStateMachine();
    struct Case {
        const char* name;
        bool enemyShips;
        int32_t lower;
        int32_t upper;
        std::vector<std::string> picks;
    };
    // Green ships are nowhere; of equal worths the first offered comes first.
    const Case cases[] = {
        {"nothing worthy: the lower bound, not its own", false, 1, 1, {"Green Cruiser"}},
        {"nothing worthy and nothing required", false, 0, 2, {}},
        {"the enemy's design", true, 1, 1, {"Red Cruiser"}},
        {"only the worthy ones within wide bounds", true, 1, 3, {"Red Cruiser"}},
    };
    for (const Case& test : cases) {
        // The enemy's ship is added once and then stays for the cases that follow, so the cases
        // without it have to come first in the list.
        if (test.enemyShips && front->countContainedElements() == 0)
            addShip(kAna, front, 3)->setArchetypeID(red);
        auto* map = new ReturnValueMap;
        map->setIntegerValue(kPlayerReturn, kComputer);
        map->setIntegerValue(kCardPlayedReturn, 0);
        map->setIntegerValue(kLowerBoundReturn, test.lower);
        map->setIntegerValue(kUpperBoundReturn, test.upper);
        map->setValue(kActionReturn, integerValue(0));
        map->setValue(kMultiActionPhaseDialogTextReturn, stringValue("Name a ship design."));
        map->setValue(kMultiActionPhaseDialogText2Return, stringValue("Purge"));
        map->setBooleanValue(kNotClosableReturn, true);
        map->setIntegerValue(kPropertyKeyReturn, Card::kTitleKey);
        ValueData designs;
        designs.ensureStringList();
        designs.getValueAsStringList() = {"Blue Cruiser", "Green Cruiser", "Red Cruiser"};
        map->setValue(kStringListReturn, designs);
        map->setValue(kNoAutoActionReturn, integerValue(0));
        // The pick list takes its bounds and titles from this map, so the map has to be on the
        // machine before the state is pushed.
        machine->pushReturnValueMap(map);
        auto* pickList = new PickListState(machine);
        ASSERT_TRUE(machine->pushState(pickList)) << test.name;
        EXPECT_EQ(mSeat.getPickListChoice(*pickList), test.picks) << test.name;
        // Takes the finished list off again, so that the next case starts from the same point of
        // the machine.
        machine->popState();
    }
}

// The target choices of a card's repeated effect go by the card's
// evaluation kind: a harmful card at the enemy's ship, a helpful one at the
// seat's own; none worth it answers 0, which ends the repetitions.
TEST_F(AIChoiceTest, ARepeatedEffectAimsAtTheTargetItsCardValuesMost)
{
    constexpr int32_t kEvaluationKindKey = 20803;
    VXCard* own = addShip(kComputer, addNode(kComputer, 20001), 3);
    VXCard* enemy = addShip(kAna, addNode(kAna, 20001), 3);
    // Here the evaluation kind sits in the card's definition rather than on the card itself, and
    // the seat has to find it there too.
    VXCard* harmful = addCard(kComputer, define(1, 62, {{kEvaluationKindKey, integerValue(20002)}}), nullptr);
    VXCard* helpful = addCard(kComputer, define(1, 63, {{kEvaluationKindKey, integerValue(20001)}}), nullptr);
    struct Case {
        const char* name;
        VXCard* card;
        CardList candidates;
        VXCard* chosen;
    };
    // Where both ships are offered the wanted one is second, so taking the first candidate would
    // fail. To a harmful card the seat's own ship is worth -1, which leaves nothing to choose and
    // gives 0.
    const Case cases[] = {
        {"harmful, among both", harmful, {own, enemy}, enemy},
        {"harmful, only its own", harmful, {own}, nullptr},
        {"helpful, among both", helpful, {enemy, own}, own},
        {"no card to judge by", nullptr, {own, enemy}, nullptr},
    };
    for (const Case& test : cases) {
        const int32_t expected = test.chosen ? test.chosen->getElementID() : 0;
        EXPECT_EQ(mSeat.getEffectTargetChoice(test.card, test.candidates), expected) << test.name;
    }
}

// A repeated effect of the seat's on a client, with no target its card is
// worth anything on: the seat ends the choice with its Done, which the
// choice takes, and the repetitions end.
TEST_F(AIChoiceTest, OnAClientTheSeatEndsATargetChoiceWorthNothing)
{
    constexpr int32_t kEvaluationKindKey = 20803;
    VXCard* own = addShip(kComputer, addNode(kComputer, 20001), 3);
    VXCard* harmful = addCard(kComputer, define(1, 62, {{kEvaluationKindKey, integerValue(20002)}}), nullptr);
    mGame.letStatesTakeButtons();
    setPhase(kBeginTurn);
    StateMachine* machine = mSeatTurn->createStateMachine();
    // Stands below the choice as the state that asked for it. It can be the current state again
    // only when both the target choice and the MultiActionState above it are gone.
    auto* requester = new WaitingState(machine);
    machine->pushState(requester);
    machine->pushReturnValueMap(new ReturnValueMap);
    auto* map = new ReturnValueMap;
    map->setIntegerValue(kPlayerReturn, kComputer);
    map->setIntegerValue(kCardPlayedReturn, harmful->getElementID());
    map->setIntegerValue(kActionReturn, 0);
    map->setValue(kMultiActionNumReturn, integerValue(1));
    map->setIntegerValue(kMultiActionCommandObjectReturn, MultiActionState::kPlayCommandType);
    // The seat's own ship is the only target on offer, and a card of kind 20002 values it at -1,
    // so there is nothing that the seat would want to pick.
    map->setValue(kMultiActionTargetsReturn, integerValue(own->getElementID()));
    map->setValue(kMultiActionPhaseDialogTextReturn, stringValue("Choose a ship."));
    machine->pushReturnValueMap(map);
    machine->pushState(new MultiActionState(machine));
    // MultiActionState has to have put a target choice on top of itself by now, or answerChoice
    // would meet a different state from the one this test is about.
    ASSERT_NE(dynamic_cast<GetTargetState*>(machine->getCurrentState()), nullptr);
    ASSERT_FALSE(mGame.isServerMode());

    // True tells that the seat has dealt with the choice, though it named no target. The state
    // checked next shows that the repetitions did not start another round.
    EXPECT_TRUE(mSeat.answerChoice());
    EXPECT_EQ(machine->getCurrentState(), requester);
}
