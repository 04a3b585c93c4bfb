/*
 * Checks a player's seat: the elements it comes with, its tech values, home planet, race and deck,
 * and the lookup of its standard units. Much of this state lives on cards and not in the player,
 * so the tests write properties on the holder card or place nodes on the board and then read the
 * result through the player. Some answers may be held between reads, and such tests move the
 * game's change counter or release the hold to get a fresh count. The deck tests also compare
 * server with client and archive a seat and its deck to bytes and back.
 */
#include "common/all/componentfactory.h"
#include "common/client/displayaction.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "rules/property/vxdeck.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "vxcardfixture.h"

#include <array>
#include <string>

namespace {

// A planet adds to its controller's tech when it has this keyword; the property below names which
// tech it adds to.
constexpr int32_t kHasArtifacts = 20130;
constexpr int32_t kArtifactTechKey = 20644;

// The (type, arguments) of the display actions the game queued since the
// last call, which it forgets.
std::vector<std::vector<int32_t>> takeIntegerActions(Game& game, int32_t type)
{
    // The inner lists hold the arguments alone, without the type, which is the same for all of
    // them.
    std::vector<std::vector<int32_t>> found;
    for (const DisplayAction* action : game.getDisplayActions()) {
        if (action->getType() != type)
            continue;
        std::vector<int32_t> arguments;
        // An argument that is no integer becomes -1, so the ones after it keep their positions.
        for (size_t index = 0; index < action->getNumArgs(); ++index)
            arguments.push_back(action->getArg(index).isIntegerValue() ? action->getArg(index).getValueAsInteger() : -1);
        found.push_back(arguments);
    }
    // Drops the actions of other types too, and must follow the loop, which still reads through
    // the queue's pointers.
    game.deleteDisplayActions();
    return found;
}

} // namespace

using VXPlayerTest = VXCardTest;

TEST_F(VXPlayerTest, AHolderCardLimboAndPlayAreaComeWithTheSeat)
{
    VXPlayer* player = addPlayer();
    VXPlayer* neutral = addPlayer(true);
    Card* holder = player->getHolderCard();
    ASSERT_NE(dynamic_cast<VXCard*>(holder), nullptr);
    EXPECT_EQ(holder->getArchetypeID(), VXPlayer::kHolderArchetypeID);
    EXPECT_EQ(neutral->getHolderCard()->getArchetypeID(), VXPlayer::kNeutralHolderArchetypeID);
    EXPECT_TRUE(holder->isInPlay());
    EXPECT_TRUE(holder->isCardType(VXCard::kPlayerCardType));
    // The holder card names itself as its controller, by its own element id.
    EXPECT_EQ(holder->getAttributeValue(VXCard::kControllerKey, nullptr), holder->getElementID());
    ValueData title;
    ASSERT_TRUE(holder->getProperty(Card::kTitleKey, title));
    EXPECT_EQ(title.getValueAsString(), "Player1 HolderCard");
    ASSERT_NE(player->getPlayArea(), nullptr);
    ASSERT_NE(player->getDeploymentLimbo(), nullptr);
    EXPECT_EQ(player->getDeploymentLimbo()->getPlayerID(), 1);
    EXPECT_NE(player->getDeploymentLimbo(), neutral->getDeploymentLimbo());
}

