#pragma once

#include "common/game/player.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

class PlayArea;

// A seat of a match on the galaxy map: the platform's player with a holder
// card of the game's kind that carries the race, the five tech values, the
// home planet and the tech reserved by this turn's queued plays, and a
// deployment limbo pile where the cards of queued plays wait. The neutral
// seat owns the map's unowned cards.
class VXPlayer : public Player
{
public:
    static constexpr int32_t kClassID = 20004;
    static constexpr int32_t kHolderArchetypeID = 100000016;
    static constexpr int32_t kNeutralHolderArchetypeID = 100000542;
    static constexpr int32_t kRaceKey = 102;

    VXPlayer() = default;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 4; }
    std::string getClassName() const override { return "VXPlayer"; }
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    bool reconstructComponentFromData(BinaryStream& stream) override;

    // The holder card of the game's kind, the play area and the deployment
    // limbo pile.
    bool addToGame(Game* game) override;
    // The deck's cards enter the draw deck (with their definitions only on
    // the authority), the holder card takes the deck's race and the board
    // is told the race.
    bool setDeck(Deck* deck) override;

    bool isNeutralPlayer() const { return mNeutral; }
    void setNeutralPlayer(bool neutral) { mNeutral = neutral; }
    PlayArea* getDeploymentLimbo() const;
    // The holder card's race; 0 without one.
    int32_t getRace() const;

    // The standard unit of the race (0: the player's own) of each class.
    int32_t getScoutArchetypeID(int32_t race = 0) const { return getStandardArchetypeID(kScoutClass, race); }
    int32_t getPlatformArchetypeID(int32_t race = 0) const { return getStandardArchetypeID(kPlatformClass, race); }
    int32_t getHeroArchetypeID(int32_t race = 0) const { return getStandardArchetypeID(kHeroClass, race); }
    int32_t getCruiserArchetypeID(int32_t race = 0) const { return getStandardArchetypeID(kCruiserClass, race); }
    int32_t getBomberArchetypeID(int32_t race = 0) const { return getStandardArchetypeID(kBomberClass, race); }
    int32_t getCitizenArchetypeID(int32_t race = 0) const { return getStandardArchetypeID(kCitizenClass, race); }

    // Life, mind, cyber, entropy and order: the holder card's values plus one
    // for every artifact planet the player controls.
    void getTechValues(int32_t& life, int32_t& mind, int32_t& cyber, int32_t& entropy, int32_t& order);
    // While held, the values are counted once and reused until the game's
    // change counter moves: for a run of play checks that change nothing,
    // each of which would count them again.
    void holdTechValues(bool held);
    // Shows the values and clears the reserved tech.
    void updateTechValues();
    void clearReservedTech();
    // Adds to one tech value for the rest of the game; a type that is no
    // tech adds nothing.
    void addTechModifier(int32_t techType, int32_t amount);
    void setHomePlanet(int32_t planetID);
    int32_t getHomePlanetID() const;
    // The game's element of that id.
    PlayElement* getHomePlanet() const;

protected:
    Card* makeHolderCard() const override;

private:
    static constexpr int32_t kCitizenClass = 20027;
    static constexpr int32_t kHeroClass = 20028;
    static constexpr int32_t kScoutClass = 20031;
    static constexpr int32_t kCruiserClass = 20032;
    static constexpr int32_t kBomberClass = 20034;
    static constexpr int32_t kPlatformClass = 20035;

    // The first Standard archetype of the class and race; a race without
    // one fails the assertion "finalList.size() > 0".
    int32_t getStandardArchetypeID(int32_t unitClass, int32_t race) const;
    // The tech values counted from the holder card and every artifact planet.
    void countTechValues(int32_t& life, int32_t& mind, int32_t& cyber, int32_t& entropy, int32_t& order);
    // Installs a modifier of the holder card from the default play action.
    void installHolderModifier(int32_t key, int32_t amount);
    // The race word the board shows: the racial card's title, lower case.
    std::string raceText(const Deck* deck) const;

    bool mNeutral = false;
    bool mTechValuesHeld = false;
    // The held values and the change counter they were counted at.
    std::optional<std::pair<int32_t, std::array<int32_t, 5>>> mHeldTechValues;
    int32_t mHomeworld = 0;
    int32_t mDeploymentLimbo = 0;
};
