#pragma once

#include "common/command/commandobjectlist.h"
#include "rules/state/vxturnphasestate.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Map;
class VXPlayer;

// The start of the game (phase 41): it waits for every player's deck, has
// the authority draw the edge player, plays each player's racial card,
// builds the galaxy from the map the authority chose, creates every
// player's starting units and draws the first hands. A client waits for the
// edge player and the map from the authority.
class VXStartOfGameState : public VXTurnPhaseState
{
public:
    static constexpr int32_t kClassID = 20011;
    static constexpr int32_t kNextVoteTurnKey = 24065;
    static constexpr int32_t kEdgePlayerKey = 20701;
    static constexpr int32_t kHandLimitKey = 20695;
    // The neutral card created for each player's hero.
    static constexpr int32_t kHeroCompanionArchetypeID = 100000195;

    enum Step : int32_t {
        kFinalStartOfGameState = 0,
        kInitialStartOfGameState = 1,
        kWaitForDeckStartOfGameState = 2,
        kGetEdgePlayerStartOfGameState = 3,
        kPlayRacialPowerCardsStartOfGameState = 4,
        kLoadMapStartOfGameState = 5,
        kCreateStartingUnitsStartOfGameState = 6,
        kDrawCardsStartOfGameState = 7,
    };

    VXStartOfGameState() : VXTurnPhaseState("VXStartOfGameState") {}
    explicit VXStartOfGameState(StateMachine* machine) : VXTurnPhaseState(machine, "VXStartOfGameState") {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXStartOfGameState"; }

    bool updateState() override;
    // The player's deck is set up; the last one lets the start go on.
    bool deckSetUpForPlayer(int32_t playerID) override;
    // The edge player from the authority: value 1 is the step (3), value 2
    // the player. Taken only while the state waits for it (steps 2 and 3):
    // a repeat, or one sent later in the start, would play every racial card
    // a second time and turn the order round another player, and the seats
    // would no longer play the same match. Refused (false) otherwise.
    bool stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second) override;
    // The map from the authority, taken only in step 5: a second map would
    // build a second galaxy into the game. A null map fails the assertion
    // "map".
    bool receiveMap(const Map* map);

    void playRacialCard(VXPlayer* player, CommandObjectList& commands);
    void createStartingUnits(VXPlayer* player, CommandObjectList& commands);

    const std::map<int32_t, bool>& getDecksSelected() const { return mDecksSelected; }

protected:
    // Which players have their decks: "DecksSelected: ".
    void writePhaseFields(BinaryStream& stream) const override;
    void readPhaseFields(BinaryStream& stream, int32_t version) override;

private:
    bool runStep();
    // Players who are not neutral, in the game's order.
    std::vector<VXPlayer*> livingPlayers() const;
    void chooseEdgePlayer();
    void setEdgePlayer(int32_t playerID);
    bool loadMap();
    // Builds the map into the game; its commands go to the list.
    void buildMap(Map* map, CommandObjectList& commands);
    CommandObjectList startingUnits();
    CommandObjectList firstHands();
    bool finish();

    std::map<int32_t, bool> mDecksSelected;
};
