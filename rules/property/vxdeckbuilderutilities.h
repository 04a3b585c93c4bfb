#pragma once

#include "common/all/deckbuilderutilities.h"

#include <QObject>

#include <cstdint>
#include <string>
#include <vector>


// The game's deck rules: the play formats with their names, descriptions
// and groups, the checks of a deck against a format (size, copies per
// title, block, rarity, starter deck, race) and against a collection. Each
// finding goes into its section of the legality result: 1 ownership, 2 the
// deck, 3 the race. No format consults the ban or restriction lists.
class VXDeckBuilderUtilities : public DeckBuilderUtilities
{
    Q_OBJECT

public:
    static constexpr int32_t kOwnershipSection = 1;
    static constexpr int32_t kDeckSection = 2;
    static constexpr int32_t kRaceSection = 3;

    // The installed deck rules, made the game's when none are installed.
    static DeckBuilderUtilities* instance();
    // Installs new deck rules of the game in place of those installed;
    // asserts that the ban and restriction lists load.
    static void createInstance();

    // Section 1 lists the cards the collection lacks; with every card owned
    // it says so.
    bool checkDeckWithCollection(const Deck& deck, DeckLegalityResult& result,
                                 const CollectionData* collection) override;
    // Runs every check of the format, then the race check and, when asked,
    // the ownership check, and answers whether all passed. A deck of
    // another class, or a format of no known id, fails at once and leaves
    // the result as it was.
    bool validateDeckForFormat(const Deck& deck, int32_t formatID, DeckLegalityResult& result,
                               bool checkOwnership, const std::string& collectionID) override;
    // "Invalid", respectively empty, for an unknown format.
    std::string getFormatName(int32_t formatID) const override;
    std::string getFormatDescription(int32_t formatID) const override;
    // 0 basic, 1 draft, 2 special; 0 for an unknown format.
    int32_t getSectionForCardType(int32_t formatID) const override;
    // Appended in display order: the deck, the race, the ownership.
    void getSectionNames(std::vector<std::string>& names) const override;
    void getSectionNumbers(std::vector<int32_t>& sections) const override;
    // The formats listed to players, in order; 0 past the end. The standard
    // draft is not listed.
    int32_t getFormatIDAt(int32_t position) const override;
    // Every section passed, with its lists.
    void prepareLegalityResult(DeckLegalityResult& result) const override;

private:
    VXDeckBuilderUtilities() = default;

    struct Format;
    static const Format* findFormat(int32_t formatID);

    bool checkMinimumSize(const Deck& deck, int32_t minimum, DeckLegalityResult& result) const;
    bool checkCopiesPerTitle(const SortableList& archetypes, int32_t limit, DeckLegalityResult& result) const;
    // Every card whose integer property differs from the value is invalid.
    bool checkIntegerProperty(const SortableList& archetypes, int32_t propertyKey, int32_t value,
                              DeckLegalityResult& result) const;
    bool checkStarterDeck(const Deck& deck, int32_t race, DeckLegalityResult& result) const;
    bool checkRace(int32_t race, DeckLegalityResult& result) const;
    static void failDeck(const std::string& text, DeckLegalityResult& result);
};

// The last step of the start-up registration: the game's deck rules become
// the installed ones. Lists that fail to load leave them installed with
// empty lists; the failure is logged.
void createDeckBuilderUtilities();
