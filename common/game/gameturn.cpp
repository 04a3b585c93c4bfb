/*
 * Keeps the state of one turn and saves and restores it. Input runs through the current state
 * machine, while replaced machines stay owned by the turn. Phase and event changes are recorded
 * here, and hints, attributes and clocks are left to the game, so setGame must come before most
 * operations. Cards played, cards drawn and last owners are filed under the broad phase or the
 * game's event number. Cards and players are held as plain pointers the turn does not own, which
 * is why a deleted card has to be passed to forgetCard and why archives store ids.
 */
#include "common/game/gameturn.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/all/streamelements.h"
#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/command/commandobject_modifyproperty.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"

#include <algorithm>
#include <cstdio>

namespace {

// The set-up in gamesetup.cpp queues its turn lines under the same number, so the two constants
// have to stay equal.
constexpr int32_t kTurnLineAction = 21;
constexpr int32_t kPhaseEntryEvent = 27;

} // namespace

GameTurn::GameTurn() = default;

// Defined here because destroying the machines needs the complete StateMachine type. The body also
// fixes the order: left to the members, the old machines would go before the current one, as they
// are declared later.
GameTurn::~GameTurn()
{
    mCurrentStateMachine.reset();
    mOldStateMachines.clear();
}

StateMachine* GameTurn::createStateMachine()
{
    // The old machine is moved aside instead of deleted, so a pointer obtained earlier from
    // getCurrentStateMachine stays valid, even if the replacement happens while that machine is
    // still running.
    if (mCurrentStateMachine)
        mOldStateMachines.push_back(std::move(mCurrentStateMachine));
    mCurrentStateMachine = std::make_unique<StateMachine>();
    mCurrentStateMachine->setGame(mGame);
    return mCurrentStateMachine.get();
}

int32_t GameTurn::getCurrentBroadPhaseID() const
{
    // A negated string literal is always false, so this assertion fails for any phase but 0 and
    // carries the text as its message.
    if (mCurrentPhase != 0)
        hv_assert(!"Invalid phase in GameTurn::getCurrentBroadPhaseID()");
    return 0;
}

bool GameTurn::advancePhase()
{
    hv_assert(mGame);
    mGame->updateHints();
    return true;
}

bool GameTurn::generateEvent(int32_t eventID)
{
    // Set before the hints are gathered, so whatever reads the turn's current event while
    // collecting them sees the new one.
    mCurrentEvent = eventID;
    std::vector<Player*> players;
    StateMachine* machine = mCurrentStateMachine.get();
    // A machine that has not entered a state yet is passed over, and the game is asked instead.
    if (machine && machine->getCurrentState() && machine->currentStateHasHints()) {
        machine->updateHints(players);
    } else {
        hv_assert(mGame);
        mGame->collectPlayersWithHints(players);
    }
    return !players.empty();
}

// Only records the phase; enterPhase is not called from here.
void GameTurn::setPhase(int32_t phaseID)
{
    mCurrentEvent = kPhaseEntryEvent;
    mCurrentPhase = phaseID;
}

void GameTurn::suspendPhase()
{
    mPhaseSuspended = true;
    // The current phase is not changed, only copied, so a caller can now set another phase and
    // still find this one through getSuspendedPhaseID.
    mSuspendedPhaseID = mCurrentPhase;
    recomputeAttributes();
}

void GameTurn::resumePhase()
{
    // Resuming would also hand the suspended elements to the game, but no
    // operation of the game takes them and nothing calls resumePhase, so the
    // list stays with the turn.
    mPhaseSuspended = false;
    recomputeAttributes();
}

void GameTurn::recomputeAttributes()
{
    hv_assert(mGame);
    // The environment lives only for this call, so nothing from an earlier evaluation leaks into
    // the recomputed attributes.
    EvaluationEnvironment fresh;
    fresh.setGame(mGame);
    mGame->updateAttributes(&fresh);
}

void GameTurn::showTurnLine()
{
    hv_assert(mGame);
    const std::string matchID = mGame->getMatchIDText();
    const int32_t broadPhase = getCurrentBroadPhaseID();
    // snprintf cuts a longer line to 511 characters plus the terminator. In turn 3 outside a
    // series the line ends in "Turn: 3 PhaseName: 0"; as game 2 of a series, " Game #: 2" follows.
    char text[512];
    if (mGame->getGameNum() >= 1)
        std::snprintf(text, sizeof text, "MatchID: %s Turn: %d PhaseName: %d Game #: %d", matchID.c_str(), mTurnNumber,
                      broadPhase, mGame->getGameNum());
    else
        std::snprintf(text, sizeof text, "MatchID: %s Turn: %d PhaseName: %d", matchID.c_str(), mTurnNumber,
                      broadPhase);
    auto* turnLine = new DisplayAction(kTurnLineAction);
    turnLine->addArg(mGame->getGameID());
    turnLine->addArg(text);
    mGame->queueDisplayAction(turnLine);
}

