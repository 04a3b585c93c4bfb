/*
 * Exercises a state in which several players choose a target at once, each from a candidate list
 * of their own. push() puts the lists, keyed by player id, in a ReturnValueMap and pushes the
 * state over it. Answers reach the state directly or through mGame; when no player is awaited any
 * more, the state ends and leaves a map from player id to chosen element id, with 0 for a decline.
 * The tests watch that result, the commands queued per seat and the display actions. The take
 * helpers empty what they read, so a later check sees only newer entries.
 */
#include "common/client/displayaction.h"
#include "common/game/card.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/networking/game_command/gamecommand_cardselected.h"
#include "common/networking/game_command/gamecommand_fatalerror.h"
#include "common/state/getsimultaneoustargetstate.h"
#include "common/state/playstatefixture.h"
#include "common/state/stackbalance.h"
#include "common/state/storedstate.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// On player 1's client, players 1 and 2 choose at once: player 1 among two
// cards, player 2 among one.
class SimultaneousTargetTest : public PlayStateTest
{
protected:
    void SetUp() override
    {
        PlayStateTest::SetUp();
        mGame.setMyPlayerID(1);
        // Indexes 0 and 1 are player 1's candidates and index 2 is player 2's; the tests rely on
        // this order.
        mCards = {mGame.addCard(1), mGame.addCard(1), mGame.addCard(2)};
    }

    // Takes an index into mCards, not an element id.
    int32_t id(size_t index) const { return mCards[index]->getElementID(); }

    // The candidates per player; a player given -1 gets a value that is no
    // list, which is skipped.
    GetSimultaneousTargetState* push(const std::map<int32_t, IntegerList>& candidates)
    {
        // When no player has a list, the state ends inside pushState, so the returned pointer must
        // not be used then.
        ValueData lists;
        lists.ensureIntValueMap();
        for (const auto& [playerID, ids] : candidates) {
            ValueData value;
            // Only the exact list {-1} stands for "no list". An empty list is stored as a real
            // list, and its player is still asked.
            if (ids == IntegerList{-1}) {
                value.setInteger(3);
            } else {
                // The value must become a list before the ids are assigned, which also keeps an
                // empty one a list.
                value.ensureIntegerList();
                value.getValueAsIntegerList() = ids;
            }
            lists.setIntValueMapEntry(playerID, &value);
        }
        auto* map = new ReturnValueMap;
        map->setValue(kValidTargetsReturn, lists);
        mMachine->pushReturnValueMap(map);
        auto* state = new GetSimultaneousTargetState(mMachine);
        mMachine->pushState(state);
        return state;
    }

    GetSimultaneousTargetState* pushBoth() { return push({{1, {id(0), id(1)}}, {2, {id(2)}}}); }

    // The result the state left, as player id to element id.
    IntIntMap takeResult()
    {
        // The popped map belongs to the caller. A missing result gives {-1, -1}, which matches no
        // expected result, so the comparison fails without reading through a null pointer.
        std::unique_ptr<ReturnValueMap> result(mMachine->popReturnValueMap());
        EXPECT_NE(result, nullptr);
        if (!result || !result->getValue(kGetTargetsReturn))
            return {{-1, -1}};
        return result->getValue(kGetTargetsReturn)->getValueAsIntIntMap();
    }

    // The target offers (111) and hints (112) queued since the last call, as
    // (type, ids, hint type or -1); every queued action is dropped.
    std::vector<std::tuple<int32_t, IntegerList, int32_t>> takeShown()
    {
        std::vector<std::tuple<int32_t, IntegerList, int32_t>> shown;
        for (DisplayAction* action : mGame.getDisplayActions()) {
            const int32_t type = action->getType();
            if (type == 111 || type == 112)
                shown.emplace_back(type, action->getArg(1).getValueAsIntegerList(),
                                   action->hasArg(2) ? action->getArg(2).getValueAsInteger() : -1);
            delete action;
        }
        // The actions were deleted one by one above, so the queue must not keep their pointers.
        mGame.getDisplayActions().clear();
        return shown;
    }

    // The class ids of the commands queued for the seat, which are dropped.
    std::vector<int32_t> takeSent(int32_t playerID)
    {
        std::vector<int32_t> classIDs;
        for (GameCommand* command : mGame.getOutgoingCommands(playerID)) {
            classIDs.push_back(command->getClassID());
            delete command;
        }
        // As with the display actions, the deleted commands must leave the queue.
        mGame.getOutgoingCommands(playerID).clear();
        return classIDs;
    }

