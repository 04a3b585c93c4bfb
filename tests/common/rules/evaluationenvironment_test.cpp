/*
 * Covers the evaluation environment, the working memory of a rule evaluation. It mixes fixed
 * fields with typed keys, looks absent keys up in a parent, and holds cards and commands as
 * element ids that the game resolves on each read. Most tests therefore bind a game first and then
 * check what a getter gives after elements vanish, values are overridden, or the environment is
 * copied or archived. Results that leave no trace in a getter are checked through the game's
 * general log.
 */
#include "common/all/binarystream.h"
#include "common/command/commandobject.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/messages/messagedb.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/eventenvironment.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class EvaluationEnvironmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestFactories();
        mEnvironment.setGame(&mGame);
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        // The cards are added for player 2, so that player must exist by now.
        for (int i = 0; i < 3; ++i)
            mCards.push_back(mGame.addCard(2));
        // Several tests compare the whole log text, so what the setup wrote is cleared here.
        mGame.generalLog(true);
    }

    // The message store opened by a test reads from that test's data directory.
    void TearDown() override { MessageDB::destroyInstance(); }

    // Declared before the environment so that it is destroyed after it.
    RulesTestGame mGame;
    EvaluationEnvironment mEnvironment;
    CardList mCards;
    TemporaryLogDirectory mLogs;
};

} // namespace

TEST_F(EvaluationEnvironmentTest, AChildReadsWhatItLacksFromItsParent)
{
    mEnvironment.setBool(kForceKey, true);
    mEnvironment.setInt(kCustomNumberKey, 4);
    mEnvironment.setString(kPreventByResultKey, "prevented");
    mEnvironment.setTarget(mCards[0]);
    EvaluationEnvironment child;
    // Set before the parent is attached, to show that inheriting does not overwrite what the child
    // already holds.
    child.setInt(kMultiActionNumKey, 7);
    child.inheritFrom(&mEnvironment);

    // What the child held itself it keeps.
    EXPECT_EQ(child.getMultiActionNum(), 7);
    EXPECT_TRUE(child.getForce());
    EXPECT_EQ(child.getCustomNumber(), 4);
    EXPECT_EQ(child.getPreventByResult(), "prevented");
    EXPECT_TRUE(child.hasKey(kForceKey));
    EXPECT_EQ(child.getTarget(), mCards[0]);

    // Writing to the child hides the parent's value without changing it, and removing the key
    // uncovers true again.
    child.setBool(kForceKey, false);
    EXPECT_FALSE(child.getForce());
    EXPECT_TRUE(mEnvironment.getForce());
    child.removeKey(kForceKey);
    EXPECT_TRUE(child.getForce());

    // A key held here answers from here, whatever its type.
    child.setBool(kCustomNumberKey, true);
    EXPECT_EQ(child.getInt(kCustomNumberKey), 0);
    EXPECT_EQ(child.getString(kCustomNumberKey), "");
    ValueData value;
    EXPECT_TRUE(child.getValue(kCustomNumberKey, value));
    EXPECT_TRUE(value.getValueAsBoolean());
    // A key found neither here nor in the parent makes the lookup return false.
    EXPECT_FALSE(child.getValue(kCustomNumber2Key, value));
    EXPECT_FALSE(child.hasKey(kCustomNumber2Key));
    EXPECT_HV_ASSERT(child.setValue(kCustomNumberKey, nullptr), "value");
}

