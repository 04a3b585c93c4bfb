/*
 * Carries out the ways a match can end: a win, a loss, a concession, an agreed draw or an agreed
 * adjournment. An offer resets the answers in mPlayerDrawMap and points mOpenOffer at one of two
 * constant descriptions; answers are then recorded until someone declines or all who take part
 * have accepted, and only the latter ends the game. Both kinds of offer share that map and
 * pointer, so a new offer replaces the one before, and an answer counts only while its own kind is
 * open. Announcements go out as messages to the seats, questions and notices as display actions to
 * the client application.
 */
#include "common/game/game.h"
#include "common/game/gametext.h"

#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/client/clientapplication.h"
#include "common/game/player.h"
#include "common/networking/game_command/gamecommand_acceptadjournment.h"
#include "common/networking/game_command/gamecommand_acceptdraw.h"
#include "common/networking/game_command/gamecommand_concedegame.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>

namespace {

// Display actions of the outcomes, all for the application's queue.
constexpr int32_t kDrawAnsweredDisplayAction = 44;
constexpr int32_t kDrawQuestionDisplayAction = 45;
constexpr int32_t kAdjournQuestionDisplayAction = 46;
constexpr int32_t kAdjournAnsweredDisplayAction = 47;
constexpr int32_t kConfirmConcedeDisplayAction = 52;

// The reason of a loss by concession.
constexpr int32_t kConcedeLossReason = 1;
// The message that asks whether to adjourn after a player has left.
constexpr int32_t kPlayerLeftMessage = 56;

// QT_TRANSLATE_NOOP only marks a literal for the translation tools and yields it unchanged, so
// these constants hold the source text, and gameText is applied at the point where a message is
// built.
const char* const kReachedGoalOwnText =
    QT_TRANSLATE_NOOP("Game", "Your side has reached the final goal of the game. You have won!");
// %1 takes the winner's possessive name and %2 the plain name, so the order of the arguments in
// gameWonByPlayer matters.
const char* const kReachedGoalOtherText =
    QT_TRANSLATE_NOOP("Game", "%1 side has reached the final goal of the game. %2 has won!");
const char* const kDefeatedAllOwnText =
    QT_TRANSLATE_NOOP("Game", "You have defeated every opposing side. You have won!");
const char* const kDefeatedAllOtherText =
    QT_TRANSLATE_NOOP("Game", "%1 has defeated every opposing side. %2 has won!");
const char* const kDrawAnnouncementText = QT_TRANSLATE_NOOP(
    "Game", "The battle raged on endlessly and no side could prevail. The game has ended in a draw.");
const char* const kAdjournAnnouncementText = QT_TRANSLATE_NOOP(
    "Game", "The game has been adjourned. An adjourned game is resumed in the lobby with the \"/resume\" command.");
const char* const kPlayerLeftQuestionText = QT_TRANSLATE_NOOP(
    "Game", "%1 has left the game, would you like to Adjourn? If you press no, the game will continue without %2.");

} // namespace

// The draw and the adjournment share the record of answers and differ only
// in their texts and display actions.
struct Game::OutcomeOffer {
    const char* offerLog;
    // The own texts take no argument; the other texts and the question take the name of the player
    // who offers or answers as %1.
    const char* ownOfferText;
    const char* otherOfferText;
    const char* questionText;
    int32_t questionDisplayAction;
    const char* answerLog;
    const char* ownAcceptText;
    const char* otherAcceptText;
    const char* ownDeclineText;
    const char* otherDeclineText;
    const char* allAcceptedLog;
    int32_t answeredDisplayAction;
};

// The initialisers are matched to the fields by position. Most of them are plain strings, so two
// swapped texts would still compile and just appear at the wrong moment.
const Game::OutcomeOffer Game::kDrawOffer = {
    "Offering Draw!",
    QT_TRANSLATE_NOOP("Game", "You offer to draw the match."),
    QT_TRANSLATE_NOOP("Game", "%1 offers to draw the match."),
    QT_TRANSLATE_NOOP("Game", "%1 is offering a Draw. Would you like to accept?"),
    kDrawQuestionDisplayAction,
    "Accept Draw!",
    QT_TRANSLATE_NOOP("Game", "You accept the draw offer."),
    QT_TRANSLATE_NOOP("Game", "%1 has accepted the offer of a draw."),
    QT_TRANSLATE_NOOP("Game", "You decline the draw offer."),
    QT_TRANSLATE_NOOP("Game", "%1 has declined the offer of a draw."),
    "All players have accepted draw!",
    kDrawAnsweredDisplayAction,
};

