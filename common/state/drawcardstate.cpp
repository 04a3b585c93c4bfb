/*
 * Moves cards one at a time from a pile of a player to that player's hand and emits an event for
 * each attempt. The authority chooses all the cards at once in chooseDrawnCards and announces
 * them; the other sides wait until stateSpecificMessage has accepted the list. Each side then runs
 * drawCardStep, which pushes an event state, and restoreState returns through nextState for the
 * next attempt until doneStep ends the state. Progress lives in mState, mNextCard and mDrawnCards,
 * while the count handed back lives in the environment.
 */
#include "common/state/drawcardstate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gametext.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/processeventemissionstate.h"
#include "common/state/statemachine.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

const char* const kOwnDrawText = QT_TRANSLATE_NOOP("Game", "%1 draw %2.");
const char* const kOthersDrawText = QT_TRANSLATE_NOOP("Game", "%1 draws %2 card%3.");

// The keys of the authority's map.
constexpr int32_t kDrawAskedEntry = 0;
// Set to 1 when a limit on drawing, not the size of the pile, held cards back. It selects the
// event of an attempt that draws nothing.
constexpr int32_t kDrawLimitedEntry = 1;

std::string drawMessageValueText(const ValueData* value)
{
    return value ? value->toString() : std::string();
}

// "a", "a, and b", "a, b, and c".
std::string joinDrawnCardNames(const std::vector<std::string>& names)
{
    std::string text;
    for (size_t index = 0; index < names.size(); ++index) {
        text += names[index];
        if (index + 1 < names.size())
            text += index + 2 == names.size() ? ", and " : ", ";
    }
    return text;
}

} // namespace

DrawCardState::DrawCardState()
{
    setStateName("DrawCardState");
}

DrawCardState::DrawCardState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("DrawCardState");
}

// Entering

bool DrawCardState::enterState()
{
    getGame()->log("DrawCardState::enterState");
    createEnvironment();
    // The map is popped and owned here, and its four integer keys are required.
    std::unique_ptr<ReturnValueMap> rvm(mMachine->popReturnValueMap());
    hv_assert(rvm);
    hv_assert(rvm->hasIntegerKey(kPlayerReturn));
    hv_assert(rvm->hasIntegerKey(kCardPlayedReturn));
    hv_assert(rvm->hasIntegerKey(kNumShownReturn));
    hv_assert(rvm->hasIntegerKey(kDrawPositionReturn));
    mDrawingPlayerID = rvm->getIntegerValue(kPlayerReturn);
    mOriginCardID = rvm->getIntegerValue(kCardPlayedReturn);
    mNumberToDraw = rvm->getIntegerValue(kNumShownReturn);
    mDrawPosition = rvm->getIntegerValue(kDrawPositionReturn);
    rvm.reset();
    mState = kGetCardsDrawCardState;
    return nextState();
}

// The steps

bool DrawCardState::nextState()
{
    getGame()->log("DrawCardState::nextState");
    // mState is moved on before a step pushes an event or waits, so a call from restoreState or
    // stateSpecificMessage lands in the right step. An unknown value ends the state.
    switch (mState) {
    case kGetCardsDrawCardState:
        return getCardsStep();
    case kDrawCardDrawCardState:
        return drawCardStep();
    case kDoneDrawCardState:
        return doneStep();
    default:
        return mMachine->popState();
    }
}

PilePlayArea* DrawCardState::drawPile(Player* player) const
{
    PlayerPlayArea* piles = player->getPlayArea();
    return piles ? piles->getPlayAreaByEnum(mDrawPosition, mEnvironment) : nullptr;
}

// A missing player or pile ends the state with a count of 0. mState is set before the wait, so an
// accepted message goes straight to drawCardStep.
bool DrawCardState::getCardsStep()
{
    Game* game = getGame();
    game->log("DrawCardState::kGetCardsDrawCardState");
    mEnvironment->setCardsDrawn(0);
    mState = kDrawCardDrawCardState;
    Player* player = game->getPlayer(mDrawingPlayerID);
    if (!player) {
        game->log("Couldn't get Player %d in DrawCard!", mDrawingPlayerID);
        return mMachine->popState();
    }
    PilePlayArea* pile = drawPile(player);
    if (!pile) {
        game->log("Couldn't get Play Area %d in DrawCard!", mDrawPosition);
        return mMachine->popState();
    }
    if (!game->isServerMode())
        return true;
    // The authority draws what it announced without waiting for its own
    // message, which no seat hands back to it.
    chooseDrawnCards(pile);
    return nextState();
}

