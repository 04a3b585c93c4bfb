/*
 * Moves a number of cards from one of a player's piles to the discard pile, one card per step. In
 * server mode the state picks the cards by itself, moves and reports each one, then announces a
 * synch point and passes it locally; outside server mode it only counts reported discards and
 * advances when synchPointReached is called. Both sides share the same step logic:
 * synchPointReached advances mNextCard, may push an event emission, and restoreState either
 * finishes or starts the next step. The parameters come from a return value map that has to be on
 * the machine before the state is entered.
 */
#include "common/state/discardcardstate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_discardcard.h"
#include "common/networking/game_command/gamecommand_synchpoint.h"
#include "common/node/eplayarea.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/processeventemissionstate.h"
#include "common/state/statemachine.h"

#include <algorithm>
#include <memory>

DiscardCardState::DiscardCardState()
{
    setStateName("DiscardCardState");
}

DiscardCardState::DiscardCardState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("DiscardCardState");
}

// Entering

bool DiscardCardState::enterState()
{
    // The environment has to exist before readParameters, which stores the origin card in it, and
    // the parameters have to be read before the checks below, which use the player and play area
    // they supply.
    Game* game = getGame();
    game->log("DiscardCardState::enterState");
    createEnvironment();
    readParameters();
    if (mPlayArea == kHandPlayArea || mPlayArea == kOpponentHandPlayArea)
        mEnvironment->setDiscarding(true);
    Player* player = game->getPlayer(mPlayerID);
    hv_assert(player);
    // The pile is looked up here only to check early that it exists; sourcePile finds it again
    // whenever it is needed. The check is skipped while the environment is doing a prevent-by.
    if (!mEnvironment->getDoingPreventBy()) {
        PlayerPlayArea* area = player->getPlayArea();
        PilePlayArea* pile = area ? area->getPlayAreaByEnum(mPlayArea, mEnvironment) : nullptr;
        hv_assert(pile);
    }
    if (game->isServerMode())
        discardNextCard();
    return true;
}

void DiscardCardState::readParameters()
{
    // Popping hands this method the map, and the unique_ptr frees it on return, so everything
    // needed later is copied into members.
    std::unique_ptr<ReturnValueMap> returnValueMap(mMachine->popReturnValueMap());
    hv_assert(returnValueMap);
    hv_assert(returnValueMap->hasIntegerKey(kPlayerReturn));
    mPlayerID = returnValueMap->getIntegerValue(kPlayerReturn);
    hv_assert(returnValueMap->hasIntegerKey(kCardPlayedReturn));
    mOriginCardID = returnValueMap->getIntegerValue(kCardPlayedReturn);
    // An ID that doesn't name a Card leaves the environment's origin card unset, and the state
    // carries on without it.
    if (auto* origin = dynamic_cast<Card*>(getGame()->getPlayElement(mOriginCardID)))
        mEnvironment->setOriginCard(origin);
    hv_assert(returnValueMap->hasIntegerKey(kDiscardReturn));
    mDiscardReason = returnValueMap->getIntegerValue(kDiscardReturn);
    hv_assert(returnValueMap->hasIntegerKey(kNumShownReturn));
    mNumCards = returnValueMap->getIntegerValue(kNumShownReturn);
    hv_assert(returnValueMap->hasIntegerKey(kPlayAreaReturn));
    mPlayArea = returnValueMap->getIntegerValue(kPlayAreaReturn);
    hv_assert(returnValueMap->hasBooleanKey(kRandomReturn));
    mRandom = returnValueMap->getBooleanValue(kRandomReturn);
    hv_assert(returnValueMap->hasBooleanKey(kCostModReturn));
    mCostEffect = returnValueMap->getBooleanValue(kCostModReturn);
}

PilePlayArea* DiscardCardState::sourcePile() const
{
    const Player* player = mEnvironment->getPlayer();
    PlayerPlayArea* area = player ? player->getPlayArea() : nullptr;
    return area ? area->getPlayAreaByEnum(mPlayArea, mEnvironment) : nullptr;
}

