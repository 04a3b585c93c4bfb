/*
 * Asks several players at the same time for one target each, every one from a candidate list of
 * their own, and hands the answers down as a single map. enterState takes the lists from the
 * return-value stack; card, play-area and button answers are checked and recorded in
 * mChosenTargets, and each ends in updateState, which either offers the choice again or pushes the
 * result and pops. Both maps are keyed by player id: a key in mValidTargetLists means the player
 * was asked, a key in mChosenTargets that the player has answered.
 */
#include "common/state/getsimultaneoustargetstate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/client/displayaction.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/networking/game_command/gamecommand_cardselected.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/statemachine.h"

#include <algorithm>
#include <memory>

namespace {

// The receiving game screen offers the element ids as targets (111) or
// shows them as hints of the type (112); type 1 is that of playable cards.
constexpr int32_t kSimultaneousGetTargetDisplayAction = 111;
constexpr int32_t kSimultaneousHintsDisplayAction = 112;
constexpr int32_t kSimultaneousHintType = 1;

// The button id that means a decline, both when a press is read and when it is passed on to the
// other seats.
constexpr int32_t kDeclineButton = 1;

} // namespace

GetSimultaneousTargetState::GetSimultaneousTargetState()
{
    setStateName("GetSimultaneousTargetState");
}

GetSimultaneousTargetState::GetSimultaneousTargetState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("GetSimultaneousTargetState");
}

bool GetSimultaneousTargetState::enterState()
{
    createEnvironment();
    getGame()->log("GetSimultaneousTargetState::enterState");
    // The popped map belongs to this method. copyValue takes what is needed out of it, and it is
    // freed before updateState, which may already push this state's own result.
    std::unique_ptr<ReturnValueMap> returnValueMap(mMachine->popReturnValueMap());
    hv_assert(returnValueMap);
    ValueData value;
    hv_assert_quoted(returnValueMap->copyValue(kValidTargetsReturn, value),
                     "returnValueMap->getValue(kValidTargetsReturn, value)");
    hv_assert(value.isIntValueMapValue());
    // An entry that is null or no integer list is skipped, so that player is not asked. An empty
    // list is kept: the player still has to answer, though no card can match.
    for (const auto& [playerID, candidates] : value.getValueAsIntValueMap()) {
        if (candidates && candidates->isIntegerListValue())
            mValidTargetLists[playerID] = candidates->getValueAsIntegerList();
    }
    returnValueMap.reset();
    return updateState();
}

bool GetSimultaneousTargetState::updateState()
{
    getGame()->log("GetSimultaneousTargetState::updateState");
    // With lists for players 1 and 2 and the choices {1: 40}, the state keeps waiting; with {1:
    // 40, 2: 0} it finishes. When nobody was asked it finishes at once with an empty map.
    if (!allTargetsChosen()) {
        showOwnCandidates();
        return true;
    }
    ValueData chosen;
    chosen.ensureIntIntMap();
    chosen.getValueAsIntIntMap() = mChosenTargets;
    auto* result = new ReturnValueMap;
    result->setValue(kGetTargetsReturn, chosen);
    // The result is pushed before the pop, so that it is already on the stack when the state below
    // resumes.
    mMachine->pushReturnValueMap(result);
    return mMachine->popState();
}

bool GetSimultaneousTargetState::restoreState()
{
    getGame()->log("GetSimultaneousTargetState::restoreState");
    return updateState();
}

bool GetSimultaneousTargetState::leaveState()
{
    mMachine->popEnvironment();
    return true;
}

// Goes through the game's players and not through the lists, so a list under an id that no player
// has cannot hold up the result. Only the key is tested, which lets a decline, stored as 0, count
// as an answer.
bool GetSimultaneousTargetState::allTargetsChosen() const
{
    for (const Player* player : getGame()->getPlayers()) {
        if (!player)
            continue;
        const int32_t playerID = player->getPlayerID();
        if (mValidTargetLists.count(playerID) && !mChosenTargets.count(playerID))
            return false;
    }
    return true;
}

// The offer on this client

// The authority of an online match shows nothing; a standalone game is its
// own client as well.
bool GetSimultaneousTargetState::showsChoiceHere() const
{
    const Game* game = getGame();
    return !game->isServerMode() || game->isStandaloneGame();
}

void GetSimultaneousTargetState::showOwnCandidates()
{
    if (!showsChoiceHere())
        return;
    Game* game = getGame();
    const int32_t myPlayerID = game->getMyPlayerID();
    const auto own = mValidTargetLists.find(myPlayerID);
    // A player who has answered is not offered the choice again.
    if (own == mValidTargetLists.end() || mChosenTargets.count(myPlayerID))
        return;
    auto* displayAction = new DisplayAction(kSimultaneousGetTargetDisplayAction);
    displayAction->addArg(game->getGameID());
    displayAction->addArg(own->second);
    game->queueDisplayAction(displayAction);
}

// An empty element list replaces the hints shown so far, which leaves nothing marked.
void GetSimultaneousTargetState::clearCandidateHints()
{
    if (!showsChoiceHere())
        return;
    Game* game = getGame();
    auto* displayAction = new DisplayAction(kSimultaneousHintsDisplayAction);
    displayAction->addArg(game->getGameID());
    displayAction->addArg(IntegerList{});
    displayAction->addArg(kSimultaneousHintType);
    game->queueDisplayAction(displayAction);
}

