/*
 * Runs the bombing phase: it lists the bombers that have a target, drops their bombs one at a time
 * and announces the beginning and the end. The queue mBombers is built on server and clients
 * alike, but the target of a drop is chosen by the seat in server mode, which sends each pair of
 * bomber and target; a client takes the pair in stateSpecificMessage. Both sides remove the front
 * entry for each pair, so their queues must match in order.
 */
#include "rules/state/vxbombingphasestate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/mtrandom.h"
#include "common/all/streamelements.h"
#include "common/all/valuedata.h"
#include "common/game/cardlist.h"
#include "common/game/game.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "rules/command/vxcommandobject_destroy.h"
#include "rules/command/vxcommandobject_emitsound.h"
#include "rules/command/vxcommandobject_showcardeffect.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/state/phasesupport.h"

namespace {

enum BombingStep : int32_t {
    kInitialBombingState = 1,
    kGetBombingNodesBombingState = 2,
    kDoBombingState = 3,
    kEmitEndEventBombingState = 4,
    kDoneBombingState = 5,
};

constexpr int32_t kBombingBeginsEvent = 20080;
constexpr int32_t kBombingEndsEvent = 20081;
constexpr int32_t kPreventBombingKeyword = 20103;
constexpr int32_t kCannotBeBombedKeyword = 20110;
constexpr int32_t kDisabledBombsKeyword = 20115;
constexpr int32_t kAllowNonWarBombingKeyword = 20122;
constexpr int32_t kAllowVexhallBombingKeyword = 20140;
constexpr int32_t kPoweringUpKeyword = 20144;
constexpr int32_t kBombSound = 20010;

} // namespace

bool VXBombingPhaseState::updateState()
{
    Game* game = getGame();
    game->log("VXBombingPhaseState::updateState");
    switch (mState) {
    case kInitialBombingState:
        logStepName("kInitialBombingState");
        // Without war or the galaxy's keyword the state is popped before anything is announced, so
        // neither bombing event is emitted.
        if (!isBombingAllowed()) {
            game->log("Not at war and no allow non-war bombing, bailing.");
            return mMachine->popState();
        }
        postPhaseAndTurn();
        return pushEventEmission(kBombingBeginsEvent, kGetBombingNodesBombingState);
    case kGetBombingNodesBombingState:
        logStepName("kGetBombingNodesBombingState");
        collectBombers();
        // The step is set before the call because doBombing may return to wait for a message, and
        // stateSpecificMessage accepts one in this step only.
        mState = kDoBombingState;
        return doBombing();
    case kDoBombingState:
        return doBombing();
    case kEmitEndEventBombingState:
        return emitEndEvent();
    case kDoneBombingState:
        logStepName("kDoneBombingState");
        return closeWithPause();
    default:
        return mMachine->popState();
    }
}

bool VXBombingPhaseState::isBombingAllowed() const
{
    VXCard* galaxy = static_cast<VXGame*>(getGame())->getGalaxy();
    return galaxy && (galaxy->getAttributeValue(VXCard::kAtWarKey, getEnvironment()) != 0 ||
                      galaxy->hasKeyword(kAllowNonWarBombingKeyword));
}

void VXBombingPhaseState::collectBombers()
{
    Game* game = getGame();
    EvaluationEnvironment* environment = getEnvironment();
    ValueData hasBombs;
    hasBombs.setInteger(kHasBombsKeyword);
    CardList cards;
    game->findAllCardsWithProperty(Card::kKeywordsKey, hasBombs, cards, environment);
    for (Card* card : cards) {
        if (!card || !canBombFrom(*card))
            continue;
        // The target found here just proves that there is one; it is thrown away and chosen anew
        // at the drop. The test still uses the random source when a bomber has several targets.
        if (getValidBombingTarget(card->getElementID()) == 0)
            continue;
        environment->traceCard("Matched Bomber: ", card);
        mBombers.push_back(card->getElementID());
        const int32_t additional = card->getAttributeValue(kAdditionalBombsKey, environment);
        if (additional > 0) {
            environment->trace("Got additional Bombs: %d", additional);
            // The same id is queued once per bomb: with 2 additional bombs it stands three times
            // in a row, and each entry gets its own target.
            mBombers.insert(mBombers.end(), additional, card->getElementID());
        }
    }
}

