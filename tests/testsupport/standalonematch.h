#pragma once

#include "common/all/componentfactory.h"
#include "common/all/propertyset.h"
#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/node/expressiontreenode.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/rulesetdata.h"
#include "rules/command/vxcommandobject_waitfor.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxplayer.h"
#include "rules/property/map.h"
#include "rules/property/mapgateway.h"
#include "rules/property/mapplanet.h"
#include "rules/property/vxdeck.h"
#include "rules/property/vxtutorialdb.h"
#include "testsupport/matchrecords.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A step of a stored tutorial script: it waits for the input its node value
// 1 describes, a map of the kind under 0 and the expected arguments.
class ScriptWaitTestNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 99301;
    static constexpr int32_t kWaitKey = 1;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "ScriptWaitTestNode"; }
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        environment->addCommandObject(new VXCommandObject_WaitFor(*getNodeValue(kWaitKey), environment));
        result.setBoolean(true);
        return true;
    }
};

// The records of a match played in this client alone, written by the
// stores' own writers into the data directory: the card definitions, each of a card type, that the
// set-up, the map and the start of the game create (the nodes are planets, the seats play
// for a power goal), a generated map for two
// with a home world at each end, a deck for each seat and two scenario
// stores. The practice scenario brings the computer's deck and takes the
// human's from the deck store; the tutorial scenario brings both decks and
// names a script whose steps wait for the given inputs. Both switch the
// starting units off and name the computer "Gorx".
class StandaloneMatchRecords
{
public:
    static constexpr int32_t kMapID = 301;
    static constexpr int32_t kHumanRace = 20017;
    static constexpr int32_t kComputerRace = 20018;
    static constexpr int32_t kDeckSize = 12;
    static constexpr int32_t kFirstDeckCardNumber = 901;
    // Every seat plays for three votes and loses when its destiny falls
    // thirty behind the leader's.
    static constexpr int32_t kPowerGoalKey = 20764;
    static constexpr int32_t kGoalDestinyKey = 20765;
    static constexpr int32_t kGoalDestiny = 30;
    inline static const std::string kHumanDeckID = "Vudezu's fleet";
    inline static const std::string kPracticeScenario = "practice";
    inline static const std::string kTutorialScenario = "tutorial";
    inline static const std::string kTutorialScript = "tutorial steps";

    // The stored script steps and the scenarios read their nodes through the
    // component factory.
    static void registerFactories() { ComponentFactory::registerPersistentClass<ScriptWaitTestNode>(); }

    // A map of the kind under 0 and the integer arguments, as a script's
    // wait holds it.
    static ValueData waitValue(int32_t kind, const std::vector<std::pair<int32_t, int32_t>>& arguments)
    {
        ValueData wait;
        wait.ensureIntValueMap();
        const ValueData kindValue = integerValue(kind);
        wait.setIntValueMapEntry(0, &kindValue);
        for (const auto& [key, integer] : arguments) {
            const ValueData value = integerValue(integer);
            wait.setIntValueMapEntry(key, &value);
        }
        return wait;
    }

    // Makes the map's system of the key the council's seat, the Vexhall
    // system; set before writing. By default the map has none.
    void setCouncilSystem(int32_t key) { mCouncilSystem = key; }
    // Practice scenarios of these names besides "practice", each bringing
    // the computer's deck and leaving the map to the game; set before
    // writing.
    void setOpponentScenarios(const std::vector<std::string>& names) { mOpponentScenarios = names; }
    // A map without systems besides the generated one, for the map choice;
    // set before writing.
    void addOtherMap(int32_t mapID, int32_t players, bool tutorial)
    {
        mOtherMaps.push_back({mapID, players, tutorial});
    }

