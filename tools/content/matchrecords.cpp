/*
 * Collects the records of a match in memory and saves them together in write(). The add methods
 * that return a reference let the caller fill the record in afterwards; the records sit behind
 * unique_ptrs, so such a reference survives later additions but must not be used after write().
 * There, one private writer for each kind passes its records to their store, saves and empties its
 * list. Failures come back as joined text, so that one failing store does not keep the others from
 * being written.
 */
#include "tools/content/matchrecords.h"

#include "client/startup/clientdefaults.h"
#include "common/messages/messagedb.h"
#include "common/property/actiondb.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/deckdb.h"
#include "common/property/formatspecificdata.h"
#include "common/property/rulesetdb.h"
#include "common/networking/networkservice.h"
#include "rules/property/vxmapdb.h"

std::unique_ptr<VXArchetype> makeGameArchetype(int32_t set, int32_t cardNumber,
                                               std::initializer_list<std::pair<int32_t, ValueData>> properties)
{
    // These are static defaults that stay set after the call. They have to be in place before the
    // id is computed, since that is what needs the network service.
    NetworkService::sDefaultHost = kDefaultServiceHost;
    NetworkService::sDefaultPort = kDefaultServicePort;
    auto archetype = std::make_unique<VXArchetype>();
    auto data = std::make_unique<FormatSpecificData>();
    ValueData number;
    number.setInteger(set);
    data->setProperty(Archetype::kSetKey, number);
    number.setInteger(cardNumber);
    data->setProperty(Archetype::kCardNumberKey, number);
    for (const auto& [key, value] : properties)
        data->setProperty(key, value);
    archetype->setFormatSpecificData(std::move(data));
    // Comes last because the id belongs to the finished definition, with its set and card number
    // already handed over.
    archetype->computeArchetypeID();
    return archetype;
}

std::unique_ptr<VXDeck> makeDeck(const std::string& deckID, int32_t race, const std::vector<int32_t>& archetypeIDs)
{
    auto deck = std::make_unique<VXDeck>();
    deck->setDeckID(deckID);
    deck->setDeckName(deckID);
    deck->setRace(race);
    int32_t instance = 0;
    // The instance number runs through the whole deck and does not restart for each definition:
    // ids 70, 70, 81 become the pairs (70, 1), (70, 2), (81, 3).
    for (const int32_t archetypeID : archetypeIDs)
        deck->addCard(Deck::CardPair(archetypeID, ++instance));
    return deck;
}

int32_t MatchRecords::define(int32_t set, int32_t cardNumber, Properties properties)
{
    return define(makeGameArchetype(set, cardNumber, properties));
}

// The definition must not be null, because its id is read at once. The parameter is empty after
// the move, so the id is read through the list.
int32_t MatchRecords::define(std::unique_ptr<VXArchetype> archetype)
{
    mArchetypes.push_back(std::move(archetype));
    return mArchetypes.back()->getArchetypeID();
}

VXAction& MatchRecords::addAction(int32_t actionID)
{
    mActions.push_back(std::make_unique<VXAction>());
    mActions.back()->setActionID(actionID);
    return *mActions.back();
}

Map& MatchRecords::addMap(int32_t mapID, int32_t players)
{
    mMaps.push_back(std::make_unique<Map>());
    Map& map = *mMaps.back();
    map.setID(mapID);
    map.setPlayers(players);
    map.setStatus(1);
    return map;
}

VXDeck& MatchRecords::addDeck(const std::string& deckID, int32_t race, const std::vector<int32_t>& archetypeIDs)
{
    mDecks.push_back(makeDeck(deckID, race, archetypeIDs));
    return *mDecks.back();
}

RuleSetData& MatchRecords::addRuleSet(int32_t ruleSetID, ExpressionTreeNode* expressionTree)
{
    mRuleSets.push_back(std::make_unique<RuleSetData>());
    mRuleSets.back()->setRuleSetID(ruleSetID);
    // The rule set takes the tree as a raw pointer, so the caller must neither delete it nor give
    // it to a second rule set.
    mRuleSets.back()->setExpressionTree(expressionTree);
    return *mRuleSets.back();
}

