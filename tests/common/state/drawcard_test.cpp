/*
 * Runs card draws as a state on a scripted machine and checks what they leave behind: piles,
 * journal, log, queued commands, shown texts and stored bytes. A draw takes its parameters from a
 * return value map pushed before it and hands its count back in another map. On the authority the
 * draw ends within the push, while on a client it waits until a message lists the cards. The
 * machine, the bottom state and the draw write to one shared journal, so the order of events can
 * be compared in a single list. The last test checks the stored form of a draw in both of its
 * versions.
 */
#include "common/command/movingcard.h"
#include "common/state/playstatefixture.h"
#include "common/state/stackbalance.h"
#include "common/state/storedstate.h"

#include "common/client/displayaction.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_introducecard.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/node/eplayarea.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/state/drawcardstate.h"
#include "testsupport/assertions.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"
#include "testsupport/values.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The game layer's no-draw events: a full hand, an empty deck.
constexpr int32_t kHandFullEvent = 20143;
constexpr int32_t kDeckEmptyEvent = 20144;
constexpr int32_t kTextDisplayAction = 105;

// A turn that lets a player draw no more cards at once than its allowance.
class AllowanceTurn : public PlayPhaseTurn
{
public:
    // The default allowance of 100 is far above the five cards of the deck, so the turn limits a
    // draw only where a test lowers it. With an allowance of 1 and a count of 3 the answer is 1.
    int32_t canDrawCards(int32_t count, int32_t playerID) override { return std::min(count, mAllowance); }

    int32_t mAllowance = 100;
};

// A draw that answers the no-draw hooks as the game layer does and notes
// each no-draw message with its event.
class JournalDrawState : public DrawCardState
{
public:
    JournalDrawState(StateMachine* machine, Journal& journal) : DrawCardState(machine), mJournal(journal) {}

    // The number returned here is also the one the draw emits, which is why the journals below
    // pair "no draw 20144" with "emit 20144".
    int32_t getNoDrawEvent(bool limited) override { return limited ? kHandFullEvent : kDeckEmptyEvent; }
    void showNoDrawMessage(int32_t event) override { mJournal.push_back("no draw " + std::to_string(event)); }

private:
    // Held by reference, so the journal has to outlive the draw. The fixture declares its journal
    // ahead of the game for this.
    Journal& mJournal;
};

// Two players of a match in a phase, player 1 active and local, with a
// bottom state on the turn's scripted machine; this side is the authority
// of an online match unless the test says otherwise. Player 1's draw deck
// holds five cards.
class DrawCardTest : public ::testing::Test
{
protected:
    // The order matters: the players exist before one is made active, the turn and machine know
    // the game before states are pushed, and the definition is cached before cards are made from
    // its ID.
    void SetUp() override
    {
        registerTestFactories();
        setTestNetworkDefaults();
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        mGame.setMyPlayerID(1);
        mGame.setServerMode(true);
        mTurn = new AllowanceTurn;
        mTurn->setGame(&mGame);
        mTurn->setActivePlayer(mGame.getPlayer(1));
        mGame.setCurrentTurn(mTurn);
        mMachine = new ScriptedMachine(mJournal);
        mMachine->setGame(&mGame);
        mTurn->setCurrentStateMachine(mMachine);
        // A finished draw returns to this state, whose "restore bottom 0" entry marks the end of
        // the draw in the journal.
        mMachine->pushState(new BottomState(mMachine, mJournal));
        mArchetypeID = addDefinition();
        // The origin card is created but not moved to the deck, so it does not count among the
        // five cards that can be drawn.
        mOrigin = addMovingCard(&mGame, 1, mArchetypeID);
        for (int count = 0; count < 5; ++count)
            addMovingCard(&mGame, 1, mArchetypeID)->moveTo(deck(), kPlayAreaContainmentType);
        mGame.generalLog(true);
    }

    // The definition database is a singleton, so it is destroyed after each test to keep one
    // test's "Spark" from reaching the next.
    void TearDown() override { ArchetypeDB::destroyInstance(); }