    // Writes every record; the map has the number of star systems, placed
    // and joined by the seed. Each wait is one script step.
    ::testing::AssertionResult write(int32_t systems, uint32_t seed, const std::vector<ValueData>& scriptWaits)
    {
        registerFactories();
        defineCards();
        mRecords.addAction(Card::kDefaultPlayActionID).setActionType(1);
        generateMap(mRecords.addMap(kMapID, 2), systems, seed, mCouncilSystem);
        mRecords.addDeck(kHumanDeckID, kHumanRace, deckCards());
        for (const OtherMap& other : mOtherMaps) {
            Map& map = mRecords.addMap(other.id, other.players);
            map.setName("Map " + std::to_string(other.id));
            map.setTutorialMap(other.tutorial);
        }
        addScenario(kPracticeScenario, false);
        addScenario(kTutorialScenario, true);
        for (const std::string& name : mOpponentScenarios)
            addScenario(name, false, false);
        addScript(scriptWaits);
        if (const std::string failure = mRecords.write(); !failure.empty())
            return ::testing::AssertionFailure() << failure;
        return ::testing::AssertionSuccess();
    }

    // A deck of the race with every card of the fixture's deck.
    std::unique_ptr<VXDeck> makeDeck(const std::string& deckID, int32_t race) const
    {
        return ::makeDeck(deckID, race, deckCards());
    }

private:
    using Type = std::pair<int32_t, int32_t>;

    void defineCards()
    {
        // Card number and card type of set 100: holders, galaxy, node, lane,
        // the travel group of fleets on a lane, the black hole, the home
        // worlds of both races and the random kinds.
        const Type definitions[] = {
            {16, VXCard::kMarkerType}, {542, VXCard::kMarkerType}, {18, VXCard::kGalaxyType}, {20, VXCard::kNodeType}, {23, 20033},
            {22, VXCard::kTravelGroupType},
            {19, VXCard::kStarSystemType}, {604, VXCard::kStarSystemType}, {597, VXCard::kStarSystemType},
            {527, VXCard::kStarSystemType}, {528, VXCard::kStarSystemType}, {529, VXCard::kStarSystemType},
            {594, VXCard::kStarSystemType}, {579, VXCard::kModificationType}, {572, VXCard::kModificationType},
        };
        for (const auto& [number, type] : definitions) {
            if (number == 16)
                mRecords.define(100, number, {{Card::kCardTypeKey, integerValue(type)},
                                              {kPowerGoalKey, integerValue(3)},
                                              {kGoalDestinyKey, integerValue(kGoalDestiny)}});
            else if (type == VXCard::kNodeType)
                mRecords.define(100, number, {{Card::kCardTypeKey, integerValue(type)},
                                              {Card::kKeywordsKey, integerListValue({VXCard::kPlanetKeyword})}});
            else
                mRecords.define(100, number, {{Card::kCardTypeKey, integerValue(type)}});
        }
        for (int32_t number = kFirstDeckCardNumber; number < kFirstDeckCardNumber + kDeckSize; ++number)
            mRecords.define(1, number, {{Card::kTitleKey, stringValue("Card " + std::to_string(number))},
                                        {Card::kCardTypeKey, integerValue(VXCard::kModificationType)}});
        if (mCouncilSystem != 0)
            mRecords.define(100, 530, {{Card::kCardTypeKey, integerValue(VXCard::kStarSystemType)}});
        defineStandardUnits();
    }

    // The standard units a planet of either race builds: citizen, scout,
    // cruiser and bomber, of set 101.
    void defineStandardUnits()
    {
        constexpr int32_t kStandardKeyword = 20080;
        constexpr int32_t kUnitClassKey = 105;
        const Type units[] = {{20027, VXCard::kPersonaType}, {20031, VXCard::kShipType},
                              {20032, VXCard::kShipType}, {20034, VXCard::kShipType}};
        int32_t number = 1;
        for (int32_t race : {kHumanRace, kComputerRace}) {
            for (const auto& [unitClass, type] : units)
                mRecords.define(101, number++, {{Card::kCardTypeKey, integerValue(type)},
                                                {Card::kKeywordsKey, integerListValue({kStandardKeyword})},
                                                {kUnitClassKey, integerValue(unitClass)},
                                                {VXPlayer::kRaceKey, integerValue(race)}});
        }
    }

