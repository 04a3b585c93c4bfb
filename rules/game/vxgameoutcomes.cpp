/*
 * Carries a match from a player's loss to its end and words what the players read about it. A
 * departure enters by account, a loss by player; the loss goes into the win and loss type maps, is
 * told to the players, and the loser's seat turns neutral. If one playing seat is left, the same
 * call goes on to the victory, whose box names the defeated out of the loss type map. The map must
 * therefore be filled before the win is declared. A win marks the game over as its last step,
 * because losses and wins are ignored from then on.
 */
#include "rules/game/vxgame.h"

#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/client/displayaction.h"
#include "common/game/card.h"
#include "common/game/gameturn.h"
#include "common/game/gametext.h"
#include "rules/all/enumnames.h"
#include "rules/game/vxplayer.h"
#include "rules/property/map.h"
#include "rules/property/vxmapdb.h"

#include <QCoreApplication>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Loss types, which name the kind of victory as well.
constexpr int32_t kNoLossType = 0;
// Also entered in place of the given reason when a loss ends a match that has no current turn.
constexpr int32_t kConcededLoss = 1;
constexpr int32_t kTimedOutLoss = 2;
constexpr int32_t kDroppedOutLoss = 3;
constexpr int32_t kHomeworldLoss = 20001;
constexpr int32_t kCultureLoss = 20002;
constexpr int32_t kPoliticiansLoss = 20003;
constexpr int32_t kCardEffectLoss = 20004;

// Marks the holder card of a player who has lost.
constexpr int32_t kNeutralKeyword = 20142;

// The board removes a player; shows a player's clock.
constexpr int32_t kRemovePlayerAction = 32;
constexpr int32_t kPlayerTimeBarOutcomeAction = 69;

// QT_TRANSLATE_NOOP only marks the literal for Qt's extraction tools and leaves it untranslated,
// so these constants go through gameText at the moment they are shown.
const char* const kDrawEndText = QT_TRANSLATE_NOOP("Game", "The game has ended in a draw.");
const char* const kAdjournmentEndText = QT_TRANSLATE_NOOP(
    "Game",
    "Your game has been adjourned. You may resume an adjourned game in the lobby using the /resume command.");

// What the players' logs say of a loss: to the loser, to the others.
struct LossTexts {
    // The key of the search; each type has one row, so the order of the rows does not matter.
    int32_t lossType;
    const char* own;
    const char* other;
    // The others' text names the loser's possessive and pronoun, not the
    // name.
    bool possessive;
};

// Every loss type named above has a row; for any other number tellPlayersOfLoss stays silent. The
// others' text of a possessive row takes %1 and %2, that of the remaining rows only %1.
const LossTexts kLossTexts[] = {
    {kNoLossType, QT_TRANSLATE_NOOP("Game", "You have lost the game."),
     QT_TRANSLATE_NOOP("Game", "%1 has lost the game."), false},
    {kDroppedOutLoss, QT_TRANSLATE_NOOP("Game", "You have lost the game."),
     QT_TRANSLATE_NOOP("Game", "%1 has lost the game."), false},
    {kCardEffectLoss, QT_TRANSLATE_NOOP("Game", "You have lost the game."),
     QT_TRANSLATE_NOOP("Game", "%1 has lost the game."), false},
    {kConcededLoss, QT_TRANSLATE_NOOP("Game", "You have conceded and lost the game."),
     QT_TRANSLATE_NOOP("Game", "%1 has conceded and lost the game."), false},
    {kTimedOutLoss, QT_TRANSLATE_NOOP("Game", "You have timed out and lost the game."),
     QT_TRANSLATE_NOOP("Game", "%1 has timed out and lost the game."), false},
    {kHomeworldLoss, QT_TRANSLATE_NOOP("Game", "Your homeworld has been conquered, and you have lost the game."),
     QT_TRANSLATE_NOOP("Game", "%1 homeworld has been conquered and %2 has lost the game."), true},
    {kCultureLoss, QT_TRANSLATE_NOOP("Game", "Your culture has fallen behind, and you have lost the game."),
     QT_TRANSLATE_NOOP("Game", "%1 culture has fallen behind and %2 has lost the game."), true},
    {kPoliticiansLoss, QT_TRANSLATE_NOOP("Game", "Your politicians have failed, and you have lost the game."),
     QT_TRANSLATE_NOOP("Game", "%1 politicians have failed and %2 has lost the game."), true},
};

