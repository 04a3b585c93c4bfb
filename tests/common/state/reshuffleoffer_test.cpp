/*
 * Puts the yes-or-no reshuffle offer to player 2 and checks what is shown, whose answer is taken,
 * what goes to the other seats and how the offer is stored. The fixture stacks a phase state on
 * the bottom state and the offer on the phase, so the dialog the offer asks for lands in the
 * phase, where a test can read it. Presses go in through the game, and their effect is read from
 * the machine's current state, the two piles, the outgoing queues and the log. An offer still open
 * has to be answered before its test ends.
 */
#include "common/state/playstatefixture.h"
#include "common/state/stackbalance.h"
#include "common/state/storedstate.h"

#include "common/command/movingcard.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/state/reshufflestate.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The phase below the offer: it shows the dialogs the states above hand it
// and notes the last one.
class OfferPhaseState : public StateMachineState
{
public:
    explicit OfferPhaseState(StateMachine* machine) : StateMachineState(machine) { setStateName("OfferPhaseState"); }

    bool enterState() override { return createEnvironment(); }
    bool restoreState() override { return true; }
    bool leaveState() override
    {
        // Takes off the environment that enterState made, so the phase leaves the environment
        // stack as it found it.
        mMachine->popEnvironment();
        return true;
    }
    void showPhaseDialog(int32_t playerID, const std::string& phaseName, const std::string& dialogText,
                         const std::string& button1, const std::string& button2,
                         const std::string& waitText) override
    {
        // Six texts in a fixed order, the player id turned into text first. Each dialog replaces
        // the one before.
        mShown = {std::to_string(playerID), phaseName, dialogText, button1, button2, waitText};
    }

    std::vector<std::string> mShown;
};

// Player 2 is asked; two cards lie in the discard pile, one in the deck.
class ReshuffleOfferTest : public PlayStateTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since it makes the players and the machine used below.
        PlayStateTest::SetUp();
        mGame.seedRandomSource(3);
        mPhase = new OfferPhaseState(mMachine);
        mMachine->pushState(mPhase);
        PlayerPlayArea* area = mGame.getPlayer(2)->getPlayArea();
        mDeck = area->getDrawDeck();
        mDiscardPile = area->getDiscardPile();
        for (int32_t number = 0; number < 3; ++number) {
            Card* card = addMovingCard(&mGame, 2, 1000200 + number);
            // Number 0 goes to the deck, numbers 1 and 2 to the discard pile, so mCards[0] is the
            // deck's card.
            card->moveTo(number == 0 ? mDeck : mDiscardPile, kPlayAreaContainmentType);
            mCards.push_back(card);
        }
    }

    ReshuffleState* pushOffer()
    {
        // The map has to be on the machine before the push, because the offer learns from it whom
        // to ask. Naming player 2 while player 1 is active shows that the map decides and not the
        // turn.
        auto* map = new ReturnValueMap;
        map->setIntegerValue(kPlayerReturn, 2);
        mMachine->pushReturnValueMap(map);
        auto* offer = new ReshuffleState(mMachine);
        EXPECT_TRUE(mMachine->pushState(offer));
        return offer;
    }

    // Keeps the order in which the pile collects its cards, so comparing two lists catches a
    // changed order as well as a moved card.
    CardList cardsOf(PilePlayArea* pile) const
    {
        CardList cards;
        pile->collectAllCards(cards);
        return cards;
    }

    // The button presses queued for the other seats, taken out.
    std::vector<int32_t> sentButtons(int32_t playerID)
    {
        std::vector<int32_t> buttons;
        // Popping until null empties the queue. Each command is freed at the end of its round,
        // also those that are no button press and so add nothing to the result.
        while (GameCommand* command = mGame.popOutgoingCommand(playerID)) {
            std::unique_ptr<GameCommand> owned(command);
            if (auto* pressed = dynamic_cast<GameCommand_ButtonPressed*>(command))
                buttons.push_back(pressed->getButtonID());
        }
        return buttons;
    }

    OfferPhaseState* mPhase = nullptr;
    PilePlayArea* mDeck = nullptr;
    PilePlayArea* mDiscardPile = nullptr;
    CardList mCards;
};

} // namespace

TEST_F(ReshuffleOfferTest, TheAskedPlayerIsAskedYesOrNo)
{
    StackBalance balance(*mMachine);
    ReshuffleState* offer = pushOffer();
    EXPECT_EQ(mMachine->getCurrentState(), offer);
    EXPECT_EQ(offer->getAskedPlayerID(), 2);
    EXPECT_EQ(mPhase->mShown,
              (std::vector<std::string>{"2", "DRAW", "Would you like to reshuffle your discard pile into your draw deck?",
                                        "yes", "no", ""}));
    // The answer ends the offer, so the stacks are back to what balance noted before the push.
    EXPECT_TRUE(mGame.buttonPressed(2, ReshuffleState::kNoButton, false));
}

