/*
 * Runs the commands that add and remove keywords and tokens against a card, then checks the card's
 * properties, its grant records, the log and the display actions. The fixture makes a recording
 * card the target of the shared environment; a command built with true as its first argument acts
 * on that target, one built with false on the origin card. Keyword commands can be undone one
 * entry at a time, while token commands refuse an undo and keep their count. Steps within a test
 * share one card, so later expectations build on what earlier steps left behind.
 */
#include "commandfixture.h"

#include "common/command/commandobject_addkeyword.h"
#include "common/command/commandobject_addtoken.h"
#include "common/command/commandobject_removekeyword.h"
#include "common/command/commandobject_removetoken.h"
#include "common/game/playerplayarea.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int32_t kTokenKey = 90;

// A card that keeps a copy of its grant records where the test sees them.
class GrantRecordingCard : public Card
{
public:
    void addPair(int32_t first, int32_t second) override
    {
        Card::addPair(first, second);
        // Equal pairs are kept side by side, so granting the same pair twice leaves two records
        // that the tests can count.
        mGrants.emplace_back(first, second);
    }
    void removePair(int32_t first, int32_t second) override
    {
        Card::removePair(first, second);
        // Takes only the first equal record, so {g, g} becomes {g} and not an empty list.
        const auto found = std::find(mGrants.begin(), mGrants.end(), std::make_pair(first, second));
        // Removing a pair that was never granted leaves the list alone; erasing at end() would be
        // undefined.
        if (found != mGrants.end())
            mGrants.erase(found);
    }

    std::vector<std::pair<int32_t, int32_t>> mGrants;
};

class KeywordTokenCommandTest : public CommandTest
{
protected:
    void SetUp() override
    {
        // The base fixture prepares the origin card and the environment used below, so its set-up
        // has to come first.
        CommandTest::SetUp();
        mGrantingCard = new GrantRecordingCard;
        mGrantingCard->addCardToGameForPlayer(&mGame, 1);
        mGrantingCard->setArchetypeID(mOrigin->getArchetypeID());
        // Both pointers name the same object: mCard serves the helpers that take any card,
        // mGrantingCard gives access to mGrants.
        mCard = mGrantingCard;
        mEnvironment.setTarget(mCard);
    }

    IntegerList keywords() const
    {
        ValueData value;
        // A missing property reads as an empty list, so callers cannot tell it from a stored list
        // with no entries.
        if (!mCard->getProperty(Card::kKeywordsKey, value))
            return {};
        return value.getValueAsIntegerList();
    }

    GrantRecordingCard* mGrantingCard = nullptr;
};

} // namespace

TEST_F(KeywordTokenCommandTest, AddKeywordAddsAnEntryAndAGrantPerRun)
{
    CommandObject_AddKeyword command(true, integerValue(12), &mEnvironment);
    ASSERT_TRUE(run(command));
    ASSERT_TRUE(run(command));
    EXPECT_EQ(keywords(), (IntegerList{12, 12}));
    using Grants = std::vector<std::pair<int32_t, int32_t>>;
    // A grant pairs the element id of the origin card, as the source, with the keyword, although
    // the target card receives it.
    const std::pair<int32_t, int32_t> grant{mOrigin->getElementID(), 12};
    EXPECT_EQ(mGrantingCard->mGrants, (Grants{grant, grant}));
    // One undo takes one entry and one grant away.
    ASSERT_TRUE(command.undoCommand());
    EXPECT_EQ(keywords(), (IntegerList{12}));
    EXPECT_EQ(mGrantingCard->mGrants, (Grants{grant}));
    ASSERT_TRUE(command.undoCommand());
    EXPECT_EQ(keywords(), IntegerList{});
    EXPECT_EQ(mGrantingCard->mGrants, Grants{});

    // Keyword 0 is never added, yet its grant is recorded.
    CommandObject_AddKeyword zero(true, integerValue(0), &mEnvironment);
    ASSERT_TRUE(run(zero));
    EXPECT_EQ(keywords(), IntegerList{});
    EXPECT_EQ(mGrantingCard->mGrants, (Grants{{mOrigin->getElementID(), 0}}));

    // A text adds nothing and records no grant.
    CommandObject_AddKeyword text(true, stringValue("Flying"), &mEnvironment);
    ASSERT_TRUE(run(text));
    // The one record is the pair with keyword 0 from the step before, which was not undone; a
    // grant for the text would make it 2.
    EXPECT_EQ(mGrantingCard->mGrants.size(), 1u);

    // Built for the origin card, the command acts on the origin card.
    CommandObject_AddKeyword onOrigin(false, integerValue(4), &mEnvironment);
    ASSERT_TRUE(run(onOrigin));
    ValueData originKeywords;
    ASSERT_TRUE(mOrigin->getProperty(Card::kKeywordsKey, originKeywords));
    EXPECT_EQ(originKeywords.getValueAsIntegerList(), (IntegerList{4}));
}

