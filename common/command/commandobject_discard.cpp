/*
 * Discards a card and the cards it carries by way of prepared moves. Construction runs setUp,
 * which looks at where the card lies, notes the card that held it and builds the moves; doCommand
 * then hands them on as follow-up commands. An unrevealed card from the draw deck takes another
 * path: the server alone prepares the moves and sends a game command to the players, while
 * doCommand does nothing on the other sides. Moves that were never handed on stay with this
 * command and are deleted with it.
 */
#include "common/command/commandobject_discard.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/command/commandobject_move.h"
#include "common/command/commandresult.h"
#include "common/command/storedreferences.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_discardcard.h"
#include "common/rules/evaluationstate.h"

namespace {

constexpr int32_t kDiscardPreEvent = 50;

} // namespace

CommandObject_Discard::CommandObject_Discard()
{
    mCommandTypeName = "CommandObject_Discard";
    mWillExpire = false;
}

CommandObject_Discard::CommandObject_Discard(EvaluationEnvironment* environment, int32_t discardReason)
    : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_Discard";
    // Must be set before setUp runs, which compares it with kKillDiscard.
    mDiscardReason = discardReason;
    mWillExpire = false;
    setUp(environment);
}

CommandObject_Discard::~CommandObject_Discard()
{
    // Moves that doCommand handed on have left the list by now, so only those still waiting are
    // deleted.
    deleteMoveCommands();
}

// While the game deletes all its elements it deletes the moves as well.
void CommandObject_Discard::deleteMoveCommands()
{
    if (!(getGame() && getGame()->isDeletingElements())) {
        for (CommandObject_Move* move : mMoveCommands)
            delete move;
    }
    mMoveCommands.clear();
}

void CommandObject_Discard::setUp(EvaluationEnvironment* environment)
{
    Game* game = getGame();
    mTarget = environment->getTarget();
    mOriginatingCard = environment->getOriginCard();
    mPlayer = environment->getPlayer();
    mCostEffect = environment->getCurrentEvaluationState() == kEvaluatingCosts;
    auto* card = dynamic_cast<Card*>(mTarget);
    // Hand and draw deck are those of the card's owner, who need not be the acting player. Without
    // an owner neither case applies.
    if (const Player* owner = card ? game->getPlayer(card->getPlayerID()) : nullptr) {
        const PlayElement* location = card->getContainingElement();
        const PlayerPlayArea* piles = owner->getPlayArea();
        if (piles && location == piles->getHand()) {
            environment->trace("Discarding a card from hand!");
            mEmittedEvent = CommandObject_Move::kDiscardEvent;
            mEnvironment.setDiscarding(true);
            // Leaves setUp early: the discard event and the discarding mark are set, but no last
            // owner, moves or pre-event follow.
            if (!card->getInstanceData())
                return;
        } else if (piles && location == piles->getDrawDeck()) {
            environment->trace("Discarding a card from draw deck!");
            if (!environment->isRevealedCard(card))
                mUseGameCommand = true;
            else
                environment->trace("Found card in revealed cards, not using game command.");
        }
    }
    // Comes before the moves are prepared, because they are built from mEnvironment, which this
    // call may give a last owner.
    if (mDiscardReason != kKillDiscard)
        noteLastOwner(environment);
    // Without a game command every side prepares the moves itself; with one, only the server does.
    if (!mUseGameCommand || game->isServerMode()) {
        environment->trace("doing normal discard");
        prepareMoves(environment);
    }
    // prepareMoves leaves the last collected card as the origin card of mEnvironment, so the real
    // one is put back here.
    mEnvironment.setOriginCard(mOriginatingCard);
    if (mOriginatingCard) {
        // The pre-event needs an origin card that isn't stacked and a discarded card that is in
        // play; otherwise it is 0. With no origin card at all the field is left as it was.
        const bool emits = mOriginatingCard->getCurrentContainmentType() != kStackedContainmentType && card
            && card->isInPlayInGame();
        mEmittedPreEvent = emits ? kDiscardPreEvent : 0;
    }
}

// A card taken off the card that holds it leaves that card as its last owner.
void CommandObject_Discard::noteLastOwner(EvaluationEnvironment* environment)
{
    if (!mTarget)
        return;
    const int32_t containment = mTarget->getCurrentContainmentType();
    if (containment != kBorneContainmentType && containment != kStackedContainmentType)
        return;
    environment->trace("mTarget is BorneContainmentType or StackedContainmentType");
    auto* holder = dynamic_cast<Card*>(mTarget->getContainingElement());
    if (!holder)
        return;
    environment->traceCard("setting Last Owner to :", holder);
    // A mere test of preconditions stops here, before the environment or the current turn is
    // changed.
    if (environment->getTestingPreconditions())
        return;
    mEnvironment.setLastOwner(holder);
    if (GameTurn* turn = getGame()->getCurrentTurn())
        turn->setLastOwnerCard(holder);
}

