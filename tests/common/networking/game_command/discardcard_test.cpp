/*
 * Covers the report that a player discarded a card: its archived form, what executing it does on
 * the receiving side, and when the authority sends it. The fixture keeps a card without a face in
 * player 1's draw deck, and report() builds the message that reveals it. Executing the message
 * gives the card its face, moves it to the discard pile, shows a text suited to the local seat and
 * passes one input to the recording state on the turn's machine. The last test goes the other way,
 * from a discard command to the seats' outgoing queues.
 */
#include "gamecommandfixture.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/command/commandobject_discard.h"
#include "common/command/commandresult.h"
#include "common/game/containmenttype.h"
#include "common/game/gameturn.h"
#include "common/game/recordingstate.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_discardcard.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A card that goes where it is moved, as the game layer's cards do; its
// discard hook, like theirs, moves nothing.
class DiscardedCard : public Card
{
public:
    // Moves at once and ignores the mode, so that a test can read the card's new place from its
    // containing element straight after the command has run.
    bool moveHook(PlayElement* element, int32_t mode) override
    {
        moveTo(element, kPlayAreaContainmentType);
        return true;
    }
};

// Match 9 of players 1 (account 501) and 2 (account 502) and observer 10,
// whose turn's machine records the input; player 1's card lies hidden in its draw deck.
class DiscardCardTest : public GameCommandTest
{
protected:
    void SetUp() override
    {
        GameCommandTest::SetUp();
        mPlayer->setAccountID(501);
        mGame.addPlayer(new Player);
        mGame.getPlayer(2)->setAccountID(502);
        mGame.addObserver(10);
        // The turn needs its game and the game its turn before the machine is used. The recording
        // state is put on top so that it receives the inputs the command sends.
        auto* turn = new GameTurn;
        turn->setGame(&mGame);
        mGame.setCurrentTurn(turn);
        mMachine = turn->createStateMachine();
        mState = new InputRecordingState(mMachine);
        mMachine->pushState(mState);
        // No archetype is set, which is what makes the card's face unknown on this side. Its
        // element id, 100007, follows the 100006 of the fixture's own card, and the expected texts
        // rely on that number.
        mHidden = new DiscardedCard;
        mHidden->addCardToGameForPlayer(&mGame, 1);
        mHidden->moveTo(drawDeck(), kPlayAreaContainmentType);
    }

    PilePlayArea* drawDeck() const { return mPlayer->getPlayArea()->getDrawDeck(); }
    PilePlayArea* discardPile() const { return mPlayer->getPlayArea()->getDiscardPile(); }

    // The authority's report that player 1 discarded the hidden card, which
    // is a Scout; this side does not know its face.
    std::unique_ptr<GameCommand_DiscardCard> report(bool costEffect = false)
    {
        auto command = std::make_unique<GameCommand_DiscardCard>(&mGame);
        command->setPlayerID(1);
        // setupCard asserts that the card has a face, so the card borrows the Scout's archetype
        // just for that call. Clearing it afterwards makes the card unknown again, also when an
        // earlier execute had already revealed it.
        mHidden->setArchetypeID(mCard->getArchetypeID());
        command->setupCard(mHidden);
        mHidden->clearArchetype();
        command->setCostEffect(costEffect);
        return command;
    }

    // Writes the id in the stream's own encoding, so that the same bytes can be searched for
    // inside an archived command.
    static std::vector<uint8_t> idBytes(int32_t id)
    {
        BinaryStream stream;
        stream.writeInt(id);
        return bytesOf(stream);
    }

    // The texts shown on this side, taken out of the display queue.
    std::vector<std::string> takeTexts()
    {
        // Taking the actions empties the whole queue, so actions of other types are dropped here
        // as well and a second call returns only what was shown since.
        std::vector<std::string> texts;
        for (const std::unique_ptr<DisplayAction>& action : takeDisplayActions()) {
            if (action->getType() == kTextDisplayAction)
                texts.push_back(action->getArg(1).getValueAsString());
        }
        return texts;
    }

    static constexpr int32_t kTextDisplayAction = 105;
    StateMachine* mMachine = nullptr;
    InputRecordingState* mState = nullptr;
    DiscardedCard* mHidden = nullptr;
};

