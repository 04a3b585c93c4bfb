/*
 * Carries a played card action with up to two targets and replays it on the receiving game. The
 * sender fills in origin and targets from its own cards; the receiver gives the named cards their
 * archetypes, plays the action and then selects the targets in the order they were chosen. Each
 * step's result gates the next, so a refused action selects nothing. An id of 0 stands for no
 * target and an archetype of 0 for one that is not known, and both are skipped.
 */
#include "common/networking/game_command/gamecommand_actionplayed.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"

GameCommand_ActionPlayed::GameCommand_ActionPlayed(Game* game) : GameCommand(game)
{
    // The game is read here at once, so this constructor needs one that is not null. A command
    // built by the default constructor starts with the flag false instead.
    mSelectSet = game->getSelectSet();
}

bool GameCommand_ActionPlayed::readNamedCard(BinaryStream& stream, NamedCard& card, bool withPlayer)
{
    // Without withPlayer the last read is skipped and playerID keeps its value. The origin is read
    // that way: execute uses the command's own player id for it.
    return stream.readInt(card.cardID) && stream.readInt(card.instanceID.first)
        && stream.readInt(card.instanceID.second) && (!withPlayer || stream.readInt(card.playerID));
}

// withPlayer must be the same here as in readNamedCard for the same card, or every later field
// shifts by one integer. The name only builds labels: "Target 1" gives "Target 1 Instance ID
// (first): ".
void GameCommand_ActionPlayed::writeNamedCard(BinaryStream& stream, const NamedCard& card, const char* idLabel,
                                             const std::string& name, bool withPlayer)
{
    annotateStream(stream, idLabel);
    stream.writeInt(card.cardID);
    annotateStream(stream, (name + " Instance ID (first): ").c_str());
    stream.writeInt(card.instanceID.first);
    annotateStream(stream, (name + " Instance ID (second): ").c_str());
    stream.writeInt(card.instanceID.second);
    if (withPlayer) {
        annotateStream(stream, (name + " Player ID: ").c_str());
        stream.writeInt(card.playerID);
    }
}

bool GameCommand_ActionPlayed::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // A stream of version 2 or older has no select-set flag, so it is reset first; otherwise a
    // command bound to a game would keep the flag taken from that game.
    mSelectSet = false;
    // The version read from this class's header decides about the last field: with 2, version <= 2
    // holds and the flag read is skipped; with 3 it must succeed.
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && readNamedCard(stream, mOrigin, false) && readNamedCard(stream, mTarget1, true)
        && readNamedCard(stream, mTarget2, true) && stream.readInt(mActionID) && stream.readInt(mFirstCardSelected)
        && (version <= 2 || stream.readFlag(mSelectSet)) && endReading(stream);
}

BinaryStream& GameCommand_ActionPlayed::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_ActionPlayed\n");
    GameCommand::convertComponentToData(stream);
    writeNamedCard(stream, mOrigin, "Origin Card ID: ", "Origin", false);
    writeNamedCard(stream, mTarget1, "Target 1 ID: ", "Target 1", true);
    writeNamedCard(stream, mTarget2, "Target 2 ID: ", "Target 2", true);
    annotateStream(stream, "Action ID: ");
    stream.writeInt(mActionID);
    annotateStream(stream, "First Card Selected: ");
    stream.writeInt(mFirstCardSelected);
    annotateStream(stream, "Select Set: ");
    stream.writeFlag(mSelectSet);
    annotateStream(stream, "Ending GameCommand_ActionPlayed\n");
    return endWriting(stream);
}

bool GameCommand_ActionPlayed::execute()
{
    GameCommand::execute();
    Game* game = getGame();
    Card* origin = game->getOrCreateCardForID(mOrigin.cardID, getPlayerID());
    // An archetype of 0 leaves the card as it is. That is the case for an origin named by a draw
    // deck, which setOrigin sends without an archetype.
    if (origin && mOrigin.instanceID.first != 0)
        origin->setArchetypeID(mOrigin.instanceID.first);
    // Both targets get their archetypes before the action is played, so the game already knows the
    // cards when the action and the selections reach it.
    introduceTarget(mTarget1);
    introduceTarget(mTarget2);
    const bool accepted = game->actionPlayed(getPlayerID(), mOrigin.cardID, mActionID, true, mSelectSet);
    // The inner call runs first, so with the value 2 the second target is selected before the
    // first. Any other value, the default 0 included, selects target 1 and then target 2. If the
    // inner selection is refused, the outer one is not tried.
    if (mFirstCardSelected == kTarget2First)
        return selectTarget(selectTarget(accepted, mTarget2), mTarget1);
    return selectTarget(selectTarget(accepted, mTarget1), mTarget2);
}