void DrawCardState::chooseDrawnCards(PilePlayArea* pile)
{
    Game* game = getGame();
    mLimited = false;
    int32_t allowed = getCurrentTurn()->canDrawCards(mNumberToDraw, mDrawingPlayerID);
    CardList cards;
    pile->collectAllCards(cards);
    const auto pileSize = static_cast<int32_t>(cards.size());
    // Tells a draw stopped by the allowance from one stopped by the pile. Asked for 3 and allowed
    // 2, a pile of 10 sets mLimited; a pile of 2 or 1 does not, because it would have run out
    // anyway.
    if (allowed < mNumberToDraw && !(pileSize < mNumberToDraw && pileSize <= allowed))
        mLimited = true;
    mDrawnCards.ensureIntegerList();
    game->log("Drawcards: %d, %d, %d", mNumberToDraw, allowed, mDrawingPlayerID);
    // The smaller number counts: 2 allowed with 1 card in the pile give one card. A negative
    // allowance gives none, as the loop does not run.
    allowed = std::min(allowed, pileSize);
    IntegerList& drawn = mDrawnCards.getValueAsIntegerList();
    for (int32_t index = 0; index < allowed; ++index) {
        Card* card = cards[static_cast<size_t>(index)];
        hv_assert(card);
        // The card is introduced before the message with its ID goes out; a receiver refuses an ID
        // it cannot find as a card in the pile.
        game->introduceCard(mDrawingPlayerID, card);
        drawn.push_back(card->getElementID());
    }
    ValueData outcome;
    outcome.ensureIntIntMap();
    outcome.getValueAsIntIntMap() = {{kDrawAskedEntry, mNumberToDraw}, {kDrawLimitedEntry, mLimited ? 1 : 0}};
    auto* message = new GameCommand_StateSpecificMessage(game);
    message->setPlayerID(mDrawingPlayerID);
    message->setValue1(&outcome);
    message->setValue2(&mDrawnCards);
    game->sendCommandToAllPlayers(message);
}

// Makes one attempt, with or without a card. Asked for 3 with two cards chosen, the attempts at
// mNextCard 0 and 1 each move a card, and the one at 2 emits the no-draw event. Asked for 0, a
// single attempt still takes place and draws nothing.
bool DrawCardState::drawCardStep()
{
    Game* game = getGame();
    game->log("DrawCardState::kDrawCardDrawCardState");
    mDrawnCards.ensureIntegerList();
    const IntegerList& drawn = mDrawnCards.getValueAsIntegerList();
    Player* player = game->getPlayer(mDrawingPlayerID);
    hv_assert(player);
    Card* moved = nullptr;
    if (mNextCard >= 0 && mNextCard < static_cast<int32_t>(drawn.size())) {
        const int32_t cardID = drawn[static_cast<size_t>(mNextCard)];
        game->log("drawing card: %d", cardID);
        if (auto* card = dynamic_cast<Card*>(game->getPlayElement(cardID))) {
            card->moveToElement(player->getPlayArea()->getHand());
            mEnvironment->setLastEventCard(card);
            getCurrentTurn()->addCardsDrawn(mDrawingPlayerID, 1);
            moved = card;
        } else {
            game->log("Got Null card in draw! %d", cardID);
        }
    }
    // Advanced before the event is pushed, because restoreState runs the step again and would
    // otherwise try the same card once more.
    ++mNextCard;
    if (mNextCard >= mNumberToDraw)
        mState = kDoneDrawCardState;
    if (moved) {
        // Two counts rise together: mCardsDrawn for the closing message, the environment's for
        // leaveState.
        ++mCardsDrawn;
        mEnvironment->setCardsDrawn(mEnvironment->getCardsDrawn() + 1);
        return pushPassEvent(kCardDrawnEvent, player);
    }
    const int32_t noDrawEvent = getNoDrawEvent(mLimited);
    // The option silences just the message; the no-draw event is emitted either way.
    if (game->getGameOption("skipnodrawmsgs") != 1)
        showNoDrawMessage(noDrawEvent);
    return pushPassEvent(noDrawEvent, player);
}

// The event's ID and player are in the environment before the push, so they are in place when the
// emission state starts.
bool DrawCardState::pushPassEvent(int32_t eventID, Player* player)
{
    ProcessEventEmissionState* emission = mMachine->createProcessEventEmissionState();
    emission->setEventID(eventID);
    mEnvironment->setEventID(eventID);
    mEnvironment->setEventPlayer(player);
    return mMachine->pushState(emission);
}

bool DrawCardState::doneStep()
{
    getGame()->log("DrawCardState::kDoneDrawCardState");
    if (mCardsDrawn > 0)
        announceDraw();
    return mMachine->popState();
}

