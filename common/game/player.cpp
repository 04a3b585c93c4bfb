/*
 * Runs one seat of a match: it enters the game, asks cards about their actions and targets,
 * gathers the resulting commands, draws cards and archives itself. Where a question comes without
 * an environment, one is prepared that starts from the running state and acts for this player. The
 * cards do the evaluating and leave cost and effect commands in that environment, from which they
 * are appended to the caller's list. The game must be set before an environment is prepared, and
 * the player must have entered the match or been restored before it draws or counts its hand.
 */
#include "common/game/player.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/binarystream.h"
#include "common/all/clientlanguage.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/all/propertyset.h"
#include "common/all/textutilities.h"
#include "common/all/valuedata.h"
#include "common/command/commandobject.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/command/commandresult.h"
#include "common/game/card.h"
#include "common/game/commandlogtext.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/messages/message.h"
#include "common/messages/messagedb.h"
#include "common/messages/messageparameters.h"
#include "common/networking/game_command/gamecommand_drawcards.h"
#include "common/networking/game_command/gamecommand_outofcards.h"
#include "common/property/actiondb.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"

#include <string>
#include <vector>

namespace {

// The kind under which a card borrows the definitions whose actions it plays.
constexpr int32_t kInstalledActionArchetypeKind = 4;

// Callers pass these forms as plain integers, so renumbering would change which pronoun an
// existing number selects.
enum ePronounForm : int32_t {
    kSubjectPronounForm = 1,
    kPossessivePronounForm = 2,
    kObjectPronounForm = 3,
};

// The environment of the current state of the game's current turn; null when
// there is none.
const EvaluationEnvironment* currentStateEnvironment(const Game* game)
{
    const GameTurn* turn = game ? game->getCurrentTurn() : nullptr;
    const StateMachine* machine = turn ? turn->findCurrentStateMachine() : nullptr;
    // A machine without a current state counts as having no environment, even if it could still
    // return one.
    return machine && machine->getCurrentState() ? machine->getCurrentEnvironment() : nullptr;
}

// Whether another player or observer of the game owns the area; a second
// owner would delete it twice.
bool ownedByAnotherSeat(const Game* game, const Player* player, const PlayerPlayArea* area)
{
    for (const std::vector<Player*>* seats : {&game->getPlayers(), &game->getObservers()}) {
        for (const Player* seat : *seats) {
            // The player itself is skipped, so a restore may resolve to the area it already owns.
            if (seat != player && seat->getPlayArea() == area)
                return true;
        }
    }
    return false;
}

// The element id of the stored play element, 0 for none.
int32_t elementIDOf(const PlayElement* element)
{
    return element ? element->getElementID() : 0;
}

} // namespace

// The play area leaves the game as it is deleted.
Player::~Player()
{
    // Left to the compiler, members die in reverse order of declaration, which would delete the
    // deck before the area. The explicit resets put the area first.
    mPlayArea.reset();
    mDeck.reset();
}

// Entering a match

bool Player::addToGame(Game* game)
{
    // The numbering restarts before anything enters. The holder card and then the area take the
    // first numbers, so changing the order of these steps would change their element ids.
    game->setElementCounter(mPlayerID, 0);
    mHolderCard = makeHolderCard();
    mHolderCard->addCardToGameForPlayer(game, mPlayerID);
    ValueData title;
    title.setString("Player" + std::to_string(mPlayerID) + " HolderCard");
    mHolderCard->setProperty(Card::kTitleKey, title);
    mPlayArea = std::make_unique<PlayerPlayArea>();
    // The owner is set before the area enters the game, because a new element id is built from the
    // owner's range: with 100000 ids per player, player 2's range starts at 200000.
    mPlayArea->setPlayerID(mPlayerID);
    mPlayArea->addToGame(game);
    return true;
}

// The result is a bare pointer that this class never deletes; addToGame hands the card to the game
// at once.
Card* Player::makeHolderCard() const
{
    return new Card;
}

// The result tells who owns the deck afterwards: on true it belongs to this player, on false it
// stays with the caller.
bool Player::setDeck(Deck* deck)
{
    hv_assert(deck);
    // The deck it holds is taken again: a refusal would have the match delete
    // the player's own deck as a refused one.
    if (deck == mDeck.get())
        return true;
    // A held deck refuses the next one even when its id is empty: replacing it
    // would delete a deck the match's selection may still hold, and the match
    // deletes it again.
    if (mDeck || !mDeckID.empty())
        return false;
    mDeckID = deck->getDeckID();
    mDeck.reset(deck);
    return true;
}