void GameCommand_ActionPlayed::introduceTarget(const NamedCard& target) const
{
    if (target.cardID == 0 || target.instanceID.first == 0)
        return;
    if (Card* card = getGame()->getOrCreateCardForID(target.cardID, target.playerID))
        card->setArchetypeID(target.instanceID.first);
}

bool GameCommand_ActionPlayed::selectTarget(bool accepted, const NamedCard& target) const
{
    // Without a target the result so far passes through unchanged, so an action played with no
    // targets returns just what actionPlayed returned.
    if (!accepted || target.cardID == 0)
        return accepted;
    return getGame()->cardSelected(getPlayerID(), target.cardID, true, mSelectSet);
}

NetworkCommand* GameCommand_ActionPlayed::clone() const
{
    return cloneOnGame<GameCommand_ActionPlayed>();
}

void GameCommand_ActionPlayed::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_ActionPlayed*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mOrigin = mOrigin;
    clone->mTarget1 = mTarget1;
    clone->mTarget2 = mTarget2;
    clone->mActionID = mActionID;
    clone->mFirstCardSelected = mFirstCardSelected;
    // The clone's constructor took the flag from the game as it is now; this puts back the one the
    // command carries.
    clone->mSelectSet = mSelectSet;
}

void GameCommand_ActionPlayed::describeTarget(std::string& text, int32_t number, const NamedCard& target)
{
    appendFormatted(text, "Target %d ID: %d\n", number, target.cardID);
    appendFormatted(text, "Target %d Instance ID: %d, %d\n", number, target.instanceID.first,
                    target.instanceID.second);
    appendFormatted(text, "Target %d Player ID: %d\n", number, target.playerID);
}

void GameCommand_ActionPlayed::describe(std::string& text) const
{
    text += "Action Played Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "Origin Card ID: %d\n", mOrigin.cardID);
    appendFormatted(text, "Origin Instance ID: %d, %d\n", mOrigin.instanceID.first, mOrigin.instanceID.second);
    describeTarget(text, 1, mTarget1);
    describeTarget(text, 2, mTarget2);
    appendFormatted(text, "Action ID: %d\n", mActionID);
    appendFormatted(text, "First Card Selected: %d\n", mFirstCardSelected);
    appendFormatted(text, "Select Set: %d\n", mSelectSet ? 1 : 0);
}

void GameCommand_ActionPlayed::setOrigin(const Card* card)
{
    hv_assert(card);
    if (!card->isPlayerCard()) {
        mOrigin.cardID = card->getElementID();
        mOrigin.instanceID.first = card->getArchetypeID();
        return;
    }
    // The card's own id is not sent. On a new command the archetype stays 0 on this path, which
    // tells the receiver to set none.
    const Player* owner = requireGame()->getPlayer(card->getPlayerID());
    if (owner && owner->getPlayArea())
        mOrigin.cardID = owner->getPlayArea()->getDrawDeck()->getElementID();
}

void GameCommand_ActionPlayed::setTarget(NamedCard& target, const PlayElement* element)
{
    // The target stays as it was; on a new command that is id 0, which execute treats as no
    // target.
    if (!element)
        return;
    target.cardID = element->getElementID();
    // An element that is not a card sends its id alone. Its archetype stays 0 on a new command, so
    // introduceTarget passes it over while selectTarget still selects it.
    if (const auto* card = dynamic_cast<const Card*>(element)) {
        target.instanceID.first = card->getArchetypeID();
        target.playerID = card->getPlayerID();
    }
}

void GameCommand_ActionPlayed::setTarget1(const PlayElement* element)
{
    setTarget(mTarget1, element);
}

void GameCommand_ActionPlayed::setTarget2(const PlayElement* element)
{
    setTarget(mTarget2, element);
}
