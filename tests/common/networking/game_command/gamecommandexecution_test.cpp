/*
 * Covers what particular commands do to a match when they execute: ending it when out of sync,
 * emptying a draw deck, passing on a fatal error, introducing a card and drawing cards. Most tests
 * build a command on the fixture's game, execute it and look at the areas, the log or the
 * game-over flag. Small subclasses of the game and the card record calls that leave no other
 * trace. The draw tests add a turn, a second player and three recording cards, and count posted
 * hint refreshes to tell the local player's draws from the others'.
 */
#include "gamecommandfixture.h"

#include "common/game/containmenttype.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/rules/evaluationenvironment.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using GameCommandExecutionTest = GameCommandTest;

TEST_F(GameCommandExecutionTest, AnOutOfSyncCommandIsAnnouncedAndEndsTheGame)
{
    GameCommand_OutOfSync command(&mGame);
    // Checked before execute(): building the command already writes the announcement, so
    // constructing one is not free of effects.
    EXPECT_NE(mGame.generalLog().find("Pushing OUT OF SYNC.\n"), std::string::npos);
    EXPECT_TRUE(command.execute());
    EXPECT_TRUE(mGame.isOutOfSync());
    EXPECT_TRUE(mGame.isGameOver());
}

TEST_F(GameCommandExecutionTest, OutOfCardsEmptiesThePlayersDrawDeckOnly)
{
    PilePlayArea* drawDeck = mPlayer->getPlayArea()->getDrawDeck();
    // Three cards give the deck something to lose, so that emptying it can be told from doing
    // nothing.
    for (int i = 0; i < 3; ++i)
        addCard(0)->moveTo(drawDeck, kPlayAreaContainmentType);

    GameCommand_OutOfCards stranger(&mGame);
    // There is no player 7. The command still succeeds and has to leave the deck of player 1 with
    // its three cards.
    stranger.setPlayerID(7);
    EXPECT_TRUE(stranger.execute());
    EXPECT_EQ(drawDeck->getContainedElements(kPlayAreaContainmentType).size(), 3u);

    GameCommand_OutOfCards command(&mGame);
    command.setPlayerID(1);
    EXPECT_TRUE(command.execute());
    EXPECT_TRUE(drawDeck->getContainedElements(kPlayAreaContainmentType).empty());
}

// Who ends the game on a fatal error: a client always, the authority only
// for its own error.
struct FatalErrorCase {
    bool serverMode;
    bool fromServer;
    bool gameOver;
};

TEST_F(GameCommandExecutionTest, AFatalErrorGoesToTheErrorHandlingOfTheGamesMode)
{
    // The last column equals "not server mode, or from server", so the only row in which the game
    // goes on is the authority hearing of someone else's error.
    const FatalErrorCase cases[] = {
        {false, false, true},
        {false, true, true},
        {true, false, false},
        {true, true, true},
    };
    for (const FatalErrorCase& errorCase : cases) {
        SCOPED_TRACE(testing::Message() << "server mode " << errorCase.serverMode << ", from server "
                                        << errorCase.fromServer);
        // A new game for each row, because a game that is over would stay over and spoil the rows
        // after it.
        RulesTestGame game;
        game.setMyPlayerID(1);
        game.setSendFatalErrors(false);
        GameCommand_FatalError command(&game);
        Exception exception;
        exception.setErrorMsg("Reached a hv_assert");
        exception.setPlayerID(2);
        exception.setFromServer(errorCase.fromServer);
        command.setException(exception);
        game.setServerMode(errorCase.serverMode);
        EXPECT_TRUE(command.execute());
        EXPECT_EQ(game.isGameOver(), errorCase.gameOver);
        // The message is expected in exactly the row where the game continues, and the 2 in it is
        // the player stored in the exception.
        EXPECT_EQ(game.generalLog().find("Player 2 had an error, continuing the game.") != std::string::npos,
                  errorCase.serverMode && !errorCase.fromServer);
    }
}

// Notes whether fatal errors may be sent while the match archives itself.
class ArchivingGame : public RulesTestGame
{
public:
    using RulesTestGame::convertComponentToData;

