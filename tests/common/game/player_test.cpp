/*
 * Tests what a player does inside a three-seat game: numbering its elements, drawing cards,
 * holding a deck, naming itself, asking rule questions, and being archived, restored and logged.
 * The fixtures build on one another: PlayerTest adds seats and a turn to the card fixture, and
 * PlayerRulesTest and PlayerCommandLogTest add rule support and a temporary working directory.
 * Draw tests put real cards on the piles, call the player, then compare the piles, the turn's
 * counter and the commands queued for each seat. Rule tests plant nodes that build noted commands,
 * so that building a command can be told apart from running it. The account registry, the client
 * language and the noted commands' counters are static state, reset by the fixtures between tests.
 */
#include "cardfixture.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/componentfactory.h"
#include "common/all/binarystream.h"
#include "common/all/clientlanguage.h"
#include "common/command/commandobject.h"
#include "common/command/commandresult.h"
#include "common/game/containmenttype.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/networking/game_command/gamecommand_drawcards.h"
#include "common/networking/game_command/gamecommand_introducecard.h"
#include "common/networking/game_command/gamecommand_outofcards.h"
#include "common/property/deck.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/evaluationstate.h"
#include "common/rules/rulesetdata.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "testsupport/assertions.h"
#include "ruletestnode.h"
#include "testsupport/streambytes.h"
#include "testsupport/testnodes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kPlayerGameID = 9;
constexpr int32_t kSeatedPlayers = 3;

// A card that goes where the movement hook sends it, as the game layer's
// cards do.
class MovingCard : public Card
{
public:
    bool moveHook(PlayElement* element, int32_t mode) override
    {
        // The mode plays no part: whatever it is, the card goes into the element as play area
        // content and the hook answers true. Draw tests rely on this, since they compare where the
        // cards really lie afterwards.
        moveTo(element, kPlayAreaContainmentType);
        return true;
    }
};

// Three seated players in a game with id 9 and a turn; player 1 (seated by
// the card fixture) is the one under test.
class PlayerTest : public CardTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because it seats player 1; the loop below therefore
        // starts at seat 2.
        CardTest::SetUp();
        // The id is set only after player 1 was seated. The archive bytes further down depend on
        // this order: they hold 0 as the game id when seated and 9 as the game's id.
        mGame.setGameID(kPlayerGameID);
        for (int32_t seat = 2; seat <= kSeatedPlayers; ++seat)
            mGame.addPlayer(new Player);
        // Drawing asserts without a current turn, and the turn also keeps the count of cards taken
        // into the hand that the draw tests read.
        mTurn = new GameTurn;
        mTurn->setGame(&mGame);
        mGame.setCurrentTurn(mTurn);
        mDrawnDefinitionID = addDefinition(90, "Drawn Card")->getArchetypeID();
    }

    void TearDown() override
    {
        // Accounts and the language outlive a single test, so both are put back here. Otherwise an
        // account such as 5, 11 or 12, or a German possessive, would leak into the next test.
        AccountRegistry::destroyInstance();
        ClientLanguage::set(ClientLanguage::kEnglish);
        CardTest::TearDown();
    }

    PilePlayArea* drawDeck() const { return mPlayer->getPlayArea()->getDrawDeck(); }
    PilePlayArea* hand() const { return mPlayer->getPlayArea()->getHand(); }

    // New cards of player 1 put on the pile in order, the first on top.
    std::vector<int32_t> addMovingCards(PilePlayArea* pile, int32_t count)
    {
        std::vector<int32_t> cardIDs;
        for (int32_t i = 0; i < count; ++i) {
            // The cards must be MovingCards, not plain ones, for the draw tests to find them in
            // the hand after a draw.
            auto* card = new MovingCard;
            card->addCardToGameForPlayer(&mGame, 1);
            card->setArchetypeID(mDrawnDefinitionID);
            card->moveTo(pile, kPlayAreaContainmentType);
            // The ids are returned in the order of adding, which is also top to bottom, so a test
            // can take the first n of them as the cards a draw of n should yield.
            cardIDs.push_back(card->getElementID());
        }
        return cardIDs;
    }

    static std::vector<int32_t> cardIDsOf(PilePlayArea* pile)
    {
        // Reads the pile in its own order, so comparing the result with a list of ids checks the
        // order of the cards as well as which ones are there.
        CardList cards;
        pile->collectAllCards(cards);
        std::vector<int32_t> cardIDs;
        for (const Card* card : cards)
            cardIDs.push_back(card->getElementID());
        return cardIDs;
    }

    // The commands queued for the player, taken out of the queue.
    std::vector<std::unique_ptr<GameCommand>> takeCommands(int32_t playerID)
    {
        std::vector<std::unique_ptr<GameCommand>> commands;
        // A null pointer marks the empty queue and ends the loop. Popped commands belong to the
        // caller, hence the unique_ptr; a second call for the same player sees only what was
        // queued since.
        while (GameCommand* command = mGame.popOutgoingCommand(playerID))
            commands.emplace_back(command);
        return commands;
    }

    // An account the registry knows, named, of the gender.
    static Account* addAccount(int32_t accountID, const std::string& name, int32_t gender)
    {
        // Asking twice for the same id gives the same account, so a later call renames it. Add the
        // account before calling setAccountID on a player, because the player takes its gender
        // from the registry at that point.
        Account* account = AccountRegistry::instance()->findOrCreate(accountID);
        account->setName(name);
        account->setGender(gender);
        return account;
    }

    // Points at the game's current turn. PlayerRulesTest replaces both together, since its tests
    // create their state machine through this pointer.
    GameTurn* mTurn = nullptr;
    int32_t mDrawnDefinitionID = 0;
};

