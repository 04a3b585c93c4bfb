#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Destroys a card, or removes it when it is to be removed rather than destroyed.
class VXCard;

class VXCommandObject_Destroy : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20046;

    VXCommandObject_Destroy();
    explicit VXCommandObject_Destroy(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_Destroy"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }

private:
    // Whether an earlier destruction already discarded the card.
    static bool isAlreadyDestroyed(const VXCard& target);
    // Whether the loss is told in the game's text log.
    bool isAnnounced(VXCard* target);
    // Adds the text message of the id as the last follow-up.
    void announce(CommandResult& result, int32_t messageID, MessageParameterList& parameters);
    void announceDestruction(CommandResult& result, VXCard* target);
};
