#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Makes a player lose the game.
class VXCommandObject_LoseGame : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20085;

    VXCommandObject_LoseGame();
    explicit VXCommandObject_LoseGame(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_LoseGame"; }

    int32_t getLossType() const { return mLossType; }
    void setLossType(int32_t lossType) { mLossType = lossType; }

private:
    int32_t mLossType = 20004;
};
