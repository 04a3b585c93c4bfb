/*
 * Turns a play instruction in a card's rule tree into a command filed with the environment.
 * evaluate chooses the route from the play area: a card already known through the environment goes
 * to playTarget, which settles its action and files a play command, while a draw deck or discard
 * pile goes to playFromPile, which files a reveal command with a prompt. Both routes file commands
 * for the environment and answer true once that is done. Changes to the environment's origin card,
 * targets and current action are temporary, and a scope object undoes them on return. The stream
 * methods must stay in step, with older layouts still readable.
 */
#include "common/node/actionplaynode.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/command/commandobject_playcard.h"
#include "common/command/commandobject_reveal.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gametext.h"
#include "common/game/player.h"
#include "common/messages/messagedb.h"
#include "common/node/eplayarea.h"
#include "common/rules/evaluationenvironment.h"

#include <QCoreApplication>

namespace {

// The macro merely marks the literal for translation and leaves it unchanged, so the text still
// goes through gameText where it is used.
const char* const kActionPlayChooseCardText = QT_TRANSLATE_NOOP("Game", "Choose a card to play");

// Keeps the environment's origin card, targets and current action and puts
// them back when it ends.
class ActionPlayNodeScope
{
public:
    explicit ActionPlayNodeScope(EvaluationEnvironment* environment)
        : mEnvironment(environment), mOriginCard(environment->getOriginCard()), mTarget(environment->getTarget()),
          mTarget2(environment->getTarget2()), mCurrentAction(environment->getCurrentAction())
    {
    }
    ~ActionPlayNodeScope()
    {
        mEnvironment->setOriginCard(mOriginCard);
        mEnvironment->setTarget(mTarget);
        mEnvironment->setTarget2(mTarget2);
        mEnvironment->setCurrentAction(mCurrentAction);
    }
    // A copy would write the saved values back a second time, at the end of its own life.
    ActionPlayNodeScope(const ActionPlayNodeScope&) = delete;
    ActionPlayNodeScope& operator=(const ActionPlayNodeScope&) = delete;

    PlayElement* target() const { return mTarget; }
    // The second target as it was when the scope began, even after the environment's own has been
    // changed.
    PlayElement* target2() const { return mTarget2; }

private:
    EvaluationEnvironment* mEnvironment;
    Card* mOriginCard;
    PlayElement* mTarget;
    PlayElement* mTarget2;
    Action* mCurrentAction;
};

} // namespace

void ActionPlayNode::setPlayText(int32_t messageID)
{
    if (!mPlayText)
        mPlayText = std::make_unique<Message>();
    mPlayText->setMessageID(messageID);
}

bool ActionPlayNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(Play action container");
    bool outcome = false;
    switch (mPlayAreaID) {
    case kTargetPlayArea:
        environment->trace("pile == Target1");
        outcome = playTarget(environment);
        break;
    case kTarget2PlayArea: {
        environment->trace("pile == Target2");
        const ActionPlayNodeScope scope(environment);
        environment->setTarget(scope.target2());
        // playTarget makes the second target the target of the played card. Clearing it keeps the
        // card from being played on itself and leaves the search for a playable action open.
        environment->setTarget2(nullptr);
        outcome = playTarget(environment);
        break;
    }
    case kDrawDeckPlayArea:
        environment->trace("pile == DrawDeck");
        outcome = playFromPile(environment);
        break;
    case kDiscardPilePlayArea:
        environment->trace("pile == DiscardPile");
        outcome = playFromPile(environment);
        break;
    case kThisPlayArea: {
        environment->trace("pile == This");
        const ActionPlayNodeScope scope(environment);
        // The second target stays set here, so it becomes the target of the origin card's play.
        environment->setTarget(environment->getOriginCard());
        outcome = playTarget(environment);
        break;
    }
    default:
        break;
    }
    result.setBoolean(outcome);
    environment->traceEnd(outcome ? ") => true" : ") = false");
    return outcome;
}

bool ActionPlayNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:ActionPlayNode");
    return closeLevel(environment, false);
}