TEST_F(PlayerTest, SeatsNumberTheirElementsFromTheHolderCard)
{
    // Seat 1 comes from the base fixture and seat 3 from the loop in SetUp, so both ways of
    // seating are covered.
    for (int32_t playerID : {1, 3}) {
        SCOPED_TRACE(playerID);
        const Player* player = mGame.getPlayer(playerID);
        // Each seat has its own block of 100000 ids. For player 3 the holder card is 300001, the
        // play area 300002, the draw deck 300003, the discard pile 300004 and the hand 300005.
        const int32_t base = playerID * 100000;
        const Card* holder = player->getHolderCard();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->getElementID(), base + 1);
        EXPECT_EQ(mGame.getPlayElement(base + 1), holder);
        EXPECT_TRUE(holder->isPlayerCard());
        ValueData* title = nullptr;
        ASSERT_TRUE(holder->getPropertyPointer(Card::kTitleKey, title));
        EXPECT_EQ(title->getValueAsString(), "Player" + std::to_string(playerID) + " HolderCard");
        const PlayerPlayArea* area = player->getPlayArea();
        EXPECT_EQ(area->getElementID(), base + 2);
        EXPECT_EQ(area->getDrawDeck()->getElementID(), base + 3);
        EXPECT_EQ(area->getDiscardPile()->getElementID(), base + 4);
        EXPECT_EQ(area->getHand()->getElementID(), base + 5);
        // The counter holds the last number given out, so the next element of this seat would
        // continue after the hand.
        EXPECT_EQ(mGame.getElementCounter(playerID), 5);
        EXPECT_EQ(player->getGame(), &mGame);
    }
}

// The holder card answers as every card does: nothing without a definition.
TEST_F(PlayerTest, HolderCardPropertiesAreThoseTheHolderCardAnswers)
{
    ValueData title;
    // A player without a seat answers false here instead of asserting.
    EXPECT_FALSE(Player().getHolderCardProperty(Card::kTitleKey, title));
    EXPECT_FALSE(mPlayer->getHolderCardProperty(Card::kTitleKey, title));
    mPlayer->getHolderCard()->setArchetypeID(addDefinition(7, "Scout")->getArchetypeID());
    ASSERT_TRUE(mPlayer->getHolderCardProperty(Card::kTitleKey, title));
    // The holder card's own title wins over the definition's "Scout", while the card number, which
    // it has no value of its own for, comes from the definition.
    EXPECT_EQ(title.getValueAsString(), "Player1 HolderCard");
    ASSERT_TRUE(mPlayer->getHolderCardProperty(Archetype::kCardNumberKey, title));
    EXPECT_EQ(title.getValueAsInteger(), 7);
}

// One draw: the size of the deck, how many cards are asked for, how many really move, and whether
// running out is announced. The drawn number is the smaller of the first two.
struct DrawCase {
    int32_t deckSize;
    int32_t count;
    int32_t drawn;
    bool outOfCards;
};

class PlayerDrawTest : public PlayerTest, public ::testing::WithParamInterface<DrawCase>
{
};

// The drawing player hears of every card and then of the draw; everybody
// else only of the draw. Running out is announced to all.
TEST_P(PlayerDrawTest, TheAuthorityMovesTheCardsAndTellsEverySeat)
{
    const DrawCase& draw = GetParam();
    // Only in server mode does a draw move cards and queue commands; without it the same call
    // merely raises the turn's counter.
    mGame.setServerMode(true);
    const std::vector<int32_t> deck = addMovingCards(drawDeck(), draw.deckSize);
    const std::vector<int32_t> drawn(deck.begin(), deck.begin() + draw.drawn);

    // The answer is true even when the deck is too short or empty, so it must not be read as "all
    // cards were drawn".
    EXPECT_TRUE(mPlayer->drawCards(draw.count));

    EXPECT_EQ(cardIDsOf(hand()), drawn);
    EXPECT_EQ(cardIDsOf(drawDeck()), std::vector<int32_t>(deck.begin() + draw.drawn, deck.end()));
    // The turn counts the cards asked for, not those that moved: asking for 3 from a deck of 2
    // counts 3.
    EXPECT_EQ(mTurn->getCardsTakenIntoHand(), draw.count);
    for (int32_t playerID = 1; playerID <= kSeatedPlayers; ++playerID) {
        SCOPED_TRACE(playerID);
        const auto commands = takeCommands(playerID);
        const size_t introductions = playerID == 1 ? drawn.size() : 0;
        // For a deck of 2 and a draw of 3, player 1 gets 2 introductions, the draw report and the
        // out-of-cards notice, 4 commands in all; players 2 and 3 get the last two only.
        ASSERT_EQ(commands.size(), introductions + 1 + (draw.outOfCards ? 1 : 0));
        for (size_t i = 0; i < introductions; ++i) {
            const auto* introduction = dynamic_cast<GameCommand_IntroduceCard*>(commands[i].get());
            ASSERT_NE(introduction, nullptr);
            EXPECT_EQ(introduction->getIntroducedCardID(), drawn[i]);
        }
        // The report follows the introductions, so the drawing player knows each card before it is
        // told that the card was drawn. An empty draw is still reported, with an empty list.
        const auto* report = dynamic_cast<GameCommand_DrawCards*>(commands[introductions].get());
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->getCards(), drawn);
        EXPECT_EQ(report->getPlayerID(), 1);
        // The source is the element id of player 1's draw deck: base 100000 plus 3.
        EXPECT_EQ(report->getSource(), 100003);
        if (draw.outOfCards) {
            const auto* outOfCards = dynamic_cast<GameCommand_OutOfCards*>(commands.back().get());
            ASSERT_NE(outOfCards, nullptr);
            EXPECT_EQ(outOfCards->getPlayerID(), 1);
        }
    }
}

