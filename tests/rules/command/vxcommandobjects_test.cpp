/*
 * Pins the stored form, the rebuilding and the announced events of the game's command objects. One
 * table pairs a class id with a builder and the bytes that the class's own fields must end the
 * stream with. Tests walk the table, build commands in the fixture's environment, archive them,
 * and compare the bytes or read them into a command made from the class id alone. The fixture
 * holds the game and environment they share, and its factories must be registered before anything
 * is created by id. A command built in that environment can be found in the game by its element
 * id.
 */
#include "effectfixture.h"
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/command/commandobject.h"
#include "rules/command/commandobjectfactories.h"
#include "rules/command/damagecard.h"
#include "rules/command/vxcommandobject_addkeyword.h"
#include "rules/command/vxcommandobject_begindamage.h"
#include "rules/command/vxcommandobject_changesystemtype.h"
#include "rules/command/vxcommandobject_changesystemtypedisplay.h"
#include "rules/command/vxcommandobject_changeturn.h"
#include "rules/command/vxcommandobject_createcard.h"
#include "rules/command/vxcommandobject_createqueuedcommand.h"
#include "rules/command/vxcommandobject_createtravelgroup.h"
#include "rules/command/vxcommandobject_createtravelgroupcard.h"
#include "rules/command/vxcommandobject_damagehull.h"
#include "rules/command/vxcommandobject_damageshield.h"
#include "rules/command/vxcommandobject_destroy.h"
#include "rules/command/vxcommandobject_displaystring.h"
#include "rules/command/vxcommandobject_emitsound.h"
#include "rules/command/vxcommandobject_enddamage.h"
#include "rules/command/vxcommandobject_endpatrol.h"
#include "rules/command/vxcommandobject_enterbattle.h"
#include "rules/command/vxcommandobject_generatedestiny.h"
#include "rules/command/vxcommandobject_giveedge.h"
#include "rules/command/vxcommandobject_infobox.h"
#include "rules/command/vxcommandobject_joinallfleets.h"
#include "rules/command/vxcommandobject_joinfleet.h"
#include "rules/command/vxcommandobject_losegame.h"
#include "rules/command/vxcommandobject_modifyproperty.h"
#include "rules/command/vxcommandobject_movetravelgroup.h"
#include "rules/command/vxcommandobject_removefromfleet.h"
#include "rules/command/vxcommandobject_reversedirection.h"
#include "rules/command/vxcommandobject_setaimode.h"
#include "rules/command/vxcommandobject_setpatrolpath.h"
#include "rules/command/vxcommandobject_setwarstate.h"
#include "rules/command/vxcommandobject_showcardeffect.h"
#include "rules/command/vxcommandobject_showobject.h"
#include "rules/command/vxcommandobject_skipbattlerounds.h"
#include "rules/command/vxcommandobject_switchjumplane.h"
#include "rules/command/vxcommandobject_takecontrol.h"
#include "rules/command/vxcommandobject_takeownership.h"
#include "rules/command/vxcommandobject_voterdrag.h"
#include "rules/command/vxcommandobject_waitfor.h"
#include "rules/command/vxcommandobject_withdraw.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgamefixture.h"
#include "testsupport/assertions.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/streambytes.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The stored form of a value: its headers, then tag and owning flag.
Bytes valueBytes(const ValueData& value)
{
    // A value nested in a command is expected with the same headers as a value archived alone, so
    // the table can append these bytes to those of the neighbouring fields.
    return archiveBytes(value);
}

// Makes a command from its class id through the factory, with no environment. The component stays
// owned by the first pointer until the cast has succeeded, so one that is not a command is
// destroyed here and the caller gets null.
std::unique_ptr<CommandObject> createCommand(int32_t classID)
{
    std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
    // The cast of a null pointer is null too, so both failures end in the same null result.
    auto* command = dynamic_cast<CommandObject*>(created.get());
    // Ownership is given up only after a successful cast. Without the release both pointers would
    // own the command and it would be deleted twice.
    if (command)
        created.release();
    return std::unique_ptr<CommandObject>(command);
}

