/*
 * Checks how a match comes to an end: by a win, a loss, a removal, a concession, or an offered
 * draw or adjournment. An outcome shows in several places, each with its own helper: texts to
 * players are read back from the action log, questions from the display queue of the application,
 * commands to peers from the game's outgoing queues, and the rest from the game's flags and maps.
 * The helpers that take from a queue empty it, and forget() resets the logs, so a test can check
 * one step at a time. Draw and adjournment run through the same tests by way of a table of cases.
 * Application and account registry are shared by the process and reset after each test.
 */
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/datadirectory.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/networking/game_command/gamecommand_acceptadjournment.h"
#include "common/networking/game_command/gamecommand_acceptdraw.h"
#include "common/networking/game_command/gamecommand_concedegame.h"
#include "testsupport/logdirectory.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using TextsSent = std::vector<std::pair<int32_t, std::string>>;
using DrawMap = std::map<int32_t, bool>;

// A match of Ana, Boris and Cass (players 1 to 3, accounts 501 to 503) with
// the observer Odo (player 10, account 510), seen from Ana, whose logs all go
// to temporary directories.
class GameOutcomesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The outcomes post their questions to the application.
        setTestNetworkDefaults();
        // Texts name a player by the account behind the player's account id, so the names are
        // registered before an outcome can use them.
        const std::pair<int32_t, const char*> accounts[] = {{501, "Ana"}, {502, "Boris"}, {503, "Cass"}, {510, "Odo"}};
        for (const auto& [accountID, name] : accounts)
            AccountRegistry::instance()->findOrCreate(accountID)->setName(name);
        seat(mGame);
        mGame.setMyPlayerID(1);
        // Separate from the number of seats, and not set by seat(): the wording of a win depends
        // on it.
        mGame.setPlayerCount(3);
        forget();
    }

    // Both objects outlive the fixture. Questions left in the queue or a changed account name
    // would otherwise reach the next test.
    void TearDown() override
    {
        ClientApplication::instance()->clearDisplayActions();
        AccountRegistry::destroyInstance();
    }

    // Seats the three players and the observer in the game of id 9.
    static void seat(Game& game)
    {
        // The order matters, since seating hands out the player ids: account 501 becomes player 1,
        // 502 player 2 and 503 player 3.
        for (int32_t accountID : {501, 502, 503}) {
            auto* player = new Player;
            game.addPlayer(player);
            player->setAccountID(accountID);
        }
        game.addObserver(10);
        game.getPlayer(10)->setAccountID(510);
        // Different from the 7 in the log file names, so an expected text shows which id was used:
        // questions to the user carry 9, while the error lines carry 7.
        game.setGameID(9);
    }

    // Forgets the logs and display actions written so far.
    void forget()
    {
        // Passing true empties the general log. Outgoing commands, the error log and the offer
        // state are left alone, so tests that need those reset do it themselves.
        mGame.generalLog(true);
        QFile::remove(QString::fromStdString(actionLogPath()));
        QFile::remove(QString::fromStdString(mWorkingDirectory.path(kCommandLog)));
        ClientApplication::instance()->clearDisplayActions();
    }

    // Worked out anew at each call, because it depends on the data directory set at that moment.
    static std::string actionLogPath() { return getDataDirectory().value_or("") + "hv_action_7.log"; }

    // The texts sent to players, with their addressees, as the action log
    // keeps them.
    static TextsSent textsSent()
    {
        // Goes by the path and not by a game, so it also serves the games that tests build for
        // themselves. Without a file there were no texts.
        QFile file(QString::fromStdString(actionLogPath()));
        TextsSent texts;
        if (!file.open(QIODevice::ReadOnly))
            return texts;
        const std::string prefix = "Sending '";
        const std::string middle = "' to player ";
        for (const QByteArray& line : file.readAll().split('\n')) {
            const std::string text = line.toStdString();
            // Searched from the end, so a text that contains the separator itself is not cut
            // short. In "Sending 'drew 3' to player 1" the prefix takes 9 characters and the
            // separator is found at 15, which leaves "drew 3" and, 12 characters further on, the
            // 1.
            const size_t split = text.rfind(middle);
            // rfind() from position 0 tests whether the line starts with the prefix. Lines of
            // another form, such as the empty piece after the last line break, are skipped before
            // stoi() could throw on them.
            if (text.rfind(prefix, 0) == 0 && split != std::string::npos)
                texts.emplace_back(std::stoi(text.substr(split + middle.size())),
                                   text.substr(prefix.size(), split - prefix.size()));
        }
        return texts;
    }

    // The application's display actions, each as its type and arguments
    // joined by "|", taken from the queue.
    static std::vector<std::string> takeApplicationActions()
    {
        std::vector<std::string> actions;
        for (const DisplayAction* action : ClientApplication::instance()->getDisplayActionQueue()) {
            // A question about a draw becomes "45|9|Boris is offering ...", and an action without
            // arguments is its bare type, such as "52".
            std::string text = std::to_string(action->getType());
            for (size_t index = 0; index < action->getNumArgs(); ++index) {
                const ValueData& arg = action->getArg(index);
                text += "|" + (arg.isStringValue() ? arg.getValueAsString() : std::to_string(arg.getValueAsInteger()));
            }
            actions.push_back(text);
        }
        // Cleared after the loop, which still reads the queue's own actions.
        ClientApplication::instance()->clearDisplayActions();
        return actions;
    }

    // The commands queued under the player id, taken from the queue.
    static std::vector<std::unique_ptr<GameCommand>> takeQueued(Game& game, int32_t playerID)
    {
        std::vector<std::unique_ptr<GameCommand>> commands;
        // A null pointer ends the loop: the queue is empty. The popped commands belong to the
        // caller, hence the unique pointers.
        while (GameCommand* command = game.popOutgoingCommand(playerID))
            commands.emplace_back(command);
        return commands;
    }

    // The line break is part of the search, so a line that ends in player 1 is not mistaken for
    // one that ends in player 10. The start of the line is not checked.
    bool generalLogHas(const std::string& line) { return mGame.generalLog().find(line + "\n") != std::string::npos; }
    std::string commandLog() const { return mWorkingDirectory.read(kCommandLog); }

    static constexpr const char* kCommandLog = "hv_game_7.log";

    // The directories are declared ahead of the game and so outlive it, its destructor included.
    TemporaryLogDirectory mLogs;
    TemporaryWorkingDirectory mWorkingDirectory;
    RulesTestGame mGame;
};

