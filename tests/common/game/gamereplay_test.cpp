#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/property/deck.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "recordingstate.h"
#include "testsupport/logdirectory.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A small card game on a state that records its inputs: setting a deck up
// deals a card for each of the deck's entries face down into the draw deck,
// in deck order, and shuffles it; a button draws as many cards as its
// number from the top of the draw deck; playing a card from the hand
// discards it and shuffles the draw deck again. Every draw depends on the
// match's random numbers.
class ReplayDealingState : public InputRecordingState
{
public:
    using InputRecordingState::InputRecordingState;

    bool deckSetUpForPlayer(int32_t playerID) override
    {
        InputRecordingState::deckSetUpForPlayer(playerID);
        Player* player = getGame()->getPlayer(playerID);
        PilePlayArea* drawDeck = player->getPlayArea()->getDrawDeck();
        for (int32_t entry = 0; entry < player->getDeck()->getCardCount(); ++entry) {
            auto* card = new Card;
            card->addCardToGameForPlayer(getGame(), playerID);
            card->moveTo(drawDeck, kPlayAreaContainmentType);
        }
        return drawDeck->shuffle();
    }

    bool buttonPressed(int32_t playerID, int32_t count) override
    {
        InputRecordingState::buttonPressed(playerID, count);
        PlayerPlayArea* area = getGame()->getPlayer(playerID)->getPlayArea();
        for (int32_t drawn = 0; drawn < count && area->getDrawDeck()->getTopCard(); ++drawn)
            area->getDrawDeck()->getTopCard()->moveTo(area->getHand(), kPlayAreaContainmentType);
        return true;
    }

    bool cardPlayed(int32_t playerID, int32_t cardID) override
    {
        InputRecordingState::cardPlayed(playerID, cardID);
        PlayerPlayArea* area = getGame()->getPlayer(playerID)->getPlayArea();
        auto* card = dynamic_cast<Card*>(getGame()->getPlayElement(cardID));
        if (!card || card->getContainingElement() != area->getHand())
            return false;
        card->moveTo(area->getDiscardPile(), kPlayAreaContainmentType);
        return area->getDrawDeck()->shuffle();
    }
};

class ReplayTestTurn : public GameTurn
{
public:
    StateMachine* createStateMachine() override
    {
        StateMachine* machine = GameTurn::createStateMachine();
        machine->pushState(new ReplayDealingState(machine));
        return machine;
    }
};

// A standalone match of the small card game; as a game layer would, it
// ends the match when a player loses, the other one winning.
class ReplayTestGame : public Game
{
public:
    explicit ReplayTestGame(int32_t matchID)
    {
        setMatchID(matchID);
        setLoggingEnabled(true);
        setStandaloneGame(true);
    }

    GameTurn* createGameTurn() override { return new ReplayTestTurn; }
    void gameLostByPlayer(int32_t playerID, int32_t reason) override
    {
        Game::gameLostByPlayer(playerID, reason);
        for (const Player* player : getPlayers()) {
            if (player->getPlayerID() != playerID)
                gameWonByPlayer(player->getPlayerID());
        }
    }

    Card* topOfHand(int32_t playerID) { return getPlayer(playerID)->getPlayArea()->getHand()->getTopCard(); }
    // The inputs that reached the state of the first turn.
    const std::vector<std::string>& stateInputs()
    {
        return dynamic_cast<InputRecordingState&>(*getCurrentTurn()->getCurrentStateMachine()->getCurrentState())
            .mInputs;
    }
};

Deck* makeDeck(const std::string& deckID, int32_t firstArchetypeID)
{
    auto* deck = new Deck;
    deck->setDeckID(deckID);
    for (int32_t card = 0; card < 12; ++card)
        deck->addCard(firstArchetypeID + card);
    return deck;
}

std::string describePile(const char* name, PilePlayArea* pile)
{
    CardList cards;
    pile->collectAllCards(cards);
    std::string text = name;
    for (const Card* card : cards)
        text += " " + std::to_string(card->getElementID());
    return text + "\n";
}

// Where every card of the match lies, in pile order, and how it ended. The
// element ids of a player's cards count up in deck order.
std::string describeMatch(Game& game)
{
    std::string text;
    for (const Player* player : game.getPlayers()) {
        text += "player " + std::to_string(player->getPlayerID()) + " account " +
                std::to_string(player->getAccountID()) + " deck " + player->getDeckID() + "\n";
        PlayerPlayArea* area = player->getPlayArea();
        text += describePile("draw", area->getDrawDeck()) + describePile("hand", area->getHand()) +
                describePile("discard", area->getDiscardPile());
    }
    for (const auto& [accountID, result] : game.getWinMap())
        text += "account " + std::to_string(accountID) + " scores " + std::to_string(result) + "\n";
    text += "turn " + std::to_string(game.getCurrentTurn() ? game.getCurrentTurn()->getTurnNumber() : -1);
    text += game.isGameOver() ? " over" : " running";
    return text;
}

