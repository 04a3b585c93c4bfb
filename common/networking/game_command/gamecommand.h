#pragma once

#include "common/all/hverror.h"
#include "common/networking/networkcommand.h"

#include <cstdint>
#include <map>
#include <string>

class Game;
class StateMachineState;

// The base of every message that belongs to one running match: the player it
// comes from or concerns, the match, a time stamp carried as two 32-bit halves
// and a copy of the match's table of play time used per player. Each layer of
// a game command writes its own header, so a command of a subclass begins
// with its class id and version three times. Executed on a client, a command
// first brings the game's clocks in step with the carried table and records
// its description with the game.
class GameCommand : public NetworkCommand
{
public:
    static constexpr int32_t kClassID = 55;

    GameCommand() = default;
    // Bound to the game (bindToGame).
    explicit GameCommand(Game* game);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    // The game is the one registered under the stored game id, else the
    // current game; none when there is no game at all.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand"; }

    // Outside server mode: copies the carried times into the game and records
    // the description with it. Asserts a game.
    bool execute() override;
    NetworkCommand* clone() const override;
    // The target takes this command's game, player, time stamp and carried
    // table.
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Game Command"; }
    // The game kind with the command's game id.
    CommandRoutingKey getRoutingKey() const override { return {CommandRoutingKey::kGame, 0, mGameID}; }

    // Takes the game, its id and a copy of its time table; the time stamp
    // becomes 0.
    void bindToGame(Game* game);
    // The game and its id alone, for the commands that carry no time table
    // and for a command read for another game than the one it names.
    void attachToGame(Game* game);
    Game* getGame() const { return mGame; }
    int32_t getPlayerID() const { return mPlayerID; }
    void setPlayerID(int32_t playerID) { mPlayerID = playerID; }
    int32_t getGameID() const { return mGameID; }
    void setGameID(int32_t gameID) { mGameID = gameID; }
    void getTimeStamp(int32_t& low, int32_t& high) const;
    void setTimeStamp(int32_t low, int32_t high);
    // Player id to seconds of play time used, as carried.
    const std::map<int32_t, int32_t>& getPlayerTimeUsed() const { return mPlayerTimeUsed; }

protected:
    // The game, which must be set.
    Game* requireGame() const;
    // The player id, which must be set.
    int32_t requirePlayerID() const;
    // The current state of the game's current turn; null without a turn, a
    // state machine or a state.
    static StateMachineState* currentState(const Game* game);
    // The class id of the current state of the game's current turn, 0 when
    // there is none: the stamp of player input.
    static int32_t currentStateClassID(const Game* game);
    // Whether input stamped with the turn number and the state is for the
    // game's turn and current state (any state when there is none); each
    // difference is commented in the game record as "# <input> with wrong
    // turnNumber ..." or "... wrong state ...".
    bool isCurrentInput(const char* input, int32_t turnNumber, int32_t stateClassID) const;
    // For a command that only the authority or the service sends: whether it
    // reached the authority (a game in server mode), where it can only have
    // come from a seat. Such a command is refused there, with the comment line
    // "# <class> from player <id> refused: the authority's own message" in the
    // match log; elsewhere it runs.
    bool refusedAtAuthority() const;

    // The clone of the subclass pattern: a command of the class built on the
    // same game and filled by copyFrom. Asserted for every subclass, the game
    // layer's too: the constructor reads the game's time table, so a clone
    // of a command without a game would read through a null game.
    template <class Command>
    NetworkCommand* cloneOnGame() const
    {
        hv_assert(mGame);
        auto* copy = new Command(mGame);
        copyFrom(*copy);
        return copy;
    }

private:
    int32_t mPlayerID = 0;
    Game* mGame = nullptr;
    int32_t mGameID = 0;
    int32_t mTimeStampLow = 0;
    int32_t mTimeStampHigh = 0;
    std::map<int32_t, int32_t> mPlayerTimeUsed;
};
