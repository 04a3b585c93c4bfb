/*
 * Shows cards from a play area to one player or to everyone and can let the revealing player pick
 * one to play. Entering reads the request from the return value map; in server mode the cards are
 * picked and sent out at once, otherwise the state waits for the cards and then a synch point.
 * Both ways meet in updateState, which shows the cards and either pushes a target choice or hands
 * the ids down and ends. mState records the step and must be set before each push, because
 * restoreState branches on it when the pushed state ends.
 */
#include "common/state/revealstate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/client/displayaction.h"
#include "common/command/commandobject_playcard.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gametext.h"
#include "common/game/pileplayarea.h"
#include "common/node/eplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/game/revealrecord.h"
#include "common/messages/message.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/networking/game_command/gamecommand_cardselected.h"
#include "common/networking/game_command/gamecommand_revealcards.h"
#include "common/networking/game_command/gamecommand_synchpoint.h"
#include "common/property/action.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/gettargetstate.h"
#include "common/state/handleresponsestate.h"
#include "common/state/playsinglecardstate.h"
#include "common/state/statemachine.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const char* const kRevealWaitText = QT_TRANSLATE_NOOP("Game", "Waiting for %1 to complete a reveal action.");
// In this text and the next, %1 is the title of the card that caused the reveal. The last
// placeholder takes the joined titles of the revealed cards.
const char* const kYouRevealText = QT_TRANSLATE_NOOP("Game", "%1: You reveal %2.");
const char* const kPlayerRevealsText = QT_TRANSLATE_NOOP("Game", "%1: %2 reveals %3.");
const char* const kAndText = QT_TRANSLATE_NOOP("Game", "and");

// Gives null both for an id that resolves to nothing and for an element that is not a card, so
// callers need a single check.
Card* revealedCardOfID(Game* game, int32_t elementID)
{
    return dynamic_cast<Card*>(game->getPlayElement(elementID));
}

IntegerList elementIDsOf(const CardList& cards)
{
    IntegerList elementIDs;
    for (const Card* card : cards)
        elementIDs.push_back(card->getElementID());
    return elementIDs;
}

// The cards' linked titles: "A", "A, and B", "A, B, and C".
std::string revealedTitles(const CardList& cards)
{
    std::string titles;
    for (size_t index = 0; index < cards.size(); ++index) {
        if (index > 0)
            titles += ", ";
        if (index > 0 && index + 1 == cards.size())
            titles += gameText(kAndText) + " ";
        std::string markup;
        titles += cards[index]->getNameMarkup(markup);
    }
    return titles;
}

// The text of a dialog value: a string, or a message's text; null or any
// other value leaves the text as it is.
void takeDialogText(const ValueData& value, std::string& text)
{
    if (value.isStringValue())
        text = value.getValueAsString();
    else if (value.isMessageValue())
        text = value.getValueAsMessage().getText();
}

} // namespace

RevealState::RevealState()
{
    setStateName("RevealState");
}

RevealState::RevealState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("RevealState");
}

// Entering

bool RevealState::enterState()
{
    createEnvironment();
    mEnvironment->setDependentAction(true);
    // Has to follow createEnvironment: the values in the map are resolved against mEnvironment,
    // and the force flag is stored in it.
    readReturnValueMap();
    // Outside server mode no cards are picked here. The state parks in this step with whatever
    // setRevealedCards delivers until synchPointReached calls updateState.
    if (waitsForAuthority()) {
        mState = kCardsKnownRevealState;
        return true;
    }
    CardList cards;
    pickCards(cards);
    announceToSeats(cards);
    // updateState shows the cards only in this step, so the step must be set before the call.
    mState = kCardsKnownRevealState;
    return updateState();
}

