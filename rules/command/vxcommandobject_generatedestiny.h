/*
 * Declares the command that adds an amount to the destiny of the environment's player. Set the
 * amount before doCommand runs; it is also the one field this class adds to the stream.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Gives destiny to a player.
class VXCommandObject_GenerateDestiny : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20042;

    VXCommandObject_GenerateDestiny();
    explicit VXCommandObject_GenerateDestiny(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_GenerateDestiny"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }

    int32_t getAmount() const { return mAmount; }
    void setAmount(int32_t amount) { mAmount = amount; }

private:
    // A negative amount lowers destiny; 0 leaves the sum as it was and shows no text.
    int32_t mAmount = 0;
};
