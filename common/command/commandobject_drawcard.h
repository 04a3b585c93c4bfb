#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

class Player;

// Draws cards for the acting player: the command hands its parameters to the
// draw-card state, which does the drawing. Before it runs it checks that the
// player may draw, and it names the number drawn for the messages.
class CommandObject_DrawCard : public CommandObject
{
public:
    static constexpr int32_t kClassID = 193;
    static constexpr int32_t kDrawCardStateClassID = 365;
    static constexpr int32_t kTopDrawPosition = 1;

    CommandObject_DrawCard();
    // cardSource is the play-area code of the pile drawn from.
    CommandObject_DrawCard(int32_t cardSource, int32_t drawPosition, int32_t disposition, int32_t numberToDraw,
        EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_DrawCard"; }

    bool doCommand(CommandResult& result) override { return true; }
    bool undoCommand() override { return true; }
    // Adds "#draw#" unless the list has it, first lowering the number to
    // what the player's draw deck holds.
    bool getMessageParameters(MessageParameterList& parameters) override;
    bool checkPreconditions(EvaluationEnvironment* environment) override;

    int32_t getCardSource() const { return mCardSource; }
    int32_t getDrawPosition() const { return mDrawPosition; }
    int32_t getDisposition() const { return mDisposition; }
    Player* getPlayer() const { return mPlayer; }
    int32_t getNumberToDraw() const { return mNumberToDraw; }

private:
    int32_t mCardSource = 0;
    int32_t mDrawPosition = kTopDrawPosition;
    int32_t mDisposition = 0;
    Player* mPlayer = nullptr;
    int32_t mNumberToDraw = 0;
    int32_t mReshuffleChecks = 0;
};