// A null game unbinds the player and sets the stored game id back to 0.
void Player::setGame(Game* game)
{
    mGame = game;
    mGameID = game ? game->getGameID() : 0;
}

void Player::setAccountID(int32_t accountID)
{
    mAccountID = accountID;
    // An account the registry does not know leaves the gender as it was, which is 1 on a fresh
    // player.
    if (Account* account = AccountRegistry::instance()->find(accountID))
        mGender = account->getGender();
}

// Questions about cards, each asked in an environment of the player

bool Player::getAvailableActions(Card* card, ActionList& available, ActionList& unavailable)
{
    EvaluationEnvironment environment;
    setupEnvironment(&environment);
    // This and the origin card are set after setupEnvironment, which may copy the running state's
    // environment over this one.
    environment.setWithEnterState(false);
    environment.setOriginCard(card);
    return card->getAvailableActions(available, unavailable, &environment);
}

bool Player::getCardProperty(Card* card, int32_t key, ValueData* value)
{
    hv_assert(card);
    hv_assert(value);
    if (!card->getProperty(key, *value))
        return false;
    // Only an expression needs an environment. A plain value can therefore be read before the
    // player has a game, while an expression requires one.
    if (value->isExpressionTreeValue()) {
        EvaluationEnvironment environment;
        setupEnvironment(&environment);
        value->resolveExpression(&environment);
    }
    return true;
}

bool Player::canPlayCard(Card* card)
{
    EvaluationEnvironment environment;
    setupEnvironment(&environment);
    return canPlayCard(card, &environment);
}

bool Player::canPlayCard(Card* card, EvaluationEnvironment* environment)
{
    return card->hasPlayableAction(environment);
}

// The card moves itself, so the pile is not looked up in this player's area.
bool Player::discardCard(Card* card)
{
    return card->moveToDiscardPile();
}

bool Player::isActionPlayable(Card* card, int32_t actionID)
{
    EvaluationEnvironment environment;
    setupEnvironment(&environment);
    // An unknown id makes the current action null; the form called next looks the id up again and
    // answers false.
    environment.setCurrentAction(card->getActionByID(actionID));
    return isActionPlayable(card, actionID, &environment);
}

// Unlike the cost form, this one leaves the environment's current action as the caller set it.
bool Player::isActionPlayable(Card* card, int32_t actionID, EvaluationEnvironment* environment)
{
    Action* action = card->getActionByID(actionID);
    return action && card->isActionPlayable(action, environment, true);
}

// The costs form with an environment makes the action current itself.
bool Player::getActionCosts(Card* card, int32_t actionID, CommandObjectList& commands)
{
    EvaluationEnvironment environment;
    setupEnvironment(&environment);
    return getActionCosts(card, actionID, commands, &environment);
}

// The effects form with an environment keeps the current action its caller
// set, so the action is made current here, for the card's entry into play.
bool Player::getActionEffects(Card* card, int32_t actionID, CommandObjectList& commands)
{
    EvaluationEnvironment environment;
    setupEnvironment(&environment);
    takeAction(card, actionID, &environment);
    return getActionEffects(card, actionID, commands, &environment);
}

Action* Player::takeAction(Card* card, int32_t actionID, EvaluationEnvironment* environment)
{
    Action* action = card->getActionByID(actionID);
    // Set even when null, so that an action copied from the running state does not stay current
    // after a failed lookup.
    environment->setCurrentAction(action);
    return action;
}

bool Player::getActionCosts(Card* card, int32_t actionID, CommandObjectList& commands,
                            EvaluationEnvironment* environment)
{
    Action* action = takeAction(card, actionID, environment);
    if (!action)
        return false;
    const bool result = card->getCardActionCosts(action, commands, environment);
    // Collected in a separate list and appended, so that entries the caller already has stay in
    // front. With two commands in the list and three costs in the environment, it ends with five
    // if the card adds none itself. This happens whatever the card answered.
    CommandObjectList costs;
    environment->getCostCommandObjects(costs);
    commands.insert(commands.end(), costs.begin(), costs.end());
    return result;
}

bool Player::evaluatePreventBy(Card* card, int32_t actionID, CommandObjectList& commands,
                               EvaluationEnvironment* environment)
{
    Action* action = takeAction(card, actionID, environment);
    if (!action)
        return false;
    // The card is not given the list here, unlike in getActionCosts, so what is appended comes
    // from the environment alone.
    const bool result = card->evaluatePreventBy(action, environment);
    CommandObjectList costs;
    environment->getCostCommandObjects(costs);
    commands.insert(commands.end(), costs.begin(), costs.end());
    return result;
}

