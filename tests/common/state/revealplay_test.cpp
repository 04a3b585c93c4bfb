/*
 * Runs a reveal of two deck cards through to the play of one of them, inside a started match. The
 * fixture puts both cards on the draw deck, and pushReveal() leaves the reveal's settings in a
 * ReturnValueMap before it pushes the state. The tests then answer for both seats: player 1 picks
 * the card, and player 2 lets the play pass with a button. When the play is over, the machine must
 * be back at the window it started from, with the chosen card's id in a map under kTarget1Return.
 */
#include "duelmatch.h"
#include "stackbalance.h"

#include "common/node/eplayarea.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/doublepassstate.h"
#include "common/state/gettargetstate.h"
#include "common/state/playsinglecardstate.h"
#include "common/state/revealstate.h"
#include "testsupport/showntexts.h"
#include "testsupport/treevalue.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace duel;

namespace {

// Every spell of the revealed cards may be chosen.
class SpellsNode : public ExpressionTreeNode
{
public:
    static constexpr int32_t kClassID = 19963;

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "SpellsNode"; }
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override
    {
        // Narrows the list in place. A card without a kind property is dropped too: the failed
        // lookup decides the test before the kind is read.
        std::erase_if(targets, [](const Card* card) {
            ValueData kind;
            return !card->getProperty(kKindProperty, kind) || kind.getValueAsInteger() != kSpellKind;
        });
        return !targets.empty();
    }
};

// Ann reveals the top two cards of her draw deck, a Bolt and a unit, and
// may play the Bolt straight from the reveal.
class RevealPlayTest : public DuelTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the window, Ann, the Bolt and the units used below
        // are all there only after it.
        DuelTest::SetUp();
        ComponentFactory::registerPersistentClass<SpellsNode>();
        mWindow = currentStateAs<PlayCardState>();
        ASSERT_NE(mWindow, nullptr);
        PilePlayArea* deck = mAnn->getPlayArea()->getDrawDeck();
        // A second card of the Bolt's archetype, so it brings the same play but has an element id
        // of its own. It needs its own charges, since the cost is taken from the card that is
        // played.
        mRevealedBolt = addCard(mAnn, ArchetypeDB::instance().getArchetype(mBolt->getArchetypeID()), kSpellKind);
        mRevealedBolt->setProperty(kChargeProperty, integerValue(kStartingCharges));
        mRevealedBolt->moveTo(deck, kPlayAreaContainmentType);
        mRevealedUnit = addCard(mAnn, ArchetypeDB::instance().getArchetype(mUnits[0]->getArchetypeID()), kUnitKind);
        mRevealedUnit->moveTo(deck, kPlayAreaContainmentType);
    }

    // The map goes on its stack before the state is pushed, so the settings are there when the
    // reveal starts. A failed ASSERT only leaves this helper, so callers check the current state
    // themselves.
    void pushReveal()
    {
        // A second call frees the rule of the first, so the earlier reveal must have ended by
        // then.
        mSpells = treeValueOf(SpellsNode());
        auto* map = new ReturnValueMap;
        map->setIntegerValue(kPlayerReturn, 1);
        map->setIntegerValue(kPlayAreaReturn, kDrawDeckPlayArea);
        map->setIntegerValue(kNumShownReturn, 2);
        map->setValue(kMultiActionPhaseDialogTextReturn, stringValue("Play a spell."));
        map->setValue(kValidTargetsReturn, *mSpells);
        mMachine->pushReturnValueMap(map);
        mReveal = new RevealState(mMachine);
        ASSERT_TRUE(mMachine->pushState(mReveal));
    }

    PlayCardState* mWindow = nullptr;
    Card* mRevealedBolt = nullptr;
    Card* mRevealedUnit = nullptr;
    RevealState* mReveal = nullptr;
    // The maps only share the rule.
    std::unique_ptr<ValueData> mSpells;
};

} // namespace