// Win and loss

TEST_F(GameOutcomesTest, AWinnerIsAnnouncedByThePlayerCountAndEndsTheGameOnce)
{
    // The win map goes by account id, with 1 for the winner and -1 for the other seats, while the
    // texts go by player id and include the observer, who has no entry in the map.
    const struct {
        int32_t playerCount;
        int32_t winner;
        std::map<int32_t, int32_t> winMap;
        TextsSent texts;
    } cases[] = {
        // With several sides left the winner reached the goal; the authority
        // tells the winner only when it is its own user.
        {3, 3, {{501, -1}, {502, -1}, {503, 1}},
         {{1, "Cass' side has reached the final goal of the game. Cass has won!"},
          {2, "Cass' side has reached the final goal of the game. Cass has won!"},
          {10, "Cass' side has reached the final goal of the game. Cass has won!"}}},
        {1, 1, {{501, 1}, {502, -1}, {503, -1}},
         {{1, "You have defeated every opposing side. You have won!"},
          {2, "Ana has defeated every opposing side. Ana has won!"},
          {3, "Ana has defeated every opposing side. Ana has won!"},
          {10, "Ana has defeated every opposing side. Ana has won!"}}},
        // The texts would name the winner: an id that no seat has is
        // announced to nobody, and every seat has lost.
        {3, 9, {{501, -1}, {502, -1}, {503, -1}}, {}},
    };
    for (const auto& winCase : cases) {
        SCOPED_TRACE(winCase.winner);
        // A fresh game for each row, since a game that has been won takes no second winner.
        RulesTestGame game;
        seat(game);
        game.setServerMode(true);
        // The count chooses the wording: 3 gives the text about the final goal and 1 the one about
        // defeated sides, though three seats are taken in both cases.
        game.setPlayerCount(winCase.playerCount);

        game.gameWonByPlayer(winCase.winner);
        EXPECT_EQ(game.getWinMap(), winCase.winMap);
        EXPECT_EQ(textsSent(), winCase.texts);
        EXPECT_TRUE(game.isGameEnded());
        EXPECT_TRUE(game.isGameOver());
        // The general log holds the line as it is, the command log with a "#" ahead of it.
        const std::string won = "GAME WON BY PLAYER " + std::to_string(winCase.winner);
        EXPECT_NE(game.generalLog().find(won + "\n"), std::string::npos);
        EXPECT_NE(mWorkingDirectory.read(kCommandLog).find("#" + won + "\n"), std::string::npos);

        // The log is emptied first, so that its staying empty shows the second win to be ignored
        // altogether and not merely kept out of the map.
        game.generalLog(true);
        game.gameWonByPlayer(2);
        EXPECT_EQ(game.getWinMap(), winCase.winMap);
        EXPECT_EQ(game.generalLog(), "");
        // The working directory is shared by the rows, unlike the game, so the log is removed to
        // let the next row find its own line.
        QFile::remove(QString::fromStdString(mWorkingDirectory.path(kCommandLog)));
    }
}

