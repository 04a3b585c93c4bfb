#include "aiseatsmatchfixture.h"

#include "common/client/displayaction.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/property/deckdb.h"
#include "rules/property/vxcampaigntree.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"
#include "rules/state/vxdrawphasestate.h"
#include "rules/state/vxlistselectstate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "rules/state/allcomponentfactories.h"
#include "testsupport/bundledcontent.h"
#include "testsupport/processstateguard.h"
#include "tools/content/rulescontent.h"

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kTurnBound = 60;
// The campaign match's clock, a minute past the fixture's: its deal reaches
// war and a bombing before the match ends; many deals end by culture
// first, the fixture's own among them.
constexpr int64_t kCampaignClockSeconds = kMatchClockSeconds + 60;
constexpr int32_t kBattleStartedAction = 20035;
constexpr int32_t kRoundStartedAction = 20037;
constexpr int32_t kTextAction = 105;
constexpr int32_t kFloatingTextAction = 20019;
constexpr int32_t kPhaseShownAction = 115;
constexpr int32_t kBombingPhase = 20032;
// The purges of strength 1 (one of their race's first tech) and the volleys
// of strength 2 (one of each of its techs).
constexpr int32_t kSilicaPurge = 1000041;
constexpr int32_t kAndroidPurge = 2000041;
constexpr int32_t kSilicaVolley = 1000047;
constexpr int32_t kAndroidVolley = 2000047;
// The Silica shield lattice and hull plating of strength 3.
constexpr int32_t kSilicaShieldLatticeThree = 1000008;
constexpr int32_t kSilicaHullPlatingThree = 1000013;
constexpr int32_t kSilicaWarpCoilThree = 1000018;

// The text as a reader sees it: every markup tag ("<cardtitle ...>",
// "</cardtitle>") left out.
std::string withoutMarkupTags(const std::string& text)
{
    std::string seen;
    seen.reserve(text.size());
    bool inTag = false;
    for (const char c : text) {
        if (c == '<')
            inTag = true;
        else if (c == '>' && inTag)
            inTag = false;
        else if (!inTag)
            seen += c;
    }
    return seen;
}

// The lines of the text that start with the prefix.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (line.starts_with(prefix))
            lines.push_back(line);
    }
    return lines;
}

// The seat's answers to its tech choices (every list but the power play's),
// in the order of the record.
std::vector<int32_t> techAnswers(const std::string& record, int32_t playerID)
{
    std::vector<int32_t> techs;
    for (const std::string& line : linesStartingWith(record, "listItemSelected\t" + std::to_string(playerID) + "\t")) {
        std::istringstream fields(line.substr(line.find('\t') + 1));
        int32_t player = 0;
        int32_t listKey = 0;
        int32_t item = 0;
        fields >> player >> listKey >> item;
        if (listKey != kPowerPlayListKey)
            techs.push_back(item);
    }
    return techs;
}

} // namespace

// What a match of computer seats on the bundled content left: its length,
// battles, ships that lost hull and its record.
struct BundledMatch
{
    int32_t turn = 0;
    bool gameOver = false;
    int32_t battles = 0;
    int32_t rounds = 0;
    int32_t damagedShips = 0;
    // The choices of its cards the seat in the human's chair answered.
    int32_t choicesAnswered = 0;
    std::string record;
    // The texts the human's game log was given, in order.
    std::vector<std::string> texts;
    // Those told in a bombing phase.
    std::vector<std::string> bombingTexts;
    std::string computerName;
    std::string humanName;
    // The name markups of the human's ships and persons that left play,
    // each naming its own card.
    std::set<std::string> humanUnitsLost;
};