// The player, the play area and the dialog text are required, and the valid targets too once a
// choice is asked for. Every other key is optional, and its member keeps its earlier value when
// the key is absent.
void RevealState::readReturnValueMap()
{
    Game* game = getGame();
    std::unique_ptr<ReturnValueMap> rvm(mMachine->popReturnValueMap());
    hv_assert(rvm);
    hv_assert(rvm->hasIntegerKey(kPlayerReturn));
    mRevealPlayerID = rvm->getIntegerValue(kPlayerReturn);
    mRevealPlayer = game->getPlayer(mRevealPlayerID);
    if (const ValueData* value = rvm->getValue(kGetTargetsReturn)) {
        // Resolving changes the value, so it is done on a copy and the map's own entry stays as it
        // was pushed.
        ValueData getTargets(*value);
        getTargets.resolveExpression(mEnvironment);
        hv_assert(getTargets.isBooleanValue());
        mGetTarget = getTargets.getValueAsBoolean();
    }
    if (mGetTarget) {
        const ValueData* value = rvm->getValue(kValidTargetsReturn);
        hv_assert(value && value->isExpressionTreeValue());
        // Kept as an unresolved expression, because offerChoice has to apply it to the revealed
        // cards, which are not known yet.
        mValidTargetValueData.copyFrom(*value);
    }
    hv_assert(rvm->hasIntegerKey(kPlayAreaReturn));
    mPlayArea = rvm->getIntegerValue(kPlayAreaReturn);
    const ValueData* pdt = rvm->getValue(kMultiActionPhaseDialogTextReturn);
    hv_assert(pdt);
    takeDialogText(*pdt, mPhaseDialogText);
    mWaitDialogText = gameText(kRevealWaitText, game->getPlayerName(mRevealPlayerID));
    if (const ValueData* value = rvm->getValue(kNumShownReturn)) {
        ValueData numReturn(*value);
        numReturn.resolveExpression(mEnvironment);
        hv_assert(numReturn.isIntegerValue());
        mNumShown = numReturn.getValueAsInteger();
    }
    if (const ValueData* value = rvm->getValue(kRandomReturn)) {
        ValueData random(*value);
        random.resolveExpression(mEnvironment);
        hv_assert(random.isBooleanValue());
        mRandom = random.getValueAsBoolean();
    }
    if (rvm->hasKey(kShowAllReturn)) {
        hv_assert(rvm->hasBooleanKey(kShowAllReturn));
        mShowAll = rvm->getBooleanValue(kShowAllReturn);
    }
    if (const ValueData* value = rvm->getValue(kUntilReturn)) {
        // The condition also stays an expression; pickUntilMatch evaluates it once for each card
        // it looks at.
        hv_assert(value->isExpressionTreeValue());
        mUntilQuery.copyFrom(*value);
        mUntil = true;
    }
    if (rvm->hasKey(kDrawPositionReturn)) {
        hv_assert(rvm->hasIntegerKey(kDrawPositionReturn));
        mCardDrawPosition = rvm->getIntegerValue(kDrawPositionReturn);
    }
    if (rvm->hasKey(kForceReturn)) {
        hv_assert(rvm->hasBooleanKey(kForceReturn));
        mEnvironment->setForce(rvm->getBooleanValue(kForceReturn));
    }
    // The key only asks to join the game's current reveal. If that reveal is no longer open, the
    // id is not taken over and showRevealedCards can open a new dialog.
    if (rvm->hasKey(kRevealIDReturn) && game->isRevealOpen(game->getRevealID())) {
        mRevealID = game->getRevealID();
        game->log("Got RevealID: %d", mRevealID);
    }
    // For this key and the next, mere presence counts; the stored value is not read.
    if (rvm->hasKey(kNoCloseOnButtonReturn))
        mCloseOnButton = false;
    if (rvm->hasKey(kNotClosableReturn))
        mClosable = false;
}

bool RevealState::waitsForAuthority() const
{
    return !getGame()->isServerMode();
}

// The authority's choice

