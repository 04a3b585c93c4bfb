#include "commandfixture.h"

#include "common/command/commandobject_addattrmodfilter.h"
#include "common/command/commandobject_addgametext.h"
#include "common/command/commandobject_removesuppresseffect.h"
#include "common/command/commandobject_suppressgametext.h"
#include "common/game/game.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

// Commands that remember what they changed, so that their undo takes back
// only that, keep the memory in their stream from version 3 on. Each case
// finds its change made already (by another command or by the game) before
// the command runs, so that the command itself changes nothing that its undo
// may take back.

namespace {

using MemoryBytes = std::vector<uint8_t>;

class StoredUndoMemoryTest : public CommandTest,
                             public ::testing::WithParamInterface<std::tuple<size_t, int32_t>>
{
public:
    // The command, built in the test's environment, after the change it
    // would make was made already.
    CommandObject* arrangeAndBuild(size_t caseIndex);
    // Whether the change made before the command is still there.
    bool changeBeforeKept(size_t caseIndex) const;

    // A fresh command of the class read from the bytes in this game.
    std::unique_ptr<CommandObject> readBack(int32_t classID, const MemoryBytes& bytes)
    {
        std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(classID));
        std::unique_ptr<CommandObject> read(dynamic_cast<CommandObject*>(created.release()));
        EXPECT_NE(read, nullptr);
        if (!read)
            return nullptr;
        read->setGame(&mGame);
        BinaryStream stream;
        load(stream, bytes);
        EXPECT_TRUE(read->reconstructComponentFromData(stream));
        EXPECT_EQ(stream.remaining(), 0);
        return read;
    }

    Card* mLender = nullptr;
    // The filters share the rule's tree.
    std::unique_ptr<ValueData> mFilterTree;
    std::unique_ptr<CommandObject> mEarlier;
};

struct UndoMemoryCase {
    const char* name;
    int32_t classID;
    // The class id's two bytes, which every header of the command opens with.
    MemoryBytes classIDBytes;
    // What version 3 appends for a command that changed nothing itself.
    MemoryBytes memory;
    // What it appends for a command read from version 2, which knows
    // nothing of its change.
    MemoryBytes memoryOfOlderStream;
};

const UndoMemoryCase kUndoMemoryCases[] = {
    // Filters known, and the one this command added.
    {"attribute-modifier filter", CommandObject_AddAttrModFilter::kClassID, {0x2B, 0x0D}, {0x01, 0x01},
     {0x00, 0x00}},
    {"inherited game text", CommandObject_AddGameText::kClassID, {0x21, 0x0E}, {0x00}, {0x01}},
    {"suppressed game text", CommandObject_SuppressGameText::kClassID, {0x27, 0x14}, {0x00}, {0x01}},
    {"removed suppress effect", CommandObject_RemoveSuppressEffect::kClassID, {0x2A, 0x0D}, {0x00}, {0x01}},
};

constexpr int32_t kSuppressEffect = 4;

CommandObject* StoredUndoMemoryTest::arrangeAndBuild(size_t caseIndex)
{
    switch (caseIndex) {
    case 0: {
        // The origin card put a filter on the card before.
        mEnvironment.setTarget(mCard);
        mFilterTree = treeOf(booleanValue(true));
        mEarlier = std::make_unique<CommandObject_AddAttrModFilter>(40, *mFilterTree, &mEnvironment);
        EXPECT_TRUE(run(*mEarlier));
        return new CommandObject_AddAttrModFilter(40, *mFilterTree, &mEnvironment);
    }
    case 1: {
        Archetype* definition = addDefinition(20, "Lender");
        definition->getFormatSpecificData()->addAction(addAction(9501, 6, 8));
        mLender = addCard(definition->getArchetypeID());
        mEnvironment.setTarget(mLender);
        mEarlier = std::make_unique<CommandObject_AddGameText>(&mEnvironment);
        EXPECT_TRUE(run(*mEarlier));
        return new CommandObject_AddGameText(&mEnvironment);
    }
    case 2:
        mGame.suppressGameText(mCard);
        return new CommandObject_SuppressGameText(&mEnvironment);
    default:
        // The card has no such entry: the removal finds nothing to take.
        mEnvironment.setWillExpire(true);
        return new CommandObject_RemoveSuppressEffect(true, integerValue(kSuppressEffect), &mEnvironment);
    }
}