// The announcement of each kind of victory.
struct VictoryText {
    // A loss type: the victory is called after the way in which the defeated lost.
    int32_t kind;
    const char* text;
};

// kNoLossType and kDroppedOutLoss have no row on purpose of the search: it then ends at the plain
// text, which names the winner alone.
const VictoryText kVictoryTexts[] = {
    {kConcededLoss, QT_TRANSLATE_NOOP("Game", "%1 defeated %2 in a CONCESSION victory")},
    {kTimedOutLoss, QT_TRANSLATE_NOOP("Game", "%1 defeated %2 in a TIMED victory")},
    {kHomeworldLoss, QT_TRANSLATE_NOOP("Game", "%1 defeated %2 in a MILITARY victory")},
    {kCultureLoss, QT_TRANSLATE_NOOP("Game", "%1 defeated %2 in a CULTURAL victory")},
    {kPoliticiansLoss, QT_TRANSLATE_NOOP("Game", "%1 defeated %2 in a POLITICAL victory")},
    {kCardEffectLoss, QT_TRANSLATE_NOOP("Game", "%1 defeated %2 in a CARD BASED victory")},
};
const char* const kPlainVictoryText = QT_TRANSLATE_NOOP("Game", "%1 achieved victory");
// This and the map text begin with a blank because they are appended to the victory sentence,
// whose full stop comes last: "... achieved victory on turn 7 on map X."
const char* const kOnTurnText = QT_TRANSLATE_NOOP("Game", " on turn %1");
const char* const kOnMapText = QT_TRANSLATE_NOOP("Game", " on map %1");
const char* const kOkText = QT_TRANSLATE_NOOP("Game", "OK");
const char* const kOwnVictoryText =
    QT_TRANSLATE_NOOP("Game", "You have defeated all opposing players! You have won the game!");
// Both places take the winner's name, so the caller passes it twice.
const char* const kOtherVictoryText =
    QT_TRANSLATE_NOOP("Game", "%1 has defeated all opposing players. %2 has won the game.");

// The picture of the victory box by the winner's race: for a cultural, a
// political and every other kind of victory.
struct VictoryPictures {
    int32_t race;
    // The three picture numbers are archetype IDs, which the box receives as text.
    int32_t cultural;
    int32_t political;
    int32_t other;
};

const VictoryPictures kVictoryPictures[] = {
    {20017, 100000075, 100000224, 100000419}, {20018, 100000032, 100000490, 100000277},
    {20019, 100000423, 100000096, 100000244}, {20020, 100000435, 100000487, 100000235},
    {20021, 100000186, 100000143, 100000048}, {20022, 100000508, 100000315, 100000335},
    {20023, 100000109, 100000149, 100000196}, {20024, 100000387, 100000121, 100000229},
    {20025, 100000371, 100000518, 100000131}, {20026, 100000082, 100000094, 100000497},
};

// Empty for a race without pictures.
std::string victoryPicture(int32_t race, int32_t kind)
{
    // Race 20017 with kCultureLoss gives "100000075", with kPoliticiansLoss "100000224", and with
    // a concession or any other kind "100000419".
    for (const VictoryPictures& pictures : kVictoryPictures) {
        if (pictures.race != race)
            continue;
        const int32_t archetypeID = kind == kCultureLoss      ? pictures.cultural
                                    : kind == kPoliticiansLoss ? pictures.political
                                                               : pictures.other;
        return std::to_string(archetypeID);
    }
    return std::string();
}

int32_t raceOf(const Player* player)
{
    // A null player or one that is not a VXPlayer gives 0, which has no row among the pictures and
    // so leads to an empty picture.
    const auto* seat = dynamic_cast<const VXPlayer*>(player);
    return seat ? seat->getRace() : 0;
}

// The name followed by the race in parentheses. The victory box shows its
// text as markup: a player's name, which comes from a peer or a saved game,
// is escaped so that it shows as it stands instead of becoming markup.
std::string labelOf(const Player& player)
{
    return player.getNameMarkup() + " (" + getRaceName(raceOf(&player)) + ")";
}

} // namespace

// Offers

bool VXGame::takesPartInOffers(const Player& player) const
{
    // Neutral seats are left out, and neutraliseLoser makes a loser neutral, so a player who has
    // lost no longer takes part. A player of another class has no such flag and does take part.
    const auto* seat = dynamic_cast<const VXPlayer*>(&player);
    return !seat || !seat->isNeutralPlayer();
}

std::string VXGame::getDrawAnnouncement() const
{
    return gameText(kDrawEndText);
}

