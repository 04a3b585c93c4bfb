#include "duelmatch.h"
#include "stackbalance.h"

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/networking/game_command/gamecommand_valuelist.h"
#include "common/node/actionplaynode.h"
#include "common/node/nodekey.h"
#include "common/node/valuenode.h"
#include "common/state/alternatemultiactionstate.h"
#include "common/state/multiactionstate.h"
#include "common/state/pickliststate.h"
#include "common/state/revealstate.h"
#include "testsupport/streambytes.h"
#include "testsupport/treevalue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace duel;

namespace {

constexpr int32_t kSkirmishGameID = 15;
constexpr int32_t kSkirmishSeed = 7;
// The board lies under an element id of its own, so that a restored turn
// finds it again.
constexpr int32_t kBoardElementID = 90000;
// The duration of effects that last until the end of the turn.
constexpr int32_t kUntilEndOfTurn = 4;
constexpr int32_t kPowerProperty = 9505;
constexpr int32_t kRallyPower = 2;
constexpr int32_t kComboCharges = 2;
// The node keys of a pick list.
enum PickListNodeKey : int32_t {
    kPickActionKey = 2,
    kPickListKey = 28,
    kPickNotClosableKey = 43,
    kPickWaitTextKey = 44,
    kPickPropertyKey = 45,
    kPickNoAutoActionKey = 46,
    kPickLowerBoundKey = 47,
    kPickUpperBoundKey = 48,
};

enum SkirmishActionID : int32_t {
    kInsightActionID = 9341,
    kRallyActionID,
    kGraftActionID,
    kComboActionID,
    kRummageActionID,
    kStudyActionID,
    kScavengeActionID,
    kVolleyActionID,
    kParleyActionID,
    kScryActionID,
    kCensusActionID,
};


// The cards of the match know what they are when a saved game is read back:
// a class of their own, moved where the rules move them, whose attributes
// add up their modifiers.
class SkirmishCard : public DuelCard
{
public:
    static constexpr int32_t kClassID = 19941;

    int32_t getClassID() const override { return kClassID; }
    int32_t getAttributeValue(int32_t key, EvaluationEnvironment* environment) override
    {
        return calculateAttribute(environment, key, DuelCard::getAttributeValue(key, environment), 1);
    }
    bool moveHook(PlayElement* element, int32_t mode) override
    {
        moveTo(element, kPlayAreaContainmentType);
        return true;
    }
};

// The turn's play areas are the players' areas and the board.
class SkirmishTurn : public PlayerAreasTurn
{
public:
    int32_t getCurrentBroadPhaseID() const override { return kMainPhase; }
    bool getPlayAreas(PlayAreaList& playAreas) override
    {
        PlayerAreasTurn::getPlayAreas(playAreas);
        if (auto* board = dynamic_cast<PlayArea*>(getGame()->getPlayElement(kBoardElementID)))
            playAreas.push_back(board);
        return true;
    }
};

// The match's turn order: a turn is the active player's main phase. At its
// end the effects of the turn expire; a player whose opponent's units have
// all fallen (taken enough damage for a Bolt to kill) wins, otherwise the
// other player's turn begins.
class SkirmishMatch : public Match
{
public:
    GameTurn* createGameTurn() override { return new SkirmishTurn; }

    // Starts a turn of the player.
    void beginTurn(Player* player);
    void endTurn();

    PlayArea* board() const { return dynamic_cast<PlayArea*>(getPlayElement(kBoardElementID)); }
    Player* opponentOf(const Player* player) const { return getPlayer(3 - player->getPlayerID()); }

    bool allUnitsFallen(const Player* player)
    {
        CardList cards;
        board()->collectContainedCards(cards);
        for (Card* card : cards) {
            if (card->getPlayerID() == player->getPlayerID() && attribute(card, kKindProperty) == kUnitKind
                && attribute(card, kDamageProperty) < kBoltDamage)
                return false;
        }
        return true;
    }