void RevealState::pickCards(CardList& cards)
{
    // These three areas stand for a single element of the environment rather than a pile. If it is
    // null or not a card, the list stays empty and updateState ends the state.
    if (mPlayArea == kTargetPlayArea || mPlayArea == kTarget2PlayArea || mPlayArea == kThisPlayArea) {
        PlayElement* element = mPlayArea == kTargetPlayArea    ? mEnvironment->getTarget()
                               : mPlayArea == kTarget2PlayArea ? mEnvironment->getTarget2()
                                                               : mEnvironment->getOriginCard();
        if (auto* card = dynamic_cast<Card*>(element))
            cards.push_back(card);
        return;
    }
    hv_assert(mRevealPlayer);
    hv_assert(mRevealPlayer->getPlayArea());
    PilePlayArea* area = mRevealPlayer->getPlayArea()->getPlayAreaByEnum(mPlayArea, mEnvironment);
    // Tested before the null check on the area, which is fine because pickUntilMatch returns
    // without cards when it is given null.
    if (mUntil) {
        hv_assert(mUntilQuery.isExpressionTreeValue());
        pickUntilMatch(area, cards);
    } else if (!area) {
        return;
    } else if (mNumShown > 0) {
        // Random choice takes precedence over the draw position. Position 1 takes from the top and
        // any other value from the bottom: with mNumShown 3 and position 1, the top three cards
        // are asked for.
        if (mRandom)
            area->getRandomCards(mNumShown, cards);
        else if (mCardDrawPosition == 1)
            area->getTopCards(mNumShown, cards);
        else
            area->getBottomCards(mNumShown, cards);
    } else {
        // A count of zero or less means the whole area.
        area->collectAllCards(cards);
    }
}

// The skipped cards in reverse order, then the first card that meets the
// condition; every card in reverse order when none does.
void RevealState::pickUntilMatch(PlayElement* area, CardList& cards)
{
    // The cast also fails for a null area, so both cases end with no cards.
    if (!dynamic_cast<PilePlayArea*>(area))
        return;
    if (mCardDrawPosition != 1)
        hvAssertFailed("\"haven't written that yet.\" == false", __FILE__, __LINE__);
    CardList pile;
    area->collectAllCards(pile);
    for (Card* card : pile) {
        // Each card is tested in a fresh copy, so setting the target and the flags leaves the
        // state's own environment untouched.
        EvaluationEnvironment test;
        test.copyFrom(mEnvironment);
        test.setWithEnterState(false);
        test.setRequireInPlay(false);
        test.setTarget(card);
        ValueData result;
        // A card matches when the evaluation succeeds and does not yield boolean false; a result
        // of another type therefore counts as a match, and a failed evaluation does not.
        const bool matches =
            mUntilQuery.evaluate(result, &test) && !(result.isBooleanValue() && !result.getValueAsBoolean());
        if (matches) {
            cards.push_back(card);
            return;
        }
        // Inserting at the front reverses the skipped cards. For a pile A, B, C where C matches,
        // the list grows from A to B, A and ends as B, A, C; with no match it ends as C, B, A.
        cards.insert(cards.begin(), card);
    }
}

void RevealState::announceToSeats(const CardList& cards)
{
    // The order matters: the cards are introduced before the command that refers to them, and the
    // synch point goes last because a waiting seat moves on with the cards it has when that
    // arrives.
    Game* game = getGame();
    for (Card* card : cards)
        game->introduceCard(0, card);
    auto* reveal = new GameCommand_RevealCards(game);
    reveal->setPlayerID(mRevealPlayerID);
    reveal->setCards(cards);
    game->sendCommandToPlayer(0, reveal);
    // The authority fills its own list directly, since setRevealedCards refuses cards in server
    // mode.
    mRevealedCardList = cards;
    auto* synchPoint = new GameCommand_SynchPoint(game);
    synchPoint->setPlayerID(mRevealPlayerID);
    game->sendCommandToPlayer(0, synchPoint);
}

// The authority's word on another seat

bool RevealState::setRevealedCards(const CardList& cards)
{
    Game* game = getGame();
    game->log("setting revealed cards. cards.size() = %d", static_cast<int32_t>(cards.size()));
    // Cards are accepted only by a waiting seat that has not yet shown them; anything else is
    // logged and refused without touching the list.
    if (!waitsForAuthority() || mState != kCardsKnownRevealState) {
        game->logMessage("RevealState got revealed cards while not waiting for them (step %d).", mState);
        return false;
    }
    // Appending lets several deliveries add up before the synch point. Nothing is shown from here.
    mRevealedCardList.insert(mRevealedCardList.end(), cards.begin(), cards.end());
    return true;
}

