#pragma once

#include "common/all/valuedata.h"
#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <string>

class Card;

// Choices of several players at once, each from one or more lists: the
// power-play option of the council vote's winner (list key -1), a
// breakthrough technology (the key of the player's holder card) or a star
// system's artifact technology (the system's element id). The state that
// needs the choices pushes a return-value map with the lists under
// kValueListReturn; the state shows the local player his lists, takes the
// answers as they come and, once every player has answered every list,
// hands all answers back under the same key.
class VXListSelectState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 20052;

    static constexpr int32_t kInitialListSelectState = 1;
    static constexpr int32_t kWaitForSelectsSelectState = 2;
    static constexpr int32_t kDoneListSelectState = 3;

    VXListSelectState();
    explicit VXListSelectState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    std::string getClassName() const override { return "VXListSelectState"; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;

    // Takes the lists from the map on top of the machine's map stack.
    bool enterState() override;
    bool updateState() override;
    bool restoreState() override;
    // Hands a copy of the answers down.
    bool leaveState() override;
    bool synchPointReached(int32_t playerID) override;

    // Shows the local player's lists; the number of lists of the players
    // who take part (neither absent nor neutral).
    int32_t showDialogs();
    // Records one answer; list key 0 stands for the player's holder card.
    bool listItemSelectd(int32_t playerID, int32_t listKey, int32_t item, bool localInput);
    bool haveAllChoicesForPlayer(int32_t playerID) const;
    bool haveAllChoices() const;
    // The player's time ran out: each list he has not answered, in key
    // order, gets its first item (the power play its first choice offered).
    void pickFirstValidForPlayer(int32_t playerID);
    // The ids of the power-play options the holder card's keywords bar, in
    // the order of the keywords: the dialog leaves them out.
    static void getPowerPlayOptions(Card* holder, IntegerList& options);
    // The choice values of the power plays the holder card's keywords do not
    // bar, in the order of the dialog: of the two war options only the one
    // that fits the galaxy (Broker Peace at war, Declare War in peace). The
    // dialog's cells, the computer's options and the answers taken.
    static void getComputerPowerPlayOptions(Card* holder, bool atWar, IntegerList& choices);
    // Those of the player, on the galaxy's war state in this state's
    // environment.
    IntegerList powerPlayChoicesFor(int32_t playerID) const;

    int32_t getStep() const { return mState; }
    const ValueData& getChoices() const { return mChoices; }

private:
    void showDialog(int32_t playerID, int32_t listKey, const ValueData& items);
    // Whether the list was offered to the player and holds the item (an
    // empty list takes the default 0).
    bool isOfferedValue(int32_t playerID, int32_t listKey, int32_t item) const;
    void passOnChoice(int32_t playerID, int32_t listKey, int32_t item, bool localInput);

    int32_t mState = 0;
    // Player id -> list key -> the items offered.
    ValueData mListsMaps;
    // Player id -> list key -> the item chosen.
    ValueData mChoices;
    // False while the dialogs are being shown, so that an answer given
    // meanwhile does not end the state under the caller.
    bool mDialogsShown = false;
};
