/*
 * Pins the bytes in which commands are saved and proves that they can be read again. storedForms()
 * maps a class id to a builder and the expected header and fields; the main test builds each such
 * command, archives it, compares both ends of the bytes, then has a fresh object from
 * ComponentFactory read them and archives that again. Two further tests check that the ids in the
 * map are registered and that a reader stops at a stream of another class. A change to a class's
 * stored fields or version has to be matched in the map.
 */
#include "commandfixture.h"

#include "common/command/commandfactories.h"
#include "common/command/commandobject_addkeyword.h"
#include "common/command/commandobject_addtoken.h"
#include "common/command/commandobject_attach.h"
#include "common/command/commandobject_cancelcommand.h"
#include "common/command/commandobject_clone.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandobject_gameproperties.h"
#include "common/command/commandobject_introducecard.h"
#include "common/command/commandobject_kill.h"
#include "common/command/commandobject_modifyproperty.h"
#include "common/command/commandobject_pause.h"
#include "common/command/commandobject_prevent.h"
#include "common/command/commandobject_readycard.h"
#include "common/command/commandobject_removekeyword.h"
#include "common/command/commandobject_removeproperty.h"
#include "common/command/commandobject_reveal.h"
#include "common/command/commandobject_removetoken.h"
#include "common/command/commandobject_sendcardintroductions.h"
#include "common/command/commandobject_setproperty.h"
#include "common/command/commandobject_unreadycard.h"
#include "common/node/eplayarea.h"
#include "testsupport/streambytes.h"

#include <functional>
#include <map>
#include <set>