// The authority's step

void DiscardCardState::discardNextCard()
{
    Game* game = getGame();
    // The choice is made once and kept as IDs, so later steps neither draw at random again nor
    // take a fresh top of the shrinking pile. If the pile yielded nothing, the list stays empty
    // and each step tries again.
    if (mCardIDs.empty())
        chooseCards();
    // The pile may yield fewer cards than asked. With mNumCards 3 and two IDs, the third step
    // discards nothing but still sends its synch point, so the step count reaches 3 and the state
    // ends.
    if (mNextCard >= 0 && mNextCard < static_cast<int32_t>(mCardIDs.size())) {
        if (auto* card = dynamic_cast<Card*>(game->getPlayElement(mCardIDs[mNextCard])))
            discardAndReport(card);
    }
    // Sent after the discard report and before the local advance, which can run straight into the
    // next step and send that step's commands.
    game->sendCommandToAllPlayers(new GameCommand_SynchPoint(game));
    synchPointReached(mPlayerID);
}

void DiscardCardState::chooseCards()
{
    hv_assert(mEnvironment->getPlayer());
    PilePlayArea* pile = sourcePile();
    hv_assert(pile);
    const auto* origin = dynamic_cast<const Card*>(getGame()->getPlayElement(mOriginCardID));
    CardList chosen;
    if (mRandom)
        chooseRandomCards(*pile, origin, chosen);
    else
        pile->getTopCards(mNumCards, chosen);
    mCardIDs.clear();
    for (const Card* card : chosen) {
        if (card)
            mCardIDs.push_back(card->getElementID());
    }
}

void DiscardCardState::chooseRandomCards(PilePlayArea& pile, const Card* origin, CardList& chosen)
{
    pile.getRandomCards(mNumCards, chosen);
    mEnvironment->traceCardList("Random Cards returned: ", chosen);
    CardList held;
    pile.collectAllCards(held);
    // When the pile holds no more cards than are asked for, redrawing cannot leave the origin card
    // out, so the first draw stands. With 2 held and 2 asked it returns here; with 3 held and 2
    // asked a draw without the origin exists.
    if (static_cast<int32_t>(held.size()) <= mNumCards)
        return;
    const auto holdsOrigin = [&chosen, origin] {
        return origin && std::find(chosen.begin(), chosen.end(), origin) != chosen.end();
    };
    int32_t repeats = 0;
    // Redraws the whole set until the origin card is absent. The cap keeps unlucky draws from
    // looping on; once it is reached, the last draw is used as it is. A null origin never causes a
    // redraw.
    while (holdsOrigin() && repeats < kMaxRandomRepeats) {
        chosen.clear();
        pile.getRandomCards(mNumCards, chosen);
        mEnvironment->traceCardList("Random Cards returned: ", chosen);
        ++repeats;
    }
    if (repeats == kMaxRandomRepeats)
        getGame()->log("infinite loop stopped when trying to find random card that isn't the origin card.");
}

// A card that cannot go to the discard pile (one being discarded already)
// is neither counted nor reported, so that no seat discards it.
void DiscardCardState::discardAndReport(Card* card)
{
    Game* game = getGame();
    if (!card->moveToDiscardPile()) {
        std::string name;
        game->log("DiscardCardState could not discard %s.", card->getName(name).c_str());
        return;
    }
    ++mCardsDiscarded;
    if (mCostEffect)
        mEnvironment->addCostCard(card);
    auto* report = new GameCommand_DiscardCard(game);
    report->setupCard(card);
    report->setPlayerID(card->getPlayerID());
    report->setCostEffect(mCostEffect);
    std::string originName;
    if (Card* origin = mEnvironment->getOriginCard())
        origin->getName(originName);
    report->setMessagePrefix(originName);
    game->sendCommandToPlayer(0, report);
    game->log("adding Gamecommand_DiscardCard");
}

// Steps

