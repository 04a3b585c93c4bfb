#include "common/networking/game_command/gamecommand_replacecard.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/card.h"
#include "common/game/cardlist.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"

#include <string>

namespace {

// Whether the upper element holds the lower one, directly or through others.
bool bears(const PlayElement* upper, const PlayElement* lower)
{
    for (const PlayElement* holder = lower->getContainingElement(); holder; holder = holder->getContainingElement()) {
        if (holder == upper)
            return true;
    }
    return false;
}

} // namespace

bool GameCommand_ReplaceCard::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && stream.readInt(mCardID) && stream.readInt(mPropertyInstanceID.first)
        && stream.readInt(mPropertyInstanceID.second) && stream.readInt(mTargetCardID) && endReading(stream);
}

BinaryStream& GameCommand_ReplaceCard::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_ReplaceCard\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Replace Card ID: ");
    stream.writeInt(mCardID);
    annotateStream(stream, "Introduced Instance ID (first): ");
    stream.writeInt(mPropertyInstanceID.first);
    annotateStream(stream, "Introduced Instance ID (second): ");
    stream.writeInt(mPropertyInstanceID.second);
    annotateStream(stream, "Target Card ID: ");
    stream.writeInt(mTargetCardID);
    annotateStream(stream, "Ending GameCommand_ReplaceCard\n");
    return endWriting(stream);
}

bool GameCommand_ReplaceCard::execute()
{
    if (refusedAtAuthority())
        return false;
    Game* game = requireGame();
    const int32_t playerID = requirePlayerID();
    GameCommand::execute();
    // Refused outside input: a card replacing one that it bears, or that
    // bears it, would end up holding itself.
    const PlayElement* existing = game->getPlayElement(mCardID);
    const PlayElement* replaced = game->getPlayElement(mTargetCardID);
    if (existing && replaced && (bears(existing, replaced) || bears(replaced, existing))) {
        game->logGameCommand("# replacement of %d by %d refused: one bears the other", mTargetCardID, mCardID);
        return false;
    }
    Card* card = game->getOrCreateCardForForcedID(mCardID, playerID);
    if (card) {
        card->clearArchetype();
        card->setArchetypeID(mPropertyInstanceID.first);
    }
    game->cardIntroduced(playerID, mCardID);
    auto* target = dynamic_cast<Card*>(game->getPlayElement(mTargetCardID));
    // A card named as its own target is only introduced: taking its own
    // place would end with discarding the card the message keeps in play.
    if (card && target && target != card)
        takePlaceOf(card, target);
    return true;
}

void GameCommand_ReplaceCard::takePlaceOf(Card* card, Card* target)
{
    placeBy(card, target->getContainingElement(), target->getCurrentContainmentType());
    CardList held;
    target->collectAllCards(held);
    // Every card the target holds, at any depth, goes to the new card by the
    // way it is held now.
    for (Card* heldCard : held) {
        if (heldCard != target)
            placeBy(heldCard, card, heldCard->getCurrentContainmentType());
    }
    // Moved to the discard pile rather than discarded: a discard ends in the
    // discard hook, by which the game's cards do not move, and the replaced
    // card would stay in play beside the card that took its place.
    target->moveToDiscardPile();
}

void GameCommand_ReplaceCard::placeBy(Card* card, PlayElement* holder, int32_t containmentType)
{
    if (!holder)
        return;
    if (containmentType == kBorneContainmentType)
        card->attachTo(holder);
    else if (containmentType == kPlayAreaContainmentType)
        card->moveToElement(holder);
}

NetworkCommand* GameCommand_ReplaceCard::clone() const
{
    return cloneOnGame<GameCommand_ReplaceCard>();
}

void GameCommand_ReplaceCard::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_ReplaceCard*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mCardID = mCardID;
    clone->mPropertyInstanceID = mPropertyInstanceID;
    clone->mTargetCardID = mTargetCardID;
}

void GameCommand_ReplaceCard::describe(std::string& text) const
{
    text += "Replace Card Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "Card ID: %d\n", mCardID);
    appendFormatted(text, "Instance ID: %d, %d\n", mPropertyInstanceID.first, mPropertyInstanceID.second);
    appendFormatted(text, "Target Card ID: %d\n", mTargetCardID);
}

void GameCommand_ReplaceCard::setupCard(Card* card)
{
    hv_assert(card);
    mCardID = card->getElementID();
    mPropertyInstanceID.first = card->getArchetypeID();
    if (Game* game = getGame()) {
        std::string name;
        game->log("GameCommand_ReplaceCard::setupCard: %s", card->getName(name).c_str());
    }
    hv_assert(mCardID);
    hv_assert(mPropertyInstanceID.first);
}