    int32_t attribute(Card* card, int32_t key)
    {
        EvaluationEnvironment environment;
        environment.setGame(this);
        environment.setPlayer(card->getPlayer());
        return card->getAttributeValue(key, &environment);
    }
};

// The main phase of a turn, which the match's archive keeps; once the play
// window has closed, the turn is over.
class TurnPhaseState : public MainPhaseState
{
public:
    static constexpr int32_t kClassID = 19942;

    TurnPhaseState() = default;
    explicit TurnPhaseState(StateMachine* machine) : MainPhaseState(machine) {}

    int32_t getClassID() const override { return kClassID; }
    BinaryStream& convertComponentToData(BinaryStream& stream) const override
    {
        writeHeader(stream);
        return StateMachineState::convertComponentToData(stream);
    }
    bool reconstructComponentFromData(BinaryStream& stream) override
    {
        int32_t version = 0;
        return readHeader(stream, version) && StateMachineState::reconstructComponentFromData(stream);
    }
    bool restoreState() override
    {
        dynamic_cast<SkirmishMatch*>(getGame())->endTurn();
        return true;
    }
};

void SkirmishMatch::beginTurn(Player* player)
{
    getCurrentTurn()->setActivePlayer(player);
    StateMachine* machine = getCurrentTurn()->getCurrentStateMachine();
    machine->pushState(new TurnPhaseState(machine));
}

void SkirmishMatch::endTurn()
{
    expireCommands(kUntilEndOfTurn);
    Player* active = getCurrentTurn()->getActivePlayer();
    Player* opponent = opponentOf(active);
    if (allUnitsFallen(opponent)) {
        gameWonByPlayer(active->getPlayerID());
        return;
    }
    advanceTurn();
    beginTurn(opponent);
}

// One input of a player, through the game's entry points. A pick names its
// value as the card.
struct Input
{
    enum Kind { kPlay, kSelect, kUse, kPress, kPick };
    Kind kind;
    int32_t playerID;
    const char* card;
    int32_t value;
};

// The whole match: Ann (player 1) and Bo (player 2) take three turns.
//
// Ann: Insight draws two cards; Rally gives a unit +2 power until the end
// of the turn; Graft attaches itself to a unit; Combo sets off a chain whose
// first link lets Ann choose between charging the Combo and drawing a card,
// and whose second draws a card; the Bolt deals damage to a unit for
// charges. Bo: his Ward answers Insight; Rummage and Scavenge each discard a
// card of his draw deck at random, Study draws a card. Ann's two Bolts fell
// both of Bo's units, and Ann wins at the end of her second turn.
const std::vector<Input> kMatchInputs = {
    {Input::kPlay, 1, "Insight", 0},
    {Input::kUse, 2, "Ward", kWardActionID},
    {Input::kPress, 2, nullptr, 1},
    {Input::kPlay, 1, "Rally", 0},
    {Input::kSelect, 1, "Squire", 0},
    {Input::kPlay, 1, "Graft", 0},
    {Input::kSelect, 1, "Squire", 0},
    {Input::kPlay, 1, "Combo", 0},
    {Input::kPress, 1, nullptr, 1},
    {Input::kPress, 1, nullptr, 1},
    {Input::kPlay, 2, "Rummage", 0},
    {Input::kPlay, 2, "Study", 0},
    {Input::kPlay, 2, "Scavenge", 0},
    {Input::kPress, 2, nullptr, 1},
    {Input::kPlay, 1, "Bolt", 0},
    {Input::kSelect, 1, "Grunt 1", 0},
    {Input::kPlay, 1, "Bolt", 0},
    {Input::kSelect, 1, "Grunt 2", 0},
    {Input::kPress, 1, nullptr, 1},
};

// The whole match with one more spell of Ann's, played while its state
// waits for her: the inputs are played in the whole match's order after the
// one given, the spell's inputs before them.
std::vector<Input> matchWith(size_t after, const std::vector<Input>& spellInputs)
{
    std::vector<Input> inputs(kMatchInputs.begin(), kMatchInputs.begin() + after);
    inputs.insert(inputs.end(), spellInputs.begin(), spellInputs.end());
    inputs.insert(inputs.end(), kMatchInputs.begin() + after, kMatchInputs.end());
    return inputs;
}

class WholeGameTest : public ::testing::Test
{
protected:
    static constexpr int32_t kAnnAccount = 501;
    static constexpr int32_t kBoAccount = 502;