class GameReplayTest : public ::testing::Test
{
protected:
    // Plays a short match from a set-up with seed 0 through the entry
    // points and answers its command log.
    std::string playMatch()
    {
        mPlayed.setPlayerCount(2);
        mPlayed.setPlayerOrderData({2, 1});
        mPlayed.setOrderedAccountIDs({501, 502});
        EXPECT_TRUE(mPlayed.setup(0));
        EXPECT_TRUE(mPlayed.advanceTurn());
        EXPECT_TRUE(mPlayed.setupDeckForPlayer(mPlayed.getPlayer(1), makeDeck("deck-one", 1000001)));
        EXPECT_TRUE(mPlayed.setupDeckForPlayer(mPlayed.getPlayer(2), makeDeck("deck two", 2000001)));
        EXPECT_TRUE(mPlayed.buttonPressed(1, 5, false));
        EXPECT_TRUE(mPlayed.buttonPressed(2, 4, false));
        EXPECT_TRUE(mPlayed.cardPlayed(1, mPlayed.topOfHand(1)->getElementID(), false, false));
        EXPECT_TRUE(mPlayed.buttonPressed(1, 2, false));
        EXPECT_TRUE(mPlayed.cardPlayed(2, mPlayed.topOfHand(2)->getElementID(), false, false));
        // A card that is not in the hand is refused, and logged all the same.
        EXPECT_FALSE(mPlayed.cardPlayed(2, mPlayed.topOfHand(1)->getElementID(), false, false));
        mPlayed.concede(2);
        EXPECT_TRUE(mPlayed.isGameOver());
        return mWorkingDirectory.read("hv_game_7.log");
    }

    // A fresh game given the match's parameters, as their log lines give
    // them, and the players' decks; then the command log.
    bool replay(ReplayTestGame& game, const std::string& commandLog)
    {
        EXPECT_TRUE(game.replayCommandLog("playerCount\t2\n"
                                          "Player1 Order\t2\n"
                                          "Player2 Order\t1\n"
                                          "Player1 Account\t501\n"
                                          "Player2 Account\t502\n"));
        game.setSelectedDeck(1, makeDeck("deck-one", 1000001));
        game.setSelectedDeck(2, makeDeck("deck two", 2000001));
        return game.replayCommandLog(commandLog);
    }

    TemporaryWorkingDirectory mWorkingDirectory;
    TemporaryDataDirectory mDataDirectory;
    TemporaryLogDirectory mLogDirectory;
    ReplayTestGame mPlayed{7};
};

TEST_F(GameReplayTest, ReplayingTheCommandLogReproducesTheDrawsAndTheEnd)
{
    const std::string commandLog = playMatch();
    // The seed that the clock gave is the one the log keeps.
    ASSERT_NE(mPlayed.getRandomSeed(), 0);
    ASSERT_EQ(commandLog.rfind("setup\t" + std::to_string(mPlayed.getRandomSeed()) + "\n", 0), 0u) << commandLog;

    ReplayTestGame replayed(8);
    ASSERT_TRUE(replay(replayed, commandLog));
    EXPECT_EQ(replayed.stateInputs(), mPlayed.stateInputs());
    EXPECT_EQ(replayed.stateInputs().size(), 8u);
    EXPECT_EQ(describeMatch(replayed), describeMatch(mPlayed));
    EXPECT_EQ(replayed.getRandomSeed(), mPlayed.getRandomSeed());
    // The replay went through the same entry points, which logged the same
    // lines again.
    EXPECT_EQ(mWorkingDirectory.read("hv_game_8.log"), commandLog);
}

TEST_F(GameReplayTest, AnotherSeedDealsOtherCards)
{
    std::string commandLog = playMatch();
    const std::string seedLine = "setup\t" + std::to_string(mPlayed.getRandomSeed());
    commandLog.replace(0, seedLine.size(), "setup\t" + std::to_string(mPlayed.getRandomSeed() + 1));

    ReplayTestGame replayed(8);
    replay(replayed, commandLog);
    EXPECT_NE(describeMatch(replayed), describeMatch(mPlayed));
}

} // namespace