TEST_F(GameOutcomesTest, AClientShowsOnlyItsOwnUserTheWin)
{
    // The authority would also address player 3 and the observer here; a client logs and shows the
    // text for player 1 alone.
    mGame.gameWonByPlayer(2);
    EXPECT_EQ(textsSent(), (TextsSent{{1, "Boris' side has reached the final goal of the game. Boris has won!"}}));
}

TEST_F(GameOutcomesTest, ALossIsOnlyLoggedAndAnObserverCannotLose)
{
    // A loss leaves its line in both logs and nothing more: the game goes on and nobody is entered
    // in the win map.
    mGame.gameLostByPlayer(2, 5);
    EXPECT_TRUE(generalLogHas("GAME LOST BY PLAYER: 2"));
    EXPECT_EQ(commandLog(), "#GAME LOST BY PLAYER: 2\n");
    EXPECT_FALSE(mGame.isGameOver());
    EXPECT_TRUE(mGame.getWinMap().empty());

    forget();
    // Player 10 is the observer. The call is refused with an error that gives match id and player
    // id, before the command log is written.
    mGame.gameLostByPlayer(10, 5);
    EXPECT_EQ(mLogs.read("hv_error.log"), "gameLostByPlayer got observer ID! (7, 10)\n");
    EXPECT_EQ(commandLog(), "");
}

TEST_F(GameOutcomesTest, ARemovalByAccountIDIsALossOfThatPlayer)
{
    // Account 502 leads to player 2 and is logged as an ordinary loss. Account 999 belongs to
    // nobody and leaves just a line in the general log, while the observer's 510 counts as an
    // error.
    const struct {
        int32_t accountID;
        std::string commandLog;
        std::string generalLine;
        std::string errorLog;
    } cases[] = {
        {502, "#GAME LOST BY PLAYER: 2\n", "GAME LOST BY PLAYER: 2", ""},
        {999, "", "removePlayerFromGame:: couldnt' get Player for accountid: 999", ""},
        {510, "", "", "removePlayerFromGame:: got removePlayFromGAme for observer! (7, 510)\n"},
    };
    for (const auto& removal : cases) {
        SCOPED_TRACE(removal.accountID);
        forget();
        mGame.removePlayerFromGame(removal.accountID, 2);
        EXPECT_EQ(commandLog(), removal.commandLog);
        // An empty entry means that no line is named for the row. Searching for it would look for
        // a bare line break.
        if (!removal.generalLine.empty()) {
            EXPECT_TRUE(generalLogHas(removal.generalLine));
        }
        EXPECT_EQ(mLogs.read("hv_error.log"), removal.errorLog);
        // forget() does not touch the error log, so it is removed here for the next row.
        QFile::remove(QString::fromStdString(mLogs.path("hv_error.log")));
    }
}

