/*
 * Runs RevealState on a real state machine: a ReturnValueMap holding the request is pushed, then
 * the state, which picks the cards, emits display actions and hands down a map of the revealed
 * ids. A phase state below it records what comes back when the reveal ends or is cancelled. The
 * server and standalone flags decide whether this side acts as the authority, which picks the
 * cards itself, or as a client, which waits for them. Display actions, log lines and return maps
 * gather in shared queues, so the tests drain them between steps.
 */
#include "common/state/playstatefixture.h"
#include "common/state/stackbalance.h"
#include "common/state/storedstate.h"

#include "common/all/componentfactory.h"
#include "common/all/streamelements.h"
#include "common/command/commandobject_reveal.h"
#include "common/command/movingcard.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_revealcards.h"
#include "common/networking/game_command/gamecommand_synchpoint.h"
#include "common/node/eplayarea.h"
#include "common/node/expressiontreenode.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/state/gettargetstate.h"
#include "common/state/revealstate.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "testsupport/treevalue.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A rule over the cards whose element ids its value under key 1 lists: it
// keeps those among the candidates and holds for such a target.
class ListedCardsNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 19962;
    static constexpr int32_t kListKey = 1;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "ListedCardsNode"; }

    // Without a target the rule does not hold. The answer goes out twice, in the result value and
    // as the return value.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        const PlayElement* target = environment->getTarget();
        const bool listed = target && lists(target->getElementID());
        result.setBoolean(listed);
        return listed;
    }
    // Filters the candidates in place and keeps their order. False means that none is left, which
    // is also the answer for a rule with an empty list.
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override
    {
        std::erase_if(targets, [this](const Card* card) { return !lists(card->getElementID()); });
        return !targets.empty();
    }

    // Stores element ids instead of card pointers, so the rule can be written to a stream and
    // still find its cards after it is read back.
    static std::unique_ptr<ValueData> of(const CardList& cards)
    {
        IntegerList elementIDs;
        for (const Card* card : cards)
            elementIDs.push_back(card->getElementID());
        ListedCardsNode node;
        node.setNodeValue(kListKey, integerListValue(elementIDs));
        return treeValueOf(node);
    }

private:
    // A node without a value under the key lists nothing.
    bool lists(int32_t elementID)
    {
        const ValueData* listed = getNodeValue(kListKey);
        return listed && listed->containsInteger(elementID);
    }
};

// The phase below the reveal: it notes the cancel strategies handed down to
// it and each time it is uncovered.
class RevealPhaseState : public StateMachineState
{
public:
    explicit RevealPhaseState(StateMachine* machine) : StateMachineState(machine) { setStateName("RevealPhaseState"); }

    // Creates the environment that leaveState pops again; the two must stay paired or the
    // environment stack goes out of balance.
    bool enterState() override { return createEnvironment(); }
    bool restoreState() override
    {
        ++mRestored;
        return true;
    }
    bool leaveState() override
    {
        mMachine->popEnvironment();
        return true;
    }
    // Records the strategy without passing it to the base class, so a cancel that comes down to
    // the phase shows up in the list and does nothing more here.
    void setCancelStrategy(int32_t strategy) override { mStrategies.push_back(strategy); }

    int32_t mRestored = 0;
    std::vector<int32_t> mStrategies;
};

// Player 1, the local and active player, reveals cards of a draw deck of
// six cards, top first; the game is standalone, so this side is the
// authority, unless a test makes it a client.
class RevealTest : public PlayStateTest
{
protected:
    void SetUp() override
    {
        setTestNetworkDefaults();
        PlayStateTest::SetUp();
        // Lets a rule be created again from its class id when a tree is read back from a stream.
        ComponentFactory::registerPersistentClass<ListedCardsNode>();
        // A fixed seed makes shuffles and random picks repeat from run to run. The test that
        // expects a changed deck order after a shuffle depends on it, since a shuffle may also
        // give back the old order.
        mGame.seedRandomSource(11);
        mGame.setServerMode(true);
        mGame.setStandaloneGame(true);
        mGame.setMyPlayerID(1);
        mDeck = mGame.getPlayer(1)->getPlayArea()->getDrawDeck();
        // The cards get the numbers 100 to 105. Each one moved in later lies deeper, so mCards[0]
        // is the top of the deck and mCards[5] the bottom.
        for (int32_t number = 0; number < 6; ++number) {
            Card* card = addMovingCard(&mGame, 1, defineCard(100 + number));
            card->moveTo(mDeck, kPlayAreaContainmentType);
            mCards.push_back(card);
        }
        mPhase = new RevealPhaseState(mMachine);
        // The push enters the phase and so creates its environment; the player can be set only
        // after that.
        mMachine->pushState(mPhase);
        mPhase->getEnvironment()->setPlayer(mGame.getPlayer(1));
        // Throws away what the set-up itself put in the queue, so that a test sees only the
        // actions of its own reveals.
        takeDisplayActions();
    }

