#include "rulescardfixture.h"

#include "common/all/exception.h"
#include "common/game/commandlogtext.h"
#include "common/game/validactionfilter.h"
#include "common/networking/game_command/gamecommand_fatalerror.h"
#include "common/rules/environmentkey.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "testsupport/assertions.h"
#include "testsupport/temporaryworkingdirectory.h"
#include "testsupport/testnodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A macro's rule: notes the iterated and the enclosing element it sees and
// answers the outcome it is given.
class MacroTestNode : public ExpressionTreeNode
{
public:
    explicit MacroTestNode(bool outcome) : mOutcome(outcome) {}

    // The result value is always true and only the return value varies. A macro that fails with
    // this node therefore shows that the game goes by the return value.
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        sIterated = environment->getInt(kQueryIteratorKey);
        sEnclosing = environment->getInt(kMacroTargetKey);
        result.setBoolean(true);
        return mOutcome;
    }

    // Static, so that a test can read them after the node has been handed to its rule set and
    // without keeping a pointer to it.
    static inline int32_t sIterated = 0;
    static inline int32_t sEnclosing = 0;

private:
    bool mOutcome;
};

// A card with a definition that notes who acted, and whether all targets
// were kept, each time it is asked to recompute its attributes; it clears
// the flag as it goes.
class AttributeTestCard : public Card
{
public:
    // Noting comes before clearing, so the record holds the flag as the card received it. Clearing
    // it shows whether one card's change leaks into the next card or back to the caller.
    bool updateAttributes(EvaluationEnvironment* environment) override
    {
        mUpdates.push_back({environment->getPlayer(), environment->getKeepAllTargets()});
        environment->setKeepAllTargets(false);
        return true;
    }

    std::vector<std::pair<Player*, bool>> mUpdates;
};

// A state that takes the state-specific messages it is told to and notes
// the last one.
class MessageTestState : public StateMachineState
{
public:
    MessageTestState(StateMachine* machine, bool takes) : StateMachineState(machine), mTakes(takes)
    {
        // This name appears in the state stack of the error text that a refused message produces.
        setStateName("MessageTestState");
    }

    // A missing value is written as "-", so a null can be told from a value: player 1 with no
    // first value and the text "x" gives "1:-:x".
    bool stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second) override
    {
        mSeen = std::to_string(playerID) + ":" + (first ? first->toString() : "-") + ":" +
                (second ? second->toString() : "-");
        return mTakes;
    }

    // Public so that a test can switch from taking to refusing between two messages.
    bool mTakes;
    std::string mSeen;
};

// Players 1 and 2 of a match whose turn has the board as its play area; the
// environment acts for player 1 and has player 2 selected.
class GameRulesTest : public RulesCardTest
{
protected:
    // The base set-up has to run first, since it provides player 1, the turn and the environment
    // used here.
    void SetUp() override
    {
        RulesCardTest::SetUp();
        mGame.addPlayer(new Player);
        mOpponent = mGame.getPlayer(2);
        mEnvironment.setPlayer(mPlayer);
        mEnvironment.setSelectedPlayer(mOpponent);
        // With true, generalLog returns the text so far and empties it, so a test starts without
        // the lines of the set-up.
        mGame.generalLog(true);
    }

    PlayerPlayArea* area(const Player* player) const { return player->getPlayArea(); }

    // A card of the player placed in the container.
    Card* cardIn(PlayElement* container, int32_t playerID = 1)
    {
        // Owner and container are independent: for a card of player 2 in player 2's hand, both
        // have to be given.
        Card* card = mGame.addCard(playerID);
        card->moveTo(container, kPlayAreaContainmentType);
        return card;
    }

    // An environment of the game that names nothing.
    std::unique_ptr<EvaluationEnvironment> bareEnvironment()
    {
        // It has no acting or selected player, no targets and no cards, so a look-up that needs
        // one of them takes its failure path.
        auto environment = std::make_unique<EvaluationEnvironment>();
        environment->setGame(&mGame);
        return environment;
    }

