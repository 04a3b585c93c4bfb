#pragma once

#include "common/property/archetype.h"

#include <cstdint>
#include <string>

// The game's card definition: the archetype with the properties derived for
// the game's screens, filters and rules (image key, tech totals, ship ratings,
// keyword names), the wider card-type test, the test of which definitions are
// collectible cards and the plain game text that searches compare.
class VXArchetype : public Archetype
{
public:
    static constexpr int32_t kClassID = 20083;

    // Card types.
    static constexpr int32_t kPersonaType = 20014;
    static constexpr int32_t kShipType = 20015;
    static constexpr int32_t kEntityType = 20017;
    static constexpr int32_t kNodeType = 20019;

    // Derived keys.
    static constexpr int32_t kImageKey = 300;
    static constexpr int32_t kKeywordTextKey = 4096;
    static constexpr int32_t kAttackRatingKey = 24051;
    static constexpr int32_t kDefenceRatingKey = 24052;
    static constexpr int32_t kTechTotalKey = 24064;

    // Stored keys read by the derived ones.
    static constexpr int32_t kRaceKey = 102;
    static constexpr int32_t kGameTextKey = 630;
    static constexpr int32_t kSystemTypeKey = 20635;
    static constexpr int32_t kStatusImplementationKey = 20673;
    static constexpr int32_t kBorrowedImageKey = 20799;

    // The image kind of card pictures.
    static constexpr int32_t kCardPictureKind = 4;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 7; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXArchetype"; }
    bool getPropertyForAccount(int32_t key, ValueData& value, int32_t accountID, int32_t leagueID) const override;
    bool isCardType(int32_t cardType) const override;
    // Whether the definition is listed as a card of the collection.
    bool isDeckBuildable() const override;
    bool getSearchValue(int32_t key, ValueData& value) const override;

    // The name of the card's picture: a node's by its system type; else the
    // picture of the archetype named by property 20799; else the stored
    // picture name in lower case (the id without one), replaced by the race's
    // picture, or "vex_hall", when no such card picture exists.
    std::string getImageKey() const;

private:
    std::string storedImageKey() const;
    bool getKeywordText(ValueData& value) const;
    int32_t getAttackRating() const;
    int32_t getDefenceRating() const;
    int32_t getTechTotal() const;

    // Breaks cycles of borrowed pictures.
    mutable bool mResolvingImageKey = false;
};