// Just the element that directly contains the card is looked at, and it must be a node with the
// planet keyword; a bomber held by anything else is refused.
bool VXBombingPhaseState::canBombFrom(Card& card)
{
    Game* game = getGame();
    EvaluationEnvironment* environment = getEnvironment();
    environment->traceCard("examining card: ", &card);
    if (card.hasKeyword(kDisabledBombsKeyword) || card.hasKeyword(kPoweringUpKeyword))
        return false;
    auto* location = dynamic_cast<VXCard*>(card.getContainingElement());
    environment->traceCard("location: ", location);
    if (!location || !location->isCardType(VXCard::kNodeType) || !location->hasKeyword(VXCard::kPlanetKeyword))
        return false;
    if (location->hasKeyword(kPreventBombingKeyword)) {
        game->log("Location has keyword PreventBombing");
        return false;
    }
    if (location->isSystemType(VXCard::kVexhallSystem) && !location->hasKeyword(kAllowVexhallBombingKeyword)) {
        game->log("Location is Vexhall (and Vexhall bombing not allowed.)");
        return false;
    }
    return true;
}

bool VXBombingPhaseState::doBombing()
{
    Game* game = getGame();
    game->log("VXBombingPhaseState::updateState kDoBombingState %d", static_cast<int32_t>(mBombers.size()));
    if (mBombers.empty()) {
        mState = kEmitEndEventBombingState;
        return emitEndEvent();
    }
    // A client stops here with its queue unchanged until the server's message arrives.
    if (!game->isServerMode())
        return true;
    const int32_t bomberID = mBombers.front();
    // Chosen now and not when the queue was built, because earlier bombs may have destroyed a
    // target. A result of 0 is sent as well, so that clients strike the same entry from their
    // queues.
    const int32_t targetID = getValidBombingTarget(bomberID);
    game->log("bomber: %d, bombing %d", bomberID, targetID);
    auto* message = new GameCommand_StateSpecificMessage(game);
    message->setNumber1(bomberID);
    message->setNumber2(targetID);
    game->sendCommandToAllPlayers(message);
    // The entry goes before the drop, so the pass after the commands begins with the next bomber.
    mBombers.erase(mBombers.begin());
    // The step is still kDoBombingState, so this goes straight on to the next bomber or, with an
    // empty queue, to the end event.
    if (targetID == 0)
        return updateState();
    return drop(bomberID, targetID);
}

bool VXBombingPhaseState::emitEndEvent()
{
    logStepName("kEmitEndEventBombingState");
    return pushEventEmission(kBombingEndsEvent, kDoneBombingState);
}

bool VXBombingPhaseState::stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second)
{
    Game* game = getGame();
    game->log("stateSpecificMessage %d, %s, %s", playerID, messageValueText(first).c_str(),
              messageValueText(second).c_str());
    hv_assert(first && first->isIntegerValue());
    hv_assert(second && second->isIntegerValue());
    const int32_t bomber = first->getValueAsInteger();
    const int32_t target = second->getValueAsInteger();
    // Only a seat waiting for its next drop takes one: a seat in server mode
    // draws and drops its bombs itself, and a stray message would drop one
    // twice.
    const bool waiting = mState == kDoBombingState && !game->isServerMode() && !mBombers.empty();
    const int32_t localBomber = waiting ? mBombers.front() : 0;
    game->log("bomber: %d, bombing %d, localBomber: %d", bomber, target, localBomber);
    hv_assert_quoted(waiting && localBomber == bomber, "localBomber == bomber");
    // From here a client does what doBombing does after sending: it drops at the target, or goes
    // on when there is none.
    mBombers.erase(mBombers.begin());
    if (target != 0)
        return drop(bomber, target);
    return updateState();
}

