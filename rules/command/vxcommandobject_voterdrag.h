/*
 * Carries the move of an entity between two voting categories. Setters or the archive fill in the
 * three fields, and doCommand applies them to the vote map of the current voting state.
 */
#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

// Moves a voter between voting categories.
class VXCommandObject_VoterDrag : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20095;

    VXCommandObject_VoterDrag();
    explicit VXCommandObject_VoterDrag(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_VoterDrag"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }

    int32_t getEntityID() const { return mEntityID; }
    void setEntityID(int32_t entityID) { mEntityID = entityID; }
    int32_t getFromCategory() const { return mFromCategory; }
    void setFromCategory(int32_t fromCategory) { mFromCategory = fromCategory; }
    int32_t getToCategory() const { return mToCategory; }
    void setToCategory(int32_t toCategory) { mToCategory = toCategory; }

private:
    // doCommand may overwrite this, so after a run it can differ from the ID that was set.
    int32_t mEntityID = 0;
    // Has to be a key in the acting player's vote map, or doCommand fails.
    int32_t mFromCategory = 0;
    // May be missing from the vote map; doCommand then creates it.
    int32_t mToCategory = 0;
};