bool Player::getActionEffects(Card* card, int32_t actionID, CommandObjectList& commands,
                              EvaluationEnvironment* environment)
{
    Action* action = card->getActionByID(actionID);
    if (!action)
        return false;
    const bool result = card->getCardActionEffects(action, environment);
    // A card without a default action returns null here, which cannot match because the action is
    // known to exist; the flag on the action is the second way to count as played.
    const bool played = action == card->getDefaultAction() || action->isDefaultAction();
    if (played)
        card->enterPlay(environment);
    // Collected only after the card has entered play, so that effects added to the environment on
    // entry are in the list too.
    CommandObjectList effects;
    environment->getEffectCommandObjects(effects);
    MessageParameterList messageParts;
    for (CommandObject* effect : effects) {
        commands.push_back(effect);
        effect->getMessageParameters(messageParts);
    }
    if (played)
        logCardPlayed(card, environment);
    return result;
}

// Called after entry into play, so it logs the targets the environment holds by then; an unset
// target writes no line.
void Player::logCardPlayed(Card* card, EvaluationEnvironment* environment) const
{
    std::string name;
    mGame->log("Playing Card: %s", card->getName(name).c_str());
    if (const PlayElement* target = environment->getTarget())
        mGame->log("Card Has Target: %d", target->getElementID());
    if (const PlayElement* target = environment->getTarget2())
        mGame->log("Card Has Target2: %d", target->getElementID());
}

bool Player::getValidTargets(Card* card, CardList& targets, Action* action, EvaluationEnvironment* environment)
{
    // Declared outside the branch because the environment pointer may refer to it until the end of
    // the call.
    EvaluationEnvironment prepared;
    if (!environment) {
        setupEnvironment(&prepared);
        environment = &prepared;
    }
    // In an environment passed by the caller this replaces the current action, and the former one
    // is not put back.
    environment->setCurrentAction(action);
    hv_assert(card);
    return card->getValidTargets(targets, environment);
}

bool Player::getValidTargets(Card* card, CardList& targets, EvaluationEnvironment* environment)
{
    EvaluationEnvironment prepared;
    if (!environment) {
        // Here the current action is whatever the running state's environment brings along, as
        // none is passed in.
        setupEnvironment(&prepared);
        environment = &prepared;
    }
    hv_assert(card);
    return card->getValidTargets(targets, environment);
}

void Player::setupEnvironment(EvaluationEnvironment* environment)
{
    // The copy has to come first. It brings the running state's own game and player, and the calls
    // below replace them: when player 2 asks during player 1's state, player 2 must end up as the
    // acting player.
    if (const EvaluationEnvironment* current = currentStateEnvironment(mGame))
        environment->copyFrom(current);
    hv_assert(mGame);
    environment->setGame(mGame);
    environment->setPlayer(this);
}

bool Player::playDefaultAction(Card* card, EvaluationEnvironment* environment)
{
    const int32_t evaluationState = environment->getCurrentEvaluationState();
    const Action* defaultAction = card->getDefaultAction();
    // Without a default action the id is 0, and the evaluation below fails unless the card has an
    // action with that id.
    const int32_t actionID = defaultAction ? defaultAction->getActionID() : 0;
    EvaluationEnvironment copy;
    copy.copyFrom(environment);
    CommandObjectList commands;
    // The id is that of the default action, so this call also makes the card enter play.
    const bool evaluated = getActionEffects(card, actionID, commands, &copy);
    // The caller's evaluation state is put back before the result is looked at, so it holds on
    // failure as well.
    environment->setCurrentEvaluationState(evaluationState);
    if (!evaluated)
        return false;
    CommandResult result;
    // Commands run only after the whole evaluation has succeeded, in the order they were
    // collected.
    for (CommandObject* command : commands)
        command->doCommand(result);
    ActionList borrowed;
    card->addAllExtraActions(borrowed, kInstalledActionArchetypeKind);
    for (const Action* action : borrowed)
        hv_assert(action);
    const Archetype* definition = ArchetypeDB::instance().getArchetype(card->getArchetypeID());
    // The seat is looked up again through the game; if the game has no player of this id, the
    // attachments are skipped.
    const Player* player = mGame->getPlayer(mPlayerID);
    if (definition && player) {
        std::vector<int32_t> attachmentIDs;
        definition->getLeagueAttachments(attachmentIDs, mGame->getLeagueID(), player->getAccountID());
        // The call is made for the lookup alone; the action it returns is not used here.
        for (int32_t attachmentID : attachmentIDs)
            ActionDB::instance().getAction(attachmentID);
    }
    return true;
}

// Announcing an action