    void SetUp() override
    {
        registerTestFactories();
        ComponentFactory::registerPersistentClass<SkirmishCard>();
        ComponentFactory::registerPersistentClass<TurnPhaseState>();
        setTestNetworkDefaults();
        AccountRegistry::instance()->findOrCreate(kAnnAccount)->setName("Ann");
        AccountRegistry::instance()->findOrCreate(kBoAccount)->setName("Bo");
        defineCards();
    }

    void TearDown() override
    {
        AccountRegistry::instance()->remove(kAnnAccount);
        AccountRegistry::instance()->remove(kBoAccount);
        ArchetypeDB::destroyInstance();
        ActionDB::destroyInstance();
        RuleSetDB::destroyInstance();
        MessageDB::destroyInstance();
    }

    void defineCards()
    {
        mSpark = defineCard(20, "Spark", {});
        mGrunt = defineCard(21, "Grunt", {});
        mWard = defineCard(22, "Ward", {});
        mWardAction = wardAction();
        mBolt = defineCard(23, "Bolt", {boltAction()});

        auto* draw = drawNode(2);
        mInsight = defineCard(24, "Insight", {effectAction(kInsightActionID, draw)});

        auto* rally = new ActionNode;
        rally->setNodeTarget(kTarget1NodeTarget);
        rally->setPropertyKey(kPowerProperty);
        rally->setNodeValue(ActionNode::kModifyAttributeKeyword, integerValue(kRallyPower));
        Action* rallyAction = effectAction(kRallyActionID, rally);
        rallyAction->setTargetRuleSet(storedRuleSet(unitQuery()));
        rallyAction->setDuration(kUntilEndOfTurn);
        mRally = defineCard(25, "Rally", {rallyAction});

        auto* graft = new ActionNode;
        graft->setNodeTarget(kThisNodeTarget);
        graft->setNodeValue(ActionNode::kAttachKeyword, integerValue(1));
        Action* graftAction = effectAction(kGraftActionID, graft);
        graftAction->setTargetRuleSet(storedRuleSet(unitQuery()));
        mGraft = defineCard(26, "Graft", {graftAction});

        auto* charge = new ActionNode;
        charge->setNodeTarget(kThisNodeTarget);
        charge->setNodeValue(ActionNode::kAddTokenKeyword, tokens(kChargeProperty, kComboCharges));
        std::unique_ptr<ActionNode> drawOne(drawNode(1));
        ActionNode choice;
        choice.setNodeTarget(kCustomDialogNodeTarget);
        choice.setNodeValue(kValueDataListKey, treeList({charge, drawOne.get()}));
        choice.setNodeValue(kTargetTextKey, stringValue("Charge the Combo or draw a card."));
        choice.setNodeValue(kButton1TextKey, stringValue("yes"));
        choice.setNodeValue(kButton2TextKey, stringValue("draw"));
        delete charge;
        auto* combo = new ActionNode;
        combo->setNodeTarget(kChainedActionNodeTarget);
        combo->setNodeValue(kValueDataListKey, treeList({&choice, drawOne.get()}));
        mCombo = defineCard(27, "Combo", {effectAction(kComboActionID, combo)});

        mRummage = defineCard(28, "Rummage", {effectAction(kRummageActionID, randomDeckDiscard())});
        mStudy = defineCard(29, "Study", {effectAction(kStudyActionID, drawNode(1))});
        mScavenge = defineCard(30, "Scavenge", {effectAction(kScavengeActionID, randomDeckDiscard())});
        mSquire = defineCard(31, "Squire", {});
        mVolley = defineCard(32, "Volley", {effectAction(kVolleyActionID, volleyNode())});
        mParley = defineCard(33, "Parley", {effectAction(kParleyActionID, parleyNode())});
        mScry = defineCard(34, "Scry", {effectAction(kScryActionID, scryNode())});
        mCensus = defineCard(35, "Census", {effectAction(kCensusActionID, censusNode())});
    }