namespace {

using Bytes = std::vector<uint8_t>;

// A command of a registered class, built as a rule builds it, and its stored
// form: the class's header (class id and version), opening each level of the
// class chain, and the class's own fields after the command part.
struct StoredForm {
    // Returns a new command that the caller must own. It is a function and not a finished object
    // because a command needs the environment of the running test.
    std::function<CommandObject*(EvaluationEnvironment*)> build;
    Bytes header;
    // How many times the header is repeated at the start: with 3 levels, class 179 begins with
    // 0x23 0x0B 0x02 three times, nine bytes in all.
    int levels;
    Bytes fields;
};

// The constructor wants the address of a value, so the value needs a name; a temporary in the call
// would not do. The map uses this builder for class 345, and the last test uses it for its foreign
// stream.
CommandObject* buildSetProperty(EvaluationEnvironment* environment)
{
    const ValueData value = integerValue(6);
    return new CommandObject_SetProperty(40, &value, environment);
}

CommandObject* buildGameProperties(EvaluationEnvironment* environment)
{
    const ValueData value = integerValue(8);
    return new CommandObject_GameProperties(31, &value, environment);
}

CommandObject* buildPause(EvaluationEnvironment* environment)
{
    // 1500 does not fit one byte: it is stored as 0x2C 0x5D, that is 12 + 93 * 16.
    const ValueData value = integerValue(1500);
    return new CommandObject_Pause(&value, environment);
}

CommandObject* buildRemoveProperty(EvaluationEnvironment* environment)
{
    const ValueData keys = integerListValue({5, 7});
    return new CommandObject_RemoveProperty(true, &keys, environment);
}

// Value headers (class 22, version 4), then tag and owning flag.
const Bytes kIntegerValue{0x26, 0x01, 0x04, 0x02, 0x01};

const std::map<int32_t, StoredForm>& storedForms()
{
    // Numbers below 16 take one byte here. Larger ones put their low four bits in a first byte
    // with 0x20 set and the rest in a second one: class 178 gives 0x22 0x0B, since 2 + 11 * 16 =
    // 178, and property 90 gives 0x2A 0x05. The map is built on the first call and lives on, so
    // the returned reference and its iterators stay valid.
    static const std::map<int32_t, StoredForm> forms = {
        {178, {[](EvaluationEnvironment* e) { return new CommandObject(e); }, {0x22, 0x0B, 0x02}, 2, {}}},
        {179,
         {[](EvaluationEnvironment* e) { return new CommandObject_AddKeyword(true, integerValue(12), e); },
          {0x23, 0x0B, 0x02}, 3, kIntegerValue + Bytes{0x0C}}},
        {180,
         {[](EvaluationEnvironment* e) { return new CommandObject_RemoveKeyword(true, integerValue(12), e); },
          {0x24, 0x0B, 0x02}, 3, kIntegerValue + Bytes{0x0C}}},
        // Tokens 2, property 90, player 1, token type 0.
        {183,
         {[](EvaluationEnvironment* e) { return new CommandObject_AddToken(true, 90, integerValue(2), e); },
          {0x27, 0x0B, 0x02}, 3, kIntegerValue + Bytes{0x02, 0x2A, 0x05, 0x01, 0x00}}},
        {184,
         {[](EvaluationEnvironment* e) { return new CommandObject_RemoveToken(false, 90, integerValue(1), e); },
          {0x28, 0x0B, 0x02}, 3, kIntegerValue + Bytes{0x01, 0x2A, 0x05, 0x01, 0x00}}},
        {329, {[](EvaluationEnvironment* e) { return new CommandObject_DummyEvent(e); }, {0x29, 0x14, 0x02}, 3, {}}},
        // Property 31, value 8, no token command.
        {210, {buildGameProperties, {0x22, 0x0D, 0x02}, 3, Bytes{0x2F, 0x01} + kIntegerValue + Bytes{0x08, 0x00}}},
        // Property 40 and value 2; the modifier's id follows.
        {181,
         {[](EvaluationEnvironment* e) { return new CommandObject_ModifyProperty(true, 40, integerValue(2), e, true); },
          {0x25, 0x0B, 0x02}, 3, Bytes{0x28, 0x02} + kIntegerValue + Bytes{0x02}}},
        {382, {buildPause, {0x2E, 0x17, 0x02}, 3, kIntegerValue + Bytes{0x2C, 0x5D}}},
        // Key 777 and the readied flag, under four headers.
        {375,
         {[](EvaluationEnvironment* e) { return new CommandObject_ReadyCard(e); }, {0x27, 0x17, 0x02}, 4,
          Bytes{0x29, 0x30} + kIntegerValue + Bytes{0x01}}},
        {376,
         {[](EvaluationEnvironment* e) { return new CommandObject_UnreadyCard(e); }, {0x28, 0x17, 0x02}, 4,
          Bytes{0x29, 0x30} + kIntegerValue + Bytes{0x00}}},
        // The key list [5, 7].
        {373, {buildRemoveProperty, {0x25, 0x17, 0x02}, 3, Bytes{0x26, 0x01, 0x04, 0x06, 0x01, 0x02, 0x05, 0x07}}},
        {345, {buildSetProperty, {0x29, 0x15, 0x02}, 3, Bytes{0x28, 0x02} + kIntegerValue + Bytes{0x06}}},
        // Attach, cancel, prevent (value 4, property key 0), clone (no copy
        // yet), card introductions.
        {187, {[](EvaluationEnvironment* e) { return new CommandObject_Attach(e); }, {0x2B, 0x0B, 0x02}, 3, {}}},
        // No discard handed on yet, the acting player 1.
        {190, {[](EvaluationEnvironment* e) { return new CommandObject_Kill(e); }, {0x2E, 0x0B, 0x02}, 3, {0x00, 0x01}}},
        {186,
         {[](EvaluationEnvironment* e) { return new CommandObject_CancelCommand(e); }, {0x2A, 0x0B, 0x02}, 3, {}}},
        {198,
         {[](EvaluationEnvironment* e) { return new CommandObject_Prevent(0, integerValue(4), e); }, {0x26, 0x0C, 0x02}, 3,
          kIntegerValue + Bytes{0x04, 0x00}}},
        {315, {[](EvaluationEnvironment* e) { return new CommandObject_Clone(e); }, {0x2B, 0x13, 0x03}, 3, {0x00}}},
        {371, {[](EvaluationEnvironment* e) { return new CommandObject_IntroduceCard(e); }, {0x23, 0x17, 0x02}, 3, {}}},
        {222,
         {[](EvaluationEnvironment* e) {
              const ValueData value = integerValue(7);
              return new CommandObject_SendCardIntroductions(&value, e);
          },
          {0x2E, 0x0D, 0x03}, 3, {}}},
        // A reveal keeps everything in the command part.
        {208,
         {[](EvaluationEnvironment* e) { return new CommandObject_Reveal(kDrawDeckPlayArea, IntValueMap(), e); },
          {0x20, 0x0D, 0x03}, 3, {}}},
    };
    return forms;
}

// The registered classes whose commands the rules build with more than an
// environment: their stored forms are pinned by the tests of those rules.
const std::set<int32_t> kPinnedWithTheirRules{182, 193, 197, 201, 202, 203, 206, 207, 209, 211,
                                              212, 214, 217, 218, 219, 220, 221, 224, 225, 226,
                                              227, 276, 311, 319, 327, 328, 369};

using CommandRoundTripTest = CommandTest;

} // namespace

