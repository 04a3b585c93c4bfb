// The council's spoils: what each category's winner gets, and the power
// plays.

#include "common/all/hverror.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/property/archetypedb.h"
#include "common/rules/environmentkey.h"
#include "common/rules/returnvaluekey.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/statemachine.h"
#include "rules/command/storetextmessage.h"
#include "rules/command/vxcommandobject_createcard.h"
#include "rules/command/vxcommandobject_generatedestiny.h"
#include "rules/command/vxcommandobject_setwarstate.h"
#include "rules/command/vxcommandobject_showcardeffect.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "rules/state/listchoices.h"
#include "rules/state/vxlistselectstate.h"
#include "rules/state/vxvotingphasestate.h"

#include <memory>
#include <string>

namespace {

// How many power plays the winner takes in one vote, read from the winner's holder card.
// doPowerPlay compares its running count with this value.
constexpr int32_t kSpoilsPowerPlayOptionsKey = 20717;
constexpr int32_t kCurrentVoteRoundKey = 20712;
constexpr int32_t kEdgePlayerKey = 20701;
constexpr int32_t kNextVoteTurnKey = 24065;
constexpr int32_t kCreatedCardKey = 20001;

// Emitted when a category closes, with the last action's target set to the winner's holder card,
// or to the neutral player's if nobody won.
constexpr int32_t kCategoryClosesEvent = 20121;
constexpr int32_t kCruiserCreatedEvent = 20136;
constexpr int32_t kDestinyMessage = 10096;
constexpr int32_t kPeacekeepersMessage = 10097;
constexpr int32_t kChoiceMessage = 10095;
constexpr int32_t kPeacekeeperCruiser = 100000640;
constexpr int32_t kBrokenPeaceDestiny = 3;
// Negative, so the same command that pays destiny out takes three away as the price of a tech
// colour.
constexpr int32_t kTechCostDestiny = -3;
// Turns from one vote to the next: a vote held on turn 10 puts the next one on turn 16.
constexpr int32_t kVotesBetween = 6;

constexpr int32_t kPropertyShownAction = 103;
constexpr int32_t kVoteClosesAction = 20048;
constexpr int32_t kNextVoteAction = 20033;

// What a power-play choice value does: its text, its display card, and a
// hand card or a tech colour it raises (0 for none).
struct PowerPlay {
    int32_t choice;
    const char* text;
    int32_t displayArchetype;
    // Tested before the colour below: a play with a hand card gives that card, and techType is
    // read only when this is 0.
    int32_t handCard;
    int32_t techType;
};

// Choice 0 has no row, because its text, card and effect depend on whether the galaxy is at war.
// In the rows, 1 to 4 give the same card that is displayed, while 10 to 14 raise one colour.
constexpr PowerPlay kPowerPlays[] = {
    {1, "Assassin", 100000661, 100000661, 0},
    {2, "Sweeping Changes", 100000662, 100000662, 0},
    {3, "Tip the Balance", 100000663, 100000663, 0},
    {4, "Council Intervention", 100000664, 100000664, 0},
    {10, "Order +1", 100001200, 0, 20006},
    {11, "Mind +1", 100001201, 0, 20003},
    {12, "Life +1", 100001202, 0, 20002},
    {13, "Cyber +1", 100001203, 0, 20004},
    {14, "Entropy +1", 100001204, 0, 20005},
};

// Returns a pointer into the constant table, so the caller must not free it. A value without a
// row, such as 0 or 5, gives null, and the caller then adds neither an effect nor a display card.
const PowerPlay* findPowerPlay(int32_t choice)
{
    for (const PowerPlay& play : kPowerPlays) {
        if (play.choice == choice)
            return &play;
    }
    return nullptr;
}

// Callers set kLastActionTargetKey in the environment before they call this, so that the event is
// built with the right card as its target.
CommandObject* categoryClosingEvent(EvaluationEnvironment* environment)
{
    auto* event = new CommandObject_DummyEvent(environment);
    event->setEmittedEvent(kCategoryClosesEvent);
    return event;
}

// Builds a message with a single placeholder: the token is paired with a text value, so a destiny
// of 6 is passed as "6" for "#destiny#".
CommandObject* councilMessage(int32_t messageID, const char* token, const std::string& value,
                              EvaluationEnvironment* environment)
{
    MessageParameterList parameters{{token, value}};
    return storeTextMessage(messageID, parameters, environment, CommandObject_EmitTextMessage::kActorAndOthersRead);
}

} // namespace