    // Makes a filter whose condition always gives the same answer: true refuses the action, false
    // lets it pass. The fixture owns the condition node and the filter only gets a pointer to it.
    // The filter becomes an element of the game but is not listed yet; the test does that with
    // addValidActionFilter.
    ValidActionFilter* addFilter(bool blocks)
    {
        mFilterNodes.push_back(std::unique_ptr<ConstantTestNode>(ConstantTestNode::boolean(blocks)));
        auto* filter = new ValidActionFilter;
        filter->addToGame(&mGame);
        filter->setup(mFilterNodes.back().get(), nullptr);
        return filter;
    }

    Player* mOpponent = nullptr;
    // The match writes its command log, hv_game_7.log, into this directory, where the tests read
    // it back.
    TemporaryWorkingDirectory mWorkingDirectory;
    std::vector<std::unique_ptr<ConstantTestNode>> mFilterNodes;
};

TEST_F(GameRulesTest, EachPlayAreaAndNodeTargetCodeNamesItsElement)
{
    // Each role gets a card of its own, so a code that picks the wrong role returns a different
    // pointer and fails.
    Card* origin = cardIn(mTurn->mBoard);
    Card* target = cardIn(area(mOpponent)->getHand(), 2);
    Card* target2 = cardIn(mTurn->mBoard);
    Card* lastPlayed = cardIn(mTurn->mBoard);
    Card* dynamic = cardIn(mTurn->mBoard);
    Card* dynamic2 = cardIn(mTurn->mBoard);
    Card* originObject = cardIn(area(mPlayer)->getHand());
    Card* target3 = cardIn(mTurn->mBoard);
    Card* target4 = cardIn(mTurn->mBoard);
    Card* iterated = cardIn(mTurn->mBoard);
    Card* enclosing = cardIn(area(mOpponent)->getDiscardPile(), 2);
    mEnvironment.setOriginCard(origin);
    mEnvironment.setTarget(target);
    mEnvironment.setTarget2(target2);
    mEnvironment.setLastPlayedCard(lastPlayed);
    mEnvironment.setDynamicCard(dynamic);
    mEnvironment.setDynamicCard2(dynamic2);
    mEnvironment.setOriginObject(originObject);
    mEnvironment.setTarget3(target3);
    mEnvironment.setTarget4(target4);
    mEnvironment.setQueryIterator(iterated);
    mEnvironment.setMacroTarget(enclosing);
    PlayElement* const holder = mPlayer->getHolderCard();

    // Play areas and node targets are numbered separately, and the same number can mean different
    // things: 1 is the target here but the origin card below, and 7 is the discard pile here but
    // the draw deck below. Codes without a meaning, such as 8 and 42, give null.
    const std::map<int32_t, PlayElement*> playAreas = {
        {1, target},
        {2, target2},
        {6, area(mPlayer)->getDrawDeck()},
        {7, area(mPlayer)->getDiscardPile()},
        {11, area(mPlayer)->getHand()},
        {17, origin},
        {25, mTurn->mBoard},
        {29, lastPlayed},
        {30, area(mOpponent)->getHand()},
        {35, area(mOpponent)->getDrawDeck()},
        {48, dynamic},
        {55, dynamic2},
        {58, area(mOpponent)->getDiscardPile()},
        {1055, originObject},
        {1058, target3},
        {1059, target4},
        {1060, iterated},
        {1061, area(mPlayer)->getHand()},
        {1062, holder},
        {8, nullptr},
        {42, nullptr},
    };
    for (const auto& [code, element] : playAreas)
        EXPECT_EQ(mGame.getPlayArea(code, &mEnvironment), element) << "play area " << code;

    // Several codes may lead to one element: 12 and 61 both give the acting player's hand, 56 and
    // 62 the holder card. Code 1055 exists only among the play areas, so it gives null here.
    const std::map<int32_t, PlayElement*> nodeTargets = {
        {1, origin},
        {2, target},
        {3, target2},
        {4, lastPlayed},
        {5, mTurn->mBoard},
        {7, area(mPlayer)->getDrawDeck()},
        {11, area(mPlayer)->getDiscardPile()},
        {12, area(mPlayer)->getHand()},
        {16, area(mOpponent)->getDrawDeck()},
        {17, area(mOpponent)->getHand()},
        {20, dynamic},
        {21, dynamic2},
        {26, area(mOpponent)->getHand()},
        {55, originObject},
        {56, holder},
        {58, target3},
        {59, target4},
        {60, iterated},
        {61, area(mPlayer)->getHand()},
        {62, holder},
        {64, area(mOpponent)->getDiscardPile()},
        {6, nullptr},
        {1055, nullptr},
    };
    for (const auto& [code, element] : nodeTargets)
        EXPECT_EQ(mGame.getNodeTarget(code, &mEnvironment), element) << "node target " << code;
}