// One class of the game's commands (the card creation has tests of its own): its name, its own fields set to values
// other than their defaults, and those fields' stored form, which ends the
// command's stream.
struct CommandClass {
    // The key the factory creates by, and the first number of the stream's header.
    int32_t classID;
    // Compared with both the class name and the command type name, and used as the trace label of
    // a failing entry.
    const char* name;
    // The second number of the header. The two damage steps have 4 because of their pause flag,
    // and the property change has 2.
    int32_t version;
    // Builds the command as a rule does, in an environment of the game.
    std::function<CommandObject*(EvaluationEnvironment*)> build;
    // Empty where the table pins no tail of its own; the tail check then compares two empty
    // ranges, and the round trip still covers the whole stream.
    Bytes fields;
};

// Returns a builder that creates the command in the given environment and then lets the setter
// fill in its fields. The caller owns the pointer the builder returns.
template <class Command>
std::function<CommandObject*(EvaluationEnvironment*)> built(std::function<void(Command&)> set = {})
{
    // The setter is captured by value, because the builder is called long after the argument of
    // this function is gone.
    return [set](EvaluationEnvironment* environment) {
        auto* command = new Command(environment);
        // Calling an empty std::function throws, so a class without fields to set skips the step.
        if (set)
            set(*command);
        return static_cast<CommandObject*>(command);
    };
}