// Taking the last card counts as running out, as 2 from 2 shows, but a draw from a deck that was
// empty already is not announced again. A draw of 2 from 3 leaves one card and stays quiet.
INSTANTIATE_TEST_SUITE_P(Draws, PlayerDrawTest,
                         ::testing::Values(DrawCase{2, 3, 2, true}, DrawCase{0, 2, 0, false},
                                           DrawCase{3, 2, 2, false}, DrawCase{2, 2, 2, true}));

TEST_F(PlayerTest, OutsideServerModeADrawIsOnlyCounted)
{
    // The deck holds enough cards for the draw, so their staying put comes from the missing server
    // mode and not from a short deck.
    const std::vector<int32_t> deck = addMovingCards(drawDeck(), 2);
    EXPECT_TRUE(mPlayer->drawCards(2));
    EXPECT_EQ(mTurn->getCardsTakenIntoHand(), 2);
    EXPECT_EQ(cardIDsOf(drawDeck()), deck);
    EXPECT_TRUE(cardIDsOf(hand()).empty());
    for (int32_t playerID = 1; playerID <= kSeatedPlayers; ++playerID)
        EXPECT_TRUE(takeCommands(playerID).empty()) << playerID;
}

TEST_F(PlayerTest, DrawingNeedsATurn)
{
    // Taking the turn away leaves the draw without the place where it counts its cards, and it
    // asserts rather than skipping the count.
    mGame.setCurrentTurn(nullptr);
    EXPECT_HV_ASSERT(mPlayer->drawCards(1), "turn");
}

// The hand before the call, the expected answer, and the hand after it. The answer is true only in
// the row where cards were drawn.
struct HandFillCase {
    int32_t inHand;
    bool answer;
    int32_t handAfter;
};

class PlayerHandFillTest : public PlayerTest, public ::testing::WithParamInterface<HandFillCase>
{
};

TEST_P(PlayerHandFillTest, DrawUpToHandSizeFillsTheHandToEight)
{
    const HandFillCase& fill = GetParam();
    mGame.setServerMode(true);
    // Five cards are more than any row needs, so the deck never limits the fill and the hand size
    // of eight alone decides.
    addMovingCards(drawDeck(), 5);
    addMovingCards(hand(), fill.inHand);
    EXPECT_EQ(mPlayer->drawUpToHandSize(), fill.answer);
    EXPECT_EQ(mPlayer->getHandSize(), fill.handAfter);
    // The draw asks for just the shortfall: a hand of 5 counts 3 cards, while hands of 8 and 9
    // count none.
    EXPECT_EQ(mTurn->getCardsTakenIntoHand(), fill.handAfter - fill.inHand);
}

// The row with 9 shows that a hand over the limit is left alone: nothing is drawn, and nothing is
// discarded to get back to 8.
INSTANTIATE_TEST_SUITE_P(Hands, PlayerHandFillTest,
                         ::testing::Values(HandFillCase{8, false, 8}, HandFillCase{5, true, 8},
                                           HandFillCase{9, false, 9}));

TEST_F(PlayerTest, TheHandSizeCountsCardsBorneByHandCards)
{
    addMovingCards(hand(), 7);
    Card* borne = addCard(0);
    CardList handCards;
    hand()->collectAllCards(handCards);
    // Seven cards lie in the hand and the eighth hangs on the first of them. The count is 7 + 1 =
    // 8, so the hand is full and nothing is drawn.
    borne->moveTo(handCards.front(), kBorneContainmentType);
    EXPECT_EQ(mPlayer->getHandSize(), 8);
    EXPECT_FALSE(mPlayer->drawUpToHandSize());
}

TEST_F(PlayerTest, PossessiveNamesFollowTheClientLanguage)
{
    struct Case {
        const char* name;
        int32_t language;
        const char* possessive;
    };
    // Only a lower-case final s changes the ending: "Marcus" takes a bare apostrophe in languages
    // 0 and 1 and "es" in language 2. "MARCUS" is treated like "Anna" and takes "'s" or a plain
    // "s".
    const Case cases[] = {
        {"Marcus", 0, "Marcus'"}, {"Anna", 0, "Anna's"},    {"MARCUS", 0, "MARCUS's"}, {"Marcus", 1, "Marcus'"},
        {"Marcus", 2, "Marcuses"}, {"Anna", 2, "Annas"}, {"MARCUS", 2, "MARCUSs"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.language));
        // Every row reuses account 11 and renames it, and the account id is set on the player
        // again after each renaming.
        addAccount(11, row.name, 1);
        mPlayer->setAccountID(11);
        ClientLanguage::set(row.language);
        EXPECT_EQ(mPlayer->getPossessiveName(), row.possessive);
        std::string name;
        // The holder card must give the same text as the player, because it stands for the player
        // and not for a card with a name of its own.
        EXPECT_EQ(mPlayer->getHolderCard()->getPossessiveName(name), row.possessive);
    }
}

TEST_F(PlayerTest, OtherCardsTakeThePossessiveEndingOfTheirName)
{
    Card* scouts = addCard(addDefinition(7, "Scouts")->getArchetypeID());
    Card* unloaded = addCard(0);
    std::string name;
    EXPECT_EQ(scouts->getPossessiveName(name), "Scouts'");
    // A card without a definition has no name, so "a card" takes its place and gets the ending in
    // the usual way.
    EXPECT_EQ(unloaded->getPossessiveName(name), "a card's");
    ClientLanguage::set(ClientLanguage::kGerman);
    EXPECT_EQ(scouts->getPossessiveName(name), "Scoutses");
    EXPECT_EQ(unloaded->getPossessiveName(name), "a cards");
}

