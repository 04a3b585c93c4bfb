#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

class CommandObject_Discard;
class Player;

// Turns the killing of the target card into a discard for a kill, which it
// hands on as a follow-up command; nothing is undone.
class CommandObject_Kill : public CommandObject
{
public:
    static constexpr int32_t kClassID = 190;

    CommandObject_Kill() { mCommandTypeName = "CommandObject_Kill"; }
    explicit CommandObject_Kill(EvaluationEnvironment* environment);
    ~CommandObject_Kill() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_Kill"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return false; }
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

    Player* getPlayer() const { return mPlayer; }

private:
    // Held only while the discard is handed on.
    CommandObject_Discard* mDiscardCommand = nullptr;
    Player* mPlayer = nullptr;
};