TEST_F(RevealPlayTest, TheChosenCardIsPlayedAndHandedDown)
{
    pushReveal();
    auto* choice = currentStateAs<GetTargetState>();
    ASSERT_NE(choice, nullptr);
    // Both cards are shown, but only the Bolt passes the rule and can be chosen.
    EXPECT_EQ(mReveal->getRevealedCards(), (CardList{mRevealedBolt, mRevealedUnit}));
    EXPECT_EQ(mReveal->getValidTargetIDs(), (IntegerList{mRevealedBolt->getElementID()}));

    // The Bolt's play asks for its target, then Bo may respond.
    ASSERT_TRUE(mGame.cardSelected(1, mRevealedBolt->getElementID(), false, false));
    // The reveal stays on the stack while the play it started runs above it.
    EXPECT_EQ(mReveal->getStep(), RevealState::kPlayingRevealState);
    ASSERT_NE(currentStateAs<GetTargetState>(), nullptr);
    ASSERT_TRUE(mGame.cardSelected(1, mUnits[0]->getElementID(), false, false));
    ASSERT_NE(currentStateAs<DoublePassState>(), nullptr);
    ASSERT_TRUE(mGame.buttonPressed(2, 1, false));

    EXPECT_EQ(property(mUnits[0], kDamageProperty), kBoltDamage);
    EXPECT_EQ(property(mRevealedBolt, kChargeProperty), kStartingCharges - kBoltCost);
    EXPECT_EQ(mMachine->getCurrentState(), mWindow);
    // Taking the map passes its ownership to the test.
    std::unique_ptr<ReturnValueMap> chosen(mMachine->takeReturnValueMapWithKey(kTarget1Return));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->getIntegerValue(kTarget1Return), mRevealedBolt->getElementID());
}

// A chosen card with more than one action it may use opens the window in
// which its player picks the action; with one, that action is played.
TEST_F(RevealPlayTest, AChosenCardWithTwoValidActionsOpensTheSingleCardWindow)
{
    const std::string severalActions =
        "This card has more than 1 valid action, right-click to select which action to take.";
    // The order matters: the first case ends back at mWindow, ready for another reveal, while the
    // second leaves its window open and so must come last.
    const struct {
        const char* name;
        ActionList actions;
    } cases[] = {
        {"one action", {newAction(9321)}},
        {"two actions", {newAction(9322), newAction(9323)}},
    };
    int32_t cardNumber = 4;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const bool several = testCase.actions.size() > 1;
        // The same card gets a new archetype for each case, numbered 4 and then 5.
        mRevealedBolt->setArchetypeID(defineCard(cardNumber++, testCase.name, testCase.actions)->getArchetypeID());
        pushReveal();
        ASSERT_NE(currentStateAs<GetTargetState>(), nullptr);
        // Drops the texts of the reveal itself, so the count below covers only what the selection
        // shows.
        takeShownTexts(mGame);
        ASSERT_TRUE(mGame.cardSelected(1, mRevealedBolt->getElementID(), false, false));
        const std::vector<std::string> texts = takeShownTexts(mGame);
        EXPECT_EQ(std::count(texts.begin(), texts.end(), severalActions), several ? 1 : 0);
        auto* window = currentStateAs<PlaySingleCardState>();
        if (several) {
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->getValidCardIDs(), std::vector<int32_t>{mRevealedBolt->getElementID()});
        } else {
            // The action is played: once Bo lets it be, the card is handed
            // down.
            EXPECT_EQ(window, nullptr);
            ASSERT_NE(currentStateAs<DoublePassState>(), nullptr);
            ASSERT_TRUE(mGame.buttonPressed(2, 1, false));
            EXPECT_EQ(mMachine->getCurrentState(), mWindow);
            std::unique_ptr<ReturnValueMap> chosen(mMachine->takeReturnValueMapWithKey(kTarget1Return));
            ASSERT_NE(chosen, nullptr);
        }
    }
}
