/*
 * Checks how GetTargetState offers candidates, accepts or refuses input and reports its outcome to
 * the state beneath it. The fixture keeps a TargetRequester on the state machine, and the tests
 * push a GetTargetState above it, drive that state directly and then look at three outlets: the
 * queued display actions, the return value map and the requester's own fields. Offers and maps
 * stay queued until taken, so the tests drain them between steps. A choice that has ended is
 * followed by taking its map, while one still waiting is discarded from the stack. The later tests
 * cover candidates that come from a map, from an archive or from the played card's action.
 */
#include "common/all/componentfactory.h"
#include "common/all/textutilities.h"
#include "common/client/displayaction.h"
#include "common/command/commandobject.h"
#include "common/game/card.h"
#include "common/game/cardfixture.h"
#include "common/networking/game_command/gamecommand_forceendgettarget.h"
#include "common/node/expressiontreenode.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/state/gettargetstate.h"
#include "common/state/playstatefixture.h"
#include "common/state/stackbalance.h"
#include "testsupport/costcommand.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"
#include "testsupport/treevalue.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Keeps the candidates owned by the player its node value 1 names.
class OwnedCardsTargetNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 19981;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "OwnedCardsTargetNode"; }

    // Narrows the list it is given in place, so the caller must fill it first. With owner 2 and
    // cards of players 1, 2 and 1, only the middle card remains. The answer is true even if
    // nothing remains.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override
    {
        // Node value 1 must be set before the query runs, since it is dereferenced without a
        // check.
        const int32_t ownerID = getNodeValue(1)->getValueAsInteger();
        std::erase_if(targets, [ownerID](Card* card) { return card->getPlayer()->getPlayerID() != ownerID; });
        return true;
    }
};

// The state a target is chosen for, like a card-play resolution: it answers
// the played card, the acting player and the action, notes the buttons it is
// handed and stays when uncovered.
class TargetRequester : public StateMachineState
{
public:
    TargetRequester(StateMachine* machine, int32_t cardID) : StateMachineState(machine), mCardID(cardID) {}

    // The tests set flags and revealed cards through getEnvironment() on this state, so an
    // environment has to exist as soon as the push has entered it.
    bool enterState() override { return createEnvironment(); }
    bool restoreState() override { return true; }
    int32_t getCurrentActionCardID() override { return mCardID; }
    int32_t getCurrentActionPlayerID() override { return 1; }
    int32_t getCurrentActionID() override { return mActionID; }
    // Records the button but not the player, and accepts any button. A test can therefore tell
    // from mButtons alone whether the choice above passed the press down.
    bool buttonPressed(int32_t playerID, int32_t buttonID) override
    {
        mButtons.push_back(buttonID);
        return true;
    }
    // Exposes the inherited flag, which stays set until setNoValidTargets(false) is called. Tests
    // that reuse the requester must reset it.
    bool hasNoValidTargets() const { return mNoValidTargets; }

    // Public and read anew on each query, so a test can name another played card after this state
    // has been pushed.
    int32_t mCardID;
    int32_t mActionID = 0;
    std::vector<int32_t> mButtons;
};

// A cost that may be paid or not, as it was built.
class FixedCost : public CommandObject
{
public:
    explicit FixedCost(bool payable) : mPayable(payable) {}

    bool checkPreconditions(EvaluationEnvironment* environment) override { return mPayable; }

private:
    bool mPayable;
};

// A played card whose action offers the given candidates and cannot be
// paid for while the unaffordable card stands in the slot the check names:
// target 1 or target 2.
class CostedPlayCard : public Card
{
public:
    // Hands out the same action whatever kind is asked for. mAction starts as null and has to be
    // assigned before the card is used.
    bool getArchetypePlayActions(ActionList& actions, int32_t kind) override
    {
        actions.push_back(mAction);
        return true;
    }

    // Replaces the incoming list instead of filtering it, so the candidates depend on mOffered
    // alone.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override
    {
        targets = mOffered;
        return true;
    }