TEST_F(PlayerTest, PronounsFollowTheAccountsGender)
{
    std::string pronoun;
    // No account has been set yet, and the player falls back to "he".
    EXPECT_EQ(mPlayer->getPronoun(1), "he");
    addAccount(12, "Anna", 2);
    mPlayer->setAccountID(12);
    // Forms 1, 2 and 3 each have their own entry; a form outside them, here 7, is answered like
    // form 1.
    const std::pair<int32_t, const char*> forms[] = {{1, "she"}, {2, "her"}, {3, "her"}, {7, "she"}};
    for (const auto& [form, expected] : forms) {
        EXPECT_EQ(mPlayer->getPronoun(form), expected) << form;
        EXPECT_EQ(mPlayer->getHolderCard()->getPronoun(form, pronoun), expected) << form;
    }
    // Cards other than the holder card do not look at the account: without a definition the
    // pronoun is empty, and with one it is "his" although player 1 has gender 2 by now.
    EXPECT_EQ(addCard(0)->getPronoun(1, pronoun), "");
    EXPECT_EQ(addCard(addDefinition(8, "Scout")->getArchetypeID())->getPronoun(2, pronoun), "his");

    // An account the registry does not know leaves the gender as it was.
    mPlayer->setAccountID(13);
    // The id is taken over even though no account stands behind it; only the gender stays as
    // account 12 left it.
    EXPECT_EQ(mPlayer->getAccountID(), 13);
    EXPECT_EQ(mPlayer->getPronoun(1), "she");
}

// A deck set up from a peer may carry an empty id; the player still keeps the
// first deck it got.
TEST_F(PlayerTest, APlayerGetsItsDeckOnce)
{
    const std::string firstIDs[] = {"alpha", ""};
    // Each row uses another player, since a player that has taken a deck cannot go back to having
    // none.
    for (int32_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(firstIDs[row]);
        Player* player = mGame.getPlayer(1 + row);
        auto* first = new Deck;
        first->setDeckID(firstIDs[row]);
        // A refused deck stays with the caller, so the test keeps it in a unique_ptr. The accepted
        // one passes to the player and is not deleted here.
        auto second = std::make_unique<Deck>();
        second->setDeckID("beta");
        EXPECT_TRUE(player->setDeck(first));
        EXPECT_FALSE(player->setDeck(second.get()));
        EXPECT_EQ(player->getDeck(), first);
        EXPECT_EQ(player->getDeckID(), firstIDs[row]);
    }
    EXPECT_HV_ASSERT(mGame.getPlayer(3)->setDeck(nullptr), "deck");
}

// The match hands a deck over again when it sets a player up twice; the
// player keeps the deck it holds, which a refusal would have deleted.
TEST_F(PlayerTest, ThePlayersOwnDeckIsTakenAgain)
{
    auto* deck = new Deck;
    deck->setDeckID("alpha");
    ASSERT_TRUE(mPlayer->setDeck(deck));
    // Handing over the same pointer answers true, unlike a different deck, and must leave the deck
    // alive, as the reads below need it.
    EXPECT_TRUE(mPlayer->setDeck(deck));
    EXPECT_EQ(mPlayer->getDeck(), deck);
    EXPECT_EQ(mPlayer->getDeckID(), "alpha");
}

TEST_F(PlayerTest, PreparedEnvironmentsTakeTheCurrentStatesEnvironment)
{
    EvaluationEnvironment plain;
    mPlayer->setupEnvironment(&plain);
    EXPECT_EQ(plain.getGame(), &mGame);
    EXPECT_EQ(plain.getPlayer(), mPlayer);
    // With no state machine on the turn nothing is copied in, and number 1000 reads as 0.
    EXPECT_EQ(plain.getInt(1000), 0);

    StateMachine* machine = mTurn->createStateMachine();
    auto* stateEnvironment = new EvaluationEnvironment;
    stateEnvironment->setGame(&mGame);
    stateEnvironment->setInt(1000, 42);
    // The state's environment names player 2 on purpose, to show below that its player is not
    // carried over.
    stateEnvironment->setPlayer(mGame.getPlayer(2));
    machine->pushEnvironment(stateEnvironment);
    EvaluationEnvironment withoutState;
    mPlayer->setupEnvironment(&withoutState);
    // An environment on the machine is not enough: while no state has been pushed, 1000 still
    // reads as 0.
    EXPECT_EQ(withoutState.getInt(1000), 0);

    machine->pushState(new StateMachineState(machine));
    EvaluationEnvironment prepared;
    mPlayer->setupEnvironment(&prepared);
    EXPECT_EQ(prepared.getInt(1000), 42);
    // The state's values are taken first and the asking player wins in the end: 1000 becomes 42,
    // but the player is player 1 and not player 2.
    EXPECT_EQ(prepared.getPlayer(), mPlayer);

    Player seatless;
    EXPECT_HV_ASSERT(seatless.setupEnvironment(&plain), "mGame");
}

// A command that notes when it runs and what it is asked for a message.
class NotedCommand : public CommandObject
{
public:
    explicit NotedCommand(EvaluationEnvironment* environment) : CommandObject(environment) {}

    bool doCommand(CommandResult& result) override
    {
        sRun.push_back(getElementID());
        return true;
    }

    bool getMessageParameters(MessageParameterList& parameters) override
    {
        ++sOffered;
        return true;
    }

    // Static, because rules build the commands out of the test's reach and a command may be gone
    // by the time the test looks. PlayerRulesTest::SetUp must clear both members, or counts of
    // earlier tests would add up.
    static inline std::vector<int32_t> sRun;
    static inline int sOffered = 0;
};