// The drawing player reads the card names, everybody else a number, as in "draws 1 card" or "draws
// 3 cards". An ID that finds no card is left out of the names.
void DrawCardState::announceDraw()
{
    Game* game = getGame();
    std::vector<std::string> names;
    mDrawnCards.ensureIntegerList();
    for (int32_t cardID : mDrawnCards.getValueAsIntegerList()) {
        if (const auto* card = dynamic_cast<const Card*>(game->getPlayElement(cardID))) {
            std::string markup;
            names.push_back(card->getNameMarkup(markup));
        }
    }
    const std::string ownText = gameText(kOwnDrawText, "You", joinDrawnCardNames(names));
    const Player* drawing = game->getPlayer(mDrawingPlayerID);
    const std::string othersText = gameText(kOthersDrawText, drawing ? drawing->getNameMarkup() : std::string(),
                                            std::to_string(mCardsDrawn), mCardsDrawn == 1 ? "" : "s");
    std::vector<Player*> seats;
    game->collectPlayersAndObservers(seats);
    for (Player* seat : seats)
        game->sendMessageToPlayer(seat, seat->getPlayerID() == mDrawingPlayerID ? ownText : othersText);
}

// The authority's message

bool DrawCardState::refuseDraw(const char* reason, int32_t value)
{
    getGame()->log("DrawCardState refused the draw: %s (%d)", reason, value);
    return false;
}

// Checks the whole message before anything is taken over, so a refusal leaves the state as it was.
// The limited entry must exist because stateSpecificMessage reads it with at(), which throws on a
// missing key.
bool DrawCardState::acceptsDraw(int32_t playerID, const ValueData* first, const ValueData* second)
{
    Game* game = getGame();
    if (playerID != mDrawingPlayerID) {
        game->log("DrawCardState got a draw for player %d, wanted player %d.", playerID, mDrawingPlayerID);
        return false;
    }
    if (!first || !first->isIntIntMapValue() || !first->getValueAsIntIntMap().count(kDrawLimitedEntry))
        return refuseDraw("the first value is no map of the draw", playerID);
    if (!second || !second->isIntegerListValue())
        return refuseDraw("the second value is no list of cards", playerID);
    const IntegerList& cardIDs = second->getValueAsIntegerList();
    // A negative number asked for counts as 0, and then just an empty list passes.
    if (static_cast<int32_t>(cardIDs.size()) > std::max(mNumberToDraw, 0))
        return refuseDraw("more cards than asked for", static_cast<int32_t>(cardIDs.size()));
    const PilePlayArea* pile = drawPile(game->getPlayer(mDrawingPlayerID));
    std::set<int32_t> seen;
    for (int32_t cardID : cardIDs) {
        const auto* card = dynamic_cast<const Card*>(game->getPlayElement(cardID));
        if (!card || !pile || card->getContainingElement() != pile)
            return refuseDraw("a card that is not in the pile", cardID);
        // insert reports false for an ID already seen. A repeated card would be moved and counted
        // twice.
        if (!seen.insert(cardID).second)
            return refuseDraw("a card listed twice", cardID);
    }
    return true;
}

bool DrawCardState::stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second)
{
    getGame()->log("DrawCardState::stateSpecificMessage %d, %s, %s", playerID, drawMessageValueText(first).c_str(),
                   drawMessageValueText(second).c_str());
    if (!acceptsDraw(playerID, first, second))
        return false;
    mDrawnCards.copyFrom(*second);
    mLimited = first->getValueAsIntIntMap().at(kDrawLimitedEntry) != 0;
    return nextState();
}

// Resuming and leaving

bool DrawCardState::restoreState()
{
    getGame()->log("DrawCardState::restoreState");
    return nextState();
}

bool DrawCardState::leaveState()
{
    getGame()->log("DrawCardState::leaveState");
    // Read before popEnvironment, because the count is kept in the environment that call removes.
    const int32_t cardsDrawn = mEnvironment->getCardsDrawn();
    mMachine->popEnvironment();
    auto* result = new ReturnValueMap;
    result->setIntegerValue(kCardsDrawnReturn, cardsDrawn);
    mMachine->pushReturnValueMap(result);
    return true;
}

// Archive

BinaryStream& DrawCardState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    // The reader takes these five integers back in the same order, so a change here needs the same
    // change there.
    for (int32_t value : {mDrawingPlayerID, mOriginCardID, mNumberToDraw, mDrawPosition, mState})
        stream.writeInt(value);
    writeElement(stream, mDrawnCards);
    stream.writeInt(mNextCard);
    stream.writeFlag(mLimited);
    stream.writeInt(mCardsDrawn);
    return endWriting(stream);
}

bool DrawCardState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !CancellableStateMachineState::reconstructComponentFromData(stream))
        return false;
    for (int32_t* field : {&mDrawingPlayerID, &mOriginCardID, &mNumberToDraw, &mDrawPosition, &mState}) {
        if (!stream.readInt(*field))
            return false;
    }
    if (!readElement(stream, mDrawnCards) || !stream.readInt(mNextCard) || !stream.readFlag(mLimited))
        return false;
    // mCardsDrawn is stored from version 2 on; with older data the member keeps the value it had.
    if (version >= 2 && !stream.readInt(mCardsDrawn))
        return false;
    return endReading(stream);
}
