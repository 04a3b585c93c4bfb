#pragma once

#include "common/all/valuedata.h"
#include "common/command/commandobject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ValidAttrModFilter;

// Puts a new attribute-modifier filter on the environment's target card: an
// expression that decides which cards the modifiers of one property key apply
// to. Undoing removes the filters this command put there and no other. The
// stream keeps them from version 3 on; a command read back from an older
// stream no longer knows them and removes every filter its origin card put
// on the card.
class CommandObject_AddAttrModFilter : public CommandObject
{
public:
    static constexpr int32_t kClassID = 219;

    CommandObject_AddAttrModFilter() { mCommandTypeName = "CommandObject_AddAttrModFilter"; }
    // Keeps the expression unresolved.
    CommandObject_AddAttrModFilter(int32_t propertyKey, const ValueData& expression,
                                   EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_AddAttrModFilter"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

    int32_t getPropertyKey() const { return mPropertyKey; }
    const ValueData& getValue() const { return mValue; }
    const std::optional<std::vector<int32_t>>& getAddedFilterIDs() const { return mAddedFilterIDs; }

private:
    ValueData mValue;
    int32_t mPropertyKey = 0;
    // The filters this command put on the card, by element id; unknown after
    // the read of a stream older than version 3.
    std::optional<std::vector<int32_t>> mAddedFilterIDs;
};