// Matches of computer seats on a copy of the bundled data, a computer seat
// in the human's chair, on a fixed clock.
class BundledMatchTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        ASSERT_TRUE(copyBundledData(VEXHALL_BUNDLED_STORES, mData.path()));
        // The start-up's registrations, which also read the ban and
        // restriction lists.
        ProcessStateGuard::keepRegistrations();
        registerAllComponentFactories();
        testApplication();
        Clock::setFixedTime(kMatchClockSeconds * 1000);
    }
    void TearDown() override
    {
        Game::setCurrentGame(nullptr);
        ControllerTest::TearDown();
    }

    // Lets the started match's queued start-up run.
    static void settle()
    {
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Plays the started match to its end or past the bound.
    BundledMatch play(std::unique_ptr<VXMainController> match)
    {
        BundledMatch played;
        if (!match)
            return played;
        settle();
        HumanChairSeat human(*match);
        std::set<int32_t> damaged;
        std::map<int32_t, std::string> humanUnits;
        int32_t phase = 0;
        do {
            played.computerName = match->getPlayer(VXMainController::kComputerPlayerID)->getName();
            // The seat takes the display actions when it plays.
            for (const DisplayAction* action : match->getDisplayActions()) {
                played.battles += action->getType() == kBattleStartedAction;
                played.rounds += action->getType() == kRoundStartedAction;
                if (action->getType() == kPhaseShownAction && action->hasArg(1) && action->getArg(1).isIntegerValue())
                    phase = action->getArg(1).getValueAsInteger();
                if (action->getType() == kTextAction && action->hasArg(1) && action->getArg(1).isStringValue()) {
                    played.texts.push_back(action->getArg(1).getValueAsString());
                    if (phase == kBombingPhase)
                        played.bombingTexts.push_back(played.texts.back());
                }
            }
            CardList cards;
            match->collectAllCards(cards);
            for (Card* card : cards) {
                auto* unit = static_cast<VXCard*>(card);
                if ((unit->isCardType(VXCard::kShipType) || unit->isCardType(VXCard::kPersonaType)) && unit->isInPlay()
                    && unit->getControllerPlayerID() == VXMainController::kHumanPlayerID) {
                    std::string markup;
                    humanUnits[unit->getElementID()] = unit->getNameMarkup(markup);
                }
                if (unit->isCardType(VXCard::kShipType)
                    && unit->getAttributeValue(VXCard::kHullCurrentKey, nullptr)
                           < unit->getAttributeValue(VXCard::kHullMaxKey, nullptr))
                    damaged.insert(unit->getElementID());
            }
        } while (match->getTurnNumber() <= kTurnBound && !match->isGameOver() && human.playTurn());
        played.turn = match->getTurnNumber();
        played.gameOver = match->isGameOver();
        played.damagedShips = static_cast<int32_t>(damaged.size());
        played.choicesAnswered = human.getChoicesAnswered();
        played.record = takeRecord(VXMainController::kMatchID);
        played.computerName = match->getPlayer(VXMainController::kComputerPlayerID)->getName();
        played.humanName = match->getPlayer(VXMainController::kHumanPlayerID)->getName();
        for (const auto& [unitID, markup] : humanUnits) {
            const auto* unit = dynamic_cast<const Card*>(match->getPlayElement(unitID));
            if (!unit || !unit->isInPlay())
                played.humanUnitsLost.insert(markup);
        }
        return played;
    }

    static std::unique_ptr<VXMainController> startCampaign()
    {
        VXCampaignTree campaigns;
        if (!campaigns.load())
            return nullptr;
        const VXCampaignScenario* first = campaigns.getScenario(RulesContent::kCampaignID, 1);
        if (!first)
            return nullptr;
        auto match = std::make_unique<VXMainController>();
        match->setLoggingEnabled(true);
        match->loadTutorialDB(first->getMainControllerScript());
        return match->startGame() ? std::move(match) : nullptr;
    }

    // A practice match on the tuning values, the human's deck the Silica
    // fleet of the deck store.
    static std::unique_ptr<VXMainController> startPractice()
    {
        const std::unique_ptr<VXDeck> deck =
            makeDeck("Silica fleet", RulesContent::kHumanRace, RulesContent::deckCards(RulesContent::kHumanRace));
        if (!DeckDB::instance()->saveDeck(deck.get()))
            return nullptr;
        auto match = std::make_unique<VXMainController>();
        match->setLoggingEnabled(true);
        match->loadTutorialDB(RulesContent::kPracticeScenario);
        match->setUseAIValues(true);
        match->setPlayerDeckName("Silica fleet");
        return match->startGame() ? std::move(match) : nullptr;
    }

    // Moves the seat's card of the definition from its draw deck into its
    // hand; false when the deck holds none.
    static bool drawIntoHand(VXMainController& match, int32_t playerID, int32_t archetypeID)
    {
        PlayerPlayArea* area = match.getPlayer(playerID)->getPlayArea();
        CardList cards;
        area->getDrawDeck()->collectContainedCards(cards);
        for (Card* card : cards) {
            if (card->getArchetypeID() == archetypeID)
                return card->moveTo(area->getHand(), kPlayAreaContainmentType), true;
        }
        return false;
    }

    static void expectFoughtToItsEnd(const BundledMatch& match)
    {
        EXPECT_TRUE(match.gameOver) << "the match reached turn " << match.turn << " without an end";
        EXPECT_LE(match.turn, kTurnBound);
        EXPECT_GE(match.battles, 1) << "no battle in " << match.turn << " turns";
        EXPECT_GE(match.rounds, match.battles) << "every battle has rounds";
        EXPECT_GE(match.damagedShips, 1) << "no ship lost hull";
        EXPECT_NE(match.record.find("#GAME WON BY PLAYER "), std::string::npos) << "the end has a winner";
    }
};