// One move to its owner's discard pile for the card and for each card it
// carries, in the order they are collected.
void CommandObject_Discard::prepareMoves(EvaluationEnvironment* environment)
{
    Game* game = getGame();
    PlayElement* discarded = mTarget;
    hv_assert(discarded);
    CardList cards;
    discarded->collectAllCards(cards);
    // Each move is built from mEnvironment, so origin card and target are set for it just
    // beforehand. A card of player 1 that carries one card of player 2 and one with player id 0
    // gives two moves, to the discard piles of players 1 and 2.
    for (Card* target : cards) {
        hv_assert(target);
        mEnvironment.setOriginCard(target);
        if (mCostEffect) {
            mEnvironment.addCostCard(target);
            environment->addCostCard(target);
            game->log("Adding discardcostcard.");
        } else {
            game->log("Cost Effect Not Set.");
        }
        // Player id 0 means no owner and so no discard pile to move to. In a cost the card has
        // already been recorded as a cost card by this point.
        if (target->getPlayerID() == 0)
            continue;
        const Player* player = game->getPlayer(target->getPlayerID());
        hv_assert(player);
        hv_assert(player->getPlayArea());
        mEnvironment.setTarget(player->getPlayArea()->getDiscardPile());
        mMoveCommands.push_back(new CommandObject_Move(&mEnvironment, CommandObject_Move::kDiscardMove));
        // Puts the discarded element back as target, so that the pile doesn't stay in the
        // environment after the loop.
        mEnvironment.setTarget(mTarget);
    }
}

bool CommandObject_Discard::doCommand(CommandResult& result)
{
    Game* game = getGame();
    // Reports success without any change; on these sides setUp prepared no moves either.
    if (mUseGameCommand && !game->isServerMode())
        return true;
    hv_assert(mTarget);
    auto* card = dynamic_cast<Card*>(mTarget);
    hv_assert(card);
    hv_assert(card->getInstanceData());
    if (card->getPlayerID() == 0)
        disconnectUnownedCard(card);
    for (CommandObject_Move* move : mMoveCommands)
        result.addFollowUpCommand(move);
    // The moves now go on with the result. Clearing the list without deleting them keeps the
    // destructor from deleting commands that are still to run.
    mMoveCommands.clear();
    if (mUseGameCommand) {
        // The other sides wait for the authority to name the hidden card.
        game->log("sending game command for discardcard.");
        auto* command = new GameCommand_DiscardCard(game);
        // 0 stands for no acting player.
        command->setPlayerID(mPlayer ? mPlayer->getPlayerID() : 0);
        command->setupCard(card);
        command->setCostEffect(mCostEffect);
        game->sendCommandToAllPlayers(command);
    }
    return true;
}

// Nobody's discard pile takes it: it leaves its holder and play.
void CommandObject_Discard::disconnectUnownedCard(Card* card)
{
    Game* game = getGame();
    game->log("card is unowned, disconnecting from parent.");
    if (PlayElement* holder = card->getContainingElement()) {
        holder->removeContainedElementFromAll(card);
        // Only a holder that is itself a card has installed actions to clear; for another element
        // the removal is enough.
        if (auto* holderCard = dynamic_cast<Card*>(holder))
            holderCard->clearInstalledActionsOfCard(card);
    }
    game->removeCardEffects(card);
    card->setInPlay(false);
}

BinaryStream& CommandObject_Discard::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mDiscardReason);
    stream.writeInt(storedPlayerID(mPlayer));
    // Moves are stored as element ids, not with their contents, so the game must hold them when
    // the stream is read. After doCommand the list is empty.
    std::vector<int32_t> moveIDs;
    for (const CommandObject_Move* move : mMoveCommands)
        moveIDs.push_back(storedElementID(move));
    writeElement(stream, moveIDs);
    stream.writeFlag(mUseGameCommand);
    stream.writeFlag(mCostEffect);
    return endWriting(stream);
}

bool CommandObject_Discard::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mDiscardReason));
    hv_require_read(readStoredPlayer(stream, getGame(), mPlayer));
    std::vector<int32_t> moveIDs;
    hv_require_read(readElement(stream, moveIDs));
    // Collected apart from mMoveCommands, so that a stream refused at a later field leaves the
    // present moves in place. They are deleted and replaced only after the end has been read.
    std::vector<CommandObject_Move*> moves;
    for (int32_t moveID : moveIDs) {
        CommandObject_Move* move = nullptr;
        // An id of 0, or one that leads to no move, refuses the stream; this keeps null pointers
        // out of the list that doCommand hands on.
        hv_require_read(moveID != 0 && findStoredElement(getGame(), moveID, move));
        moves.push_back(move);
    }
    hv_require_read(stream.readFlag(mUseGameCommand));
    hv_require_read(stream.readFlag(mCostEffect));
    hv_require_read(endReading(stream));
    deleteMoveCommands();
    mMoveCommands = moves;
    return true;
}
