/*
 * Offers a player a set of text values, checks the answer and turns it into rule commands.
 * enterState reads the map, builds the offer and sends the dialog, then returns without pushing a
 * state, so the pick list waits until receiveList is called. receiveList checks the picks through
 * takesPick before it records or sends them, then evaluates the rule in one of two ways: per
 * picked value against the origin card, or per card left after comparing properties. The commands
 * go to one response state, whose end leads to restoreState and pops the pick list.
 */
#include "common/state/pickliststate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/all/textutilities.h"
#include "common/client/displayaction.h"
#include "common/game/card.h"
#include "common/game/commandlogtext.h"
#include "common/game/game.h"
#include "common/game/gametext.h"
#include "common/game/player.h"
#include "common/networking/game_command/gamecommand_valuelist.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/evaluationstate.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/handleresponsestate.h"
#include "common/state/statemachine.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// QT_TRANSLATE_NOOP only marks the text for extraction in the Game context and leaves the literal
// unchanged; announcePick supplies the player's name for %1 and the picks for %2.
const char* const kPicksText = QT_TRANSLATE_NOOP("Game", "%1: picks %2.");
// The dialog's second text, the noun its heading names one option by. The
// placeholder that stood here was shown to the player in the heading ("Please
// choose 1 XXX: FIX ME!"), so a plain noun replaces it.
constexpr const char* kPickListSecondText = "option";
// The property key whose picks are announced one by one.
constexpr int32_t kAnnouncedPickPropertyKey = 2;

// How kNoAutoActionReturn reads as an integer.
constexpr int32_t kMatchAllPicks = 0;
constexpr int32_t kMatchNoPick = 1;
constexpr int32_t kActOncePerPick = 2;

// The picked value in the form the card property is compared with.
ValueData pickedValue(const std::string& text, bool asInteger)
{
    // Picks travel as text, so a property that holds numbers needs them turned back: "10" becomes
    // the integer 10. atoi gives 0 for text that does not start with a number.
    ValueData value;
    if (asInteger)
        value.setInteger(std::atoi(text.c_str()));
    else
        value.setString(text);
    return value;
}

} // namespace

PickListState::PickListState()
{
    setStateName("PickListState");
}

PickListState::PickListState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("PickListState");
}

// Entering

bool PickListState::enterState()
{
    Game* game = getGame();
    game->log("PickListState::enterState");
    // The environment has to exist before readOfferedValues runs, which copies it for each card it
    // evaluates.
    createEnvironment();
    ReturnValueMap* returnValueMap = mMachine->popReturnValueMap();
    // Frees the map on return. The rule, the bounds and the list are kept in members because the
    // picks arrive after this method has ended.
    const std::unique_ptr<ReturnValueMap> owned(returnValueMap);
    hv_assert(returnValueMap);
    hv_assert(returnValueMap->hasIntegerKey(kPlayerReturn));
    mPickPlayerID = returnValueMap->getIntegerValue(kPlayerReturn);
    hv_assert(returnValueMap->hasIntegerKey(kCardPlayedReturn));
    mOriginCard = returnValueMap->getIntegerValue(kCardPlayedReturn);
    hv_assert(returnValueMap->hasIntegerKey(kLowerBoundReturn));
    mLowerBound = returnValueMap->getIntegerValue(kLowerBoundReturn);
    hv_assert(returnValueMap->hasIntegerKey(kUpperBoundReturn));
    mUpperBound = returnValueMap->getIntegerValue(kUpperBoundReturn);
    if (!returnValueMap->copyValue(kActionReturn, mAction))
        hvAssertFailed("returnValueMap->getValue(kActionReturn, mAction)", __FILE__, __LINE__);
    hv_assert(returnValueMap->hasStringKey(kMultiActionPhaseDialogTextReturn));
    mPickText = returnValueMap->getStringValue(kMultiActionPhaseDialogTextReturn);
    hv_assert(returnValueMap->hasStringKey(kMultiActionPhaseDialogText2Return));
    mPhaseDialogText = returnValueMap->getStringValue(kMultiActionPhaseDialogText2Return);
    hv_assert(returnValueMap->hasBooleanKey(kNotClosableReturn));
    mNotClosable = returnValueMap->getBooleanValue(kNotClosableReturn);
    hv_assert(returnValueMap->hasIntegerKey(kPropertyKeyReturn));
    mPropertyKey = returnValueMap->getIntegerValue(kPropertyKeyReturn);
    ValueData stringList;
    if (!returnValueMap->copyValue(kStringListReturn, stringList))
        hvAssertFailed("returnValueMap->getValue(kStringListReturn, stringList)", __FILE__, __LINE__);
    readOfferedValues(stringList);
    // The entry may be a boolean or an integer, so only its presence is asserted here and
    // readNoAutoAction sorts out the type.
    hv_assert(returnValueMap->hasKey(kNoAutoActionReturn));
    readNoAutoAction(*returnValueMap->getValue(kNoAutoActionReturn));

    auto* dialog = new DisplayAction(kPickListDisplayActionType);
    dialog->addArg(game->getGameID());
    dialog->addArg(mLowerBound);
    dialog->addArg(mUpperBound);
    dialog->addArg(mPickText);
    dialog->addArg(kPickListSecondText);
    dialog->addArg(mNotClosable);
    dialog->addArg(mValues);
    game->sendDisplayAction(mPickPlayerID, dialog);
    return true;
}