// Builds the table at the first call and hands out the same vector at each later one, so iterators
// taken from two separate calls belong to one range.
const std::vector<CommandClass>& commandClasses()
{
    // Static, so that the builders can name the values without capturing them and still find them
    // alive when they run after this function has returned.
    static const ValueData kList = integerListValue({2, 5});
    static const ValueData kWait = [] {
        // A map with the one entry 0 to 4. It must be made a map before the reference to the map
        // is taken, and its entries are unique pointers, so it is filled in place.
        ValueData wait;
        wait.ensureIntValueMap();
        wait.getValueAsIntValueMap()[0] = std::make_unique<ValueData>(integerValue(4));
        return wait;
    }();
    // In the expected fields a small number stands as one byte, so node 7 is {7}, while larger or
    // negative ones such as 300 and -2 go through compactInteger. Text is its length, its
    // characters and a closing 0: "hi" gives 2, 'h', 'i', 0.
    static const std::vector<CommandClass> classes = {
        {20080, "VXCommandObject_AddKeyword", 3, [](EvaluationEnvironment* e) -> CommandObject* { return new VXCommandObject_AddKeyword(true, integerValue(12), e); }, {}},
        {20032, "VXCommandObject_BeginDamage", 4,
         built<VXCommandObject_BeginDamage>([](auto& c) { c.setDamageCardID(300); c.setNoPauses(true); }),
         compactInteger(300) + Bytes{1}},
        {20071, "VXCommandObject_ChangeSystemType", 3,
         [](EvaluationEnvironment* e) -> CommandObject* {
             // The new type is given to the constructor and the node is set afterwards, but the
             // stream holds them the other way round: first the node 7, then the value 9.
             auto* command = new VXCommandObject_ChangeSystemType(e, integerValue(9));
             command->setNodeID(7);
             return command;
         },
         Bytes{7} + valueBytes(integerValue(9))},
        {20072, "VXCommandObject_ChangeSystemTypeDisplay", 3,
         built<VXCommandObject_ChangeSystemTypeDisplay>([](auto& c) { c.setNodeID(7); c.setNewCardID(8); }),
         Bytes{7, 8}},
        {20094, "VXCommandObject_ChangeTurn", 3,
         built<VXCommandObject_ChangeTurn>([](auto& c) { c.setTurnNumber(6); }), Bytes{6}},
        {20093, "VXCommandObject_CreateQueuedCommand", 3,
         built<VXCommandObject_CreateQueuedCommand>([](auto& c) {
             // The parameters are stored ahead of the queued class id, so the tail is the list 2,
             // 5 followed by 20021.
             c.setParameters(kList);
             c.setQueuedClassID(20021);
         }),
         valueBytes(kList) + compactInteger(20021)},
        {20030, "VXCommandObject_CreateTravelGroup", 3, built<VXCommandObject_CreateTravelGroup>(), {}},
        {20097, "VXCommandObject_CreateTravelGroupCard", 3,
         built<VXCommandObject_CreateTravelGroupCard>([](auto& c) {
             // Each number differs from the others, so two fields stored in swapped order would
             // change the bytes. The tail must be 1, 2, 3, 4 and then "tg" as 2, 't', 'g', 0.
             c.setOriginID(1);
             c.setDestinationID(2);
             c.setDistance(3);
             c.setJumpFactor(4);
             c.setResultName("tg");
         }),
         Bytes{1, 2, 3, 4, 2, 't', 'g', 0}},
        {20034, "VXCommandObject_DamageHull", 3,
         built<VXCommandObject_DamageHull>([](auto& c) { c.setDamageCardID(5); }), Bytes{5}},
        {20033, "VXCommandObject_DamageShield", 3,
         built<VXCommandObject_DamageShield>([](auto& c) { c.setDamageCardID(5); }), Bytes{5}},
        {20046, "VXCommandObject_Destroy", 3, built<VXCommandObject_Destroy>(), {}},
        {20077, "VXCommandObject_DisplayString", 3,
         built<VXCommandObject_DisplayString>([](auto& c) { c.setText("hi"); }), Bytes{2, 'h', 'i', 0}},
        {20090, "VXCommandObject_EmitSound", 3,
         built<VXCommandObject_EmitSound>([](auto& c) { c.setSoundID(9); }), Bytes{9}},
        {20035, "VXCommandObject_EndDamage", 4,
         built<VXCommandObject_EndDamage>([](auto& c) { c.setDamageCardID(6); c.setNoPauses(true); }), Bytes{6, 1}},
        {20104, "VXCommandObject_EndPatrol", 3, built<VXCommandObject_EndPatrol>(), {}},
        {20069, "VXCommandObject_EnterBattle", 3, built<VXCommandObject_EnterBattle>(), {}},
        {20042, "VXCommandObject_GenerateDestiny", 3,
         built<VXCommandObject_GenerateDestiny>([](auto& c) { c.setAmount(-2); }), compactInteger(-2)},
        {20070, "VXCommandObject_GiveEdge", 3, built<VXCommandObject_GiveEdge>(), {}},
        {20088, "VXCommandObject_InfoBox", 3,
         built<VXCommandObject_InfoBox>([](auto& c) { c.setValue(kList); }), valueBytes(kList)},
        {20091, "VXCommandObject_JoinFleet", 3, built<VXCommandObject_JoinFleet>(), {}},
        {20096, "VXCommandObject_JoinAllFleets", 3, built<VXCommandObject_JoinAllFleets>(), {}},
        {20085, "VXCommandObject_LoseGame", 3,
         built<VXCommandObject_LoseGame>([](auto& c) { c.setLossType(20001); }), compactInteger(20001)},
        {20059, "VXCommandObject_ModifyProperty", 2,
         [](EvaluationEnvironment* e) -> CommandObject* {
             const ValueData two = integerValue(2);
             // The modifying action goes into a copy of the environment. Set on the shared one, it
             // would still be there for the commands built after this one.
             EvaluationEnvironment modifying;
             modifying.copyFrom(e);
             modifying.setCurrentAction(defineModifyingAction(555, 0));
             auto* command = new VXCommandObject_ModifyProperty(true, 40, &two, nullptr, &modifying);
             // The mapped modifier is what ends the stream, so the tail is the value 4 and not the
             // 2 given to the constructor.
             command->setMappedMod(integerValue(4));
             return command;
         },
         valueBytes(integerValue(4))},
        {20031, "VXCommandObject_MoveTravelGroup", 3,
         built<VXCommandObject_MoveTravelGroup>([](auto& c) { c.setTravelGroupID(11); }), Bytes{11}},
        {20073, "VXCommandObject_RemoveFromFleet", 3, built<VXCommandObject_RemoveFromFleet>(), {}},
        {20076, "VXCommandObject_ReverseDirection", 3, built<VXCommandObject_ReverseDirection>(), {}},
        {20098, "VXCommandObject_SetAIMode", 3,
         built<VXCommandObject_SetAIMode>([](auto& c) { c.setAIMode(1); }), Bytes{1}},
        {20103, "VXCommandObject_SetPatrolPath", 3,
         built<VXCommandObject_SetPatrolPath>([](auto& c) { c.setPatrolPath(kList); }), valueBytes(kList)},
        {20054, "VXCommandObject_SetWarState", 3,
         [](EvaluationEnvironment* e) -> CommandObject* { return new VXCommandObject_SetWarState(e, true); }, Bytes{1}},
        // Quick show, card 12, status 2, not the local player.
        {20075, "VXCommandObject_ShowCardEffect", 3,
         built<VXCommandObject_ShowCardEffect>([](auto& c) {
             c.setQuickShow(true);
             c.setShownCardID(12);
             c.setDeploymentStatus(2);
             c.setLocalPlayer(false);
         }),
         Bytes{1, 12, 2, 0}},
        {20089, "VXCommandObject_ShowObject", 3, built<VXCommandObject_ShowObject>(), {}},
        {20079, "VXCommandObject_SkipBattleRounds", 3,
         built<VXCommandObject_SkipBattleRounds>([](auto& c) { c.setRoundData(kList); }), valueBytes(kList)},
        {20099, "VXCommandObject_SwitchJumpLane", 3,
         built<VXCommandObject_SwitchJumpLane>([](auto& c) { c.setNodes(3, 4); }), Bytes{3, 4}},
        {20067, "VXCommandObject_TakeControl", 3,
         built<VXCommandObject_TakeControl>([](auto& c) { c.setModifierID(13); }), Bytes{13}},
        {20074, "VXCommandObject_TakeOwnership", 3, built<VXCommandObject_TakeOwnership>(), {}},
        {20095, "VXCommandObject_VoterDrag", 3,
         built<VXCommandObject_VoterDrag>([](auto& c) {
             // The entity id 14 takes one byte and is followed by the two categories, from before
             // to. They differ by one, which is enough to tell a swapped pair.
             c.setEntityID(14);
             c.setFromCategory(20002);
             c.setToCategory(20003);
         }),
         Bytes{14} + compactInteger(20002) + compactInteger(20003)},
        {20087, "VXCommandObject_WaitFor", 3,
         [](EvaluationEnvironment* e) -> CommandObject* { return new VXCommandObject_WaitFor(kWait, e); },
         valueBytes(kWait)},
        {20068, "VXCommandObject_Withdraw", 3, built<VXCommandObject_Withdraw>(), {}},
    };
    return classes;
}