// Raises the value stored on the holder card at once, not through a command. A property that was
// never set counts as 0, so adding 4 gives 4 the first time and 8 the second. The player must have
// a holder card, and a stored value that is not an integer trips the assertion.
void VXVotingPhaseState::addToHolderProperty(VXPlayer& player, int32_t key, int32_t amount)
{
    ValueData stored;
    int32_t value = 0;
    if (player.getHolderCardProperty(key, stored)) {
        hv_assert_quoted(stored.isIntegerValue(), "mTypeID == kIntegerTypeID");
        value = stored.getValueAsInteger();
    }
    player.getHolderCard()->setProperty(key, integerValueOf(value + amount));
}

// Closes a category that was tied or drew no votes: nothing is paid and no spoils grow, but the
// closing event is still emitted. The caller must already have moved mState on, because that value
// is passed as the step to continue with.
bool VXVotingPhaseState::closeWithoutWinner(int32_t category)
{
    auto* game = static_cast<VXGame*>(getGame());
    EvaluationEnvironment environment;
    environment.copyFrom(mEnvironment);
    Player* neutral = game->getNeutralPlayer();
    // The neutral player's card stands in for the missing winner; 0 is used when there is no such
    // player or card.
    environment.setInt(kLastActionTargetKey,
                       neutral && neutral->getHolderCard() ? neutral->getHolderCard()->getElementID() : 0);
    if (VXCard* galaxy = game->getGalaxy())
        galaxy->setProperty(kCurrentVoteRoundKey, integerValueOf(category));
    CommandObjectList commands{categoryClosingEvent(&environment)};
    return pushCommands(commands, mState);
}

// Pays the alien support winner in destiny. The amount is fixed before the stored spoils are
// raised, so the raise counts for a later vote and not for this one.
bool VXVotingPhaseState::doAlienSupport()
{
    logStepName("kDoAlienSupportVotingState");
    auto* game = static_cast<VXGame*>(getGame());
    const int32_t winnerID = getCategoryWinner(kAlienSupportVotingCategory);
    game->log("alienSupport winner: %d", winnerID);
    // Set before the winner is checked, so both the paid and the unpaid way out continue with the
    // peacekeepers.
    mState = kDoPeacekeepersVotingState;
    if (winnerID == 0)
        return closeWithoutWinner(kAlienSupportVotingCategory);
    VXPlayer* winner = requirePlayer(winnerID);
    VXCard* galaxy = game->getGalaxy();
    const int32_t galaxyDestiny = galaxy ? galaxy->getAttributeValue(kSpoilsAlienSupportDestinyKey, mEnvironment) : 0;
    // The holder card's share and the galaxy's are added: 4 on the card and 2 on the galaxy pay 6.
    // getAtStakeText adds the same two values, so the board promises what is paid here.
    const int32_t destiny =
        winner->getHolderCard()->getAttributeValue(kSpoilsAlienSupportDestinyKey, mEnvironment) + galaxyDestiny;
    game->log("spoilsDestiny: %d, galaxyDestiny %d", destiny, galaxyDestiny);
    EvaluationEnvironment environment;
    environment.copyFrom(mEnvironment);
    environment.setPlayer(winner);
    environment.setOriginCard(galaxy);
    CommandObjectList commands;
    auto* gain = new VXCommandObject_GenerateDestiny(&environment);
    gain->setAmount(destiny);
    commands.push_back(gain);
    commands.push_back(councilMessage(kDestinyMessage, "#destiny#", std::to_string(destiny), &environment));
    if (galaxy)
        galaxy->setProperty(kCurrentVoteRoundKey, integerValueOf(kAlienSupportVotingCategory));
    // The target is set just before the closing event is built, which is the command that needs
    // it.
    environment.setInt(kLastActionTargetKey, winner->getHolderCard()->getElementID());
    commands.push_back(categoryClosingEvent(&environment));
    addToHolderProperty(*winner, kSpoilsAlienSupportDestinyKey, 4);
    return pushCommands(commands, mState);
}