    // Compares by pointer. With mUnaffordable set to the first candidate, that card in the checked
    // slot gives FixedCost(false), while the second candidate gives FixedCost(true). An empty slot
    // is payable too, because null differs from the unaffordable card.
    bool getCardActionCosts(Action* action, EvaluationEnvironment* environment) override
    {
        const Card* inSlot = mChecksTarget1 ? environment->getTargetCard() : environment->getTarget2Card();
        addCostCommand(environment, new FixedCost(inSlot != mUnaffordable));
        return true;
    }

    Action* mAction = nullptr;
    CardList mOffered;
    const Card* mUnaffordable = nullptr;
    // Selects which environment slot the cost looks at: target 1 when true, target 2 when false. A
    // card standing in the other slot has no effect on the cost.
    bool mChecksTarget1 = true;
};

// Player 1 chooses among a card of each player, on player 1's client.
class TargetChoiceTest : public PlayStateTest
{
protected:
    // The base set-up comes first because the game and the machine are used right after it. The
    // played card is also the first candidate, and the outsider belongs to player 1 as well, so a
    // refusal of the outsider cannot be put down to its owner.
    void SetUp() override
    {
        PlayStateTest::SetUp();
        ComponentFactory::registerPersistentClass<OwnedCardsTargetNode>();
        mGame.setMyPlayerID(1);
        mCandidates = {mGame.addCard(1), mGame.addCard(2)};
        mOutsider = mGame.addCard(1);
        mRequester = new TargetRequester(mMachine, mCandidates[0]->getElementID());
        mMachine->pushState(mRequester);
    }

    int32_t candidateID(size_t index) const { return mCandidates[index]->getElementID(); }

    // The element ids of every target offer queued since the last call: the
    // display action 111, as the game's data source takes it.
    std::vector<IntegerList> takeOffers()
    {
        // Empties the whole queue, not just the offers: actions of other types are deleted too.
        // Calling it and ignoring the result is how the tests drop earlier offers before checking
        // for new ones.
        std::vector<IntegerList> offers;
        for (DisplayAction* action : mGame.getDisplayActions()) {
            if (action->getType() == 111)
                offers.push_back(action->getArg(1).getValueAsIntegerList());
            delete action;
        }
        // The loop leaves deleted pointers in the game's list, so it must be cleared before
        // anything reads it again.
        mGame.getDisplayActions().clear();
        return offers;
    }

    // Takes the map off the stack and owns it, so a bare call removes and frees a result the test
    // does not inspect.
    std::unique_ptr<ReturnValueMap> takeResult() { return std::unique_ptr<ReturnValueMap>(mMachine->popReturnValueMap()); }

    CardList mCandidates;
    Card* mOutsider = nullptr;
    TargetRequester* mRequester = nullptr;
};

} // namespace