TEST_F(KeywordTokenCommandTest, TheKeywordIsResolvedWhenTheCommandIsBuilt)
{
    std::unique_ptr<ValueData> tree = treeOf(integerValue(21));
    CommandObject_AddKeyword command(true, *tree, &mEnvironment);
    // The count is read before the run, so the constructor must have evaluated the tree.
    EXPECT_EQ(FixedValueNode::sEvaluations, 1);
    ASSERT_TRUE(run(command));
    EXPECT_EQ(keywords(), (IntegerList{21}));
}

TEST_F(KeywordTokenCommandTest, UndoingARemovalAddsTheKeywordAlsoWhereNoneWasRemoved)
{
    mCard->addKeyword(12);
    CommandObject_RemoveKeyword removing(true, integerValue(12), &mEnvironment);
    ASSERT_TRUE(run(removing));
    EXPECT_EQ(keywords(), IntegerList{});
    ASSERT_TRUE(removing.undoCommand());
    EXPECT_EQ(keywords(), (IntegerList{12}));

    // A keyword the card does not have: the removal changes nothing, and its
    // undo adds the keyword.
    CommandObject_RemoveKeyword absent(true, integerValue(30), &mEnvironment);
    // The run reports success although the card has no keyword 30, so the result does not tell
    // whether anything was removed.
    ASSERT_TRUE(run(absent));
    EXPECT_EQ(keywords(), (IntegerList{12}));
    ASSERT_TRUE(absent.undoCommand());
    EXPECT_EQ(keywords(), (IntegerList{12, 30}));

    // A restored command undoes as the one that ran.
    ASSERT_TRUE(run(removing));
    const std::vector<uint8_t> bytes = archiveBytes(removing);
    CommandObject_RemoveKeyword restored;
    restored.setGame(&mGame);
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(restored.reconstructComponentFromData(stream));
    // Nothing may be left over: the command has to read exactly the bytes it wrote.
    EXPECT_EQ(stream.remaining(), 0);
    ASSERT_TRUE(restored.undoCommand());
    EXPECT_EQ(keywords(), (IntegerList{30, 12}));
}

TEST_F(KeywordTokenCommandTest, KeywordCommandsNeedACard)
{
    // A play area is a valid target but not a card, so the commands fail at finding the card, not
    // at a null target.
    mEnvironment.setTarget(mPlayer->getPlayArea());
    struct Case {
        std::unique_ptr<CommandObject> command;
        bool undo;
        const char* logged;
    };
    Case cases[] = {
        {std::make_unique<CommandObject_AddKeyword>(true, integerValue(3), &mEnvironment), false,
         "CARD IS NULL IN COMMANDOBJECT_ADDKEYWORD"},
        {std::make_unique<CommandObject_AddKeyword>(true, integerValue(3), &mEnvironment), true, "couldn't get card!"},
        {std::make_unique<CommandObject_RemoveKeyword>(true, integerValue(3), &mEnvironment), false,
         "CARD IS NULL IIN COMMANDOBJECT_REMOVEKEYWORD!!"},
        {std::make_unique<CommandObject_RemoveKeyword>(true, integerValue(3), &mEnvironment), true,
         "Couldn't get card in CommandObject_RemoveKeyword.undo"},
    };
    for (Case& failing : cases) {
        mGame.generalLog(true);
        EXPECT_FALSE(failing.undo ? failing.command->undoCommand() : run(*failing.command));
        // The text is matched letter for letter within the log, so a change to a command's wording
        // has to be repeated in the table.
        EXPECT_NE(mGame.generalLog().find(failing.logged), std::string::npos) << failing.logged;
    }
}