std::string VXGame::getAdjournmentAnnouncement() const
{
    return gameText(kAdjournmentEndText);
}

// Losses

void VXGame::removePlayerFromGame(int32_t accountID, int32_t reason)
{
    runGuarded([&] {
        // Departures are known by account while losses go by player ID, so the account is looked
        // up first; an unknown one is logged and changes nothing.
        const Player* player = getPlayerByAccountID(accountID);
        if (!player) {
            log("removePlayerFromVXGame:: couldnt' get Player for accountid: %d", accountID);
            return;
        }
        // An observer has no seat to lose, so its departure must not count as a loss.
        if (isObserver(player->getPlayerID())) {
            logError("removePlayerFromVXGame:: got removePlayFromGAme for observer! (%d, %d)", getMatchID(),
                     accountID);
            return;
        }
        gameLostByPlayer(player->getPlayerID(), reason);
    });
}

void VXGame::gameLostByPlayer(int32_t playerID, int32_t reason)
{
    runGuarded([&] {
        if (isObserver(playerID)) {
            logError("gameLostByPlayer got observer ID! (%d, %d)", getMatchID(), playerID);
            return;
        }
        // Once the match is decided, a later departure must not enter a loss for anyone, the
        // winner included.
        if (isGameOver())
            return;
        auto* loser = dynamic_cast<VXPlayer*>(getPlayer(playerID));
        // A player who has lost is neutral already and cannot lose again.
        if (loser && loser->isNeutralPlayer())
            return;
        log("GAME LOST BY PLAYER: %d, %d", playerID, reason);
        logGameCommand("#GAME LOST BY PLAYER: %d, %d", playerID, reason);
        // Without a VXPlayer of this ID there is no account to enter the loss for, so the match
        // just ends, with no winner announced.
        if (!loser) {
            Game::setGameOver();
            return;
        }
        const int32_t accountID = loser->getAccountID();
        // -1 stands for a loss and 1, set in gameWonByPlayer, for the win; both maps are keyed by
        // account, not by player ID.
        setWinMapEntry(accountID, -1);
        setLossTypeEntry(accountID, reason);
        // Without a turn there is no play to go on with and nobody to announce: the match ends
        // here, before the code below that needs the turn.
        if (!getCurrentTurn()) {
            Game::setGameOver();
            setLossTypeEntry(accountID, kConcededLoss);
            return;
        }
        // Only a match with a time limit has the loser's time bar set to 0.
        if (getDuration() > 0 && reason == kTimedOutLoss) {
            auto* timeBar = new DisplayAction(kPlayerTimeBarOutcomeAction);
            timeBar->addArg(getGameID());
            timeBar->addArg(playerID);
            timeBar->addArg(0);
            queueDisplayAction(timeBar);
        }
        // Before the start the loss is only entered in the maps: no text is sent, the seat does
        // not turn neutral and no winner is sought.
        if (!isGameStarted())
            return;
        tellPlayersOfLoss(*loser, reason);
        neutraliseLoser(*loser);
        // Counted after neutraliseLoser, so that the loser's seat is already neutral. Exactly one
        // seat left means victory; with two or more, or with none, the lines below run instead.
        const std::vector<VXPlayer*> standing = getPlayingSeats();
        if (standing.size() == 1) {
            gameWonByPlayer(standing.front()->getPlayerID());
            return;
        }
        getCurrentTurn()->addLostPlayer(loser);
        if (isServerMode())
            timeUpForPlayer(playerID);
    });
}

void VXGame::tellPlayersOfLoss(const VXPlayer& loser, int32_t reason)
{
    // The wording is chosen once, by whether the loser is this machine's own player, and that one
    // text then goes to all the seated players. For kCultureLoss the others' text reads as the
    // loser's possessive, "culture has fallen behind and", the pronoun, "has lost the game."
    const auto texts = std::find_if(std::begin(kLossTexts), std::end(kLossTexts),
                                    [reason](const LossTexts& each) { return each.lossType == reason; });
    if (texts == std::end(kLossTexts))
        return;
    const bool ownLoss = loser.getPlayerID() == getMyPlayerID();
    std::string text;
    if (ownLoss)
        text = gameText(texts->own);
    else if (texts->possessive)
        text = gameText(texts->other, loser.getPossessiveNameMarkup(), loser.getPronoun(1));
    else
        text = gameText(texts->other, loser.getNameMarkup());
    for (const Player* player : getPlayers())
        sendTextToPlayer(player->getPlayerID(), text);
}