// The campaign's first match, started as the campaign screen starts it: the
// scenario's start-of-game rule puts the computer on its tuning values, its
// fleets meet the human chair's, its bombers bomb and the match ends with a
// winner; the same seed plays the same match again.
TEST_F(BundledMatchTest, TheCampaignsFirstMatchIsFoughtToItsEnd)
{
    Clock::setFixedTime(kCampaignClockSeconds * 1000);
    const BundledMatch first = play(startCampaign());
    expectFoughtToItsEnd(first);
    EXPECT_GE(occurrences(first.record, "queuedCommand\t"), 1) << "the seats give orders";
    EXPECT_GE(occurrences(first.record, "\t20023\t"), 1) << "the seats play deck cards";
    EXPECT_EQ(mLogs.read("hv_error.log"), "") << "the tuning values are read, every card's rules too";
    // Each holder knows all five techs: the breakthroughs offer them and
    // every answer names one the match takes.
    EXPECT_EQ(occurrences(first.record, "# listItemSelected returned false!"), 0);
    for (const int32_t playerID : {VXMainController::kHumanPlayerID, VXMainController::kComputerPlayerID}) {
        const std::vector<int32_t> techs = techAnswers(first.record, playerID);
        EXPECT_GE(techs.size(), 1u) << "no tech answer of player " << playerID;
        for (const int32_t tech : techs)
            EXPECT_TRUE(tech >= 20002 && tech <= 20006) << "player " << playerID << " answered " << tech;
    }

    // The log's texts are whole sentences: every token filled, a location
    // said once and never left empty, a deployment naming its card and what
    // it went on, a system taken by a player, the council's choice named, a
    // unit where a unit goes and never a player, no event told twice (the
    // same line of the same cards twice in a row; two alike events name
    // their own cards).
    int32_t deployed = 0;
    std::string previous;
    const std::regex unitTold("^(.*) (was created|was destroyed|was removed|escaped|died with)");
    const std::regex deployment("^[^ ].* deployed [^ ].* on [^ ].*[^ ]\\.$");
    for (const std::string& text : first.texts) {
        const std::string seen = withoutMarkupTags(text);
        EXPECT_FALSE(std::regex_search(text, std::regex("#[a-z0-9_]+#"))) << text;
        EXPECT_EQ(text.find("at at "), std::string::npos) << text;
        EXPECT_FALSE(std::regex_search(seen, std::regex("  | [.,]$|\\b(at|in|from)[.,]?$"))) << "an empty place: " << text;
        EXPECT_NE(text, "The council chose.");
        std::smatch told;
        if (std::regex_search(seen, told, unitTold)) {
            for (const std::string& player : {first.humanName, first.computerName, std::string("You")})
                EXPECT_NE(told[1].str(), player) << "a player where a unit goes: " << text;
        }
        EXPECT_NE(text, previous) << "one event told twice";
        previous = text;
        if (seen.find(" deployed") != std::string::npos) {
            EXPECT_TRUE(std::regex_match(seen, deployment)) << text;
            ++deployed;
        }
        if (text.find(" took ") != std::string::npos) {
            EXPECT_TRUE(text.starts_with("You took ") || text.starts_with(first.computerName + " took ")) << text;
        }
    }
    EXPECT_GE(deployed, 1) << "no deployment was logged";
    // The council brings war and bombers, and in a bombing phase a bomber
    // destroys a citizen of the other side at its system.
    EXPECT_TRUE(std::any_of(first.bombingTexts.begin(), first.bombingTexts.end(), [](const std::string& text) {
        return std::regex_search(withoutMarkupTags(text), std::regex("^(Silica|Android) Citizen was destroyed at "));
    })) << "no citizen was bombed";
    // Each of the human's units that left play is told of by its own card,
    // so that two alike units lost are told twice.
    EXPECT_FALSE(first.humanUnitsLost.empty()) << "the human lost nothing in the whole match";
    for (const std::string& markup : first.humanUnitsLost) {
        EXPECT_TRUE(std::any_of(first.texts.begin(), first.texts.end(), [&markup](const std::string& text) {
            return text.starts_with(markup + " was ") || text.starts_with(markup + " died ");
        })) << "the loss of " << markup << " is not told";
    }

    const BundledMatch second = play(startCampaign());
    EXPECT_EQ(second.turn, first.turn);
    EXPECT_EQ(second.battles, first.battles);
    EXPECT_TRUE(second.record == first.record) << "the records of the same seed differ";
}