// Replaces each occurrence of one byte sequence by another. The search starts over from the
// beginning after each replacement, so the new bytes must not lead to another match, and the
// sequence looked for must not be empty; either would keep the loop running for ever.
Bytes replaced(Bytes bytes, const Bytes& from, const Bytes& to)
{
    for (auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end()); at != bytes.end();
         at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end())) {
        // Erasing makes the found position invalid, so the one erase returns is used for the
        // insert. The insert may move the whole buffer, which is why the next search takes fresh
        // iterators.
        at = bytes.erase(at, at + static_cast<std::ptrdiff_t>(from.size()));
        bytes.insert(at, to.begin(), to.end());
    }
    return bytes;
}

// Gives each test a fresh game and an environment that points to it and to an origin card.
// Commands held by a test body are destroyed when the body ends, before the game they were built
// in.
class VXCommandObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A saved match rebuilds its cards as well as its commands.
        registerGameTestFactories();
        // Both registrations come before any creation by class id, since createCommand and the
        // rebuilding of a saved game find their classes through the factory.
        registerCommandObjectFactories();
        // A definition's id reads the account of the client, which creates
        // the network service.
        setTestNetworkDefaults();
        defineDamageCard();
        // The id that readBack hands to each command it fills.
        mGame.setGameID(4);
        // The game owns the card.
        auto* origin = new VXCard;
        // The card is added to the game before the environment names it as the origin, so commands
        // built later meet a card that is already in play.
        origin->addToGame(&mGame);
        mEnvironment.setGame(&mGame);
        mEnvironment.setOriginCard(origin);
    }

    // The command read back from the bytes of the written one; its element
    // id is given by the list it is stored in.
    std::unique_ptr<CommandObject> readBack(const CommandObject& written, const Bytes& bytes)
    {
        const int32_t classID = written.getClassID();
        auto command = createCommand(classID);
        // A command made by the factory has had no environment to take its game from, so the game,
        // its id and the element id are set by hand before the read.
        command->setGame(&mGame);
        command->setGameID(mGame.getGameID());
        command->setElementID(written.getElementID());
        BinaryStream stream;
        load(stream, bytes);
        EXPECT_TRUE(command->reconstructComponentFromData(stream));
        // The read must use up the stream exactly. Bytes left over would mean a field that is
        // written but not read back.
        EXPECT_EQ(stream.remaining(), 0);
        return command;
    }

    // Declared before the environment that points to it, and therefore destroyed after it.
    VXGame mGame;
    EvaluationEnvironment mEnvironment;
};