// Creates the winner's cruisers at the Vexhall system, one create command and one created event
// for each. With a count of 0 the message and the closing event still go out, but no card is made.
bool VXVotingPhaseState::doPeacekeepers()
{
    logStepName("kDoPeacekeepersVotingState");
    auto* game = static_cast<VXGame*>(getGame());
    const int32_t winnerID = getCategoryWinner(kPeacekeepersVotingCategory);
    game->log("peacekeeper winner: %d", winnerID);
    mState = kGetPowerPlayVotingState;
    if (winnerID == 0)
        return closeWithoutWinner(kPeacekeepersVotingCategory);
    VXPlayer* winner = requirePlayer(winnerID);
    VXCard* galaxy = game->getGalaxy();
    Card* holder = winner->getHolderCard();
    const int32_t cruisers = holder->getAttributeValue(kSpoilsPeacekeepersKey, mEnvironment)
                             + (galaxy ? galaxy->getAttributeValue(kSpoilsPeacekeepersKey, mEnvironment) : 0);
    // The cruisers need a place to appear, so the system must exist once somebody has won this
    // category.
    VXCard* vexhall = findVexhallSystem();
    hv_assert_quoted(vexhall, "vexhallList.size() > 0");
    EvaluationEnvironment environment;
    environment.copyFrom(mEnvironment);
    environment.setPlayer(winner);
    environment.setOriginCard(holder);
    environment.setTarget(vexhall);
    CommandObjectList commands;
    commands.push_back(councilMessage(kPeacekeepersMessage, "#peacekeepers#", std::to_string(cruisers), &environment));
    for (int32_t count = 0; count < cruisers; ++count) {
        commands.push_back(new VXCommandObject_CreateCard(kPeacekeeperCruiser, &environment));
        environment.setInt(kLastActionSourceKey, environment.getInt(kCreatedCardKey));
        environment.setInt(kLastActionTargetKey, vexhall->getElementID());
        auto* created = new CommandObject_DummyEvent(&environment);
        created->setEmittedEvent(kCruiserCreatedEvent);
        commands.push_back(created);
    }
    // The loop left the target on the Vexhall system; the closing event needs the winner's holder
    // card there instead.
    environment.setInt(kLastActionTargetKey, holder->getElementID());
    if (galaxy)
        galaxy->setProperty(kCurrentVoteRoundKey, integerValueOf(kPeacekeepersVotingCategory));
    commands.push_back(categoryClosingEvent(&environment));
    // Raised after the loop has used the count, so the extra cruiser belongs to a later win.
    addToHolderProperty(*winner, kSpoilsPeacekeepersKey, 1);
    return pushCommands(commands, mState);
}

// Asks the winner for a power play by pushing a list selection. The step runs once for each play
// the winner is due, because doPowerPlay can send the vote back here.
bool VXVotingPhaseState::offerPowerPlay()
{
    logStepName("kGetPowerPlayVotingState");
    auto* game = static_cast<VXGame*>(getGame());
    // The winner is worked out on the first pass and then kept, so a second play goes to the same
    // player without a new tally.
    if (mPowerPlayWinner == 0)
        mPowerPlayWinner = getCategoryWinner(kPowerPlayVotingCategory);
    game->log("powerplay winner: %d", mPowerPlayWinner);
    // Must change before the push, so that the vote goes on with the answer when the selection
    // leaves the stack.
    mState = kReturnPowerPlayVotingState;
    hv_assert_quoted(mPowerPlayWinner != 0, "powerPlayWinner");
    requirePlayer(mPowerPlayWinner)->updateTechValues();
    auto options = std::make_unique<ValueData>();
    options->ensureIntegerList();
    options->getValueAsIntegerList() = {1};
    ValueData lists;
    lists.ensureIntValueMap();
    auto playerLists = std::make_unique<ValueData>();
    playerLists->ensureIntValueMap();
    // The request is nested by player and then by list: the winner's ID leads to a map in which
    // kPowerPlayListKey leads to the options. The answer comes back in the same nesting, with one
    // integer in place of the options.
    playerLists->getValueAsIntValueMap()[kPowerPlayListKey] = std::move(options);
    lists.getValueAsIntValueMap()[mPowerPlayWinner] = std::move(playerLists);
    auto* request = new ReturnValueMap;
    request->setValue(kValueListReturn, lists);
    game->startClassicTimerForPlayer(mPowerPlayWinner);
    // The request goes onto the machine before the state that is to work from it.
    mMachine->pushReturnValueMap(request);
    return mMachine->pushState(new VXListSelectState(mMachine));
}

