/*
 * Runs the draw phase as a chain of steps, each of which pushes work on the machine and names the
 * step to resume at. The opening event comes first, then the turn's draws, the replacement draws
 * with their destiny cost, the closing event and the cleanup. Both draw steps ask drawingPlayers
 * who takes part and build one batch of commands for all of those players. The ditch counters on
 * the holder cards must last until the replacement draws have been worked out, so only done clears
 * them.
 */
#include "rules/state/vxdrawphasestate.h"

#include "common/command/commandobject_drawcard.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "rules/command/vxcommandobject_generatedestiny.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"

namespace {

// The pile a phase draw takes from, and how the cards go to the hand.
constexpr int32_t kDrawDeckSource = 6;
constexpr int32_t kDrawDisposition = 1;

} // namespace

bool VXDrawPhaseState::updateState()
{
    VXTurnPhaseState::updateState();
    switch (mState) {
    case kInitialDrawState:
        logStepName("kInitialDrawState");
        postPhaseAndTurn();
        return pushEventEmission(kDrawBeginsEvent, kGetDrawCardsDrawState);
    case kGetDrawCardsDrawState:
        logStepName("kGetDrawCardsDrawState");
        return pushCommands(turnDraws(), kDitchCardDrawState);
    case kDitchCardDrawState:
        logStepName("kDitchCardDrawState");
        return pushCommands(replacementDraws(), kEmitEndEventDrawState);
    case kEmitEndEventDrawState:
        logStepName("kEmitEndEventDrawState");
        return pushEventEmission(kDrawEndsEvent, kDoneDrawState);
    case kDoneDrawState:
        logStepName("kDoneDrawState");
        return done();
    default:
        return mMachine->popState();
    }
}

// Both draw steps call this afresh, so a holder card that gains the skip keyword between them
// loses only its replacement draws. Each pair has a holder card that is not null, and the callers
// use it without a further check.
std::vector<std::pair<Player*, Card*>> VXDrawPhaseState::drawingPlayers() const
{
    std::vector<std::pair<Player*, Card*>> drawing;
    for (Player* player : getGame()->getPlayers()) {
        auto* vxPlayer = dynamic_cast<VXPlayer*>(player);
        if (!vxPlayer || vxPlayer->isNeutralPlayer() || !player->getHolderCard())
            continue;
        Card* holder = player->getHolderCard();
        if (holder->hasKeyword(kSkipDrawPhaseKeyword)) {
            getGame()->log("Player %d has skipDrawPhase!", player->getPlayerID());
            continue;
        }
        drawing.emplace_back(player, holder);
    }
    return drawing;
}

CommandObjectList VXDrawPhaseState::turnDraws()
{
    CommandObjectList commands;
    for (const auto& [player, holder] : drawingPlayers()) {
        // The number of cards is read from each player's own holder card, so players can draw
        // different amounts in the same step.
        const int32_t count = holder->getAttributeValue(kNumDrawCardsKey, getEnvironment());
        EvaluationEnvironment environment;
        environment.copyFrom(getEnvironment());
        environment.setOriginCard(holder);
        environment.setPlayer(player);
        // The copied environment may carry a target from the phase; a draw has none, so it is
        // cleared.
        environment.setTarget(nullptr);
        commands.push_back(new CommandObject_DrawCard(kDrawDeckSource, CommandObject_DrawCard::kTopDrawPosition,
                                                      kDrawDisposition, count, &environment));
    }
    return commands;
}

CommandObjectList VXDrawPhaseState::replacementDraws()
{
    CommandObjectList commands;
    auto* turn = static_cast<VXGameTurn*>(getCurrentTurn());
    for (const auto& [player, holder] : drawingPlayers()) {
        const int32_t ditched = holder->getAttributeValue(kCardsDitchedKey, getEnvironment());
        getGame()->log("player %d cardsDitched: %d", player->getPlayerID(), ditched);
        // The turn decides how many of the ditched cards may be replaced. With 3 ditched and 2
        // allowed, the player gets a draw of 2 and a destiny command of -2; with 0 allowed he gets
        // neither and pays nothing.
        const int32_t allowed = turn->canDrawCards(ditched, player->getPlayerID());
        if (allowed <= 0)
            continue;
        EvaluationEnvironment environment;
        environment.copyFrom(getEnvironment());
        environment.setOriginCard(holder);
        environment.setPlayer(player);
        environment.setTarget(nullptr);
        commands.push_back(new CommandObject_DrawCard(kDrawDeckSource, CommandObject_DrawCard::kTopDrawPosition,
                                                      kDrawDisposition, allowed, &environment));
        // The destiny command has the black hole as its origin card instead of the holder card,
        // while the player stays the one who draws.
        environment.setOriginCard(static_cast<VXGame*>(getGame())->getBlackHole());
        auto* destiny = new VXCommandObject_GenerateDestiny(&environment);
        destiny->setAmount(-allowed);
        commands.push_back(destiny);
    }
    return commands;
}

bool VXDrawPhaseState::done()
{
    // This covers every player with a holder card, also neutral players and those who skipped the
    // draw, so no counter is carried into a later draw phase.
    for (Player* player : getGame()->getPlayers()) {
        if (player && player->getHolderCard())
            player->getHolderCard()->removeProperty(kCardsDitchedKey);
    }
    getGame()->queuePause(250);
    return mMachine->popState();
}