    bool logged(const std::string& line) { return mGame.generalLog().find(line) != std::string::npos; }

    CardList mCards;
};

} // namespace

// The first answer must leave the state on top and the second must end it, whichever player comes
// first. A decline counts as an answer and appears in the result as 0.
TEST_F(SimultaneousTargetTest, TheStateEndsWhenEveryPlayerWithCandidatesHasAnsweredInEitherOrder)
{
    struct Case
    {
        const char* name;
        std::vector<std::function<bool(GetSimultaneousTargetState&)>> answers;
        IntIntMap result;
    };
    const std::vector<Case> cases{
        {"player 1 first",
         {[this](GetSimultaneousTargetState& s) { return s.cardSelected(1, id(1)); },
          [this](GetSimultaneousTargetState& s) { return s.cardSelected(2, id(2)); }},
         {{1, id(1)}, {2, id(2)}}},
        {"player 2 first, on a play area",
         {[this](GetSimultaneousTargetState& s) { return s.playAreaSelected(2, id(2)); },
          [this](GetSimultaneousTargetState& s) { return s.cardSelected(1, id(0)); }},
         {{1, id(0)}, {2, id(2)}}},
        {"player 1 declines",
         {[](GetSimultaneousTargetState& s) { return s.buttonPressed(1, 1); },
          [this](GetSimultaneousTargetState& s) { return s.cardSelected(2, id(2)); }},
         {{1, 0}, {2, id(2)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The result is taken inside this block, so the balance is checked after the state and
            // its map are both gone.
            StackBalance balance(*mMachine);
            GetSimultaneousTargetState* state = pushBoth();
            EXPECT_TRUE(c.answers[0](*state));
            EXPECT_EQ(mMachine->getCurrentState(), state);
            EXPECT_TRUE(c.answers[1](*state));
            EXPECT_EQ(mMachine->getCurrentState(), mBottom);
            EXPECT_EQ(takeResult(), c.result);
        }
        // Each answer goes out for its own player; this client sends only
        // its own player's queue.
        const std::vector<int32_t> sent = takeSent(1);
        EXPECT_EQ(sent.size(), 1u);
        EXPECT_TRUE(sent.front() == GameCommand_CardSelected::kClassID ||
                    sent.front() == GameCommand_ButtonPressed::kClassID);
        // This holds for the answer given through playAreaSelected as well: it is queued as a
        // selected card.
        EXPECT_EQ(takeSent(2), std::vector<int32_t>{GameCommand_CardSelected::kClassID});
        // Drops this case's offers and hints before the next one.
        takeShown();
    }
}

// Both values are integers instead of lists, so nobody is awaited and the state is over before
// push() returns. The result must still be there, as an empty map; a missing one would come back
// from takeResult() as {-1, -1}.
TEST_F(SimultaneousTargetTest, WithoutAnyCandidateListTheStateEndsAtOnceWithAnEmptyResult)
{
    StackBalance balance(*mMachine);
    push({{1, {-1}}, {2, {-1}}});
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    EXPECT_EQ(takeResult(), IntIntMap{});
}

// An empty list differs from a skipped value: player 1 is awaited, yet no card can match. Player 2
// is skipped, so the single decline ends the state with {1: 0}.
TEST_F(SimultaneousTargetTest, APlayerWithAnEmptyListCanOnlyDecline)
{
    StackBalance balance(*mMachine);
    GetSimultaneousTargetState* state = push({{1, {}}, {2, {-1}}});
    EXPECT_FALSE(state->cardSelected(1, id(0)));
    EXPECT_TRUE(logged(std::to_string(id(0)) + " is not in validTargetList"));
    EXPECT_TRUE(state->buttonPressed(1, 1));
    EXPECT_EQ(takeResult(), (IntIntMap{{1, 0}}));
}

TEST_F(SimultaneousTargetTest, AnswersNotAwaitedOrNotOfferedAreRefusedAndChangeNothing)
{
    // A choice of another seat is checked by the authority, which relays
    // none it refuses; a client takes it as the authority tells it.
    struct Case
    {
        const char* name;
        bool authority;
        bool forced;
        std::function<bool(GetSimultaneousTargetState&)> answer;
        std::string line;
    };
    // Each case starts with player 2 having chosen id(2) and player 1 still awaited. Candidates
    // are looked up per player: id(2) is on offer to player 2, but player 1 is refused it. Second
    // answers by button are refused on a client too.
    const std::vector<Case> cases{
        {"a second choice", true, false, [this](GetSimultaneousTargetState& s) { return s.cardSelected(2, id(2)); },
         "card has already been selected for player 2"},
        {"a second answer by button", false, false,
         [](GetSimultaneousTargetState& s) { return s.buttonPressed(2, 1); }, "Already have target in buttonPressed"},
        {"a second answer by named button", false, false,
         [](GetSimultaneousTargetState& s) { return s.buttonPressedWithString(2, 1, ""); },
         "Already have target in buttonPressedWithString"},
        {"a player who was not asked", true, false,
         [this](GetSimultaneousTargetState& s) { return s.cardSelected(3, id(0)); }, "Player not in validTarget list."},
        {"a decline by a player who was not asked", false, false,
         [](GetSimultaneousTargetState& s) { return s.buttonPressed(3, 1); }, "Player not in validTarget list."},
        {"another player's card", false, false,
         [this](GetSimultaneousTargetState& s) { return s.cardSelected(1, id(2)); },
         std::to_string(id(2)) + " is not in validTargetList"},
        {"a decline while forced", false, true, [](GetSimultaneousTargetState& s) { return s.buttonPressed(1, 1); },
         "In force mode, can't accept buttonPressed."},
    };
    // The commands queued for either seat, which are dropped.
    const auto takeSentCount = [this] { return takeSent(1).size() + takeSent(2).size(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mGame.setServerMode(c.authority);
        // The flag is set on the state below and before the push; the new state takes it over from
        // there.
        mBottom->getEnvironment()->setForce(c.forced);
        StackBalance balance(*mMachine);
        GetSimultaneousTargetState* state = pushBoth();
        ASSERT_TRUE(state->cardSelected(2, id(2)));
        mGame.generalLog(true);
        // Drops the command of the accepted choice, so the count below can only come from the
        // refused answer.
        takeSentCount();
        EXPECT_FALSE(c.answer(*state));
        EXPECT_TRUE(logged(c.line)) << mGame.generalLog();
        // A refusal leaves no trace but its log line: the state stays on top, player 2's choice
        // stands and nothing is sent.
        EXPECT_EQ(mMachine->getCurrentState(), state);
        EXPECT_EQ(state->getChosenTargets(), (std::map<int32_t, int32_t>{{2, id(2)}}));
        EXPECT_EQ(takeSentCount(), 0u);
        // Player 1 has not answered, so the state would never end by itself and has no result to
        // take.
        mMachine->discardTopState();
    }
    // Undoes the settings of the last case, which ran in force mode.
    mGame.setServerMode(false);
    mBottom->getEnvironment()->setForce(false);
}

// A button that is no decline is taken and changes nothing: the offer is
// cleared and made again, and the player is still to answer.
TEST_F(SimultaneousTargetTest, AButtonThatDeclinesNothingOffersTheChoiceAgain)
{
    // Only button 1 declines, and not when it comes with the text "done".
    const struct
    {
        const char* name;
        std::function<bool(GetSimultaneousTargetState&)> press;
    } cases[] = {
        {"button 2", [](GetSimultaneousTargetState& s) { return s.buttonPressed(1, 2); }},
        {"button 1 under another text",
         [](GetSimultaneousTargetState& s) { return s.buttonPressedWithString(1, 1, "done"); }},
    };
    using Shown = std::vector<std::tuple<int32_t, IntegerList, int32_t>>;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StackBalance balance(*mMachine);
        GetSimultaneousTargetState* state = pushBoth();
        // Drops the first offer, so the check below sees only what the press caused.
        takeShown();
        EXPECT_TRUE(c.press(*state));
        EXPECT_EQ(mMachine->getCurrentState(), state);
        EXPECT_TRUE(state->getChosenTargets().empty());
        // The press is accepted but not sent on, as it decides nothing.
        EXPECT_TRUE(takeSent(1).empty());
        // The order counts: first the hint without ids clears the old offer, then the same two
        // candidates are offered again.
        EXPECT_EQ(takeShown(), (Shown{{112, {}, 1}, {111, {id(0), id(1)}, -1}}));
        // Both players still answer as before.
        EXPECT_TRUE(state->cardSelected(2, id(2)));
        // Player 1's real decline is still open after the earlier press and ends the state, as
        // player 2 has already chosen.
        EXPECT_TRUE(state->buttonPressed(1, 1));
        EXPECT_EQ(takeResult(), (IntIntMap{{1, 0}, {2, id(2)}}));
        takeSent(1);
        takeShown();
    }
}

// The authority takes a seat's choice once and from its candidates, and
// relays only what it took, to the other seats.
TEST_F(SimultaneousTargetTest, TheAuthorityRelaysOnlyTheChoicesItTakes)
{
    // Every check reads both queues through sentTo(), seat 1 first, so each expected pair covers
    // only the call just before it.
    StackBalance balance(*mMachine);
    mGame.setServerMode(true);
    GetSimultaneousTargetState* state = pushBoth();
    const auto sentTo = [this] {
        std::vector<std::vector<int32_t>> sent;
        for (int32_t seat = 1; seat <= 2; ++seat)
            sent.push_back(takeSent(seat));
        return sent;
    };
    using Sent = std::vector<std::vector<int32_t>>;
    // id(0) is a candidate of player 1, not of player 2. Called on the state itself, the refusal
    // only returns false and logs a line; no seat hears of it.
    EXPECT_FALSE(state->cardSelected(2, id(0)));
    EXPECT_TRUE(logged(std::to_string(id(0)) + " is not in validTargetList"));
    EXPECT_EQ(sentTo(), (Sent{{}, {}}));
    EXPECT_TRUE(state->cardSelected(2, id(2)));
    // Seat 1 gets the relay; seat 2, which made the choice, gets nothing back.
    EXPECT_EQ(sentTo(), (Sent{{GameCommand_CardSelected::kClassID}, {}}));
    // A second one, received, is refused, and the refusal is the match's
    // error, which every seat is told instead.
    EXPECT_FALSE(mGame.cardSelected(2, id(2), true, false));
    // This answer went through mGame, not straight to the state. The state logs its reason as
    // before, but the game also writes to the error log and queues a fatal error for both seats.
    EXPECT_TRUE(logged("card has already been selected for player 2"));
    EXPECT_NE(mLogs.read("hv_error.log").find("cardSelected returned false! playerid: 2"), std::string::npos);
    EXPECT_EQ(sentTo(), (Sent{{GameCommand_FatalError::kClassID}, {GameCommand_FatalError::kClassID}}));
    // The first choice survives the refused repeat.
    EXPECT_EQ(state->getChosenTargets(), (std::map<int32_t, int32_t>{{2, id(2)}}));
    mMachine->discardTopState();
}

// A client records a choice of another seat as the authority relays it,
// whatever this client offered that seat, and sends nothing back.
TEST_F(SimultaneousTargetTest, ARelayedChoiceIsRecordedAsReceived)
{
    // This client offered player 2 only id(2), yet the received id(0) is taken without a complaint
    // in either log. Checking it here could make the client's state differ from the authority's.
    StackBalance balance(*mMachine);
    GetSimultaneousTargetState* state = pushBoth();
    EXPECT_TRUE(mGame.cardSelected(2, id(0), true, false));
    EXPECT_FALSE(logged("is not in validTargetList"));
    EXPECT_EQ(mLogs.read("hv_error.log"), "");
    EXPECT_EQ(state->getChosenTargets(), (std::map<int32_t, int32_t>{{2, id(0)}}));
    EXPECT_EQ(mMachine->getCurrentState(), state);
    EXPECT_TRUE(takeSent(1).empty());
    // Clears the other seat's queue without checking it.
    takeSent(2);
    // The third argument is now false: this is the client's own choice, which is checked and sent.
    // It is the last one awaited, so the state ends.
    EXPECT_TRUE(mGame.cardSelected(1, id(1), false, false));
    EXPECT_EQ(takeResult(), (IntIntMap{{1, id(1)}, {2, id(0)}}));
    EXPECT_EQ(takeSent(1), std::vector<int32_t>{GameCommand_CardSelected::kClassID});
    takeShown();
}

// The standalone game also runs in server mode, so that mode alone does not hide the offer.
TEST_F(SimultaneousTargetTest, EachClientIsOfferedItsOwnCandidatesAndTheAuthorityOfAMatchNone)
{
    struct Case
    {
        const char* name;
        bool serverMode;
        bool standalone;
        bool shows;
    };
    for (const Case& c : {Case{"client", false, false, true}, Case{"authority of a match", true, false, false},
                          Case{"standalone game", true, true, true}}) {
        SCOPED_TRACE(c.name);
        // Both settings must be in place before pushBoth(), because the offer is made during the
        // push.
        mGame.setServerMode(c.serverMode);
        mGame.setStandaloneGame(c.standalone);
        StackBalance balance(*mMachine);
        GetSimultaneousTargetState* state = pushBoth();
        using Shown = std::vector<std::tuple<int32_t, IntegerList, int32_t>>;
        // Only player 1's two cards are shown, as this is player 1's client; player 2's list never
        // appears.
        const Shown offer = c.shows ? Shown{{111, {id(0), id(1)}, -1}} : Shown{};
        const Shown cleared = c.shows ? Shown{{112, {}, 1}} : Shown{};
        EXPECT_EQ(takeShown(), offer);
        // The list stays empty, and the client's hints are still renewed.
        std::vector<Player*> players;
        state->updateHints(players);
        EXPECT_EQ(takeShown(), offer);
        EXPECT_TRUE(state->buttonPressed(1, 1));
        EXPECT_EQ(takeShown(), cleared);
        // Once player 1 has answered, a renewal repeats the clearing hint instead of the offer,
        // although the state still waits for player 2.
        state->updateHints(players);
        EXPECT_EQ(takeShown(), cleared);
        mMachine->discardTopState();
        takeSent(1);
        takeSent(2);
    }
}

// Compares the stored bytes with a sequence built by hand, reads them back, and then reads them
// one byte short. A change to the stored layout must show up here.
TEST_F(SimultaneousTargetTest, TheArchiveCarriesBothMapsAfterTheBasePart)
{
    StackBalance balance(*mMachine);
    // The ids belong to no card of the fixture. That is enough, since player 1 declines and no
    // candidate is ever picked.
    GetSimultaneousTargetState* state = push({{1, {5, 9}}, {2, {7}}});
    ASSERT_TRUE(state->buttonPressed(1, 1));
    BinaryStream base;
    state->CancellableStateMachineState::convertComponentToData(base);
    Bytes expected{0x2A, 0x17, 0x02};
    const Bytes baseBytes = bytesOf(base);
    // After the header and the base part, each count comes before its entries: two lists, then key
    // 1 with length 2 and 5, 9, then key 2 with length 1 and 7, then one choice, key 1 with value
    // 0.
    expected.insert(expected.end(), baseBytes.begin(), baseBytes.end());
    // Two lists: 1 -> [5, 9], 2 -> [7]; one choice: 1 -> 0.
    for (uint8_t byte : {0x02, 0x01, 0x02, 0x05, 0x09, 0x02, 0x01, 0x07, 0x01, 0x01, 0x00})
        expected.push_back(byte);
    const Bytes bytes = archiveBytes(*state);
    EXPECT_EQ(bytes, expected);

    bool read = false;
    Bytes rewritten;
    std::unique_ptr<GetSimultaneousTargetState> restored = readStoredState<GetSimultaneousTargetState>(
        mMachine, GetSimultaneousTargetState::kClassID, bytes, read, &rewritten);
    ASSERT_TRUE(read);
    // Writing the restored state again must give the same bytes, so nothing is lost on the way in
    // or out.
    EXPECT_EQ(rewritten, bytes);
    EXPECT_EQ(restored->getValidTargetLists(), state->getValidTargetLists());
    EXPECT_EQ(restored->getChosenTargets(), (std::map<int32_t, int32_t>{{1, 0}}));
    // The byte cut off is the value of the only choice. The flag was true before this call, so
    // false shows that the read itself failed.
    readStoredState<GetSimultaneousTargetState>(mMachine, GetSimultaneousTargetState::kClassID,
                                                Bytes(bytes.begin(), bytes.end() - 1), read);
    EXPECT_FALSE(read);
    mMachine->discardTopState();
    takeShown();
}

// An integer in place of one player's list is skipped, but a missing value or an integer in place
// of the whole map fails an assertion.
TEST_F(SimultaneousTargetTest, WrongCandidatesFailTheirAssertions)
{
    mMachine->pushReturnValueMap(new ReturnValueMap);
    EXPECT_HV_ASSERT(mMachine->pushState(new GetSimultaneousTargetState(mMachine)),
                     "returnValueMap->getValue(kValidTargetsReturn, value)");
    // The failed push leaves its state on the stack, so it is removed before the next attempt.
    mMachine->discardTopState();
    auto* map = new ReturnValueMap;
    map->setIntegerValue(kValidTargetsReturn, 3);
    mMachine->pushReturnValueMap(map);
    EXPECT_HV_ASSERT(mMachine->pushState(new GetSimultaneousTargetState(mMachine)), "value.isIntValueMapValue()");
    mMachine->discardTopState();
}