// Concession

TEST_F(GameOutcomesTest, TheLocalUserConfirmsAConcessionBeforeItIsMade)
{
    // The first request asks the user, with action 52, and concedes nothing yet. A second one
    // would confirm; the false below withdraws it instead.
    mGame.requestConcede(true);
    EXPECT_EQ(takeApplicationActions(), std::vector<std::string>{"52"});
    EXPECT_EQ(commandLog(), "");
    mGame.requestConcede(false);
    EXPECT_EQ(commandLog(), "");

    // Withdrawn, the next request asks again.
    mGame.requestConcede(true);
    EXPECT_EQ(takeApplicationActions(), std::vector<std::string>{"52"});
    // The question of the previous request is still open, so this one confirms it: no further
    // question, but the command, the loss and the queued message.
    mGame.requestConcede(true);
    EXPECT_TRUE(takeApplicationActions().empty());
    EXPECT_EQ(commandLog(), "concede\t1\n#GAME LOST BY PLAYER: 1\n");
    EXPECT_TRUE(generalLogHas("Player 1 has conceded!"));
    // The concession is queued under the conceding player's own id. On the authority that queue
    // stays empty and the others are filled.
    const std::vector<std::unique_ptr<GameCommand>> queued = takeQueued(mGame, 1);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_NE(dynamic_cast<GameCommand_ConcedeGame*>(queued.front().get()), nullptr);
    EXPECT_EQ(queued.front()->getPlayerID(), 1);

    forget();
    // The confirmation has used up the open question, so a further request asks again and does not
    // concede at once.
    mGame.requestConcede(true);
    EXPECT_EQ(takeApplicationActions(), std::vector<std::string>{"52"});
}

TEST_F(GameOutcomesTest, AnObserverOrAnOverGameConcedesNothing)
{
    // An observer's concession is reported as an error, while one in a finished game, further
    // down, is dropped without a line in either log.
    mGame.concede(10);
    EXPECT_EQ(mLogs.read("hv_error.log"), "got concede from an observer! (7, 10)\n");
    EXPECT_EQ(commandLog(), "");
    EXPECT_TRUE(takeQueued(mGame, 10).empty());

    mGame.setGameOver();
    // Clears whatever ending the game has logged, so that the empty logs below speak for concede()
    // alone.
    forget();
    mGame.concede(2);
    EXPECT_EQ(commandLog(), "");
    EXPECT_EQ(mGame.generalLog(), "");
    EXPECT_TRUE(takeQueued(mGame, 2).empty());
}

TEST_F(GameOutcomesTest, AReceivedConcessionIsPassedOnByTheAuthority)
{
    mGame.setServerMode(true);
    mGame.concede(2);
    // The player who conceded gets no copy of the command; the other seats and the observer get
    // one each.
    EXPECT_TRUE(takeQueued(mGame, 2).empty());
    for (int32_t playerID : {1, 3, 10}) {
        const std::vector<std::unique_ptr<GameCommand>> queued = takeQueued(mGame, playerID);
        ASSERT_EQ(queued.size(), 1u) << playerID;
        EXPECT_NE(dynamic_cast<GameCommand_ConcedeGame*>(queued.front().get()), nullptr);
        // The command names the player who conceded, 2, and not the one whose queue it lies in.
        EXPECT_EQ(queued.front()->getPlayerID(), 2);
    }
}

// Draw and adjournment: one machinery with two sets of texts.

struct OfferKindCase {
    const char* name;
    std::function<void(Game&, int32_t)> offer;
    std::function<void(Game&, int32_t, bool)> answer;
    std::function<void(Game&)> end;
    // True just for an acceptance of this kind: a refusal, or an answer to the other kind of
    // offer, gives false.
    std::function<bool(GameCommand*)> isAnswerCommand;
    // Type of the display action that puts the question. Its arguments are the game id and the
    // question's text.
    int32_t questionAction;
    // Type of the display action queued once the offer is settled, by the last acceptance or by a
    // refusal. It carries the game id alone.
    int32_t answeredAction;
    std::string othersOffer;  // Boris offers
    // Shown when the local user, Ana, makes the offer; the other "own" texts likewise address her
    // as "You".
    std::string ownOffer;
    std::string question;  // to Boris's offer
    std::string ownAccept;
    std::string othersAccept;  // Cass accepts
    std::string ownDecline;
    std::string othersDecline;  // Cass declines
    std::string endLog;
    std::string announcement;
};