void GameTurn::setActivePlayer(Player* player)
{
    // The charge must come before the assignment, while the outgoing player is still known. If the
    // timer started at second 100 and it is now 130, a server adds 30 to that player, and the
    // timer restarts at 130 for the next one. The first player set, or the same player set again,
    // charges nobody.
    if (mGame && mGame->isGameStarted() && player != mActivePlayer && mActivePlayer)
        mGame->updateElapsedTime(mActivePlayer->getPlayerID());
    mActivePlayer = player;
}

StateMachine* GameTurn::getCurrentStateMachine() const
{
    hv_assert(mCurrentStateMachine);
    return mCurrentStateMachine.get();
}

void GameTurn::setCurrentStateMachine(StateMachine* machine)
{
    // The machine passed in must not be one the turn already owns, as two owners would delete it
    // twice. Null is accepted and leaves the turn without a machine, after which
    // getCurrentStateMachine asserts.
    if (mCurrentStateMachine)
        mOldStateMachines.push_back(std::move(mCurrentStateMachine));
    mCurrentStateMachine.reset(machine);
}

void GameTurn::addCardsDrawn(int32_t playerID, int32_t count)
{
    mCardsDrawnCountMap.emplace(getCurrentBroadPhaseID(), 0);
    mCardsTakenIntoHand += count;
}

int32_t GameTurn::getCardsDrawnCount() const
{
    const auto found = mCardsDrawnCountMap.find(getCurrentBroadPhaseID());
    return found == mCardsDrawnCountMap.end() ? 0 : found->second;
}

void GameTurn::addPhaseCardPlayed(Card* card)
{
    mPhaseCardsPlayed[getCurrentBroadPhaseID()].push_back(card);
}

std::vector<Card*> GameTurn::getPhaseCardsPlayed() const
{
    const auto found = mPhaseCardsPlayed.find(getCurrentBroadPhaseID());
    return found != mPhaseCardsPlayed.end() ? found->second : std::vector<Card*>{};
}

bool GameTurn::phaseCardPlayedMatches(const ValueData& value)
{
    if (!value.isExpressionTreeValue())
        return false;
    const auto played = mPhaseCardsPlayed.find(getCurrentBroadPhaseID());
    if (played == mPhaseCardsPlayed.end())
        return false;
    for (Card* card : played->second) {
        // Each card gets its own environment, so one card's evaluation cannot affect the next. The
        // first card that matches ends the search, and the evaluated result itself is not looked
        // at.
        EvaluationEnvironment environment;
        environment.setGame(mGame);
        environment.setPlayer(mActivePlayer);
        environment.setOriginCard(card);
        environment.setTarget(card);
        environment.setTestingPreconditions(true);
        environment.setWithEnterState(false);
        ValueData result;
        if (value.evaluate(result, &environment))
            return true;
    }
    return false;
}

bool GameTurn::isLostPlayer(const Player* player) const
{
    return std::find(mLostPlayers.begin(), mLostPlayers.end(), player) != mLostPlayers.end();
}

Card* GameTurn::getLastOwnerCard() const
{
    hv_assert(mGame);
    const auto found = mLastOwnerCards.find(mGame->getEventID());
    return found == mLastOwnerCards.end() ? nullptr : found->second;
}

void GameTurn::setLastOwnerCard(Card* card)
{
    hv_assert(mGame);
    mLastOwnerCards[mGame->getEventID()] = card;
}

void GameTurn::forgetCard(const Card* card)
{
    for (auto& [phaseID, cards] : mPhaseCardsPlayed)
        std::erase(cards, card);
    // The entry stays with a null owner, which getLastOwnerCard reports just like a missing entry
    // and the archive stores as 0.
    for (auto& [eventID, owner] : mLastOwnerCards) {
        if (owner == card)
            owner = nullptr;
    }
    if (mCurrentStateMachine)
        mCurrentStateMachine->forgetCard(card);
    // Replaced machines live on until the turn ends and may still refer to the card. No null check
    // is needed, since only existing machines are moved into this list.
    for (const auto& machine : mOldStateMachines)
        machine->forgetCard(card);
}

bool GameTurn::isSuspended(int32_t elementID) const
{
    return std::find(mSuspendedElements.begin(), mSuspendedElements.end(), elementID) != mSuspendedElements.end();
}

bool GameTurn::isModifierSuspended(int32_t modifierID) const
{
    // Suspended elements are known only by id, so without a game to look them up no modifier
    // counts as suspended.
    if (!mGame)
        return false;
    return std::any_of(mSuspendedElements.begin(), mSuspendedElements.end(), [this, modifierID](int32_t elementID) {
        const auto* command = dynamic_cast<const CommandObject_ModifyProperty*>(mGame->getPlayElement(elementID));
        return command && command->getAttributeModifierID() == modifierID;
    });
}

