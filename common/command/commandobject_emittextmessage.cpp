/*
 * Turns one template into differently worded texts and sends them to the players. The work falls
 * into two stages: the constructor gathers the tokens known when the command is built, and
 * doCommand adds those of the targets and then picks the senders by the target class. Each sender
 * copies the shared list in mMessageParts, adds the words for its own reader and substitutes them
 * into the unchanged template. The shared list must therefore be complete before the first sender
 * runs, and words meant for one reader must go into the copy.
 */
#include "common/command/commandobject_emittextmessage.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/all/textutilities.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"

#include <QCoreApplication>

#include <string>
#include <vector>

namespace {

// These numbers are passed to the getPronoun calls of cards and players, so they must agree with
// the forms those expect.
enum eTextPronounForm : int32_t {
    kTextSubjectPronoun = 1,
    kTextPossessivePronoun = 2,
    kTextObjectPronoun = 3,
};

// The tokens of the acting player's pronouns, with the pronoun form each
// takes in the third person.
struct ActorPronounToken {
    const char* token;
    int32_t form;
};
// The player and actor tokens are two spellings of the same three forms. Both the second-person
// and the third-person wording loop over this table, so a token added here is replaced in both.
const ActorPronounToken kActorPronounTokens[] = {
    {"#player_he#", kTextSubjectPronoun}, {"#player_his#", kTextPossessivePronoun},
    {"#player_him#", kTextObjectPronoun}, {"#actor_he#", kTextSubjectPronoun},
    {"#actor_his#", kTextPossessivePronoun}, {"#actor_him#", kTextObjectPronoun},
};

// The macro only marks the words for the translation tools and leaves the literal as it is;
// accountWord looks up the translation at each use. The context given here must match the one used
// there, or the lookup finds nothing.
const char* const kYouWord = QT_TRANSLATE_NOOP("Account", "You");
const char* const kLowerYouWord = QT_TRANSLATE_NOOP("Account", "you");
const char* const kYourWord = QT_TRANSLATE_NOOP("Account", "your");
const char* const kPossessiveEnding = QT_TRANSLATE_NOOP("Account", "'s");

// The fixed words of the texts are translated in the context of accounts.
std::string accountWord(const char* word)
{
    return QCoreApplication::translate("Account", word).toStdString();
}

// The suffix goes inside the signs: "target" with "_he" gives "#target_he#", and without a suffix
// "#target#".
std::string token(const std::string& name, const char* suffix = "")
{
    return "#" + name + suffix + "#";
}

std::string titleOfCard(const Card* card)
{
    std::string markup;
    return card->getNameMarkup(markup);
}

std::string pronounOfCard(const Card* card, int32_t form)
{
    std::string pronoun;
    return card->getPronoun(form, pronoun);
}

// A missing card adds no token at all, rather than one with an empty text.
void addCardTitle(MessageParameterList& parts, const char* key, const Card* card)
{
    if (card)
        addMessageParameter(parts, key, titleOfCard(card));
}

// The acting player's pronouns, as every reader but the actor reads them.
void addActorPronouns(MessageParameterList& parts, const Player* actor)
{
    for (const ActorPronounToken& pronoun : kActorPronounTokens)
        addMessageParameter(parts, pronoun.token, actor->getPronoun(pronoun.form));
}

} // namespace

CommandObject_EmitTextMessage::CommandObject_EmitTextMessage(const std::string& messageText, int32_t targetClass,
                                                             MessageParameterList& parts,
                                                             EvaluationEnvironment* environment)
    : CommandObject(environment), mMessageID(messageText), mMessageTargetClass(targetClass)
{
    mCommandTypeName = "CommandObject_EmitTextMessage";
    mOriginatingCard = environment->getOriginCard();
    // The silence is kept as a flag in the command's own environment, which doCommand reads before
    // it does anything else; the parts are gathered all the same.
    if (messageText.empty())
        mEnvironment.setNoEmit(true);

    for (const auto& [key, value] : environment->getMessageParts())
        addMessageParameter(parts, key, value);
    if (const Card* origin = mOriginatingCard) {
        addMessageParameter(parts, "#title#", titleOfCard(origin));
        addMessageParameter(parts, "#he#", pronounOfCard(origin, kTextSubjectPronoun));
        addMessageParameter(parts, "#his#", pronounOfCard(origin, kTextPossessivePronoun));
        addMessageParameter(parts, "#him#", pronounOfCard(origin, kTextObjectPronoun));
        // What contains the origin card need not be a card, and only a card yields the owner
        // tokens. They name that holding card, not the player who owns the origin card.
        if (const auto* holder = dynamic_cast<const Card*>(origin->getContainingElement())) {
            addMessageParameter(parts, "#owner#", titleOfCard(holder));
            addMessageParameter(parts, "#owner_him#", pronounOfCard(holder, kTextObjectPronoun));
            addMessageParameter(parts, "#owner_he#", pronounOfCard(holder, kTextSubjectPronoun));
        }
    }
    addCardTitle(parts, "#lastplayedcard#", environment->getLastPlayedCard());
    addCardTitle(parts, "#lastowner#", environment->getLastOwner());
    addCardTitle(parts, "#lasteventcard#", environment->getLastEventCard());
    addMessageParameter(parts, "#customnumberkey#", std::to_string(environment->getCustomNumber()));
    addMessageParameter(parts, "#customnumber2key#", std::to_string(environment->getCustomNumber2()));
    addMessageParameter(parts, "#numselectedkey#", std::to_string(environment->getMultiActionNum()));
    // The copy is taken last, so it holds the caller's parts and everything appended above. Later
    // additions by doCommand reach only this copy, not the caller's list.
    mMessageParts = parts;
    environment->trace("noEmitSet to: %d", environment->getNoEmit() ? 1 : 0);
}

