/*
 * Declares a command that owns a property set along with the group and the kind of set it is meant
 * for. The property methods work on the command's own set and do not touch the group; that happens
 * when execute runs.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include "common/all/propertyset.h"

#include <cstdint>
#include <memory>
#include <string>

// A forward declaration is enough because values are passed by reference here; the source file
// includes the full type.
class ValueData;

// Properties the service merges into one of a group's five sets.
class LobbyCommand_ConfigureGroup : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 96;

    LobbyCommand_ConfigureGroup();

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_ConfigureGroup"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Configure Group Lobby Command"; }

    // The command's own set.
    virtual bool getProperty(int32_t key, ValueData& value) const;
    virtual void setProperty(int32_t key, const ValueData& value);
    virtual bool hasProperty(int32_t key) const;
    virtual bool removeProperty(int32_t key);

    // The reference points into the command, so it must not outlive it.
    const PropertySet& getPropertySet() const { return *mPropertySet; }
    // Merges the set into the command's own.
    void setPropertySet(const PropertySet& properties) { mPropertySet->mergeFrom(properties); }
    int32_t getPropertySetKind() const { return mPropertySetKind; }
    void setPropertySetKind(int32_t kind) { mPropertySetKind = kind; }
    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }

private:
    // Made by the constructor and not reset by the methods here, which is why getPropertySet can
    // dereference it unchecked.
    std::unique_ptr<PropertySet> mPropertySet;
    // Selects which of the group's sets execute merges into; it has no effect on the command's own
    // set.
    int32_t mPropertySetKind = 0;
    int32_t mGroupID = 0;
};