TEST_F(DiscardCardTest, TheReportIsArchivedWithTheCardItsFaceAndTheCostFlag)
{
    GameCommand_DiscardCard command(&mGame);
    command.setPlayerID(1);
    command.setTimeStamp(7, 1);
    command.setupCard(mCard);
    command.setCostEffect(true);
    // The prefix is set to show that it is not archived: the expected bytes have no place for it,
    // and both the command read back and the clone return an empty one. It is missing from the
    // described text too.
    command.setMessagePrefix("Ambush");
    const std::vector<uint8_t> expected = {
        0x22, 0x08, 0x02, 0x22, 0x08, 0x02, 0x22, 0x08, 0x02, // class id 130, version 2, three times
        0x01,                                                 // PlayerID
        0x09,                                                 // GameID
        0x07, 0x01,                                           // TimeStamp, low half then high half
        0x02, 0x03, 0x28, 0x02, 0x05, 0x0c,                   // time used: 3 -> 40, 5 -> 12
        0x46, 0x6a, 0x18,                                     // card 100006
        0x4c, 0x24, 0xf4, 0x00,                               // archetype 1000012, second value 0
        0x01,                                                 // cost effect
    };
    EXPECT_EQ(archiveBytes(command), expected);

    bool complete = false;
    std::unique_ptr<GameCommand> read = readBack(expected, complete);
    ASSERT_TRUE(complete);
    auto& discard = dynamic_cast<GameCommand_DiscardCard&>(*read);
    EXPECT_EQ(discard.getCardID(), 100006);
    EXPECT_TRUE(discard.getCostEffect());
    EXPECT_EQ(discard.getMessagePrefix(), "");
    std::unique_ptr<NetworkCommand> clone(command.clone());
    EXPECT_EQ(archiveBytes(*clone), expected);
    EXPECT_EQ(dynamic_cast<GameCommand_DiscardCard&>(*clone).getMessagePrefix(), "");

    std::string text;
    command.describe(text);
    EXPECT_EQ(text, "Discard Card Game Command\nGameID: 9\nPlayerID: 1\nCard ID: 100006\n"
                    "Instance ID: 1000012, 0\nCost Effect: 1\n");
}

TEST_F(DiscardCardTest, OnlyACardWithElementAndFaceCanBeReported)
{
    GameCommand_DiscardCard command(&mGame);
    // The first call has no card at all; the second has a card with an element id but no
    // archetype, so the first half of its instance id fails the assertion.
    EXPECT_HV_ASSERT(command.setupCard(nullptr), "card");
    EXPECT_HV_ASSERT(command.setupCard(mHidden), "mPropertyInstanceID.first");
}

TEST_F(DiscardCardTest, TheCardBecomesKnownIsDiscardedAndEverySeatIsToldOnce)
{
    // The link in the text carries the element id, so the id is checked before the table of
    // expected texts is used.
    const std::string scout = "<cardtitle cardid=\"card|100007\">Scout</cardtitle>";
    ASSERT_EQ(mHidden->getElementID(), 100007);
    // The local seat chooses the wording: player 1 reads "You discard", while player 2 and
    // observer 10 read the account's name, or "Player 501" when the name is empty. A name such as
    // "Ann %2" must come out unchanged, so text that has been put in is not searched for
    // placeholders again.
    const struct {
        int32_t localPlayerID;
        const char* prefix;
        const char* accountName;
        std::vector<std::string> texts;
    } cases[] = {
        {1, "", "", {"You discard " + scout + "."}},
        {2, "", "", {"Player 501 discards " + scout + "."}},
        {10, "", "", {"Player 501 discards " + scout + "."}},
        {1, "Ambush", "", {"Ambush: You discard " + scout + "."}},
        {2, "Ambush", "", {"Ambush: Player 501 discards " + scout + "."}},
        // A name with brackets opens no tag in the text.
        {2, "", "<b>Ann", {"&lt;b&gt;Ann discards " + scout + "."}},
        // A name or a prefix that reads like a placeholder is shown as it
        // stands.
        {2, "", "Ann %2", {"Ann %2 discards " + scout + "."}},
        {1, "Ambush %2", "", {"Ambush %2: You discard " + scout + "."}},
        {2, "Ambush %2", "Ann %3", {"Ambush %2: Ann %3 discards " + scout + "."}},
    };
    for (const auto& seat : cases) {
        SCOPED_TRACE(testing::Message() << "seat " << seat.localPlayerID << ", prefix " << seat.prefix);
        // The registry is one shared instance, so the name is set on every row, even to an empty
        // one. Otherwise "Ann %2" from one row would still be there in the next, which expects
        // "You discard".
        AccountRegistry::instance()->findOrCreate(501)->setName(seat.accountName);
        // The row before left the card in the discard pile. It goes back to the draw deck, and the
        // queue is emptied so that takeTexts returns only what this row's command shows.
        mHidden->moveTo(drawDeck(), kPlayAreaContainmentType);
        takeDisplayActions();
        mGame.setMyPlayerID(seat.localPlayerID);
        std::unique_ptr<GameCommand_DiscardCard> command = report();
        command->setMessagePrefix(seat.prefix);
        EXPECT_TRUE(command->execute());
        EXPECT_EQ(mHidden->getArchetypeID(), mCard->getArchetypeID());
        EXPECT_EQ(mHidden->getContainingElement(), discardPile());
        EXPECT_EQ(takeTexts(), seat.texts);
        // One input is expected whichever seat is local. It names player 1, who discarded, and not
        // the local player.
        EXPECT_EQ(mState->mInputs, (std::vector<std::string>{"cardIntroduced 1 100007"}));
        // The state keeps its inputs from row to row, so without this the second row would find
        // two.
        mState->mInputs.clear();
    }
}

