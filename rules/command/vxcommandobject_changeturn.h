#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>
#include <tuple>

// Sets the game's turn number and the counters that follow it.
class VXCommandObject_ChangeTurn : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20094;

    VXCommandObject_ChangeTurn();
    explicit VXCommandObject_ChangeTurn(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_ChangeTurn"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }

    int32_t getTurnNumber() const { return mTurnNumber; }
    void setTurnNumber(int32_t turnNumber) { mTurnNumber = turnNumber; }

    // The breakthrough schedule (next turn, interval, breakthroughs at the
    // interval) that advancing it at every turn from 1 to the turn number
    // gives, computed at once for any turn number.
    static std::tuple<int32_t, int32_t, int32_t> breakthroughScheduleAfter(int32_t turnNumber);

private:
    int32_t mTurnNumber = 0;
};