// A given list is offered as it is; an expression is asked of every card of
// the match, its numbers offered once each and its texts as they come, all
// in text order.
void PickListState::readOfferedValues(const ValueData& list)
{
    if (list.isStringListValue()) {
        // A given list keeps its order and its duplicates. mValueIsInt is not set on this path, so
        // the picks are compared as strings.
        mValues = list.getValueAsStringList();
        return;
    }
    if (!list.isExpressionTreeValue())
        fatalError("Picklist couldn't get type! %d", list.getType());
    Game* game = getGame();
    CardList cards;
    game->collectAllCards(cards);
    for (Card* card : cards) {
        EvaluationEnvironment environment;
        environment.copyFrom(mEnvironment);
        environment.setTarget(card);
        environment.setCurrentEvaluationState(kEvaluatingEffects);
        ValueData result;
        const bool evaluated = list.evaluate(result, &environment);
        if (evaluated && result.isIntegerValue()) {
            // A single integer result sets the flag for the whole list: picks are then converted
            // to integers before they are compared.
            mValueIsInt = true;
            const std::string text = std::to_string(result.getValueAsInteger());
            // Several cards can yield the same number: results of 3, 1 and 3 end up as the offer
            // 1, 3.
            if (std::find(mValues.begin(), mValues.end(), text) == mValues.end())
                mValues.push_back(text);
        } else if (evaluated && result.isStringValue()) {
            // Texts are not checked for repeats, so two cards that yield the same text offer it
            // twice, and takesPick then lets it be picked twice if the bounds allow.
            mValues.push_back(result.getValueAsString());
        } else {
            game->logMessage("Picklist: valueExpressionTree return %d unsupportedType", result.getType());
        }
    }
    // The order is that of text, not of numbers: 2, 9 and 10 are offered as 10, 2, 9.
    std::stable_sort(mValues.begin(), mValues.end());
}

void PickListState::readNoAutoAction(const ValueData& flag)
{
    if (flag.isBooleanValue()) {
        mNoAutoAction = flag.getValueAsBoolean();
        return;
    }
    if (!flag.isIntegerValue())
        fatalError("kNoAutoActionReturn not a valid type!");
    switch (flag.getValueAsInteger()) {
    case kMatchAllPicks:
        mNoAutoAction = false;
        break;
    case kMatchNoPick:
        mNoAutoAction = true;
        break;
    case kActOncePerPick:
        mNoAutoAction = false;
        mDoActionOnce = true;
        break;
    // Any other integer changes neither flag, so on a newly built state it acts like
    // kMatchAllPicks.
    default:
        break;
    }
}

// The picks