// A rule that builds one noted command, filed by the evaluation state.
class CommandBuildingNode : public ExpressionTreeNode
{
public:
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        // The command is handed to the environment and not run here; the caller decides whether to
        // collect it, as getActionEffects does, or to run it, as playDefaultAction does.
        environment->addCommandObject(new NotedCommand(environment));
        result.setBoolean(true);
        return true;
    }
};

// A turn in a phase of the game layer, which actions of every phase answer.
class PhaseTurn : public GameTurn
{
public:
    int32_t getCurrentBroadPhaseID() const override { return 20031; }
};

// Rule questions asked through player 1 about cards whose actions build noted
// commands.
class PlayerRulesTest : public PlayerTest
{
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        ComponentFactory::registerPersistentClass<RuleTestNode>();
        // Takes the place of the plain turn from the base SetUp. Both the member and the game must
        // point to the new one, or a state machine made through mTurn would belong to a turn the
        // game no longer uses.
        mTurn = new PhaseTurn;
        mTurn->setGame(&mGame);
        mGame.setCurrentTurn(mTurn);
        NotedCommand::sRun.clear();
        NotedCommand::sOffered = 0;
    }

    static RuleSetData* storedTree(ExpressionTreeNode* tree)
    {
        // The rule set is filed in the database singleton and also returned, so that the caller
        // can attach it to an action as its effect or cost rule.
        auto* ruleSet = new RuleSetData;
        ruleSet->setExpressionTree(tree);
        RuleSetDB::instance().addRuleSet(ruleSet);
        return ruleSet;
    }

    // A card whose one play action, its default action, runs the rule.
    Card* addPlayingCard(int32_t cardNumber, int32_t actionID, ExpressionTreeNode* rule)
    {
        Action* play = addAction(actionID, 5, 27);
        play->setRuleSet(storedTree(rule));
        Archetype* definition = addDefinition(cardNumber, "Scout");
        // Being the only play action of the definition makes this the card's default action, which
        // the cost test reads back through getDefaultAction.
        definition->getFormatSpecificData()->addPlayAction(play);
        return addCard(definition->getArchetypeID());
    }

    EvaluationEnvironment* preparedFor(Card* card)
    {
        // There is one environment per test. A second call changes the same object, so a pointer
        // from an earlier call then shows the new origin card too.
        mPlayer->setupEnvironment(&mEnvironment);
        mEnvironment.setOriginCard(card);
        return &mEnvironment;
    }

    EvaluationEnvironment mEnvironment;
};

// The commands are appended to those the caller holds already.
TEST_F(PlayerRulesTest, PlayingTheDefaultActionAppendsItsEffectsAndPlaysTheCard)
{
    mGame.setTurnNumber(3);
    Card* card = addPlayingCard(20, 9701, new CommandBuildingNode);
    EvaluationEnvironment* environment = preparedFor(card);
    environment->setTarget(mGame.getPlayer(2)->getHolderCard());
    // This command lives on the stack, so the call under test may neither delete nor replace the
    // entries it finds in the list.
    NotedCommand held(environment);
    CommandObjectList commands{&held};
    mGame.generalLog(true);

    EXPECT_TRUE(mPlayer->getActionEffects(card, 9701, commands, environment));

    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0], &held);
    EXPECT_NE(dynamic_cast<NotedCommand*>(commands[1]), nullptr);
    // Two commands are in the list but only one was asked for its message: those the caller held
    // before are not offered again. None has run, since running them is left to the caller.
    EXPECT_EQ(NotedCommand::sOffered, 1);
    EXPECT_TRUE(NotedCommand::sRun.empty());
    EXPECT_TRUE(card->isInPlay());
    ValueData turn;
    ASSERT_TRUE(card->getProperty(Card::kTurnEnteredPlayKey, turn));
    // Entering play stamps the card with the game's turn number, 3 as set above.
    EXPECT_EQ(turn.getValueAsInteger(), 3);
    const std::string log = mGame.generalLog();
    // 200001 is the holder card of player 2, the target set above. No second target was set, so no
    // line for one may appear.
    EXPECT_NE(log.find("Playing Card: Scout\nCard Has Target: 200001\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Card Has Target2"), std::string::npos);

    CommandObjectList none;
    // An action id the card does not have answers false and leaves the list untouched.
    EXPECT_FALSE(mPlayer->getActionEffects(card, 9799, none, environment));
    EXPECT_TRUE(none.empty());
}

TEST_F(PlayerRulesTest, OnlyADefaultActionPlaysTheCard)
{
    for (bool markedDefault : {false, true}) {
        SCOPED_TRACE(markedDefault);
        Card* card = addCard(addDefinition(markedDefault ? 22 : 21, "Scout")->getArchetypeID());
        Action* installed = addAction(markedDefault ? 9712 : 9711, 5, 27);
        installed->setRuleSet(storedTree(new CommandBuildingNode));
        installed->setDefaultAction(markedDefault);
        // The action is installed on the card itself and is not in the definition, so the default
        // mark is the only difference between the two rounds.
        card->installAction(5, 27, card, installed, card->getElementID());
        CommandObjectList commands;
        EXPECT_TRUE(mPlayer->getActionEffects(card, installed->getActionID(), commands));
        // The effects are collected in both rounds; only entering play depends on the mark.
        EXPECT_EQ(commands.size(), 1u);
        EXPECT_EQ(card->isInPlay(), markedDefault);
    }
}