    // Census: Ann picks a kind of card from the kinds of the match's cards;
    // every card of the kind is shielded.
    ActionNode* censusNode()
    {
        ValueNode kindOfCard;
        kindOfCard.setProperty(kKindProperty);
        kindOfCard.setPlayArea(kTargetPlayArea);
        mTrees.push_back(treeValueOf(kindOfCard));
        const ValueData& kinds = *mTrees.back();
        auto* census = new ActionNode;
        census->setNodeTarget(kPickListNodeTarget);
        for (const auto& [key, value] : std::vector<std::pair<int32_t, ValueData>>{
                 {kPickLowerBoundKey, integerValue(1)},
                 {kPickUpperBoundKey, integerValue(1)},
                 {kTargetTextKey, stringValue("Name a kind.")},
                 {kPickWaitTextKey, stringValue("Waiting for a kind.")},
                 {kPickNotClosableKey, booleanValue(true)},
                 {kPickPropertyKey, integerValue(kKindProperty)},
                 {kPickListKey, kinds},
                 {kPickNoAutoActionKey, integerValue(0)},
             })
            census->setNodeValue(key, value);
        census->setNodeValue(kPickActionKey, shieldTree());
        return census;
    }

    // Scry: Ann sees her draw deck and may play a spell of it; closing the
    // dialog takes the Scry back.
    ActionPlayNode* scryNode()
    {
        std::unique_ptr<TargetQueryNode> spells(unitQuery());
        spells->setPropValue(kKindProperty, integerValue(kSpellKind));
        auto* scry = new ActionPlayNode;
        scry->setPlayAreaID(kDrawDeckPlayArea);
        scry->setNodeValue(1, *treeValueOf(*spells));
        return scry;
    }

    // A tree that shields the first target, kept by the test.
    const ValueData& shieldTree()
    {
        ActionNode shield;
        shield.setNodeTarget(kTarget1NodeTarget);
        shield.setNodeValue(ActionNode::kAddTokenKeyword, tokens(kShieldProperty, 1));
        mTrees.push_back(treeValueOf(shield));
        return *mTrees.back();
    }

    // The units as a tree, kept by the test.
    const ValueData& unitsTree()
    {
        std::unique_ptr<TargetQueryNode> units(unitQuery());
        mTrees.push_back(treeValueOf(*units));
        return *mTrees.back();
    }

    // Parley: Ann and Bo take turns naming a unit, the owner of the unit
    // named last going next, until one of them is done; naming builds no
    // commands.
    ActionNode* parleyNode()
    {
        ValueData targets;
        targets.ensureValueDataList();
        for (int32_t side = 0; side < 2; ++side)
            targets.getValueAsValueDataList().push_back(std::make_unique<ValueData>(unitsTree()));
        auto* parley = new ActionNode;
        parley->setNodeTarget(kAlternatePlayersNodeTarget);
        parley->setNodeValue(kCommandObjectKey, integerValue(MultiActionState::kDrawCommandType));
        parley->setNodeValue(kValidTargetsKey, targets);
        parley->setNodeValue(kTargetTextKey, stringValue("Name a unit."));
        parley->setNodeValue(kTextMessageKey, stringValue("Waiting for a name."));
        return parley;
    }

    // Volley: Ann shields two units of her choice, one after the other.
    ActionNode* volleyNode()
    {
        auto* volley = new ActionNode;
        volley->setNodeTarget(kMultiActionNodeTarget);
        volley->setNodeValue(kCommandObjectKey, integerValue(MultiActionState::kCustomCommandType));
        volley->setNodeValue(kCustomCommandsKey, shieldTree());
        volley->setNodeValue(kValidTargetsKey, unitsTree());
        volley->setNodeValue(kNumActionsKey, integerValue(2));
        volley->setNodeValue(kTargetTextKey, stringValue("Shield two units."));
        volley->setNodeValue(kValidateNumActionKey, booleanValue(false));
        return volley;
    }