// Every class of the registry has its stored form pinned here or is one of
// the classes above.
TEST_F(CommandRoundTripTest, EveryRegisteredClassReadsBackToTheSameBytes)
{
    for (const auto& [classID, factory] : commandObjectClasses()) {
        SCOPED_TRACE(classID);
        // A pinned form wins over the set of exceptions. The 21 forms and the 27 ids of the set
        // make up the 48 registered classes, so a newly registered class fails here until it is
        // entered in one of them.
        const auto form = storedForms().find(classID);
        if (form == storedForms().end()) {
            EXPECT_TRUE(kPinnedWithTheirRules.contains(classID)) << "no stored form for class " << classID;
            continue;
        }
        std::unique_ptr<CommandObject> written(form->second.build(&mEnvironment));
        const Bytes bytes = archiveBytes(*written);
        Bytes headers;
        for (int level = 0; level < form->second.levels; ++level)
            headers = headers + form->second.header;
        ASSERT_GE(bytes.size(), headers.size());
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + headers.size()), headers);
        Bytes fields = form->second.fields;
        // The modifier's id is known only once the command has been built, so it cannot stand in
        // the map. It is the last field and is added here.
        if (const auto* modify = dynamic_cast<CommandObject_ModifyProperty*>(written.get()))
            fields = fields + compactInteger(modify->getAttributeModifierID());
        ASSERT_GE(bytes.size(), fields.size());
        // For a class without fields of its own this compares two empty ranges, and the headers
        // and the read-back below do the checking.
        EXPECT_EQ(Bytes(bytes.end() - fields.size(), bytes.end()), fields);

        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
        auto* read = dynamic_cast<CommandObject*>(created.get());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getClassID(), classID);
        // The factory leaves a command with no game and with element id 0, so both are supplied
        // before the stream is read, along with the written command's game id.
        read->setGame(&mGame);
        read->setGameID(written->getGameID());
        read->setElementID(written->getElementID());
        BinaryStream stream;
        load(stream, bytes);
        ASSERT_TRUE(read->reconstructComponentFromData(stream));
        // Bytes left over mean that a field was not read. A field read wrongly shows up in the
        // next comparison, where the copy is archived again.
        EXPECT_EQ(stream.remaining(), 0);
        EXPECT_EQ(archiveBytes(*read), bytes);
        EXPECT_EQ(read->getCommandTypeName(), written->getCommandTypeName());
    }
}

// The opposite direction to the test above, which walks the registry and so would not notice a
// form whose class is no longer registered.
TEST_F(CommandRoundTripTest, EveryClassOfTheseCommandsIsRegistered)
{
    std::vector<int32_t> registered;
    for (const auto& [classID, factory] : commandObjectClasses())
        registered.push_back(classID);
    for (const auto& [classID, form] : storedForms())
        EXPECT_NE(std::find(registered.begin(), registered.end(), classID), registered.end()) << classID;
}

TEST_F(CommandRoundTripTest, AReaderRefusesAnotherClassesStream)
{
    std::unique_ptr<CommandObject> written(buildSetProperty(&mEnvironment));
    BinaryStream stream;
    load(stream, archiveBytes(*written));
    CommandObject_Pause read;
    read.setGame(&mGame);
    // The header decides: the pause command wants class 382, meets 345 from the property command
    // and asserts instead of reading on.
    EXPECT_HV_ASSERT(read.reconstructComponentFromData(stream), "false");
    // rfind with position 0 can match only at the very start, so this message must be the first
    // thing in the log.
    EXPECT_EQ(mLogs.read("hv_error.log").rfind("Wanted classID 382, but got 345\n", 0), 0u);
}
