/*
 * Checks the commands that draw, shuffle, reshuffle and reveal cards. Each test builds a command
 * from the fixture's environment and examines it from outside: the state it pushes, the return
 * value map it hands over, its preconditions or its archived bytes. Taking the map passes its
 * ownership to the caller, and a command archived afterwards stores it as missing. Tests that need
 * another player, turn or force setting change the shared environment or game before they build
 * the command.
 */
#include "pilecommandfixture.h"

#include "common/command/commandobject_drawcard.h"
#include "common/command/commandobject_reshuffle.h"
#include "common/command/commandobject_reveal.h"
#include "common/command/commandobject_shuffle.h"

namespace {

using DrawCommandTest = PileCommandTest;

std::string drawText(const MessageParameterList& parameters)
{
    for (const auto& [key, value] : parameters) {
        if (key == "#draw#")
            return value;
    }
    return "";
}

} // namespace

TEST_F(DrawCommandTest, ADrawHandsItsParametersToTheDrawState)
{
    CommandObject_DrawCard draw(6, 1, 1, 2, &mEnvironment);
    EXPECT_TRUE(draw.getPushesState());
    EXPECT_EQ(draw.getStateToPush(), 365);
    EXPECT_FALSE(draw.getWillExpire());
    EvaluationEnvironment own;
    draw.copyEnvironmentTo(&own);
    EXPECT_EQ(own.getSelectedPlayer(), mPlayer);
    EXPECT_EQ(own.getEventPlayer(), mPlayer);
    std::unique_ptr<ReturnValueMap> map(draw.takeReturnValueMap());
    ASSERT_NE(map, nullptr);
    const std::pair<int32_t, int32_t> entries[] = {{kPlayerReturn, 1}, {kCardPlayedReturn, mOrigin->getElementID()},
        {kNumShownReturn, 2}, {kDrawPositionReturn, 6}};
    for (const auto& [key, value] : entries)
        EXPECT_EQ(map->getIntegerValue(key), value) << key;
    // Comes last because it changes the shared environment. The constructor itself asserts on a
    // missing player, so no such command can be built.
    mEnvironment.setPlayer(nullptr);
    EXPECT_HV_ASSERT(CommandObject_DrawCard(6, 1, 1, 1, &mEnvironment), "mPlayer");
}

// The count is trimmed as a side effect of filling in the message: asking for 3 with 2 cards in
// the deck gives "2 cards", and getNumberToDraw then says 2. That is why the parameters are
// requested before the number is read.
TEST_F(DrawCommandTest, TheDrawTextNamesNoMoreCardsThanTheDeckHolds)
{
    addPositionedCard(drawDeck());
    addPositionedCard(drawDeck());
    const std::tuple<int32_t, int32_t, const char*> cases[] = {{3, 2, "2 cards"}, {2, 2, "2 cards"}, {1, 1, "1 card"}};
    for (const auto& [asked, drawn, text] : cases) {
        SCOPED_TRACE(asked);
        CommandObject_DrawCard draw(6, 1, 1, asked, &mEnvironment);
        MessageParameterList parameters;
        EXPECT_TRUE(draw.getMessageParameters(parameters));
        EXPECT_EQ(draw.getNumberToDraw(), drawn);
        EXPECT_EQ(drawText(parameters), text);
    }
    // With #draw# already supplied the command neither replaces the text nor trims the count, so 3
    // stays 3 although the deck still holds 2 cards.
    CommandObject_DrawCard named(6, 1, 1, 3, &mEnvironment);
    MessageParameterList parameters{{"#draw#", "three"}};
    EXPECT_TRUE(named.getMessageParameters(parameters));
    EXPECT_EQ(parameters, (MessageParameterList{{"#draw#", "three"}}));
    EXPECT_EQ(named.getNumberToDraw(), 3);
}