// The table has to stay at two rows, since one of the tests takes the other kind as 1 - index. The
// action numbers run in opposite directions: a draw is asked with 45 and settled with 44, an
// adjournment asked with 46 and settled with 47.
std::vector<OfferKindCase> offerKindCases()
{
    return {
        {"draw", [](Game& game, int32_t playerID) { game.offerDraw(playerID); },
         [](Game& game, int32_t playerID, bool accept) { game.answerDrawOffer(playerID, accept); },
         [](Game& game) { game.endInDraw(); },
         [](GameCommand* command) {
             // The cast yields null for a command of another type, which makes the result false
             // and keeps getAccept() from being called on it.
             auto* answer = dynamic_cast<GameCommand_AcceptDraw*>(command);
             return answer && answer->getAccept();
         },
         45, 44, "Boris offers to draw the match.", "You offer to draw the match.",
         "Boris is offering a Draw. Would you like to accept?", "You accept the draw offer.",
         "Cass has accepted the offer of a draw.", "You decline the draw offer.",
         "Cass has declined the offer of a draw.", "GAME ENDS IN A DRAW",
         "The battle raged on endlessly and no side could prevail. The game has ended in a draw."},
        {"adjournment", [](Game& game, int32_t playerID) { game.offerAdjourn(playerID); },
         [](Game& game, int32_t playerID, bool accept) { game.answerAdjournOffer(playerID, accept); },
         [](Game& game) { game.endInAdjournment(); },
         [](GameCommand* command) {
             auto* answer = dynamic_cast<GameCommand_AcceptAdjournment*>(command);
             return answer && answer->getAccept();
         },
         46, 47, "Boris offers to adjourn the match.", "You offer to adjourn the match.",
         "Boris is offering to Adjourn. Would you like to accept?", "You accept the adjourn offer.",
         "Cass has accepted the offer of adjournment.", "You decline the adjourn offer.",
         "Cass has declined the offer of adjournment.", "GAME ENDS IN ADJOURNMENT",
         "The game has been adjourned. An adjourned game is resumed in the lobby with the \"/resume\" command."},
    };
}

TEST_F(GameOutcomesTest, AnOfferAcceptedByEveryPlayerEndsTheMatch)
{
    for (const OfferKindCase& kind : offerKindCases()) {
        SCOPED_TRACE(kind.name);
        RulesTestGame game;
        seat(game);

        // Making the offer counts as the offering player's acceptance, so Boris stands at true
        // from the start. The observer has no entry and is not waited for.
        kind.offer(game, 2);
        EXPECT_EQ(game.getPlayerDrawMap(), (DrawMap{{1, false}, {2, true}, {3, false}}));
        EXPECT_EQ(takeApplicationActions(),
                  std::vector<std::string>{std::to_string(kind.questionAction) + "|9|" + kind.question});

        // Two of three have accepted, so nothing is settled yet. As the answer is the local
        // user's, it is queued as a command for the authority.
        kind.answer(game, 1, true);
        EXPECT_EQ(game.getPlayerDrawMap(), (DrawMap{{1, true}, {2, true}, {3, false}}));
        EXPECT_TRUE(takeApplicationActions().empty());
        const std::vector<std::unique_ptr<GameCommand>> queued = takeQueued(game, 1);
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_TRUE(kind.isAnswerCommand(queued.front().get()));
        EXPECT_EQ(queued.front()->getPlayerID(), 1);
        EXPECT_FALSE(game.isGameOver());

        // The last missing acceptance settles the offer and ends the match in the same call; there
        // is no separate step that ends it.
        kind.answer(game, 3, true);
        EXPECT_EQ(takeApplicationActions(), std::vector<std::string>{std::to_string(kind.answeredAction) + "|9"});
        EXPECT_TRUE(game.isGameOver());
        EXPECT_NE(game.generalLog().find(kind.endLog + "\n"), std::string::npos);
        // A client shows its own user's texts only.
        EXPECT_EQ(textsSent(), (TextsSent{{1, kind.othersOffer},
                                          {1, kind.ownAccept},
                                          {1, kind.othersAccept},
                                          {1, kind.announcement}}));
    }
}

