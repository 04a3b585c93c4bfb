/*
 * Declares a command that works on its environment's target card and so needs no fields or
 * setters. Two private helpers do the drawing, one for systems and one for lanes.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Shows an object on the map.
class VXCard;

class VXCommandObject_ShowObject : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20089;

    VXCommandObject_ShowObject();
    explicit VXCommandObject_ShowObject(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_ShowObject"; }

    // undoCommand is not overridden here, so an undo follows the base class.
    bool doCommand(CommandResult& result) override;

private:
    // Both helpers need a card that is not null; doCommand checks this before calling them.
    void showStarSystem(VXCard* system);
    void showJumpLane(VXCard* lane);
};