// Unpacks the answer to offerPowerPlay's request. The server announces the choice and carries it
// out at once; a client stops in the next step until stateSpecificMessage brings the announced
// choice.
bool VXVotingPhaseState::takePowerPlayChoice()
{
    logStepName("kReturnPowerPlayVotingState");
    Game* game = getGame();
    // The popped map belongs to this method from here on, and the unique_ptr frees it on the way
    // out.
    std::unique_ptr<ReturnValueMap> rvm(mMachine->popReturnValueMap());
    hv_assert(rvm);
    ValueData answers;
    hv_assert_quoted(rvm->copyValue(kValueListReturn, answers), "rvm->getValue(kValueListReturn, valueListData)");
    hv_assert_quoted(answers.isIntValueMapValue(), "valueListData.isIntValueMapValue()");
    const IntValueMap& players = answers.getValueAsIntValueMap();
    // One player was asked for one option, so both levels of the answer must hold exactly one
    // entry.
    hv_assert_quoted(players.size() == 1, "intValueMap->size() == 1");
    const ValueData& lists = *players.begin()->second;
    hv_assert_quoted(lists.isIntValueMapValue() && lists.getValueAsIntValueMap().size() == 1,
                     "subValueMap->size() == 1");
    const ValueData& option = *lists.getValueAsIntValueMap().begin()->second;
    hv_assert_quoted(option.isIntegerValue(), "iter2->second->isIntegerValue()");
    mPowerPlayChoice = option.getValueAsInteger();
    game->log("got powerplay choice %d from player %d", mPowerPlayChoice, players.begin()->first);
    mState = kDoPowerPlayVotingState;
    if (!game->isServerMode())
        return true;
    auto* announcement = new GameCommand_StateSpecificMessage(game);
    announcement->setPlayerID(mPowerPlayWinner);
    announcement->setNumber1(mPowerPlayChoice);
    announcement->setNumber2(mPowerPlayWinner);
    game->sendCommandToAllPlayers(announcement);
    return doPowerPlay();
}

// Carries out one play and decides whether another follows. The server comes here straight from
// takePowerPlayChoice, a client through the step number after the announcement.
bool VXVotingPhaseState::doPowerPlay()
{
    auto* game = static_cast<VXGame*>(getGame());
    game->log("VXVotingPhaseState::updateState kReturnPowerPlayVotingState (%d, %d)", mPowerPlayWinner,
              mPowerPlayChoice);
    VXPlayer* winner = requirePlayer(mPowerPlayWinner);
    Card* holder = winner->getHolderCard();
    CommandObjectList commands;
    MessageParameterList parameters;
    getPowerPlayCommandObjects(mPowerPlayWinner, mPowerPlayChoice, commands, parameters);
    // Power, the closing event and the choice message belong to the vote and not to each play, so
    // they are handled on the first pass only.
    if (mPowerPlaysDone == 0) {
        ValueData stored;
        const int32_t power = winner->getHolderCardProperty(kPowerKey, stored) ? stored.getValueAsInteger() : 0;
        addToHolderProperty(*winner, kPowerKey, 1);
        game->log("got power: %d", power);
        // The property was written a moment ago; bypassing the cache makes the displayed number
        // include that increase. The bypass is switched off again right after the read.
        holder->setBypassAttributeCache(true);
        const int32_t newPower = holder->getAttributeValue(kPowerKey, mEnvironment);
        holder->setBypassAttributeCache(false);
        game->queueIntegerAction(kPropertyShownAction, {mPowerPlayWinner, kPowerKey, newPower});
        EvaluationEnvironment environment;
        environment.copyFrom(mEnvironment);
        environment.setPlayer(winner);
        environment.setInt(kLastActionTargetKey, holder->getElementID());
        commands.push_back(categoryClosingEvent(&environment));
        commands.push_back(storeTextMessage(kChoiceMessage, parameters, &environment,
                                            CommandObject_EmitTextMessage::kActorAndOthersRead));
    }
    ++mPowerPlaysDone;
    const int32_t spoils = holder->getAttributeValue(kSpoilsPowerPlayOptionsKey, mEnvironment);
    mEnvironment->trace("PowerPlaysDone: %d, powerSpoils: %d", mPowerPlaysDone, spoils);
    // With two plays due, the first pass counts 1, which is below 2, and returns to the offer; the
    // second counts 2 and moves on to the end event. A value of 0 or 1 ends after one play.
    mState = mPowerPlaysDone < spoils ? kGetPowerPlayVotingState : kEmitEndEventVotingState;
    game->queueIntegerAction(kVoteClosesAction, {});
    const int32_t nextVote = game->getTurnNumber() + kVotesBetween;
    VXCard* galaxy = game->getGalaxy();
    if (galaxy)
        galaxy->setProperty(kNextVoteTurnKey, integerValueOf(nextVote));
    game->queueIntegerAction(kNextVoteAction, {nextVote});
    if (galaxy)
        galaxy->setProperty(kCurrentVoteRoundKey, integerValueOf(kPowerPlayVotingCategory));
    return pushCommands(commands, mState);
}