TEST_F(VXPlayerTest, ControlledArtifactPlanetsAddTech)
{
    VXPlayer* player = addPlayer();
    addPlayer();
    // The base values come from the holder card; planets and modifiers are added on top of them.
    player->getHolderCard()->setProperty(VXCard::kLifeKey, integerValue(2));
    player->getHolderCard()->setProperty(VXCard::kOrderKey, integerValue(1));
    const auto planet = [](int32_t number, int32_t tech, std::vector<int32_t> keywords) {
        // The list is a copy, so the artifact keyword is added for this one definition only.
        keywords.push_back(kHasArtifacts);
        return define(number, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                               {Card::kKeywordsKey, integerListValue(keywords)},
                               {kArtifactTechKey, integerValue(tech)}});
    };
    const int32_t lifePlanet = planet(1, 20002, {});
    addNode(1, lifePlanet);
    // Two nodes of the same definition count separately.
    addNode(1, lifePlanet);
    // The extra keyword 20099 keeps this planet from counting, although seat 1 controls it. The
    // next two do not count either: one belongs to seat 2, the other to no seat.
    addNode(1, planet(2, 20002, {20099}));
    addNode(2, planet(3, 20004, {}));
    addNode(0, planet(4, 20003, {}));

    std::array<int32_t, 5> values{};
    player->getTechValues(values[0], values[1], values[2], values[3], values[4]);
    // The first value is life: 2 on the holder card plus 1 for each of the two plain planets gives
    // 4. The last is order, 1 from the holder card alone.
    EXPECT_EQ(values, (std::array<int32_t, 5>{4, 0, 0, 0, 1}));

    // Tech 20003 is the second value, which goes from 0 to 2; the uncontrolled planet of that tech
    // still adds nothing.
    player->addTechModifier(20003, 2);
    player->getTechValues(values[0], values[1], values[2], values[3], values[4]);
    EXPECT_EQ(values, (std::array<int32_t, 5>{4, 2, 0, 0, 1}));

    player->getHolderCard()->setProperty(VXCard::kReservedLifeKey, integerValue(3));
    // Empties the queue so that the actions read below come from updateTechValues alone.
    mGame.deleteDisplayActions();
    player->updateTechValues();
    // One action for each tech, in the order getTechValues fills its arguments: game id, player
    // id, property key, value. The update also sets the reserved life of 3 back to 0.
    EXPECT_EQ(takeIntegerActions(mGame, 103), (std::vector<std::vector<int32_t>>{{mGame.getGameID(), 1, 24005, 4},
                                                                                {mGame.getGameID(), 1, 24004, 2},
                                                                                {mGame.getGameID(), 1, 24001, 0},
                                                                                {mGame.getGameID(), 1, 24002, 0},
                                                                                {mGame.getGameID(), 1, 24000, 1}}));
    EXPECT_EQ(player->getHolderCard()->getAttributeValue(VXCard::kReservedLifeKey, nullptr), 0);
}

// Held, the tech values are counted once and again when the game's change
// counter moves; released, each read counts them.
TEST_F(VXPlayerTest, HeldTechValuesAreCountedAgainWhenTheGameChanges)
{
    VXPlayer* player = addPlayer();
    addPlayer();
    const int32_t lifePlanet = define(1, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                          {Card::kKeywordsKey, integerListValue({kHasArtifacts})},
                                          {kArtifactTechKey, integerValue(20002)}});
    // Reads life alone, through the same call that serves all five values, so it sees what a held
    // count would answer.
    const auto life = [player] {
        std::array<int32_t, 5> values{};
        player->getTechValues(values[0], values[1], values[2], values[3], values[4]);
        return values[0];
    };
    addNode(1, lifePlanet);
    player->holdTechValues(true);
    EXPECT_EQ(life(), 1);
    // Placing a node does not move the change counter, so the held value stays at 1 although two
    // planets are now on the board.
    addNode(1, lifePlanet);
    EXPECT_EQ(life(), 1) << "the game counts no change";

    // Adding a modifier leads to a recount, which picks up the planet missed before: 2 planets and
    // 1 from the modifier make 3.
    player->addTechModifier(20002, 1);
    EXPECT_EQ(life(), 3) << "the new planet and the modifier";
    addNode(1, lifePlanet);
    // With the counter moved by hand the third planet is counted: 3 and 1 make 4.
    mGame.incrementChangeCounter();
    EXPECT_EQ(life(), 4);

    addNode(1, lifePlanet);
    // No counter is moved from here on. Releasing the hold is enough for the fourth planet to
    // show, and the fifth shows at the next read.
    player->holdTechValues(false);
    EXPECT_EQ(life(), 5);
    addNode(1, lifePlanet);
    EXPECT_EQ(life(), 6);
}

// A research list answered with 0, as an empty one is, adds no tech: no
// modifier enters the match, whose element ids the seats then number alike.
TEST_F(VXPlayerTest, NoTechAddsNoModifier)
{
    VXPlayer* player = addPlayer();
    addPlayer();
    // A modifier created for tech 0 would take an element id and move one of these counters, even
    // if it changed no value.
    const std::map<int32_t, int32_t> counters = mGame.getElementCounters();
    player->addTechModifier(0, 1);
    EXPECT_TRUE(player->getHolderCard()->getModifiedKeys().empty());
    EXPECT_EQ(mGame.getElementCounters(), counters);
    // The same call with a real tech does leave a modified key, which shows that the check above
    // could have failed.
    player->addTechModifier(20002, 1);
    EXPECT_EQ(player->getHolderCard()->getModifiedKeys().size(), 1u);
}

TEST_F(VXPlayerTest, AHomePlanetWrittenOnACardIsThePlayers)
{
    VXPlayer* player = addPlayer();
    EXPECT_EQ(player->getHomePlanetID(), 0);
    EXPECT_EQ(player->getHomePlanet(), nullptr);
    VXCard* card = addNode(1, define(1, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}}));
    // The planet is marked by a property on its own card that holds that card's element id;
    // nothing is set on the player.
    card->setProperty(VXCard::kHomePlanetKey, integerValue(card->getElementID()));
    // The home planet was already read as 0 above, so the counter is moved before it is read
    // again. The test does not promise that the new planet shows without this.
    mGame.incrementChangeCounter();
    EXPECT_EQ(player->getHomePlanetID(), card->getElementID());
    EXPECT_EQ(player->getHomePlanet(), card);
}