bool DiscardCardState::synchPointReached(int32_t playerID)
{
    getGame()->log("DiscardCardState::synchPointReached");
    // With nothing to discard the index stays 0, and restoreState finishes at once because 0 >= 0.
    if (mNumCards > 0)
        ++mNextCard;
    // Without an event the next step follows within this same call chain. For mNumCards 2 in
    // server mode, mNextCard goes 0, 1, 2 and the state finishes before enterState returns. With
    // an event, the pushed emission state comes first and restoreState has to be called to go on.
    if (mEmittedEvent == 0 || mNumCards <= 0)
        return restoreState();
    ProcessEventEmissionState* emission = mMachine->createEventEmissionFor(mEmittedEvent);
    mEnvironment->setEventID(mEmittedEvent);
    mMachine->pushState(emission);
    return true;
}

bool DiscardCardState::restoreState()
{
    Game* game = getGame();
    game->log("DiscardCardState::restoreState (%d, %d)", mNextCard, mNumCards);
    if (mNextCard >= mNumCards)
        return finishState();
    // Outside server mode nothing is started here; the state stays put until the next synch point.
    if (game->isServerMode())
        discardNextCard();
    return true;
}

bool DiscardCardState::leaveState()
{
    getGame()->log("DiscardCardState::leaveState");
    mMachine->popEnvironment();
    mEnvironment = nullptr;
    auto* result = new ReturnValueMap;
    result->setIntegerValue(kDiscardReturn, mNextCard);
    mMachine->pushReturnValueMap(result);
    return true;
}

// Reported discards

bool DiscardCardState::takeReportedDiscard(int32_t playerID, int32_t cardID)
{
    Game* game = getGame();
    if (game->isServerMode()) {
        game->logMessage("DiscardCardState refused the discard of %d from player %d: this side chooses the cards.",
                         cardID, playerID);
        return false;
    }
    // Caps the reports at the number asked for: with mNumCards 2, a third one is refused.
    if (mCardsDiscarded >= mNumCards) {
        game->logMessage("DiscardCardState refused the discard of %d from player %d: %d of %d cards discarded already.",
                         cardID, playerID, mCardsDiscarded, mNumCards);
        return false;
    }
    auto* card = dynamic_cast<Card*>(game->getPlayElement(cardID));
    PilePlayArea* pile = sourcePile();
    CardList held;
    if (pile)
        pile->collectAllCards(held);
    // The card is only counted here, not moved, so this has to be called while the card still lies
    // in the source pile. A missing pile leaves the list empty and refuses every card.
    if (!card || std::find(held.begin(), held.end(), card) == held.end()) {
        game->logMessage("DiscardCardState refused the discard of %d from player %d: not a card of pile %d.", cardID,
                         playerID, mPlayArea);
        return false;
    }
    ++mCardsDiscarded;
    return true;
}

// Archive

BinaryStream& DiscardCardState::convertComponentToData(BinaryStream& stream) const
{
    // The order of the fields has to match reconstructComponentFromData exactly, base class data
    // first.
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    stream.writeInt(mPlayerID);
    stream.writeInt(mOriginCardID);
    stream.writeInt(mDiscardReason);
    stream.writeInt(mNumCards);
    stream.writeInt(mPlayArea);
    stream.writeFlag(mRandom);
    stream.writeFlag(mCostEffect);
    stream.writeInt(mEmittedEvent);
    writeElement(stream, mCardIDs);
    return endWriting(stream);
}

bool DiscardCardState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !CancellableStateMachineState::reconstructComponentFromData(stream))
        return false;
    if (!stream.readInt(mPlayerID) || !stream.readInt(mOriginCardID) || !stream.readInt(mDiscardReason) ||
        !stream.readInt(mNumCards) || !stream.readInt(mPlayArea) || !stream.readFlag(mRandom) ||
        !stream.readFlag(mCostEffect) || !stream.readInt(mEmittedEvent) || !readElement(stream, mCardIDs))
        return false;
    // The two counters are not in the archive, so a restored state starts them at 0, while the
    // chosen card IDs are kept and not drawn anew.
    mNextCard = 0;
    mCardsDiscarded = 0;
    return endReading(stream);
}