void VXGame::neutraliseLoser(VXPlayer& loser)
{
    // This flag is what gameLostByPlayer tests to ignore a second loss of the same player.
    loser.setNeutralPlayer(true);
    if (Card* holder = loser.getHolderCard())
        holder->addKeyword(kNeutralKeyword);
    auto* removal = new DisplayAction(kRemovePlayerAction);
    removal->addArg(getGameID());
    removal->addArg(loser.getPlayerID());
    queueDisplayAction(removal);
    // Only the client whose own player has lost goes on as an observer; the authority keeps its
    // mode.
    if (loser.getPlayerID() == getMyPlayerID() && !isServerMode())
        setObserverMode(true);
}

// Victory

void VXGame::gameWonByPlayer(int32_t playerID)
{
    runGuarded([&] {
        // Keeps a second win from being announced, since the first one ends with the game marked
        // over.
        if (isGameOver())
            return;
        log("GAME WON BY PLAYER %d", playerID);
        logGameCommand("#GAME WON BY PLAYER %d", playerID);
        setGameEnded(true);
        const std::vector<Player*>& seated = getPlayers();
        Player* winner = getPlayer(playerID);
        // Finding the player is not enough: the winner must also be among the seated players.
        if (!winner || std::find(seated.begin(), seated.end(), winner) == seated.end()) {
            // Nobody to announce: the match is over without a winner.
            logError("gameWonByPlayer:: no seated player %d (%d)", playerID, getMatchID());
            setGameOver();
            return;
        }
        setWinMapEntry(winner->getAccountID(), 1);
        // Needs the loss types already entered, because the box takes the names and the kind of
        // victory from them.
        queueVictoryBox(*winner);
        std::vector<Player*> everybody;
        collectPlayersAndObservers(everybody);
        for (Player* player : everybody) {
            // The winner gets the text in the second person only on the machine where that player
            // is the local one; elsewhere no message is sent for the winner's seat.
            if (player != winner)
                sendMessageToPlayer(player, gameText(kOtherVictoryText, winner->getNameMarkup(), winner->getNameMarkup()));
            else if (playerID == getMyPlayerID())
                sendMessageToPlayer(player, gameText(kOwnVictoryText));
        }
        // Comes last, after the box and the messages have gone out.
        setGameOver();
    });
}

// Names the defeated in ascending account id, the winner left out; the kind
// of victory is the loss type of the last of them (none without any).
void VXGame::queueVictoryBox(const Player& winner)
{
    const std::map<int32_t, int32_t> losses = getLossTypeMap();
    std::string defeated;
    int32_t kind = kNoLossType;
    size_t written = 0;
    for (const auto& [accountID, lossType] : losses) {
        if (accountID == winner.getAccountID())
            continue;
        // The 2 stands for the winner's own entry, which is skipped, and the name about to be
        // written. With the winner and three others in the map the size is 4: the second name
        // follows ", " (1 + 2 is 3), the third " and " (2 + 2 is 4), giving "A, B and C".
        if (written > 0)
            defeated += written + 2 == losses.size() ? " and " : ", ";
        const Player* player = getPlayerByAccountID(accountID);
        // An account without a player has no race to show, so its display name stands alone,
        // escaped here because the box reads markup.
        defeated += player ? labelOf(*player) : escapeMarkupBrackets(getAccountDisplayName(accountID));
        ++written;
        // Overwritten on every pass: if account 11 timed out and account 15 lost by culture, the
        // victory is a cultural one.
        kind = lossType;
    }
    const auto victory = std::find_if(std::begin(kVictoryTexts), std::end(kVictoryTexts),
                                      [kind](const VictoryText& each) { return each.kind == kind; });
    std::string text = victory == std::end(kVictoryTexts) ? gameText(kPlainVictoryText, labelOf(winner))
                                                          : gameText(victory->text, labelOf(winner), defeated);
    text += gameText(kOnTurnText, std::to_string(getTurnNumber()));
    // A map that the database does not know is simply left out of the sentence.
    if (const Map* map = VXMapDB::instance().getMap(getMapID()))
        text += gameText(kOnMapText, map->getName());
    text += ".";
    auto* box = new DisplayAction(kInfoBoxAction);
    box->addArg(getGameID());
    box->addArg(text);
    box->addArg(gameText(kOkText));
    // The same kind chooses text and picture; the picture is empty for a race without a row.
    box->addArg(victoryPicture(raceOf(&winner), kind));
    box->addArg(0);
    box->addArg("Center");
    queueDisplayAction(box);
}
