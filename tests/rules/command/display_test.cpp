/*
 * Runs the commands that put something on the players' displays or play a sound, and checks the
 * display actions they queue on the game. Each test puts an origin or target card into the
 * environment, runs a command and compares the rows that takeShown returns. A row holds the
 * action's type and then its arguments, with -1 in the place of a text, so texts are read
 * separately with firstTexts. That has to happen before takeShown, which leaves the queue empty
 * for the next command.
 */
#include "effectfixture.h"
#include "rules/command/vxcommandobject_displaystring.h"
#include "rules/command/vxcommandobject_emitsound.h"
#include "rules/command/vxcommandobject_infobox.h"
#include "rules/command/vxcommandobject_showcardeffect.h"
#include "rules/command/vxcommandobject_showobject.h"
#include "common/node/valuenode.h"
#include "testsupport/assertions.h"
#include "testsupport/treevalue.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Shown = std::vector<std::vector<int32_t>>;

// The text arguments of the game's first queued action.
std::vector<std::string> firstTexts(Game& game)
{
    // Looks at the front action alone, so the queue must hold at least one action when this is
    // called and the one of interest must come first.
    std::vector<std::string> texts;
    const DisplayAction* action = game.getDisplayActions().front();
    // Starts at 1, so argument 0 is never read; in the compared rows that place holds the action's
    // type. Arguments that are no text are skipped, so the result can be shorter than the argument
    // list.
    for (size_t index = 1; index < action->getNumArgs(); ++index) {
        if (action->getArg(index).isStringValue())
            texts.push_back(action->getArg(index).getValueAsString());
    }
    return texts;
}

} // namespace

class DisplayTest : public EffectTest
{
protected:
    void SetUp() override
    {
        // The base set-up creates the seats that the cards are added to, so it has to run first.
        EffectTest::SetUp();
        // The origin gets a title and the target gets none, which is how the floating text test
        // can tell a named card from "this card".
        mOrigin = addTyped(1, VXCard::kShipType, {{Card::kTitleKey, stringValue("Lancer")}});
        mTarget = addTyped(2, VXCard::kShipType);
        // Drops whatever the set-up queued, so that a test's first takeShown holds its own
        // actions.
        takeShown(mGame);
    }

    VXCard* mOrigin = nullptr;
    VXCard* mTarget = nullptr;
};

TEST_F(DisplayTest, AFloatingTextNamesItsCardTwiceAndKeepsTheReplacement)
{
    // The second pass makes the untitled target its own origin, so both #title# marks become "this
    // card".
    for (const bool withOrigin : {true, false}) {
        SCOPED_TRACE(withOrigin);
        mEnvironment.setOriginCard(withOrigin ? mOrigin : mTarget);
        mEnvironment.setTarget(mTarget);
        // Not handed to run, which would destroy the command before its text can be read back
        // below.
        auto* command = new VXCommandObject_DisplayString(&mEnvironment);
        command->setTarget(mTarget);
        command->setText("#title# hits, #title# wins");
        CommandResult result;
        EXPECT_TRUE(command->doCommand(result));
        const std::string expected = withOrigin ? "Lancer hits, Lancer wins" : "this card hits, this card wins";
        // Read before takeShown empties the queue; in the second pass the front action would
        // otherwise be missing.
        EXPECT_EQ(firstTexts(mGame), std::vector<std::string>{expected});
        // The replacement is written back into the command, so its text no longer holds the
        // #title# mark after it ran.
        EXPECT_EQ(command->getText(), expected);
        EXPECT_EQ(takeShown(mGame), (Shown{{20019, -1, mTarget->getElementID(), 1, 1}, {95, 500, 20028}}));
        delete command;
    }
    // Without a target nothing is shown.
    auto* untargeted = new VXCommandObject_DisplayString(&mEnvironment);
    untargeted->setText("x");
    run(untargeted);
    // The environment still carries mTarget from the loop, so an empty result shows that the
    // command goes by its own target and does not fall back to the environment's.
    EXPECT_TRUE(takeShown(mGame).empty());
}

TEST_F(DisplayTest, ASoundIsPlayedAndAValueThatIsNoNumberIsSoundZero)
{
    // A rule may name the sound by an expression, evaluated when the command is built.
    ValueNode soundNode;
    soundNode.setValue(integerValue(20064));
    const std::unique_ptr<ValueData> soundTree = treeValueOf(soundNode);
    // A plain number is used as it is, the text "deploy" still queues an action but with sound 0,
    // and the tree gives the 20064 it evaluates to.
    for (const auto& [value, sound] : {std::pair{integerValue(20024), 20024}, std::pair{stringValue("deploy"), 0},
                                       std::pair{*soundTree, 20064}}) {
        run(new VXCommandObject_EmitSound(&value, &mEnvironment));
        EXPECT_EQ(takeShown(mGame), (Shown{{101, sound}}));
    }
    // The assertion is raised by the constructor itself, so there is no command to run or free
    // here.
    EXPECT_HV_ASSERT(VXCommandObject_EmitSound(nullptr, &mEnvironment), "soundValue");
}