    static ActionNode* drawNode(int32_t count)
    {
        auto* draw = new ActionNode;
        draw->setNodeTarget(kDrawDeckNodeTarget);
        draw->setNodeValue(kNumActionsKey, integerValue(count));
        return draw;
    }

    static ActionNode* randomDeckDiscard()
    {
        auto* discard = new ActionNode;
        discard->setNodeTarget(kDiscardPileNodeTarget);
        discard->setNodeValue(kDiscardKey, integerValue(kDrawDeckPlayArea));
        discard->setNodeValue(kNumActionsKey, integerValue(1));
        discard->setNodeValue(kRandomKey, booleanValue(true));
        return discard;
    }

    static TargetQueryNode* unitQuery()
    {
        auto* units = new TargetQueryNode;
        units->setPile(kTargetPlayArea);
        units->setPropValue(kKindProperty, integerValue(kUnitKind));
        return units;
    }

    static Action* effectAction(int32_t actionID, ExpressionTreeNode* effect)
    {
        Action* action = newAction(actionID);
        action->setRuleSet(storedRuleSet(effect));
        return action;
    }

    // A list of trees that own copies of the nodes; the trees stay with the
    // test.
    ValueData treeList(const std::vector<const ExpressionTreeNode*>& nodes)
    {
        ValueData list;
        list.ensureValueDataList();
        for (const ExpressionTreeNode* node : nodes) {
            mTrees.push_back(treeValueOf(*node));
            list.getValueAsValueDataList().push_back(std::make_unique<ValueData>(*mTrees.back()));
        }
        return list;
    }

    // The match set up and dealt, Ann's first turn begun. Ann holds her
    // spells, her Squire is in play and four Sparks wait in her deck; Bo
    // holds his three spells, his two Grunts and the Ward are in play and
    // six Sparks wait in his deck. Decks are not shuffled.
    std::unique_ptr<SkirmishMatch> newMatch()
    {
        auto match = std::make_unique<SkirmishMatch>();
        match->setGameID(kSkirmishGameID);
        match->setPlayerCount(2);
        match->setOrderedAccountIDs({kAnnAccount, kBoAccount});
        match->setPlayerOrderData({1, 2});
        match->setServerMode(true);
        match->setStandaloneGame(true);
        match->setGameOption("noshuffle", 1);
        EXPECT_TRUE(match->setup(kSkirmishSeed));
        EXPECT_TRUE(match->advanceTurn());
        auto* board = new PlayArea;
        board->addToGameWithID(match.get(), kBoardElementID);
        Player* ann = match->getPlayer(1);
        Player* bo = match->getPlayer(2);
        mCardIDs.clear();
        for (const auto& [spell, name] : {std::pair{mInsight, "Insight"}, std::pair{mRally, "Rally"},
                                          std::pair{mGraft, "Graft"}, std::pair{mCombo, "Combo"},
                                          std::pair{mBolt, "Bolt"}, std::pair{mVolley, "Volley"},
                                          std::pair{mParley, "Parley"}, std::pair{mScry, "Scry"},
                                          std::pair{mCensus, "Census"}})
            deal(*match, ann, spell, ann->getPlayArea()->getHand(), kSpellKind, name);
        match->getPlayElement(mCardIDs["Bolt"])->setProperty(kChargeProperty, integerValue(kStartingCharges));
        deal(*match, ann, mSquire, board, kUnitKind, "Squire");
        for (int32_t count = 0; count < 4; ++count)
            deal(*match, ann, mSpark, ann->getPlayArea()->getDrawDeck());
        for (const auto& [spell, name] :
             {std::pair{mRummage, "Rummage"}, std::pair{mStudy, "Study"}, std::pair{mScavenge, "Scavenge"}})
            deal(*match, bo, spell, bo->getPlayArea()->getHand(), kSpellKind, name);
        deal(*match, bo, mGrunt, board, kUnitKind, "Grunt 1");
        deal(*match, bo, mGrunt, board, kUnitKind, "Grunt 2");
        Card* ward = deal(*match, bo, mWard, board, kTrickKind, "Ward");
        ward->installAction(kAnyEvent, kMainPhase, ward, mWardAction, ward->getElementID());
        EXPECT_TRUE(match->addInstalledActionsFromCard(ward));
        for (int32_t count = 0; count < 6; ++count)
            deal(*match, bo, mSpark, bo->getPlayArea()->getDrawDeck());
        match->beginTurn(ann);
        return match;
    }

