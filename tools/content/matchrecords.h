#pragma once

#include "common/all/valuedata.h"
#include "rules/property/map.h"
#include "rules/property/vxaction.h"
#include "rules/property/vxarchetype.h"
#include "rules/property/vxdeck.h"
#include "rules/property/vxtutorialdb.h"
#include "common/rules/rulesetdata.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A game card definition of the set and card number with the properties, its
// id computed; in no store. The id is that of the card for the signed-in
// account, so the client application (and its network service) is created,
// with the client's service address.
std::unique_ptr<VXArchetype> makeGameArchetype(int32_t set, int32_t cardNumber,
                                               std::initializer_list<std::pair<int32_t, ValueData>> properties);

// The records a match reads from the stores: card definitions, actions, maps,
// decks and scenario stores, gathered by the caller and written by the
// stores' own writers into the data directory. Each store that received
// records is closed afterwards, so that the games read them back from the
// files, as a client reads its bundled data. Nothing reaches a store before
// write.
class MatchRecords
{
public:
    using Properties = std::initializer_list<std::pair<int32_t, ValueData>>;

    // A card definition of the set and card number with the properties; its
    // id.
    int32_t define(int32_t set, int32_t cardNumber, Properties properties = {});
    // Takes a definition made by the caller; its id.
    int32_t define(std::unique_ptr<VXArchetype> archetype);
    // An action of the id, for the caller to fill in before write.
    VXAction& addAction(int32_t actionID);
    // A map of the id for the number of players, playable, for the caller to
    // fill in before write.
    Map& addMap(int32_t mapID, int32_t players);
    // A deck of the id and race with a copy of each listed definition, in
    // order, its instances numbered from 1.
    VXDeck& addDeck(const std::string& deckID, int32_t race, const std::vector<int32_t>& archetypeIDs);
    // A rule set of the id with the expression tree, which it takes; for
    // the caller's actions to name.
    RuleSetData& addRuleSet(int32_t ruleSetID, ExpressionTreeNode* expressionTree);
    // A message text of the id.
    void addMessage(int32_t messageID, const std::string& text);
    // A scenario or script store of the name, for the caller to fill in
    // before write.
    VXTutorialDB& addScenario(const std::string& name);

    // Hands what was gathered to the stores, saves each store that received
    // records and closes it; stores that received none stay as they are. The
    // gathered records are then forgotten. Answers what failed, empty when
    // nothing did.
    std::string write();

private:
    std::string writeArchetypes();
    std::string writeActions();
    std::string writeMaps();
    std::string writeDecks();
    std::string writeScenarios();
    std::string writeRuleSets();
    std::string writeMessages();

    std::vector<std::unique_ptr<VXArchetype>> mArchetypes;
    std::vector<std::unique_ptr<VXAction>> mActions;
    std::vector<std::unique_ptr<Map>> mMaps;
    std::vector<std::unique_ptr<VXDeck>> mDecks;
    std::vector<std::unique_ptr<VXTutorialDB>> mScenarios;
    std::vector<std::unique_ptr<RuleSetData>> mRuleSets;
    std::vector<std::pair<int32_t, std::string>> mMessages;
};

// A deck of the id and race with a copy of each listed definition, in order,
// its instances numbered from 1.
std::unique_ptr<VXDeck> makeDeck(const std::string& deckID, int32_t race, const std::vector<int32_t>& archetypeIDs);