TEST_F(EvaluationEnvironmentTest, ACopyTakesIdentityKeysAndParentButNotItsWork)
{
    EvaluationEnvironment parent;
    // This value sits only in the parent, so finding it through the copy later proves that the
    // parent link was copied.
    parent.setInt(kCardsDrawnKey, 2);
    mEnvironment.inheritFrom(&parent);
    mEnvironment.setGame(&mGame);
    mEnvironment.setOriginCard(mCards[0]);
    mEnvironment.setTarget2(mCards[1]);
    mEnvironment.setPlayer(mGame.getPlayer(1));
    mEnvironment.setRequireInPlay(false);
    mEnvironment.setCustomNumber(9);
    mEnvironment.setCurrentEvaluationState(2);
    mEnvironment.setTarget1CardList(mCards);
    mEnvironment.addMessage("shown");

    EvaluationEnvironment copy;
    copy.copyFrom(&mEnvironment);
    EXPECT_EQ(copy.getOriginCard(), mCards[0]);
    EXPECT_EQ(copy.getTarget2(), mCards[1]);
    EXPECT_EQ(copy.getPlayer(), mGame.getPlayer(1));
    EXPECT_FALSE(copy.getRequireInPlay());
    EXPECT_EQ(copy.getCustomNumber(), 9);
    EXPECT_EQ(copy.getCardsDrawn(), 2);
    // Progress stays behind: the evaluation state, the target list and the messages start afresh
    // in the copy.
    EXPECT_EQ(copy.getCurrentEvaluationState(), 0);
    EXPECT_TRUE(copy.getTarget1CardList().empty());
    std::vector<std::string> messages;
    copy.getMessageList(messages);
    EXPECT_TRUE(messages.empty());

    // The keys are separate after copying, so a change in the copy does not reach the source.
    copy.setCustomNumber(1);
    EXPECT_EQ(mEnvironment.getCustomNumber(), 9);
    EXPECT_HV_ASSERT(copy.copyFrom(nullptr), "environment");
    EXPECT_HV_ASSERT(copy.inheritFrom(nullptr), "environment");
}

TEST_F(EvaluationEnvironmentTest, ElementAndPlayerKeysResolveThroughTheGame)
{
    auto* command = new CommandObject;
    command->addToGame(&mGame);
    mEnvironment.setDynamicCard(mCards[2]);
    // The id of a command is stored here, but the getter wants a card and gives null for an
    // element of another kind.
    mEnvironment.setMacroTarget(command);
    // No element has this id, so the key is present and still resolves to null.
    mEnvironment.setInt(kTarget3Key, 999999);
    mEnvironment.setSelectedPlayer(mGame.getPlayer(2));
    mEnvironment.setTarget(mCards[1]);

    EXPECT_EQ(mEnvironment.getDynamicCard(), mCards[2]);
    EXPECT_EQ(mEnvironment.getMacroTarget(), nullptr);
    EXPECT_EQ(mEnvironment.getTarget3(), nullptr);
    EXPECT_EQ(mEnvironment.getDynamicCard2(), nullptr);
    EXPECT_EQ(mEnvironment.getSelectedPlayer(), mGame.getPlayer(2));
    EXPECT_EQ(mEnvironment.getTargetPlayer(), mGame.getPlayer(2));
    EXPECT_EQ(mEnvironment.getEventPlayer(), nullptr);
    mEnvironment.setDynamicCard(nullptr);
    // Setting a null card makes the stored id read as 0.
    EXPECT_EQ(mEnvironment.getInt(kDynamicCardKey), 0);

    // Element keys can be resolved only through a game, so reading one without a game is an
    // assertion, not a null result.
    EvaluationEnvironment unbound;
    EXPECT_HV_ASSERT(unbound.getGame(), "mGame");
    EXPECT_HV_ASSERT(unbound.getOriginCard(), "mGame");
}

