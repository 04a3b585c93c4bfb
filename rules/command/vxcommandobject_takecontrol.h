#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

class VXCard;
class VXGame;

// Changes who controls a card.
class VXCommandObject_TakeControl : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20067;

    VXCommandObject_TakeControl();
    explicit VXCommandObject_TakeControl(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_TakeControl"; }
    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;

    int32_t getModifierID() const { return mModifierID; }
    void setModifierID(int32_t modifierID) { mModifierID = modifierID; }

private:
    // The target, when there are a player and a target.
    VXCard* takenCard();
    // What the change of controller does to an entity or a star system.
    void changeHands(VXGame& game, VXCard& target, int32_t playerID);

    int32_t mModifierID = 0;
};