// Two computer seats play practice on the bundled content to its end, from
// another seed than the campaign's match.
TEST_F(BundledMatchTest, TwoComputerSeatsFightAPracticeMatchToItsEnd)
{
    Clock::setFixedTime((kMatchClockSeconds + 3600) * 1000);
    expectFoughtToItsEnd(play(startPractice()));
}

// With a purge and a volley in each seat's hand from the start, both seats
// play them and answer their choices: the purge's pick list with a design
// of the other race's ships, each shot of the volley with a ship of the
// other race; the match is still fought to its end.
TEST_F(BundledMatchTest, EachSeatAnswersTheChoicesOfItsCardsWithTheOtherRacesShips)
{
    std::unique_ptr<VXMainController> match = startCampaign();
    ASSERT_NE(match, nullptr);
    for (const auto& [playerID, cards] :
         {std::pair{VXMainController::kHumanPlayerID, std::pair{kSilicaPurge, kSilicaVolley}},
          std::pair{VXMainController::kComputerPlayerID, std::pair{kAndroidPurge, kAndroidVolley}}}) {
        ASSERT_TRUE(drawIntoHand(*match, playerID, cards.first));
        ASSERT_TRUE(drawIntoHand(*match, playerID, cards.second));
    }
    match->getAIController()->setLogging(true);
    const BundledMatch played = play(std::move(match));
    expectFoughtToItsEnd(played);

    QFile traceFile(QString::fromStdString(mData.path() + "/hv_ai_" + std::to_string(VXMainController::kMatchID)
                                           + ".log"));
    ASSERT_TRUE(traceFile.open(QIODevice::ReadOnly));
    const std::string trace = traceFile.readAll().toStdString();
    // The match's computer (Android).
    EXPECT_GE(occurrences(trace, "[pick list] AI picks Silica "), 1) << "the computer names the enemy's ships";
    EXPECT_EQ(occurrences(trace, "[pick list] AI picks Android "), 0) << "the computer spares its own";
    const std::vector<std::string> shots = linesStartingWith(trace, "[effect target] AI chooses ");
    EXPECT_GE(shots.size(), 2u) << "both shots of the volley are aimed";
    for (const std::string& shot : shots)
        EXPECT_NE(shot.find(" (Silica "), std::string::npos) << shot;
    // The seat in the human's chair (Silica) answers both cards' choices.
    EXPECT_GE(played.choicesAnswered, 3) << "a pick and two shots";
    const int32_t computerPicks = occurrences(trace, "[pick list] AI picks ");
    const int32_t androidPicks = occurrences(played.record, "receiveList\t1\tAndroid ");
    EXPECT_GE(androidPicks, 1) << "the human's chair names the enemy's";
    EXPECT_EQ(occurrences(played.record, "receiveList\t1\t"), computerPicks + androidPicks)
        << "every pick is recorded; the human's chair names only Android designs";
    EXPECT_EQ(occurrences(played.record, "cardSelected\t2\t"), static_cast<int32_t>(shots.size()))
        << "every shot is recorded";
    EXPECT_GE(occurrences(played.record, "cardSelected\t1\t"), 2);
}