// Runs each way a choice can end against the same requester. Whatever the ending, control returns
// to the requester and a map naming player 1 is there to be taken.
TEST_F(TargetChoiceTest, EveryEndingLeavesOneMapForTheStateBelow)
{
    struct Case
    {
        const char* name;
        std::function<bool(GetTargetState&)> input;
        size_t chosen; // index of the chosen candidate, or none
        bool cancelled;
        std::vector<int32_t> buttonsBelow;
        bool noValidTargets;
    };
    // Lies outside the two candidate indices and marks the endings without a target. It must be
    // tested for before candidateID() is called, which indexes the list unchecked.
    constexpr size_t kNone = 99;
    const std::vector<Case> cases{
        {"a candidate chosen", [this](GetTargetState& s) { return s.cardSelected(1, candidateID(1)); }, 1, false, {},
         false},
        {"a play area chosen", [this](GetTargetState& s) { return s.playAreaSelected(1, candidateID(0)); }, 0, false,
         {}, false},
        {"cancel", [](GetTargetState& s) { return s.buttonPressed(1, 1); }, kNone, true, {}, false},
        {"cancel by its text", [](GetTargetState& s) { return s.buttonPressedWithString(1, 1, "cancel"); }, kNone,
         true, {}, false},
        {"button 2 goes below", [](GetTargetState& s) { return s.buttonPressed(1, 2); }, kNone, false, {2}, false},
        {"forced end", [](GetTargetState& s) { return s.forceEndGetTargetState(); }, kNone, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The requester outlives each case. Without this reset, the 2 recorded by the button case
        // would still be there in the forced-end case, which expects no buttons.
        mRequester->mButtons.clear();
        mRequester->setNoValidTargets(false);
        {
            // Declared before the push, in a block of its own, so that the choice has ended and
            // its map has been popped by the time the balance is destroyed.
            StackBalance balance(*mMachine);
            auto* state = new GetTargetState(mMachine, mCandidates, "Choose a target");
            ASSERT_TRUE(mMachine->pushState(state));
            EXPECT_EQ(takeOffers(), (std::vector<IntegerList>{{candidateID(0), candidateID(1)}}));
            // A successful input ends the choice, so from here on the state pointer is not used;
            // only the requester and the map are examined.
            EXPECT_TRUE(c.input(*state));
            EXPECT_EQ(mMachine->getCurrentState(), mRequester);
            std::unique_ptr<ReturnValueMap> result = takeResult();
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->getIntegerValue(kPlayerReturn), 1);
            // An ending without a target reports 0, not a missing entry the caller must detect.
            // The play area case passes the first candidate's id and expects that same id back.
            EXPECT_EQ(result->getIntegerValue(kTarget1Return), c.chosen == kNone ? 0 : candidateID(c.chosen));
            // Only cancelling sets this flag. Button 2 and the forced end also report target 0, so
            // the flag is what tells a cancel from them within the map.
            EXPECT_EQ(result->getBooleanValue(kButton1Return), c.cancelled);
        }
        EXPECT_EQ(mRequester->mButtons, c.buttonsBelow);
        EXPECT_EQ(mRequester->hasNoValidTargets(), c.noValidTargets);
    }
}