TEST_F(GameRulesTest, LookUpsAreTracedAndMissingPlayersOrCardsGiveNull)
{
    mGame.generalLog(true);
    mGame.getPlayArea(7, &mEnvironment);
    mGame.getPlayArea(9, &mEnvironment);
    mGame.getNodeTarget(12, &mEnvironment);
    mGame.getNodeTarget(13, &mEnvironment);
    // Each look-up writes its code, the label of the matching branch and the id of the element
    // found. The ids 100004 and 100005 follow from the order in which the fixture creates its
    // elements, so creating them in another order changes this text.
    EXPECT_EQ(mGame.generalLog(true), "Game::getPlayArea 7\nDiscardPile\nfound play area: 100004\n"
                                      "Game::getPlayArea 9\nCouldn't find play area 9\nplay area is null!\n"
                                      "Game::getNodeTarget 12\nHandNodeTarget\nfound node target: 100005\n"
                                      "Game::getNodeTarget 13\nCouldn't find node target 13\nnode target is null!\n");
    // These codes are known but their targets are not set, so the label is followed by the null
    // line. An unknown code writes "Couldn't find" instead of a label.
    for (const auto& [code, label] : {std::pair{1058, "Target3PlayArea"}, std::pair{1059, "Target4PlayArea"}}) {
        mGame.getPlayArea(code, &mEnvironment);
        EXPECT_EQ(mGame.generalLog(true),
                  "Game::getPlayArea " + std::to_string(code) + "\n" + label + "\nplay area is null!\n");
    }

    // The texts are compared exactly, including the differences in upper and lower case between
    // otherwise equal messages.
    const struct {
        int32_t code;
        const char* lines;
    } missing[] = {
        {5, "kOwnerNodeTarget\nCouldn't get parent!\n"},
        {7, "DrawDeckNodeTarget\ncouldn't get player!\n"},
        {11, "DiscardPileNodeTarget\nCouldn't get player!\n"},
        {12, "HandNodeTarget\nCouldn't get player!\n"},
        {16, "OpponentDrawDeckNodeTarget\nCouldn't get selectedplayer!\n"},
        {17, "targetOwnerNodeTarget\nCouldn't get target\n"},
        {26, "OpponentHandNodeTarget\nCouldn't get selectedplayer!\n"},
        {56, ""},
        {61, ""},
        {64, ""},
    };
    for (const auto& entry : missing) {
        // The temporary environment lives until the end of the full expression, long enough for
        // the look-up.
        EXPECT_EQ(mGame.getNodeTarget(entry.code, bareEnvironment().get()), nullptr) << entry.code;
        EXPECT_EQ(mGame.generalLog(true), "Game::getNodeTarget " + std::to_string(entry.code) + "\n" + entry.lines +
                                              "node target is null!\n");
    }
    // Without an acting player its piles are no play area; the selected
    // player's piles need the selected player.
    for (const auto& [code, label] : {std::pair{6, "DrawDeck"}, std::pair{7, "DiscardPile"},
                                      std::pair{11, "handpile."}}) {
        EXPECT_EQ(mGame.getPlayArea(code, bareEnvironment().get()), nullptr) << code;
        EXPECT_EQ(mGame.generalLog(true),
                  "Game::getPlayArea " + std::to_string(code) + "\n" + label + "\nplay area is null!\n");
    }
    for (int32_t code : {25, 1061, 1062})
        EXPECT_EQ(mGame.getPlayArea(code, bareEnvironment().get()), nullptr) << code;
    // Here the two look-ups differ: getNodeTarget answers null when no player is selected, as
    // codes 16 and 26 show above, while getPlayArea treats it as a broken precondition.
    for (int32_t code : {30, 35, 58})
        EXPECT_HV_ASSERT(mGame.getPlayArea(code, bareEnvironment().get()), "environment->getSelectedPlayer()");
}