TEST_F(VXPlayerTest, TheDeckEntersTheDrawDeckWithDefinitionsOnlyOnTheAuthority)
{
    mGame.setGameOption("noshuffle", 1);
    const int32_t unit = define(1, {{Card::kTitleKey, stringValue("Scout")}});
    define(100, 575, {{Card::kTitleKey, stringValue("Human")}});
    for (const bool serverMode : {true, false}) {
        SCOPED_TRACE(serverMode ? "server" : "client");
        mGame.setServerMode(serverMode);
        // Each pass needs a new seat, because a seat accepts one deck only and refuses the next.
        VXPlayer* player = addPlayer();
        auto* deck = new VXDeck;
        deck->setDeckID(serverMode ? "first" : "second");
        deck->setRace(serverMode ? 20021 : 20017);
        deck->addCard({unit, 1});
        deck->addCard({unit, 2});
        // Adding the seat may have queued actions; only those of setDeck are to be counted below.
        mGame.deleteDisplayActions();
        ASSERT_TRUE(player->setDeck(deck));
        CardList drawn;
        player->getPlayArea()->getDrawDeck()->collectAllCards(drawn);
        ASSERT_EQ(drawn.size(), 2u);
        for (Card* card : drawn) {
            EXPECT_NE(dynamic_cast<VXCard*>(card), nullptr);
            // The client gets the right number of cards with the right owner, but with archetype 0
            // in place of the definition. The flagged cards differ in the same way: 2 on the
            // server, 0 on the client.
            EXPECT_EQ(card->getArchetypeID(), serverMode ? unit : 0);
            EXPECT_EQ(card->getPlayerID(), player->getPlayerID());
        }
        EXPECT_EQ(player->getPlayArea()->getDrawDeck()->countFlaggedCards(), serverMode ? 2 : 0);
        EXPECT_EQ(player->getRace(), deck->getRace());
        std::vector<const DisplayAction*> shown;
        for (const DisplayAction* action : mGame.getDisplayActions()) {
            if (action->getType() == 102)
                shown.push_back(action);
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front()->getArg(2).getValueAsInteger(), player->getPlayerID());
        EXPECT_EQ(shown.front()->getArg(4).getValueAsString(), serverMode ? "human" : "android");
        // A refused deck stays with the caller, here a local object that is destroyed at the end
        // of the pass.
        VXDeck second;
        second.setDeckID("again");
        EXPECT_FALSE(player->setDeck(&second)) << "a seat gets one deck";
    }
}

TEST_F(VXPlayerTest, PlayersAndDecksRoundTripThroughTheFactory)
{
    VXPlayer* player = addPlayer(true);
    auto* deck = new VXDeck;
    deck->setDeckID("stored");
    deck->setDeckName("Stored deck");
    deck->setRace(20024);
    deck->addCard({1000005, 3});
    mGame.setServerMode(true);
    mGame.setGameOption("noshuffle", 1);
    ASSERT_TRUE(player->setDeck(deck));
    // The reference for the round trip: the restored seat must archive to exactly these bytes,
    // which covers each archived field without naming it.
    const std::vector<uint8_t> playerBytes = archiveBytes(*player);

    // A second match holding the seat's elements under the same ids.
    VXGame mirror;
    // The holder card and play area are added before the seat is read, under the ids they have in
    // the first match, so that the seat can find them there.
    auto* holder = new VXCard;
    holder->addToGameWithID(&mirror, player->getHolderCard()->getElementID());
    auto* area = new PlayerPlayArea;
    area->addToGameWithID(&mirror, player->getPlayArea()->getElementID());
    std::unique_ptr<PersistentComponent> restored(ComponentFactory::instance().create(VXPlayer::kClassID));
    auto* seat = dynamic_cast<VXPlayer*>(restored.get());
    ASSERT_NE(seat, nullptr);
    // The match gives a restored seat its id.
    seat->setGame(&mirror);
    // The game and the id are set before the data is read; they are given to the seat from
    // outside.
    seat->setPlayerID(player->getPlayerID());
    BinaryStream stream;
    load(stream, playerBytes);
    ASSERT_TRUE(seat->reconstructComponentFromData(stream));
    EXPECT_TRUE(seat->isNeutralPlayer());
    EXPECT_EQ(archiveBytes(*seat), playerBytes);
    const auto* restoredDeck = dynamic_cast<const VXDeck*>(seat->getDeck());
    ASSERT_NE(restoredDeck, nullptr);
    EXPECT_EQ(restoredDeck->getRace(), 20024);
    // The seat pointer refers to this object and must not be used below this line.
    restored.reset();

    const std::vector<uint8_t> deckBytes = archiveBytes(*deck);
    // The archive of a deck opens with the class id and 4, both as compact integers, and then the
    // same pair once more.
    const std::vector<uint8_t> header = compactInteger(VXDeck::kClassID) + compactInteger(4);
    EXPECT_EQ(std::vector<uint8_t>(deckBytes.begin(), deckBytes.begin() + 2 * header.size()), header + header);
    std::unique_ptr<PersistentComponent> copy(ComponentFactory::instance().create(VXDeck::kClassID));
    BinaryStream deckStream;
    load(deckStream, deckBytes);
    ASSERT_TRUE(copy->reconstructComponentFromData(deckStream));
    EXPECT_EQ(archiveBytes(*copy), deckBytes);

    // The clone is returned as the base type and belongs to the caller; it must still be a VXDeck
    // with race, name and cards kept.
    std::unique_ptr<Deck> cloned(deck->clone());
    auto* clonedDeck = dynamic_cast<VXDeck*>(cloned.get());
    ASSERT_NE(clonedDeck, nullptr);
    EXPECT_EQ(clonedDeck->getRace(), 20024);
    EXPECT_EQ(clonedDeck->getDeckName(), "Stored deck");
    EXPECT_EQ(clonedDeck->getCards(), deck->getCards());
}

