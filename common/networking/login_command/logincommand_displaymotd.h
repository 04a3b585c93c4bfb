#pragma once

#include "common/networking/login_command/logincommand.h"

// The message of the day: display mode 1 updates the front end's message,
// any other mode shows it in a dialog.
class LoginCommand_DisplayMOTD : public LoginCommand
{
public:
    static constexpr int32_t kClassID = 309;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LoginCommand_DisplayMOTD"; }

    // Display action 84: first text, display mode, second number, message.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<LoginCommand_DisplayMOTD>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Diplay MOTD Login Command"; }

    void setMessageFields(const std::string& firstText, int32_t displayMode, int32_t secondNumber,
                          const std::string& message);

private:
    std::string mFirstText;
    int32_t mDisplayMode = 0;
    int32_t mSecondNumber = 0;
    std::string mMessage;
};