    // Overriding this overload would hide the base's others with the same name, which is why the
    // using-declaration above brings them back.
    std::unique_ptr<BinaryStream> convertComponentToData() override
    {
        // Read before the base class does its work, so it shows the setting in force when
        // archiving starts.
        mSendFatalErrorsWhileArchiving.push_back(isSendFatalErrors());
        return RulesTestGame::convertComponentToData();
    }

    std::vector<bool> mSendFatalErrorsWhileArchiving;
};

TEST_F(GameCommandExecutionTest, AFatalErrorCarriesTheWholeMatchArchivedWithoutFatalErrors)
{
    ArchivingGame game;
    game.addPlayer(new Player);
    game.setMyPlayerID(1);
    GameCommand_FatalError command(&game);
    command.setSerializedGame(&game);
    // One entry means that the match was archived once, and false means that sending was off by
    // then.
    EXPECT_EQ(game.mSendFatalErrorsWhileArchiving, std::vector<bool>{false});
    // The setting must come back afterwards, or later errors in the match would no longer be sent.
    EXPECT_TRUE(game.isSendFatalErrors());

    // Archived a second time, directly, after the recorded list was checked, as this call adds
    // another entry to it.
    const std::unique_ptr<BinaryStream> expected = game.convertComponentToData();
    ASSERT_NE(expected, nullptr);
    const std::unique_ptr<BinaryStream> carried = command.getSerializedGame();
    ASSERT_NE(carried, nullptr);
    // Without this, two empty streams would count as a match.
    EXPECT_FALSE(bytesOf(*expected).empty());
    EXPECT_EQ(bytesOf(*carried), bytesOf(*expected));
}

TEST_F(GameCommandExecutionTest, AnIntroductionNeedsACardWithElementAndArchetype)
{
    GameCommand_IntroduceCard command(&mGame);
    EXPECT_HV_ASSERT(command.setIntroducedCard(nullptr), "card");
    // The card from addCard(0) lacks the archetype id that becomes the first half of the property
    // pair, so the failure is reported on that half and not on the card.
    EXPECT_HV_ASSERT(command.setIntroducedCard(addCard(0)), "mIntroducedPropertyInstanceID.first");
    command.setIntroducedCard(mCard);
    EXPECT_EQ(command.getIntroducedCardID(), mCard->getElementID());
    // The pair is the card's archetype id and, for this card, instance 0.
    EXPECT_EQ(command.getIntroducedPropertyInstanceID(), std::make_pair(mCard->getArchetypeID(), 0));
}

// A card that moves where it is told, as the game layer's cards do, and
// notes the environments it recomputes its attributes in.
class DrawnCard : public Card
{
public:
    bool moveHook(PlayElement* element, int32_t mode) override
    {
        moveTo(element, kPlayAreaContainmentType);
        return true;
    }

    bool updateAttributes(EvaluationEnvironment* environment) override
    {
        // Noted before the base recomputes, and appended each time, so a second, unwanted
        // recomputation would show as a second entry.
        mRecomputedFor.emplace_back(environment->getOriginCard(), environment->getPlayer());
        return Card::updateAttributes(environment);
    }

    std::vector<std::pair<Card*, Player*>> mRecomputedFor;
};

// Prepares a match in which either player can draw. The cards belong to player 1, and mCards and
// mCardIDs run in parallel, so the same index means the same card in both. The draw() helper looks
// up the player to find the source deck, so it can only be called with a player who exists.
class DrawCardsTest : public GameCommandTest
{
protected:
    void SetUp() override
    {
        GameCommandTest::SetUp();
        auto* turn = new GameTurn;
        turn->setGame(&mGame);
        mGame.setCurrentTurn(turn);
        mGame.addPlayer(new Player);
        for (int i = 0; i < 3; ++i) {
            auto* card = new DrawnCard;
            card->addCardToGameForPlayer(&mGame, 1);
            mCards.push_back(card);
            mCardIDs.push_back(card->getElementID());
        }
    }

    std::unique_ptr<GameCommand_DrawCards> draw(int32_t playerID, const std::vector<int32_t>& cardIDs)
    {
        auto command = std::make_unique<GameCommand_DrawCards>(&mGame);
        command->setPlayerID(playerID);
        command->setSource(mGame.getPlayer(playerID)->getPlayArea()->getDrawDeck()->getElementID());
        command->setCards(cardIDs);
        return command;
    }