TEST_F(DrawCommandTest, OnlyADrawFromTheTopNeedsACard)
{
    CommandObject_DrawCard fromTop(6, 1, 1, 1, &mEnvironment);
    CommandObject_DrawCard fromElsewhere(6, 2, 1, 1, &mEnvironment);
    // The messages are read after both checks, so the exact comparison below also proves that this
    // passing check added none.
    EXPECT_TRUE(fromElsewhere.checkPreconditions(&mEnvironment));
    EXPECT_FALSE(fromTop.checkPreconditions(&mEnvironment));
    std::vector<std::string> messages;
    mEnvironment.getMessageList(messages);
    EXPECT_EQ(messages, std::vector<std::string>{"There are no cards in your draw deck."});
    // The same command object passes once a card arrives, so the deck is examined at the time of
    // the check and not when the command is built.
    addPositionedCard(drawDeck());
    EXPECT_TRUE(fromTop.checkPreconditions(&mEnvironment));
    // Position 2 needs no card, yet source 17 still fails: there has to be a pile to draw from.
    CommandObject_DrawCard fromNoPile(17, 2, 1, 1, &mEnvironment);
    EXPECT_FALSE(fromNoPile.checkPreconditions(&mEnvironment));
}

// The deck gets a card first, so that the refusal comes from the turn's limit and not from an
// empty pile. The reason goes to the game's general log, and the environment's message list stays
// empty.
TEST_F(DrawCommandTest, APlayerWhoMayDrawNoMoreIsOnlyLogged)
{
    addPositionedCard(drawDeck());
    auto* turn = new NoDrawTurn;
    turn->setGame(&mGame);
    mGame.setCurrentTurn(turn);
    CommandObject_DrawCard draw(6, 1, 1, 1, &mEnvironment);
    mGame.generalLog(true);
    EXPECT_FALSE(draw.checkPreconditions(&mEnvironment));
    EXPECT_NE(mGame.generalLog().find("You've already drawn 4 cards into hand."), std::string::npos);
    std::vector<std::string> messages;
    mEnvironment.getMessageList(messages);
    EXPECT_TRUE(messages.empty());
}

// Source 6, top, disposition 1, player 1, 2 cards, no reshuffle checks; a
// stream of version 1 ends after the player and keeps the number it had.
TEST_F(DrawCommandTest, ADrawStoresItsFieldsByVersion)
{
    CommandObject_DrawCard written(6, 1, 1, 2, &mEnvironment);
    // Taken, the map is stored as missing.
    std::unique_ptr<ReturnValueMap> map(written.takeReturnValueMap());
    const std::vector<uint8_t> bytes = archiveBytes(written);
    const std::vector<uint8_t> header{0x21, 0x0C, 0x03};
    ASSERT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    // Matched from the end of the archive, so the bytes between the header and these six are left
    // to the round trip.
    const std::vector<uint8_t> fields{0x06, 0x01, 0x01, 0x01, 0x02, 0x00};
    ASSERT_EQ(std::vector<uint8_t>(bytes.end() - fields.size(), bytes.end()), fields);
    EXPECT_EQ(archiveBytes(*readBack<CommandObject_DrawCard>(written, bytes)), bytes);

    // The version 1 stream keeps four of the six field bytes (6 - 2), without the count and the
    // reshuffle flag. The fresh object therefore reports 0 cards, not the 2 that were written, but
    // still has its player.
    const auto read = readBack<CommandObject_DrawCard>(written, asVersionOne(bytes, header, fields.size() - 2, 2));
    EXPECT_EQ(read->getNumberToDraw(), 0);
    EXPECT_EQ(read->getPlayer(), mPlayer);
}

