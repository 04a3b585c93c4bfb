#pragma once

#include "common/all/propertyset.h"
#include "common/db/recordcache.h"
#include "common/property/deck.h"
#include "common/rules/rulesetdata.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BinaryStream;

// The script of a tutorial or campaign match: a named store in the tutorial
// directory, the record pair of the name followed by "Index" and
// "Storage". Its index holds the scenario's settings and the two players'
// decks before the entries of the numbered rule sets, which are read on
// demand, zlib-compressed, and cached. The store owns everything it hands
// out.
class VXTutorialDB
{
public:
    VXTutorialDB();
    ~VXTutorialDB();
    VXTutorialDB(const VXTutorialDB&) = delete;
    VXTutorialDB& operator=(const VXTutorialDB&) = delete;

    // Names the script, once, and reads its index. A name that cannot name
    // a record, or an index whose settings or decks do not read as such,
    // leaves the store empty; both are logged.
    void setName(const std::string& name);
    const std::string& getName() const { return mName; }

    // The cached or stored rule set; null for an id the index lacks or a
    // record that cannot be read (logged).
    RuleSetData* getRuleSet(int32_t ruleSetID);
    // Appends every indexed id in ascending order; true.
    bool getRuleSetIDs(std::vector<int32_t>& ruleSetIDs) const;
    // Takes ownership, giving a rule set without an id the next id. A null
    // rule set is the assertion "ruleSet"; an id already cached the fatal
    // error "ruleSetID: %d already in lookup Map!!", and the refused rule set
    // is deleted.
    void addToCache(RuleSetData* ruleSet);
    // Deletes the cached rule set; false when there is none.
    bool removeRuleSet(int32_t ruleSetID);
    // Appends the rule set's stored form to the stream and answers the
    // length of its archive. A null rule set is the assertion "ruleSet".
    int32_t compressRuleSet(const RuleSetData* ruleSet, BinaryStream& stream) const;
    // Rewrites both records with the settings, the decks, every indexed and
    // every cached rule set. False, logged, when a write fails or the script
    // has no name.
    bool saveAll();

    // Null when the index holds none. The setters take ownership and delete
    // what they replace.
    PropertySet* getScenarioProperties() const { return mScenarioProperties.get(); }
    Deck* getFirstDeck() const { return mFirstDeck.get(); }
    Deck* getSecondDeck() const { return mSecondDeck.get(); }
    void setScenarioProperties(PropertySet* properties) { mScenarioProperties.reset(properties); }
    void setFirstDeck(Deck* deck) { mFirstDeck.reset(deck); }
    void setSecondDeck(Deck* deck) { mSecondDeck.reset(deck); }

    int32_t getIndexHeader() const;
    void setIndexHeader(int32_t indexHeader);
    bool isIndexLoaded() const;
    int32_t getCacheSize() const;

private:
    // The settings and the decks, each as an owned pointer; false when one
    // is damaged or of another class, which leaves none of them.
    bool readIndexObjects(BinaryStream& index);
    void writeIndexObjects(BinaryStream& index) const;

    std::string mName;
    // Null until the script is named.
    std::unique_ptr<RecordCache<RuleSetData>> mRecords;
    int32_t mNextID = 0;
    std::unique_ptr<PropertySet> mScenarioProperties;
    std::unique_ptr<Deck> mFirstDeck;
    std::unique_ptr<Deck> mSecondDeck;
};