// Checks the header and the tail of each class against the table, then reads the stream and writes
// it again. The second write also covers the bytes between header and tail, which the table does
// not spell out: a field lost or misplaced by the read would change them.
TEST_F(VXCommandObjectTest, EveryClassIsStoredWithItsOwnFieldsAndReadsBackToTheSameBytes)
{
    // Guards the loop below, since an entry dropped from the table would otherwise go untested
    // without a failure.
    ASSERT_EQ(commandClasses().size(), 38u);
    for (const CommandClass& commandClass : commandClasses()) {
        SCOPED_TRACE(commandClass.name);
        auto created = createCommand(commandClass.classID);
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->getClassName(), commandClass.name);
        EXPECT_EQ(created->getCommandTypeName(), commandClass.name);
        // Owned by this turn of the loop, so the command is gone before the next class is built.
        std::unique_ptr<CommandObject> written(commandClass.build(&mEnvironment));
        EXPECT_EQ(written->getClassID(), commandClass.classID);
        EXPECT_EQ(written->getVersion(), commandClass.version);
        const Bytes bytes = archiveBytes(*written);
        const Bytes header = compactInteger(commandClass.classID) + compactInteger(commandClass.version);
        // Class id and version open the stream twice. For the turn change the stream begins with
        // 20094, 3, 20094, 3 in compact form.
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(2 * header.size())),
                  header + header);
        // Has to stop the test: with fewer bytes than expected fields the subtraction below would
        // point before the start of the stream.
        ASSERT_GE(bytes.size(), commandClass.fields.size());
        EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(commandClass.fields.size()), bytes.end()),
                  commandClass.fields);
        auto read = readBack(*written, bytes);
        // The element id was copied from the written command, so the two streams can be compared
        // whole.
        EXPECT_EQ(archiveBytes(*read), bytes);
        EXPECT_EQ(read->getCommandTypeName(), commandClass.name);
    }
}