    // A card of the definition for the player, put into the element; cards
    // put on the board are in play. The inputs name a card by the name.
    Card* deal(SkirmishMatch& match, Player* player, const Archetype* definition, PlayElement* element,
               int32_t kind = kSpellKind, const std::string& name = "")
    {
        auto* card = new SkirmishCard;
        card->addCardToGameForPlayer(&match, player->getPlayerID());
        card->setArchetypeID(definition->getArchetypeID());
        card->setProperty(kKindProperty, integerValue(kind));
        card->moveTo(element, kPlayAreaContainmentType);
        card->setInPlay(element == match.board());
        if (!name.empty())
            mCardIDs[name] = card->getElementID();
        return card;
    }

    // Plays the inputs from first to last; each is taken.
    void play(SkirmishMatch& match, size_t first, size_t last, const std::vector<Input>& inputs = kMatchInputs)
    {
        for (size_t step = first; step < last; ++step) {
            const Input& input = inputs[step];
            const int32_t cardID = input.card && input.kind != Input::kPick ? mCardIDs.at(input.card) : 0;
            bool taken = false;
            switch (input.kind) {
            case Input::kPlay:
                taken = match.cardPlayed(input.playerID, cardID, false, false);
                break;
            case Input::kSelect:
                taken = match.cardSelected(input.playerID, cardID, false, false);
                break;
            case Input::kUse:
                taken = match.actionPlayed(input.playerID, cardID, input.value, false, false);
                break;
            case Input::kPress:
                taken = match.buttonPressed(input.playerID, input.value, false);
                break;
            case Input::kPick: {
                GameCommand_ValueList pick(&match);
                pick.setPlayerID(input.playerID);
                pick.setValues({input.card});
                taken = pick.execute();
                break;
            }
            }
            EXPECT_TRUE(taken) << "input " << step;
        }
    }

    // Everything the match's outcome shows: each pile and the board in
    // order, every card's holder and values, the win map, the end state and
    // the state stack of the turn.
    static std::string outcomeOf(SkirmishMatch& match)
    {
        std::ostringstream out;
        auto listCards = [&](const char* name, PlayElement* element) {
            CardList cards;
            element->collectContainedCards(cards);
            out << name << ":";
            for (const Card* card : cards)
                out << " " << card->getElementID();
            out << "\n";
        };
        for (Player* player : match.getPlayers()) {
            out << "player " << player->getPlayerID() << "\n";
            listCards(" hand", player->getPlayArea()->getHand());
            listCards(" deck", player->getPlayArea()->getDrawDeck());
            listCards(" discard", player->getPlayArea()->getDiscardPile());
        }
        listCards("board", match.board());
        CardList cards;
        match.collectAllCards(cards);
        for (Card* card : cards) {
            const PlayElement* holder = card->getContainingElement();
            out << "card " << card->getElementID() << " in " << (holder ? holder->getElementID() : 0);
            for (int32_t key : {kChargeProperty, kDamageProperty, kShieldProperty, kPowerProperty})
                out << " " << match.attribute(card, key);
            out << (card->isInPlay() ? " in play" : "") << "\n";
        }
        for (const auto& [accountID, result] : match.getWinMap())
            out << "account " << accountID << ": " << result << "\n";
        out << "over " << match.isGameOver() << ", ended " << match.isGameEnded() << ", turn "
            << match.getCurrentTurn()->getTurnNumber() << ", durations "
            << match.getCommandDurations()[kUntilEndOfTurn].size() << ", stacks "
            << StackDepths::of(*match.getCurrentTurn()->getCurrentStateMachine()) << "\n";
        return out.str();
    }

    void expectEveryBreakEndsAsUninterrupted(const std::vector<Input>& inputs);