TEST_F(EvaluationEnvironmentTest, CardListKeysHoldElementIDs)
{
    // An empty list still creates the key, so "no cards" and "not set" remain distinguishable
    // through hasKey.
    mEnvironment.setRevealedCards({});
    EXPECT_TRUE(mEnvironment.hasKey(kRevealedCardsKey));
    // The list starts with a card in it to show that the getter clears it first.
    CardList cards = {mCards[0]};
    mEnvironment.getRevealedCards(cards);
    EXPECT_TRUE(cards.empty());

    mEnvironment.addCostCard(mCards[2]);
    // A null card is skipped, and the others keep the order in which they were added.
    mEnvironment.addCostCard(nullptr);
    mEnvironment.addCostCard(mCards[0]);
    mEnvironment.getCostCards(cards);
    EXPECT_EQ(cards, (CardList{mCards[2], mCards[0]}));
    mEnvironment.clearCostCards();
    mEnvironment.getCostCards(cards);
    EXPECT_TRUE(cards.empty());

    mEnvironment.setCustomCardList({mCards[1], nullptr, mCards[0]});
    // The list holds ids, so a card deleted later drops out when the list is read instead of
    // coming back as a dangling pointer. The fixture's own mCards[1] must not be used after this.
    delete mCards[1];
    mEnvironment.getCustomCardList(cards);
    EXPECT_EQ(cards, (CardList{mCards[0]}));

    mEnvironment.setRevealedCards({mCards[2]});
    EXPECT_TRUE(mEnvironment.isRevealedCard(mCards[2]));
    EXPECT_FALSE(mEnvironment.isRevealedCard(mCards[0]));
    EXPECT_FALSE(mEnvironment.isRevealedCard(nullptr));
}

TEST_F(EvaluationEnvironmentTest, TheEventAndTheLastOwnerFallBackToTheTurn)
{
    auto* turn = new GameTurn;
    turn->setGame(&mGame);
    turn->setCurrentEvent(12);
    turn->setLastOwnerCard(mCards[1]);
    mGame.setCurrentTurn(turn);

    // With no event or last owner of its own, the environment answers from the game's current
    // turn; once set, its own values take precedence.
    EXPECT_EQ(mEnvironment.eventID(), 12);
    EXPECT_EQ(mEnvironment.getLastOwner(), mCards[1]);
    mEnvironment.setEventID(3);
    mEnvironment.setLastOwner(mCards[0]);
    EXPECT_EQ(mEnvironment.eventID(), 3);
    EXPECT_EQ(mEnvironment.getLastOwner(), mCards[0]);
}

