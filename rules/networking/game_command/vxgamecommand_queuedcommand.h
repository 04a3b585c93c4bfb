#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <memory>
#include <string>

class QueuedCommand;

// One order of a player's planning, taken to the authority, stamped with the
// turn number and the class id of the state current when it was given. The
// command owns its order, possibly none.
class VXGameCommand_QueuedCommand : public GameCommand
{
public:
    static constexpr int32_t kClassID = 20019;

    VXGameCommand_QueuedCommand();
    // Stamped with the game's turn number and current state (0 without one).
    explicit VXGameCommand_QueuedCommand(Game* game);
    ~VXGameCommand_QueuedCommand() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 9; }
    // The order behind a presence flag (1 for none), then, from version 9
    // on, the turn number and the state.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "VXGameCommand_QueuedCommand"; }

    // An order of another turn or state is dropped with a record comment;
    // otherwise a copy goes to the game's queued-order entry under the
    // sender. True in every case.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    // Takes the order, which must exist.
    void setQueuedCommand(QueuedCommand* command);
    const QueuedCommand* getQueuedCommand() const { return mQueuedCommand.get(); }
    int32_t getTurnNumber() const { return mTurnNumber; }
    int32_t getState() const { return mState; }

private:
    std::unique_ptr<QueuedCommand> mQueuedCommand;
    int32_t mTurnNumber = 0;
    int32_t mState = 0;
};