// As a separate object it has its own address, which keeps an answer to an adjournment from
// counting towards a draw.
const Game::OutcomeOffer Game::kAdjournOffer = {
    "Offering Adjourn!",
    QT_TRANSLATE_NOOP("Game", "You offer to adjourn the match."),
    QT_TRANSLATE_NOOP("Game", "%1 offers to adjourn the match."),
    QT_TRANSLATE_NOOP("Game", "%1 is offering to Adjourn. Would you like to accept?"),
    kAdjournQuestionDisplayAction,
    "Accept Adjourn!",
    QT_TRANSLATE_NOOP("Game", "You accept the adjourn offer."),
    QT_TRANSLATE_NOOP("Game", "%1 has accepted the offer of adjournment."),
    QT_TRANSLATE_NOOP("Game", "You decline the adjourn offer."),
    QT_TRANSLATE_NOOP("Game", "%1 has declined the offer of adjournment."),
    "All players have accepted adjourn!",
    kAdjournAnsweredDisplayAction,
};

// Win and loss

void Game::gameWonByPlayer(int32_t playerID)
{
    runGuarded([&] {
        // A game that is already over keeps its result: a further winner neither changes mWinMap
        // nor sends texts.
        if (mGameOver)
            return;
        log("GAME WON BY PLAYER %d", playerID);
        logGameCommand("#GAME WON BY PLAYER %d", playerID);
        mGameEnded = true;
        // mWinMap is keyed by account ID, not by player ID. With players 1, 2 and 3 and a playerID
        // of 2, the account of player 2 gets 1 and the accounts of players 1 and 3 get -1. For an
        // unknown ID no 1 is stored, and each player gets -1.
        const Player* winner = getPlayer(playerID);
        if (winner)
            mWinMap[winner->getAccountID()] = 1;
        for (const Player* player : mPlayers) {
            if (player->getPlayerID() != playerID)
                mWinMap[player->getAccountID()] = -1;
        }
        // The texts name the winner, so an unknown one is announced to
        // nobody.
        if (winner) {
            // An mPlayerCount of 2 or more selects the goal texts, 1 or less the texts about
            // defeating every side.
            const bool reachedGoal = mPlayerCount > 1;
            const std::string ownText = gameText(reachedGoal ? kReachedGoalOwnText : kDefeatedAllOwnText);
            const std::string otherText =
                reachedGoal ? gameText(kReachedGoalOtherText, winner->getPossessiveNameMarkup(), winner->getNameMarkup())
                            : gameText(kDefeatedAllOtherText, winner->getNameMarkup(), winner->getNameMarkup());
            for (const std::vector<Player*>* seats : {&mPlayers, &mObservers}) {
                for (Player* player : *seats) {
                    // Everybody but the winner, observers included, gets the text in the third
                    // person. The winner gets the own text only where the winner is the local
                    // player; elsewhere this loop sends the winner nothing.
                    if (player->getPlayerID() != playerID)
                        sendMessageToPlayer(player, otherText);
                    else if (playerID == mMyPlayerID)
                        sendMessageToPlayer(player, ownText);
                }
            }
        }
        setGameOver();
    });
}

void Game::gameLostByPlayer(int32_t playerID, int32_t reason)
{
    runGuarded([&] {
        if (isObserver(playerID)) {
            logError("gameLostByPlayer got observer ID! (%d, %d)", mMatchID, playerID);
            return;
        }
        log("GAME LOST BY PLAYER: %d", playerID);
        logGameCommand("#GAME LOST BY PLAYER: %d", playerID);
    });
}

void Game::removePlayerFromGame(int32_t accountID, int32_t reason)
{
    // Translates the account ID into a player ID before handing over to gameLostByPlayer. An
    // account without a player is only logged, an observer is reported as an error, and neither is
    // passed on as a loss.
    runGuarded([&] {
        Player* player = getPlayerByAccountID(accountID);
        if (!player) {
            log("removePlayerFromGame:: couldnt' get Player for accountid: %d", accountID);
            return;
        }
        if (std::find(mObservers.begin(), mObservers.end(), player) != mObservers.end()) {
            logError("removePlayerFromGame:: got removePlayFromGAme for observer! (%d, %d)", mMatchID, accountID);
            return;
        }
        gameLostByPlayer(player->getPlayerID(), reason);
    });
}

// Concession

// An answered request is no longer pending, so that a later concession asks
// again.
void Game::requestConcede(bool confirm)
{
    runGuarded([&] {
        // The same call serves both steps. The first posts the confirmation and ignores confirm,
        // so even requestConcede(true) asks first. The second concedes if confirm is true and
        // otherwise just drops the request. The calls false, true therefore lead to a concession,
        // and a third call asks again.
        if (!mConcedePending) {
            ClientApplication::instance()->postDisplayAction(new DisplayAction(kConfirmConcedeDisplayAction));
            mConcedePending = true;
            return;
        }
        mConcedePending = false;
        if (confirm)
            concede(mMyPlayerID);
    });
}

