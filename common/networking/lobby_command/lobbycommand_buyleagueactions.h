/*
 * Declares a command that holds a league purchase without interpreting its numbers. There is no
 * execute override, so the class adds no client action of its own. Callers fill it through the
 * setters and addValue before it is written.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>
#include <vector>

// A league purchase for the service; the client only carries its values.
class LobbyCommand_BuyLeagueActions : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 343;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_BuyLeagueActions"; }

    // The template argument has to be this class, because copyFrom asserts that its target can be
    // cast to it.
    NetworkCommand* clone() const override { return cloneAs<LobbyCommand_BuyLeagueActions>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Buy League Actions Lobby Command"; }

    int32_t getLeagueID() const { return mLeagueID; }
    void setLeagueID(int32_t leagueID) { mLeagueID = leagueID; }
    int32_t getFirstValue() const { return mFirstValue; }
    void setFirstValue(int32_t value) { mFirstValue = value; }
    const std::vector<int32_t>& getValues() const { return mValues; }
    // Values keep the order of the calls, and repeated ones are kept too. The class offers no way
    // to remove one.
    void addValue(int32_t value) { mValues.push_back(value); }
    int32_t getSecondValue() const { return mSecondValue; }
    void setSecondValue(int32_t value) { mSecondValue = value; }

private:
    int32_t mLeagueID = 0;
    int32_t mFirstValue = 0;
    std::vector<int32_t> mValues;
    int32_t mSecondValue = 0;
};