void MatchRecords::addMessage(int32_t messageID, const std::string& text)
{
    mMessages.emplace_back(messageID, text);
}

VXTutorialDB& MatchRecords::addScenario(const std::string& name)
{
    mScenarios.push_back(std::make_unique<VXTutorialDB>());
    mScenarios.back()->setName(name);
    return *mScenarios.back();
}

std::string MatchRecords::write()
{
    // C++ does not fix the order in which the operands of + are evaluated, so no writer may depend
    // on another having run. The failure texts still join in the order written here.
    return writeArchetypes() + writeActions() + writeRuleSets() + writeMessages() + writeMaps() + writeDecks()
           + writeScenarios();
}

std::string MatchRecords::writeArchetypes()
{
    // Leaving early keeps a store without new records from being saved or closed.
    if (mArchetypes.empty())
        return {};
    std::string failure;
    for (std::unique_ptr<VXArchetype>& archetype : mArchetypes) {
        // On success the store owns the definition, so release gives it up without deleting it. A
        // refused one stays with the unique_ptr, can still be asked for its id, and is deleted by
        // the clear below.
        if (ArchetypeDB::instance().addToCache(archetype.get()))
            archetype.release();
        else
            failure += "card definition " + std::to_string(archetype->getArchetypeID()) + " twice; ";
    }
    mArchetypes.clear();
    if (!ArchetypeDB::instance().save())
        failure += "card definitions not saved; ";
    ArchetypeDB::destroyInstance();
    return failure;
}

std::string MatchRecords::writeActions()
{
    if (mActions.empty())
        return {};
    // Ownership passes to the store here, leaving null pointers in the list for clear to drop.
    for (std::unique_ptr<VXAction>& action : mActions)
        ActionDB::instance().addToCache(action.release());
    mActions.clear();
    const bool saved = ActionDB::instance().save();
    ActionDB::destroyInstance();
    return saved ? std::string() : "actions not saved; ";
}

std::string MatchRecords::writeMaps()
{
    if (mMaps.empty())
        return {};
    for (std::unique_ptr<Map>& map : mMaps)
        VXMapDB::instance().addToCache(map.release());
    mMaps.clear();
    const bool saved = VXMapDB::instance().saveAll();
    VXMapDB::destroyInstance();
    return saved ? std::string() : "maps not saved; ";
}

std::string MatchRecords::writeDecks()
{
    if (mDecks.empty())
        return {};
    std::string failure;
    // Decks are only lent to the store for saving; they stay owned here until clear deletes them,
    // after the failure text has read their ids.
    for (const std::unique_ptr<VXDeck>& deck : mDecks) {
        if (!DeckDB::instance()->saveDeck(deck.get()))
            failure += "deck " + deck->getDeckID() + " not saved; ";
    }
    mDecks.clear();
    DeckDB::destroyInstance();
    return failure;
}

std::string MatchRecords::writeScenarios()
{
    // No early return is needed: each scenario is a store of its own and saves itself, so an empty
    // list touches nothing.
    std::string failure;
    for (const std::unique_ptr<VXTutorialDB>& scenario : mScenarios) {
        if (!scenario->saveAll())
            failure += "scenario store " + scenario->getName() + " not saved; ";
    }
    mScenarios.clear();
    return failure;
}

std::string MatchRecords::writeRuleSets()
{
    if (mRuleSets.empty())
        return {};
    for (std::unique_ptr<RuleSetData>& ruleSet : mRuleSets)
        RuleSetDB::instance().addRuleSet(ruleSet.release());
    mRuleSets.clear();
    // The result is kept in a variable because the instance is destroyed before the method
    // answers.
    const bool saved = RuleSetDB::instance().save();
    RuleSetDB::destroyInstance();
    return saved ? std::string() : "rule sets not saved; ";
}

std::string MatchRecords::writeMessages()
{
    if (mMessages.empty())
        return {};
    // Messages are held by value, so there is no ownership to hand over as with the rule sets.
    for (const auto& [messageID, text] : mMessages)
        MessageDB::instance().cacheMessage(messageID, text);
    mMessages.clear();
    const bool saved = MessageDB::instance().save();
    MessageDB::destroyInstance();
    return saved ? std::string() : "messages not saved; ";
}