TEST_F(EvaluationEnvironmentTest, MessagesAreKeptUnlessNothingIsEmitted)
{
    mEnvironment.addMessagePart("%1", "Ann");
    mEnvironment.addMessage("first");
    mEnvironment.addMessage("second");
    EXPECT_EQ(mEnvironment.getMessageParts(), (MessageParameterList{{"%1", "Ann"}}));
    std::vector<std::string> messages;
    mEnvironment.getMessageList(messages);
    EXPECT_EQ(messages, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(mGame.generalLog(), "Adding message: first\nAdding message: second\n");

    // Switching emission off loses the messages collected so far. They do not come back when it is
    // switched on again below.
    mEnvironment.setNoEmit(true);
    mEnvironment.getMessageList(messages);
    EXPECT_TRUE(messages.empty());
    mEnvironment.setNoEmit(false);
    mEnvironment.getMessageList(messages);
    EXPECT_TRUE(messages.empty());
}

TEST_F(EvaluationEnvironmentTest, PlayAreaCodesNameTheSlotTheyFill)
{
    // Pairs each code with the getter of the slot it should fill. The getters differ in name only,
    // so the lambdas bring them to one signature.
    const std::vector<std::pair<int32_t, std::function<PlayElement*(EvaluationEnvironment&)>>> playAreaSlots = {
        {1, [](EvaluationEnvironment& e) { return e.getTarget(); }},
        {2, [](EvaluationEnvironment& e) { return e.getTarget2(); }},
        {48, [](EvaluationEnvironment& e) { return e.getDynamicCard(); }},
        {55, [](EvaluationEnvironment& e) { return e.getDynamicCard2(); }},
        {1058, [](EvaluationEnvironment& e) { return e.getTarget3(); }},
        {1059, [](EvaluationEnvironment& e) { return e.getTarget4(); }},
    };
    for (const auto& [code, slot] : playAreaSlots) {
        // A fresh environment for each code means that the slot cannot have been filled by an
        // earlier one.
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        environment.SetTargetFromPlayAreaTarget(code, mCards[0]->getElementID());
        EXPECT_EQ(slot(environment), mCards[0]) << "code " << code;
    }
    mGame.generalLog(true);
    // An unlisted code leaves the target empty and is reported in the log together with the
    // element id.
    mEnvironment.SetTargetFromPlayAreaTarget(6, mCards[0]->getElementID());
    EXPECT_EQ(mEnvironment.getTarget(), nullptr);
    EXPECT_EQ(mGame.generalLog(), "SetTargetFromPlayAreaTarget: 6, 200006\nUNKNOWN target!\n");
}

TEST_F(EvaluationEnvironmentTest, NextTargetWalksTheTargetListToItsEnd)
{
    mEnvironment.setTarget1CardList(mCards);
    // The first call already moves to the second card, since the walk counts the first one as
    // current.
    EXPECT_EQ(mEnvironment.nextTarget(), mCards[1]);
    EXPECT_EQ(mEnvironment.nextTarget(), mCards[2]);
    EXPECT_EQ(mEnvironment.nextTarget(), nullptr);
    EXPECT_EQ(mEnvironment.getTarget(), nullptr);
    // The walk keeps its own position. Setting the target back to the first card does not restart
    // it, and the next call clears the target again.
    mEnvironment.setTarget(mCards[0]);
    EXPECT_EQ(mEnvironment.nextTarget(), nullptr);
    EXPECT_EQ(mEnvironment.getTarget(), nullptr);
}

TEST_F(EvaluationEnvironmentTest, WithEnterStateTheTargetIsTheCurrentSelection)
{
    mEnvironment.setWithEnterState(true);
    mGame.mSelected = mCards[1]->getElementID();
    // The call that asks for a selection returns null even though it fills the target; the caller
    // has to read the target afterwards or call again.
    EXPECT_EQ(mEnvironment.getTargetWithEnterState(), nullptr);
    EXPECT_EQ(mEnvironment.getTarget(), mCards[1]);
    EXPECT_TRUE(mEnvironment.getTargetRequested());
    EXPECT_FALSE(mEnvironment.getTargetMissing());
    EXPECT_EQ(mGame.generalLog(), "getTargetWithEnterState:: 1\nNot getting target\nReturning NULL\n");

    // A target already set is kept without asking for one.
    mEnvironment.setTargetRequested(false);
    EXPECT_EQ(mEnvironment.getTargetWithEnterState(), mCards[1]);
    EXPECT_FALSE(mEnvironment.getTargetRequested());

    // A selection of 0 means that nothing was chosen: the request then marks the target as
    // missing. The second target has a selection and a flag of its own.
    mGame.mSelected = 0;
    mGame.mSelected2 = 0;
    EvaluationEnvironment missing;
    missing.setGame(&mGame);
    missing.setWithEnterState(true);
    // The WithText form passes its text id on to the game's prompt.
    EXPECT_EQ(missing.getTargetWithEnterStateWithText(41), nullptr);
    EXPECT_EQ(mGame.mPromptText, 41);
    EXPECT_TRUE(missing.getTargetMissing());
    EXPECT_EQ(missing.getTarget2WithEnterState(), nullptr);
    EXPECT_TRUE(missing.getTarget2Missing());

    // An earlier miss does not block a later request: once a second card is selected, the next
    // call fills the slot.
    mGame.mSelected2 = mCards[2]->getElementID();
    EXPECT_EQ(missing.getTarget2WithEnterStateWithText(42), nullptr);
    EXPECT_EQ(missing.getTarget2(), mCards[2]);
    EXPECT_EQ(mGame.mPromptText, 42);
}

TEST_F(EvaluationEnvironmentTest, TheOriginCardDefaultsToTheCardOfTheActionBeingResolved)
{
    mGame.mActionCardID = mCards[2]->getElementID();
    EXPECT_EQ(mEnvironment.getOriginCard(), mCards[2]);
    // The first read stored card 2 as the origin, so a later change of the action's card no longer
    // matters.
    mGame.mActionCardID = mCards[0]->getElementID();
    EXPECT_EQ(mEnvironment.getOriginCard(), mCards[2]);

    // A game whose turn has no state machine has nothing to tell.
    Game plain;
    EvaluationEnvironment environment;
    environment.setGame(&plain);
    EXPECT_HV_ASSERT(environment.getOriginCard(), "mCurrentTurn");
    // The default needs a turn and then a state machine on it. Each missing link has its own
    // assertion, so the turn is added between the two checks.
    plain.setCurrentTurn(new GameTurn);
    EXPECT_HV_ASSERT(environment.getOriginCard(), "mCurrentTurn->getCurrentStateMachine()");
}

TEST_F(EvaluationEnvironmentTest, ArchiveRoundTripKeepsEveryStoredField)
{
    mEnvironment.setOriginCard(mCards[0]);
    mEnvironment.setTarget(mCards[1]);
    mEnvironment.setTarget2(mCards[2]);
    mEnvironment.setPlayer(mGame.getPlayer(2));
    mEnvironment.setCurrentEvaluationState(1);
    mEnvironment.addMessagePart("%1", "Ann");
    mEnvironment.addMessage("shown");
    // The list is given out of card order, so a reader that sorted or rebuilt it would be caught.
    mEnvironment.setTarget1CardList({mCards[2], mCards[0]});
    mEnvironment.setTarget2CardList({mCards[1]});
    ValueData precondition;
    precondition.setInteger(6);
    mEnvironment.setPreconditionValue(precondition);
    mEnvironment.setCustomNumber(8);
    mEnvironment.setForce(true);
    mEnvironment.enableCountTracing();
    // The trace is left open on purpose, so that there is a depth other than zero to store; it
    // reads back as 4.
    mEnvironment.traceBegin("(open");

    BinaryStream stream;
    mEnvironment.convertComponentToData(stream);
    EvaluationEnvironment read;
    // Reading replaces the keys instead of merging them, so this one must be gone afterwards.
    read.setBool(kNoEmitKey, true);
    ASSERT_TRUE(read.reconstructComponentFromData(stream));
    EXPECT_FALSE(stream.hasMoreData());
    // The game was not set on this environment. It is found through the stored game id, which
    // works only while that game exists.
    EXPECT_EQ(read.getGame(), &mGame);
    EXPECT_EQ(read.getOriginCard(), mCards[0]);
    EXPECT_EQ(read.getTarget(), mCards[1]);
    EXPECT_EQ(read.getTarget2(), mCards[2]);
    EXPECT_EQ(read.getPlayer(), mGame.getPlayer(2));
    EXPECT_EQ(read.getCurrentEvaluationState(), 1);
    EXPECT_EQ(read.getMessageParts(), mEnvironment.getMessageParts());
    EXPECT_EQ(read.getTarget1CardList(), (CardList{mCards[2], mCards[0]}));
    EXPECT_EQ(read.getTarget2CardList(), (CardList{mCards[1]}));
    EXPECT_EQ(read.getPreconditionValue()->getValueAsInteger(), 6);
    EXPECT_EQ(read.getCustomNumber(), 8);
    EXPECT_TRUE(read.getForce());
    EXPECT_FALSE(read.hasKey(kNoEmitKey));
    EXPECT_EQ(read.getDepth(), 4);
    std::vector<std::string> messages;
    read.getMessageList(messages);
    EXPECT_EQ(messages, (std::vector<std::string>{"shown"}));

    BinaryStream again;
    read.convertComponentToData(again);
    // Writing the result again must give the same bytes, which also covers stored fields that have
    // no check above.
    EXPECT_EQ(bytesOf(again), bytesOf(stream));
}

TEST_F(EvaluationEnvironmentTest, AnEventEnvironmentIsStoredAsAPlainOne)
{
    EventEnvironment event;
    // The cast gives both pointers the same type, which the braced list needs in order to deduce
    // its element type.
    for (EvaluationEnvironment* environment : {static_cast<EvaluationEnvironment*>(&event), &mEnvironment}) {
        environment->setGame(&mGame);
        environment->setOriginCard(mCards[0]);
        environment->setPlayer(mGame.getPlayer(1));
        environment->setCustomNumber(3);
    }
    EXPECT_EQ(event.getClassID(), EvaluationEnvironment::kClassID);
    EXPECT_EQ(event.getClassName(), "EvaluationEnvironment");
    BinaryStream eventBytes;
    event.convertComponentToData(eventBytes);
    BinaryStream plainBytes;
    mEnvironment.convertComponentToData(plainBytes);
    // Both kinds share the class id and the byte layout, so either can read what the other wrote.
    EXPECT_EQ(bytesOf(eventBytes), bytesOf(plainBytes));
    EventEnvironment read;
    ASSERT_TRUE(read.reconstructComponentFromData(plainBytes));
    EXPECT_EQ(read.getOriginCard(), mCards[0]);
    EXPECT_EQ(read.getCustomNumber(), 3);
}

TEST_F(EvaluationEnvironmentTest, AStoredEnvironmentMustResolveInItsGame)
{
    mEnvironment.setPlayer(mGame.getPlayer(2));
    BinaryStream withPlayer;
    mEnvironment.convertComponentToData(withPlayer);
    std::vector<uint8_t> bytes = bytesOf(withPlayer);
    // Class id and version (two bytes each), game id, three element ids, then
    // the player id 2.
    ASSERT_EQ(bytes[8], 0x02);
    // Bytes 0 to 3 are the header, 4 the game id and 5 to 7 the element ids, which puts the player
    // at 8. The game has two players, so 5 cannot be resolved. The assertion before this guards
    // the offset should the layout change.
    bytes[8] = 0x05;
    BinaryStream unknownPlayer;
    unknownPlayer.setData(bytes.data(), static_cast<int32_t>(bytes.size()));
    EvaluationEnvironment read;
    EXPECT_HV_ASSERT(read.reconstructComponentFromData(unknownPlayer), "false");

    // The player is cleared so that the card is the only reference left that can fail.
    mEnvironment.setPlayer(nullptr);
    mEnvironment.setTarget1CardList({mCards[0]});
    BinaryStream withCard;
    mEnvironment.convertComponentToData(withCard);
    // The card is deleted between writing and reading. Unlike a getter, which skips a vanished
    // card, reading an archive treats it as an error.
    delete mCards[0];
    EXPECT_HV_ASSERT(read.reconstructComponentFromData(withCard), "false");

    BinaryStream foreign;
    // A value's class header is valid in itself but belongs to another class, so the read is
    // refused.
    ValueData().convertComponentToData(foreign);
    EXPECT_HV_ASSERT(read.reconstructComponentFromData(foreign), "false");

    EvaluationEnvironment unbound;
    BinaryStream nothing;
    EXPECT_HV_ASSERT(unbound.convertComponentToData(nothing), "mGame");
}

TEST(EvaluationEnvironmentGameTest, AStoredEnvironmentOfAGameThatIsGoneCannotBeRead)
{
    TemporaryLogDirectory logs;
    BinaryStream stream;
    {
        // The inner scope ends the game before the read, so its id 31 no longer leads anywhere.
        // The environment is declared after the game and therefore goes first.
        RulesTestGame game;
        game.setGameID(31);
        EvaluationEnvironment environment;
        environment.setGame(&game);
        environment.convertComponentToData(stream);
    }
    EvaluationEnvironment read;
    EXPECT_HV_ASSERT(read.reconstructComponentFromData(stream), "mGame");
    EXPECT_EQ(logs.read("hv_error.log"), "couldn't get game for gameID: 31\n");
}

TEST_F(EvaluationEnvironmentTest, ProducedCommandsResolveAndDeleteByElementID)
{
    auto* kept = new CommandObject;
    kept->addToGame(&mGame);
    auto* gone = new CommandObject;
    gone->addToGame(&mGame);
    // State 1 files commands as costs, and state 2 further down files them as effects.
    mEnvironment.setCurrentEvaluationState(1);
    mEnvironment.addCommandObject(kept);
    mEnvironment.addCommandObject(gone);
    // The same command is filed twice and must come back twice, while the deleted one between them
    // is skipped.
    mEnvironment.addCommandObject(kept);
    delete gone;
    CommandObjectList costs;
    mEnvironment.getCostCommandObjects(costs);
    EXPECT_EQ(costs, (CommandObjectList{kept, kept}));

    // The id is taken beforehand because the command is deleted by the next call. Its second entry
    // in the list then resolves to nothing.
    const int32_t keptID = kept->getElementID();
    mEnvironment.deleteCostCommandObjects();
    EXPECT_EQ(mGame.getPlayElement(keptID), nullptr);
    mEnvironment.getCostCommandObjects(costs);
    EXPECT_TRUE(costs.empty());

    mEnvironment.setCurrentEvaluationState(2);
    auto* effect = new CommandObject;
    effect->addToGame(&mGame);
    mEnvironment.addCommandObject(effect);
    // Clearing only forgets the ids. Unlike the delete call above, it leaves the command in the
    // game.
    mEnvironment.clearEffectCommandObjects();
    mEnvironment.getEffectCommandObjects(costs);
    EXPECT_TRUE(costs.empty());
    EXPECT_EQ(mGame.getPlayElement(effect->getElementID()), effect);
}
TEST_F(EvaluationEnvironmentTest, CommandObjectsAreFiledByEvaluationState)
{
    auto* command = new CommandObject;
    command->addToGame(&mGame);
    mGame.generalLog(true);
    struct Case {
        int32_t state;
        size_t costs;
        size_t effects;
    };
    // State 1 files the command as a cost, 2 and 3 as an effect. The one command serves all three
    // environments, as filing it records only its id.
    for (const Case& fileCase : {Case{1, 1, 0}, Case{2, 0, 1}, Case{3, 0, 1}}) {
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        environment.setCurrentEvaluationState(fileCase.state);
        environment.addCommandObject(command);
        CommandObjectList costs;
        CommandObjectList effects;
        environment.getCostCommandObjects(costs);
        environment.getEffectCommandObjects(effects);
        EXPECT_EQ(costs.size(), fileCase.costs) << "state " << fileCase.state;
        EXPECT_EQ(effects.size(), fileCase.effects) << "state " << fileCase.state;
    }
    EXPECT_EQ(mGame.generalLog(),
              "Adding cost CommandObject command\nAdding effect CommandObject command\n"
              "Adding effect CommandObject command\n");

    EXPECT_HV_ASSERT(mEnvironment.addCommandObject(nullptr), "commandObject");
    // This environment is still in state 0, which belongs to neither list. The expected text is
    // the asserted expression with its placeholders unfilled; the error log checked below has the
    // name and sizes put in.
    EXPECT_HV_ASSERT(mEnvironment.addCommandObject(command),
                     "!\"Invalid state in EvaluationEnvironment::addCommandObject, CommandObject name: %s, cost "
                     "objects size: %d, effect objects size\"");
    // The game records each assertion in its logs as well.
    const std::string generalLog = mGame.generalLog();
    // Searching backwards from position 0 can match only at the start, so this checks that the log
    // begins with the three filings followed by the first error.
    EXPECT_EQ(generalLog.rfind("Adding cost CommandObject command\nAdding effect CommandObject command\n"
                               "Adding effect CommandObject command\nERROR: ",
                               0),
              0u);
    EXPECT_NE(generalLog.find("\ngot to addCommandObject with no currentEvaluation Environment.\nERROR: "),
              std::string::npos);
    EXPECT_NE(mLogs.read("hv_error.log")
                  .find("\nInvalid state in EvaluationEnvironment::addCommandObject, CommandObject "
                        "name: CommandObject, cost objects size: 0, effect objects size 0\nERROR: "),
              std::string::npos);
}