    // The store is a single shared instance; without this the definitions of one test would still
    // be there in the next.
    void TearDown() override { ArchetypeDB::destroyInstance(); }

    // The archetype id of a new definition of the card number, kept by the
    // store.
    static int32_t defineCard(int32_t cardNumber)
    {
        auto definition = std::make_unique<Archetype>();
        auto data = std::make_unique<FormatSpecificData>();
        data->setProperty(Archetype::kSetKey, integerValue(1));
        data->setProperty(Archetype::kCardNumberKey, integerValue(cardNumber));
        data->setProperty(Archetype::kTitleKey, stringValue("Card " + std::to_string(cardNumber)));
        definition->setFormatSpecificData(std::move(data));
        // Takes no arguments and works from what the definition holds, so the data has to be set
        // first.
        definition->computeArchetypeID();
        EXPECT_TRUE(ArchetypeDB::instance().addToCache(definition.get()));
        // Ownership is given up only after addToCache, since the store now keeps the definition
        // and the unique_ptr must not delete it.
        return definition.release()->getArchetypeID();
    }

    // The map a reveal command hands over: player 1, the draw deck, a
    // prompt, and the given entries.
    static ReturnValueMap* revealMap(const std::map<int32_t, ValueData>& entries)
    {
        auto* map = new ReturnValueMap;
        map->setIntegerValue(kPlayerReturn, 1);
        map->setIntegerValue(kPlayAreaReturn, kDrawDeckPlayArea);
        map->setValue(kMultiActionPhaseDialogTextReturn, stringValue("Choose a card."));
        // Written after the defaults, so an entry under the same key replaces one: kPlayAreaReturn
        // with kTargetPlayArea takes the place of the draw deck.
        for (const auto& [key, value] : entries)
            map->setValue(key, value);
        return map;
    }

    // Pushes a reveal with the map's entries; the state, or null when it has
    // ended already. A restored map owns its trees alone.
    RevealState* pushReveal(const std::map<int32_t, ValueData>& entries, bool restoredMap = false)
    {
        std::unique_ptr<ReturnValueMap> map(revealMap(entries));
        if (restoredMap)
            map = restoredCopy(*map);
        // The map has to be on the stack before the state is pushed, because the state reads its
        // request from there on entry.
        mMachine->pushReturnValueMap(map.release());
        auto* state = new RevealState(mMachine);
        // Read before the push, since a reveal that needs no input ends inside pushState and the
        // pointer may then no longer be used.
        const int32_t stateID = state->getStateID();
        mMachine->pushState(state);
        // Looks the state up by its id and only compares the old pointer, without following it.
        return mMachine->findState(stateID) == state ? state : nullptr;
    }

    // A reveal without a choice ends at once: the revealed cards and the
    // reveal id it handed down.
    CardList revealWithoutChoice(std::map<int32_t, ValueData> entries, int32_t* revealID = nullptr)
    {
        // emplace leaves an existing entry alone, so the caller's own kGetTargetsReturn would win
        // over this default.
        entries.emplace(kGetTargetsReturn, booleanValue(false));
        StackBalance balance(*mMachine);
        EXPECT_EQ(pushReveal(entries), nullptr);
        // The popped map belongs to the caller from here on, and the unique_ptr deletes it on each
        // way out.
        std::unique_ptr<ReturnValueMap> result(mMachine->popReturnValueMap());
        EXPECT_NE(result, nullptr);
        // ASSERT_NE returns without a value and cannot be used in a function that returns a list,
        // so the null case is handled by hand.
        if (!result)
            return {};
        if (revealID)
            *revealID = result->getIntegerValue(kRevealIDReturn);
        CardList cards;
        // An id that names no card becomes a null pointer in the list, which then differs from the
        // cards a test expects.
        for (int32_t elementID : result->getValue(kRevealedCardsReturn)->getValueAsIntegerList())
            cards.push_back(dynamic_cast<Card*>(mGame.getPlayElement(elementID)));
        return cards;
    }

    // Hands the queued actions of one type to the caller, or all of them for type 0. Actions of
    // other types are deleted, not left queued, so a second call for another type finds nothing
    // from the same reveal. A test that needs two types has to take everything at once.
    std::vector<std::unique_ptr<DisplayAction>> takeDisplayActions(int32_t type = 0)
    {
        std::vector<std::unique_ptr<DisplayAction>> actions;
        for (DisplayAction* action : mGame.getDisplayActions()) {
            if (type == 0 || action->getType() == type)
                actions.emplace_back(action);
            else
                delete action;
        }
        // The queue holds plain pointers that by now are owned by the result or deleted, so it
        // must be emptied before anyone reads it again.
        mGame.getDisplayActions().clear();
        return actions;
    }

    IntegerList idsOf(const CardList& cards) const
    {
        IntegerList elementIDs;
        for (const Card* card : cards)
            elementIDs.push_back(card->getElementID());
        return elementIDs;
    }

    // Gives the cards in pile order, so comparing the list with mCards shows a shuffle as well as
    // a missing card.
    CardList deckCards() const
    {
        CardList cards;
        mDeck->collectAllCards(cards);
        return cards;
    }