    static int32_t addDefinition()
    {
        auto archetype = std::make_unique<Archetype>();
        auto data = std::make_unique<FormatSpecificData>();
        data->setProperty(Archetype::kSetKey, integerValue(1));
        data->setProperty(Archetype::kCardNumberKey, integerValue(1));
        data->setProperty(Archetype::kTitleKey, stringValue("Spark"));
        archetype->setFormatSpecificData(std::move(data));
        archetype->computeArchetypeID();
        EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.get()));
        // The cache was given the raw pointer, so the unique_ptr has to let go of it here;
        // otherwise the cached definition would be deleted on return.
        return archetype.release()->getArchetypeID();
    }

    PilePlayArea* deck() const { return mGame.getPlayer(1)->getPlayArea()->getDrawDeck(); }
    PilePlayArea* hand() const { return mGame.getPlayer(1)->getPlayArea()->getHand(); }

    // The order of the IDs counts: the tests treat index 0 as the top of the deck and as the first
    // card to have entered the hand.
    static IntegerList idsIn(PlayElement* pile)
    {
        CardList cards;
        pile->collectContainedCards(cards);
        IntegerList ids;
        for (const Card* card : cards)
            ids.push_back(card->getElementID());
        return ids;
    }

    // Player 1 draws the number from the pile of the code.
    bool startDraw(int32_t number, int32_t drawPosition = kDrawDeckPlayArea, int32_t playerID = 1)
    {
        // The map must be on the machine before the state is pushed, because the draw looks for
        // its parameters as it starts.
        auto* map = new ReturnValueMap;
        map->setIntegerValue(kPlayerReturn, playerID);
        map->setIntegerValue(kCardPlayedReturn, mOrigin->getElementID());
        map->setIntegerValue(kNumShownReturn, number);
        map->setIntegerValue(kDrawPositionReturn, drawPosition);
        mMachine->pushReturnValueMap(map);
        // Use this pointer only while the draw is waiting, as in the client tests. On the
        // authority the state has already left the stack when startDraw returns.
        mDraw = new JournalDrawState(mMachine, mJournal);
        return mMachine->pushState(mDraw);
    }

    // The count the finished draw handed down.
    int32_t takeCardsDrawn()
    {
        // Popping the map passes it to the caller, so the unique_ptr frees it. A missing map or
        // key gives -1, which cannot be mistaken for a real count of 0.
        const std::unique_ptr<ReturnValueMap> result(mMachine->popReturnValueMap());
        EXPECT_NE(result, nullptr);
        return result && result->hasIntegerKey(kCardsDrawnReturn) ? result->getIntegerValue(kCardsDrawnReturn) : -1;
    }

    // The texts shown to the players since the last call, in order.
    std::vector<std::string> takeTexts()
    {
        std::vector<std::string> texts;
        // Actions of other types are deleted too, and the list is cleared afterwards so that no
        // deleted pointer stays in it. A second call therefore sees only texts shown after the
        // first.
        for (DisplayAction* action : mGame.getDisplayActions()) {
            if (action->getType() == kTextDisplayAction)
                texts.push_back(action->getArg(1).getValueAsString());
            delete action;
        }
        mGame.getDisplayActions().clear();
        return texts;
    }

    // The authority's draw messages queued for the player, as (map, list).
    std::vector<std::pair<IntIntMap, IntegerList>> takeDrawMessages(int32_t playerID, IntegerList* introduced = nullptr)
    {
        std::vector<std::pair<IntIntMap, IntegerList>> messages;
        // This empties the player's whole queue, including commands of other types, which are
        // dropped. The values are copied out before the command is freed at the end of each pass.
        while (GameCommand* command = mGame.popOutgoingCommand(playerID)) {
            const std::unique_ptr<GameCommand> owned(command);
            if (const auto* draw = dynamic_cast<GameCommand_StateSpecificMessage*>(command))
                messages.push_back({draw->getValue1()->getValueAsIntIntMap(), draw->getValue2()->getValueAsIntegerList()});
            else if (const auto* introduction = dynamic_cast<GameCommand_IntroduceCard*>(command); introduction && introduced)
                introduced->push_back(introduction->getIntroducedCardID());
        }
        return messages;
    }

    // Builds the card list as the draw text shows it. One card stands alone, two give "A, and B"
    // with the comma, and three give "A, B, and C".
    static std::string markup(const IntegerList& ids)
    {
        std::string text;
        for (size_t index = 0; index < ids.size(); ++index) {
            if (index > 0)
                text += index + 1 == ids.size() ? ", and " : ", ";
            text += "<cardtitle cardid=\"card|" + std::to_string(ids[index]) + "\">Spark</cardtitle>";
        }
        return text;
    }

    bool logHas(const std::string& line) { return mGame.generalLog().find(line) != std::string::npos; }

    // Members are destroyed in reverse order, so the game goes first, while the log directory and
    // the journal its states write to still exist.
    TemporaryLogDirectory mLogs;
    Journal mJournal;
    RulesTestGame mGame;
    AllowanceTurn* mTurn = nullptr;
    ScriptedMachine* mMachine = nullptr;
    int32_t mArchetypeID = 0;
    Card* mOrigin = nullptr;
    JournalDrawState* mDraw = nullptr;
};

