/*
 * Declares the answer to LobbyCommand_AddIgnoreByName. It repeats the name beside the account id,
 * so the receiver can show and record the pair without looking up its own request. The result
 * decides which fields count when the command runs: id and name for a found account, all four for
 * a refusal.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// The service's answer to an ignore request by name: the account found, or
// why none was.
class LobbyCommand_AddIgnoreByNameResponse : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 286;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_AddIgnoreByNameResponse"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Add Ignore By Name Response Lobby Command"; }

    int32_t getIgnoreAccountID() const { return mIgnoreAccountID; }
    void setIgnoreAccountID(int32_t accountID) { mIgnoreAccountID = accountID; }
    const std::string& getIgnoreName() const { return mIgnoreName; }
    void setIgnoreName(const std::string& name) { mIgnoreName = name; }
    int32_t getResults() const { return mResults; }
    void setResults(int32_t results) { mResults = results; }
    const std::string& getExplanation() const { return mExplanation; }
    void setExplanation(const std::string& explanation) { mExplanation = explanation; }

private:
    int32_t mIgnoreAccountID = 0;
    std::string mIgnoreName;
    // 0 stands for a refusal and any other value for a found account, so a response to a
    // successful request must set this explicitly.
    int32_t mResults = 0;
    // Used by execute only when the result is 0.
    std::string mExplanation;
};
