/*
 * Gives an element of the match its archetype on the receiving side and then reports the
 * introduction to the game. The sender fills the ids from a card with setIntroducedCard, they
 * travel as three integers, and execution finds or creates the card under the carried id. The
 * command's player id is used both for that lookup and for the report.
 */
#include "common/networking/game_command/gamecommand_introducecard.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/card.h"
#include "common/game/game.h"

// Uses the base class's default constructor and attaches the game afterwards, unlike the sibling
// commands that pass the game to the base constructor; passing it there would bring in the time
// table.
GameCommand_IntroduceCard::GameCommand_IntroduceCard(Game* game)
{
    attachToGame(game);
}

bool GameCommand_IntroduceCard::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The pair is read first value, then second, as it is written; swapping them would put the
    // wrong number into the archetype id.
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && stream.readInt(mIntroducedCardID) && stream.readInt(mIntroducedPropertyInstanceID.first)
        && stream.readInt(mIntroducedPropertyInstanceID.second) && endReading(stream);
}

BinaryStream& GameCommand_IntroduceCard::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_IntroduceCard\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Introduced Card ID: ");
    stream.writeInt(mIntroducedCardID);
    annotateStream(stream, "Introduced Instance ID (first): ");
    stream.writeInt(mIntroducedPropertyInstanceID.first);
    annotateStream(stream, "Introduced Instance ID (second): ");
    stream.writeInt(mIntroducedPropertyInstanceID.second);
    annotateStream(stream, "Ending GameCommand_IntroduceCard\n");
    return endWriting(stream);
}

bool GameCommand_IntroduceCard::execute()
{
    if (refusedAtAuthority())
        return false;
    requireGame();
    // The player id is demanded before the base class runs and before a card can be created, so a
    // missing one is caught ahead of these changes.
    const int32_t playerID = requirePlayerID();
    GameCommand::execute();
    Game* game = getGame();
    // A null result skips only the archetype change; the game is told of the introduction either
    // way.
    if (Card* card = game->getOrCreateCardForForcedID(mIntroducedCardID, playerID)) {
        card->clearArchetype();
        card->setArchetypeID(mIntroducedPropertyInstanceID.first);
    }
    // Runs after the archetype is set, so whatever reacts to the introduction finds the card
    // already identified.
    game->cardIntroduced(playerID, mIntroducedCardID);
    return true;
}

NetworkCommand* GameCommand_IntroduceCard::clone() const
{
    return cloneOnGame<GameCommand_IntroduceCard>();
}

void GameCommand_IntroduceCard::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_IntroduceCard*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mIntroducedCardID = mIntroducedCardID;
    clone->mIntroducedPropertyInstanceID = mIntroducedPropertyInstanceID;
}

void GameCommand_IntroduceCard::describe(std::string& text) const
{
    text += "Introduce Card Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "Introduced Card ID: %d\n", mIntroducedCardID);
    appendFormatted(text, "Introduced Instance ID: %d, %d\n", mIntroducedPropertyInstanceID.first,
                    mIntroducedPropertyInstanceID.second);
}

void GameCommand_IntroduceCard::setIntroducedCard(Card* card)
{
    hv_assert(card);
    mIntroducedCardID = card->getElementID();
    mIntroducedPropertyInstanceID.first = card->getArchetypeID();
    // An id of 0 means unset, so a card without an element id or archetype id trips these checks
    // on the sending side instead of being sent.
    hv_assert(mIntroducedCardID);
    hv_assert(mIntroducedPropertyInstanceID.first);
}