    // After the inputs up to the one given, a state of the class waits on
    // the stack; at the end of the match the cards named are shielded.
    template <class State>
    void expectWaitingThenShielded(const std::vector<Input>& inputs, size_t waitingAfter,
                                    const std::vector<const char*>& shielded)
    {
        auto match = newMatch();
        play(*match, 0, waitingAfter, inputs);
        bool waiting = false;
        for (StateMachineState* state = match->getCurrentTurn()->getCurrentStateMachine()->getCurrentState(); state;
             state = state->getPreviousState())
            waiting = waiting || dynamic_cast<State*>(state);
        EXPECT_TRUE(waiting);
        play(*match, waitingAfter, inputs.size(), inputs);
        for (const char* name : shielded)
            EXPECT_EQ(match->attribute(dynamic_cast<Card*>(match->getPlayElement(mCardIDs[name])), kShieldProperty), 1)
                << name;
    }

    static std::vector<uint8_t> saved(SkirmishMatch& match)
    {
        BinaryStream stream;
        match.convertComponentToData(stream);
        return bytesOf(stream);
    }

    std::map<std::string, int32_t> mCardIDs;
    std::vector<std::unique_ptr<ValueData>> mTrees;
    const Archetype* mSpark = nullptr;
    const Archetype* mGrunt = nullptr;
    const Archetype* mWard = nullptr;
    Action* mWardAction = nullptr;
    const Archetype* mBolt = nullptr;
    const Archetype* mInsight = nullptr;
    const Archetype* mRally = nullptr;
    const Archetype* mGraft = nullptr;
    const Archetype* mCombo = nullptr;
    const Archetype* mRummage = nullptr;
    const Archetype* mStudy = nullptr;
    const Archetype* mScavenge = nullptr;
    const Archetype* mSquire = nullptr;
    const Archetype* mVolley = nullptr;
    const Archetype* mParley = nullptr;
    const Archetype* mScry = nullptr;
    const Archetype* mCensus = nullptr;
    TemporaryLogDirectory mLogs;
};

} // namespace

TEST_F(WholeGameTest, TheMatchIsPlayedToItsEnd)
{
    auto match = newMatch();
    Card* squire = dynamic_cast<Card*>(match->getPlayElement(mCardIDs["Squire"]));
    play(*match, 0, 5);
    // Rallied for the turn: the effect is kept until the turn ends.
    EXPECT_EQ(match->attribute(squire, kPowerProperty), kRallyPower);
    EXPECT_EQ(match->getCommandDurations()[kUntilEndOfTurn].size(), 1u);

    play(*match, 5, 10);
    EXPECT_EQ(match->getPlayElement(mCardIDs["Graft"])->getContainingElement(), squire);
    EXPECT_EQ(match->attribute(dynamic_cast<Card*>(match->getPlayElement(mCardIDs["Combo"])), kChargeProperty),
              kComboCharges);
    EXPECT_EQ(match->getPlayer(1)->getPlayArea()->getDrawDeck()->getContainedElements(kPlayAreaContainmentType).size(),
              1u);
    // Bo's turn: Ann's effects of the turn have expired.
    EXPECT_EQ(match->getCurrentTurn()->getActivePlayer(), match->getPlayer(2));
    EXPECT_EQ(match->attribute(squire, kPowerProperty), 0);
    EXPECT_TRUE(match->getCommandDurations()[kUntilEndOfTurn].empty());

    play(*match, 10, kMatchInputs.size());
    EXPECT_TRUE(match->isGameOver());
    EXPECT_EQ(match->getWinMap(), (std::map<int32_t, int32_t>{{kAnnAccount, 1}, {kBoAccount, -1}}));
    EXPECT_EQ(match->getCurrentTurn()->getTurnNumber(), 3);
    // Bo's draw deck lost two cards at random and one to his draw.
    EXPECT_EQ(match->getPlayer(2)->getPlayArea()->getDiscardPile()->getContainedElements(kPlayAreaContainmentType).size(),
              2u);
    // Only the phase and its environment are left on the last turn's stacks.
    EXPECT_EQ(StackDepths::of(*match->getCurrentTurn()->getCurrentStateMachine()), (StackDepths{1, 1, 0}));
}

