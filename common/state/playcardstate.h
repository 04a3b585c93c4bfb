#pragma once

#include "common/state/playwindowstate.h"

#include <cstdint>
#include <string>
#include <vector>

// The open play window: while it is current the active player may play any
// number of cards and card actions, one after the other, until Done. Each
// accepted play goes to a resolution state made by the machine and pushed
// above the window; when that state has ended the window takes its result,
// shows the dialog again and stays open, unless an effect ended the phase.
//
// Done without a play, while the player still has something to play, is
// asked once more ("Are you sure?"); after a play, after "no" to that
// question, and on the authority, Done ends the window at once.
class PlayCardState : public PlayWindowState
{
public:
    static constexpr int32_t kClassID = 247;

    PlayCardState();
    explicit PlayCardState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "PlayCardState"; }

    bool enterState() override;
    // A resolution has ended.
    bool restoreState() override;
    // The action chosen from the card's menu: a card's main play action
    // only from hand, any other action wherever the card lies.
    bool actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID) override;
    // Button 1 asks for Done (or answers "yes"), button 2 answers "no".
    bool buttonPressed(int32_t playerID, int32_t buttonID) override;
    bool buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text) override;
    // The game works out the hints itself.
    bool hasHints() override { return false; }
    void updateHints(std::vector<Player*>& players) override;

    bool isActionPlayed() const { return mActionPlayed; }
    bool isConfirming() const { return mConfirm; }

protected:
    bool playClickedCard(int32_t playerID, int32_t cardID, int32_t actionID) override;

private:
    bool handOnPlay(int32_t playerID, int32_t cardID, int32_t actionID);
    // Done, unless it must be confirmed first.
    bool requestDone(int32_t playerID);
    // "no": Done will not be asked about again.
    bool declineDone();

    // A play went to a resolution state, or Done was declined; stays set.
    bool mActionPlayed = false;
    // The Done confirmation is showing.
    bool mConfirm = false;
};
