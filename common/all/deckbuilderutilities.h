#pragma once

#include "common/all/formatarchetypelists.h"
#include "common/sort/filtercriteria.h"
#include "common/sort/sortable.h"

#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Archetype;
class CollectionData;
class Deck;
class DeckLegalityResult;

// The process-wide service that checks decks and groups and filters the
// records of deck-builder tables. It holds the ban and restriction lists,
// read once at creation from "data/ban.dat" and "data/restrict.dat", and
// checks a deck's cards against what a collection owns. The play formats
// (their names, rules and sections) belong to the game layer's subclass,
// which overrides the format operations; here they answer false or nothing.
class DeckBuilderUtilities : public QObject
{
    Q_OBJECT

public:
    // The section that the ownership check of a missing collection reports.
    static constexpr int32_t kOwnershipSection = 1;

    using ArchetypeGroups = std::map<int32_t, std::vector<Archetype*>>;
    using ArchetypeTextGroups = std::map<std::string, std::vector<Archetype*>>;

    // The shared instance, created as plain utilities when none is installed;
    // creation asserts that the lists load.
    static DeckBuilderUtilities* instance();
    static void destroyInstance();
    // Whether utilities are installed, creating none.
    static bool hasInstance() { return sInstance != nullptr; }

    ~DeckBuilderUtilities() override;
    DeckBuilderUtilities(const DeckBuilderUtilities&) = delete;
    DeckBuilderUtilities& operator=(const DeckBuilderUtilities&) = delete;

    // Whether the deck's cards are owned in the collection.
    virtual bool checkDeckWithCollection(const Deck& deck, DeckLegalityResult& result,
                                         const CollectionData* collection);
    // The ownership check against the stored collection of the id; a missing
    // collection fails section 1 with the text "Could not find Collection.".
    virtual bool validateDeck(const Deck& deck, DeckLegalityResult& result, const std::string& collectionID);
    // The play format's rules, and the ownership check when asked for.
    virtual bool validateDeckForFormat(const Deck& deck, int32_t formatID, DeckLegalityResult& result,
                                       bool checkOwnership, const std::string& collectionID);
    virtual std::string getFormatName(int32_t formatID) const;
    virtual std::string getFormatDescription(int32_t formatID) const;
    // The group of the play format (basic, draft or special) under which the
    // deck validator lists it.
    virtual int32_t getSectionForCardType(int32_t formatID) const;
    // The names of the check's sections, for display, in the order of
    // getSectionNumbers.
    virtual void getSectionNames(std::vector<std::string>& names) const;
    virtual void getSectionNumbers(std::vector<int32_t>& sections) const;
    // The play format at the position of the format list.
    virtual int32_t getFormatIDAt(int32_t position) const;
    // Gives the result the sections of the check, each passed.
    virtual void prepareLegalityResult(DeckLegalityResult& result) const;
    // Reads the ban and restriction lists; false when either file is
    // missing, short or malformed.
    virtual bool loadBanAndRestrictLists();

    // The format's own list when it has one, else the general list.
    const std::vector<int32_t>& getBannedArchetypes(int32_t formatID) const;
    const std::vector<int32_t>& getRestrictedArchetypes(int32_t formatID) const;
    // The archetype store's archetype; null when it has none.
    Archetype* getArchetype(int32_t archetypeID) const;

    // Counts the cards per archetype (instance numbers aside) and adds to the
    // section's invalid archetypes every known archetype of which the
    // collection owns fewer; archetype 0 is never counted. True when the
    // collection owns every card. Asserts the collection.
    bool checkCollectionQuantities(const std::vector<std::pair<int32_t, int32_t>>& cards, DeckLegalityResult& result,
                                   int32_t section, const CollectionData* collection) const;

    // Files every archetype of the list under its integer (or text) value for
    // the property key; archetypes without such a value go to the ungrouped
    // list and records that are not archetypes are skipped. True.
    bool groupArchetypesByIntegerProperty(const SortableList& sortables, ArchetypeGroups& groups,
                                          SortableList& ungrouped, int32_t propertyKey) const;
    bool groupArchetypesByStringProperty(const SortableList& sortables, ArchetypeTextGroups& groups,
                                         SortableList& ungrouped, int32_t propertyKey) const;
    // The records that pass every filter, in input order; the input without
    // filters. True.
    bool applyFilters(const SortableList& input, SortableList& output, const FilterCriteriaList& filters) const;

protected:
    DeckBuilderUtilities() = default;

    // Makes the utilities the shared instance, deleting the one held, and
    // loads their lists; asserts that they load.
    static void installInstance(std::unique_ptr<DeckBuilderUtilities> utilities);

private:
    FormatArchetypeLists mBannedArchetypes;
    FormatArchetypeLists mRestrictedArchetypes;

    static DeckBuilderUtilities* sInstance;
};