TEST_F(GameRulesTest, AMacroIteratesOverTheElementInsideTheEnclosingIteration)
{
    // Two rule sets are registered, one that succeeds and one that fails; 603 is left out on
    // purpose to serve as the unknown id.
    for (const auto& [ruleSetID, outcome] : std::map<int32_t, bool>{{601, true}, {602, false}}) {
        auto* ruleSet = new RuleSetData;
        ruleSet->setRuleSetID(ruleSetID);
        ruleSet->setExpressionTree(new MacroTestNode(outcome));
        RuleSetDB::instance().addRuleSet(ruleSet);
    }
    Card* element = cardIn(mTurn->mBoard);
    // Stands for an iteration already running around the macro. Inside the macro this 100001 moves
    // to the macro target key, and the iterator key holds the id of the element passed in.
    mEnvironment.setInt(kQueryIteratorKey, 100001);
    const ValueData answering = integerValue(601);
    const ValueData failing = integerValue(602);
    const ValueData unknown = integerValue(603);
    const ValueData notAnID = stringValue("601");

    EXPECT_TRUE(mGame.EvaluateMacro(&answering, element, &mEnvironment));
    EXPECT_EQ(MacroTestNode::sIterated, element->getElementID());
    EXPECT_EQ(MacroTestNode::sEnclosing, 100001);
    // The given environment stays as it was.
    EXPECT_EQ(mEnvironment.getInt(kQueryIteratorKey), 100001);
    // The macro target key is visible to the macro's rule only and does not stay behind in the
    // caller's environment.
    EXPECT_FALSE(mEnvironment.hasKey(kMacroTargetKey));
    EXPECT_FALSE(mGame.EvaluateMacro(&failing, element, &mEnvironment));

    mGame.generalLog(true);
    EXPECT_FALSE(mGame.EvaluateMacro(&unknown, element, &mEnvironment));
    // An unknown rule set is not an assertion: the macro answers false and the failure goes to
    // both the general log and the error log, each with its own wording.
    EXPECT_EQ(mGame.generalLog(), "EvaluateMacro\ncouldn't get rID: 603 in evaluate Macro\n");
    EXPECT_EQ(mLogs.read("hv_error.log"), "coudln't get rID: 603 in evaluate Macro\n");
    // A string is not converted, even when its text is the id of an existing rule set.
    EXPECT_HV_ASSERT(mGame.EvaluateMacro(&notAnID, element, &mEnvironment),
                     "macroValue->isIntegerValue()");
}

