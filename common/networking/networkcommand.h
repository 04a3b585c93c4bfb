#pragma once

#include "common/all/persistentcomponent.h"

#include <cstdint>
#include <string>

// The root of every message exchanged with the game service. Whoever creates
// a command owns it; senders hand it to the client application and delete it
// afterwards.
class NetworkCommand : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 54;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "NetworkCommand"; }

    // Runs the command against the model it names.
    virtual bool execute() { return true; }
    // A new command of the same class with the same fields, owned by the
    // caller.
    virtual NetworkCommand* clone() const;
    // Fills the target with this command's fields.
    virtual void copyFrom(NetworkCommand& target) const {}
    // Appends the description written to the network log.
    virtual void describe(std::string& text) const {}
    virtual void getCommandName(std::string& text) const { text += "NetworkCommand"; }
};