TEST_F(DiscardCardTest, ACostDiscardNamesTheCardInTheCurrentEnvironmentWhenThereIsOne)
{
    // A cost card is recorded only when both conditions hold: 1 for a cost discard with an
    // environment, 0 when either is missing. The card reaches the discard pile in all three rows.
    const struct {
        bool costEffect;
        bool environment;
        size_t costCards;
    } cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}};
    for (const auto& discard : cases) {
        SCOPED_TRACE(testing::Message() << "cost " << discard.costEffect << ", environment " << discard.environment);
        // Takes off whatever environment is on the machine, including the one pushed in the row
        // before, so that each row starts with none. A popped environment belongs to the caller,
        // who deletes it.
        while (mMachine->getCurrentEnvironment())
            delete mMachine->popEnvironment();
        // Created on every row, even when it is not pushed, so that its cost cards can be read in
        // each case.
        auto* environment = new EvaluationEnvironment;
        environment->setGame(&mGame);
        if (discard.environment)
            mMachine->pushEnvironment(environment);
        mHidden->moveTo(drawDeck(), kPlayAreaContainmentType);
        EXPECT_TRUE(report(discard.costEffect)->execute());
        EXPECT_EQ(mHidden->getContainingElement(), discardPile());
        CardList costCards;
        environment->getCostCards(costCards);
        EXPECT_EQ(costCards.size(), discard.costCards);
        // An environment that was not pushed still belongs to the test. A pushed one is left on
        // the machine and must not be deleted here.
        if (!discard.environment)
            delete environment;
    }
}

TEST_F(DiscardCardTest, AnUnknownCardIsAnErrorAndIsCreatedUnderItsId)
{
    GameCommand_DiscardCard command(&mGame);
    command.setPlayerID(2);
    // A second game supplies a card whose id is not in use in mGame. The five cards added first
    // move the id past those this side has given out, and the assertion below confirms that
    // nothing is found under it.
    RulesTestGame authority;
    authority.addPlayer(new Player);
    authority.addPlayer(new Player);
    for (int32_t count = 0; count < 5; ++count)
        authority.addCard(2);
    Card* unknown = authority.addCard(2);
    unknown->setArchetypeID(mCard->getArchetypeID());
    command.setupCard(unknown);
    ASSERT_EQ(mGame.getPlayElement(command.getCardID()), nullptr);

    // The result is true although the card was missing: the command creates it for player 2 under
    // the reported id and with the reported face. The error is still logged and the game is over
    // afterwards.
    EXPECT_TRUE(command.execute());
    auto* created = dynamic_cast<Card*>(mGame.getPlayElement(command.getCardID()));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->getPlayerID(), 2);
    EXPECT_EQ(created->getArchetypeID(), mCard->getArchetypeID());
    EXPECT_NE(mLogs.read("hv_error.log").find("getOrCreateCardForForcedID"), std::string::npos);
    EXPECT_TRUE(mGame.isGameOver());
}