// The order of the writes is the archive format and must match reconstructComponentFromData step
// by step. Replaced machines, lost players, the phase value and the pending start phase are not
// written.
BinaryStream& GameTurn::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    hv_assert(mGame);
    stream.writeInt(mGame->getGameID());
    stream.writeInt(mActivePlayer ? mActivePlayer->getPlayerID() : 0);
    stream.writeInt(mCurrentPhase);
    stream.writeInt(mCurrentEvent);
    stream.writeInt(mTurnNumber);
    writeOwnedPointer(stream, mCurrentStateMachine.get());
    writeElement(stream, mCardsDrawnCountMap);
    stream.writeInt(mCardsTakenIntoHand);
    writeElement(stream, mSkipPhaseMap);
    std::map<int32_t, int32_t> lastOwnerIDs;
    for (const auto& [eventID, card] : mLastOwnerCards)
        lastOwnerIDs[eventID] = card ? card->getElementID() : 0;
    writeElement(stream, lastOwnerIDs);
    stream.writeFlag(mCanceledCommand);
    std::map<int32_t, std::vector<int32_t>> playedIDs;
    for (const auto& [phaseID, cards] : mPhaseCardsPlayed) {
        std::vector<int32_t>& ids = playedIDs[phaseID];
        for (const Card* card : cards)
            ids.push_back(card->getElementID());
    }
    writeElement(stream, playedIDs);
    stream.writeFlag(mEndPhase);
    stream.writeFlag(mEndMultiAction);
    stream.writeFlag(mPreventCardPlay);
    writeElement(stream, mSuspendedElements);
    stream.writeFlag(mPhaseSuspended);
    stream.writeInt(mSuspendedPhaseID);
    stream.writeFlag(mPreventByPrevented);
    return endWriting(stream);
}

// Fields that an older archive lacks keep their values.
bool GameTurn::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    int32_t gameID = 0;
    hv_require_read(stream.readInt(gameID));
    // A game set beforehand takes precedence over the id in the archive, which is read either way
    // to keep the stream in step.
    if (!mGame)
        mGame = Game::getGame(gameID);
    // A turn read where no game is (outside bytes, no match open) has no
    // game to bind its players and machine to: the read fails.
    hv_require_read(mGame);
    int32_t activePlayerID = 0;
    hv_require_read(stream.readInt(activePlayerID));
    // Id 0 stands for no active player; any other id must belong to a player of the game, or the
    // read fails.
    if (activePlayerID != 0) {
        mActivePlayer = mGame->getPlayer(activePlayerID);
        hv_require_read(mActivePlayer);
    }
    hv_require_read(stream.readInt(mCurrentPhase));
    hv_require_read(stream.readInt(mCurrentEvent));
    hv_require_read(stream.readInt(mTurnNumber));
    // The machine belongs to this turn's game, whichever game holds the id.
    hv_require_read(readOwnedPointer(stream, mCurrentStateMachine, [this](StateMachine& machine) { machine.setGame(mGame); }));
    hv_require_read(readElement(stream, mCardsDrawnCountMap));
    hv_require_read(stream.readInt(mCardsTakenIntoHand));
    hv_require_read(readElement(stream, mSkipPhaseMap));
    std::map<int32_t, int32_t> lastOwnerIDs;
    hv_require_read(readElement(stream, lastOwnerIDs));
    // An owner that can no longer be found becomes null and the read goes on, unlike a played
    // card, whose absence fails it.
    for (const auto& [eventID, elementID] : lastOwnerIDs)
        mLastOwnerCards[eventID] = elementID ? dynamic_cast<Card*>(mGame->getPlayElement(elementID)) : nullptr;
    hv_require_read(stream.readFlag(mCanceledCommand));
    readPhaseCardsPlayed(stream);
    hv_require_read(stream.readFlag(mEndPhase));
    hv_require_read(stream.readFlag(mEndMultiAction));
    // A new field needs a higher version and a check like these. A version 8 archive, for example,
    // supplies the card play flag, the suspended elements and the suspended flag, but neither the
    // suspended phase nor the last flag.
    if (version > 5)
        hv_require_read(stream.readFlag(mPreventCardPlay));
    if (version > 6) {
        hv_require_read(readElement(stream, mSuspendedElements));
        hv_require_read(stream.readFlag(mPhaseSuspended));
    }
    if (version > 8)
        hv_require_read(stream.readInt(mSuspendedPhaseID));
    if (version > 9)
        hv_require_read(stream.readFlag(mPreventByPrevented));
    return endReading(stream);
}

// Looks up each id through the game, so its cards must be restored before the turn is read. Cards
// are appended in stored order, which keeps the playing order but also adds to lists that are
// already filled.
void GameTurn::readPhaseCardsPlayed(BinaryStream& stream)
{
    std::map<int32_t, std::vector<int32_t>> playedIDs;
    hv_require_read(readElement(stream, playedIDs));
    for (const auto& [phaseID, ids] : playedIDs) {
        for (int32_t elementID : ids) {
            auto* card = dynamic_cast<Card*>(mGame->getPlayElement(elementID));
            hv_require_read(card);
            mPhaseCardsPlayed[phaseID].push_back(card);
        }
    }
}