TEST_F(GameRulesTest, CardsRecomputeTheirAttributesWithTheirOwnerOrThePlayerActing)
{
    const int32_t archetypeID = addDefinition(1, "Scout")->getArchetypeID();
    // In play: typed cards of both players, an untyped one and one without a
    // definition; in player 2's hand: a typed card.
    std::vector<AttributeTestCard*> cards;
    // The position in this table is the index used in the checks below: 0 and 1 are typed cards in
    // play, 2 has no type, 3 has no definition, and 4 lies in player 2's hand.
    const struct {
        int32_t playerID;
        bool defined, typed, inHand;
    } placed[] = {{1, true, true, false}, {2, true, true, false}, {1, true, false, false},
                  {1, false, true, false}, {2, true, true, true}};
    for (const auto& place : placed) {
        auto* card = new AttributeTestCard;
        card->addCardToGameForPlayer(&mGame, place.playerID);
        if (place.defined)
            card->setArchetypeID(archetypeID);
        if (place.typed)
            card->setProperty(Card::kCardTypeKey, integerValue(4));
        card->moveTo(place.inHand ? area(mGame.getPlayer(place.playerID))->getHand() : mTurn->mBoard,
                     kPlayAreaContainmentType);
        cards.push_back(card);
    }
    using Updates = std::vector<std::pair<Player*, bool>>;
    // Set to true so that the clearing done by each card would be noticed by the card after it.
    mEnvironment.setKeepAllTargets(true);

    mGame.updateAttributes(&mEnvironment);
    // Each card sees the flag as it was given, whatever the card before did.
    EXPECT_EQ(cards[0]->mUpdates, (Updates{{mPlayer, true}}));
    // Card 1 belongs to player 2 and is updated with player 2 acting, although the environment
    // acts for player 1.
    EXPECT_EQ(cards[1]->mUpdates, (Updates{{mOpponent, true}}));
    // Each of these fails one condition: 2 has no type, 3 no definition, and 4 is not in play.
    for (size_t index : {2u, 3u, 4u})
        EXPECT_EQ(cards[index]->mUpdates, Updates{}) << index;
    // The acting player and the flag are the same as before the call, although the cards saw other
    // players and cleared the flag.
    EXPECT_EQ(mEnvironment.getPlayer(), mPlayer);
    EXPECT_TRUE(mEnvironment.getKeepAllTargets());

    for (AttributeTestCard* card : cards)
        card->mUpdates.clear();
    mGame.updateAttributesForPlayer(mOpponent, &mEnvironment);
    // This variant reaches more cards: the untyped card 2 and card 4 in the given player's hand
    // are updated too. Only card 3 is still skipped, because it has no definition.
    for (size_t index : {0u, 1u, 2u, 4u})
        EXPECT_EQ(cards[index]->mUpdates.size(), 1u) << index;
    // Card 2 belongs to player 1 but is updated with player 2, so here the given player counts and
    // not the owner.
    EXPECT_EQ(cards[2]->mUpdates.front().first, mOpponent);
    EXPECT_EQ(cards[3]->mUpdates, Updates{});
    EXPECT_EQ(mEnvironment.getPlayer(), mPlayer);
}

TEST_F(GameRulesTest, TheFirstMatchingValidActionFilterRefusesTheAction)
{
    ValidActionFilter* allowing = addFilter(false);
    mGame.addValidActionFilter(allowing);
    // One listed filter whose condition is false does not stop the action.
    EXPECT_TRUE(mGame.isActionAllowed(1, 2, &mEnvironment));
    ValidActionFilter* blocking = addFilter(true);
    mGame.addValidActionFilter(blocking);
    // The allowing filter is still listed first; it does not end the search, and the blocking one
    // behind it decides.
    EXPECT_FALSE(mGame.isActionAllowed(1, 2, &mEnvironment));

    // A filter that was never listed is deleted all the same.
    ValidActionFilter* unlisted = addFilter(true);
    // The id is read beforehand because removal deletes the filter and leaves the pointer
    // dangling. Looking up the id afterwards shows that the element is gone.
    const int32_t unlistedID = unlisted->getElementID();
    mGame.generalLog(true);
    const int32_t blockingID = blocking->getElementID();
    mGame.removeValidActionFilter(blocking);
    EXPECT_EQ(mGame.getPlayElement(blockingID), nullptr);
    EXPECT_TRUE(mGame.isActionAllowed(1, 2, &mEnvironment));
    mGame.removeValidActionFilter(unlisted);
    EXPECT_EQ(mGame.getPlayElement(unlistedID), nullptr);
    // One line for each removal: the first filter was found in the list, the second was not.
    EXPECT_EQ(mGame.generalLog(), "Erasing Valid Action Filter.\nCouldn't find validActionFilter to erase!\n");
    EXPECT_HV_ASSERT(mGame.addValidActionFilter(nullptr), "validActionFilter");
}