// Turns a choice into its effects. Some are applied here directly, namely the hand card, the tech
// modifier, the edge player and the player order; the rest are appended to the caller's list and
// take effect when that list is run.
void VXVotingPhaseState::getPowerPlayCommandObjects(int32_t playerID, int32_t choice, CommandObjectList& commands,
                                                    MessageParameterList& parameters)
{
    auto* game = static_cast<VXGame*>(getGame());
    game->log("VXVotingPhaseState::getPowerPlayCommandObjects %d, %d", playerID, choice);
    VXPlayer* chooser = requirePlayer(playerID);
    Card* holder = chooser->getHolderCard();
    VXCard* galaxy = game->getGalaxy();
    EvaluationEnvironment environment;
    environment.copyFrom(mEnvironment);
    environment.setPlayer(chooser);
    environment.setOriginCard(holder);
    std::string text;
    int32_t displayArchetype = 0;
    // This choice flips the war state. Peace also brings the chooser three destiny, while war
    // brings a bomber at the chooser's home planet.
    if (choice == 0) {
        const bool atWar = galaxy && galaxy->getAttributeValue(VXCard::kAtWarKey, mEnvironment) != 0;
        text = atWar ? "Broker Peace" : "Declare War";
        displayArchetype = atWar ? 100001199 : 100001198;
        commands.push_back(new VXCommandObject_SetWarState(&environment, !atWar));
        if (atWar) {
            // The destiny is given with the galaxy as its origin, where the war command above was
            // built with the holder card.
            environment.setOriginCard(galaxy);
            auto* destiny = new VXCommandObject_GenerateDestiny(&environment);
            destiny->setAmount(kBrokenPeaceDestiny);
            commands.push_back(destiny);
        } else {
            environment.setTarget(chooser->getHomePlanet());
            commands.push_back(new VXCommandObject_CreateCard(chooser->getBomberArchetypeID(), &environment));
        }
    } else if (const PowerPlay* play = findPowerPlay(choice)) {
        text = play->text;
        displayArchetype = play->displayArchetype;
        if (play->handCard != 0) {
            auto* card = new VXCard;
            card->addCardToGameForPlayer(game, playerID);
            card->setArchetypeID(play->handCard);
            card->moveToElement(chooser->getPlayArea()->getHand());
        } else {
            // The colour rises at once, but its price is a command and is charged later with the
            // others.
            chooser->addTechModifier(play->techType, 1);
            environment.setOriginCard(galaxy);
            auto* cost = new VXCommandObject_GenerateDestiny(&environment);
            cost->setAmount(kTechCostDestiny);
            commands.push_back(cost);
        }
    }
    VXCard* vexhall = findVexhallSystem();
    // The display is optional: without a display card, a Vexhall system or a known archetype it is
    // left out, and the play still takes effect.
    if (displayArchetype != 0 && vexhall && ArchetypeDB::instance().getArchetype(displayArchetype)) {
        auto* shown = new VXCard;
        shown->addCardToGameForPlayer(game, playerID);
        shown->setArchetypeID(displayArchetype);
        EvaluationEnvironment display;
        display.copyFrom(mEnvironment);
        display.setOriginCard(shown);
        display.setTarget(vexhall);
        // Shown briefly, not as the last card of a sequence.
        auto* effect = new VXCommandObject_ShowCardEffect(&display);
        effect->setQuickShow(true);
        effect->setLocalPlayer(false);
        commands.push_back(effect);
    }
    // Added for an unknown choice too, with an empty text, so the placeholder has an entry in
    // every case.
    parameters.emplace_back("#choice#", text);
    if (galaxy)
        galaxy->setProperty(kEdgePlayerKey, integerValueOf(playerID));
    game->setPlayerOrder(playerID);
}
