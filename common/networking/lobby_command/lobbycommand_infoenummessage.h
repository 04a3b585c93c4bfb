#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <memory>
#include <string>

class ValueData;

// A numbered information notice for the current lobby, with up to two
// arguments, each an account id or a text.
class LobbyCommand_InfoEnumMessage : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 296;

    LobbyCommand_InfoEnumMessage();
    ~LobbyCommand_InfoEnumMessage() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_InfoEnumMessage"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "InfoEnumMessage Lobby Command"; }

    int32_t getMessage() const { return mMessage; }
    void setMessage(int32_t message) { mMessage = message; }
    // Null when the argument is absent.
    const ValueData* getArg1() const { return mArg1.get(); }
    const ValueData* getArg2() const { return mArg2.get(); }
    // Each setter creates the argument when it is absent.
    void setArg1(int32_t value);
    void setArg1(const std::string& value);
    void setArg2(int32_t value);
    void setArg2(const std::string& value);

private:
    int32_t mMessage = 0;
    std::unique_ptr<ValueData> mArg1;
    std::unique_ptr<ValueData> mArg2;
};