// The picks arrive from outside (another seat's value list, a record's
// line): taken unchecked, a seat that does not pick, a value never offered
// or a count beyond the bounds would run the rule for cards the picking
// player could not have chosen, and the seats would part ways.
bool PickListState::takesPick(int32_t playerID, const std::vector<std::string>& values) const
{
    Game* game = getGame();
    if (playerID != mPickPlayerID) {
        game->logMessage("PickListState::receiveList from player %d, expected player %d", playerID, mPickPlayerID);
        return false;
    }
    // Both bounds are inclusive: with 1 and 2, one or two values pass, while none or three are
    // refused. A lower bound of 0 admits an empty pick.
    const auto count = static_cast<int32_t>(values.size());
    if (count < mLowerBound || count > mUpperBound) {
        game->logMessage("PickListState::receiveList: %d values picked, %d to %d allowed", count, mLowerBound,
                         mUpperBound);
        return false;
    }
    // Accepted values are struck off a copy, so a value offered once cannot be picked twice, while
    // mValues stays complete.
    std::vector<std::string> offered = mValues;
    for (const std::string& value : values) {
        const auto found = std::find(offered.begin(), offered.end(), value);
        if (found == offered.end()) {
            game->logMessage("PickListState::receiveList: %s was not offered", value.c_str());
            return false;
        }
        offered.erase(found);
    }
    return true;
}

bool PickListState::receiveList(int32_t playerID, const std::vector<std::string>& values)
{
    // A refused pick ends here with the state unchanged, so a later call can still bring a valid
    // one.
    if (!takesPick(playerID, values))
        return false;
    Game* game = getGame();
    std::string recordText;
    // Each value is escaped and led by a tab, so the picks A and B are recorded as receiveList, 2,
    // A, B with tabs between them.
    for (const std::string& value : values)
        recordText += "\t" + escapeCommandLogText(value);
    game->log("PickListState::receiveList %s", recordText.c_str());
    game->logGameCommand("receiveList\t%d%s", static_cast<int32_t>(values.size()), recordText.c_str());

    auto* valueList = new GameCommand_ValueList(game);
    valueList->setValues(values);
    valueList->setPlayerID(mPickPlayerID);
    game->sendGameCommand(mPickPlayerID, valueList);

    CommandObjectList commands;
    // Acting once per value is tested first, so mNoAutoAction has a say only in the matching of
    // cards.
    if (mDoActionOnce)
        collectCommandsPerValue(values, commands);
    else
        collectCommandsForMatchingCards(values, commands);
    HandleResponseState* responseState = mMachine->createHandleResponseState();
    // The commands of all evaluations are gathered first and run together by one response state,
    // so each evaluation sees the match as it was before any of these commands ran.
    responseState->setCommands(commands);
    return mMachine->pushState(responseState);
}

void PickListState::announcePick(const std::string& picked) const
{
    Game* game = getGame();
    Player* picker = game->getPlayer(mPickPlayerID);
    if (!picker)
        return;
    // The picked text is escaped because it goes into a markup message beside the name, which is
    // meant to be markup.
    const std::string text = gameText(kPicksText, picker->getNameMarkup(), escapeMarkupBrackets(picked));
    std::vector<Player*> seats;
    game->collectPlayersAndObservers(seats);
    for (Player* seat : seats)
        game->sendMessageToPlayer(seat, text);
}

void PickListState::evaluateRule(Card* target, CommandObjectList& commands, const int32_t* customNumber) const
{
    // A new environment for each call keeps the commands built for one target from being fetched
    // again with those of the next.
    EvaluationEnvironment environment;
    environment.copyFrom(mEnvironment);
    environment.setCurrentEvaluationState(kEvaluatingEffects);
    environment.setTarget(target);
    environment.setGame(getGame());
    // Null leaves the custom number alone; a plain integer parameter could not tell that case from
    // a picked 0.
    if (customNumber)
        environment.setCustomNumber(*customNumber);
    ValueData result;
    mAction.evaluate(result, &environment);
    CommandObjectList built;
    environment.getEffectCommandObjects(built);
    // Callers pass the same list for each value or card, so appending keeps the commands in the
    // order of the evaluations.
    commands.insert(commands.end(), built.begin(), built.end());
}

// Once per picked value, against the origin card: a pick of the property 2
// is announced on its own, any other is handed to the rule as its number.
void PickListState::collectCommandsPerValue(const std::vector<std::string>& values, CommandObjectList& commands) const
{
    auto* origin = dynamic_cast<Card*>(getGame()->getPlayElement(mOriginCard));
    for (const std::string& value : values) {
        if (mPropertyKey == kAnnouncedPickPropertyKey) {
            announcePick(value);
            evaluateRule(origin, commands);
        } else {
            // A pick of "3" reaches the rule as the custom number 3. Nothing is announced on this
            // path.
            const int32_t number = std::atoi(value.c_str());
            evaluateRule(origin, commands, &number);
        }
    }
}

