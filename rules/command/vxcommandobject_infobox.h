/*
 * Declares a command that carries a single ValueData, set from outside and used as the command's
 * own state next to what CommandObject holds. Both stream methods are overridden together because
 * they have to agree on the layout. Undo is not overridden, so it stays with the base class.
 */
#pragma once

#include "common/command/commandobject.h"
#include "common/all/valuedata.h"

#include <cstdint>
#include <string>

// Shows an information box.
class VXCommandObject_InfoBox : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20088;

    VXCommandObject_InfoBox();
    explicit VXCommandObject_InfoBox(EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_InfoBox"; }

    bool doCommand(CommandResult& result) override;

    const ValueData& getValue() const { return mValue; }
    void setValue(const ValueData& value);

private:
    ValueData mValue;
};