// A card of the human's hand dragged in planning names the cards its play
// may target; played on the first of them, it becomes a queued play of the
// human's and the orders wait for the next order. A card of the computer's
// cannot be dragged by the human.
TEST_F(BundledMatchTest, AHandCardDraggedInPlanningIsQueuedOnATargetItsDragNamed)
{
    std::unique_ptr<VXMainController> match = startCampaign();
    ASSERT_NE(match, nullptr);
    settle();
    VXSimultaneousQueuedPlayState* orders = ordersStateOf(*match);
    ASSERT_NE(orders, nullptr);
    const int32_t human = VXMainController::kHumanPlayerID;
    CardList hand;
    match->getPlayer(human)->getPlayArea()->getHand()->collectContainedCards(hand);
    int32_t cardID = 0;
    IntegerList targets;
    for (Card* card : hand) {
        targets.clear();
        if (match->beginCardPlayed(human, card->getElementID(), targets, false)) {
            cardID = card->getElementID();
            break;
        }
    }
    ASSERT_NE(cardID, 0) << "no card of the hand can be played in the first planning";
    ASSERT_FALSE(targets.empty());
    for (const int32_t targetID : targets) {
        auto* target = dynamic_cast<VXCard*>(match->getPlayElement(targetID));
        ASSERT_NE(target, nullptr) << targetID;
        EXPECT_TRUE(target->isInPlay()) << targetID;
    }
    CardList theirs;
    match->getPlayer(VXMainController::kComputerPlayerID)->getPlayArea()->getHand()->collectContainedCards(theirs);
    ASSERT_FALSE(theirs.empty());
    IntegerList refused;
    EXPECT_FALSE(match->beginCardPlayed(human, theirs.front()->getElementID(), refused, false));
    EXPECT_TRUE(refused.empty());

    EXPECT_TRUE(match->playCardOnTarget(cardID, targets.front()));
    EXPECT_EQ(ordersStateOf(*match), orders) << "the orders wait again";
    const auto list = orders->getQueuedCommands().find(human);
    ASSERT_NE(list, orders->getQueuedCommands().end());
    const auto* play = list->second.empty() ? nullptr : dynamic_cast<const QueuedCommand_PlayCard*>(list->second.back());
    ASSERT_NE(play, nullptr) << "the play is queued";
    const std::string record = takeRecord(VXMainController::kMatchID);
    EXPECT_NE(record.find("cardSelected\t1\t" + std::to_string(targets.front())), std::string::npos);
    EXPECT_EQ(record.find("returned false"), std::string::npos) << record;
}

// A hull plating, a shield lattice and a warp coil played in the
// campaign's first plannings: once the orders ran, the ship the card was
// played on has its strength more of current hull or shields, which battles
// damage, as well as more of the maximum, or fires its missiles its
// strength more times a missile round.
TEST_F(BundledMatchTest, HullPlatingShieldLatticeAndWarpCoilAddWhatTheShipHas)
{
    struct Case {
        int32_t archetypeID;
        int32_t currentKey;
        int32_t maximumKey;
    };
    constexpr int32_t kStrength = 3;
    // A fire rate has no current value of its own.
    const Case cases[] = {{kSilicaHullPlatingThree, VXCard::kHullCurrentKey, VXCard::kHullMaxKey},
                          {kSilicaShieldLatticeThree, VXCard::kShieldsCurrentKey, VXCard::kShieldsMaxKey},
                          {kSilicaWarpCoilThree, VXCard::kMissileFireRateKey, VXCard::kMissileFireRateKey}};
    std::unique_ptr<VXMainController> match = startCampaign();
    ASSERT_NE(match, nullptr);
    settle();
    const int32_t human = VXMainController::kHumanPlayerID;
    // Enough of the Silica techs for both cards.
    for (const int32_t tech : {VXCard::kOrderKey, VXCard::kLifeKey})
        match->getPlayer(human)->getHolderCard()->setProperty(tech, integerValue(2 * kStrength));
    const auto humansShips = [&match] {
        std::map<int32_t, VXCard*> ships;
        CardList cards;
        match->collectAllCards(cards);
        for (Card* card : cards) {
            auto* unit = static_cast<VXCard*>(card);
            if (unit->isCardType(VXCard::kShipType) && unit->isInPlay()
                && unit->getControllerPlayerID() == VXMainController::kHumanPlayerID)
                ships[unit->getElementID()] = unit;
        }
        return ships;
    };
    // Neither seat plans orders of its own: the plays are the test's, and no
    // fleet moves into a battle that would damage the ship.
    match->getAIController()->setAIMode(0);
    HumanChairSeat seat(*match);
    seat.setAIMode(0);
    int32_t turn = match->getTurnNumber();
    for (const Case& played : cases) {
        SCOPED_TRACE(played.archetypeID);
        ASSERT_TRUE(playUntilHumansOrders(*match, seat, turn));
        ASSERT_TRUE(drawIntoHand(*match, human, played.archetypeID));
        CardList hand;
        match->getPlayer(human)->getPlayArea()->getHand()->collectContainedCards(hand);
        const auto card = std::find_if(hand.begin(), hand.end(), [&played](Card* held) {
            return held->getArchetypeID() == played.archetypeID;
        });
        ASSERT_NE(card, hand.end());
        std::map<int32_t, std::pair<int32_t, int32_t>> before;
        for (const auto& [shipID, ship] : humansShips())
            before[shipID] = {ship->getAttributeValue(played.currentKey, nullptr),
                              ship->getAttributeValue(played.maximumKey, nullptr)};
        IntegerList targets;
        ASSERT_TRUE(match->beginCardPlayed(human, (*card)->getElementID(), targets, false));
        ASSERT_FALSE(targets.empty());
        ASSERT_TRUE(match->playCardOnTarget((*card)->getElementID(), targets.front()));
        ASSERT_TRUE(playUntilHumansOrders(*match, seat, ++turn));
        auto* host = dynamic_cast<VXCard*>((*card)->getContainingElement());
        ASSERT_TRUE(host && before.contains(host->getElementID())) << "the card is played on a ship of the human's";
        ASSERT_TRUE(host->isInPlay());
        const auto [current, maximum] = before[host->getElementID()];
        EXPECT_EQ(host->getAttributeValue(played.maximumKey, nullptr), maximum + kStrength);
        EXPECT_EQ(host->getAttributeValue(played.currentKey, nullptr), current + kStrength);
        if (played.currentKey != played.maximumKey) {
            EXPECT_EQ(host->getIntegerProperty(played.currentKey), current + kStrength)
                << "what the damage commands read and write";
        }
    }
}