// Yes from every player ends nothing without the offer: none was made, the
// open one is of the other kind, or it was declined.
TEST_F(GameOutcomesTest, AnAnswerCountsOnlyWhileItsOfferIsOpen)
{
    // Kept in a variable for the whole test, because the cases below capture references to its
    // elements.
    const std::vector<OfferKindCase> kinds = offerKindCases();
    for (size_t index = 0; index < kinds.size(); ++index) {
        const OfferKindCase& kind = kinds[index];
        // Turns 0 into 1 and 1 into 0, which holds for a table of two kinds.
        const OfferKindCase& other = kinds[1 - index];
        SCOPED_TRACE(kind.name);
        const struct {
            const char* name;
            std::function<void(Game&)> before;
        } cases[] = {
            {"no offer", [](Game&) {}},
            {"the other kind's offer", [&other](Game& game) { other.offer(game, 2); }},
            {"a declined offer", [&kind](Game& game) {
                 kind.offer(game, 2);
                 kind.answer(game, 1, false);
             }},
        };
        for (const auto& answerCase : cases) {
            SCOPED_TRACE(answerCase.name);
            RulesTestGame game;
            seat(game);
            answerCase.before(game);
            // Differs by case: after the other kind's offer Boris already stands at true, after a
            // declined one everybody is at false. An ignored answer must leave either as it is.
            const DrawMap before = game.getPlayerDrawMap();
            // The refusal in the third case has queued a command of its own. It is dropped here,
            // or the check for an empty queue below would find it.
            takeQueued(game, 1);
            forget();
            // All three say yes, which would end the match if the acceptances were counted without
            // regard to the open offer.
            for (const int32_t playerID : {1, 2, 3})
                kind.answer(game, playerID, true);
            EXPECT_FALSE(game.isGameOver());
            EXPECT_EQ(game.getPlayerDrawMap(), before);
            EXPECT_TRUE(takeQueued(game, 1).empty());
            EXPECT_TRUE(textsSent().empty());
            EXPECT_NE(game.generalLog().find("Ignored an answer to an offer that is not open\n"), std::string::npos);
        }
    }
}

TEST_F(GameOutcomesTest, TheEndOfAMatchIsAnnouncedToEveryPlayerAndObserver)
{
    mGame.setServerMode(true);
    for (const OfferKindCase& kind : offerKindCases()) {
        SCOPED_TRACE(kind.name);
        forget();
        // Called directly, without an offer. Both kinds use the same game, so in the second round
        // it is over already, and its end is logged and announced all the same, unlike a second
        // win.
        kind.end(mGame);
        EXPECT_TRUE(mGame.isGameOver());
        EXPECT_TRUE(generalLogHas(kind.endLog));
        EXPECT_EQ(textsSent(), (TextsSent{{1, kind.announcement},
                                          {2, kind.announcement},
                                          {3, kind.announcement},
                                          {10, kind.announcement}}));
    }
}