void Game::concede(int32_t playerID)
{
    runGuarded([&] {
        // A concession that arrives after the end of the game is dropped before anything is logged
        // or sent.
        if (mGameOver)
            return;
        if (isObserver(playerID)) {
            logError("got concede from an observer! (%d, %d)", mMatchID, playerID);
            return;
        }
        log("Player %d has conceded!", playerID);
        logGameCommand("concede\t%d", playerID);
        auto* command = new GameCommand_ConcedeGame(this);
        command->setPlayerID(playerID);
        sendGameCommand(playerID, command);
        gameLostByPlayer(playerID, kConcedeLossReason);
    });
}

// Draw

void Game::offerDraw(int32_t playerID)
{
    runGuarded([&] { makeOffer(playerID, kDrawOffer); });
}

void Game::answerDrawOffer(int32_t playerID, bool accept)
{
    runGuarded([&] {
        // Tested before anything is sent, so a late answer, such as one that crosses another
        // player's refusal, causes no command and no entry in mPlayerDrawMap.
        if (!isOfferOpen(kDrawOffer))
            return;
        log("%s", kDrawOffer.answerLog);
        auto* command = new GameCommand_AcceptDraw(this);
        command->setPlayerID(playerID);
        command->setAccept(accept);
        sendGameCommand(playerID, command);
        // True only for the answer that completes the agreement, so it is the last acceptance that
        // ends the game.
        if (recordOfferAnswer(playerID, accept, kDrawOffer))
            endInDraw();
    });
}

void Game::endInDraw()
{
    // mWinMap is not written here, so a draw adds neither a winner nor a loser to it.
    runGuarded([&] {
        log("GAME ENDS IN A DRAW");
        sendTextToEverybody(getDrawAnnouncement());
        setGameOver();
    });
}

// Adjournment

void Game::offerAdjourn(int32_t playerID)
{
    runGuarded([&] { makeOffer(playerID, kAdjournOffer); });
}

void Game::offerAdjournOnLeave(int32_t message, int32_t playerID)
{
    runGuarded([&] {
        log("Offering Adjourn with message: %d, player: %d!", message, playerID);
        // Nobody makes this offer, so unlike in makeOffer no entry is set to true, and each player
        // who takes part still has to accept. With three such players three acceptances are
        // needed, where an offer made by one of them needs two.
        for (const Player* player : mPlayers) {
            if (takesPartInOffers(*player))
                mPlayerDrawMap[player->getPlayerID()] = false;
        }
        // Set before the observer check, so the offer is open in observer mode too; only the
        // question is left out there.
        mOpenOffer = &kAdjournOffer;
        if (mObserverMode)
            return;
        const std::string name = escapeMarkupBrackets(getPlayerName(playerID));
        // The name fills both %1 and %2. A message other than kPlayerLeftMessage posts the
        // question with an empty text.
        postOutcomeQuestion(kAdjournQuestionDisplayAction,
                            message == kPlayerLeftMessage ? gameText(kPlayerLeftQuestionText, name, name)
                                                          : std::string());
    });
}

// Also takes the answers to offerAdjournOnLeave, which opens the same kAdjournOffer.
void Game::answerAdjournOffer(int32_t playerID, bool accept)
{
    runGuarded([&] {
        if (!isOfferOpen(kAdjournOffer))
            return;
        log("%s", kAdjournOffer.answerLog);
        auto* command = new GameCommand_AcceptAdjournment(this);
        command->setPlayerID(playerID);
        command->setAccept(accept);
        sendGameCommand(playerID, command);
        if (recordOfferAnswer(playerID, accept, kAdjournOffer))
            endInAdjournment();
    });
}

void Game::endInAdjournment()
{
    runGuarded([&] {
        log("GAME ENDS IN ADJOURNMENT");
        sendTextToEverybody(getAdjournmentAnnouncement());
        setGameOver();
    });
}

// Offers and answers