    bool logHas(const std::string& line) { return mGame.generalLog().find(line) != std::string::npos; }

    // A rule over the cards, kept for the test: the maps only share it.
    const ValueData& listed(const CardList& cards)
    {
        // Each tree has its own heap allocation, so the reference returned stays valid when the
        // vector grows with the next call.
        mTrees.push_back(ListedCardsNode::of(cards));
        return *mTrees.back();
    }

    std::vector<std::unique_ptr<ValueData>> mTrees;
    RevealPhaseState* mPhase = nullptr;
    PilePlayArea* mDeck = nullptr;
    // The deck as set up, top first; no test changes this list, so it serves as the order to
    // compare with.
    CardList mCards;
};

} // namespace

// Runs different requests against one and the same deck. Each case must leave the pile in its old
// order, both because a reveal only shows cards and because the next case counts from the top
// again.
TEST_F(RevealTest, TheAuthorityRevealsTheCardsTheMapAsksFor)
{
    const CardList& c = mCards;
    struct PickCase {
        const char* name;
        std::map<int32_t, ValueData> entries;
        CardList expected;
    };
    std::vector<PickCase> cases;
    cases.push_back({"top three", {{kNumShownReturn, integerValue(3)}}, {c[0], c[1], c[2]}});
    // Asking for nine of six cards is no error; the reveal stops at the end of the pile.
    cases.push_back({"more than the pile holds", {{kNumShownReturn, integerValue(9)}}, c});
    // With draw position 2 the count runs from the bottom up, so c[5] comes before c[4].
    cases.push_back({"bottom two, last card first",
                     {{kNumShownReturn, integerValue(2)}, {kDrawPositionReturn, integerValue(2)}},
                     {c[5], c[4]}});
    // Without a number the reveal takes everything in the pile.
    cases.push_back({"the whole pile", {}, c});
    // The search goes down from the top and stops at the first match, c[2], so c[4] is never
    // reached. The cards passed on the way come first in reverse order, c[1] then c[0], and the
    // match comes last.
    cases.push_back({"until the third card", {{kUntilReturn, listed({c[2], c[4]})}},
                     {c[1], c[0], c[2]}});
    // The empty rule matches nothing, so all six cards are passed and come out reversed, with no
    // match at the end.
    cases.push_back({"until a card that is not there", {{kUntilReturn, listed({})}},
                     {c[5], c[4], c[3], c[2], c[1], c[0]}});
    for (const PickCase& pick : cases) {
        SCOPED_TRACE(pick.name);
        EXPECT_EQ(revealWithoutChoice(pick.entries), pick.expected);
        EXPECT_EQ(deckCards(), mCards);
    }
}

// An entry of the wrong type, or a choice without its rule, fails the
// entry's assertion.
TEST_F(RevealTest, MalformedEntriesFailTheirAssertions)
{
    // Each row pairs a key and a bad value with the text of the assertion it must trip. The third
    // row has a value of the right type, but asks for a choice while the map has no
    // kValidTargetsReturn.
    const struct {
        int32_t key;
        ValueData value;
        const char* expression;
    } cases[] = {
        {kPlayerReturn, stringValue("1"), "rvm->hasIntegerKey(kPlayerReturn)"},
        {kGetTargetsReturn, integerValue(1), "getTargets.isBooleanValue()"},
        {kGetTargetsReturn, booleanValue(true), "value && value->isExpressionTreeValue()"},
        {kPlayAreaReturn, stringValue("6"), "rvm->hasIntegerKey(kPlayAreaReturn)"},
        {kNumShownReturn, stringValue("3"), "numReturn.isIntegerValue()"},
        {kRandomReturn, integerValue(1), "random.isBooleanValue()"},
        {kShowAllReturn, integerValue(1), "rvm->hasBooleanKey(kShowAllReturn)"},
        {kUntilReturn, integerValue(1), "value->isExpressionTreeValue()"},
        {kDrawPositionReturn, stringValue("2"), "rvm->hasIntegerKey(kDrawPositionReturn)"},
        {kForceReturn, integerValue(1), "rvm->hasBooleanKey(kForceReturn)"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.expression);
        StackBalance balance(*mMachine);
        std::map<int32_t, ValueData> entries{{kGetTargetsReturn, booleanValue(false)}};
        // The default has to go first, because emplace would keep it: for the two
        // kGetTargetsReturn rows the map would still say false and nothing would fail.
        entries.erase(testCase.key);
        entries.emplace(testCase.key, testCase.value);
        EXPECT_HV_ASSERT(pushReveal(entries), testCase.expression);
        // A failed assertion can leave the reveal on the stack. Popping down to the phase restores
        // the start for the next case and lets the balance check hold.
        while (mMachine->getCurrentState() != mPhase)
            mMachine->popState();
    }
}