// Once for each card that matches every picked value, or with no automatic
// action each card that matches none of them.
void PickListState::collectCommandsForMatchingCards(const std::vector<std::string>& values,
                                                    CommandObjectList& commands) const
{
    Game* game = getGame();
    CardList selection;
    game->collectAllCards(selection);
    // At the start of each round selection and remaining hold the same cards; remaining is what
    // the matches are taken out of when mNoAutoAction is set.
    CardList remaining = selection;
    std::string picked;
    // Each round searches only the cards the earlier picks have left, so the picks combine. With
    // no picks the loop is skipped and every collected card stays selected.
    for (size_t index = 0; index < values.size(); ++index) {
        if (index > 0)
            picked += ", ";
        picked += values[index];
        CardList matching;
        game->findCardsWithProperty(selection, mPropertyKey, pickedValue(values[index], mValueIsInt), matching,
                                    mEnvironment);
        if (!mNoAutoAction) {
            // Of the cards 1 to 5, let the first pick match 1, 2 and 3 and the second 2, 3 and 4:
            // the selection shrinks to 1, 2, 3 and then to 2, 3.
            selection = matching;
            continue;
        }
        // With the same picks, this branch keeps 4 and 5 after the first round and only 5 after
        // the second, the one card that matches neither.
        CardList unmatched;
        for (Card* card : remaining) {
            if (std::find(matching.begin(), matching.end(), card) == matching.end())
                unmatched.push_back(card);
        }
        selection = unmatched;
        remaining = unmatched;
    }
    // All picks are named in a single message, such as "A, B", which goes out before the rule is
    // evaluated for any card.
    announcePick(picked);
    mEnvironment->traceCardList("Cards Matched: ", selection);
    for (Card* card : selection)
        evaluateRule(card, commands);
}

// Resuming and leaving

bool PickListState::restoreState()
{
    getGame()->log("PickListState::restoreState");
    // receiveList pushes one response state for all the commands, so its end leaves nothing more
    // to wait for.
    mMachine->popState();
    return true;
}

bool PickListState::leaveState()
{
    getGame()->log("PickListState::leaveState");
    // Takes away the environment made in enterState, which the rule evaluations copied from until
    // now.
    mMachine->popEnvironment();
    return true;
}

// The archive

BinaryStream& PickListState::convertComponentToData(BinaryStream& stream) const
{
    // The order of the writes is bound to the reader. The first four integers belong to every
    // version and the later fields follow by the version that requires them, so a new field goes
    // at the end, with a higher version number and its own check in the reader.
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    stream.writeInt(mPickPlayerID);
    stream.writeInt(mOriginCard);
    stream.writeInt(mLowerBound);
    stream.writeInt(mUpperBound);
    // These two are written as integers, mNotClosable and mNoAutoAction as flags. The reader uses
    // the matching call for each, so a change on one side has to be made on the other.
    stream.writeInt(mValueIsInt ? 1 : 0);
    stream.writeInt(mDoActionOnce ? 1 : 0);
    stream.writeInt(mPropertyKey);
    stream.writeFlag(mNotClosable);
    stream.writeFlag(mNoAutoAction);
    stream.writeString(mPickText);
    writeElement(stream, mValues);
    mAction.convertComponentToData(stream);
    return endWriting(stream);
}

bool PickListState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !CancellableStateMachineState::reconstructComponentFromData(stream)
        || !stream.readInt(mPickPlayerID) || !stream.readInt(mOriginCard) || !stream.readInt(mLowerBound)
        || !stream.readInt(mUpperBound))
        return false;
    int32_t flag = 0;
    // Fields an older archive lacks are skipped, and their members keep the values they had. A
    // version 2 archive, for example, gives mValueIsInt but neither mDoActionOnce nor the list and
    // the rule.
    if (version > 1) {
        if (!stream.readInt(flag))
            return false;
        mValueIsInt = flag != 0;
    }
    if (version > 2) {
        if (!stream.readInt(flag))
            return false;
        mDoActionOnce = flag != 0;
    }
    if (version > 3) {
        mValues.clear();
        if (!stream.readInt(mPropertyKey) || !stream.readFlag(mNotClosable) || !stream.readFlag(mNoAutoAction)
            || !stream.readString(mPickText) || !readElement(stream, mValues)
            || !mAction.reconstructComponentFromData(stream))
            return false;
    }
    return endReading(stream);
}