TEST_F(GameRulesTest, ActionsOfTheMatchAndTheCardsThatInstalledThem)
{
    Action* stored = addAction(7001, 5, 27);
    Action own;
    own.setActionID(7001);
    EXPECT_EQ(mGame.getGameAction(7001), stored);
    // An action set for the match hides the stored one with the same id. The game only refers to
    // it, as it lives on the stack of this test.
    mGame.setGameAction(7001, &own);
    EXPECT_EQ(mGame.getGameAction(7001), &own);
    // The answer is the number of entries removed: 1 the first time, then 0. After that the stored
    // action is found again.
    EXPECT_EQ(mGame.removeGameAction(7001), 1);
    EXPECT_EQ(mGame.removeGameAction(7001), 0);
    EXPECT_EQ(mGame.getGameAction(7001), stored);

    Card* card = cardIn(mTurn->mBoard);
    EXPECT_EQ(mGame.getInstalledActionCard(7001), nullptr);
    // The card is filed under the action's id, so it is looked up and removed with 7001 and not
    // with the action itself.
    mGame.setInstalledActionCard(&own, card);
    EXPECT_EQ(mGame.getInstalledActionCard(7001), card);
    mGame.removeInstalledActionCard(7001);
    EXPECT_EQ(mGame.getInstalledActionCard(7001), nullptr);
    EXPECT_HV_ASSERT(mGame.setInstalledActionCard(&own, nullptr), "card");
}

TEST_F(GameRulesTest, RevealsAreNumberedAndKeepTheirFirstShownRecord)
{
    // Numbers start at 1, and getRevealID repeats the last one handed out without using up a new
    // one.
    EXPECT_EQ(mGame.nextRevealID(), 1);
    EXPECT_EQ(mGame.nextRevealID(), 2);
    EXPECT_EQ(mGame.getRevealID(), 2);
    EXPECT_TRUE(mGame.isRevealOpen(2));
    EXPECT_FALSE(mGame.isRevealOpen(9));

    // The second field decides what can be found: this record has false there and is not returned.
    // Of the two records that follow, both with true, the first one stays.
    mGame.addRevealRecord(1, RevealRecord{3, false, true, "hidden", {}});
    EXPECT_EQ(mGame.findRevealRecord(1), nullptr);
    mGame.addRevealRecord(1, RevealRecord{3, true, false, "shown", {100001}});
    mGame.addRevealRecord(1, RevealRecord{4, true, true, "again", {}});
    // Elements are appended to the record already kept, giving 100001, 100002, 100003.
    mGame.addRevealedElements(1, {100002, 100003});
    // Reveal 2 has no record, and adding elements does not create one.
    mGame.addRevealedElements(2, {100004});
    ASSERT_NE(mGame.findRevealRecord(1), nullptr);
    EXPECT_EQ(mGame.findRevealRecord(1)->text, "shown");
    EXPECT_EQ(mGame.findRevealRecord(1)->elementIDs, (std::vector<int32_t>{100001, 100002, 100003}));
    EXPECT_EQ(mGame.findRevealRecord(2), nullptr);

    mGame.closeReveal(1);
    EXPECT_FALSE(mGame.isRevealOpen(1));
    EXPECT_EQ(mGame.findRevealRecord(1), nullptr);
    // Closing reveal 1 does not free its number; counting goes on from 2 to 3.
    EXPECT_EQ(mGame.nextRevealID(), 3);
}

