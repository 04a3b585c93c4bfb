#pragma once

#include "common/networking/login_command/logincommand.h"

#include <array>
#include <map>

// The client's answer to the challenge: the 16-byte response, the versions of
// its data, its locale and its platform. The response never appears in a
// description.
class LoginCommand_RespondToChallenge : public LoginCommand
{
public:
    static constexpr int32_t kClassID = 80;
    static constexpr size_t kResponseLength = 16;

    int32_t getClassID() const override { return kClassID; }
    // Versions 1 and 2 carry the response in a text; version 2 adds the
    // version map, 4 the locale, 5 the platform.
    int32_t getVersion() const override { return 5; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LoginCommand_RespondToChallenge"; }

    NetworkCommand* clone() const override { return cloneAs<LoginCommand_RespondToChallenge>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Respond To Challenge Login Command"; }

    // Copies exactly 16 bytes.
    void setResponse(const uint8_t* response);
    const std::array<uint8_t, kResponseLength>& getResponse() const { return mResponse; }
    void setVersionEntry(int32_t key, int32_t value) { mVersionTypeMap[key] = value; }
    // 0 for a key not in the map.
    int32_t getVersionEntry(int32_t key) const;
    void setLocale(const std::string& locale) { mLocale = locale; }
    const std::string& getLocale() const { return mLocale; }
    void setPlatform(const std::string& platform) { mPlatform = platform; }
    const std::string& getPlatform() const { return mPlatform; }

private:
    bool readResponse(BinaryStream& stream, int32_t version);

    std::array<uint8_t, kResponseLength> mResponse{};
    std::map<int32_t, int32_t> mVersionTypeMap;
    std::string mLocale;
    std::string mPlatform;
};
