/*
 * Carries a draw as a list of card ids and the id of its source, and replays it by moving those
 * cards into the player's hand. The cards are found by their own ids; the source only has to
 * exist, and nothing is taken from it directly. The archive holds cards, instance data and source
 * in that order, and reading depends on it.
 */
#include "common/networking/game_command/gamecommand_drawcards.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/streamelements.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/rules/evaluationenvironment.h"

bool GameCommand_DrawCards::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Both lists are emptied before the first read, so a header that fails leaves no cards from
    // earlier contents.
    mCards.clear();
    mInstanceData.clear();
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && readElement(stream, mCards) && readElement(stream, mInstanceData) && stream.readInt(mSource)
        && endReading(stream);
}

BinaryStream& GameCommand_DrawCards::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_DrawCards\n");
    GameCommand::convertComponentToData(stream);
    writeElement(stream, mCards);
    annotateStream(stream, "Drawn Card Instance Data:\n");
    writeElement(stream, mInstanceData);
    stream.writeInt(mSource);
    annotateStream(stream, "Ending GameCommand_DrawCards\n");
    return endWriting(stream);
}

bool GameCommand_DrawCards::execute()
{
    // Tested before anything else, so a refused command changes nothing in the game.
    if (refusedAtAuthority())
        return false;
    GameCommand::execute();
    Game* game = getGame();
    if (!game->getPlayElement(mSource))
        return false;
    Player* player = game->getPlayer(requirePlayerID());
    hv_assert(player);
    hv_assert(player->getPlayArea());
    PilePlayArea* hand = player->getPlayArea()->getHand();
    for (int32_t cardID : mCards) {
        auto* card = dynamic_cast<Card*>(game->getPlayElement(cardID));
        // Cards already moved stay in the hand. With cards 5, 9 and 7 and 9 unknown, 5 is moved, 7
        // is not, and the result is false.
        if (!card)
            return false;
        card->moveToElement(hand);
        // The attributes are recomputed after the move, so they are worked out with the card
        // already in the hand.
        if (player->getPlayerID() == game->getMyPlayerID())
            updateDrawnCard(player, card);
    }
    game->updateHintsForPlayer(player);
    return true;
}

// The environment lives only for this call. It is set up from the player first and then given the
// drawn card as its origin, before the attributes are computed from it.
void GameCommand_DrawCards::updateDrawnCard(Player* player, Card* card)
{
    EvaluationEnvironment environment;
    player->setupEnvironment(&environment);
    environment.setOriginCard(card);
    card->updateAttributesUncached(&environment);
}

NetworkCommand* GameCommand_DrawCards::clone() const
{
    return cloneOnGame<GameCommand_DrawCards>();
}

void GameCommand_DrawCards::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_DrawCards*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mCards = mCards;
    clone->mSource = mSource;
}

void GameCommand_DrawCards::describe(std::string& text) const
{
    text += "Draw Cards Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "Source: %d\n", mSource);
    appendFormatted(text, "Card count: %d\n", static_cast<int32_t>(mCards.size()));
    text += "Cards:";
    // Each id has a space on both sides, so cards 5 and 9 are separated by two spaces.
    for (int32_t cardID : mCards)
        appendFormatted(text, " %d ", cardID);
    text += "\n";
}