TEST_F(DiscardCardTest, AReportNamingNoCardOrNoPlayerFailsItsAssertions)
{
    std::unique_ptr<GameCommand_DiscardCard> command = report();
    // Player 0 fails the check of the id itself, whereas 7 passes it and fails when no such player
    // is found.
    command->setPlayerID(0);
    EXPECT_HV_ASSERT(command->execute(), "mPlayerID");
    command->setPlayerID(7);
    EXPECT_HV_ASSERT(command->execute(), "player");

    // An element that is not a card leaves nothing to discard.
    command->setPlayerID(1);
    // The report is archived and the card's id in it is overwritten with that of the discard pile,
    // an element that exists but is not a card. Both ids must encode to the same length, or the
    // fields after them would shift and the read would go wrong.
    BinaryStream stream;
    command->convertComponentToData(stream);
    std::vector<uint8_t> bytes = bytesOf(stream);
    const std::vector<uint8_t> hidden = idBytes(mHidden->getElementID());
    const std::vector<uint8_t> pile = idBytes(discardPile()->getElementID());
    ASSERT_EQ(hidden.size(), pile.size());
    const auto at = std::search(bytes.begin(), bytes.end(), hidden.begin(), hidden.end());
    ASSERT_NE(at, bytes.end());
    std::copy(pile.begin(), pile.end(), at);
    BinaryStream patched;
    load(patched, bytes);
    GameCommand_DiscardCard pileReport;
    // The read must succeed, which shows that the id is not checked until execute looks the card
    // up.
    ASSERT_TRUE(pileReport.reconstructComponentFromData(patched));
    EXPECT_HV_ASSERT(pileReport.execute(), "card");
}

// The authority's discard of a draw-deck card that nobody has seen tells
// every seat which card it was; a revealed card or a waiting side sends
// nothing.
TEST_F(DiscardCardTest, TheAuthorityReportsTheDiscardOfAHiddenCard)
{
    // Both conditions are needed for a report: the side must be the authority, and the card must
    // not be among the revealed ones. The second and third rows each change one of them.
    const struct {
        const char* name;
        bool authority;
        bool revealed;
        bool reported;
    } cases[] = {
        {"hidden, authority", true, false, true},
        {"revealed, authority", true, true, false},
        {"hidden, waiting side", false, false, false},
    };
    for (const auto& discard : cases) {
        SCOPED_TRACE(discard.name);
        mGame.setServerMode(discard.authority);
        // The authority knows the card's face, so the archetype stays set here, unlike in
        // report(). Mode and place are set again on every row because the game and the card are
        // shared by all of them.
        mHidden->setArchetypeID(mCard->getArchetypeID());
        mHidden->moveTo(drawDeck(), kPlayAreaContainmentType);
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        environment.setPlayer(mGame.getPlayer(2));
        environment.setOriginCard(mCard);
        environment.setTarget(mHidden);
        environment.setCurrentEvaluationState(1);
        // The card counts as seen when it is in this list, so the list is all that separates the
        // first row from the second.
        environment.setRevealedCards(discard.revealed ? CardList{mHidden} : CardList{});
        CommandObject_Discard command(&environment, CommandObject_Discard::kOrdinaryDiscard);
        CommandResult result;
        EXPECT_TRUE(command.doCommand(result));
        // The follow-up moves are never run, so the test has to delete them. Clearing the list
        // afterwards keeps the result from holding pointers to deleted commands.
        for (CommandObject* move : result.getFollowUpCommands())
            delete move;
        result.clearFollowUpCommands();
        for (int32_t seat : {1, 2, 10}) {
            SCOPED_TRACE(seat);
            std::unique_ptr<GameCommand> sent(mGame.popOutgoingCommand(seat));
            auto* reported = dynamic_cast<GameCommand_DiscardCard*>(sent.get());
            ASSERT_EQ(reported != nullptr, discard.reported);
            if (!reported)
                continue;
            // The report names player 2, the player of the environment, although the card lies in
            // player 1's draw deck.
            EXPECT_EQ(reported->getPlayerID(), 2);
            EXPECT_EQ(reported->getCardID(), mHidden->getElementID());
            EXPECT_EQ(reported->getPropertyInstanceID().first, mCard->getArchetypeID());
            EXPECT_TRUE(reported->getCostEffect());
            // An empty queue after one pop shows that the seat was told exactly once.
            EXPECT_EQ(mGame.peekOutgoingCommand(seat), nullptr);
        }
    }
}

} // namespace