// The campaign's first match as it starts: only the systems that produce
// (home and industrial worlds) have production, 3 a turn; the artifact
// worlds and Vexhall have none, so their panels show no build points.
TEST_F(BundledMatchTest, OnlyTheSystemsThatProduceHaveProduction)
{
    std::unique_ptr<VXMainController> match = startCampaign();
    ASSERT_NE(match, nullptr);
    settle();
    CardList cards;
    match->collectAllCards(cards);
    int32_t producers = 0;
    int32_t others = 0;
    for (Card* card : cards) {
        auto* system = static_cast<VXCard*>(card);
        if (!system->isCardType(VXCard::kNodeType) || system->getElementID() == match->getBlackHoleID())
            continue;
        std::string name;
        SCOPED_TRACE(system->getName(name));
        const bool produces = system->isSystemType(VXCard::kIndustrialSystem);
        (produces ? producers : others) += 1;
        EXPECT_EQ(system->getAttributeValue(VXCard::kProductionKey, nullptr), produces ? 3 : 0);
    }
    EXPECT_EQ(producers, 4) << "two home and two industrial worlds";
    EXPECT_EQ(others, 3) << "two artifact worlds and Vexhall";
}

// A beam refit is offered only the ships that fire beams, those with the
// beam keyword, whichever side's: the first planning's platforms, not the
// scouts beside them; a warp coil only those that fire missiles, the scouts,
// not the platforms. A foundry is offered only the systems that produce,
// the home and industrial worlds, whoever holds them: not the artifact
// worlds nor Vexhall, whose production the production phase never pays.
TEST_F(BundledMatchTest, BeamRefitsWarpCoilsAndFoundriesAreOfferedOnlyWhereTheyCount)
{
    constexpr int32_t kSilicaBeamRefit = 1000036;
    constexpr int32_t kSilicaFoundry = 1000026;
    constexpr int32_t kBeamKeyword = 20083;
    constexpr int32_t kMissileKeyword = 20082;
    const struct {
        int32_t archetypeID;
        int32_t cardType;
        std::function<bool(VXCard&)> counts;
        size_t counted;
        size_t left;
    } cases[] = {
        {kSilicaBeamRefit, VXCard::kShipType, [](VXCard& ship) { return ship.hasKeyword(kBeamKeyword); }, 0, 0},
        {kSilicaWarpCoilThree, VXCard::kShipType, [](VXCard& ship) { return ship.hasKeyword(kMissileKeyword); }, 0,
         0},
        {kSilicaFoundry, VXCard::kNodeType, [](VXCard& system) { return system.isSystemType(VXCard::kIndustrialSystem); },
         4, 3},
    };
    for (const auto& offered : cases) {
        SCOPED_TRACE(offered.archetypeID);
        std::unique_ptr<VXMainController> match = startCampaign();
        ASSERT_NE(match, nullptr);
        settle();
        const int32_t human = VXMainController::kHumanPlayerID;
        ASSERT_TRUE(drawIntoHand(*match, human, offered.archetypeID));
        CardList hand;
        match->getPlayer(human)->getPlayArea()->getHand()->collectContainedCards(hand);
        const auto card = std::find_if(hand.begin(), hand.end(),
                                       [&](Card* held) { return held->getArchetypeID() == offered.archetypeID; });
        ASSERT_NE(card, hand.end());
        IntegerList targets;
        ASSERT_TRUE(match->beginCardPlayed(human, (*card)->getElementID(), targets, false));
        CardList cards;
        match->collectAllCards(cards);
        std::set<int32_t> sides[2];
        size_t seen[2] = {0, 0};
        for (Card* each : cards) {
            auto* candidate = static_cast<VXCard*>(each);
            if (!candidate->isCardType(offered.cardType) || !candidate->isInPlay()
                || candidate->getElementID() == match->getBlackHoleID())
                continue;
            std::string name;
            SCOPED_TRACE(candidate->getName(name));
            const bool counts = offered.counts(*candidate);
            sides[counts].insert(candidate->getControllerPlayerID());
            ++seen[counts];
            EXPECT_EQ(std::find(targets.begin(), targets.end(), candidate->getElementID()) != targets.end(), counts);
        }
        if (offered.counted != 0) {
            EXPECT_EQ(seen[true], offered.counted) << "two home and two industrial worlds";
            EXPECT_EQ(seen[false], offered.left) << "two artifact worlds and Vexhall";
        } else {
            EXPECT_EQ(sides[true], (std::set<int32_t>{human, VXMainController::kComputerPlayerID}))
                << "each side's ships with the weapon";
            EXPECT_FALSE(sides[false].empty()) << "no ship without the weapon to leave out";
        }
    }
}

