/*
 * Empties a player's draw deck when the command is run on a side that accepts it. The stream form
 * is the common game command part between a header and an end mark. Execution first checks for
 * refusal, then applies the common part, finds the deck through the player's play area and
 * detaches its cards one by one.
 */
#include "common/networking/game_command/gamecommand_outofcards.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"

bool GameCommand_OutOfCards::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream) && endReading(stream);
}

BinaryStream& GameCommand_OutOfCards::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_OutOfCards\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Ending GameCommand_OutOfCards\n");
    return endWriting(stream);
}

bool GameCommand_OutOfCards::execute()
{
    // Checked before anything is applied, so a refused command leaves the game as it was.
    if (refusedAtAuthority())
        return false;
    GameCommand::execute();
    Player* player = getGame()->getPlayer(getPlayerID());
    // A missing player or play area still counts as success, since there is no deck to empty.
    if (!player || !player->getPlayArea())
        return true;
    PilePlayArea* drawDeck = player->getPlayArea()->getDrawDeck();
    CardList cards;
    // The cards are gathered into a separate list first, so removing them from the deck cannot
    // disturb the loop that walks over them.
    drawDeck->collectAllCards(cards);
    for (Card* card : cards)
        drawDeck->removeContainedElement(card, kPlayAreaContainmentType);
    return true;
}

NetworkCommand* GameCommand_OutOfCards::clone() const
{
    return cloneOnGame<GameCommand_OutOfCards>();
}

void GameCommand_OutOfCards::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_OutOfCards*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
}

void GameCommand_OutOfCards::describe(std::string& text) const
{
    text += "Out of Cards Game Command\n";
    GameCommand::describe(text);
}
