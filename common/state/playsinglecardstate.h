#pragma once

#include "common/state/playwindowstate.h"

#include <cstdint>
#include <string>
#include <vector>

// The window in which the active player may play one given card, once, or
// decline with Done or Pass. It is pushed with a map naming the player and
// the card. A play goes to a plain resolution state told to clear the
// targets and to let any player act; the window ends once that state has
// ended, leaving the resolution's result on the stack for the state below.
class PlaySingleCardState : public PlayWindowState
{
public:
    static constexpr int32_t kClassID = 331;

    PlaySingleCardState();
    explicit PlaySingleCardState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "PlaySingleCardState"; }

    // Takes the card from the pushed map.
    bool enterState() override;
    // The one play has been resolved: the window ends.
    bool restoreState() override;
    // Any action of the listed card; what it may do is left to the
    // resolution.
    bool actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID) override;
    // Button 1 ends the window without a play, as does button 1 labelled
    // "done" or "pass".
    bool buttonPressed(int32_t playerID, int32_t buttonID) override;
    bool buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text) override;
    // On the authority every player, elsewhere this client's player, while a
    // card may still be played.
    bool hasHints() override { return true; }
    void updateHints(std::vector<Player*>& players) override;

    const std::vector<int32_t>& getValidCardIDs() const { return mValidCardIDs; }

protected:
    bool playClickedCard(int32_t playerID, int32_t cardID, int32_t actionID) override;
    // Only a listed card: "Got a non valid target!" for any other.
    bool takesCard(int32_t cardID) override;
    // A plain resolution state, never the machine's own kind.
    virtual StateMachineState* createResolutionState();

private:
    bool handOnPlay(int32_t playerID, int32_t cardID, int32_t actionID, bool ignorePhase);

    // The cards that may be played here, as element ids.
    std::vector<int32_t> mValidCardIDs;
};
