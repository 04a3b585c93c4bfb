/*
 * Replaces the star system of a node, known by its element id, with a new card made from an
 * archetype value. Both travel in the stream after the base class's data, and doCommand turns them
 * into follow-up commands.
 */
#pragma once

#include "common/command/commandobject.h"
#include "common/all/valuedata.h"

#include <cstdint>
#include <string>

class PlayElement;

// Changes the system type of a star system.
class VXCommandObject_ChangeSystemType : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20071;

    VXCommandObject_ChangeSystemType();
    VXCommandObject_ChangeSystemType(EvaluationEnvironment* environment, const ValueData& archetype);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_ChangeSystemType"; }
    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }

    int32_t getNodeID() const { return mNodeID; }
    void setNodeID(int32_t nodeID) { mNodeID = nodeID; }
    // Takes the system's element id; without a system the id stays.
    void setNode(const PlayElement* node);
    const ValueData& getArchetype() const { return mArchetype; }

private:
    // Has to be set before doCommand, which fails when the id finds no node card.
    int32_t mNodeID = 0;
    // An archetype id, or a map of property values from which the create command picks a matching
    // archetype.
    ValueData mArchetype;
};