bool CommandObject_EmitTextMessage::doCommand(CommandResult& result)
{
    const bool silent = mEnvironment.getNoEmit();
    mEnvironment.trace("noEmitSet to: %d", silent ? 1 : 0);
    if (silent)
        return true;
    // The targets are read when the command runs, so the text names those the environment holds at
    // that moment. The tokens go into the member list and stay there after the command has run.
    addTargetParts();
    Player* actor = mEnvironment.getPlayer();
    mEnvironment.getGame()->addTextMessageParameters(mMessageParts, actor, getOriginatingCard());
    switch (mMessageTargetClass) {
    // No text goes out, yet the target and game parts have been added to the list by now.
    case kNobodyReads:
        break;
    case kActorReads:
        sendSecondPersonText(actor);
        break;
    case kActorAndTargetPlayerRead:
        sendSecondPersonText(actor);
        sendTargetPlayerText(actor);
        break;
    case kActorAndOthersRead:
        sendSecondPersonText(actor);
        sendThirdPersonText(actor, false);
        break;
    case kEverybodyReadsThirdPerson:
        sendThirdPersonText(actor, true);
        break;
    default:
        hv_assert(!"Unknown message target class in CommandObject_EmitTextMessage::doCommand()");
    }
    return true;
}

void CommandObject_EmitTextMessage::sendSecondPersonText(const Player* actor)
{
    MessageParameterList parts = mMessageParts;
    addMessageParameter(parts, "#actor#", accountWord(kYouWord));
    // makeSingular goes with the text that says "You"; the two texts that name the actor use
    // makePlural.
    makeSingular(parts);
    for (const ActorPronounToken& pronoun : kActorPronounTokens) {
        // English needs only two words here: the subject and object forms both become "you", so
        // "#actor_he#" and "#actor_him#" read alike, while "#actor_his#" becomes "your".
        const bool possessive = pronoun.form == kTextPossessivePronoun;
        addMessageParameter(parts, pronoun.token, accountWord(possessive ? kYourWord : kLowerYouWord));
    }
    addTargetPlayerName(parts);
    // Without an acting player the parts are still built, but there is nobody to send them to.
    if (actor)
        mEnvironment.getGame()->sendTextToPlayer(actor->getPlayerID(), textFor(parts));
}

void CommandObject_EmitTextMessage::sendTargetPlayerText(const Player* actor)
{
    if (!actor)
        return;
    MessageParameterList parts = mMessageParts;
    addMessageParameter(parts, "#actor#", actor->getNameMarkup());
    makePlural(parts);
    addActorPronouns(parts, actor);
    // The same token holds a possessive for other readers, so one template such as "looks at
    // #targetplayer# hand" fits both: this reader sees "your hand", the others the name with its
    // ending.
    if (mEnvironment.getTarget())
        addMessageParameter(parts, "#targetplayer#", accountWord(kYourWord));
    if (const Player* targetPlayer = mEnvironment.getTargetPlayer())
        mEnvironment.getGame()->sendTextToPlayer(targetPlayer->getPlayerID(), textFor(parts));
}

void CommandObject_EmitTextMessage::sendThirdPersonText(const Player* actor, bool actorReads)
{
    MessageParameterList parts = mMessageParts;
    // A text without an actor can still be sent; this function then adds no actor name or
    // pronouns.
    if (actor) {
        addMessageParameter(parts, "#actor#", actor->getNameMarkup());
        addActorPronouns(parts, actor);
    }
    makePlural(parts);
    addTargetPlayerName(parts);
    const std::string text = textFor(parts);
    Game* game = mEnvironment.getGame();
    std::vector<Player*> readers;
    game->collectPlayersAndObservers(readers);
    for (const Player* reader : readers) {
        // The actor is left out by comparing pointers. When there is no actor, nobody matches and
        // each collected reader gets the text, whatever actorReads says.
        if (actorReads || reader != actor)
            game->sendTextToPlayer(reader->getPlayerID(), text);
    }
}

void CommandObject_EmitTextMessage::addTargetPlayerName(MessageParameterList& parts) const
{
    const Player* targetPlayer = mEnvironment.getTargetPlayer();
    // Both a target and a target player are needed. If either is missing, this adds no
    // "#targetplayer#" token.
    if (mEnvironment.getTarget() && targetPlayer)
        addMessageParameter(parts, "#targetplayer#", targetPlayer->getNameMarkup() + accountWord(kPossessiveEnding));
}