TEST_F(VXPlayerTest, RacialCardsByRace)
{
    VXDeck deck;
    for (const auto& [race, archetypeID] :
         std::vector<std::pair<int32_t, int32_t>>{{20017, 100000579}, {20018, 100000572}, {20026, 100000578},
                                                  {0, 0}, {20027, 0}}) {
        // One deck is reused, so the answer has to follow the race set last. Race 0 and race 20027
        // have no racial card and give 0.
        deck.setRace(race);
        EXPECT_EQ(deck.getRaceCardArchetypeID(), archetypeID) << race;
    }
}

// The race lives on the holder card; one that is no integer is a damaged
// card, not race 0.
TEST_F(VXPlayerTest, TheRaceIsTheHolderCardsIntegerRace)
{
    VXPlayer* player = addPlayer();
    // A holder card without the property gives race 0; the assertion below is for a value of the
    // wrong type.
    EXPECT_EQ(player->getRace(), 0);
    player->getHolderCard()->setProperty(VXPlayer::kRaceKey, integerValue(20018));
    EXPECT_EQ(player->getRace(), 20018);
    player->getHolderCard()->setProperty(VXPlayer::kRaceKey, stringValue("Android"));
    EXPECT_HV_ASSERT(player->getRace(), "mTypeID == kIntegerTypeID");
}

TEST_F(VXPlayerTest, StandardUnitsAreTheFirstStandardArchetypesOfClassAndRace)
{
    // Each definition differs from the wanted scout in one respect, so that each condition of the
    // lookup is tested by itself.
    const auto unit = [](int32_t number, std::vector<int32_t> keywords, int32_t unitClass, int32_t race) {
        return define(number, {{Card::kKeywordsKey, integerListValue(keywords)},
                               {105, integerValue(unitClass)},
                               {VXPlayer::kRaceKey, integerValue(race)}});
    };
    // For race 20021 this one fails by race, 49 lacks keyword 20080, and 51 is of another class.
    // Both 50 and 52 fit, and 50 wins as the first.
    unit(48, {20080}, 20031, 20017);
    unit(49, {20064}, 20031, 20021);
    const int32_t scout = unit(50, {20064, 20080}, 20031, 20021);
    const int32_t cruiser = unit(51, {20080}, 20032, 20021);
    unit(52, {20080}, 20031, 20021);
    // The queries read the store's index, which a new store reads.
    ASSERT_TRUE(ArchetypeDB::instance().save());
    // The saved store is dropped so that the next use creates a new one, which reads the index
    // with the units just defined.
    ArchetypeDB::destroyInstance();

    VXPlayer* player = addPlayer();
    player->getHolderCard()->setProperty(VXPlayer::kRaceKey, integerValue(20021));
    EXPECT_EQ(player->getScoutArchetypeID(), scout);
    EXPECT_EQ(player->getCruiserArchetypeID(), cruiser);
    // A race passed in takes precedence over the holder card's, which finds unit 48; its archetype
    // id is 1000000 plus its number.
    EXPECT_EQ(player->getScoutArchetypeID(20017), 1000048);
    // No unit of this class was defined, and an empty result is an assertion, not an id of 0.
    EXPECT_HV_ASSERT(player->getHeroArchetypeID(), "finalList.size() > 0");
}
