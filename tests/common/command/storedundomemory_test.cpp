#include "commandfixture.h"

#include "common/command/commandobject_addattrmodfilter.h"
#include "common/command/commandobject_addgametext.h"
#include "common/command/commandobject_removekeyword.h"
#include "common/command/commandobject_removesuppresseffect.h"
#include "common/command/commandobject_suppressgametext.h"
#include "common/game/game.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Earlier builds wrote, from version 3 on, what some commands changed
// themselves, so that their undo took back only that. Such a stream is still
// read and its memory dropped: saved again, the command writes version 2
// without it, and its undo does what the undo of every seat does. Each case
// finds its change made already (by another command or by the game) before
// the command runs; the undo takes that change back too.

namespace {

using MemoryBytes = std::vector<uint8_t>;

class StoredUndoMemoryTest : public CommandTest, public ::testing::WithParamInterface<size_t>
{
public:
    // The command, built in the test's environment, after the change it
    // would make was made already.
    CommandObject* arrangeAndBuild(size_t caseIndex);
    // Whether the undo took back the change made before the command.
    bool changeBeforeUndone(size_t caseIndex) const;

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

    FilterRecordingCard* mFiltered = nullptr;
    // The filters share the rule's tree.
    std::unique_ptr<ValueData> mFilterTree;
    std::unique_ptr<CommandObject> mEarlier;
};

struct UndoMemoryCase {
    const char* name;
    int32_t classID;
    // The class id's two bytes, which every header of the command opens with.
    MemoryBytes classIDBytes;
    // What version 3 appended for a command that changed nothing itself.
    MemoryBytes memory;
};

constexpr int32_t kSuppressEffect = 4;
constexpr int32_t kKeyword = 12;

const UndoMemoryCase kUndoMemoryCases[] = {
    // Filters known, and the one this command added.
    {"attribute-modifier filter", CommandObject_AddAttrModFilter::kClassID, {0x2B, 0x0D}, {0x01, 0x01, 0x07}},
    {"inherited game text", CommandObject_AddGameText::kClassID, {0x21, 0x0E}, {0x00}},
    {"suppressed game text", CommandObject_SuppressGameText::kClassID, {0x27, 0x14}, {0x00}},
    {"removed suppress effect", CommandObject_RemoveSuppressEffect::kClassID, {0x2A, 0x0D}, {0x00}},
    {"removed keyword", CommandObject_RemoveKeyword::kClassID, {0x24, 0x0B}, {0x00}},
};

CommandObject* StoredUndoMemoryTest::arrangeAndBuild(size_t caseIndex)
{
    switch (caseIndex) {
    case 0: {
        // The origin card put a filter on the card before.
        mFiltered = new FilterRecordingCard;
        mFiltered->addCardToGameForPlayer(&mGame, 1);
        mEnvironment.setTarget(mFiltered);
        mFilterTree = treeOf(booleanValue(true));
        mEarlier = std::make_unique<CommandObject_AddAttrModFilter>(40, *mFilterTree, &mEnvironment);
        EXPECT_TRUE(run(*mEarlier));
        return new CommandObject_AddAttrModFilter(40, *mFilterTree, &mEnvironment);
    }
    case 1: {
        Archetype* definition = addDefinition(20, "Lender");
        definition->getFormatSpecificData()->addAction(addAction(9501, 6, 8));
        mEnvironment.setTarget(addCard(definition->getArchetypeID()));
        mEarlier = std::make_unique<CommandObject_AddGameText>(&mEnvironment);
        EXPECT_TRUE(run(*mEarlier));
        return new CommandObject_AddGameText(&mEnvironment);
    }
    case 2:
        mGame.suppressGameText(mCard);
        return new CommandObject_SuppressGameText(&mEnvironment);
    case 3:
        // The card has no such entry: the removal finds nothing to take.
        mEnvironment.setWillExpire(true);
        return new CommandObject_RemoveSuppressEffect(true, integerValue(kSuppressEffect), &mEnvironment);
    default:
        // Nor has it the keyword.
        return new CommandObject_RemoveKeyword(true, integerValue(kKeyword), &mEnvironment);
    }
}

bool StoredUndoMemoryTest::changeBeforeUndone(size_t caseIndex) const
{
    switch (caseIndex) {
    case 0:
        return mGame.getPlayElement(mFiltered->mFilterIDs.front()) == nullptr;
    case 1:
        return mOrigin->getInstalledActions().empty();
    case 2:
        return !mGame.isGameTextSuppressed(mCard);
    case 3: {
        ValueData effects;
        return mCard->getProperty(PlayElement::kSuppressEffectKey, effects) && effects.containsInteger(kSuppressEffect);
    }
    default: {
        ValueData keywords;
        return mCard->getProperty(Card::kKeywordsKey, keywords) && keywords.containsInteger(kKeyword);
    }
    }
}

std::string undoMemoryCaseName(const ::testing::TestParamInfo<size_t>& info)
{
    std::string name = kUndoMemoryCases[info.param].name;
    std::erase_if(name, [](char c) { return c == ' ' || c == '-'; });
    return name;
}

} // namespace

TEST_P(StoredUndoMemoryTest, AnOlderStreamWithUndoMemoryIsReadAndUndoesAsEverySeat)
{
    const size_t caseIndex = GetParam();
    const UndoMemoryCase& memoryCase = kUndoMemoryCases[caseIndex];
    std::unique_ptr<CommandObject> command(arrangeAndBuild(caseIndex));
    ASSERT_TRUE(run(*command));

    // Each of the three headers: the class id and version 2; no memory.
    const MemoryBytes bytes = archiveBytes(*command);
    ASSERT_GT(bytes.size(), 9u);
    for (size_t header : {0u, 3u, 6u}) {
        EXPECT_EQ((MemoryBytes{bytes.begin() + header, bytes.begin() + header + 3}),
                  (MemoryBytes{memoryCase.classIDBytes[0], memoryCase.classIDBytes[1], 0x02}));
    }

    // The same command as an earlier build wrote it.
    MemoryBytes older = bytes;
    for (size_t position : {2u, 5u, 8u})
        older[position] = 0x03;
    older.insert(older.end(), memoryCase.memory.begin(), memoryCase.memory.end());
    std::unique_ptr<CommandObject> restored = readBack(memoryCase.classID, older);
    ASSERT_NE(restored, nullptr);
    // Saved again: version 2 and no memory (the read command has no element
    // id of its own, the same length written).
    const MemoryBytes rewritten = archiveBytes(*restored);
    EXPECT_EQ((MemoryBytes{rewritten.begin(), rewritten.begin() + 9}), (MemoryBytes{bytes.begin(), bytes.begin() + 9}));
    EXPECT_EQ(rewritten.size(), bytes.size());
    ASSERT_TRUE(restored->undoCommand());
    EXPECT_TRUE(changeBeforeUndone(caseIndex));
}

INSTANTIATE_TEST_SUITE_P(UndoMemory, StoredUndoMemoryTest,
                         ::testing::Values(size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{4}), undoMemoryCaseName);