// Five cards give a changed order room to show, since the ids are compared as a sequence. The run
// reports false and the undo true, and neither may move a card.
TEST_F(DrawCommandTest, AShuffleCommandLeavesThePileAsItIs)
{
    for (int count = 0; count < 5; ++count)
        addPositionedCard(drawDeck());
    const std::vector<int32_t> before = idsIn(drawDeck());
    CommandObject_Shuffle shuffle(6, &mEnvironment);
    EXPECT_FALSE(run(shuffle));
    EXPECT_TRUE(shuffle.undoCommand());
    EXPECT_FALSE(shuffle.getPushesState());
    EXPECT_EQ(idsIn(drawDeck()), before);

    // Area 6 and player 1 after the command part.
    const std::vector<uint8_t> bytes = archiveBytes(shuffle);
    const std::vector<uint8_t> header{0x26, 0x0B, 0x02};
    ASSERT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 2, bytes.end()), (std::vector<uint8_t>{0x06, 0x01}));
    EXPECT_EQ(readBack<CommandObject_Shuffle>(shuffle, bytes)->getPlayer(), mPlayer);
}

TEST_F(DrawCommandTest, AReshuffleNamesItsStateAndThePlayer)
{
    CommandObject_Reshuffle reshuffle(&mEnvironment);
    EXPECT_EQ(reshuffle.getStateToPush(), 310);
    EXPECT_FALSE(run(reshuffle));
    std::unique_ptr<ReturnValueMap> map(reshuffle.takeReturnValueMap());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getIntegerValue(kPlayerReturn), 1);
    EXPECT_EQ(archiveBytes(*readBack<CommandObject_Reshuffle>(reshuffle, archiveBytes(reshuffle))),
              archiveBytes(reshuffle));
}

TEST_F(DrawCommandTest, ARevealFromNodeKeysCarriesOnlyTheKeysTheNodeHas)
{
    IntValueMap nodeKeys;
    nodeKeys[23] = std::make_unique<ValueData>(stringValue("Pick one"));
    nodeKeys[43] = std::make_unique<ValueData>(booleanValue(true));
    // Key 26 adds no entry to the expected set, and its value 6 does not replace the area 35 given
    // to the constructor.
    nodeKeys[26] = std::make_unique<ValueData>(integerValue(6));
    for (const bool forced : {false, true}) {
        SCOPED_TRACE(forced);
        mEnvironment.setForce(forced);
        CommandObject_Reveal reveal(35, nodeKeys, &mEnvironment);
        EXPECT_EQ(reveal.getStateToPush(), 255);
        std::unique_ptr<ReturnValueMap> map(reveal.takeReturnValueMap());
        ASSERT_NE(map, nullptr);
        std::set<int32_t> keys;
        // Probing the whole range also finds entries nobody expected, which checks of the known
        // keys alone would miss.
        for (int32_t key = 1; key <= 60; ++key) {
            if (map->hasKey(key))
                keys.insert(key);
        }
        std::set<int32_t> expected{kPlayerReturn, kPlayAreaReturn, kMultiActionPhaseDialogTextReturn,
            kNotClosableReturn};
        if (forced)
            expected.insert(kForceReturn);
        EXPECT_EQ(keys, expected);
        EXPECT_EQ(map->getIntegerValue(kPlayAreaReturn), 35);
        EXPECT_EQ(map->getStringValue(kMultiActionPhaseDialogTextReturn), "Pick one");
    }
}

TEST_F(DrawCommandTest, ARevealOfValidTargetsOffersThemWithItsText)
{
    const auto targets = treeOf(booleanValue(true));
    CommandObject_Reveal reveal(*targets, 6, stringValue("Choose a card to play"), &mEnvironment);
    std::unique_ptr<ReturnValueMap> map(reveal.takeReturnValueMap());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getIntegerValue(kPlayerReturn), 1);
    EXPECT_EQ(map->getIntegerValue(kPlayAreaReturn), 6);
    EXPECT_EQ(map->getStringValue(kMultiActionPhaseDialogTextReturn), "Choose a card to play");
    ASSERT_NE(map->getValue(kValidTargetsReturn), nullptr);
    EXPECT_TRUE(map->getValue(kValidTargetsReturn)->isExpressionTreeValue());
    EXPECT_FALSE(map->hasKey(kForceReturn));
    EXPECT_FALSE(run(reveal));
    // Unlike the shuffle, a reveal reports false from its undo.
    EXPECT_FALSE(reveal.undoCommand());
}
