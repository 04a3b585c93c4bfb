/*
 * Tells a reveal which cards to show, passing them as element ids because card pointers mean
 * nothing on another machine. The sender fills the list through setCards, the stream carries it
 * after the common game command part, and execution turns the ids back into the local game's cards
 * for the current reveal state.
 */
#include "common/networking/game_command/gamecommand_revealcards.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/streamelements.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/state/revealstate.h"

bool GameCommand_RevealCards::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Cleared before reading, so a failed read does not leave ids from earlier use.
    mRevealedCardIDs.clear();
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && readElement(stream, mRevealedCardIDs) && endReading(stream);
}

BinaryStream& GameCommand_RevealCards::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_RevealCards\n");
    GameCommand::convertComponentToData(stream);
    writeElement(stream, mRevealedCardIDs);
    annotateStream(stream, "Ending GameCommand_RevealCards\n");
    return endWriting(stream);
}

bool GameCommand_RevealCards::execute()
{
    if (refusedAtAuthority())
        return false;
    Game* game = requireGame();
    GameCommand::execute();
    // Null when the current state is of another kind. The common part has been applied by then and
    // the command still succeeds.
    auto* reveal = dynamic_cast<RevealState*>(currentState(game));
    if (!reveal)
        return true;
    CardList cards;
    for (int32_t elementID : mRevealedCardIDs) {
        // With ids 5, 9 and 12 where 9 is unknown, the reveal gets cards 5 and 12 in that order.
        // If no id is known, it gets an empty list.
        if (auto* card = dynamic_cast<Card*>(game->getPlayElement(elementID)))
            cards.push_back(card);
    }
    reveal->setRevealedCards(cards);
    return true;
}

NetworkCommand* GameCommand_RevealCards::clone() const
{
    return cloneOnGame<GameCommand_RevealCards>();
}

void GameCommand_RevealCards::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_RevealCards*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mRevealedCardIDs = mRevealedCardIDs;
}

void GameCommand_RevealCards::describe(std::string& text) const
{
    text += "Set Reveal CardsGame Command\n";
    GameCommand::describe(text);
    for (int32_t elementID : mRevealedCardIDs)
        appendFormatted(text, "CardID: %d\n", elementID);
}

// Adds to the ids already held, so a second call extends the list instead of replacing it.
void GameCommand_RevealCards::setCards(const CardList& cards)
{
    for (const Card* card : cards)
        mRevealedCardIDs.push_back(card->getElementID());
}