// A match saved while commands wait is rebuilt with each of them, the card
// creation among them: the same class under the same element id, with the
// same fields.
TEST_F(VXCommandObjectTest, AGameSavedWithACommandOfEveryClassIsRebuiltWithIt)
{
    // Keeps the commands alive through the save and the comparison; the game is only asked for
    // them by element id.
    std::vector<std::unique_ptr<CommandObject>> waiting;
    for (const CommandClass& commandClass : commandClasses())
        waiting.emplace_back(commandClass.build(&mEnvironment));
    // Built apart from the table, which has no entry for it. The raw pointer serves to change the
    // flag before the list takes ownership in the next step.
    auto* creation = new VXCommandObject_CreateCard(damagecard::kArchetypeID, &mEnvironment);
    creation->setShowCreationMessage(false);
    waiting.emplace_back(creation);
    // The 38 classes of the table and the card creation.
    ASSERT_EQ(waiting.size(), 39u);

    BinaryStream saved;
    mGame.convertComponentToData(saved);
    const Bytes bytes = bytesOf(saved);
    // A second game, so that whatever is found in it below can only have come from the stream.
    VXGame rebuilt;
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(rebuilt.reconstructComponentFromData(stream));
    // The saved match must be read to its last byte; a command that read too little or too much
    // would shift all that follows it.
    EXPECT_FALSE(stream.hasMoreData());
    for (const std::unique_ptr<CommandObject>& command : waiting) {
        SCOPED_TRACE(command->getClassName());
        // The cast gives null both for an element that is not there and for one that is no
        // command, so one assertion covers the two.
        const auto* restored = dynamic_cast<const CommandObject*>(rebuilt.getPlayElement(command->getElementID()));
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(restored->getClassID(), command->getClassID());
        // Comparing the archives compares the stored fields of any class without a comparison
        // written for it.
        EXPECT_EQ(archiveBytes(*restored), archiveBytes(*command));
    }
}

// Commands straight from the factory have no environment. The destruction already carries 20142 as
// the event before it and 20123 as the event after it; the other classes carry 0 for both.
TEST_F(VXCommandObjectTest, OnlyTheDestructionAnnouncesItselfWhenDefaultConstructed)
{
    for (const CommandClass& commandClass : commandClasses()) {
        SCOPED_TRACE(commandClass.name);
        auto command = createCommand(commandClass.classID);
        const bool destroy = commandClass.classID == VXCommandObject_Destroy::kClassID;
        EXPECT_EQ(command->getEmittedPreEvent(), destroy ? 20142 : 0);
        EXPECT_EQ(command->getEmittedEvent(), destroy ? 20123 : 0);
    }
}

// Given an environment, more classes announce events than from the factory: the hull damage, 0 and
// 0 in the test above, has 20134 before and 20135 after. The war state also depends on the state
// it finds, so making peace while at peace announces nothing.
TEST_F(VXCommandObjectTest, TheEventsACommandAnnouncesWhenBuiltInAnEnvironment)
{
    EvaluationEnvironment& environment = mEnvironment;
    const struct {
        const char* name;
        // A function and not a ready command, so that each command is built when its turn comes
        // and is destroyed before the next one.
        std::function<CommandObject*()> build;
        int32_t preEvent;
        int32_t event;
    } cases[] = {
        {"begin damage", [&] { return new VXCommandObject_BeginDamage(&environment); }, 20131, 0},
        {"damage shield", [&] { return new VXCommandObject_DamageShield(&environment); }, 20132, 20133},
        {"damage hull", [&] { return new VXCommandObject_DamageHull(&environment); }, 20134, 20135},
        {"destroy", [&] { return new VXCommandObject_Destroy(&environment); }, 20142, 20123},
        {"lose game", [&] { return new VXCommandObject_LoseGame(&environment); }, 20189, 0},
        {"withdraw", [&] { return new VXCommandObject_Withdraw(&environment); }, 20108, 20109},
        // Without a galaxy the game is at peace.
        {"to war", [&] { return new VXCommandObject_SetWarState(&environment, true); }, 0, 20104},
        {"peace again", [&] { return new VXCommandObject_SetWarState(&environment, false); }, 0, 0},
        {"show object", [&] { return new VXCommandObject_ShowObject(&environment); }, 0, 0},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::unique_ptr<CommandObject> command(testCase.build());
        EXPECT_EQ(command->getEmittedPreEvent(), testCase.preEvent);
        EXPECT_EQ(command->getEmittedEvent(), testCase.event);
        // Building the command in the environment has entered it in the game: the lookup gives
        // this very object, not a copy.
        EXPECT_EQ(mGame.getPlayElement(command->getElementID()), command.get());
    }
}