// Which cards come up is left open; the test asks only that there are three, that none repeats and
// that each belongs to the deck.
TEST_F(RevealTest, ARandomRevealTakesDistinctCardsAndLeavesThePileAsItWas)
{
    const CardList revealed =
        revealWithoutChoice({{kNumShownReturn, integerValue(3)}, {kRandomReturn, booleanValue(true)}});
    ASSERT_EQ(revealed.size(), 3u);
    for (Card* card : revealed) {
        EXPECT_EQ(std::count(revealed.begin(), revealed.end(), card), 1);
        EXPECT_NE(std::find(mCards.begin(), mCards.end(), card), mCards.end());
    }
    EXPECT_EQ(deckCards(), mCards);
}

TEST_F(RevealTest, TheTargetIsRevealedAloneAndAnEmptyRevealEndsAtOnce)
{
    // The reveal finds its target in the environment of the phase below, so the map has to name
    // only kTargetPlayArea.
    mPhase->getEnvironment()->setTarget(mCards[3]);
    EXPECT_EQ(revealWithoutChoice({{kPlayAreaReturn, integerValue(kTargetPlayArea)}}),
              (CardList{mCards[3]}));

    // No second target: nothing to show, no map handed down.
    takeDisplayActions();
    mGame.generalLog(true);
    // revealWithoutChoice cannot be used here, because it expects a map to be handed down and an
    // empty reveal leaves none.
    expectStacksBalanced(*mMachine, [&] {
        EXPECT_EQ(pushReveal({{kGetTargetsReturn, booleanValue(false)},
                              {kPlayAreaReturn, integerValue(kTarget2PlayArea)}}),
                  nullptr);
    });
    EXPECT_TRUE(logHas("No cards in pile to reveal!")) << mGame.generalLog();
    EXPECT_TRUE(takeDisplayActions(RevealState::kOpenRevealDisplayAction).empty());
}

// A reveal opens a dialog of its own, or adds its cards to the dialog named
// when that is still open.
TEST_F(RevealTest, ARevealAddsToAnOpenDialogAndOpensANewOneOtherwise)
{
    // Follows one reveal id through its life: the first reveal opens dialog 1, the second names it
    // and adds to it, and after the dialog is closed the same request opens dialog 2.
    int32_t revealID = 0;
    revealWithoutChoice({{kNumShownReturn, integerValue(2)}}, &revealID);
    EXPECT_EQ(revealID, 1);
    auto opened = takeDisplayActions(RevealState::kOpenRevealDisplayAction);
    ASSERT_EQ(opened.size(), 1u);
    const DisplayAction& open = *opened.front();
    ASSERT_EQ(open.getNumArgs(), 7u);
    EXPECT_EQ(open.getArg(1).getValueAsInteger(), 1);
    EXPECT_EQ(open.getArg(2).getValueAsString(), "");
    EXPECT_EQ(open.getArg(3).getValueAsIntegerList(), idsOf({mCards[0], mCards[1]}));
    EXPECT_TRUE(open.getArg(4).getValueAsBoolean());
    EXPECT_TRUE(open.getArg(5).getValueAsBoolean());
    // Empty because nothing is to be chosen; a reveal with a choice carries "close" here, as the
    // test of the closed choice checks.
    EXPECT_EQ(open.getArg(6).getValueAsString(), "");
    ASSERT_NE(mGame.findRevealRecord(1), nullptr);
    EXPECT_EQ(mGame.findRevealRecord(1)->value, 1);

    // Position 2 takes the bottom card, so the one added is mCards[5] and not a card the dialog
    // already shows.
    revealWithoutChoice({{kNumShownReturn, integerValue(1)}, {kDrawPositionReturn, integerValue(2)},
                         {kRevealIDReturn, integerValue(1)}},
                        &revealID);
    EXPECT_EQ(revealID, 1);
    auto added = takeDisplayActions(RevealState::kAddToRevealDisplayAction);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added.front()->getArg(1).getValueAsInteger(), 1);
    EXPECT_EQ(added.front()->getArg(2).getValueAsIntegerList(), idsOf({mCards[5]}));
    // The record keeps the cards in the order they were revealed, with the new one after the first
    // two.
    EXPECT_EQ(mGame.findRevealRecord(1)->elementIDs, idsOf({mCards[0], mCards[1], mCards[5]}));

    mGame.closeReveal(1);
    // The id named is no longer open, so it is not used again and the reveal gets the next number.
    revealWithoutChoice({{kNumShownReturn, integerValue(1)}, {kRevealIDReturn, integerValue(1)}}, &revealID);
    EXPECT_EQ(revealID, 2);
    EXPECT_EQ(takeDisplayActions(RevealState::kOpenRevealDisplayAction).size(), 1u);
}

