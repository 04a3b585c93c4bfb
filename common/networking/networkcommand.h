#pragma once

#include "common/all/persistentcomponent.h"
#include "common/networking/commandroutingkey.h"

#include <cstdint>
#include <string>

// The root of every message exchanged with the game service. Whoever creates
// a command owns it; senders hand it to the client application and delete it
// afterwards. Each level of a command's class chain that has fields of its
// own writes a header of the command's own class id and version before them.
class NetworkCommand : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 54;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "NetworkCommand"; }

    // execute inside the error guard: an assertion or any other exception is
    // logged to the error log and reported as false.
    bool executeSafely();
    // Runs the command against the model it names.
    virtual bool execute() { return true; }
    // Rewrites the server-qualified ids the command carries (translateServerID).
    virtual void translateServerIDs(int32_t fromServer, int32_t toServer) {}
    // A new command of the same class with the same fields, owned by the
    // caller.
    virtual NetworkCommand* clone() const;
    // Fills the target with this command's fields.
    virtual void copyFrom(NetworkCommand& target) const {}
    // Appends the description written to the network log. Passwords and
    // their digests never appear in it.
    virtual void describe(std::string& text) const {}
    virtual void getCommandName(std::string& text) const { text += "NetworkCommand"; }
    virtual CommandRoutingKey getRoutingKey() const { return {}; }

    // The rule of every translateServerIDs for one id: nothing when the
    // servers are the same; a bare id is qualified with fromServer (unless it
    // is -1); an id whose server number was toServer becomes bare.
    static int32_t translateServerID(int32_t id, int32_t fromServer, int32_t toServer);

protected:
    // The clone of every command class: a new default object filled by
    // copyFrom.
    template <class Command>
    NetworkCommand* cloneAs() const
    {
        auto* copy = new Command;
        copyFrom(*copy);
        return copy;
    }
    // The formatted text appended.
    static void appendFormatted(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
};