// Saved after any input, read back into a fresh match and played on, the
// match ends as it does when played without a break.
void WholeGameTest::expectEveryBreakEndsAsUninterrupted(const std::vector<Input>& inputs)
{
    const size_t inputCount = inputs.size();
    std::string uninterrupted;
    {
        auto match = newMatch();
        play(*match, 0, inputCount, inputs);
        ASSERT_TRUE(match->isGameOver());
        uninterrupted = outcomeOf(*match);
    }
    for (size_t savedAfter = 1; savedAfter < inputCount; ++savedAfter) {
        SCOPED_TRACE("saved after input " + std::to_string(savedAfter));
        std::vector<uint8_t> bytes;
        std::string atTheBreak;
        {
            auto match = newMatch();
            play(*match, 0, savedAfter, inputs);
            bytes = saved(*match);
            atTheBreak = outcomeOf(*match);
        }
        SkirmishMatch restored;
        restored.setServerMode(true);
        BinaryStream stream;
        load(stream, bytes);
        ASSERT_TRUE(restored.reconstructComponentFromData(stream));
        EXPECT_EQ(outcomeOf(restored), atTheBreak);
        play(restored, savedAfter, inputCount, inputs);
        EXPECT_EQ(outcomeOf(restored), uninterrupted);
    }
}

TEST_F(WholeGameTest, AMatchSavedAfterAnyInputEndsAsAnUninterruptedOne)
{
    expectEveryBreakEndsAsUninterrupted(kMatchInputs);
}

// Saved while a multi-action waits for the next target, the restored state
// runs the trees of its restored command: the targets and the effect.
TEST_F(WholeGameTest, AMatchSavedWhileAMultiActionWaitsEndsAsAnUninterruptedOne)
{
    const std::vector<Input> inputs =
        matchWith(3, {{Input::kPlay, 1, "Volley", 0}, {Input::kSelect, 1, "Grunt 1", 0}, {Input::kSelect, 1, "Squire", 0}});
    expectEveryBreakEndsAsUninterrupted(inputs);
    expectWaitingThenShielded<MultiActionState>(inputs, 4, {"Grunt 1", "Squire"});
}

// The same for a multi-action whose players take turns: Ann names a Grunt,
// Bo the Squire, and Ann is done.
TEST_F(WholeGameTest, AMatchSavedWhileAnAlternateMultiActionWaitsEndsAsAnUninterruptedOne)
{
    const std::vector<Input> inputs = matchWith(3, {{Input::kPlay, 1, "Parley", 0},
                                                    {Input::kSelect, 1, "Grunt 2", 0},
                                                    {Input::kSelect, 2, "Squire", 0},
                                                    {Input::kPress, 1, nullptr, 1}});
    expectEveryBreakEndsAsUninterrupted(inputs);
    expectWaitingThenShielded<AlternateMultiActionState>(inputs, 5, {});
}

// The same for a reveal of a draw deck that waits for Ann's choice, which
// she closes.
TEST_F(WholeGameTest, AMatchSavedWhileARevealWaitsEndsAsAnUninterruptedOne)
{
    const std::vector<Input> inputs =
        matchWith(3, {{Input::kPlay, 1, "Scry", 0}, {Input::kPress, 1, nullptr, 1}});
    expectEveryBreakEndsAsUninterrupted(inputs);
    expectWaitingThenShielded<RevealState>(inputs, 4, {});
}

// The same for a pick list that waits for Ann's pick: the units are
// shielded.
TEST_F(WholeGameTest, AMatchSavedWhileAPickListWaitsEndsAsAnUninterruptedOne)
{
    const std::string units = std::to_string(kUnitKind);
    const std::vector<Input> inputs =
        matchWith(3, {{Input::kPlay, 1, "Census", 0}, {Input::kPick, 1, units.c_str(), 0}});
    expectEveryBreakEndsAsUninterrupted(inputs);
    expectWaitingThenShielded<PickListState>(inputs, 4, {"Squire", "Grunt 1", "Grunt 2"});
}
