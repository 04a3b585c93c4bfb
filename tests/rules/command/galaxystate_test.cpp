/*
 * Checks the commands that change the state of the whole galaxy: war and peace, the edge and a
 * player's destiny. Each case first puts the galaxy or holder card into a known state, runs the
 * command through the fixture, and then looks at the card properties, the recorded events and
 * messages, and the display actions. The records in the fixture grow with every run, so cases
 * clear those they compare. Floating texts have to be read before takeShown empties the queue.
 */
#include "common/node/nodefactories.h"
#include "common/node/valuenode.h"
#include "effectfixture.h"
#include "rules/command/vxcommandobject_generatedestiny.h"
#include "rules/command/vxcommandobject_giveedge.h"
#include "rules/command/vxcommandobject_setwarstate.h"
#include "testsupport/assertions.h"
#include "testsupport/treevalue.h"

#include <string>
#include <vector>

namespace {

// The texts of the board's floating-text actions.
std::vector<std::string> floatingTexts(Game& game)
{
    // The rows from takeShown have -1 where a text was, so the words have to be taken from the
    // actions themselves while they are still queued.
    std::vector<std::string> texts;
    for (const DisplayAction* action : game.getDisplayActions()) {
        // Other actions may stand in the queue as well; for type 20019 the text is argument 1.
        if (action->getType() == 20019)
            texts.push_back(action->getArg(1).getValueAsString());
    }
    return texts;
}

} // namespace

// Adds a filter for the destiny rows to the common fixture; the tests share no other state of
// their own.
class GalaxyStateTest : public EffectTest
{
protected:
    // The seats whose destiny standing (display action 103 of the destiny
    // key) was shown, in their order.
    static std::vector<int32_t> destinyStandings(const std::vector<std::vector<int32_t>>& shown)
    {
        std::vector<int32_t> seats;
        for (const auto& action : shown) {
            // The length is checked first, so that the places read after it exist. A row of 103,
            // seat 1, the destiny key and any value yields 1; the value itself is not looked at.
            if (action.size() == 4 && action[0] == 103 && action[2] == VXCard::kDestinyKey)
                seats.push_back(action[1]);
        }
        return seats;
    }
};

