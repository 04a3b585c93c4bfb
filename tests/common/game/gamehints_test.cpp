#include "hintingstate.h"

#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/playarea.h"
#include "common/game/player.h"
#include "common/property/action.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "testsupport/rulestestgame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kHintPhase = 20031;
constexpr int32_t kHintEvent = 5;

// A card that takes every action asked of it.
class PlayableCard : public Card
{
public:
    bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag) override { return true; }
};

// A turn in the phase of the hints that lists one play area of the match.
class HintTurn : public GameTurn
{
public:
    explicit HintTurn(PlayArea* area) : mArea(area) {}
    int32_t getCurrentBroadPhaseID() const override { return kHintPhase; }
    bool getPlayAreas(PlayAreaList& playAreas) override
    {
        playAreas.push_back(mArea);
        return true;
    }

private:
    PlayArea* mArea;
};

// Two players; a card of player 1 in the turn's play area answers the
// current event with an installed action of the game.
class GameHintsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        auto* area = new PlayArea;
        area->addToGame(&mGame);
        mCard = new PlayableCard;
        mCard->addCardToGameForPlayer(&mGame, 1);
        mCard->moveTo(area, kPlayAreaContainmentType);
        mAction.setActionID(40);
        mTurn = new HintTurn(area);
        mTurn->setGame(&mGame);
        mTurn->setCurrentEvent(kHintEvent);
        mGame.setCurrentTurn(mTurn);
        // Seating and moving cards tell the display; those actions do not count.
        for (DisplayAction* action : mGame.getDisplayActions())
            delete action;
        mGame.getDisplayActions().clear();
    }

    // The element ids of the hint action (112) queued for the game, which is
    // taken out of the queue; empty when there is none.
    std::vector<IntegerList> takeHints()
    {
        std::vector<IntegerList> hints;
        for (DisplayAction* action : mGame.getDisplayActions()) {
            EXPECT_EQ(action->getType(), 112);
            EXPECT_EQ(action->getArg(0).getValueAsInteger(), mGame.getGameID());
            EXPECT_EQ(action->getArg(2).getValueAsInteger(), 1);
            hints.push_back(action->getArg(1).getValueAsIntegerList());
            delete action;
        }
        mGame.getDisplayActions().clear();
        return hints;
    }

    // Outlives the game, whose table refers to it.
    Action mAction;
    RulesTestGame mGame;
    PlayableCard* mCard = nullptr;
    HintTurn* mTurn = nullptr;
};

TEST_F(GameHintsTest, ActiveCardsAreThoseInPlayWhoseInstalledActionsAnswerNow)
{
    CardList cards;
    EXPECT_FALSE(mGame.getActiveCards(3, cards));
    EXPECT_TRUE(mGame.getActiveCards(1, cards));
    EXPECT_EQ(cards, CardList{});
    mGame.installAction(kHintEvent, kHintPhase, mCard, &mAction, mCard->getElementID());
    EXPECT_TRUE(mGame.getActiveCards(1, cards));
    EXPECT_EQ(cards, CardList{mCard});
    // An automatic action is never offered as a hint.
    cards.clear();
    mAction.setAutomatic(true);
    EXPECT_TRUE(mGame.getActiveCards(1, cards));
    EXPECT_EQ(cards, CardList{});
}

TEST_F(GameHintsTest, AClientPostsTheHintsOfItsOwnUserWithTheClonesOfItsCards)
{
    mGame.installAction(kHintEvent, kHintPhase, mCard, &mAction, mCard->getElementID());
    mGame.setClonePlayElement(900, mCard);
    EXPECT_FALSE(mGame.updateHintsForPlayer(mGame.getPlayer(2)));
    EXPECT_EQ(takeHints(), std::vector<IntegerList>{});
    EXPECT_TRUE(mGame.updateHintsForPlayer(mGame.getPlayer(1)));
    EXPECT_EQ(takeHints(), (std::vector<IntegerList>{{mCard->getElementID(), 900}}));

    std::vector<Player*> players;
    mGame.collectPlayersWithHints(players);
    EXPECT_EQ(players, std::vector<Player*>{mGame.getPlayer(1)});
    EXPECT_EQ(takeHints().size(), 1u);
}

TEST_F(GameHintsTest, TheAuthorityLooksAtEveryPlayerButShowsNothing)
{
    mGame.setServerMode(true);
    mGame.installAction(kHintEvent, kHintPhase, mCard, &mAction, mCard->getElementID());
    // Player 2 has no card of its own, yet the candidates are all cards in
    // play.
    std::vector<Player*> players;
    mGame.collectPlayersWithHints(players);
    EXPECT_EQ(players, (std::vector<Player*>{mGame.getPlayer(1), mGame.getPlayer(2)}));
    EXPECT_EQ(takeHints(), std::vector<IntegerList>{});
}

TEST_F(GameHintsTest, AStateThatSuppliesHintsNamesThePlayers)
{
    StateMachine* machine = mTurn->createStateMachine();
    machine->pushState(new StateMachineState(machine));
    std::vector<Player*> players;
    mGame.collectPlayersWithHints(players);
    EXPECT_EQ(players, std::vector<Player*>{});
    // The local user was asked, and has no hints.
    EXPECT_EQ(takeHints(), std::vector<IntegerList>{IntegerList{}});

    machine->pushState(new HintingState(machine, mGame.getPlayer(2)));
    mGame.updateHints();
    mGame.collectPlayersWithHints(players);
    EXPECT_EQ(players, std::vector<Player*>{mGame.getPlayer(2)});
    EXPECT_EQ(takeHints(), std::vector<IntegerList>{});
}

} // namespace
