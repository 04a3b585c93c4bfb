#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>
#include <vector>

class CommandObject_Move;
class Player;

// Discards one card with everything it carries. The moves to the discard
// piles are prepared when the command is built, so what goes is fixed by the
// board as the rule saw it; running the command hands them on. A hidden card
// of a draw deck is discarded by the authority, which tells the other sides
// with a game command while they skip the moves.
class CommandObject_Discard : public CommandObject
{
public:
    static constexpr int32_t kClassID = 197;
    // Why a card is discarded; a kill keeps no last owner.
    static constexpr int32_t kOrdinaryDiscard = 1;
    static constexpr int32_t kKillDiscard = 2;

    CommandObject_Discard();
    // Discards the environment's target for the given reason.
    CommandObject_Discard(EvaluationEnvironment* environment, int32_t discardReason);
    ~CommandObject_Discard() override;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CommandObject_Discard"; }

    // Puts the prepared moves in the result, one per card; the result's
    // return values carry under kDiscardReturn how many cards this discards
    // here (none on a side that waits for the authority).
    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return false; }
    bool getMessageParameters(MessageParameterList& parameters) override { return true; }

    int32_t getDiscardReason() const { return mDiscardReason; }
    Player* getPlayer() const { return mPlayer; }
    const std::vector<CommandObject_Move*>& getMoveCommands() const { return mMoveCommands; }
    bool getUseGameCommand() const { return mUseGameCommand; }
    bool getCostEffect() const { return mCostEffect; }

private:
    void setUp(EvaluationEnvironment* environment);
    void noteLastOwner(EvaluationEnvironment* environment);
    void prepareMoves(EvaluationEnvironment* environment);
    void disconnectUnownedCard(Card* card);
    void deleteMoveCommands();

    int32_t mDiscardReason = 0;
    Player* mPlayer = nullptr;
    std::vector<CommandObject_Move*> mMoveCommands;
    bool mUseGameCommand = false;
    bool mCostEffect = false;
};