TEST_F(GameOutcomesTest, ADeclinedOfferStartsAgainAtTheNextOffer)
{
    mGame.setServerMode(true);
    for (const OfferKindCase& kind : offerKindCases()) {
        SCOPED_TRACE(kind.name);
        kind.offer(mGame, 2);
        // Ana accepts before Cass declines, to show further down that her yes does not carry over.
        kind.answer(mGame, 1, true);
        forget();
        kind.answer(mGame, 3, false);
        // The refusal takes back every acceptance, including the one Boris gave by offering.
        EXPECT_EQ(mGame.getPlayerDrawMap(), (DrawMap{{1, false}, {2, false}, {3, false}}));
        EXPECT_EQ(takeApplicationActions(), std::vector<std::string>{std::to_string(kind.answeredAction) + "|9"});
        // The authority tells the three seats in the third person, Cass herself included, because
        // she is not its local user. The observer is not told.
        EXPECT_EQ(textsSent(), (TextsSent{{1, kind.othersDecline}, {2, kind.othersDecline}, {3, kind.othersDecline}}));
        EXPECT_FALSE(mGame.isGameOver());

        // Boris's next offer has to be accepted by everybody again.
        kind.offer(mGame, 2);
        // Ana's answer is the one missing now. Had her yes from the declined offer been kept, the
        // match would end here.
        kind.answer(mGame, 3, true);
        EXPECT_FALSE(mGame.isGameOver());
        EXPECT_EQ(mGame.getPlayerDrawMap(), (DrawMap{{1, false}, {2, true}, {3, true}}));
        // Declined so that no offer stays open in the shared game when the loop turns to the next
        // kind.
        kind.answer(mGame, 1, false);
    }
}

TEST_F(GameOutcomesTest, WhoIsAskedAboutAnOffer)
{
    for (const OfferKindCase& kind : offerKindCases()) {
        SCOPED_TRACE(kind.name);
        // The text and the question are separate decisions: in observer mode the offer is told but
        // not asked about. An offer from the unknown player 7 brings neither, yet it is entered in
        // the map.
        const struct {
            const char* name;
            int32_t offeringPlayer;
            bool observerMode;
            TextsSent texts;
            bool asked;
            DrawMap drawMap;
        } cases[] = {
            {"the own offer", 1, false, {{1, kind.ownOffer}}, false, {{1, true}, {2, false}, {3, false}}},
            {"in observer mode", 2, true, {{1, kind.othersOffer}}, false, {{1, false}, {2, true}, {3, false}}},
            {"an unknown player", 7, false, {}, false, {{1, false}, {2, false}, {3, false}, {7, true}}},
            {"another player", 2, false, {{1, kind.othersOffer}}, true, {{1, false}, {2, true}, {3, false}}},
        };
        for (const auto& offerCase : cases) {
            SCOPED_TRACE(offerCase.name);
            RulesTestGame game;
            seat(game);
            // Set before the offer, as offering queues the question within the same call.
            game.setObserverMode(offerCase.observerMode);
            kind.offer(game, offerCase.offeringPlayer);
            EXPECT_EQ(textsSent(), offerCase.texts);
            EXPECT_EQ(takeApplicationActions().size(), offerCase.asked ? 1u : 0u);
            EXPECT_EQ(game.getPlayerDrawMap(), offerCase.drawMap);
        }
    }
}

TEST_F(GameOutcomesTest, TheOwnAnswerIsToldInTheFirstPerson)
{
    for (const OfferKindCase& kind : offerKindCases()) {
        SCOPED_TRACE(kind.name);
        kind.offer(mGame, 2);
        // Drops the text of the offer, so that the answer's own wording is the sole one left to
        // compare.
        forget();
        kind.answer(mGame, 1, false);
        EXPECT_EQ(textsSent(), (TextsSent{{1, kind.ownDecline}}));
    }
}

TEST_F(GameOutcomesTest, APlayerWhoLeftLetsTheOthersAskWhetherToAdjourn)
{
    // The draw offer sets Boris to true. The question after his leaving starts over with everybody
    // at false, so unlike an ordinary offer it does not count the named player as having accepted.
    mGame.offerDraw(2);
    mGame.offerAdjournOnLeave(56, 2);
    EXPECT_EQ(mGame.getPlayerDrawMap(), (DrawMap{{1, false}, {2, false}, {3, false}}));
    EXPECT_TRUE(generalLogHas("Offering Adjourn with message: 56, player: 2!"));
    // Throws away the questions queued up to here, the one about the draw among them, so the next
    // check covers the two calls below.
    takeApplicationActions();
    mGame.offerAdjournOnLeave(56, 2);
    // Message 56 has a text that names the player twice; message 12 is asked with an empty one.
    mGame.offerAdjournOnLeave(12, 2);
    EXPECT_EQ(takeApplicationActions(),
              (std::vector<std::string>{"46|9|Boris has left the game, would you like to Adjourn? If you press no, the "
                                        "game will continue without Boris.",
                                        "46|9|"}));

    // As with an ordinary offer, an observing client is not asked.
    mGame.setObserverMode(true);
    mGame.offerAdjournOnLeave(56, 2);
    EXPECT_TRUE(takeApplicationActions().empty());
}

