/*
 * Declares the report of a single adjourned game: the ids kept by AdjournedGameCommand plus a list
 * of player account ids. A sender builds the list with the chainable setters, and a receiver gets
 * it from the stream before execute passes it on.
 */
#pragma once

#include "common/networking/lobby_command/adjournedgamecommand.h"

#include <cstdint>
#include <string>
#include <vector>

// One adjourned game of the user, with its players, as the service reports it.
class LobbyCommand_AdjournedGame : public AdjournedGameCommand
{
public:
    static constexpr int32_t kClassID = 163;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_AdjournedGame"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Adjourned Game Lobby Command"; }

    const std::vector<int32_t>& getPlayers() const { return mPlayers; }
    // Replaces the whole list, whereas addPlayer appends without looking for duplicates:
    // setPlayers with 4 and 7 followed by addPlayer(7) leaves 4, 7, 7.
    LobbyCommand_AdjournedGame& setPlayers(const std::vector<int32_t>& players)
    {
        mPlayers = players;
        return *this;
    }
    LobbyCommand_AdjournedGame& addPlayer(int32_t accountID)
    {
        mPlayers.push_back(accountID);
        return *this;
    }

private:
    std::vector<int32_t> mPlayers;
};