TEST_F(GalaxyStateTest, WarAndPeaceAreSetAndToldByWhoDeclaredThem)
{
    struct Case {
        const char* name;
        bool atWarBefore, atWar;
        int32_t player;  // 0 none, 3 the neutral seat
        std::vector<std::string> record;
        std::string message;
    };
    // The event comes only with a change, so war while at war has none, but the message is sent
    // each time. Its id depends on who acts: a player gives 10171 for war and 10172 for peace,
    // while nobody or the neutral seat gives 10174 and 10173.
    const std::vector<Case> cases = {
        {"war by a player", false, true, 1,
         {"VXCommandObject_SetWarState", "e20104", "CommandObject_EmitTextMessage"}, "10171"},
        {"war while at war", true, true, 1, {"VXCommandObject_SetWarState", "CommandObject_EmitTextMessage"}, "10171"},
        {"war by nobody", false, true, 0,
         {"VXCommandObject_SetWarState", "e20104", "CommandObject_EmitTextMessage"}, "10174"},
        {"war by the neutral seat", false, true, 3,
         {"VXCommandObject_SetWarState", "e20104", "CommandObject_EmitTextMessage"}, "10174"},
        {"peace by a player", true, false, 1,
         {"VXCommandObject_SetWarState", "e20105", "CommandObject_EmitTextMessage"}, "10172"},
        {"peace while at peace", false, false, 0, {"VXCommandObject_SetWarState", "CommandObject_EmitTextMessage"},
         "10173"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Has to be set before the command is built, because the event it will emit can be read
        // from it before it runs and depends on the old state.
        mGalaxy->setProperty(VXCard::kAtWarKey, integerValue(entry.atWarBefore ? 1 : 0));
        mEnvironment.setPlayer(entry.player ? mGame.getPlayer(entry.player) : nullptr);
        auto* command = new VXCommandObject_SetWarState(&mEnvironment, entry.atWar);
        mRecord.clear();
        mMessages.clear();
        takeShown(mGame);
        run(command);
        EXPECT_EQ(mRecord, entry.record);
        EXPECT_EQ(mGalaxy->getIntegerProperty(VXCard::kAtWarKey), entry.atWar ? 1 : 0);
        // Stops the test if there is no message, since front needs one.
        ASSERT_EQ(mMessages.size(), 1u);
        // The fixture stores each text as its id followed by the location mark, so the first five
        // characters of "10171 #location#" are the id.
        EXPECT_EQ(mMessages.front().substr(0, 5), entry.message);
        const auto shown = takeShown(mGame);
        // Searched for rather than compared as a whole, because other actions may be shown too.
        // The row is expected even when the state did not change.
        EXPECT_NE(std::find(shown.begin(), shown.end(), std::vector<int32_t>{20031, entry.atWar ? 1 : 0}),
                  shown.end());
    }
}

TEST_F(GalaxyStateTest, AWarValueIsANumberOrAFlag)
{
    struct Case {
        ValueData value;
        bool atWar;
    };
    // With the galaxy at war, a value read as war changes nothing and gives event 0, while one
    // read as peace gives 20105. The event thus tells how the value was read. No command is run,
    // so the galaxy stays at war for every case.
    mGalaxy->setProperty(VXCard::kAtWarKey, integerValue(1));
    // A rule's expression is reduced to its value first.
    registerNodeFactories();
    ValueNode three;
    three.setValue(integerValue(3));
    const std::unique_ptr<ValueData> ruleValue = treeValueOf(three);
    // Any number but 0 is meant as war, tried here with 3; the text "war" is neither a number nor
    // a flag and counts as peace.
    for (const Case& entry : {Case{integerValue(3), true}, Case{integerValue(0), false}, Case{booleanValue(true), true},
                              Case{stringValue("war"), false}, Case{*ruleValue, true}}) {
        SCOPED_TRACE(entry.value.toString());
        std::unique_ptr<VXCommandObject_SetWarState> command(new VXCommandObject_SetWarState(&entry.value, &mEnvironment));
        EXPECT_EQ(command->getEmittedEvent(), entry.atWar ? 0 : 20105);
    }
    EXPECT_HV_ASSERT(VXCommandObject_SetWarState(nullptr, &mEnvironment), "warValue");
}

TEST_F(GalaxyStateTest, TheEdgeGoesToTheCardsOwner)
{
    VXCard* card = addTyped(2, VXCard::kShipType);
    // Owner and controller differ on purpose: seat 2 owns the ship and seat 1 controls it, so the
    // checks below show which of them counts.
    card->setProperty(VXCard::kControllerKey, integerValue(holderID(1)));
    mEnvironment.setTarget(card);
    run(new VXCommandObject_GiveEdge(&mEnvironment));
    // The galaxy card keeps the seat number of the edge player; the holder cards keep the places
    // in the turn order, counted from 0, so seat 2 comes first and seat 1 second.
    EXPECT_EQ(mGalaxy->getIntegerProperty(20701), 2);
    EXPECT_EQ(mGame.getPlayer(2)->getHolderCard()->getIntegerProperty(20812), 0);
    EXPECT_EQ(mGame.getPlayer(1)->getHolderCard()->getIntegerProperty(20812), 1);

    mEnvironment.setTarget(nullptr);
    mResults.clear();
    run(new VXCommandObject_GiveEdge(&mEnvironment));
    EXPECT_EQ(mResults, std::vector<bool>{false});
}

// A galaxy id that names no card: war and peace are still told and the
// turn order still starts with the edge player.
TEST_F(GalaxyStateTest, WithoutAGalaxyCardWarAndTheEdgeKeepNoState)
{
    mGame.setGalaxyID(0);
    mEnvironment.setPlayer(mGame.getPlayer(1));
    auto* war = new VXCommandObject_SetWarState(&mEnvironment, true);
    EXPECT_EQ(war->getEmittedEvent(), 20104) << "no galaxy is at peace";
    takeShown(mGame);
    run(war);
    EXPECT_EQ(mMessages.size(), 1u);
    const auto shown = takeShown(mGame);
    EXPECT_NE(std::find(shown.begin(), shown.end(), std::vector<int32_t>{20031, 1}), shown.end());

    mEnvironment.setTarget(addTyped(2, VXCard::kShipType));
    run(new VXCommandObject_GiveEdge(&mEnvironment));
    // Three results for two calls of run: the war command, the text message that follows it, and
    // the edge command. None of them fails for want of a galaxy card.
    EXPECT_EQ(mResults, (std::vector<bool>{true, true, true}));
    // The turn order is kept on the holder cards, which is why it can still be set.
    EXPECT_EQ(mGame.getPlayer(2)->getHolderCard()->getIntegerProperty(20812), 0);
    EXPECT_EQ(mGame.getPlayer(1)->getHolderCard()->getIntegerProperty(20812), 1);
}

TEST_F(GalaxyStateTest, DestinyIsAddedShownAndTold)
{
    VXCard* system = addTyped(0, VXCard::kNodeType);
    struct Case {
        int32_t amount;
        std::string text;  // empty: nothing shown or told
    };
    // The text carries its sign and a trailing blank. An amount of 3 is told as "+3 " in the
    // message and shown as "+3 Destiny!" over the origin; -2 lowers the 10 to 8.
    for (const Case& entry : {Case{3, "+3 "}, Case{0, ""}, Case{-2, "-2 "}}) {
        SCOPED_TRACE(entry.amount);
        Card* holder = mGame.getPlayer(1)->getHolderCard();
        // Back to 10 in each pass, so that the amounts do not add up over the cases.
        holder->setProperty(VXCard::kDestinyKey, integerValue(10));
        mEnvironment.setPlayer(mGame.getPlayer(1));
        mEnvironment.setOriginCard(system);
        auto* command = new VXCommandObject_GenerateDestiny(&mEnvironment);
        command->setAmount(entry.amount);
        mMessageParts.clear();
        takeShown(mGame);
        run(command);
        EXPECT_EQ(holder->getIntegerProperty(VXCard::kDestinyKey), 10 + entry.amount);
        const std::vector<std::string> texts = floatingTexts(mGame);
        const auto shown = takeShown(mGame);
        // The standings are refreshed whatever the amount.
        EXPECT_EQ(destinyStandings(shown), (std::vector<int32_t>{1, 2}));
        if (entry.text.empty()) {
            EXPECT_TRUE(texts.empty());
            EXPECT_TRUE(mMessageParts.empty());
            continue;
        }
        EXPECT_EQ(texts, std::vector<std::string>{entry.text + "Destiny!"});
        EXPECT_NE(std::find(shown.begin(), shown.end(), std::vector<int32_t>{20019, -1, system->getElementID(), 1, 1}),
                  shown.end());
        EXPECT_NE(std::find(shown.begin(), shown.end(), std::vector<int32_t>{95, 500, 20028}), shown.end());
        // Exactly one message must have run before its parts can be searched.
        ASSERT_EQ(mMessageParts.size(), 1u);
        EXPECT_NE(std::find(mMessageParts.front().begin(), mMessageParts.front().end(),
                            std::make_pair(std::string("#destiny#"), entry.text)),
                  mMessageParts.front().end());
    }
}

TEST_F(GalaxyStateTest, DestinyIsRefusedOrSilent)
{
    // Seat -1 is one that never took its seat and so has no holder card.
    struct Case {
        const char* name;
        int32_t player;
        bool origin, preventOrigin, cannotChange, fromGalaxy;
        bool result;
        int32_t destinyAfter;
        const char* line;
    };
    // Each refusal breaks one condition and leaves the destiny at 10 with a line in the log. The
    // last case succeeds, 10 + 4 = 14, and its null line means that none of the refusals may be
    // logged.
    const std::vector<Case> cases = {
        {"no player", 0, true, false, false, false, false, 10, "couldn't get player"},
        {"no origin", 1, false, false, false, false, false, 10, "couldn't get origin card"},
        {"origin prevents", 1, true, true, false, false, false, 10, "origin card has Prevent Destiny Generation Keyword"},
        {"destiny cannot change", 1, true, false, true, false, false, 10, "player has Destiny Cannont Change Keyword"},
        {"no holder card", -1, true, false, false, false, false, 10, "player has no holder card"},
        {"the neutral seat", 3, true, false, false, false, false, 10, "player is neutral player."},
        {"from the galaxy", 1, true, false, false, true, true, 14, nullptr},
    };
    // The environment is given a pointer to this player, so it is declared outside the loop and
    // outlives the command that uses it.
    VXPlayer seatless;
    startGeneralLog();
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Both seats are reset, since the neutral case watches seat 3's holder card and the others
        // seat 1's.
        for (const int32_t seat : {1, 3})
            mGame.getPlayer(seat)->getHolderCard()->setProperty(VXCard::kDestinyKey, integerValue(10));
        VXCard* origin = entry.fromGalaxy ? mGalaxy : addTyped(0, VXCard::kNodeType);
        if (entry.preventOrigin)
            origin->addKeyword(20106);
        // Without a seated player there is no holder card to watch, so seat 1's is checked to have
        // stayed the same.
        Card* holder = mGame.getPlayer(entry.player > 0 ? entry.player : 1)->getHolderCard();
        // The holder card is shared by the cases, so this keyword is taken off again at the end of
        // the pass. The origin that prevents destiny is a new card each time and needs no such
        // step.
        if (entry.cannotChange)
            holder->addKeyword(20102);
        Player* player = entry.player > 0 ? mGame.getPlayer(entry.player) : nullptr;
        mEnvironment.setPlayer(entry.player < 0 ? &seatless : player);
        mEnvironment.setOriginCard(entry.origin ? origin : nullptr);
        auto* command = new VXCommandObject_GenerateDestiny(&mEnvironment);
        command->setAmount(4);
        mResults.clear();
        mMessageParts.clear();
        takeShown(mGame);
        // Drops what preparing the case logged, so that the lines searched below come from the
        // command.
        takeGeneralLog();
        run(command);
        // The first result is the command's own; those of follow-ups would come after it.
        EXPECT_EQ(mResults.front(), entry.result);
        EXPECT_EQ(holder->getIntegerProperty(VXCard::kDestinyKey), entry.destinyAfter);
        EXPECT_TRUE(floatingTexts(mGame).empty());
        // Destiny from the galaxy is shown nowhere but in the standings.
        EXPECT_EQ(destinyStandings(takeShown(mGame)),
                  (entry.fromGalaxy ? std::vector<int32_t>{1, 2} : std::vector<int32_t>{}));
        EXPECT_TRUE(mMessageParts.empty());
        // Each refusal logs its own line and no other.
        const std::string log = takeGeneralLog();
        for (const Case& other : cases) {
            if (other.line) {
                // The newlines on both sides make it match a whole line only. The last comparison
                // is of pointers, which works because both come from the same table: they are
                // equal only for the case being run.
                EXPECT_EQ(log.find("\n" + std::string(other.line) + "\n") != std::string::npos, other.line == entry.line)
                    << other.line;
            }
        }
        if (entry.cannotChange)
            holder->removeKeyword(20102);
    }
}