// Any button, or a texted yes or no whatever its button, ends the offer and
// goes to the other seats; the offer itself moves no card.
TEST_F(ReshuffleOfferTest, AnAnswerEndsTheOfferAndGoesToTheOtherSeats)
{
    struct AnswerCase {
        const char* name;
        bool serverMode;
        int32_t buttonID;
        const char* text;
    };
    // A null text stands for a plain press. The last row sets the text against the button: "no"
    // with the yes button ends the offer too, and the id of the yes button is what goes out.
    const AnswerCase cases[] = {
        {"no by button", true, ReshuffleState::kNoButton, nullptr},
        {"no by text", true, ReshuffleState::kNoButton, "no"},
        {"yes by button on the authority", true, ReshuffleState::kYesButton, nullptr},
        {"yes by text on a client", false, ReshuffleState::kYesButton, "yes"},
        {"a button not shown", true, 3, nullptr},
        {"no by text on the yes button", false, ReshuffleState::kYesButton, "no"},
    };
    // Both piles are noted once, before the first case, because even a yes must leave them alone.
    const CardList deck = cardsOf(mDeck);
    const CardList discarded = cardsOf(mDiscardPile);
    for (const AnswerCase& answer : cases) {
        SCOPED_TRACE(answer.name);
        mGame.setServerMode(answer.serverMode);
        StackBalance balance(*mMachine);
        pushOffer();
        EXPECT_TRUE(answer.text ? mGame.buttonPressedWithText(2, answer.buttonID, answer.text)
                                : mGame.buttonPressed(2, answer.buttonID, false));
        EXPECT_EQ(mMachine->getCurrentState(), mPhase);
        EXPECT_EQ(cardsOf(mDeck), deck);
        EXPECT_EQ(cardsOf(mDiscardPile), discarded);
        // With server mode on, player 2's press is expected in seat 1's queue; with it off, in
        // queue 2. So "yes by text on a client" looks in queue 2 for the yes button alone.
        const int32_t seat = answer.serverMode ? 1 : 2;
        EXPECT_EQ(sentButtons(seat), (std::vector<int32_t>{answer.buttonID}));
        // Clears what is still queued, so the next case finds just its own press.
        mGame.discardOutgoingCommands(0);
    }
}

// Other players and texts that are neither yes nor no are refused, and the
// offer stays.
TEST_F(ReshuffleOfferTest, OnlyTheAskedPlayersYesOrNoIsTaken)
{
    StackBalance balance(*mMachine);
    ReshuffleState* offer = pushOffer();
    // Empties the log, because the comparison below is exact and would trip over lines written by
    // the push.
    mGame.generalLog(true);
    expectStacksBalanced(*mMachine, [&] {
        // Three refusals: the wrong player, the right player with a wrong text, and the wrong
        // player with a text that would be valid from player 2.
        EXPECT_FALSE(mGame.buttonPressed(1, ReshuffleState::kYesButton, false));
        EXPECT_FALSE(mGame.buttonPressedWithText(2, ReshuffleState::kYesButton, "maybe"));
        EXPECT_FALSE(mGame.buttonPressedWithText(1, ReshuffleState::kNoButton, "no"));
    });
    // Refused with nothing else: the log holds the inputs and the traces.
    EXPECT_EQ(mGame.generalLog(), "buttonPressed\t1\t1\nReshuffleState::buttonPressed\n"
                                  "buttonPressedWithText\t2\t1\tmaybe\nReshuffleState::buttonPressedWithString\n"
                                  "buttonPressedWithText\t1\t2\tno\nReshuffleState::buttonPressedWithString\n");
    EXPECT_EQ(mMachine->getCurrentState(), offer);
    EXPECT_EQ(cardsOf(mDiscardPile).size(), 2u);
    EXPECT_TRUE(mGame.getOutgoingCommands(1).empty());
    EXPECT_TRUE(mGame.buttonPressed(2, ReshuffleState::kNoButton, false));
}

// The stored form: the cancellable part under the offer's headers, then the
// other player's text.
TEST_F(ReshuffleOfferTest, AStoredOfferReadsBack)
{
    ReshuffleState* offer = pushOffer();
    BinaryStream base;
    // The qualified call writes just the inherited part, so the expected bytes follow that part if
    // its form changes and this test pins only what the offer puts around it.
    offer->CancellableStateMachineState::convertComponentToData(base);
    std::vector<uint8_t> expected = {0x26, 0x13, 0x01};
    const std::vector<uint8_t> basePart = bytesOf(base);
    expected.insert(expected.end(), basePart.begin(), basePart.end());
    expected.insert(expected.end(), {0x00, 0x00});
    EXPECT_EQ(archiveBytes(*offer), expected);

    bool read = false;
    std::vector<uint8_t> rewritten;
    auto restored = readStoredState<ReshuffleState>(mMachine, ReshuffleState::kClassID, expected, read, &rewritten);
    ASSERT_TRUE(read);
    EXPECT_EQ(restored->getAskedPlayerID(), 2);
    EXPECT_EQ(rewritten, expected);
    // One byte short, the reading has to fail. The flag is still true from the full reading, so a
    // false can come only from this one.
    readStoredState<ReshuffleState>(mMachine, ReshuffleState::kClassID,
                                    std::vector<uint8_t>(expected.begin(), expected.end() - 1), read);
    EXPECT_FALSE(read);
    EXPECT_TRUE(mGame.buttonPressed(2, ReshuffleState::kNoButton, false));
}