TEST_F(GameRulesTest, SuppressedGameTextListsEachCardOnce)
{
    Card* card = cardIn(mTurn->mBoard);
    Card* gone = mGame.addCard(1);
    // Read before the card is deleted below, since the id is still expected in the list.
    const int32_t goneID = gone->getElementID();
    mGame.suppressGameText(card);
    mGame.suppressGameText(gone);
    // The second call for the same card adds no second entry.
    mGame.suppressGameText(card);
    delete gone;

    std::vector<int32_t> ids;
    mGame.getSuppressedGameTextCards(ids);
    EXPECT_EQ(ids, (std::vector<int32_t>{card->getElementID(), goneID}));
    CardList cards;
    mGame.getSuppressedGameTextCardList(cards);
    // The list of ids keeps the deleted card, while the list of cards holds only those that still
    // exist.
    EXPECT_EQ(cards, CardList{card});
    // One call lifts the suppression although the card was suppressed twice; calls are not
    // counted.
    mGame.unsuppressGameText(card);
    EXPECT_FALSE(mGame.isGameTextSuppressed(card));
}

TEST_F(GameRulesTest, EarlyPassesAndLeagueCardsAreNotedInTheCommandLog)
{
    mGame.prepass(2);
    EXPECT_EQ(mGame.getPrePass(2), 1);
    EXPECT_EQ(mGame.getPrePass(1), 0);
    // Cancelling takes the pass back but writes no line: the log expected below holds only the
    // prepass itself.
    mGame.cancelPrepass(2);
    EXPECT_EQ(mGame.getPrePass(2), 0);

    Archetype* archetype = addDefinition(2, "Outpost");
    mGame.addLeagueCardAction(55, 1000009, 3, archetype->getArchetypeID());
    std::vector<int32_t> attachments;
    // The attachment is stored with the definition and not in the match. The order of the two
    // numbers is turned round here: first 3, then 55, while addLeagueCardAction takes 55 first.
    archetype->getLeagueAttachments(attachments, 3, 55);
    EXPECT_EQ(attachments, std::vector<int32_t>{1000009});
    // Each line holds the method's name and its arguments in call order, separated by tabs.
    EXPECT_EQ(mWorkingDirectory.read("hv_game_7.log"),
              "prepass\t2\naddLeagueCardAction\t55\t1000009\t3\t" + std::to_string(archetype->getArchetypeID()) +
                  "\n");
}

TEST_F(GameRulesTest, AnEventIsAnnouncedInTheCurrentTurn)
{
    // The answer is false, yet the event has been set on the turn, so the return value does not
    // say whether it was announced.
    EXPECT_FALSE(mGame.generateEvent(13));
    EXPECT_EQ(mTurn->getCurrentEvent(), 13);
    // A match without a current turn has nowhere to announce an event, which is an assertion and
    // not a false answer.
    RulesTestGame withoutTurn;
    EXPECT_HV_ASSERT(withoutTurn.generateEvent(13), "mCurrentTurn");
}

// State-specific messages reach the current state of the current turn.
class StateSpecificMessageTest : public GameRulesTest
{
protected:
    void SetUp() override
    {
        GameRulesTest::SetUp();
        mMachine = mTurn->createStateMachine();
        // A plain state lies below the test state, so the error text has a stack of two entries to
        // list and the message has to reach the upper one.
        mMachine->pushState(new StateMachineState(mMachine));
        mState = new MessageTestState(mMachine, true);
        mMachine->pushState(mState);
    }

    StateMachine* mMachine = nullptr;
    MessageTestState* mState = nullptr;
};