// Every seat sees a reveal to everybody: the owner is told "You reveal", the
// others who reveals; only the revealing seat's dialog closes on its button
// when the dialog may be closed.
TEST_F(RevealTest, ARevealToEverybodyIsAnnouncedWithTheOriginCard)
{
    Card* origin = mGame.addCard(1);
    // The announcement starts with the title of this card, which the reveal reads from the
    // environment of the phase.
    mPhase->getEnvironment()->setOriginCard(origin);
    std::string originTitle;
    origin->getNameMarkup(originTitle);
    // The titles of the revealed cards as the texts join them.
    const auto joined = [](const CardList& cards) {
        std::vector<std::string> titles(cards.size());
        for (size_t index = 0; index < cards.size(); ++index)
            cards[index]->getNameMarkup(titles[index]);
        // Joins exactly three titles, as in "A, B, and C."; for another count the text is empty
        // and the comparison below fails.
        return titles.size() == 3 ? titles[0] + ", " + titles[1] + ", and " + titles[2] + "." : std::string();
    };
    const std::string own = originTitle + ": You reveal ";
    const std::string others = originTitle + ": " + mGame.getPlayer(1)->getNameMarkup() + " reveals ";
    // For seat 2 the flags work in turn: with none the dialog does not close on its button,
    // kNotClosableReturn makes it do so, and adding kNoCloseOnButtonReturn takes that back.
    const struct {
        const char* name;
        int32_t reader;
        std::vector<int32_t> flags;
        bool closesOnButton;
        std::string told;
    } cases[] = {
        {"the revealing seat", 1, {}, true, own},
        {"another seat, a closable dialog", 2, {}, false, others},
        {"another seat, a dialog that stays", 2, {kNotClosableReturn}, true, others},
        {"another seat, no closing on the button", 2, {kNotClosableReturn, kNoCloseOnButtonReturn}, false, others},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the reader changes. The map still names player 1 as the one who reveals, which is
        // why the text switches from "You reveal" to the player's name.
        mGame.setMyPlayerID(c.reader);
        std::map<int32_t, ValueData> entries{{kNumShownReturn, integerValue(3)},
                                             {kShowAllReturn, booleanValue(true)}};
        for (int32_t flag : c.flags)
            entries.emplace(flag, booleanValue(true));
        const CardList revealed = revealWithoutChoice(entries);
        std::string told;
        int opened = 0;
        // Takes the actions unfiltered, because both the texts and the opened dialog are needed
        // and a filtered call would delete one of them.
        for (const auto& action : takeDisplayActions()) {
            if (action->getType() == 105)
                told += action->getArg(1).getValueAsString();
            if (action->getType() != RevealState::kOpenRevealDisplayAction)
                continue;
            ++opened;
            EXPECT_EQ(action->getArg(5).getValueAsBoolean(), c.closesOnButton);
        }
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(told, c.told + joined(revealed));
    }
    mGame.setMyPlayerID(1);
}

// A client shows nothing until the authority's reveal command and its synch
// point have both arrived; it takes neither while it is not waiting.
TEST_F(RevealTest, AClientWaitsForTheRevealedCardsAndTheSynchPoint)
{
    // With both flags off this side is a client, so the reveal cannot pick cards and stays on the
    // stack in its waiting step.
    mGame.setServerMode(false);
    mGame.setStandaloneGame(false);
    StackBalance balance(*mMachine);
    RevealState* reveal = pushReveal({{kGetTargetsReturn, booleanValue(false)}, {kNumShownReturn, integerValue(3)}});
    ASSERT_NE(reveal, nullptr);
    EXPECT_EQ(reveal->getStep(), RevealState::kCardsKnownRevealState);
    EXPECT_TRUE(mGame.getOutgoingCommands(0).empty());

    // The ids come from the wire: between the two cards, the draw deck's id,
    // which names no card, and an id nobody holds.
    GameCommand_RevealCards written(&mGame);
    written.setPlayerID(1);
    written.setCards({mCards[4], mCards[2]});
    const auto elementBytes = [](const std::vector<int32_t>& ids) {
        // Encodes a list of ids by itself, so that its exact bytes can be found inside the
        // archived command and exchanged.
        BinaryStream stream;
        writeElement(stream, ids);
        return bytesOf(stream);
    };
    std::vector<uint8_t> bytes = archiveBytes(written);
    const std::vector<uint8_t> cardIDs = elementBytes(idsOf({mCards[4], mCards[2]}));
    const auto at = std::search(bytes.begin(), bytes.end(), cardIDs.begin(), cardIDs.end());
    ASSERT_NE(at, bytes.end());
    const std::vector<uint8_t> listedIDs = elementBytes(
        std::vector<int32_t>{mCards[4]->getElementID(), mDeck->getElementID(), 99999, mCards[2]->getElementID()});
    // erase returns the place where the old list stood, and the new one goes in there. The list is
    // exchanged as a whole, so that its encoding fits four entries instead of two.
    bytes.insert(bytes.erase(at, at + static_cast<std::ptrdiff_t>(cardIDs.size())), listedIDs.begin(),
                 listedIDs.end());
    BinaryStream stream;
    load(stream, bytes);
    GameCommand_RevealCards cards(&mGame);
    ASSERT_TRUE(cards.reconstructComponentFromData(stream));
    // Reading keeps all four ids; the two that name no card are dropped only when the command is
    // executed.
    ASSERT_EQ(cards.getRevealedCardIDs().size(), 4u);
    EXPECT_TRUE(cards.execute());
    EXPECT_EQ(reveal->getRevealedCards(), (CardList{mCards[4], mCards[2]}));
    // The cards are known now, but the synch point has not come, so no dialog may open yet.
    EXPECT_TRUE(takeDisplayActions(RevealState::kOpenRevealDisplayAction).empty());

    GameCommand_SynchPoint synchPoint(&mGame);
    synchPoint.setPlayerID(1);
    EXPECT_TRUE(synchPoint.execute());
    EXPECT_EQ(takeDisplayActions(RevealState::kOpenRevealDisplayAction).size(), 1u);
    // The synch point also ended the reveal, which has left its result on the stack.
    std::unique_ptr<ReturnValueMap> result(mMachine->popReturnValueMap());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getValue(kRevealedCardsReturn)->getValueAsIntegerList(), idsOf({mCards[4], mCards[2]}));
}