// The bundled rules give the cards of the Assassin, Sweeping Changes, Tip the
// Balance and Council Intervention power plays no play, so every seat's
// holder bars those four (option ids 3 to 6): the chooser and the computer
// are left war or peace (choice 0) and the five techs (10 to 14).
TEST_F(BundledMatchTest, NoSeatIsOfferedAPowerPlayWhoseCardCannotBePlayed)
{
    std::unique_ptr<VXMainController> match = startCampaign();
    ASSERT_NE(match, nullptr);
    settle();
    for (const int32_t playerID : {VXMainController::kHumanPlayerID, VXMainController::kComputerPlayerID}) {
        SCOPED_TRACE(playerID);
        Card* holder = match->getPlayer(playerID)->getHolderCard();
        ASSERT_NE(holder, nullptr);
        IntegerList barred;
        VXListSelectState::getPowerPlayOptions(holder, barred);
        std::sort(barred.begin(), barred.end());
        EXPECT_EQ(barred, (IntegerList{3, 4, 5, 6}));
        IntegerList offered;
        VXListSelectState::getComputerPowerPlayOptions(holder, false, offered);
        EXPECT_EQ(offered, (IntegerList{0, 10, 11, 12, 13, 14}));
    }
}

// A practice match's draw phases: from the fifty cards of its deck each seat
// draws a card every turn its hand is below the limit of six; with the hand
// full it draws none. Both seats play cards, so both draw again.
TEST_F(BundledMatchTest, APracticeMatchDrawsACardATurnUntilTheHandIsFull)
{
    constexpr int32_t kHandLimit = 6;
    constexpr int32_t kLastTurn = 8;
    std::unique_ptr<VXMainController> match = startPractice();
    ASSERT_NE(match, nullptr);
    settle();
    HumanChairSeat human(*match);
    const auto piles = [&match](int32_t playerID) {
        PlayerPlayArea* area = match->getPlayer(playerID)->getPlayArea();
        return std::pair{area->getHand()->countAllCards(), area->getDrawDeck()->countAllCards()};
    };
    std::map<int32_t, std::pair<int32_t, int32_t>> before;
    std::map<int32_t, int32_t> drawnInAll;
    for (int32_t turn = 1; turn <= kLastTurn; ++turn) {
        ASSERT_TRUE(playUntilHumansOrders(*match, human, turn)) << "the match stopped before turn " << turn;
        for (const int32_t playerID : {VXMainController::kHumanPlayerID, VXMainController::kComputerPlayerID}) {
            const auto [hand, deck] = piles(playerID);
            if (turn == 1) {
                EXPECT_EQ(hand, kHandLimit) << "the opening hand of player " << playerID;
                EXPECT_EQ(hand + deck, static_cast<int32_t>(RulesContent::deckCards(RulesContent::kHumanRace).size()));
            } else {
                const int32_t drawn = before[playerID].second - deck;
                drawnInAll[playerID] += drawn;
                if (hand - drawn < kHandLimit) {
                    EXPECT_GE(drawn, 1) << "player " << playerID << " drew nothing at the end of turn " << turn - 1
                                        << " with " << hand << " cards in hand";
                } else {
                    EXPECT_EQ(drawn, 0) << "player " << playerID << " drew past the limit in turn " << turn - 1;
                }
            }
            before[playerID] = {hand, deck};
        }
    }
    for (const int32_t playerID : {VXMainController::kHumanPlayerID, VXMainController::kComputerPlayerID})
        EXPECT_GE(drawnInAll[playerID], 2) << "player " << playerID << " played and drew again";
}