bool StoredUndoMemoryTest::changeBeforeKept(size_t caseIndex) const
{
    switch (caseIndex) {
    case 0: {
        const auto& earlierFilters = dynamic_cast<CommandObject_AddAttrModFilter&>(*mEarlier).getAddedFilterIDs();
        return mGame.getPlayElement(earlierFilters->front()) != nullptr;
    }
    case 1:
        return mOrigin->hasInheritedActionsFrom(mLender->getInstanceData());
    case 2:
        return mGame.isGameTextSuppressed(mCard);
    default: {
        ValueData effects;
        return !mCard->getProperty(PlayElement::kSuppressEffectKey, effects) ||
               !effects.containsInteger(kSuppressEffect);
    }
    }
}

std::string undoMemoryCaseName(const ::testing::TestParamInfo<std::tuple<size_t, int32_t>>& info)
{
    std::string name = kUndoMemoryCases[std::get<0>(info.param)].name;
    std::erase_if(name, [](char c) { return c == ' ' || c == '-'; });
    return name + "Version" + std::to_string(std::get<1>(info.param));
}

} // namespace

TEST_P(StoredUndoMemoryTest, ACommandSavedAfterItRanUndoesOnlyWhatItChangedFromVersionThreeOn)
{
    const auto [caseIndex, version] = GetParam();
    const UndoMemoryCase& memoryCase = kUndoMemoryCases[caseIndex];
    std::unique_ptr<CommandObject> command(arrangeAndBuild(caseIndex));
    ASSERT_TRUE(run(*command));
    MemoryBytes memory = memoryCase.memory;
    if (auto* filterCommand = dynamic_cast<CommandObject_AddAttrModFilter*>(command.get())) {
        const MemoryBytes filterID = compactInteger(filterCommand->getAddedFilterIDs()->front());
        memory.insert(memory.end(), filterID.begin(), filterID.end());
    }

    // Each of the three headers: the class id and version 3; the memory last.
    MemoryBytes bytes = archiveBytes(*command);
    ASSERT_GT(bytes.size(), 9 + memory.size());
    for (size_t header : {0u, 3u, 6u}) {
        EXPECT_EQ((MemoryBytes{bytes.begin() + header, bytes.begin() + header + 3}),
                  (MemoryBytes{memoryCase.classIDBytes[0], memoryCase.classIDBytes[1], 0x03}));
    }
    EXPECT_EQ((MemoryBytes{bytes.end() - memory.size(), bytes.end()}), memory);

    // A version 2 stream holds no memory: such a command takes the change
    // for its own.
    if (version == 2) {
        bytes.resize(bytes.size() - memory.size());
        for (size_t position : {2u, 5u, 8u})
            bytes[position] = 0x02;
    }
    std::unique_ptr<CommandObject> restored = readBack(memoryCase.classID, bytes);
    ASSERT_NE(restored, nullptr);
    // Saved again, the command keeps what it knows.
    const MemoryBytes& kept = version == 3 ? memory : memoryCase.memoryOfOlderStream;
    const MemoryBytes rewritten = archiveBytes(*restored);
    ASSERT_GT(rewritten.size(), kept.size());
    EXPECT_EQ((MemoryBytes{rewritten.end() - kept.size(), rewritten.end()}), kept);
    ASSERT_TRUE(restored->undoCommand());
    EXPECT_EQ(changeBeforeKept(caseIndex), version == 3);
}

INSTANTIATE_TEST_SUITE_P(UndoMemory, StoredUndoMemoryTest,
                         ::testing::Combine(::testing::Values(size_t{0}, size_t{1}, size_t{2}, size_t{3}),
                                            ::testing::Values(3, 2)),
                         undoMemoryCaseName);