bool RevealState::synchPointReached(int32_t playerID)
{
    // A synch point outside the waiting step is refused, so it cannot show the cards or push the
    // choice a second time.
    if (!waitsForAuthority() || mState != kCardsKnownRevealState) {
        getGame()->logMessage("RevealState got a synch point from player %d while not waiting for one (step %d).",
                              playerID, mState);
        return false;
    }
    return updateState();
}

// Showing the cards

bool RevealState::updateState()
{
    Game* game = getGame();
    // Showing is tied to this step. When restoreState comes back from it, it first moves on to the
    // choosing step, so the cards are not shown again.
    if (mState == kCardsKnownRevealState) {
        // An empty reveal ends before any dialog is opened and pushes no return value map, so the
        // state below must cope with finding none.
        if (mRevealedCardList.empty()) {
            game->logMessage("No cards in pile to reveal!");
            game->log("tried to reveal a pile with no cards in it!");
            return mMachine->popState();
        }
        game->log("please let me rest.");
        showRevealedCards();
    }
    return mGetTarget ? offerChoice() : handCardsDown();
}

void RevealState::showRevealedCards()
{
    Game* game = getGame();
    const IntegerList revealedIDs = elementIDsOf(mRevealedCardList);
    DisplayAction* displayAction = nullptr;
    // A nonzero id means an open reveal was taken over: the cards are added to its dialog and
    // record. Otherwise a new id is drawn, and it stays in mRevealID for closing the dialog or
    // handing it down.
    if (mRevealID != 0) {
        displayAction = new DisplayAction(kAddToRevealDisplayAction);
        displayAction->addArg(game->getGameID());
        displayAction->addArg(mRevealID);
        displayAction->addArg(revealedIDs);
        game->addRevealedElements(mRevealID, revealedIDs);
    } else {
        mRevealID = game->nextRevealID();
        const std::string buttonText = mGetTarget ? "close" : "";
        const bool revealsHere = game->getMyPlayerID() == mRevealPlayerID;
        displayAction = new DisplayAction(kOpenRevealDisplayAction);
        displayAction->addArg(game->getGameID());
        displayAction->addArg(mRevealID);
        displayAction->addArg(std::string());
        displayAction->addArg(revealedIDs);
        displayAction->addArg(mClosable);
        // The revealing player's own seat uses mCloseOnButton as it is. Elsewhere a closable
        // dialog gets false and one that is not closable gets mCloseOnButton: with both flags
        // true, the revealing seat passes true and another seat false.
        displayAction->addArg(revealsHere ? mCloseOnButton : (mClosable ? false : mCloseOnButton));
        displayAction->addArg(buttonText);
        game->addRevealRecord(mRevealID, RevealRecord{mRevealPlayerID, mCloseOnButton, mShowAll, buttonText, revealedIDs});
    }
    // Player 0 addresses everyone. A reveal that is not for all goes to the revealing player alone
    // and is not announced in the messages either, which would give away the titles.
    if (mShowAll) {
        game->sendDisplayAction(0, displayAction);
        announceReveal();
    } else {
        game->sendDisplayAction(mRevealPlayerID, displayAction);
    }
}

void RevealState::announceReveal()
{
    // A reveal that no card caused has no title to name, so it goes unannounced.
    Card* origin = mEnvironment->getOriginCard();
    if (!origin)
        return;
    Game* game = getGame();
    // The text speaks of the player of the origin card, who need not be the player in
    // mRevealPlayerID.
    Player* player = game->getPlayer(origin->getPlayerID());
    hv_assert(player);
    std::string originTitle;
    // The title is taken from the string passed in, which getNameMarkup fills; the return value is
    // not needed here.
    origin->getNameMarkup(originTitle);
    const std::string titles = revealedTitles(mRevealedCardList);
    game->sendMessageToPlayer(player, gameText(kYouRevealText, originTitle, titles));
    const std::string othersText = gameText(kPlayerRevealsText, originTitle, player->getNameMarkup(), titles);
    std::vector<Player*> seats;
    game->collectPlayersAndObservers(seats);
    for (Player* seat : seats) {
        // The origin card's player has already had the "You reveal" wording and is left out.
        if (seat != player)
            game->sendMessageToPlayer(seat, othersText);
    }
}