// Refused input has to return false, leave the choice on top and queue the full offer once more,
// so that the client can choose again.
TEST_F(TargetChoiceTest, InputOutsideTheChoiceIsRefusedAndTheChoiceOfferedAgain)
{
    struct Case
    {
        const char* name;
        bool cancelable;
        bool forced;
        std::function<bool(GetTargetState&)> input;
        // Null when no log text is checked. A "%d" in it stands for the outsider's element id,
        // known only at run time.
        const char* logLine;
    };
    const std::vector<Case> cases{
        {"another seat's selection", true, false, [this](GetTargetState& s) { return s.cardSelected(2, candidateID(1)); },
         "GetTargetState got a selection from player 2 instead of player 1."},
        {"another seat's button", true, false, [](GetTargetState& s) { return s.buttonPressed(2, 1); },
         "GetTargetState got a button from player 2 instead of player 1."},
        {"an element that is no candidate", true, false,
         [this](GetTargetState& s) { return s.cardSelected(1, mOutsider->getElementID()); },
         "GetTargetState: %d is no valid target."},
        {"an unknown button", true, false, [](GetTargetState& s) { return s.buttonPressed(1, 3); }, nullptr},
        {"a button text that is not the button's", true, false,
         [](GetTargetState& s) { return s.buttonPressedWithString(1, 1, "done"); }, nullptr},
        {"cancel when not cancellable", false, false, [](GetTargetState& s) { return s.buttonPressed(1, 1); }, nullptr},
        {"cancel while forced", true, true, [](GetTargetState& s) { return s.buttonPressed(1, 1); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mGame.generalLog(true);
        // Set in every case because the environment belongs to the shared requester. The last case
        // keeps the choice cancellable and sets only this flag, which shows that force alone
        // blocks the cancel.
        mRequester->getEnvironment()->setForce(c.forced);
        StackBalance balance(*mMachine);
        auto* state = new GetTargetState(mMachine, mCandidates, "Choose a target");
        state->setCancelable(c.cancelable);
        mMachine->pushState(state);
        // Drops the offer made by the push. Otherwise the check after the input would find two
        // offers and could not show that the refusal itself caused one.
        takeOffers();
        EXPECT_FALSE(c.input(*state));
        EXPECT_EQ(mMachine->getCurrentState(), state);
        EXPECT_EQ(takeOffers(), (std::vector<IntegerList>{{candidateID(0), candidateID(1)}}));
        if (c.logLine) {
            std::string line = c.logLine;
            replaceAll(line, "%d", std::to_string(mOutsider->getElementID()));
            EXPECT_NE(mGame.generalLog().find(line), std::string::npos) << mGame.generalLog();
        }
        // The refused input left the choice waiting, so it is removed by hand; the next case needs
        // the requester on top again.
        mMachine->discardTopState();
    }
}

// An empty card list ends the choice within pushState itself, so no pointer to the state is kept.
// The map is still left behind, with player 1 and target 0, and no offer is ever queued.
TEST_F(TargetChoiceTest, WithNothingToChooseTheChoiceEndsAtOnceAndMarksTheStateBelow)
{
    StackBalance balance(*mMachine);
    mMachine->pushState(new GetTargetState(mMachine, CardList{}, "Choose a target"));
    EXPECT_EQ(mMachine->getCurrentState(), mRequester);
    EXPECT_TRUE(mRequester->hasNoValidTargets());
    std::unique_ptr<ReturnValueMap> result = takeResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getIntegerValue(kPlayerReturn), 1);
    EXPECT_EQ(result->getIntegerValue(kTarget1Return), 0);
    EXPECT_TRUE(takeOffers().empty());
    EXPECT_NE(mGame.generalLog().find("no valid targets, canceling gettarget"), std::string::npos);
}

// The other seats cannot know that a chained action's choice has nothing to
// choose: only the authority tells them, and only for such a choice.
TEST_F(TargetChoiceTest, TheAuthorityEndsADependentEmptyChoiceOnTheOtherSeats)
{
    struct Case
    {
        const char* name;
        bool server;
        bool dependent;
    };
    const std::vector<Case> cases{
        {"authority, dependent", true, true},
        {"authority, independent", true, false},
        {"client, dependent", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server mode and the dependent flag are both set before the push, because an empty
        // choice makes its decision during the push.
        mGame.setServerMode(c.server);
        mRequester->getEnvironment()->setDependentAction(c.dependent);
        StackBalance balance(*mMachine);
        mMachine->pushState(new GetTargetState(mMachine, CardList{}, "Choose a target"));
        takeResult();
        EXPECT_EQ(mGame.peekOutgoingCommand(1), nullptr);
        // The cast gives null both for an empty queue and for a command of another type, so either
        // counts as no forced end having been sent to player 2.
        const auto* forced = dynamic_cast<GameCommand_ForceEndGetTarget*>(mGame.peekOutgoingCommand(2));
        // Of the three cases only the first, with both flags true, expects the command. The other
        // two each switch off one flag, which shows that neither is enough alone.
        ASSERT_EQ(forced != nullptr, c.server && c.dependent);
        if (forced) {
            EXPECT_EQ(forced->getStateID(), mGame.getTargetID());
        }
        // The command queued by the first case would otherwise still be found by the second, which
        // expects none.
        mGame.discardOutgoingCommands(0);
    }
}

// Candidates given as element ids behave differently from a card list: an empty id list does not
// end the choice, and the state stays on top until discarded.
TEST_F(TargetChoiceTest, PlayElementCandidatesNeedNotBeCardsAndAnEmptyListStillWaits)
{
    for (const IntegerList& elementIDs : {IntegerList{mGame.getPlayer(1)->getPlayArea()->getElementID()}, IntegerList{}}) {
        SCOPED_TRACE(elementIDs.size());
        StackBalance balance(*mMachine);
        auto* state = new GetTargetState(mMachine, elementIDs, "Choose an area");
        mMachine->pushState(state);
        EXPECT_EQ(mMachine->getCurrentState(), state);
        // For the empty list this expects one offer holding no ids, which is not the same as no
        // offer at all.
        EXPECT_EQ(takeOffers(), std::vector<IntegerList>{elementIDs});
        mMachine->discardTopState();
    }
}

TEST_F(TargetChoiceTest, OnlyTheActivePlayersClientIsOfferedTheChoice)
{
    // Must precede the push, since the offer is made while the state is entered. The acting player
    // remains 1, so this client now only watches.
    mGame.setMyPlayerID(2);
    StackBalance balance(*mMachine);
    auto* state = new GetTargetState(mMachine, mCandidates, "Choose a target");
    mMachine->pushState(state);
    EXPECT_TRUE(takeOffers().empty());
    std::vector<Player*> players;
    state->updateHints(players);
    EXPECT_TRUE(takeOffers().empty());
    // The active player's selection still ends the choice on this client.
    EXPECT_TRUE(state->cardSelected(1, candidateID(0)));
    // The selection has already ended the choice, so only its map is left to remove; discarding
    // the top state here would take the requester.
    takeResult();
}

// A refresh of the hints offers the active player's client the targets it
// was shown, whatever players the refresh names.
TEST_F(TargetChoiceTest, TheHintsOfferTheActivePlayersClientTheShownTargetsAgain)
{
    StackBalance balance(*mMachine);
    // Mixes a play area with a card, so the refresh has to repeat the ids as they were given and
    // in their order.
    const IntegerList shown{mGame.getPlayer(1)->getPlayArea()->getElementID(), candidateID(1)};
    auto* state = new GetTargetState(mMachine, shown, "Choose an area");
    mMachine->pushState(state);
    EXPECT_EQ(takeOffers(), std::vector<IntegerList>{shown});
    EXPECT_TRUE(state->hasHints());
    // Names only player 2, although the client is player 1's and is still expected to get the
    // offer.
    std::vector<Player*> players{mGame.getPlayer(2)};
    state->updateHints(players);
    EXPECT_EQ(takeOffers(), std::vector<IntegerList>{shown});
    mMachine->discardTopState();
}

// Follows a command's choice from the map to the result. The map carries a target tree and a
// prompt, HandleResponseState creates the state, and entering it evaluates the tree over the
// revealed cards. Of the cards of players 1, 2 and 1, the tree for owner 2 keeps just the second
// candidate.
TEST_F(TargetChoiceTest, ACommandsChoiceTakesItsCandidatesAndPromptFromTheMapBelow)
{
    StackBalance balance(*mMachine);
    // The cards a command's tree narrows: those revealed, here all three.
    mRequester->getEnvironment()->setRevealedCards({mCandidates[0], mCandidates[1], mOutsider});
    OwnedCardsTargetNode node;
    ValueData owner;
    owner.setInteger(2);
    node.setNodeValue(1, owner);
    // The map shares the tree, which the test keeps.
    const std::unique_ptr<ValueData> tree = treeValueOf(node);
    auto* request = new ReturnValueMap;
    request->setValue(kValidTargetsReturn, *tree);
    ValueData prompt;
    prompt.setString("#title# and #title#: choose");
    request->setValue(kMultiActionPhaseDialogTextReturn, prompt);
    // The map has to be on the stack before the state is pushed, as this state is given neither
    // candidates nor a prompt directly.
    mMachine->pushReturnValueMap(request);
    HandleResponseState responses(mMachine);
    StateMachineState* created = responses.getPushClass(GetTargetState::kClassID);
    auto* state = dynamic_cast<GetTargetState*>(created);
    ASSERT_NE(state, nullptr);
    mMachine->pushState(state);
    // Of the revealed cards, those of player 2; the map is taken.
    EXPECT_EQ(state->getValidTargetsList(), (CardList{mCandidates[1]}));
    EXPECT_EQ(mMachine->getReturnValueMapCount(), 0u);
    std::string title;
    mCandidates[0]->getName(title);
    EXPECT_NE(mGame.generalLog().find(title + " and " + title + ": choose"), std::string::npos);
    // The other seats wait in the active player's name.
    EXPECT_NE(mGame.generalLog().find("GetTargetState::WaitDialogText: Please wait while " +
                                      mGame.getPlayer(1)->getName() + " completes the action."),
              std::string::npos)
        << mGame.generalLog();
    // A revealed card that is no candidate chooses nothing: the choice is
    // offered again and the click taken as answered.
    takeOffers();
    EXPECT_TRUE(state->cardSelected(1, mOutsider->getElementID()));
    EXPECT_EQ(mMachine->getCurrentState(), state);
    EXPECT_EQ(mMachine->getReturnValueMapCount(), 0u);
    EXPECT_EQ(takeOffers(), (std::vector<IntegerList>{{candidateID(1)}}));
    EXPECT_TRUE(state->cardSelected(1, candidateID(1)));
    EXPECT_EQ(takeResult()->getIntegerValue(kTarget1Return), candidateID(1));
}

// The prompt names the played card wherever "#title#" stands and the card
// that holds it wherever "#owner#" stands; the board gets it with the offer.
TEST_F(TargetChoiceTest, ThePromptNamesThePlayedCardAndTheCardHoldingIt)
{
    setTestNetworkDefaults();
    Card* played = mCandidates[0];
    played->setArchetypeID(CardTest::addDefinition(1, "Scout")->getArchetypeID());
    mOutsider->setArchetypeID(CardTest::addDefinition(2, "Carrier")->getArchetypeID());
    played->attachTo(mOutsider);
    // Clears what the set-up and the attaching may have queued, so the loop below sees only
    // display actions caused by the push.
    takeOffers();
    StackBalance balance(*mMachine);
    mMachine->pushState(new GetTargetState(mMachine, mCandidates, "#title# on #owner#; #title# leaves #owner#"));
    std::vector<std::string> prompts;
    // Reads the queue itself because takeOffers() would delete the actions after reading only
    // argument 1, while the prompt is argument 2. It therefore has to delete the actions and clear
    // the list in the same way.
    for (DisplayAction* action : mGame.getDisplayActions()) {
        if (action->getType() == 111)
            prompts.push_back(action->getArg(2).getValueAsString());
        delete action;
    }
    mGame.getDisplayActions().clear();
    // Both markers stand twice in the text, so replacing only the first of each would leave
    // "#title# leaves #owner#" at the end.
    EXPECT_EQ(prompts, std::vector<std::string>{"Scout on Carrier; Scout leaves Carrier"});
    mMachine->discardTopState();
}

TEST_F(TargetChoiceTest, TheArchiveCarriesTheCandidatesAfterTheBasePart)
{
    StackBalance balance(*mMachine);
    auto* state = new GetTargetState(mMachine, mCandidates, "Choose a target");
    mMachine->pushState(state);
    BinaryStream base;
    // The qualified call bypasses the override and writes the base part alone, so the expected
    // bytes follow the base class without spelling out its layout.
    state->CancellableStateMachineState::convertComponentToData(base);
    // Written through the same stream class as the archive, so the ids are encoded alike whatever
    // their element ids turn out to be.
    const Bytes ids = [this] {
        BinaryStream stream;
        stream.writeInt(candidateID(0));
        stream.writeInt(candidateID(1));
        return bytesOf(stream);
    }();
    Bytes expected{0x2A, 0x0F, 0x02};
    const Bytes baseBytes = bytesOf(base);
    expected.insert(expected.end(), baseBytes.begin(), baseBytes.end());
    // mValidTargets, 2 cards, not play elements, no ids, cancellable, not
    // from the map, target id 0, the two hinted ids.
    const Bytes head{0x01, 0x02};
    const Bytes middle{0x00, 0x00, 0x01, 0x00, 0x00, 0x02};
    // The ids go in twice, first as the candidates and then as the hinted ids, with the flags and
    // the second count between them.
    for (const Bytes* part : {&head, &ids, &middle, &ids})
        expected.insert(expected.end(), part->begin(), part->end());
    EXPECT_EQ(archiveBytes(*state), expected);

    // Read back; a version 1 stream has no hinted ids; a target that is no
    // card fails.
    // The read's answer goes to `ok`, the archive written straight after it
    // to `rewritten`; the environment the read pushes is gone afterwards.
    Bytes rewritten;
    // Builds a fresh state through the factory for each stream and ties it to the machine before
    // reading. The rewritten archive is taken while the environment pushed by the read is still
    // there, and is empty if the read failed.
    const auto read = [this, &rewritten](const Bytes& bytes, bool& ok) {
        std::unique_ptr<GetTargetState> restored(
            dynamic_cast<GetTargetState*>(ComponentFactory::instance().create(GetTargetState::kClassID)));
        restored->setStateMachine(mMachine);
        BinaryStream stream;
        load(stream, bytes);
        const size_t environments = mMachine->getEnvironmentCount();
        ok = restored->reconstructComponentFromData(stream);
        rewritten = ok ? archiveBytes(*restored) : Bytes{};
        // Pops only if the read really added an environment, so a read that fails before that
        // point does not cost the requester its own.
        if (mMachine->getEnvironmentCount() > environments)
            mMachine->popEnvironment();
        return restored;
    };
    bool ok = false;
    std::unique_ptr<GetTargetState> restored = read(expected, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(restored->getValidTargetsList(), mCandidates);
    EXPECT_EQ(restored->getHintingIDs(), (IntegerList{candidateID(0), candidateID(1)}));
    EXPECT_EQ(rewritten, expected);

    // Cuts the hinted ids and the count byte before them: with two ids of three bytes each, the
    // last 7 bytes go. The bytes at 2, 5 and 8 are then set to 1, the first in the state's own
    // header and the others within the base part.
    Bytes version1(expected.begin(), expected.end() - static_cast<long>(ids.size() + 1));
    for (size_t position : {2u, 5u, 8u})
        version1[position] = 0x01;
    restored = read(version1, ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(restored->getHintingIDs().empty());

    Bytes notACard = expected;
    // The first candidate's id (three bytes) becomes 9, which names nothing.
    const size_t firstID = expected.size() - (ids.size() + middle.size() + ids.size());
    notACard[firstID] = 0x09;
    // The id shrinks from three bytes to one, so the two left over are removed; otherwise the
    // following fields would be read from the wrong place.
    notACard.erase(notACard.begin() + static_cast<long>(firstID) + 1,
                   notACard.begin() + static_cast<long>(firstID) + 3);
    read(notACard, ok);
    EXPECT_FALSE(ok);
    mMachine->discardTopState();
}

// Candidates computed from the played card's action are offered only when
// its costs can be paid with the candidate as target 1 (environment key 5
// set) or as target 2 (key 5 cleared).
TEST_F(TargetChoiceTest, ComputedCandidatesWhoseCostsFailAreNotOffered)
{
    constexpr int32_t kPlayActionID = 9101;
    auto* action = new Action;
    action->setActionID(kPlayActionID);
    // The requester answers only with an action id, so the action must be registered under that id
    // for a lookup to find it.
    ActionDB::instance().addToCache(action);
    auto* played = new CostedPlayCard;
    played->addCardToGameForPlayer(&mGame, 1);
    played->mAction = action;
    played->mOffered = mCandidates;
    played->mUnaffordable = mCandidates[0];
    // The requester is already on the stack, but its getters read these fields at each call, so
    // the choice pushed below sees the new card and action.
    mRequester->mCardID = played->getElementID();
    mRequester->mActionID = kPlayActionID;
    for (const bool asTarget1 : {true, false}) {
        SCOPED_TRACE(asTarget1 ? "as target 1" : "as target 2");
        played->mChecksTarget1 = asTarget1;
        mRequester->getEnvironment()->setTargetMissing(asTarget1);
        StackBalance balance(*mMachine);
        // Built without candidates, so the state computes them. The card offers both, the cost
        // check rules out the first in either slot, and the one offer left holds only the second.
        ASSERT_TRUE(mMachine->pushState(new GetTargetState(mMachine)));
        EXPECT_EQ(takeOffers(), (std::vector<IntegerList>{{candidateID(1)}}));
        // Cancelling ends the choice, so the next round starts again from the requester; the map
        // it leaves is then taken.
        EXPECT_TRUE(mMachine->getCurrentState()->buttonPressed(1, 1));
        takeResult();
    }
}