    static std::vector<int32_t> deckCards()
    {
        std::vector<int32_t> cards;
        for (int32_t number = kFirstDeckCardNumber; number < kFirstDeckCardNumber + kDeckSize; ++number)
            cards.push_back(1000000 + number);
        return cards;
    }

    // Systems on a ring of lanes of distance 1 to 3, with a chord now and
    // then; the first and the middle system are the two home worlds, the
    // others of a random kind but the council's.
    static void generateMap(Map& map, int32_t systems, uint32_t seed, int32_t councilSystem)
    {
        map.setName("Generated " + std::to_string(seed));
        uint32_t state = seed;
        const auto next = [&state](uint32_t bound) {
            state = state * 1103515245u + 12345u;
            return (state >> 16) % bound;
        };
        for (int32_t key = 1; key <= systems; ++key) {
            auto planet = std::make_unique<MapPlanet>();
            const bool first = key == 1;
            const bool middle = key == systems / 2 + 1;
            planet->setType(first || middle           ? MapPlanet::kHomeWorld
                            : key == councilSystem ? MapPlanet::kCouncilLocation
                                                   : MapPlanet::kRandomKind);
            planet->setPlanetController(first ? 1 : middle ? 2 : 0);
            // One draw a statement: the order of a call's arguments is the compiler's.
            const auto x = static_cast<int32_t>(next(900));
            const auto y = static_cast<int32_t>(next(600));
            planet->setMapCoord(x, y);
            map.addPlanet(key, std::move(planet));
        }
        for (int32_t key = 1; key <= systems; ++key) {
            auto lane = std::make_unique<MapGateway>();
            lane->addPlanetPair(key, key % systems + 1);
            lane->addPlanetPair(key % systems + 1, key);
            if (next(4) == 0) {
                const int32_t other = static_cast<int32_t>(next(systems)) + 1;
                if (other != key) {
                    lane->addPlanetPair(key, other);
                    lane->addPlanetPair(other, key);
                }
            }
            lane->setDistanceValue(integerValue(static_cast<int32_t>(next(3)) + 1));
            lane->setLaneTypeValue(integerValue(1));
            lane->setChance(-1);
            map.addGateway(std::move(lane));
        }
    }

    void addScenario(const std::string& name, bool tutorial, bool withMap = true)
    {
        VXTutorialDB& store = mRecords.addScenario(name);
        auto* properties = new PropertySet;
        if (withMap)
            properties->setProperty(24053, integerValue(kMapID));
        ValueData options;
        options.setType(kValueDataListTypeID);
        ValueData noStartingUnits;
        noStartingUnits.ensureIntValueMap();
        const ValueData optionName = stringValue("nostartingunits");
        noStartingUnits.setIntValueMapEntry(1, &optionName);
        options.getValueAsValueDataList().push_back(std::make_unique<ValueData>(noStartingUnits));
        properties->setProperty(24054, options);
        properties->setProperty(24068, stringValue("Gorx"));
        if (tutorial) {
            properties->setProperty(158, stringValue(kTutorialScript));
            store.setFirstDeck(makeDeck("tutorial player", kHumanRace).release());
        }
        store.setScenarioProperties(properties);
        store.setSecondDeck(makeDeck("computer", kComputerRace).release());
    }

    void addScript(const std::vector<ValueData>& waits)
    {
        VXTutorialDB& script = mRecords.addScenario(kTutorialScript);
        int32_t step = 0;
        for (const ValueData& wait : waits) {
            auto* node = new ScriptWaitTestNode;
            node->setNodeValue(ScriptWaitTestNode::kWaitKey, wait);
            auto* ruleSet = new RuleSetData;
            ruleSet->setRuleSetID(++step);
            ruleSet->setExpressionTree(node);
            script.addToCache(ruleSet);
        }
    }

    struct OtherMap {
        int32_t id;
        int32_t players;
        bool tutorial;
    };

    MatchRecords mRecords;
    int32_t mCouncilSystem = 0;
    std::vector<std::string> mOpponentScenarios;
    std::vector<OtherMap> mOtherMaps;
};
