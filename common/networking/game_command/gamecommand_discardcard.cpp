#include "common/networking/game_command/gamecommand_discardcard.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/discardcardstate.h"
#include "common/state/statemachine.h"

#include <QCoreApplication>

#include <vector>

namespace {

const char* const kYouDiscardText = QT_TRANSLATE_NOOP("Game", "You discard %1.");
const char* const kPlayerDiscardsText = QT_TRANSLATE_NOOP("Game", "%1 discards %2.");
const char* const kPrefixedYouDiscardText = QT_TRANSLATE_NOOP("Game", "%1: You discard %2.");
const char* const kPrefixedPlayerDiscardsText = QT_TRANSLATE_NOOP("Game", "%1: %2 discards %3.");

QString translatedDiscardText(const char* text)
{
    return QCoreApplication::translate("Game", text);
}

} // namespace

bool GameCommand_DiscardCard::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && stream.readInt(mCardID) && stream.readInt(mPropertyInstanceID.first)
        && stream.readInt(mPropertyInstanceID.second) && stream.readFlag(mCostEffect) && endReading(stream);
}

BinaryStream& GameCommand_DiscardCard::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_DiscardCard\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Discarded Card ID: ");
    stream.writeInt(mCardID);
    annotateStream(stream, "Introduced Instance ID (first): ");
    stream.writeInt(mPropertyInstanceID.first);
    annotateStream(stream, "Introduced Instance ID (second): ");
    stream.writeInt(mPropertyInstanceID.second);
    annotateStream(stream, "Cost Effect: ");
    stream.writeFlag(mCostEffect);
    annotateStream(stream, "Ending GameCommand_DiscardCard\n");
    return endWriting(stream);
}

bool GameCommand_DiscardCard::execute()
{
    if (refusedAtAuthority())
        return false;
    Game* game = requireGame();
    const int32_t playerID = requirePlayerID();
    GameCommand::execute();
    // Refused outside input: at the authority a seat's message must not
    // discard a card this side did not choose, and a mirror must not discard
    // more or other cards than its waiting discard state asks; either would
    // put the two games out of step.
    if (!currentStateTakesDiscard(game, playerID))
        return false;
    // An element of the id that is no card leaves no card to work on.
    Card* card = game->getOrCreateCardForForcedID(mCardID, playerID);
    hv_assert(card);
    card->clearArchetype();
    card->setArchetypeID(mPropertyInstanceID.first);
    game->cardIntroduced(playerID, mCardID);
    Player* player = game->getPlayer(playerID);
    hv_assert(player);
    std::string name;
    game->log("discarding card: %s", card->getName(name).c_str());
    tellPlayers(game, player, card);
    // Moved to the discard pile rather than discarded: a discard ends in the
    // discard hook, by which the game's cards do not move, and the card would
    // stay where it was on this side while the authority holds it in the
    // discard pile.
    card->moveToDiscardPile();
    if (mCostEffect)
        addToCostCards(game, card);
    return true;
}

// A discard state waiting for the authority's discards takes only those
// that fit it; a refusal is the sender's error, which the game handles.
bool GameCommand_DiscardCard::currentStateTakesDiscard(Game* game, int32_t playerID) const
{
    auto* state = dynamic_cast<DiscardCardState*>(currentState(game));
    if (!state)
        return true;
    return game->runGuarded(false, [&](bool& taken) {
        taken = state->takeReportedDiscard(playerID, mCardID);
        game->checkRemoteInput(taken, true, __LINE__, "discardCard refused! playerid: %d, cardID: %d matchID: %d",
                               playerID, mCardID, game->getMatchID());
    });
}

// Each text takes its arguments in one pass, so that a name cannot take the
// place of a later argument.
void GameCommand_DiscardCard::tellPlayers(Game* game, Player* player, const Card* card) const
{
    std::string markup;
    const QString cardName = QString::fromStdString(card->getNameMarkup(markup));
    // The player's name escaped like the card's, so that a name holding
    // brackets cannot open a tag in the message's markup.
    const QString playerName = QString::fromStdString(player->getNameMarkup());
    const QString prefix = QString::fromStdString(mMessagePrefix);
    const bool plain = mMessagePrefix.empty();
    const QString ownText = plain ? translatedDiscardText(kYouDiscardText).arg(cardName)
                                  : translatedDiscardText(kPrefixedYouDiscardText).arg(prefix, cardName);
    const QString othersText = plain ? translatedDiscardText(kPlayerDiscardsText).arg(playerName, cardName)
                                     : translatedDiscardText(kPrefixedPlayerDiscardsText).arg(prefix, playerName, cardName);
    game->sendMessageToPlayer(player, ownText.toStdString());
    std::vector<Player*> seats;
    game->collectPlayersAndObservers(seats);
    for (Player* seat : seats) {
        if (seat != player)
            game->sendMessageToPlayer(seat, othersText.toStdString());
    }
}

void GameCommand_DiscardCard::addToCostCards(Game* game, Card* card) const
{
    const GameTurn* turn = game->getCurrentTurn();
    const StateMachine* stateMachine = turn ? turn->findCurrentStateMachine() : nullptr;
    if (EvaluationEnvironment* environment = stateMachine ? stateMachine->getCurrentEnvironment() : nullptr)
        environment->addCostCard(card);
}

NetworkCommand* GameCommand_DiscardCard::clone() const
{
    return cloneOnGame<GameCommand_DiscardCard>();
}

void GameCommand_DiscardCard::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_DiscardCard*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mCardID = mCardID;
    clone->mPropertyInstanceID = mPropertyInstanceID;
    clone->mCostEffect = mCostEffect;
}

void GameCommand_DiscardCard::describe(std::string& text) const
{
    text += "Discard Card Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "Card ID: %d\n", mCardID);
    appendFormatted(text, "Instance ID: %d, %d\n", mPropertyInstanceID.first, mPropertyInstanceID.second);
    appendFormatted(text, "Cost Effect: %d\n", mCostEffect ? 1 : 0);
}

void GameCommand_DiscardCard::setupCard(Card* card)
{
    hv_assert(card);
    mCardID = card->getElementID();
    mPropertyInstanceID.first = card->getArchetypeID();
    std::string name;
    requireGame()->log("GameCommand_DiscardCard::setupCard: %s", card->getName(name).c_str());
    hv_assert(mCardID);
    hv_assert(mPropertyInstanceID.first);
}