bool Player::emitActionText(Card* card, int32_t actionID, EvaluationEnvironment* environment)
{
    Action* action = card->getActionByID(actionID);
    if (!action)
        return false;
    EvaluationEnvironment copy;
    copy.copyFrom(environment);
    card->getCardActionEffects(action, &copy);
    CommandObjectList effects;
    copy.getEffectCommandObjects(effects);
    MessageParameterList parts;
    // These effects are never carried out. They exist to contribute their message parameters, so
    // each is deleted right after giving them.
    for (CommandObject* effect : effects) {
        effect->getMessageParameters(parts);
        delete effect;
    }
    CommandObject_EmitTextMessage announcement(actionMessageText(action, &copy),
                                               CommandObject_EmitTextMessage::kActorAndOthersRead, parts, &copy);
    CommandResult result;
    announcement.doCommand(result);
    return true;
}

// The default value, a boolean, is no message: an action that was given none
// announces nothing. Taken as a fatal error like the other kinds, it would end
// the match at the announcement of every such action.
std::string Player::actionMessageText(const Action* action, EvaluationEnvironment* environment)
{
    // Resolving replaces the expression by its result, so it is done on a copy and the action
    // keeps its expression for the next announcement.
    ValueData message(action->getMessageValue());
    message.resolveExpression(environment);
    if (message.isStringValue())
        return message.getValueAsString();
    if (message.isIntegerValue())
        return MessageDB::instance().getMessage(message.getValueAsInteger());
    if (message.isMessageValue())
        return message.getValueAsMessage().getText();
    if (message.isBooleanValue())
        return {};
    fatalError("couldn't get messageValue from valueData: %s", message.toString().c_str());
}

// Drawing

bool Player::drawCards(int32_t count)
{
    hv_assert(mGame);
    GameTurn* turn = mGame->getCurrentTurn();
    hv_assert(turn);
    // The requested number is counted, on every seat and before any card moves: asking for five
    // with three cards left counts five.
    turn->addCardsDrawn(mPlayerID, count);
    if (mGame->isServerMode())
        drawFromDeck(count);
    return true;
}

void Player::drawFromDeck(int32_t count)
{
    hv_assert(mPlayArea);
    PilePlayArea* drawDeck = mPlayArea->getDrawDeck();
    std::vector<int32_t> drawn;
    bool ranOut = false;
    // With a count of three and two cards in the deck, the loop draws two and stops. The second
    // draw empties the deck and sets the flag. A deck that was empty from the start never sets it,
    // so only the draw commands go out, with no cards in them.
    for (int32_t i = 0; i < count && drawDeck->getTopCard(); ++i) {
        Card* card = drawDeck->getTopCard();
        hv_assert(card);
        card->moveToElement(mPlayArea->getHand());
        mGame->log("card drawn:");
        card->dump(0);
        drawn.push_back(card->getElementID());
        if (!drawDeck->getTopCard())
            ranOut = true;
        // Each card is introduced before the draw commands are sent, since those name the cards by
        // element id only.
        mGame->introduceCard(mPlayerID, card);
    }
    // Each send gets a command object of its own: first the drawing player, then everybody else.
    for (bool toPlayer : {true, false}) {
        auto* command = new GameCommand_DrawCards(mGame);
        command->setCards(drawn);
        command->setPlayerID(mPlayerID);
        command->setSource(drawDeck->getElementID());
        if (toPlayer)
            mGame->sendCommandToPlayer(mPlayerID, command);
        else
            mGame->sendCommandToAllExcept(mPlayerID, command);
    }
    // Sent last, so that the seats are told of the drawn cards before they are told that the deck
    // is empty.
    if (ranOut) {
        auto* command = new GameCommand_OutOfCards(mGame);
        command->setPlayerID(mPlayerID);
        mGame->sendCommandToAllPlayers(command);
    }
}

bool Player::drawUpToHandSize()
{
    // Five cards in hand give three to draw; eight give 0 and ten give -2, and both end in false.
    // True means a draw was made, not that the deck could fill the hand.
    const int32_t missing = kFullHandSize - getHandSize();
    if (missing < 1)
        return false;
    drawCards(missing);
    return true;
}

int32_t Player::getHandSize()
{
    hv_assert(mPlayArea);
    CardList cards;
    // The walk goes below the hand's own cards, so a card in hand that holds another card counts
    // as two.
    mPlayArea->getHand()->collectAllCards(cards);
    return static_cast<int32_t>(cards.size());
}

// Names and texts

std::string Player::getName() const
{
    return mGame ? mGame->getPlayerName(mPlayerID) : std::string();
}

std::string Player::getPossessiveName() const
{
    return ClientLanguage::possessive(getName());
}

