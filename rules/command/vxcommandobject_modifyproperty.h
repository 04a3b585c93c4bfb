#pragma once

#include "common/command/commandobject_modifyproperty.h"
#include "common/all/valuedata.h"

#include <cstdint>
#include <string>

// Changes a card property through an attribute modifier, possibly mapped through a player's holder card.
class VXCommandObject_ModifyProperty : public CommandObject_ModifyProperty
{
public:
    static constexpr int32_t kClassID = 20059;

    VXCommandObject_ModifyProperty();
    // Lays a game modifier of the key on the environment's target, or on its
    // origin card unless useTarget; through the holder card the mapped
    // modifier names, when it names one. The value must be given.
    VXCommandObject_ModifyProperty(bool useTarget, int32_t key, const ValueData* value, const ValueData* mappedMod,
                                   EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXCommandObject_ModifyProperty"; }

    bool doCommand(CommandResult& result) override;
    bool undoCommand() override;

    const ValueData& getMappedMod() const { return mMappedMod; }
    void setMappedMod(const ValueData& mappedMod);

private:
    // The player's holder card the mapped modifier names, or null.
    Card* mappedHolder() const;

    ValueData mMappedMod;
};
