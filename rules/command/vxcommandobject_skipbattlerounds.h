#pragma once

#include "common/command/commandobject.h"
#include "common/all/valuedata.h"

#include <cstdint>
#include <string>

// Names the battle rounds that are skipped at a star system.
class VXCommandObject_SkipBattleRounds : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20079;

    VXCommandObject_SkipBattleRounds();
    explicit VXCommandObject_SkipBattleRounds(EvaluationEnvironment* environment);
    // Keeps a copy of the rounds, not evaluated; they must be given.
    VXCommandObject_SkipBattleRounds(const ValueData* roundData, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_SkipBattleRounds"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;

    const ValueData& getRoundData() const { return mRoundData; }
    void setRoundData(const ValueData& roundData);

private:
    ValueData mRoundData;
};
