#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Plays a sound.
class ValueData;

class VXCommandObject_EmitSound : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20090;

    VXCommandObject_EmitSound();
    explicit VXCommandObject_EmitSound(EvaluationEnvironment* environment);
    // The sound of the value, evaluated in the environment; a value that is
    // no integer is sound 0. The value must be given.
    VXCommandObject_EmitSound(const ValueData* sound, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_EmitSound"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }

    int32_t getSoundID() const { return mSoundID; }
    void setSoundID(int32_t soundID) { mSoundID = soundID; }

private:
    int32_t mSoundID = 0;
};