bool RevealState::offerChoice()
{
    Game* game = getGame();
    hv_assert_quoted(mRevealedCardList.size() != 0, "pileCards.size() != 0");
    // Filtering works on a copy, so mRevealedCardList stays complete and the choice can be offered
    // again after a refused pick.
    CardList pileCards = mRevealedCardList;
    EvaluationEnvironment choosing;
    // The flags and the missing target are set on a copy, so they serve only the search for
    // targets and do not reach the later play of the card.
    choosing.copyFrom(mEnvironment);
    choosing.setTestingPreconditions(true);
    choosing.setWithEnterState(false);
    choosing.setIgnorePhase(true);
    choosing.setPlayer(mRevealPlayer);
    choosing.setTargetMissing(true);
    // This method runs again after a refused pick; without clearing, the ids would be listed
    // twice.
    mValidTargetsIDs.clear();
    // A client other than the revealing player's does not evaluate the condition and lists every
    // revealed card. restoreState checks picks against this list, so such a seat accepts any of
    // them.
    if (mRevealPlayerID != game->getMyPlayerID() && !game->isServerMode()) {
        mValidTargetsIDs = elementIDsOf(pileCards);
    } else {
        mValidTargetValueData.getValidTargets(pileCards, &choosing);
        for (const Card* card : pileCards) {
            std::string name;
            game->log("RevealState::updateState valid target: %s (%d)", card->getName(name).c_str(),
                      card->getElementID());
            mValidTargetsIDs.push_back(card->getElementID());
        }
    }
    // Set before the push, so that the end of GetTargetState leads restoreState to the branch that
    // reads the chosen id.
    mState = kChoosingRevealState;
    auto* choice = new GetTargetState(mMachine, mValidTargetsIDs, mPhaseDialogText);
    choice->setCancelable(true);
    choice->setButton1Text(translateButtonText("close").c_str());
    return mMachine->pushState(choice);
}

bool RevealState::handCardsDown()
{
    getGame()->log("Leaving Reveal State 'cause we're not getting a target");
    // The dialog is not closed on this path. The reveal id goes down with the card ids, so a later
    // reveal can add to the same dialog.
    auto* rvm = new ReturnValueMap;
    ValueData revealedIDs;
    // The type is set first, because the next line writes through the list reference of the value.
    revealedIDs.setType(kIntegerListTypeID);
    revealedIDs.getValueAsIntegerList() = elementIDsOf(mRevealedCardList);
    rvm->setValue(kRevealedCardsReturn, revealedIDs);
    rvm->setIntegerValue(kRevealIDReturn, mRevealID);
    // Pushed before the pop, so that the map is waiting when the state below resumes.
    mMachine->pushReturnValueMap(rvm);
    return mMachine->popState();
}

// Resuming

bool RevealState::restoreState()
{
    Game* game = getGame();
    switch (mState) {
    case kChoosingRevealState: {
        std::unique_ptr<ReturnValueMap> rvm(mMachine->popReturnValueMap());
        // The choice must always leave an integer behind, even when no card was picked; 0 then
        // stands for closing the dialog.
        hv_assert_quoted(rvm && rvm->hasIntegerKey(kTarget1Return), "rvm->hasIntegerKey(kTarget1Return)");
        const int32_t chosenID = rvm->getIntegerValue(kTarget1Return);
        game->log("RevealState::restoreState card seleected: %d", chosenID);
        rvm.reset();
        if (chosenID == 0)
            return closeWithoutChoice();
        Card* card = revealedCardOfID(game, chosenID);
        // The id has to resolve to a card and be one of those offered. Any other id plays nothing,
        // and the question is asked again.
        if (card && std::find(mValidTargetsIDs.begin(), mValidTargetsIDs.end(), chosenID) != mValidTargetsIDs.end())
            return playChosenCard(card);
        mSelectedTarget = nullptr;
        return offerChoice();
    }
    case kPlayingRevealState: {
        hv_assert(mSelectedTarget);
        auto* rvm = new ReturnValueMap;
        // The played card's id is left for the state below. This is done before closing, in a step
        // of its own, so it is pushed only once.
        rvm->setIntegerValue(kTarget1Return, mSelectedTarget->getElementID());
        mMachine->pushReturnValueMap(rvm);
        mState = kClosingRevealState;
        // The call runs straight into the closing branch; no further state has to end in between.
        return restoreState();
    }
    case kClosingRevealState:
        // Marks the work as done before the dialog is closed and the state popped. A further
        // restore would reach the default branch, which logs an error and returns false.
        mState = kFinishedRevealState;
        closeDialog();
        game->log("Sending Close RevealID: %d", mRevealID);
        shuffleDrawDeckWhenRevealed();
        return mMachine->popState();
    case kCardsKnownRevealState:
        mState = kChoosingRevealState;
        return updateState();
    default:
        game->log("error! got to the end of a reveal state which shouldn't be possible!\n");
        return false;
    }
}