// A card that notes the action current in the environment it enters play in.
class ActionNotingCard : public Card
{
public:
    bool enterPlay(EvaluationEnvironment* environment) override
    {
        // Noted before the base class runs, so that it is the action current on entry and not one
        // left behind by the base call.
        mEnteredWith = environment->getCurrentAction();
        return Card::enterPlay(environment);
    }

    const Action* mEnteredWith = nullptr;
};

TEST_F(PlayerRulesTest, ThePlayedActionIsCurrentWhenTheCardEntersPlay)
{
    Action* play = addAction(9731, 5, 27);
    play->setRuleSet(storedTree(new CommandBuildingNode));
    Archetype* definition = addDefinition(24, "Scout");
    definition->getFormatSpecificData()->addPlayAction(play);
    auto* card = new ActionNotingCard;
    card->addCardToGameForPlayer(&mGame, 1);
    // The card is built by hand because the fixture's addCard could not supply this subclass.
    card->setArchetypeID(definition->getArchetypeID());

    CommandObjectList commands;
    EXPECT_TRUE(mPlayer->getActionEffects(card, 9731, commands));
    EXPECT_EQ(commands.size(), 1u);
    ASSERT_TRUE(card->isInPlay());
    EXPECT_EQ(card->mEnteredWith, play);
}

TEST_F(PlayerRulesTest, CostsAreAppendedAndTheActionBecomesCurrent)
{
    // The play rule only answers true and builds nothing, so every new command in this test must
    // come from the cost rule.
    Card* card = addPlayingCard(23, 9721, ConstantTestNode::boolean(true));
    Action* play = card->getDefaultAction();
    play->setCostRuleSet(storedTree(new CommandBuildingNode));
    EvaluationEnvironment* environment = preparedFor(card);
    NotedCommand held(environment);
    CommandObjectList commands{&held};
    mGame.generalLog(true);

    EXPECT_TRUE(mPlayer->getActionCosts(card, 9721, commands, environment));
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0], &held);
    EXPECT_EQ(environment->getCurrentAction(), play);
    // Asking for costs has no effect on the card; it enters play only when the effects are asked
    // for.
    EXPECT_FALSE(card->isInPlay());
    // The card is asked through the form that notes the call.
    EXPECT_NE(("\n" + mGame.generalLog(true)).find("\ngetCardActionCosts\n"), std::string::npos);

    CommandObjectList fresh;
    EXPECT_TRUE(mPlayer->getActionCosts(card, 9721, fresh));
    EXPECT_EQ(fresh.size(), 1u);
    EXPECT_FALSE(mPlayer->getActionCosts(card, 9799, fresh, environment));
    // A failed lookup clears the current action instead of leaving the one from the previous
    // question, so later rules cannot mistake it for the action being asked about.
    EXPECT_EQ(environment->getCurrentAction(), nullptr);
    // The generic card's prevent-by rules answer false and build nothing.
    EvaluationEnvironment preventBy;
    mPlayer->setupEnvironment(&preventBy);
    EXPECT_FALSE(mPlayer->evaluatePreventBy(card, 9721, fresh, &preventBy));
    // The action becomes current even though the answer is false. The list still has one entry, so
    // neither the failed cost question nor this one added anything.
    EXPECT_EQ(preventBy.getCurrentAction(), play);
    EXPECT_EQ(fresh.size(), 1u);
}

TEST_F(PlayerRulesTest, TheDefaultActionRunsOnACopyOfTheEnvironment)
{
    Card* card = addPlayingCard(24, 9731, new CommandBuildingNode);
    EvaluationEnvironment* environment = preparedFor(card);
    // Set to a value the call would have to change if it worked on this environment directly;
    // finding it unchanged below shows that a copy was used.
    environment->setCurrentEvaluationState(kEvaluatingCosts);

    EXPECT_TRUE(mPlayer->playDefaultAction(card, environment));

    EXPECT_EQ(NotedCommand::sRun.size(), 1u);
    EXPECT_EQ(environment->getCurrentEvaluationState(), kEvaluatingCosts);
    CommandObjectList left;
    environment->getEffectCommandObjects(left);
    // The effect was filed in the copy as well, so the caller's environment holds no command that
    // could be run a second time.
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(card->isInPlay());

    Card* failing = addPlayingCard(25, 9732, ConstantTestNode::failing());
    EXPECT_FALSE(mPlayer->playDefaultAction(failing, preparedFor(failing)));
    // The count stays at 1 from the first card: a rule that fails runs no command.
    EXPECT_EQ(NotedCommand::sRun.size(), 1u);
}

// A card that notes the environment it is asked about its actions in.
class AskedCard : public Card
{
public:
    bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag) override
    {
        // Each question overwrites these values, so the test sees those of the last action asked
        // about. The flag is ignored.
        mSeenOrigin = environment->getOriginCard();
        mSeenPlayer = environment->getPlayer();
        mSeenNumber = environment->getInt(1000);
        return action->getActionID() != kRefusedActionID;
    }

    static constexpr int32_t kRefusedActionID = 9752;
    Card* mSeenOrigin = nullptr;
    Player* mSeenPlayer = nullptr;
    int32_t mSeenNumber = 0;
};