TEST_F(RevealTest, TheAuthoritySendsTheCardsThenASynchPointToEverySeat)
{
    // Server mode stays on from SetUp, so this side is still the authority, but now with other
    // seats to send to.
    mGame.setStandaloneGame(false);
    revealWithoutChoice({{kNumShownReturn, integerValue(2)}});
    for (int32_t playerID : {1, 2}) {
        SCOPED_TRACE(playerID);
        const auto& queued = mGame.getOutgoingCommands(playerID);
        std::vector<std::string> names;
        for (const GameCommand* command : queued)
            names.push_back(command->getClassName());
        // One introduction for each of the two revealed cards comes before the command that refers
        // to them by id, and the synch point closes the sequence.
        EXPECT_EQ(names, (std::vector<std::string>{"GameCommand_IntroduceCard", "GameCommand_IntroduceCard",
                                                   "GameCommand_RevealCards", "GameCommand_SynchPoint"}));
        const auto* cards = dynamic_cast<const GameCommand_RevealCards*>(queued.at(2));
        ASSERT_NE(cards, nullptr);
        EXPECT_EQ(cards->getRevealedCardIDs(), idsOf({mCards[0], mCards[1]}));
    }
    mGame.discardOutgoingCommands(0);
}

// The revealing player chooses among the cards the rule accepts; closing
// the dialog instead shuffles the revealed draw deck, closes the reveal and
// cancels down to the state below.
TEST_F(RevealTest, ClosingTheChoiceShufflesTheDeckAndCancelsTheReveal)
{
    // No kGetTargetsReturn entry is given, so the reveal asks for a choice and puts a
    // GetTargetState above itself. Button 1 then takes both states off the stack within a single
    // call.
    StackBalance balance(*mMachine);
    RevealState* reveal =
        pushReveal({{kNumShownReturn, integerValue(3)}, {kValidTargetsReturn, listed({mCards[1]})}});
    ASSERT_NE(reveal, nullptr);
    auto* choice = dynamic_cast<GetTargetState*>(mMachine->getCurrentState());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(reveal->getValidTargetIDs(), idsOf({mCards[1]}));
    auto opened = takeDisplayActions(RevealState::kOpenRevealDisplayAction);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front()->getArg(6).getValueAsString(), "close");
    // Kept in a local because the reveal is gone once the button has been pressed.
    const int32_t revealID = reveal->getRevealID();
    EXPECT_TRUE(mGame.isRevealOpen(revealID));

    // A card the rule did not accept is refused by the choice.
    EXPECT_FALSE(mGame.cardSelected(1, mCards[0]->getElementID(), false, false));
    EXPECT_EQ(mMachine->getCurrentState(), choice);

    EXPECT_TRUE(mGame.buttonPressed(1, 1, false));
    EXPECT_EQ(mMachine->getCurrentState(), mPhase);
    // The cancel reaches the phase exactly once, and with strategy 3.
    EXPECT_EQ(mPhase->mStrategies, (std::vector<int32_t>{3}));
    EXPECT_FALSE(mGame.isRevealOpen(revealID));
    auto closed = takeDisplayActions(RevealState::kCloseRevealDisplayAction);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed.front()->getArg(1).getValueAsInteger(), revealID);
    // Only three cards were shown, yet the deck as a whole no longer has its old order.
    EXPECT_NE(deckCards(), mCards);
}

// The state copies the rules out of a restored command's map, which then goes.
TEST_F(RevealTest, TheTreesOfARestoredMapOutliveTheMap)
{
    StackBalance balance(*mMachine);
    // The until rule stops at mCards[2], so the cards on view are mCards[1], mCards[0] and
    // mCards[2]. The second of these is not in the choice rule and drops out of the valid targets.
    RevealState* reveal =
        pushReveal({{kValidTargetsReturn, listed({mCards[1], mCards[2]})}, {kUntilReturn, listed({mCards[2]})}}, true);
    ASSERT_NE(reveal, nullptr);
    // The map's trees are already destroyed here, so a state that merely shared them would be
    // reading freed memory.
    EXPECT_EQ(reveal->getValidTargetIDs(), idsOf({mCards[1], mCards[2]}));
    EXPECT_TRUE(mGame.buttonPressed(1, 1, false));
    EXPECT_EQ(mMachine->getCurrentState(), mPhase);
}