TEST_F(StateSpecificMessageTest, TheCurrentStateGetsTheMessageAfterTheCommandLog)
{
    const ValueData number = integerValue(5);
    const ValueData text = stringValue("a\tb");
    // The last argument turns strict mode on, which makes no difference as long as the state takes
    // the message. The numbers 300, 4 and 9 show up neither in what the state sees nor in the
    // command log.
    EXPECT_TRUE(mGame.stateSpecificMessage(2, &number, &text, 300, 4, 9, true));
    EXPECT_EQ(mState->mSeen, "2:5:a\tb");
    mState->mTakes = false;
    EXPECT_FALSE(mGame.stateSpecificMessage(1, nullptr, &text, 0, 0, 0, false));
    EXPECT_EQ(mState->mSeen, "1:-:a\tb");
    // Refused without strict mode, the message is no error.
    EXPECT_FALSE(mGame.isGameOver());
    EXPECT_EQ(mGame.popOutgoingCommand(2), nullptr);
    // A refused message is logged like an accepted one. A null value leaves its field empty
    // between two tabs, and the tab inside the text is escaped so that it does not split the
    // field.
    EXPECT_EQ(mWorkingDirectory.read("hv_game_7.log"), "stateSpecificMessage\t2\t5\t" + escapeCommandLogText("a\tb") +
                                                           "\nstateSpecificMessage\t1\t\t" +
                                                           escapeCommandLogText("a\tb") + "\n");
}

TEST_F(StateSpecificMessageTest, AMessageRefusedInStrictModeEndsTheMatchWithTheStateStackAndHistories)
{
    // The two histories get one entry each, so that both sections of the error text have something
    // to show.
    mGame.recordClientCommand("cardPlayed\t%d", 100001);
    mGame.recordGameCommand("Ready For Start Game Command");
    mState->mTakes = false;
    const ValueData number = integerValue(5);
    EXPECT_FALSE(mGame.stateSpecificMessage(2, &number, nullptr, 0, 0, 0, true));

    EXPECT_TRUE(mGame.isGameOver());
    // The stack is listed from the bottom up, so the current state comes last. The client command
    // is taken from the history itself, so the test does not depend on how the entry is formatted.
    const std::string expected = "CurrentStateMachineState: MessageTestState\n"
                                 "State Stack:\n"
                                 "State: Basic StateMachineState\n"
                                 "State: MessageTestState\n"
                                 "\n# clientCommands:\n"
                                 "#  " + mGame.getClientCommandHistory().front() + "\n"
                                 "# gameCommands:\n"
                                 "#  Ready For Start Game Command\n";
    // The other seat is told, with the error the state stack and histories
    // make.
    std::unique_ptr<GameCommand> command(mGame.popOutgoingCommand(2));
    // The popped command belongs to the unique_ptr; this is only a typed view of it.
    auto* fatalError = dynamic_cast<GameCommand_FatalError*>(command.get());
    ASSERT_NE(fatalError, nullptr);
    EXPECT_EQ(fatalError->getException().getExpression(), expected);
    EXPECT_EQ(fatalError->getException().getFileName(), "Game.cpp");
    EXPECT_EQ(fatalError->getException().getLineNumber(), 5524);
    // A refusal, not a broken assertion.
    EXPECT_EQ(fatalError->getException().getErrorMsg(), "");
    // The error log is searched rather than compared, so other text around the report does not
    // matter.
    EXPECT_NE(mLogs.read("hv_error.log").find("Game.cpp: 5524: " + expected), std::string::npos);
}

TEST_F(StateSpecificMessageTest, WithoutAStateMachineTheMessageIsAnErrorOfTheMatch)
{
    // The new turn has no state machine. The match ends even though strict mode is off, unlike a
    // message that a state refuses.
    mGame.setCurrentTurn(new RulesTestTurn);
    EXPECT_FALSE(mGame.stateSpecificMessage(2, nullptr, nullptr, 0, 0, 0, false));
    EXPECT_TRUE(mGame.isGameOver());
}

} // namespace