void Game::makeOffer(int32_t playerID, const OutcomeOffer& offer)
{
    log("%s", offer.offerLog);
    const Player* offering = getPlayer(playerID);
    const bool ownOffer = playerID == mMyPlayerID;
    for (Player* player : mPlayers) {
        if (!takesPartInOffers(*player))
            continue;
        // Wipes old answers, since the map may still hold acceptances from an earlier offer of
        // either kind.
        mPlayerDrawMap[player->getPlayerID()] = false;
        if (ownOffer && player->getPlayerID() == mMyPlayerID)
            sendMessageToPlayer(player, gameText(offer.ownOfferText));
        else if (offering)
            sendMessageToPlayer(player, gameText(offer.otherOfferText, offering->getNameMarkup()));
    }
    // Has to follow the loop, which would reset it: making an offer counts as accepting it. With
    // players 1, 2 and 3 and an offer from 1, the map now holds true for 1 and false for 2 and 3.
    mPlayerDrawMap[playerID] = true;
    mOpenOffer = &offer;
    // The question is for a local player who still has to answer. Whoever made the offer has
    // already agreed, an observer has no say, and without a known offerer there is no name to
    // show.
    if (ownOffer || mObserverMode || !offering)
        return;
    postOutcomeQuestion(offer.questionDisplayAction, gameText(offer.questionText, offering->getNameMarkup()));
}

bool Game::isOfferOpen(const OutcomeOffer& offer)
{
    // Offers are told apart by address, so callers must pass kDrawOffer or kAdjournOffer itself; a
    // copy would not match. A null mOpenOffer matches neither.
    if (mOpenOffer == &offer)
        return true;
    log("Ignored an answer to an offer that is not open");
    return false;
}

// Returns true only when this answer completes the agreement. Take an offer from player 1 among 1,
// 2 and 3: when 2 accepts, 3 is still false and so is the result; when 3 then accepts, the offer
// is closed and the result is true. Had 3 declined, all three entries would be false and the offer
// would close with the game going on.
bool Game::recordOfferAnswer(int32_t playerID, bool accept, const OutcomeOffer& offer)
{
    mPlayerDrawMap[playerID] = accept;
    const Player* answering = getPlayer(playerID);
    const bool ownAnswer = playerID == mMyPlayerID;
    for (Player* player : mPlayers) {
        if (!takesPartInOffers(*player))
            continue;
        // One refusal cancels the acceptances given so far along with the offer.
        if (!accept)
            mPlayerDrawMap[player->getPlayerID()] = false;
        if (ownAnswer && player->getPlayerID() == mMyPlayerID)
            sendMessageToPlayer(player, gameText(accept ? offer.ownAcceptText : offer.ownDeclineText));
        else if (answering)
            sendMessageToPlayer(player, gameText(accept ? offer.otherAcceptText : offer.otherDeclineText,
                                                    answering->getNameMarkup()));
    }
    if (!accept) {
        // From here on isOfferOpen turns away the answers still to come.
        mOpenOffer = nullptr;
        postOutcomeNotice(offer.answeredDisplayAction);
        return false;
    }
    // Only the answers of the players who take part count: an entry left by
    // anybody else, such as a player who has lost since, holds nothing up.
    const bool allAccepted = std::all_of(mPlayers.begin(), mPlayers.end(), [this](const Player* player) {
        // Uses find because operator[] would add an entry just by asking. A missing entry counts
        // as not accepted.
        const auto answer = mPlayerDrawMap.find(player->getPlayerID());
        return !takesPartInOffers(*player) || (answer != mPlayerDrawMap.end() && answer->second);
    });
    if (!allAccepted)
        return false;
    log("%s", offer.allAcceptedLog);
    // Closed before the caller ends the game, so a further answer to this offer is ignored.
    mOpenOffer = nullptr;
    postOutcomeNotice(offer.answeredDisplayAction);
    return true;
}

std::string Game::getDrawAnnouncement() const
{
    return gameText(kDrawAnnouncementText);
}

std::string Game::getAdjournmentAnnouncement() const
{
    return gameText(kAdjournAnnouncementText);
}

// The question is shown through the text engine, which takes markup in it as
// its own: a name from a peer or a saved game goes in escaped, or a picture
// it names would be read from any path.
void Game::postOutcomeQuestion(int32_t displayActionType, const std::string& question)
{
    auto* displayAction = new DisplayAction(displayActionType);
    displayAction->addArg(mGameID);
    displayAction->addArg(question);
    ClientApplication::instance()->postDisplayAction(displayAction);
}

// Posted after a refusal as well as after full acceptance, so it tells that the offer is settled
// but not how.
void Game::postOutcomeNotice(int32_t displayActionType)
{
    auto* displayAction = new DisplayAction(displayActionType);
    displayAction->addArg(mGameID);
    ClientApplication::instance()->postDisplayAction(displayAction);
}

void Game::sendTextToEverybody(const std::string& text)
{
    // The same finished string goes to each seat, so unlike the texts of a win it cannot depend on
    // who reads it.
    for (const std::vector<Player*>* seats : {&mPlayers, &mObservers}) {
        for (Player* player : *seats)
            sendMessageToPlayer(player, text);
    }
}