TEST_F(RevealTest, UnderNoShuffleAClosedDeckRevealKeepsItsOrder)
{
    // The option takes away only the shuffle; button 1 still cancels the reveal down to the phase.
    mGame.setGameOption("noshuffle", 1);
    StackBalance balance(*mMachine);
    ASSERT_NE(pushReveal({{kValidTargetsReturn, listed({mCards[1]})}}), nullptr);
    EXPECT_TRUE(mGame.buttonPressed(1, 1, false));
    EXPECT_EQ(mMachine->getCurrentState(), mPhase);
    EXPECT_EQ(deckCards(), mCards);
}

// While a client waits, its reveal takes button 1 of the revealing player
// alone, which closes it and goes to the other seats; the authority's cards
// and synch points are taken only while waiting.
TEST_F(RevealTest, OnlyTheRevealingPlayerClosesAWaitingRevealAndOtherInputIsNoError)
{
    mGame.setServerMode(false);
    mGame.setStandaloneGame(false);
    StackBalance balance(*mMachine);
    RevealState* reveal = pushReveal({{kValidTargetsReturn, listed({mCards[1]})}});
    ASSERT_NE(reveal, nullptr);
    mGame.generalLog(true);
    // Each pair has one thing wrong: first the player with the right button, then the button with
    // the right player. Both calls still return true, because input that does not apply is no
    // error.
    for (const auto& [playerID, buttonID] : {std::pair{2, 1}, std::pair{1, 2}}) {
        SCOPED_TRACE(playerID);
        expectStacksBalanced(*mMachine, [&, playerID = playerID, buttonID = buttonID] {
            EXPECT_TRUE(mGame.buttonPressed(playerID, buttonID, false));
        });
        EXPECT_EQ(mMachine->getCurrentState(), reveal);
    }
    // Ignored without a word: the log holds the two inputs alone.
    EXPECT_EQ(mGame.generalLog(), "buttonPressed\t2\t1\nbuttonPressed\t1\t2\n");
    // The text counts as well: player 1 pressing button 1 with "cancel" leaves the reveal waiting,
    // and only "close" ends it.
    EXPECT_TRUE(mGame.buttonPressedWithText(1, 1, "cancel"));
    EXPECT_EQ(mMachine->getCurrentState(), reveal);

    EXPECT_TRUE(mGame.buttonPressedWithText(1, 1, "close"));
    EXPECT_EQ(mMachine->getCurrentState(), mPhase);
    // One command in all, so the ignored inputs before it were not passed on to the other seats.
    ASSERT_EQ(mGame.getOutgoingCommands(1).size(), 1u);
    EXPECT_EQ(mGame.getOutgoingCommands(1).front()->getClassName(), "GameCommand_ButtonPressed");
    mGame.discardOutgoingCommands(0);
}

TEST_F(RevealTest, TheAuthorityTakesNoRevealedCardsOrSynchPointFromOutside)
{
    StackBalance balance(*mMachine);
    RevealState* reveal = pushReveal({{kValidTargetsReturn, listed({mCards[1]})}});
    ASSERT_NE(reveal, nullptr);
    mGame.generalLog(true);
    // The authority picked its own cards on entry and is past the waiting step. Both calls are
    // refused and the six cards it chose stay as they were.
    EXPECT_FALSE(reveal->setRevealedCards({mCards[5]}));
    EXPECT_FALSE(reveal->synchPointReached(2));
    EXPECT_TRUE(logHas("RevealState got revealed cards while not waiting for them (step 1)."));
    EXPECT_EQ(reveal->getRevealedCards(), mCards);
    // Ends the reveal, so that the stacks are back in balance when the test returns.
    ASSERT_TRUE(mGame.buttonPressed(1, 1, false));
}

// The rule's reveal command pushes the reveal through the response state,
// which waits for it and leaves the revealed cards on the stack.
TEST_F(RevealTest, ARevealCommandRunsTheRevealState)
{
    // With these values the command asks for two cards and no choice, so the reveal runs to its
    // end inside the push below.
    IntValueMap nodeKeys;
    nodeKeys[25] = std::make_unique<ValueData>(booleanValue(false));
    nodeKeys[22] = std::make_unique<ValueData>(integerValue(2));
    nodeKeys[23] = std::make_unique<ValueData>(stringValue("Look."));
    auto* command = new CommandObject_Reveal(kDrawDeckPlayArea, nodeKeys, mPhase->getEnvironment());
    // The qualified name bypasses any override in the fixture's machine, so the response state is
    // the one the base class makes.
    HandleResponseState* response = mMachine->StateMachine::createHandleResponseState();
    response->setCommands({command});
    ASSERT_TRUE(mMachine->pushState(response));
    EXPECT_EQ(mMachine->getCurrentState(), mPhase);
    // The phase was uncovered once only, after both the reveal and the response state above it had
    // gone.
    EXPECT_EQ(mPhase->mRestored, 1);
    EXPECT_TRUE(mPhase->mStrategies.empty());
    // Taken by key, since the response may leave other maps on the stack; the loop at the end
    // deletes those.
    std::unique_ptr<ReturnValueMap> result(mMachine->takeReturnValueMapWithKey(kRevealedCardsReturn));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getValue(kRevealedCardsReturn)->getValueAsIntegerList(), idsOf({mCards[0], mCards[1]}));
    while (ReturnValueMap* left = mMachine->popReturnValueMap())
        StateMachine::deleteReturnValueMap(left);
}