bool RevealState::playChosenCard(Card* card)
{
    Game* game = getGame();
    // Remembered because the branch for the playing step reads it after the response state has
    // ended.
    mSelectedTarget = card;
    auto* selected = new GameCommand_CardSelected(game);
    selected->setPlayerID(mRevealPlayerID);
    selected->setSelectedCard(card->getElementID());
    game->sendGameCommand(mRevealPlayerID, selected);
    mState = kPlayingRevealState;

    mEnvironment->setPlayer(mRevealPlayer);
    mEnvironment->setGame(game);
    mEnvironment->setOriginCard(card);
    // The default action is only a fallback for when no playable action is found below.
    mEnvironment->setCurrentAction(card->getDefaultAction());
    mEnvironment->setPlayabilityCheck(true);
    // pickCards may have used these targets for the reveal itself; they must not carry over to the
    // chosen card.
    mEnvironment->setTarget(nullptr);
    mEnvironment->setTarget2(nullptr);
    // Receives the number of playable actions. With 1, the action found is played; with 2, the
    // player is told that several are valid and the command is given PlaySingleCardState to push;
    // with none found, the default action stays.
    int32_t valid = 0;
    if (Action* action = card->lastPlayableAction(mEnvironment, valid))
        mEnvironment->setCurrentAction(action);

    // Built only now because it takes its player, card and action from mEnvironment, which must be
    // complete by then.
    auto* play = new CommandObject_PlayCard(mEnvironment);
    if (valid > 1) {
        game->sendMessageToPlayer(mRevealPlayer, gameText(kSeveralValidActionsText));
        play->setStateToPush(PlaySingleCardState::kClassID);
    }
    HandleResponseState* response = mMachine->createHandleResponseState();
    response->setCommands({play});
    return mMachine->pushState(response);
}

bool RevealState::closeWithoutChoice()
{
    // Closing without a pick still shuffles a revealed draw deck, since the player has seen cards
    // in it.
    shuffleDrawDeckWhenRevealed();
    closeDialog();
    mCancelStrategy = 3;
    return finishState();
}

void RevealState::closeDialog()
{
    Game* game = getGame();
    auto* displayAction = new DisplayAction(kCloseRevealDisplayAction);
    displayAction->addArg(game->getGameID());
    displayAction->addArg(mRevealID);
    game->sendDisplayAction(mRevealPlayerID, displayAction);
    // The display action only concerns the player's screen; this call closes the reveal in the
    // game's own records.
    game->closeReveal(mRevealID);
}

void RevealState::shuffleDrawDeckWhenRevealed()
{
    // Only a reveal from the draw deck leads to a shuffle, as a known order would otherwise remain
    // there. handCardsDown does not come through here, so a reveal without a choice leaves the
    // order alone.
    if (mPlayArea != kDrawDeckPlayArea || !mRevealPlayer || !mRevealPlayer->getPlayArea())
        return;
    if (PilePlayArea* deck = mRevealPlayer->getPlayArea()->getDrawDeck())
        deck->shuffle();
}

bool RevealState::leaveState()
{
    // Balances createEnvironment in enterState. mEnvironment must not be used by this state
    // afterwards.
    mMachine->popEnvironment();
    return true;
}

// Input