// Works on a copy of the environment so that the target and origin of this bomb do not stay in the
// state's own.
bool VXBombingPhaseState::drop(int32_t bomberID, int32_t targetID)
{
    Game* game = getGame();
    EvaluationEnvironment bombing;
    bombing.copyFrom(getEnvironment());
    PlayElement* target = game->getPlayElement(targetID);
    bombing.setTarget(target);
    bombing.setOriginCard(game->getPlayElement(bomberID));
    CommandObjectList commands;
    commands.push_back(new VXCommandObject_Destroy(&bombing));
    auto* sound = new VXCommandObject_EmitSound(&bombing);
    sound->setSoundID(kBombSound);
    commands.push_back(sound);
    // The destroy and sound commands are made while the persona is the target; just the effect is
    // aimed at the card's location, so this change has to come after them.
    if (auto* card = dynamic_cast<VXCard*>(target))
        bombing.setTarget(card->getLocationCard());
    auto* effect = new VXCommandObject_ShowCardEffect(&bombing);
    effect->setQuickShow(true);
    effect->setShownCardID(bomberID);
    commands.push_back(effect);
    // Naming kDoBombingState as the next step brings control back to doBombing after each bomb
    // until the queue is empty.
    return pushCommands(commands, kDoBombingState);
}

// Looks through the cards at the bomber's location for personas under another controller and
// returns one id, or 0 if the bomber, its location or a target is lacking. The random source is
// used just when there are two or more candidates.
int32_t VXBombingPhaseState::getValidBombingTarget(int32_t bomberID)
{
    Game* game = getGame();
    EvaluationEnvironment* environment = getEnvironment();
    game->log("VXBombingPhaseState::getValidBombingTarget %d", bomberID);
    auto* bomber = dynamic_cast<VXCard*>(game->getPlayElement(bomberID));
    if (!bomber) {
        game->log("couldn't get bomber.");
        return 0;
    }
    auto* location = dynamic_cast<VXCard*>(bomber->getContainingElement());
    if (!location) {
        game->log("couldn't get location");
        return 0;
    }
    const bool bombsHeroes = bomber->hasKeyword(kCanBombHeroesKeyword);
    CardList tree;
    location->collectAllCards(tree);
    std::vector<int32_t> candidates;
    for (Card* card : tree) {
        auto* persona = dynamic_cast<VXCard*>(card);
        if (!persona || !persona->isCardType(VXCard::kPersonaType) ||
            persona->getControllerPlayerID() == bomber->getControllerPlayerID() ||
            persona->hasKeyword(kCannotBeBombedKeyword))
            continue;
        const int32_t personaClass = persona->getAttributeValue(kClassKey, environment);
        // Citizens qualify for any bomber, heroes only for one with the keyword, and other classes
        // are passed over.
        if (personaClass != kCitizenClass && !(personaClass == kHeroClass && bombsHeroes))
            continue;
        environment->traceCard("got valid bombing target: ", persona);
        candidates.push_back(persona->getElementID());
    }
    const auto count = static_cast<int32_t>(candidates.size());
    if (count == 0) {
        game->log("no valid targets.");
        return 0;
    }
    if (count == 1) {
        game->log("got valid target: %d", candidates.front());
        return candidates.front();
    }
    MTRandom random(game->getRandomSource(), game);
    int32_t index = random.nextInt(count);
    if (index < 0 || index >= count)
        index = 0;
    game->log("got random target: (%d, %d, %d)", count, index, candidates[index]);
    return candidates[index];
}

// The queue goes out with its repeated ids, so a restored phase knows which bombs are still to
// drop. readPhaseFields must read the same fields in the same order.
void VXBombingPhaseState::writePhaseFields(BinaryStream& stream) const
{
    writeElement(stream, mBombers);
}

void VXBombingPhaseState::readPhaseFields(BinaryStream& stream, int32_t version)
{
    mBombers.clear();
    hv_require_read(readElement(stream, mBombers));
}