// What a card offers the player now (the board's menu of the card) is asked
// in an environment of the player, taken from the current state, with the
// card as the origin.
TEST_F(PlayerRulesTest, TheAvailableActionsAreAskedForThePlayerWithTheCardAsOrigin)
{
    mTurn->setCurrentEvent(5);
    StateMachine* machine = mTurn->createStateMachine();
    machine->pushState(new StateMachineState(machine));
    auto* stateEnvironment = new EvaluationEnvironment;
    stateEnvironment->setGame(&mGame);
    // 42 is a marker: the card can only see it if the player's environment was taken from the
    // current state.
    stateEnvironment->setInt(1000, 42);
    machine->pushEnvironment(stateEnvironment);
    Action* offered = addAction(9751, 5, 27);
    Action* refused = addAction(AskedCard::kRefusedActionID, 5, 27);
    Archetype* definition = addDefinition(28, "Scout");
    definition->getFormatSpecificData()->addPlayAction(offered);
    definition->getFormatSpecificData()->addPlayAction(refused);
    auto* card = new AskedCard;
    card->addCardToGameForPlayer(&mGame, 1);
    card->setArchetypeID(definition->getArchetypeID());

    ActionList available;
    ActionList unavailable;
    EXPECT_TRUE(mPlayer->getAvailableActions(card, available, unavailable));
    EXPECT_EQ(available, ActionList{offered});
    // The refused action is not dropped but reported in the second list, so the two lists together
    // cover both play actions.
    EXPECT_EQ(unavailable, ActionList{refused});
    EXPECT_EQ(card->mSeenOrigin, card);
    EXPECT_EQ(card->mSeenPlayer, mPlayer);
    EXPECT_EQ(card->mSeenNumber, 42);
}

TEST_F(PlayerRulesTest, CardPropertiesAreResolvedForThePlayer)
{
    // The definition's copy of the tree shares the node, which the test keeps.
    const auto rule = RuleTestNode::answering(integerValue(4));
    Archetype* definition = addDefinition(26, "Scout");
    // Property 40 holds a rule and not a plain number, so reading it through the player has to
    // evaluate the rule and give back its answer, 4.
    definition->getFormatSpecificData()->setProperty(40, *rule);
    Card* card = addCard(definition->getArchetypeID());
    ValueData value;
    EXPECT_TRUE(mPlayer->getCardProperty(card, 40, &value));
    ASSERT_TRUE(value.isIntegerValue());
    EXPECT_EQ(value.getValueAsInteger(), 4);
    // A property the card lacks is an ordinary false, while a null value pointer or a null card is
    // a caller's error and asserts.
    EXPECT_FALSE(mPlayer->getCardProperty(card, 41, &value));
    EXPECT_HV_ASSERT(mPlayer->getCardProperty(card, 40, nullptr), "value");
    EXPECT_HV_ASSERT(mPlayer->getCardProperty(nullptr, 40, &value), "card");
}

TEST_F(PlayerRulesTest, AnActionIsPlayableOnlyWhenTheCardHasIt)
{
    Card* card = addPlayingCard(27, 9741, ConstantTestNode::boolean(true));
    EXPECT_TRUE(mPlayer->isActionPlayable(card, 9741));
    EXPECT_FALSE(mPlayer->isActionPlayable(card, 9799));
}

// Player 1 of game 9 with account 5 and gender 2, seated before the game had
// its id, without a deck.
const std::vector<uint8_t> kPlayerOneBytes = {
    0x25, 0x10, 0x04,       // class 261, version 4
    0x01,                   // player id
    0x05,                   // account id
    0x00,                   // game id when seated
    0x00,                   // preferred language
    0x02,                   // gender
    0x42, 0x6A, 0x18,       // play area 100002
    0x09,                   // the game's id
    0x00, 0x00,             // empty deck id
    0x01,                   // no deck
    0x41, 0x6A, 0x18,       // holder card 100001
};

TEST_F(PlayerTest, ArchiveLayout)
{
    // The account has to exist before its id is set, because the archived gender 2 is copied from
    // it at that moment.
    addAccount(5, "Anna", 2);
    mPlayer->setAccountID(5);
    EXPECT_EQ(archiveBytes(*mPlayer), kPlayerOneBytes);
    EXPECT_NE(mGame.generalLog().find("mAccountID: 5"), std::string::npos);
}

TEST_F(PlayerTest, RestoreTakesTheStoredSeatBack)
{
    Player* seat = mGame.getPlayer(2);
    seat->setAccountID(5);
    auto* deck = new Deck;
    deck->setDeckID("alpha");
    deck->addCard(1000007);
    seat->setDeck(deck);
    BinaryStream stream;
    seat->convertComponentToData(stream);

    // A different id is set so that finding 5 afterwards proves that it came from the archive.
    seat->setAccountID(6);
    ASSERT_TRUE(seat->reconstructComponentFromData(stream));
    EXPECT_EQ(seat->getAccountID(), 5);
    EXPECT_NE(mGame.generalLog().find("AccountID: 5"), std::string::npos);
    EXPECT_EQ(seat->getPlayArea()->getElementID(), 200002);
    EXPECT_EQ(seat->getHolderCard()->getElementID(), 200001);
    EXPECT_EQ(seat->getDeckID(), "alpha");
    ASSERT_NE(seat->getDeck(), nullptr);
    EXPECT_EQ(seat->getDeck()->getCards(), Deck::CardPairs({{1000007, 0}}));

    seat->setAccountID(6);
    seat->setPreserveAccountID(true);
    // The first restore has read the stream to its end, so it must go back to the start before the
    // same bytes are read again.
    stream.rewind();
    ASSERT_TRUE(seat->reconstructComponentFromData(stream));
    // With the preserve flag set, the restore succeeds but leaves the account id alone: 6 stays
    // although the archive holds 5.
    EXPECT_EQ(seat->getAccountID(), 6);
}

