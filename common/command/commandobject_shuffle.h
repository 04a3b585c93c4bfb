#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

class Player;

// Names a pile of a player to shuffle. Running it changes nothing: piles are
// shuffled by the states and the game layer through PlayArea::shuffle.
class CommandObject_Shuffle : public CommandObject
{
public:
    static constexpr int32_t kClassID = 182;

    CommandObject_Shuffle();
    // playArea is a play-area code.
    CommandObject_Shuffle(int32_t playArea, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_Shuffle"; }

    bool doCommand(CommandResult& result) override { return false; }
    bool undoCommand() override { return true; }
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

    int32_t getPlayArea() const { return mPlayArea; }
    Player* getPlayer() const { return mPlayer; }

private:
    int32_t mPlayArea = 0;
    Player* mPlayer = nullptr;
};