void CommandObject_EmitTextMessage::addTargetParts()
{
    const Card* target = mEnvironment.getTargetCard();
    const Card* target2 = mEnvironment.getTarget2Card();
    // The first target answers to two names, so templates may write "#target#" or "#target1#"; the
    // second target and the dynamic card have one each.
    addCardTargetParts(target, "target", "target1");
    addCardTargetParts(target2, "target2", nullptr);
    addCardTargetParts(mEnvironment.getDynamicCard(), "dynamiccardkey", nullptr);
    addLocalPlayerParts(target, "target", "target1");
    addLocalPlayerParts(target2, "target2", nullptr);
}

// A card others can name is one this side knows, or another player's card.
void CommandObject_EmitTextMessage::addCardTargetParts(const Card* card, const char* name, const char* alias)
{
    if (!card)
        return;
    Game* game = mEnvironment.getGame();
    const bool playerCard = card->isPlayerCard();
    // Instance data lets a card through at once. Without it only a player card of somebody else
    // passes, so an unknown card gets no tokens, and neither does the local player's own player
    // card, which addLocalPlayerParts words instead.
    if (!card->getInstanceData() && !(playerCard && card->getPlayerID() != game->getMyPlayerID()))
        return;
    std::vector<std::string> names{name};
    if (alias)
        names.emplace_back(alias);
    // Plain names (a player card's name is its player's, chosen outside the
    // client) are escaped: a name that holds markup shows as it stands
    // instead of becoming markup in the message.
    std::string text;
    if (playerCard)
        text = escapeMarkupBrackets(card->getName(text));
    else
        card->getNameMarkup(text);
    for (const std::string& each : names)
        addMessageParameter(mMessageParts, token(each), text);
    for (const std::string& each : names) {
        addMessageParameter(mMessageParts, token(each, "_he"), pronounOfCard(card, kTextSubjectPronoun));
        addMessageParameter(mMessageParts, token(each, "_his"), pronounOfCard(card, kTextPossessivePronoun));
        addMessageParameter(mMessageParts, token(each, "_him"), pronounOfCard(card, kTextObjectPronoun));
    }
    // The alias's possessive and owner tokens come first.
    std::string possessive;
    // The possessive is escaped for both kinds of card, unlike the name above, where an ordinary
    // card keeps its markup.
    possessive = escapeMarkupBrackets(card->getPossessiveName(possessive));
    for (auto each = names.rbegin(); each != names.rend(); ++each)
        addMessageParameter(mMessageParts, token(*each, "_poss"), possessive);
    // A card whose player ID matches no player in the game gets no owner token.
    if (const Player* owner = game->getPlayer(card->getPlayerID())) {
        for (auto each = names.rbegin(); each != names.rend(); ++each)
            addMessageParameter(mMessageParts, token(*each, "_playerowner"), owner->getNameMarkup());
    }
}

// These words are not translated.
void CommandObject_EmitTextMessage::addLocalPlayerParts(const Card* card, const char* name, const char* alias)
{
    // Local means the side that runs the command: the card must be a player card with this side's
    // own player ID. Other cards pass through without a change.
    if (!card || !card->isPlayerCard() || card->getPlayerID() != mEnvironment.getGame()->getMyPlayerID())
        return;
    std::vector<std::string> names;
    if (alias)
        names.emplace_back(alias);
    names.emplace_back(name);
    for (const std::string& each : names) {
        addMessageParameter(mMessageParts, token(each), "you");
        addMessageParameter(mMessageParts, token(each, "_he"), "you");
        addMessageParameter(mMessageParts, token(each, "_his"), "your");
        addMessageParameter(mMessageParts, token(each, "_him"), "you");
    }
    for (const std::string& each : names)
        addMessageParameter(mMessageParts, token(each, "_poss"), "your");
}

std::string CommandObject_EmitTextMessage::textFor(const MessageParameterList& parts) const
{
    std::string text;
    // The template is only read and the result goes into a fresh string, so each reader's text
    // starts from the same tokens.
    substituteMessageParameters(mMessageID, parts, text);
    return text;
}

BinaryStream& CommandObject_EmitTextMessage::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeString(mMessageID);
    stream.writeInt(mMessageTargetClass);
    // The list is written as it stands, so a command streamed after it has run also carries the
    // target tokens that doCommand added.
    ContainerWriter<MessageParameterList>(stream).write(mMessageParts);
    return endWriting(stream);
}

bool CommandObject_EmitTextMessage::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readString(mMessageID));
    hv_require_read(stream.readInt(mMessageTargetClass));
    // Emptied first, so that parts already in this object cannot mix with those read.
    mMessageParts.clear();
    hv_require_read(ContainerReader<MessageParameterList>(stream).read(mMessageParts));
    hv_require_read(endReading(stream));
    return true;
}