TEST_F(PlayerTest, RestoreFailures)
{
    // Swaps a run of bytes for another that may differ in length. Position 0 is the class, 8 the
    // play area and 15 the holder card, each counted in the unchanged archive.
    auto replaced = [](size_t position, size_t length, const std::vector<uint8_t>& bytes) {
        std::vector<uint8_t> result = kPlayerOneBytes;
        result.erase(result.begin() + position, result.begin() + position + length);
        result.insert(result.begin() + position, bytes.begin(), bytes.end());
        return result;
    };
    // Keeps the first bytes only: 7 stops just before the gender, 11 right after the play area.
    auto cut = [](size_t length) {
        return std::vector<uint8_t>(kPlayerOneBytes.begin(), kPlayerOneBytes.begin() + length);
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool asserts;
    };
    // Two kinds of failure are told apart: an archive that ends before the gender makes the
    // restore answer false, while a wrong class, a missing or mistyped element, or an end after
    // the play area asserts.
    const Case cases[] = {
        {"another class", replaced(0, 2, {0x25, 0x11}), true},
        {"no gender", cut(7), false},
        {"stored play area 0", replaced(8, 3, {0x00}), true},
        {"play area id of a card", replaced(8, 3, {0x41, 0x6A, 0x18}), true},
        {"cut after the play area", cut(11), true},
        {"stored holder card 0", replaced(15, 3, {0x00}), true},
        {"holder card id of the play area", replaced(15, 3, {0x42, 0x6A, 0x18}), true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        BinaryStream stream;
        load(stream, row.bytes);
        // Starts as true, so that only a real false from the restore can satisfy the rows that do
        // not assert.
        bool restored = true;
        auto thrown = catchException([&] { restored = mPlayer->reconstructComponentFromData(stream); });
        if (row.asserts) {
            ASSERT_NE(thrown, nullptr);
            EXPECT_EQ(thrown->getExpression(), "false");
        } else {
            EXPECT_EQ(thrown, nullptr);
            EXPECT_FALSE(restored);
        }
    }
    // All rows ran on the same player, and none of the failures may have cost it its play area or
    // holder card.
    EXPECT_EQ(mPlayer->getPlayArea()->getElementID(), 100002);
    EXPECT_EQ(mPlayer->getHolderCard()->getElementID(), 100001);
}

// An archive that names another seat's play area would leave the area with
// two owners.
TEST_F(PlayerTest, RestoreRefusesThePlayAreaOfAnotherSeat)
{
    // It knows the game but has no seat and no play area, so the refusal cannot rest on the player
    // already having an area of its own.
    Player unseated;
    unseated.setGame(&mGame);
    for (Player* player : {mGame.getPlayer(2), &unseated}) {
        BinaryStream stream;
        load(stream, kPlayerOneBytes);
        EXPECT_HV_ASSERT(player->reconstructComponentFromData(stream), "false");
    }
    EXPECT_EQ(mGame.getPlayer(2)->getPlayArea()->getElementID(), 200002);
    EXPECT_EQ(unseated.getPlayArea(), nullptr);
    // The area named in the archive, 100002, must still be player 1's after both attempts.
    EXPECT_EQ(mGame.getPlayElement(100002), mPlayer->getPlayArea());
}

// The command log lies in the working directory, here a temporary one.
class PlayerCommandLogTest : public PlayerTest
{
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // The working directory belongs to the whole process, so the old one is remembered and set
        // again in TearDown. That happens before the temporary directory is removed along with the
        // fixture.
        mPreviousDirectory = QDir::currentPath();
        QDir::setCurrent(mWorkingDirectory.path());
    }

    void TearDown() override
    {
        QDir::setCurrent(mPreviousDirectory);
        PlayerTest::TearDown();
    }

    std::string commandLog() const
    {
        QFile file(mWorkingDirectory.filePath(QString("hv_game_%1.log").arg(RulesTestGame::kMatchID)));
        // A log that cannot be opened, for instance because nothing has been written, reads as
        // empty text.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    QTemporaryDir mWorkingDirectory;
    QString mPreviousDirectory;
};

TEST_F(PlayerCommandLogTest, AccountPreferencesAreLoggedInKeyOrderWithEscapedTexts)
{
    Account* account = addAccount(5, "Anna", 2);
    // Key 30 is stored before key 4, so finding 4 first in the log shows that the lines are sorted
    // by key and not by the order of setting.
    account->setProperty(30, stringValue("left\tright"));
    account->setProperty(4, integerValue(17));
    mPlayer->setAccountID(5);
    mPlayer->logAccountPreferences();
    // The lines carry player 1, account 5, the key, a number that is 2 for the integer and 3 for
    // the text, and the value. The tab inside the text is written as a backslash and a t, since a
    // real one would split the field.
    EXPECT_EQ(commandLog(), "#AccountPref\t1\t5\n"
                            "AccountPref\t1\t 5\t4\t2\t17\n"
                            "AccountPref\t1\t 5\t30\t3\tleft\\tright\n");

    // An account the registry does not know gets the comment alone.
    Player* other = mGame.getPlayer(2);
    other->setAccountID(99);
    other->logAccountPreferences();
    // The second player's output is added after the first one's in the same file; logging does not
    // start the file anew.
    EXPECT_NE(commandLog().find("AccountPref\t1\t 5\t30\t3\tleft\\tright\n#AccountPref\t2\t99\n"),
              std::string::npos);
    EXPECT_EQ(commandLog().find("AccountPref\t2\t 99"), std::string::npos);
}

TEST_F(PlayerCommandLogTest, AccountPreferencesNeedAGameAndAnAccount)
{
    // Player 1 has a game but no account yet, and the player below has an account but no game, so
    // each assertion is reached by itself.
    EXPECT_HV_ASSERT(mPlayer->logAccountPreferences(), "mAccountID");
    Player seatless;
    seatless.setAccountID(5);
    EXPECT_HV_ASSERT(seatless.logAccountPreferences(), "mGame");
}

} // namespace