bool RevealState::closeOnButton(int32_t playerID)
{
    Game* game = getGame();
    auto* command = new GameCommand_ButtonPressed(game);
    command->setPlayerID(playerID);
    command->setButtonID(1);
    game->sendGameCommand(playerID, command);
    return finishState();
}

bool RevealState::buttonPressed(int32_t playerID, int32_t buttonID)
{
    // Any other input changes nothing and is no error.
    if (playerID != mRevealPlayerID || buttonID != 1)
        return true;
    return closeOnButton(playerID);
}

bool RevealState::buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text)
{
    // The label is compared in translated form, matching the button text that offerChoice gives to
    // the choice. Input that does not fit is ignored and still reported as handled.
    if (playerID != mRevealPlayerID || buttonID != 1
        || text != translateButtonText("close"))
        return true;
    return closeOnButton(playerID);
}

// Archive

BinaryStream& RevealState::convertComponentToData(BinaryStream& stream) const
{
    // The order of the writes is the format, and the reader must follow it exactly. Players and
    // cards are stored as ids, with 0 for none.
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    stream.writeInt(mRevealPlayerID);
    stream.writeInt(mRevealPlayer ? mRevealPlayer->getPlayerID() : 0);
    stream.writeInt(mPlayArea);
    writeElement(stream, mValidTargetsIDs);
    stream.writeInt(mSelectedTarget ? mSelectedTarget->getElementID() : 0);
    stream.writeInt(mState);
    mValidTargetValueData.convertComponentToData(stream);
    stream.writeFlag(mRandom);
    stream.writeInt(mNumShown);
    stream.writeFlag(mGetTarget);
    stream.writeFlag(mShowAll);
    stream.writeFlag(mUntil);
    mUntilQuery.convertComponentToData(stream);
    stream.writeInt(mCardDrawPosition);
    writeElement(stream, elementIDsOf(mRevealedCardList));
    stream.writeFlag(mCloseOnButton);
    stream.writeInt(mRevealID);
    stream.writeFlag(mClosable);
    return endWriting(stream);
}

bool RevealState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !CancellableStateMachineState::reconstructComponentFromData(stream))
        return false;
    Game* game = getGame();
    int32_t playerID = 0;
    int32_t selectedID = 0;
    if (!stream.readInt(mRevealPlayerID) || !stream.readInt(playerID) || !stream.readInt(mPlayArea)
        || !readElement(stream, mValidTargetsIDs) || !stream.readInt(selectedID) || !stream.readInt(mState)
        || !mValidTargetValueData.reconstructComponentFromData(stream) || !stream.readFlag(mRandom)
        || !stream.readInt(mNumShown) || !stream.readFlag(mGetTarget) || !stream.readFlag(mShowAll)
        || !stream.readFlag(mUntil) || !mUntilQuery.reconstructComponentFromData(stream)
        || !stream.readInt(mCardDrawPosition))
        return false;
    IntegerList revealedIDs;
    if (!readElement(stream, revealedIDs) || !stream.readFlag(mCloseOnButton))
        return false;
    // Older data ends earlier: version 1 has neither of the last two fields, and version 2 has the
    // reveal id but no closable flag. A field that is absent keeps the member's present value.
    if (version > 1 && !stream.readInt(mRevealID))
        return false;
    if (version > 2 && !stream.readFlag(mClosable))
        return false;
    // Ids are resolved through the game, which must already hold its players and cards. An id of 0
    // means none, while a nonzero id that does not resolve fails the read.
    mRevealPlayer = playerID != 0 ? game->getPlayer(playerID) : nullptr;
    if (playerID != 0 && !mRevealPlayer)
        return false;
    mSelectedTarget = selectedID != 0 ? revealedCardOfID(game, selectedID) : nullptr;
    if (selectedID != 0 && !mSelectedTarget)
        return false;
    // Cleared first because the loop appends. A failure inside it leaves the list partly filled,
    // so the state must not be used after a failed read.
    mRevealedCardList.clear();
    for (int32_t elementID : revealedIDs) {
        Card* card = revealedCardOfID(game, elementID);
        if (!card)
            return false;
        mRevealedCardList.push_back(card);
    }
    return endReading(stream);
}
