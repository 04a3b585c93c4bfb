/*
 * Declares the command that carries a message text and shows it at its target when run. The text
 * is set by setText or read back from a stream, and getText returns it as it is stored, which
 * after doCommand can mean with its #title# tokens filled in.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Shows a message text.
class VXCommandObject_DisplayString : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20077;

    VXCommandObject_DisplayString();
    explicit VXCommandObject_DisplayString(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_DisplayString"; }

    bool doCommand(CommandResult& result) override;
    // Reverts nothing and reports success.
    bool undoCommand() override { return true; }

    const std::string& getText() const { return mText; }
    void setText(const std::string& text);

private:
    std::string mText;
};