// Plays the environment's target card, with the second target as the target of that play. Fails
// without a card.
bool ActionPlayNode::playTarget(EvaluationEnvironment* environment)
{
    Card* card = environment->getTargetCard();
    if (!card) {
        environment->trace("Error! didn't have target in actionplaynode");
        return false;
    }
    Game* game = environment->getGame();
    Player* player = environment->getPlayer();
    // A card without instance data passes as a success with no command filed, unless the acting
    // player is the local one. A null player counts as not local.
    if (!card->getInstanceData() && !(player && player->getPlayerID() == game->getMyPlayerID())) {
        environment->trace("Trying to play a card that hasn't been introduced yet. assuming it will be later.");
        return true;
    }

    const ActionPlayNodeScope scope(environment);
    Action* defaultAction = card->getDefaultAction();
    // The played card must be the origin before lastPlayableAction runs, since the search is
    // handed this environment.
    environment->setOriginCard(card);
    environment->setTarget(scope.target2());
    environment->setCurrentAction(defaultAction);

    Action* chosen = nullptr;
    int32_t validCount = 0;
    // Searching is for a free choice: a second target or either flag skips it and leaves
    // validCount at 0.
    if (!scope.target2() && !mPlayDefault && !mPlayNoEffect)
        chosen = card->lastPlayableAction(environment, validCount);
    if (mPlayNoEffect)
        chosen = card->getNoEffectPlayAction();
    // The no-effect flag wins over the default flag, and the default action steps in whenever
    // nothing was chosen.
    environment->setCurrentAction(chosen ? chosen : defaultAction);

    auto* play = new CommandObject_PlayCard(environment);
    // With two valid actions the count is 2, so a state is pushed to settle the choice; with one,
    // the command goes ahead with that action. A null player misses the message but the state is
    // still pushed.
    if (validCount > 1) {
        // Nothing settles which of the actions the player means.
        if (player)
            game->sendMessageToPlayer(player, gameText(kSeveralValidActionsText));
        play->setStateToPush(kPlaySingleCardStateClassID);
    } else if (mPlayDefault || mPlayNoEffect) {
        play->setEmittedEventReturn(true);
    }
    environment->addCommandObject(play);
    return true;
}

bool ActionPlayNode::playFromPile(EvaluationEnvironment* environment)
{
    ValueData prompt;
    const std::string playText = mPlayText ? mPlayText->getText() : std::string();
    prompt.setString(playText.empty() ? gameText(kActionPlayChooseCardText) : playText);
    ValueData validTargets;
    // The first entry of the key map supplies the expression that says which cards qualify; its
    // key is not looked at.
    if (!mNodeKeyValueMap.empty())
        validTargets.copyFrom(*mNodeKeyValueMap.begin()->second);
    hv_assert(validTargets.isExpressionTreeValue());
    environment->addCommandObject(new CommandObject_Reveal(validTargets, mPlayAreaID, prompt, environment));
    return true;
}

BinaryStream& ActionPlayNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    ExpressionTreeNode::convertComponentToData(stream);
    stream.writeInt(mPlayAreaID);
    writeOwnedPointer(stream, mPlayText.get());
    stream.writeFlag(mPlayDefault);
    stream.writeFlag(mPlayNoEffect);
    return endWriting(stream);
}

bool ActionPlayNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !ExpressionTreeNode::reconstructComponentFromData(stream)
        || !stream.readInt(mPlayAreaID))
        return false;
    // Version 1 stored the prompt as plain text, which is registered as a message here to get an
    // ID. Later versions store the message object itself.
    if (version == 1) {
        std::string text;
        if (!stream.readString(text))
            return false;
        setPlayText(MessageDB::instance().addMessage(text));
    } else if (!readOwnedPointer(stream, mPlayText)) {
        return false;
    }
    // Cleared first because older data lacks these flags: version 2 holds neither, version 3 holds
    // just the first. A new field needs a higher version and a check like these.
    mPlayDefault = false;
    mPlayNoEffect = false;
    if (version >= 3 && !stream.readFlag(mPlayDefault))
        return false;
    if (version >= 4 && !stream.readFlag(mPlayNoEffect))
        return false;
    return endReading(stream);
}