// A game whose texts to players fail an assertion.
class FailingTextGame : public RulesTestGame
{
public:
    // Fails for a text that is not empty, which puts the error in the middle of an outcome that is
    // about to tell the players something.
    void sendTextToPlayer(int32_t playerID, const std::string& text) override { hv_assert(text.empty()); }
};

TEST_F(GameOutcomesTest, AnErrorInsideAnOutcomeIsHandledByTheGame)
{
    FailingTextGame game;
    game.addPlayer(new Player);
    game.addPlayer(new Player);
    // The offer's text fails inside the call. The caller sees no exception: the game catches it,
    // ends the match and writes the failed condition to the error log.
    EXPECT_NO_THROW(game.offerDraw(2));
    EXPECT_TRUE(game.isGameOver());
    EXPECT_NE(mLogs.read("hv_error.log").find("text.empty()"), std::string::npos);
}

} // namespace

// A name from a peer or a saved game shows as it stands in the game log.
TEST_F(GameOutcomesTest, APlayerNameHoldingMarkupIsEscapedInTheLog)
{
    AccountRegistry::instance()->findOrCreate(502)->setName("Bo <img src=\"/dev/zero\"><a href=\"x\">&");
    // Just the angle brackets are replaced. The quotation marks and the "&" at the end stay as
    // they are.
    const std::string escaped = "Bo &lt;img src=\"/dev/zero\"&gt;&lt;a href=\"x\"&gt;&";
    mGame.offerDraw(3);
    // Boris declines, which gives a text with his name and closes the offer by Cass, so that he
    // can make his own.
    mGame.answerDrawOffer(2, false);
    mGame.offerDraw(2);
    // The text of the win holds the name twice, and both places have to be escaped.
    mGame.gameWonByPlayer(2);
    EXPECT_EQ(textsSent(), (TextsSent{{1, "Cass offers to draw the match."},
                                      {1, escaped + " has declined the offer of a draw."},
                                      {1, escaped + " offers to draw the match."},
                                      {1, escaped + "'s side has reached the final goal of the game. " + escaped +
                                              " has won!"}}));
}

// The questions are shown through the text engine too, which would take the
// markup of a name from a peer or a saved game as its own.
TEST_F(GameOutcomesTest, APlayerNameHoldingMarkupIsEscapedInTheQuestions)
{
    AccountRegistry::instance()->findOrCreate(502)->setName("Bo <img src=\"/dev/zero\">");
    const std::string escaped = "Bo &lt;img src=\"/dev/zero\"&gt;";
    mGame.offerDraw(2);
    // Each refusal settles its offer before the next is made, which adds the "44|9" and "47|9"
    // between the questions.
    mGame.answerDrawOffer(1, false);
    mGame.offerAdjourn(2);
    mGame.answerAdjournOffer(1, false);
    // The third question is built from message 56 and not from the text of an ordinary offer, so
    // its two places for the name are checked as well.
    mGame.offerAdjournOnLeave(56, 2);
    EXPECT_EQ(takeApplicationActions(),
              (std::vector<std::string>{"45|9|" + escaped + " is offering a Draw. Would you like to accept?", "44|9",
                                        "46|9|" + escaped + " is offering to Adjourn. Would you like to accept?",
                                        "47|9",
                                        "46|9|" + escaped +
                                            " has left the game, would you like to Adjourn? If you press no, the "
                                            "game will continue without " +
                                            escaped + "."}));
}