// The stored form: the cancellable part under the reveal's headers, then the
// reveal's fields; the reveal id is read from version 2 on, the closable flag
// from version 3 on.
TEST_F(RevealTest, AStoredRevealReadsBackByItsVersion)
{
    // As a client the reveal stays in its waiting step, where setRevealedCards is accepted and the
    // state can be stored half-way, with cards but no open dialog.
    mGame.setServerMode(false);
    mGame.setStandaloneGame(false);
    const std::unique_ptr<ValueData> validTargets = ListedCardsNode::of({mCards[1]});
    RevealState* reveal = pushReveal({{kValidTargetsReturn, *validTargets}, {kNumShownReturn, integerValue(3)}});
    ASSERT_NE(reveal, nullptr);
    ASSERT_TRUE(reveal->setRevealedCards({mCards[2]}));
    BinaryStream base;
    // The qualified call writes the base class part alone, so the bytes spelled out below cover
    // only what RevealState adds.
    reveal->CancellableStateMachineState::convertComponentToData(base);
    const Bytes head = joinedBytes({0x2F, 0x0F, 0x03}, bytesOf(base));
    // The state shares the rule, and its copy is stored as not owning it.
    const ValueData sharedTargets(*validTargets);
    // The three bytes of the next line stand for this very id. If the set-up created more or fewer
    // elements the id would shift, and this check would fail before the long comparison does.
    ASSERT_EQ(mCards[2]->getElementID(), 100008);
    const Bytes revealedCard = {0x48, 0x6A, 0x18};
    // The card's bytes are a parameter, so that the last case can put in an id the game does not
    // have.
    auto fieldsWith = [&](const Bytes& card) {
        return joinedBytes(
            joinedBytes(joinedBytes({0x01, 0x01, 0x06, 0x00, 0x00, 0x04}, archiveBytes(sharedTargets)),
                        joinedBytes({0x00, 0x03, 0x01, 0x00, 0x00}, archiveBytes(ValueData()))),
            joinedBytes({0x01, 0x01}, card));
    };
    const Bytes fields = fieldsWith(revealedCard);
    // The close-on-button flag, the reveal id, still 0 because no dialog has opened, and the
    // closable flag.
    const Bytes tail = {0x01, 0x00, 0x01};
    const Bytes whole = joinedBytes(joinedBytes(head, fields), tail);
    EXPECT_EQ(archiveBytes(*reveal), whole);

    bool read = false;
    auto restored = readStoredState<RevealState>(mMachine, RevealState::kClassID, whole, read);
    // The flag comes back through the last argument; the restored state may be looked at only if
    // it is true.
    ASSERT_TRUE(read);
    EXPECT_EQ(restored->getRevealedCards(), (CardList{mCards[2]}));
    EXPECT_EQ(restored->getStep(), RevealState::kCardsKnownRevealState);
    EXPECT_EQ(restored->getRevealPlayerID(), 1);

    // Version 1 ends after the close-on-button flag, version 2 after the
    // reveal id.
    for (const auto& [version, ending] : {std::pair{uint8_t{1}, Bytes{0x01}}, std::pair{uint8_t{2}, Bytes{0x01, 0x00}}}) {
        SCOPED_TRACE(version);
        Bytes older = joinedBytes(joinedBytes(head, fields), ending);
        // The version stands in each of the three nested headers, at offsets 2, 5 and 8, and all
        // three are set alike.
        for (size_t position : {2u, 5u, 8u})
            older[position] = version;
        readStoredState<RevealState>(mMachine, RevealState::kClassID, older, read);
        EXPECT_TRUE(read);
    }
    // Cut short, or naming a card the game does not have, it fails.
    readStoredState<RevealState>(mMachine, RevealState::kClassID, Bytes(whole.begin(), whole.end() - 1), read);
    EXPECT_FALSE(read);
    readStoredState<RevealState>(mMachine, RevealState::kClassID,
                                 joinedBytes(joinedBytes(head, fieldsWith({0x4F, 0x6A, 0x18})), tail), read);
    EXPECT_FALSE(read);
    // The first reveal is still waiting on the stack, since storing a state does not end it.
    mMachine->popState();
}
