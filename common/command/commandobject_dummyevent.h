#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Changes nothing: it carries an event, set by its builder, where no real
// effect emits one, so that the players can answer it.
class CommandObject_DummyEvent : public CommandObject
{
public:
    static constexpr int32_t kClassID = 329;

    CommandObject_DummyEvent();
    // Acts on the environment's target when that is a card.
    explicit CommandObject_DummyEvent(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_DummyEvent"; }

    bool doCommand(CommandResult& result) override { return true; }
    bool undoCommand() override { return true; }
};