TEST_F(DisplayTest, ACardEffectIsShownWithTheOriginCardFirstForItsTime)
{
    struct Case {
        const char* name;
        bool quick, local;
        int32_t shownCard;  // 0: the target
        int32_t time;
    };
    // Quick gives 1000; without it the local player's effect gets 3000 and another player's 30000.
    // Quick together with local is not covered.
    const std::vector<Case> cases = {
        {"the local player's", false, true, 0, 3000},
        {"another player's", false, false, 0, 30000},
        {"quick", true, false, 77, 1000},
    };
    mEnvironment.setOriginCard(mOrigin);
    mEnvironment.setTarget(mTarget);
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        auto* command = new VXCommandObject_ShowCardEffect(&mEnvironment);
        command->setQuickShow(entry.quick);
        command->setLocalPlayer(entry.local);
        command->setShownCardID(entry.shownCard);
        command->setDeploymentStatus(2);
        run(command);
        // An id of 0 leaves the choice to the command, which then shows the target; 77 is passed
        // on as it is.
        const int32_t shownCard = entry.shownCard ? entry.shownCard : mTarget->getElementID();
        EXPECT_EQ(takeShown(mGame), (Shown{{20058, mOrigin->getElementID(), shownCard, mTarget->getElementID(), 2,
                                            10, entry.time, entry.local ? 1 : 0}}));
    }
    mEnvironment.setTarget(nullptr);
    // Removes the results of the three runs above, so that the single false is the run without a
    // target.
    mResults.clear();
    run(new VXCommandObject_ShowCardEffect(&mEnvironment));
    EXPECT_EQ(mResults, std::vector<bool>{false});
    EXPECT_TRUE(takeShown(mGame).empty());
}

TEST_F(DisplayTest, AnInfoBoxGoesToItsPlaceOrPositionAndIntoTheHistory)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, ValueData>> entries;
        std::vector<std::string> texts;
        Shown shown;
    };
    // Keys 0 and 1 are the position, 3 a text, 4 the id of a stored text, 6 the option, and 2 and
    // 7 a place name. A place name replaces the position: the row then ends in one -1 instead of
    // two numbers, and the 40 under key 0 is dropped. With neither, the position is 0, 0. Where
    // both names are texts, key 7 wins over key 2.
    const std::vector<Case> cases = {
        {"a position", {{0, integerValue(40)}, {1, integerValue(50)}, {3, stringValue("Hello")}, {6, integerValue(2)}},
         {"Hello", "", ""}, {{20070, -1, -1, -1, 2, 40, 50}}},
        {"no position", {{4, integerValue(10084)}}, {"", "10084 #location#", ""}, {{20070, -1, -1, -1, 0, 0, 0}}},
        {"a named place", {{0, integerValue(40)}, {2, stringValue("top")}}, {"", "", "", "top"}, {{20070, -1, -1, -1, 0, -1}}},
        {"the later place", {{2, stringValue("top")}, {7, stringValue("left")}}, {"", "", "", "left"},
         {{20070, -1, -1, -1, 0, -1}}},
        // Entries of another type than their key's are ignored.
        {"an option that is no number", {{6, stringValue("x")}}, {"", "", ""}, {{20070, -1, -1, -1, 0, 0, 0}}},
        {"a later place that is no text", {{2, stringValue("top")}, {7, integerValue(5)}}, {"", "", "", "top"},
         {{20070, -1, -1, -1, 0, -1}}},
    };
    constexpr int32_t kTurn = 4;
    mGame.setTurnNumber(kTurn);
    // The box must be the first action in the queue, because firstTexts reads no other.
    takeShown(mGame);
    std::vector<std::string> boxes;
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        ValueData value;
        // Makes the value a map before the entries go in; a value that is no map is refused when
        // the command runs, as the end of this test shows.
        value.ensureIntValueMap();
        for (const auto& [key, item] : entry.entries)
            value.setIntValueMapEntry(key, &item);
        // Boxes are compared with the history by their descriptions, taken here in the order of
        // the cases.
        value.describe(boxes.emplace_back());
        auto* command = new VXCommandObject_InfoBox(&mEnvironment);
        command->setValue(value);
        run(command);
        EXPECT_EQ(firstTexts(mGame), entry.texts);
        EXPECT_EQ(takeShown(mGame), entry.shown);
    }
    // Every box is kept, in order, under the turn it was shown in.
    const IntValueMap& history = mGame.getInfoBoxMessages().getValueAsIntValueMap();
    // The turn number stays at 4 through all the cases, so the history has a single key with every
    // box listed under it.
    ASSERT_EQ(history.size(), 1u);
    ASSERT_EQ(history.begin()->first, kTurn);
    std::vector<std::string> kept;
    for (const auto& box : history.begin()->second->getValueAsValueDataList())
        box->describe(kept.emplace_back());
    EXPECT_EQ(kept, boxes);
    auto* notAMap = new VXCommandObject_InfoBox(&mEnvironment);
    notAMap->setValue(integerValue(1));
    // setValue accepts the number without complaint; the check comes in doCommand. The command is
    // not passed to run, so it needs an owner of its own.
    std::unique_ptr<CommandObject> owned(notAMap);
    CommandResult result;
    EXPECT_HV_ASSERT(notAMap->doCommand(result), "this->mValue.isIntValueMapValue()");
}

