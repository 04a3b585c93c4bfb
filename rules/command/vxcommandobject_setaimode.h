/*
 * Declares the command that holds one mode number, set by the setter or read from a stream, until
 * doCommand passes it on.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Sets the computer opponent's mode.
class VXCommandObject_SetAIMode : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20098;

    VXCommandObject_SetAIMode();
    explicit VXCommandObject_SetAIMode(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_SetAIMode"; }

    bool doCommand(CommandResult& result) override;
    // Succeeds without restoring the earlier mode, which the command does not record.
    bool undoCommand() override { return true; }

    int32_t getAIMode() const { return mAIMode; }
    void setAIMode(int32_t aIMode) { mAIMode = aIMode; }

private:
    // Stays 0 until the setter or the stream gives a value; no range is enforced here.
    int32_t mAIMode = 0;
};