std::string Player::getNameMarkup() const
{
    return escapeMarkupBrackets(getName());
}

std::string Player::getPossessiveNameMarkup() const
{
    // The ending is formed on the plain name and the result escaped afterwards, so the language
    // rule sees the name's real last letter.
    return escapeMarkupBrackets(getPossessiveName());
}

std::string Player::getPronoun(int32_t form) const
{
    switch (form) {
    case kPossessivePronounForm:
        return getPossessivePronoun(mGender);
    case kObjectPronounForm:
        return getObjectPronoun(mGender);
    case kSubjectPronounForm:
    default:
        return getSubjectPronoun(mGender);
    }
}

bool Player::getHolderCardProperty(int32_t key, ValueData& value) const
{
    // Without a holder card the value is left untouched.
    return mHolderCard && mHolderCard->getProperty(key, value);
}

void Player::logAccountPreferences()
{
    hv_assert(mGame);
    hv_assert(mAccountID);
    // Written before the account is looked up, so the log names the account even when the registry
    // does not know it and no preference lines follow.
    mGame->logGameCommand("#AccountPref\t%d\t%d", mPlayerID, mAccountID);
    const Account* account = AccountRegistry::instance()->find(mAccountID);
    if (!account)
        return;
    const PropertySet& propertySet = account->getPropertySet();
    std::vector<int32_t> keys;
    propertySet.getKeys(keys);
    for (int32_t key : keys) {
        ValueData value;
        propertySet.getProperty(key, value);
        // The text is the last field of a tab-separated line and is escaped for it; the value's
        // type is written beside it because the text alone may not show it.
        const std::string text = escapeCommandLogText(value.toString());
        mGame->logGameCommand("AccountPref\t%d\t %d\t%d\t%d\t%s", mPlayerID, mAccountID, key, value.getType(),
                              text.c_str());
    }
}

// Archive

BinaryStream& Player::convertComponentToData(BinaryStream& stream) const
{
    // The order of the fields is the format: reconstructComponentFromData reads them in the same
    // sequence, so a change here needs the same change there.
    writeHeader(stream);
    stream.writeInt(mPlayerID);
    stream.writeInt(mAccountID);
    stream.writeInt(mGameID);
    stream.writeInt(mPreferredLanguage);
    stream.writeInt(mGender);
    if (mGame)
        mGame->log("mAccountID: %d", mAccountID);
    // The area and the holder card are archived as element ids, 0 for none. The restore fails
    // unless the game can resolve both.
    stream.writeInt(elementIDOf(mPlayArea.get()));
    // A second game id, this time from the game itself. The reader uses neither, but it has to
    // read both to reach the deck id.
    stream.writeInt(mGame ? mGame->getGameID() : 0);
    stream.writeString(mDeckID);
    writeOwnedPointer(stream, mDeck.get());
    stream.writeInt(elementIDOf(mHolderCard));
    return endWriting(stream);
}

bool Player::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    int32_t storedPlayerID = 0;
    int32_t storedAccountID = 0;
    int32_t storedGameID = 0;
    // Language and gender go straight into the members, so a failed read can leave the player
    // partly changed.
    if (!stream.readInt(storedPlayerID) || !stream.readInt(storedAccountID) || !stream.readInt(storedGameID)
        || !stream.readInt(mPreferredLanguage) || !stream.readInt(mGender))
        return false;
    if (!mPreserveAccountID)
        mAccountID = storedAccountID;
    if (mGame)
        mGame->log("AccountID: %d", mAccountID);
    int32_t playAreaID = 0;
    hv_require_read(stream.readInt(playAreaID));
    // Without a game this is null and the check below fails, which is why the holder card can
    // later be looked up without testing the game again.
    auto* playArea = dynamic_cast<PlayerPlayArea*>(mGame ? mGame->getPlayElement(playAreaID) : nullptr);
    hv_require_read(playArea && !ownedByAnotherSeat(mGame, this, playArea));
    // Resetting the pointer to the area it already holds would delete that area and keep a
    // dangling pointer. A different area is taken over, and the former one is deleted.
    if (mPlayArea.get() != playArea)
        mPlayArea.reset(playArea);
    int32_t holderCardID = 0;
    hv_require_read(stream.readInt(storedGameID) && stream.readString(mDeckID) && readOwnedPointer(stream, mDeck)
                    && stream.readInt(holderCardID));
    // The former holder card is only replaced, not deleted, because the game owns it.
    auto* holderCard = dynamic_cast<Card*>(mGame->getPlayElement(holderCardID));
    hv_require_read(holderCard);
    mHolderCard = holderCard;
    return endReading(stream);
}