TEST_F(DisplayTest, AStarSystemIsShownWithItsControllerAndFleets)
{
    VXCard* system = addTyped(0, VXCard::kNodeType,
                              {{300, stringValue("aldor.png")}, {4090, integerValue(12)}, {4091, integerValue(34)},
                               {24055, integerValue(1)}, {VXCard::kSystemTypeKey, integerValue(20003)}});
    mEnvironment.setTarget(system);
    takeShown(mGame);
    run(new VXCommandObject_ShowObject(&mEnvironment));
    // Showing the system also changes the card: property 24055, set above, is gone afterwards.
    EXPECT_FALSE(system->hasProperty(24055));
    // A system of nobody's is the neutral seat's.
    EXPECT_EQ(takeShown(mGame), (Shown{{20015, system->getElementID(), -1, -1, 12, 34, 20003},
                                       {20023, system->getElementID(), 3}}));

    system->setProperty(VXCard::kControllerKey, integerValue(holderID(2)));
    VXCard* ship = addOn(system, 2, define(++mNextNumber, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}}));
    // The ship is put into a new fleet at the system, and the fleet's id is what links the last
    // two rows expected below.
    const int32_t fleetID = mGame.addEnittyToNewFleet(ship, system, 2, true);
    takeShown(mGame);
    run(new VXCommandObject_ShowObject(&mEnvironment));
    // The order goes from the outside in: the system, its controller, the fleet with the system it
    // is at, then the ship with the fleet it belongs to.
    EXPECT_EQ(takeShown(mGame), (Shown{{20015, system->getElementID(), -1, -1, 12, 34, 20003},
                                       {20023, system->getElementID(), 2},
                                       {20008, fleetID, system->getElementID()},
                                       {20006, ship->getElementID(), fleetID}}));

    // A system without its position is not drawn at some default, nor is
    // anything posted for it.
    for (const int32_t missing : {4090, 4091}) {
        SCOPED_TRACE(missing);
        VXCard* unplaced = addTyped(0, VXCard::kNodeType,
                                    {{300, stringValue("aldor.png")}, {VXCard::kSystemTypeKey, integerValue(20003)}});
        // Sets the other coordinate, so that the assertion can come from the missing one alone.
        unplaced->setProperty(missing == 4090 ? 4091 : 4090, integerValue(12));
        mEnvironment.setTarget(unplaced);
        auto command = std::make_unique<VXCommandObject_ShowObject>(&mEnvironment);
        CommandResult result;
        // Adding the card may have queued actions of its own; they are dropped so that the empty
        // check below speaks for the command.
        takeShown(mGame);
        EXPECT_HV_ASSERT(command->doCommand(result), "mTypeID == kIntegerTypeID");
        EXPECT_TRUE(takeShown(mGame).empty());
    }
}

TEST_F(DisplayTest, AJumpLaneIsShownWithItsEndsAndDirection)
{
    // A lane card may carry no card type at all.
    for (const auto& [cardType, oneWay] : {std::pair{20033, 0}, std::pair{20033, 1}, std::pair{0, 1}}) {
        SCOPED_TRACE(cardType);
        VXCard* lane = addTyped(0, cardType,
                                {{VXCard::kOriginKey, integerValue(5)}, {VXCard::kDestinationKey, integerValue(6)},
                                 {VXCard::kDistanceKey, integerValue(3)}, {20638, integerValue(oneWay)}});
        mEnvironment.setTarget(lane);
        takeShown(mGame);
        run(new VXCommandObject_ShowObject(&mEnvironment));
        // The last place is 2 although the lane's distance is 3, so it is not a plain copy of that
        // property.
        Shown expected = {{20017, lane->getElementID(), 5, 6, 2}};
        // The direction row follows the lane row and is there for a one-way lane only; a lane open
        // both ways gets no row with 0.
        if (oneWay)
            expected.push_back({20018, lane->getElementID(), 1});
        EXPECT_EQ(takeShown(mGame), expected);
    }
}