    // How many refreshes of the local player's hints were posted.
    int countHintRefreshes()
    {
        int count = 0;
        // Other display actions may be posted too; only those of the hint type are counted.
        for (const std::unique_ptr<DisplayAction>& action : takeDisplayActions())
            count += action->getType() == kHintsDisplayAction ? 1 : 0;
        return count;
    }

    static constexpr int32_t kHintsDisplayAction = 112;
    std::vector<DrawnCard*> mCards;
    std::vector<int32_t> mCardIDs;
};

TEST_F(DrawCardsTest, TheCardsGoToTheHandAndOnlyTheLocalPlayersAreRecomputed)
{
    // The order matters, as both rounds use the same cards. Player 2 goes first while nothing has
    // been recorded; the other way round, the entries made for player 1 would break the check for
    // an empty list.
    for (int32_t playerID : {2, 1}) {
        SCOPED_TRACE(playerID);
        Player* player = mGame.getPlayer(playerID);
        EXPECT_TRUE(draw(playerID, mCardIDs)->execute());
        EXPECT_EQ(countHintRefreshes(), playerID == 1 ? 1 : 0);
        PlayElementList& hand = player->getPlayArea()->getHand()->getContainedElements(kPlayAreaContainmentType);
        // Compares the order as well as the content. In the second round the cards come out of
        // player 2's hand although the source is player 1's deck, so a card does not have to lie
        // in the source to be drawn.
        EXPECT_EQ(hand, PlayElementList(mCards.begin(), mCards.end()));
        for (DrawnCard* card : mCards) {
            if (playerID == 1)
                EXPECT_EQ(card->mRecomputedFor, (std::vector<std::pair<Card*, Player*>>{{card, player}}));
            else
                EXPECT_TRUE(card->mRecomputedFor.empty());
        }
    }
}

TEST_F(DrawCardsTest, AnEmptyDrawStillRefreshesTheHints)
{
    EXPECT_TRUE(draw(1, {})->execute());
    EXPECT_TRUE(mPlayer->getPlayArea()->getHand()->getContainedElements(kPlayAreaContainmentType).empty());
    // The refresh belongs to the draw as a whole and not to its cards, so it is posted once even
    // with no card.
    EXPECT_EQ(countHintRefreshes(), 1);
}

TEST_F(DrawCardsTest, AnUnknownSourceOrCardStopsTheDraw)
{
    std::unique_ptr<GameCommand_DrawCards> unknownSource = draw(1, mCardIDs);
    unknownSource->setSource(555);
    // The source is checked before any card moves, so the hand stays empty.
    EXPECT_FALSE(unknownSource->execute());
    PilePlayArea* hand = mPlayer->getPlayArea()->getHand();
    EXPECT_TRUE(hand->getContainedElements(kPlayAreaContainmentType).empty());

    // The id of an existing element that is no card, to show that finding an element is not
    // enough.
    const int32_t pileID = mPlayer->getPlayArea()->getDiscardPile()->getElementID();
    EXPECT_FALSE(draw(1, {mCardIDs[0], pileID, mCardIDs[1]})->execute());
    // The draw stops at the bad id but is not undone: the first card stays in the hand, and the
    // third is never reached.
    EXPECT_EQ(hand->getContainedElements(kPlayAreaContainmentType), PlayElementList{mCards[0]});
    // Covers both failed draws: the refresh comes after the last card, and neither got that far.
    EXPECT_EQ(countHintRefreshes(), 0);
}

TEST_F(DrawCardsTest, ADrawForNoPlayerFailsTheAssertions)
{
    // Built for player 1, because the helper needs a real player; the bad ids are put in
    // afterwards.
    std::unique_ptr<GameCommand_DrawCards> command = draw(1, mCardIDs);
    command->setPlayerID(0);
    EXPECT_HV_ASSERT(command->execute(), "mPlayerID");
    command->setPlayerID(7);
    // An id of 0 is stopped by the check on the id itself, while 7 passes that one and fails when
    // no such player is found.
    EXPECT_HV_ASSERT(command->execute(), "player");
}

} // namespace