// Only this client's own seat matters for what it shows, so the players passed in are not
// consulted. An answered choice is cleared, an open one offered again, and a seat that was not
// asked sees no change.
void GetSimultaneousTargetState::updateHints(std::vector<Player*>& players)
{
    if (!showsChoiceHere())
        return;
    const int32_t myPlayerID = getGame()->getMyPlayerID();
    if (mChosenTargets.count(myPlayerID))
        clearCandidateHints();
    else if (mValidTargetLists.count(myPlayerID))
        showOwnCandidates();
}

// Answers

bool GetSimultaneousTargetState::acceptsAnswerFrom(int32_t playerID, AnswerKind kind)
{
    Game* game = getGame();
    // The first answer stands: a repeated one is refused here before it can overwrite the recorded
    // choice. The kind only selects the wording of the log.
    if (mChosenTargets.count(playerID)) {
        if (kind == AnswerKind::Selection)
            game->log("card has already been selected for player %d", playerID);
        else if (kind == AnswerKind::Button)
            game->log("Already have target in buttonPressed");
        else
            game->log("Already have target in buttonPressedWithString");
        clearCandidateHints();
        return false;
    }
    // A seat that was offered no candidates was not asked: its answer, a
    // decline too, would put a choice of a player not asked into the result.
    if (!mValidTargetLists.count(playerID)) {
        game->log("Player not in validTarget list.");
        clearCandidateHints();
        return false;
    }
    return true;
}

void GetSimultaneousTargetState::tellOtherSeats(int32_t playerID, GameCommand* command)
{
    command->setPlayerID(playerID);
    getGame()->sendGameCommand(playerID, command);
}

bool GetSimultaneousTargetState::cardSelected(int32_t playerID, int32_t elementID)
{
    Game* game = getGame();
    game->log("GetSimultaneousTargetState::cardSelected (%d, %d)", playerID, elementID);
    // The authority checks every choice and relays only those it took, so a
    // client takes another seat's choice as the authority tells it.
    if (game->isServerMode() || playerID == game->getMyPlayerID()) {
        if (!acceptsAnswerFrom(playerID, AnswerKind::Selection))
            return false;
        // acceptsAnswerFrom has made sure that the key exists. Otherwise the brackets would insert
        // an empty list and turn the player into one who was asked.
        const IntegerList& candidates = mValidTargetLists[playerID];
        if (std::find(candidates.begin(), candidates.end(), elementID) == candidates.end()) {
            game->log("%d is not in validTargetList", elementID);
            // Nothing has been recorded, so the offer is shown again and the player can still
            // choose.
            showOwnCandidates();
            return false;
        }
    }
    // Recorded before updateState, which reads this map to see whether anyone is still missing.
    // The command also goes out first, since updateState may end this state.
    mChosenTargets[playerID] = elementID;
    auto* command = new GameCommand_CardSelected(game);
    command->setSelectedCard(elementID);
    tellOtherSeats(playerID, command);
    return updateState();
}

bool GetSimultaneousTargetState::playAreaSelected(int32_t playerID, int32_t elementID)
{
    // Candidates are plain element ids, so a play area is checked, recorded and passed on just
    // like a card.
    return cardSelected(playerID, elementID);
}

// Another button declines nothing: the offer is cleared and made again.
bool GetSimultaneousTargetState::answerButton(int32_t playerID, bool declines, AnswerKind kind)
{
    Game* game = getGame();
    if (!acceptsAnswerFrom(playerID, kind))
        return false;
    // A forced choice cannot be declined. No answer is recorded, and the state goes on waiting for
    // a card.
    if (mEnvironment->getForce()) {
        game->log("In force mode, can't accept buttonPressed.");
        showOwnCandidates();
        return false;
    }
    if (declines) {
        auto* command = new GameCommand_ButtonPressed(game);
        command->setButtonID(kDeclineButton);
        tellOtherSeats(playerID, command);
        // 0 stands for a decline in the result map; the entry must exist, or the state would wait
        // for this player forever.
        mChosenTargets[playerID] = 0;
    }
    // Clearing has to come before updateState. After button 2, for example, no answer is recorded,
    // so updateState offers the candidates again; clearing afterwards would wipe that new offer.
    clearCandidateHints();
    return updateState();
}

bool GetSimultaneousTargetState::buttonPressed(int32_t playerID, int32_t buttonID)
{
    getGame()->log("GetSimultaneousTargetState::buttonPressed (%d, %d)", playerID, buttonID);
    return answerButton(playerID, buttonID == kDeclineButton, AnswerKind::Button);
}

bool GetSimultaneousTargetState::buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text)
{
    getGame()->log("GetSimultaneousTargetState::buttonPressedWithString (%d, %d, %s)", playerID, buttonID,
                   text.c_str());
    // Here the id alone is not enough: the text must also equal mButton1, else the press counts as
    // another button.
    return answerButton(playerID, buttonID == kDeclineButton && text == mButton1, AnswerKind::ButtonWithString);
}

// Archive

BinaryStream& GetSimultaneousTargetState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    writeElement(stream, mValidTargetLists);
    writeElement(stream, mChosenTargets);
    return endWriting(stream);
}

bool GetSimultaneousTargetState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Emptied before the first read, so that a stream failing in the header or the base state
    // leaves no answers from earlier use behind.
    mValidTargetLists.clear();
    mChosenTargets.clear();
    return readHeader(stream, version) && CancellableStateMachineState::reconstructComponentFromData(stream)
        && readElement(stream, mValidTargetLists) && readElement(stream, mChosenTargets) && endReading(stream);
}