// The authority of a match that is not standalone; player 2 waits for it.
using AuthorityDrawTest = DrawCardTest;

// A seat that is not the authority.
class ClientDrawTest : public DrawCardTest
{
protected:
    void SetUp() override
    {
        // The base setup makes this side the authority, so the flag can be cleared only after it
        // has run.
        DrawCardTest::SetUp();
        mGame.setServerMode(false);
    }

    // The authority's message as it arrives.
    bool receive(int32_t playerID, const ValueData* first, const ValueData* second)
    {
        // Goes through the command's own execute, as a network message does. Calling
        // stateSpecificMessage on the machine instead tests the refusal alone, without what the
        // game makes of it.
        GameCommand_StateSpecificMessage message(&mGame);
        message.setPlayerID(playerID);
        message.setValue1(first);
        message.setValue2(second);
        return message.execute();
    }

    static ValueData drawMap(int32_t asked, int32_t limited)
    {
        ValueData map;
        // The value has to be turned into a map before a reference to that map can be assigned
        // through. Key 0 holds the number asked for and key 1 the limit flag.
        map.ensureIntIntMap();
        map.getValueAsIntIntMap() = {{0, asked}, {1, limited}};
        return map;
    }
};

} // namespace

TEST_F(AuthorityDrawTest, TheAuthorityDrawsTheTopCardsAndTellsEverySeatWhichTheyAre)
{
    const StackBalance balance(*mMachine);
    const IntegerList pile = idsIn(deck());
    // Read before the draw, since the deck no longer holds these two cards afterwards.
    const IntegerList top{pile[0], pile[1]};

    EXPECT_TRUE(startDraw(2));

    // Drawn at once, to the bottom of the hand, in pile order, each followed
    // by the draw event.
    EXPECT_EQ(mMachine->getStateCount(), 1u);
    EXPECT_EQ(idsIn(hand()), top);
    EXPECT_EQ(idsIn(deck()), (IntegerList{pile.begin() + 2, pile.end()}));
    // Both cards asked for were there, so each pass emits a draw event and no no-draw event
    // follows.
    EXPECT_EQ(mJournal, (Journal{"emit 17", "emit 17", "restore bottom 0"}));
    EXPECT_EQ(takeCardsDrawn(), 2);
    IntegerList introduced;
    // Two cards asked for, not limited, then the drawn IDs in order. Both seats get the same
    // message, and player 1's queue also introduces the two cards.
    const std::vector<std::pair<IntIntMap, IntegerList>> told{{{{0, 2}, {1, 0}}, top}};
    EXPECT_EQ(takeDrawMessages(1, &introduced), told);
    EXPECT_EQ(introduced, top);
    EXPECT_EQ(takeDrawMessages(2), told);
    // The drawing player's text names the cards, while the text for the others gives only their
    // number.
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{"You draw " + markup(top) + ".",
                                                     mGame.getPlayerName(1) + " draws 2 cards."}));
}

