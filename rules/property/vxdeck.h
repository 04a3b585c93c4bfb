#pragma once

#include "common/property/deck.h"

#include <cstdint>
#include <string>

class Game;

// The game's deck: the platform's deck with the race it plays. The race
// picks the racial card a player brings into the match; the text form
// carries it on a "Race: " line.
class VXDeck : public Deck
{
public:
    static constexpr int32_t kClassID = 20008;

    VXDeck() = default;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 4; }
    std::string getClassName() const override { return "VXDeck"; }
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    bool reconstructComponentFromData(BinaryStream& stream) override;

    bool exportText(Game* game) const override;
    // The "Race: " line sets the race; the other lines as for every deck.
    bool importText(const std::string& path, Game* game) override;
    Deck* clone() const override;

    int32_t getRace() const { return mRace; }
    void setRace(int32_t race) { mRace = race; }
    // The archetype of the race's racial card; 0 for a race without one.
    int32_t getRaceCardArchetypeID() const;

private:
    int32_t mRace = 0;
};
