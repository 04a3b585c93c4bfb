#pragma once

#include "common/node/setenvironmentnode.h"

#include <cstdint>
#include <string>

// Sets environment targets, the game's targets among them.
// Its stream is the engine node's, under this class's id and version, then its own field.
class VXSetEnvironmentNode : public SetEnvironmentNode
{
public:
    static constexpr int32_t kClassID = 20051;

    // The target play area starts at 0.
    VXSetEnvironmentNode();

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXSetEnvironmentNode"; }

    bool isRecordTarget() const { return mRecordTarget; }
    void setRecordTarget(bool recordTarget) { mRecordTarget = recordTarget; }

private:
    bool mRecordTarget = false;
};