TEST_F(AuthorityDrawTest, EveryPassWithoutACardEmitsTheNoDrawEvent)
{
    // Each row follows the passes of one draw. With one card in the pile and three asked for, the
    // first pass draws and the other two each give a message and an event. Asking for nothing
    // still gives one no-draw event, and the skip option drops the message but keeps the event. In
    // the third row the allowance is 2 but the pile holds 1, so the empty-deck event is used and
    // the limit flag stays 0.
    const struct {
        const char* name;
        int32_t pileSize;
        int32_t allowance;
        int32_t asked;
        bool skipMessages;
        bool limited;
        Journal journal;
        std::vector<std::string> othersText;
    } cases[] = {
        {"the pile runs out", 1, 100, 3, false, false,
         {"emit 17", "no draw 20144", "emit 20144", "no draw 20144", "emit 20144"}, {" draws 1 card."}},
        {"the turn allows one", 5, 1, 3, false, true,
         {"emit 17", "no draw 20143", "emit 20143", "no draw 20143", "emit 20143"}, {" draws 1 card."}},
        {"the pile, not the limit, cuts", 1, 2, 3, false, false,
         {"emit 17", "no draw 20144", "emit 20144", "no draw 20144", "emit 20144"}, {" draws 1 card."}},
        {"no messages asked for", 1, 100, 2, true, false, {"emit 17", "emit 20144"}, {" draws 1 card."}},
        {"an empty pile", 0, 100, 2, false, false,
         {"no draw 20144", "emit 20144", "no draw 20144", "emit 20144"}, {}},
        {"nothing asked", 5, 100, 0, false, false, {"no draw 20144", "emit 20144"}, {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        CardList cards;
        deck()->collectContainedCards(cards);
        // Moves the cards past the wanted size to the discard pile, so a size of 1 keeps only the
        // top card.
        for (size_t index = static_cast<size_t>(testCase.pileSize); index < cards.size(); ++index)
            cards[index]->moveTo(mGame.getPlayer(1)->getPlayArea()->getDiscardPile(), kPlayAreaContainmentType);
        mTurn->mAllowance = testCase.allowance;
        mGame.setGameOption("skipnodrawmsgs", testCase.skipMessages ? 1 : 0);
        mJournal.clear();
        const IntegerList pile = idsIn(deck());
        // The constant 1 stands in for the allowance, because no row draws more than one card. A
        // row expecting two or more cards would need a different formula here.
        const int32_t drawn = std::min({testCase.pileSize, testCase.asked, 1});

        startDraw(testCase.asked);

        // The draw is over once the bottom state is restored.
        Journal journal = testCase.journal;
        journal.push_back("restore bottom 0");
        EXPECT_EQ(mJournal, journal);
        EXPECT_EQ(takeCardsDrawn(), drawn);
        EXPECT_EQ(idsIn(hand()), (IntegerList{pile.begin(), pile.begin() + drawn}));
        const std::vector<std::pair<IntIntMap, IntegerList>> messages = takeDrawMessages(2);
        // One message is sent even when no card was drawn. The assertion stops the test before the
        // first element is read from an empty list.
        ASSERT_EQ(messages.size(), 1u);
        // The map carries the number first asked for, not the number drawn: one card drawn out of
        // three still reports 3.
        EXPECT_EQ(messages[0].first, (IntIntMap{{0, testCase.asked}, {1, testCase.limited ? 1 : 0}}));
        std::vector<std::string> texts;
        // A draw without cards shows no text at all. This check also keeps the rows with an empty
        // othersText from being indexed.
        if (drawn > 0)
            texts = {"You draw " + markup(idsIn(hand())) + ".", mGame.getPlayerName(1) + testCase.othersText[0]};
        EXPECT_EQ(takeTexts(), texts);
        // The next case starts from five cards in the deck and none in hand.
        CardList back;
        // Both piles are collected in full before the first move, so moving cards cannot disturb
        // the collecting. The deck may come back in another order, which is why each case reads
        // its IDs anew.
        hand()->collectContainedCards(back);
        mGame.getPlayer(1)->getPlayArea()->getDiscardPile()->collectContainedCards(back);
        for (Card* card : back)
            card->moveTo(deck(), kPlayAreaContainmentType);
        // Player 2's queue was emptied by the check above, but player 1's still holds this case's
        // commands, so it is emptied here.
        takeDrawMessages(1);
    }
}

TEST_F(AuthorityDrawTest, AStandaloneDrawFinishesWithoutWaitingAndOnlyTheLocalPlayerReads)
{
    // Server mode stays on from the setup; only this flag differs from the tests above, and it has
    // to be set before the draw starts.
    mGame.setStandaloneGame(true);
    const IntegerList top{idsIn(deck())[0]};
    const StackBalance balance(*mMachine);

    EXPECT_TRUE(startDraw(1));

    EXPECT_EQ(mMachine->getStateCount(), 1u);
    EXPECT_EQ(idsIn(hand()), top);
    EXPECT_EQ(takeCardsDrawn(), 1);
    // With no other seat to inform, nothing is queued for either player, and the text about player
    // 1 for the others is missing as well.
    EXPECT_EQ(mGame.peekOutgoingCommand(1), nullptr);
    EXPECT_EQ(mGame.peekOutgoingCommand(2), nullptr);
    EXPECT_EQ(takeTexts(), (std::vector<std::string>{"You draw " + markup(top) + "."}));
}

TEST_F(AuthorityDrawTest, WithoutThePlayerOrThePileTheDrawEndsAtOnce)
{
    // The match has only players 1 and 2, so 9 cannot be found. The second row names a real player
    // but a play area code that leads to no pile.
    const struct {
        int32_t playerID;
        int32_t drawPosition;
        const char* line;
    } cases[] = {
        {9, kDrawDeckPlayArea, "Couldn't get Player 9 in DrawCard!"},
        {1, kThisPlayArea, "Couldn't get Play Area 17 in DrawCard!"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.line);
        const StackBalance balance(*mMachine);
        EXPECT_TRUE(startDraw(2, testCase.drawPosition, testCase.playerID));
        EXPECT_EQ(mMachine->getStateCount(), 1u);
        // The draw still hands down a map with a count of 0, so whatever started it finds a result
        // even after a failure. No draw or no-draw event is emitted.
        EXPECT_EQ(takeCardsDrawn(), 0);
        EXPECT_TRUE(logHas(testCase.line));
        EXPECT_EQ(mJournal, Journal{"restore bottom 0"});
        mJournal.clear();
        EXPECT_EQ(mGame.peekOutgoingCommand(2), nullptr);
        EXPECT_TRUE(idsIn(hand()).empty());
    }
}

TEST_F(AuthorityDrawTest, ADrawNeedsEveryParameterOfItsMap)
{
    // Each round leaves out exactly one key and gives the others the value 1, so the assertion
    // that fires must name the missing key.
    for (int32_t missing : {kPlayerReturn, kCardPlayedReturn, kNumShownReturn, kDrawPositionReturn}) {
        SCOPED_TRACE(missing);
        auto* map = new ReturnValueMap;
        for (int32_t key : {kPlayerReturn, kCardPlayedReturn, kNumShownReturn, kDrawPositionReturn}) {
            if (key != missing)
                map->setIntegerValue(key, 1);
        }
        mMachine->pushReturnValueMap(map);
        const std::string expression = missing == kPlayerReturn       ? "rvm->hasIntegerKey(kPlayerReturn)"
                                       : missing == kCardPlayedReturn ? "rvm->hasIntegerKey(kCardPlayedReturn)"
                                       : missing == kNumShownReturn   ? "rvm->hasIntegerKey(kNumShownReturn)"
                                                                      : "rvm->hasIntegerKey(kDrawPositionReturn)";
        EXPECT_HV_ASSERT(mMachine->pushState(new DrawCardState(mMachine)), expression);
        // The failed assertion leaves the state and its map behind, so both are removed by hand
        // before the next round pushes its own.
        mMachine->discardTopState();
        delete mMachine->popReturnValueMap();
    }
}

TEST_F(ClientDrawTest, AClientDrawsExactlyTheListedCardsOnceTheAuthorityTellsIt)
{
    const StackBalance balance(*mMachine);
    const IntegerList pile = idsIn(deck());
    ASSERT_TRUE(startDraw(2));
    // The client's draw is still on top of the stack and has moved nothing: it knows how many
    // cards to draw but not which.
    EXPECT_EQ(mMachine->getCurrentState(), mDraw);
    EXPECT_EQ(mDraw->getStep(), DrawCardState::kDrawCardDrawCardState);
    EXPECT_EQ(idsIn(hand()), IntegerList{});
    EXPECT_TRUE(mJournal.empty());

    // Listed in another order than this seat's pile, and the draw limited.
    const ValueData map = drawMap(2, 1);
    const ValueData cards = integerListValue({pile[3], pile[1]});
    // The hand follows the order of the message, not that of the local pile. The limit flag is
    // set, but both cards asked for are listed, so no no-draw event follows.
    EXPECT_TRUE(receive(1, &map, &cards));

    EXPECT_EQ(idsIn(hand()), (IntegerList{pile[3], pile[1]}));
    EXPECT_EQ(mJournal, (Journal{"emit 17", "emit 17", "restore bottom 0"}));
    EXPECT_EQ(takeCardsDrawn(), 2);
    EXPECT_FALSE(mGame.isGameOver());
}

TEST_F(ClientDrawTest, AClientTakesNoDrawItCannotCarryOut)
{
    const IntegerList pile = idsIn(deck());
    const int32_t inHand = mOrigin->getElementID();
    // The origin card moves to the hand to serve as a card the game knows but that is not in the
    // deck. This sets it apart from the row with an ID no card has.
    mOrigin->moveTo(hand(), kPlayAreaContainmentType);
    const ValueData map = drawMap(2, 0);
    const ValueData noMap = integerValue(2);
    const ValueData top = integerListValue({pile[0], pile[1]});
    const struct {
        const char* name;
        int32_t playerID;
        const ValueData* first;
        ValueData second;
        const char* line;
    } cases[] = {
        {"another player's draw", 2, &map, integerListValue({pile[0]}),
         "DrawCardState got a draw for player 2, wanted player 1."},
        {"more cards than asked", 1, &map, integerListValue({pile[0], pile[1], pile[2]}),
         "refused the draw: more cards than asked for (3)"},
        {"a card from elsewhere", 1, &map, integerListValue({pile[0], inHand}),
         "refused the draw: a card that is not in the pile"},
        {"an unknown card", 1, &map, integerListValue({pile[0], 999999}),
         "refused the draw: a card that is not in the pile (999999)"},
        {"a card twice", 1, &map, integerListValue({pile[0], pile[0]}), "refused the draw: a card listed twice"},
        {"no map", 1, &noMap, integerListValue({pile[0]}), "refused the draw: the first value is no map of the draw"},
        {"no list", 1, &map, integerValue(pile[0]), "refused the draw: the second value is no list of cards"},
    };
    // One draw serves all the rows, so each refusal must leave it waiting and unchanged for the
    // next.
    ASSERT_TRUE(startDraw(2));
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const StackBalance balance(*mMachine);
        EXPECT_FALSE(mMachine->stateSpecificMessage(testCase.playerID, testCase.first, &testCase.second));
        EXPECT_TRUE(logHas(testCase.line));
        // Several rows start with pile[0], which could be drawn, yet the hand stays as it was: a
        // list is checked as a whole before a card moves.
        EXPECT_EQ(idsIn(hand()), IntegerList{inHand});
        // A refused list is not kept in the state either, so it cannot be drawn or stored later.
        EXPECT_FALSE(mDraw->getDrawnCards().isIntegerListValue());
    }
    // The authority's true word is still taken.
    EXPECT_TRUE(mMachine->stateSpecificMessage(1, &map, &top));
    EXPECT_EQ(takeCardsDrawn(), 2);
}

TEST_F(ClientDrawTest, ARefusedDrawFromTheNetworkIsAnErrorOfTheMatch)
{
    const IntegerList pile = idsIn(deck());
    ASSERT_TRUE(startDraw(1));
    const ValueData map = drawMap(1, 0);
    const ValueData cards = integerListValue({pile[0], pile[1]});

    // One card was asked for and two are listed. Coming through the command, the refusal also ends
    // the game and is written to the error log, unlike the direct calls in the test before.
    EXPECT_FALSE(receive(1, &map, &cards));

    EXPECT_TRUE(logHas("refused the draw: more cards than asked for (2)"));
    EXPECT_TRUE(mGame.isGameOver());
    EXPECT_NE(mLogs.read("hv_error.log").find("Game.cpp: 5524: "), std::string::npos);
    EXPECT_EQ(idsIn(hand()), IntegerList{});
}

// Class 365, version 2: after the base part the player, the origin card, the
// number asked, the pile's code, the step, the cards as a value, the next
// card, the limit flag and the cards drawn; version 1 ends before the last.
TEST_F(ClientDrawTest, ADrawStoresItsFieldsAfterTheBasePart)
{
    const int32_t cardID = idsIn(deck())[0];
    const DrawCardState fresh(mMachine);
    BinaryStream base;
    // The qualified call bypasses virtual dispatch and writes only the parent's part, so the
    // expected bytes follow the base format without spelling it out here.
    fresh.CancellableStateMachineState::convertComponentToData(base);
    const Bytes head = Bytes{0x2D, 0x16, 0x02} + bytesOf(base);
    const Bytes bytes = head + Bytes{0x01, 0x00, 0x03, 0x06, 0x02} + archiveBytes(integerListValue({cardID})) +
                        Bytes{0x01, 0x01, 0x01};

    bool read = false;
    Bytes rewritten;
    std::unique_ptr<DrawCardState> restored = readStoredState<DrawCardState>(mMachine, 365, bytes, read, &rewritten);
    ASSERT_TRUE(read);
    // Writing the restored state again must give the same bytes, which also covers fields without
    // a check of their own below, such as the origin card.
    EXPECT_EQ(rewritten, bytes);
    EXPECT_EQ(restored->getDrawingPlayerID(), 1);
    EXPECT_EQ(restored->getNumberToDraw(), 3);
    EXPECT_EQ(restored->getDrawPosition(), kDrawDeckPlayArea);
    EXPECT_EQ(restored->getStep(), DrawCardState::kDrawCardDrawCardState);
    EXPECT_EQ(restored->getDrawnCards().getValueAsIntegerList(), IntegerList{cardID});
    EXPECT_EQ(restored->getNextCard(), 1);
    EXPECT_TRUE(restored->isLimited());
    EXPECT_EQ(restored->getCardsDrawn(), 1);

    // Dropping the final byte removes the count of cards drawn, the field version 1 does not have.
    // Index 2 is the draw's version byte, and the base part starts right after it.
    Bytes versionOne{bytes.begin(), bytes.end() - 1};
    for (size_t position : {2u, 5u, 8u})
        versionOne[position] = 0x01;
    restored = readStoredState<DrawCardState>(mMachine, 365, versionOne, read);
    ASSERT_TRUE(read);
    // The missing count reads as 0, while the limit flag, now the last field, is still restored.
    EXPECT_EQ(restored->getCardsDrawn(), 0);
    EXPECT_TRUE(restored->isLimited());

    // The same shortened data still marked as version 2 must fail, since the version decides which
    // fields are expected, not the length of the data.
    readStoredState<DrawCardState>(mMachine, 365, Bytes{bytes.begin(), bytes.end() - 1}, read);
    EXPECT_FALSE(read);
}