// A card of the human's hand dragged in the first planning names the black
// hole too, and dropped there (the board's ditch) it leaves the hand for the
// black hole once the orders ran, a second ditch of the same turn refused.
// The draw phase then draws a card more for it at a destiny, shown over the
// black hole, where the hand has room for it; with the hand full after the
// turn's draw, none and no destiny.
TEST_F(BundledMatchTest, ACardDitchedInTheBlackHoleIsReplacedAtADestinyWhereTheHandHasRoom)
{
    const struct {
        bool room;
        int32_t drawn;
    } cases[] = {{true, 2}, {false, 1}};
    for (const auto& ditching : cases) {
        SCOPED_TRACE(ditching.room ? "a card more discarded" : "the hand full after the turn's draw");
        std::unique_ptr<VXMainController> match = startCampaign();
        ASSERT_NE(match, nullptr);
        settle();
        const int32_t human = VXMainController::kHumanPlayerID;
        match->getAIController()->setAIMode(0);
        HumanChairSeat seat(*match);
        seat.setAIMode(0);
        ASSERT_TRUE(playUntilHumansOrders(*match, seat, 1));
        PlayerPlayArea* area = match->getPlayer(human)->getPlayArea();
        CardList hand;
        area->getHand()->collectContainedCards(hand);
        ASSERT_GE(hand.size(), 3u);
        const int32_t blackHole = match->getBlackHoleID();
        IntegerList targets;
        ASSERT_TRUE(match->beginCardPlayed(human, hand[0]->getElementID(), targets, false));
        EXPECT_NE(std::find(targets.begin(), targets.end(), blackHole), targets.end()) << "the drag names the black hole";
        EXPECT_TRUE(match->ditchCard(human, hand[0]->getElementID(), false));
        targets.clear();
        match->beginCardPlayed(human, hand[1]->getElementID(), targets, false);
        EXPECT_EQ(std::find(targets.begin(), targets.end(), blackHole), targets.end()) << "one ditch a turn";
        match->ditchCard(human, hand[1]->getElementID(), false);
        if (ditching.room)
            hand[2]->moveTo(area->getDiscardPile(), kPlayAreaContainmentType);
        const int32_t deckBefore = area->getDrawDeck()->countAllCards();
        // The destiny each seat was shown to lose over the black hole.
        std::map<int32_t, int32_t> paid;
        for (;;) {
            for (const DisplayAction* action : match->getDisplayActions()) {
                if (action->getType() == kFloatingTextAction && action->getArg(2).getValueAsInteger() == blackHole
                    && action->getArg(1).getValueAsString() == "-1 Destiny!")
                    ++paid[action->getArg(4).getValueAsInteger()];
            }
            const VXSimultaneousQueuedPlayState* orders = ordersStateOf(*match);
            if (match->getTurnNumber() == 2 && orders
                && orders->getStep() == VXSimultaneousQueuedPlayState::kWaitForCommandsPlayState)
                break;
            ASSERT_FALSE(match->isGameOver());
            ASSERT_TRUE(seat.playTurn());
        }
        EXPECT_EQ(hand[0]->getContainingElement(), match->getBlackHole()) << "the ditched card lies in the black hole";
        EXPECT_EQ(hand[1]->getContainingElement(), area->getHand()) << "the second ditch was refused";
        EXPECT_EQ(deckBefore - area->getDrawDeck()->countAllCards(), ditching.drawn);
        EXPECT_EQ(paid[human], ditching.room ? 1 : 0) << "the human's destiny over the black hole";
        EXPECT_EQ(paid.size(), 1u) << "and no one else's";
        EXPECT_FALSE(match->getPlayer(human)->getHolderCard()->hasProperty(VXDrawPhaseState::kCardsDitchedKey))
            << "the count goes with the turn";
        const std::string record = takeRecord(VXMainController::kMatchID);
        EXPECT_NE(record.find("ditchCard\t1\t" + std::to_string(hand[0]->getElementID())), std::string::npos);
    }
}