// The damage steps added the pause flag in version 4: an older stream ends
// before it and reads with the flag off.
TEST_F(VXCommandObjectTest, TheDamageStepsReadTheirPauseFlagFromVersionFourOn)
{
    for (const int32_t classID : {VXCommandObject_BeginDamage::kClassID, VXCommandObject_EndDamage::kClassID}) {
        SCOPED_TRACE(classID);
        // The search result is used without a check for the end, so both damage steps must stay in
        // the table.
        const auto& commandClass =
            *std::find_if(commandClasses().begin(), commandClasses().end(),
                          [classID](const CommandClass& entry) { return entry.classID == classID; });
        std::unique_ptr<CommandObject> written(commandClass.build(&mEnvironment));
        const Bytes bytes = archiveBytes(*written);
        // Both table entries turn the flag on, so it is the last byte of the stream, the one taken
        // off below.
        ASSERT_EQ(bytes.back(), 1);
        auto fromCurrent = readBack(*written, bytes);
        // Makes the older stream out of the current one: the flag is cut off and each pair of
        // class id and version 4 becomes class id and version 3. Both headers change. Searching
        // for the pair leaves a 4 elsewhere in the stream alone.
        Bytes older = replaced(Bytes(bytes.begin(), bytes.end() - 1), compactInteger(classID) + compactInteger(4),
                               compactInteger(classID) + compactInteger(3));
        // readBack also expects the stream to be used up without an error, so a read of version 3
        // must not ask for the missing byte.
        auto fromOlder = readBack(*written, older);
        // The getter is reached through the two concrete classes. The second cast is to a
        // reference, so a command of a third class would throw instead of giving a wrong answer.
        const auto noPauses = [](const CommandObject& command) {
            if (const auto* begin = dynamic_cast<const VXCommandObject_BeginDamage*>(&command))
                return begin->isNoPauses();
            return dynamic_cast<const VXCommandObject_EndDamage&>(command).isNoPauses();
        };
        EXPECT_TRUE(noPauses(*fromCurrent));
        EXPECT_FALSE(noPauses(*fromOlder));
    }
}

// Reads a turn change that lacks its last byte, and then the complete stream with a sound command
// whose class id does not match the header.
TEST_F(VXCommandObjectTest, AShortStreamOrAnotherClassesStreamFailsTheRead)
{
    VXCommandObject_ChangeTurn written(&mEnvironment);
    const Bytes bytes = archiveBytes(written);
    for (const Bytes& broken : {Bytes(bytes.begin(), bytes.end() - 1), bytes}) {
        // The length tells the two cases apart: the full stream goes to the wrong class, the one
        // shorter by a byte to the right class.
        auto read = createCommand(broken.size() == bytes.size() ? VXCommandObject_EmitSound::kClassID
                                                                 : VXCommandObject_ChangeTurn::kClassID);
        // Prepared by hand because readBack expects the read to succeed, which is just what must
        // not happen here.
        read->setGame(&mGame);
        read->setGameID(mGame.getGameID());
        BinaryStream stream;
        load(stream, broken);
        EXPECT_HV_ASSERT(read->reconstructComponentFromData(stream), "false");
    }
}

// The information box, the shown object and the wait have no undo: no
// match takes one of them back, and asking for it stops at the assertion.
TEST_F(VXCommandObjectTest, TheDisplayCommandsWithoutUndoStopAtTheAssertion)
{
    for (const int32_t classID :
         {VXCommandObject_InfoBox::kClassID, VXCommandObject_ShowObject::kClassID, VXCommandObject_WaitFor::kClassID}) {
        SCOPED_TRACE(classID);
        auto command = createCommand(classID);
        EXPECT_HV_ASSERT(command->undoCommand(), "false");
    }
}

} // namespace
