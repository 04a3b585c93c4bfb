#pragma once

#include "tools/content/matchrecords.h"

#include <cstdint>
#include <string>
#include <vector>

// The bundled rules content: the game's fixed card definitions, two races
// with their racial cards, standard units and deck cards, the actions, rule
// sets and message texts they name, the two-player map and the scenario
// stores of the campaign's first match and of practice. Gathered into match
// records, which write them with the stores' own writers.
class RulesContent
{
public:
    static constexpr int32_t kHumanRace = 20017;     // Silica
    static constexpr int32_t kComputerRace = 20018;  // Android
    static constexpr int32_t kMapID = 1;
    static constexpr int32_t kCampaignID = 1;
    static constexpr int32_t kCampaignAccountKey = 30001;
    static constexpr int32_t kDeckCardsPerRace = 50;
    static constexpr int32_t kPowerGoalKey = 20764;
    static constexpr int32_t kGoalDestinyKey = 20765;
    static constexpr int32_t kArtCreditKey = 20733;
    inline static const std::string kCampaignScenario = "campaign1_1";
    inline static const std::string kPracticeScenario = "practice";
    // The figure of a card whose picture is a person's portrait.
    inline static const std::string kPortraitFigure = "Portrait";

    // Gathers every record into the match records.
    void gather(MatchRecords& records);

    // The deck cards of the race, by archetype id, in card-number order.
    static std::vector<int32_t> deckCards(int32_t race);
    // The race's name as its racial card titles it.
    static std::string raceName(int32_t race);
    // What the picture of a family of deck cards shows of what its cards do.
    enum class Motif { kNone, kLance, kShield, kPlating, kCoil, kProphecy, kFoundry, kFestival, kBeamRefit, kPurge, kVolley };
    // What a card picture shows: its image name, title and race (0 for
    // none); whether the card names its image (property 300) rather than
    // being shown by its id.
    struct CardFace {
        std::string imageName;
        std::string title;
        int32_t race = 0;
        bool named = false;
        // A unit's kind ("Scout", "Citizen", ...), a person's portrait
        // (kPortraitFigure); empty for other cards.
        std::string unit{};
        // A deck card's family's picture; none for other cards.
        Motif motif = Motif::kNone;
    };
    // The faces of every card that has a picture of its own: the systems,
    // the fixed cards, the racial cards and both races' units and deck
    // cards.
    static std::vector<CardFace> cardFaces();
    // The artists credited on the cards, by artist id.
    static std::vector<std::pair<int32_t, std::string>> artists();

private:
    void defineFixedCards(MatchRecords& records);
    void defineSystems(MatchRecords& records);
    void defineRacialCards(MatchRecords& records);
    void defineStandardUnits(MatchRecords& records);
    void defineDeckCards(MatchRecords& records, int32_t race);
    void addTargetRuleSets(MatchRecords& records);
    void addDitch(MatchRecords& records);
    void addMessages(MatchRecords& records);
    void addMap(MatchRecords& records);
    void addScenarios(MatchRecords& records);
};