TEST_F(KeywordTokenCommandTest, TokenCommandsChangeTheCountForGoodAndShowIt)
{
    struct Case {
        const char* name;
        bool add;
        int32_t count;
        ValueData tokens;
        int32_t stored;
        int32_t displayAction;
    };
    // Adding gives 3 + 2 = 5, and removing 5 from 3 is held at 0 instead of reaching -2. The text
    // "2" is not read as a number: it adds one token, 3 + 1 = 4.
    const Case cases[] = {
        {"Adding 2 to 3", true, 3, integerValue(2), 5, 116},
        {"Removing 5 from 3 stops at 0", false, 3, integerValue(5), 0, 117},
        {"Removing 1 from 3", false, 3, integerValue(1), 2, 117},
        {"A text counts as one token", true, 3, stringValue("2"), 4, 116},
    };
    for (const Case& tokenCase : cases) {
        mCard->setProperty(kTokenKey, integerValue(tokenCase.count));
        std::unique_ptr<TokenCommand> command;
        if (tokenCase.add)
            command = std::make_unique<CommandObject_AddToken>(true, kTokenKey, tokenCase.tokens, &mEnvironment);
        else
            command = std::make_unique<CommandObject_RemoveToken>(true, kTokenKey, tokenCase.tokens, &mEnvironment);
        EXPECT_FALSE(command->getWillExpire()) << tokenCase.name;
        EXPECT_EQ(command->getDuration(), 0) << tokenCase.name;
        EXPECT_EQ(command->getActingPlayer(), mPlayer);
        ASSERT_TRUE(run(*command)) << tokenCase.name;
        EXPECT_EQ(integerProperty(mCard, kTokenKey), tokenCase.stored) << tokenCase.name;
        // The display action carries the new count, not the change: removing 5 from 3 shows 0. The
        // value before it is 0 because the command was built from a property key and not from a
        // token type.
        EXPECT_EQ(takeDisplayActionsOf({116, 117}),
                  (std::vector<std::vector<int32_t>>{
                      {tokenCase.displayAction, kGameID, mCard->getElementID(), 0, tokenCase.stored}}))
            << tokenCase.name;
        // The undo reports failure and must leave the new count standing.
        EXPECT_FALSE(command->undoCommand()) << tokenCase.name;
        EXPECT_EQ(integerProperty(mCard, kTokenKey), tokenCase.stored) << tokenCase.name;
    }
}

TEST_F(KeywordTokenCommandTest, ATokenTypeCommandCountsUnderKeyZeroAndShowsItsType)
{
    // The cast picks the constructor that takes a token type; a plain integer would be taken as a
    // property key.
    CommandObject_AddToken command(true, static_cast<eTokenTypeID>(3), integerValue(2), &mEnvironment);
    EXPECT_EQ(command.getPropertyKey(), 0);
    ASSERT_TRUE(run(command));
    EXPECT_EQ(integerProperty(mCard, 0), 2);
    EXPECT_EQ(takeDisplayActionsOf({116, 117}),
              (std::vector<std::vector<int32_t>>{{116, kGameID, mCard->getElementID(), 3, 2}}));
}

TEST_F(KeywordTokenCommandTest, TokenCommandsNeedAPlayerAndACard)
{
    mEnvironment.setPlayer(nullptr);
    // Without a player the constructor itself asserts, so the player is set again before the next
    // commands are built.
    EXPECT_HV_ASSERT(CommandObject_AddToken(true, kTokenKey, integerValue(1), &mEnvironment), "mPlayer");
    mEnvironment.setPlayer(mPlayer);
    mEnvironment.setTarget(mPlayer->getPlayArea());
    CommandObject_RemoveToken onPile(true, kTokenKey, integerValue(1), &mEnvironment);
    // A target that is not a card makes the run return false without an assertion, unlike the null
    // target below.
    EXPECT_FALSE(run(onPile));
    mEnvironment.setTarget(nullptr);
    CommandObject_AddToken untargeted(true, kTokenKey, integerValue(1), &mEnvironment);
    EXPECT_HV_ASSERT(run(untargeted), "mTarget");
    EXPECT_TRUE(takeDisplayActionsOf({116, 117}).empty());
}
