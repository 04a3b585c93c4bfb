/*
 * Checks the command that creates a card. The card is in the game once the constructor has
 * returned; doCommand then hands it on through a follow-up command that moves it to the hand or
 * plays it, and may add a message. The tests therefore set the player, origin card and target in
 * the shared environment before they build the command, and the constructor writes the new card's
 * ID back into it. Undo leaves the card in place, and the stored form carries the player, the card
 * ID and the message flag.
 */
#include "rules/command/vxcommandobject_createcard.h"
#include "rules/game/vxcardfixture.h"
#include "common/all/binarystream.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/command/commandresult.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/messages/messagedb.h"
#include "common/property/archetypedb.h"
#include "common/rules/returnvaluekey.h"
#include "common/rules/returnvaluemap.h"
#include "testsupport/assertions.h"
#include "common/node/valuenode.h"
#include "testsupport/streambytes.h"
#include "testsupport/treevalue.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

// Seat 1, the neutral seat 2, a galaxy card and a turn in its begin-turn
// phase (an environment without an origin card asks the current state for
// one).
class CreateCardTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        addPlayer();
        addPlayer(true);
        mGalaxy = addNode(0, define(80, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}}));
        // The creation notes the new card's ID in property 20801 of this card, so the game has to
        // know the galaxy before a test creates anything.
        mGame.setGalaxyID(mGalaxy->getElementID());
        mEnvironment.setPlayer(mGame.getPlayer(1));
        auto* turn = static_cast<VXGameTurn*>(mGame.getCurrentTurn());
        turn->createStateMachine();
        turn->enterPhase(20028);
    }

    // Looks the card up by the command's current ID at each call, so it follows a later
    // setNewCardID. It gives null for an element that is not a VXCard.
    VXCard* created(const VXCommandObject_CreateCard& command)
    {
        return dynamic_cast<VXCard*>(mGame.getPlayElement(command.getNewCardID()));
    }

    VXCard* mGalaxy = nullptr;
    // Counted up before use, so archetypes defined in a loop get different numbers, beginning with
    // 101.
    int32_t mNumber = 100;
};

TEST_F(CreateCardTest, TheCardExistsFromTheConstructionOnForTheActingOrTheNeutralPlayer)
{
    const int32_t plain = define(81, {});
    // The keyword on the archetype decides the owner: seat 1 acts in both cases, yet this card
    // goes to seat 2.
    const int32_t neutral = define(82, {{Card::kKeywordsKey, integerListValue({VXCard::kNeutralKeyword})}});
    struct Case {
        int32_t archetypeID;
        int32_t playerID;
    };
    for (const Case& entry : {Case{plain, 1}, Case{neutral, 2}}) {
        auto* command = new VXCommandObject_CreateCard(entry.archetypeID, &mEnvironment);
        VXCard* card = created(*command);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getArchetypeID(), entry.archetypeID);
        EXPECT_EQ(card->getPlayerID(), entry.playerID);
        EXPECT_EQ(card->getIntegerProperty(VXCard::kControllerKey), holderID(entry.playerID));
        EXPECT_EQ(mEnvironment.getInt(VXCommandObject_CreateCard::kNewCardKey), card->getElementID());
        // No origin card is set in this test, so the key reads 0 and the card gets no property
        // 20714.
        EXPECT_EQ(mEnvironment.getInt(VXCommandObject_CreateCard::kOriginatingCardKey), 0);
        // The events of the creation read the new card from the command's own environment.
        EvaluationEnvironment own;
        command->copyEnvironmentTo(&own);
        EXPECT_EQ(own.getInt(VXCommandObject_CreateCard::kNewCardKey), card->getElementID());
        EXPECT_FALSE(card->hasProperty(20714)) << "no originating card";
        EXPECT_EQ(mGalaxy->getIntegerProperty(20801), card->getElementID());
        EXPECT_EQ(command->getEmittedEvent(), 20122);
        // For the neutral card the creating player is null, although the card itself belongs to
        // seat 2.
        EXPECT_EQ(command->getCreatingPlayer(), entry.playerID == 1 ? mGame.getPlayer(1) : nullptr);
    }
}

TEST_F(CreateCardTest, ATravelGroupLeavesTheGalaxysLastCreatedCardAndTheOriginIsRecorded)
{
    // A marker value: an ordinary card would replace it with its own ID, while a travel group has
    // to leave the 77 standing.
    mGalaxy->setProperty(20801, integerValue(77));
    // The origin's ID is expected in three places: property 20714 of the new card, the shared
    // environment and the command's own environment.
    mEnvironment.setOriginCard(mGalaxy);
    auto* command = new VXCommandObject_CreateCard(
        define(83, {{Card::kCardTypeKey, integerValue(VXCard::kTravelGroupType)}}), &mEnvironment);
    VXCard* group = created(*command);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(mGalaxy->getIntegerProperty(20801), 77);
    EXPECT_EQ(group->getIntegerProperty(20714), mGalaxy->getElementID());
    EXPECT_EQ(mEnvironment.getInt(VXCommandObject_CreateCard::kOriginatingCardKey), mGalaxy->getElementID());
    EvaluationEnvironment own;
    command->copyEnvironmentTo(&own);
    EXPECT_EQ(own.getInt(VXCommandObject_CreateCard::kNewCardKey), group->getElementID());
    EXPECT_EQ(own.getInt(VXCommandObject_CreateCard::kOriginatingCardKey), mGalaxy->getElementID());
}

TEST_F(CreateCardTest, AMissingOrUnknownArchetypeFails)
{
    // An ID of 0 is stopped by an assertion. The undefined 999 gets past that check and fails
    // later, with an error that names the number.
    EXPECT_HV_ASSERT(new VXCommandObject_CreateCard(0, &mEnvironment), "archID");
    const auto thrown = catchException([&] { new VXCommandObject_CreateCard(999, &mEnvironment); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->getErrorMsg(), "Couldn't get instance data for card created with 999");
}

TEST_F(CreateCardTest, AnArchetypeMapTakesTheFirstStoredArchetypeWithAllItsValues)
{
    constexpr int32_t kClassKey = 105;
    // The scout is defined first but has the higher number, 12 against 11. A map with only the
    // class value 4 fits both and yields the lancer, so the order of definition does not decide.
    const int32_t scout = define(2, 12, {{kClassKey, integerValue(4)}, {Card::kTitleKey, stringValue("Scout")}});
    const int32_t lancer = define(2, 11, {{kClassKey, integerValue(4)}, {Card::kTitleKey, stringValue("Lancer")}});
    ASSERT_TRUE(ArchetypeDB::instance().save());
    const auto archetypeMap = [](std::initializer_list<std::pair<int32_t, ValueData>> entries) {
        ValueData map;
        map.ensureIntValueMap();
        for (const auto& [key, value] : entries)
            map.setIntValueMapEntry(key, &value);
        return map;
    };
    // An entry that is an expression is matched by what it evaluates to.
    const auto evaluatedTo = [](const ValueData& value) {
        ValueNode node;
        node.setValue(value);
        return treeValueOf(node);
    };
    const std::unique_ptr<ValueData> classTree = evaluatedTo(integerValue(4));
    const std::unique_ptr<ValueData> titleTree = evaluatedTo(stringValue("Scout"));
    // A map is a set of conditions that all have to hold: adding the title to the class value
    // leaves only the scout. A plain integer is taken as the archetype ID itself, without a
    // search.
    const struct {
        ValueData archetype;
        int32_t expected;
    } cases[] = {
        {archetypeMap({{kClassKey, integerValue(4)}}), lancer},
        {archetypeMap({{kClassKey, integerValue(4)}, {Card::kTitleKey, stringValue("Scout")}}), scout},
        {archetypeMap({{kClassKey, *classTree}, {Card::kTitleKey, *titleTree}}), scout},
        {integerValue(scout), scout},
    };
    for (const auto& testCase : cases) {
        auto* command = new VXCommandObject_CreateCard(testCase.archetype, &mEnvironment);
        ASSERT_NE(created(*command), nullptr);
        EXPECT_EQ(created(*command)->getArchetypeID(), testCase.expected);
    }
    // No archetype has the class value 5, and a string is neither an ID nor a map. Both end in the
    // same assertion as an ID of 0.
    EXPECT_HV_ASSERT(new VXCommandObject_CreateCard(archetypeMap({{kClassKey, integerValue(5)}}), &mEnvironment),
                     "archID");
    EXPECT_HV_ASSERT(new VXCommandObject_CreateCard(stringValue("Scout"), &mEnvironment), "archID");
}

TEST_F(CreateCardTest, TheCommandIsStoredWithItsPlayerCardAndAnnouncementFlag)
{
    std::unique_ptr<VXCommandObject_CreateCard> written(new VXCommandObject_CreateCard(define(84, {}), &mEnvironment));
    // Switched off because a command read without a flag announces its card; only a false that
    // comes back proves that the flag was stored.
    written->setShowCreationMessage(false);
    BinaryStream stream;
    written->convertComponentToData(stream);
    const std::vector<uint8_t> bytes = bytesOf(stream);
    // The command's own fields close the stream: player 1, the new card's ID and the flag as 0.
    const std::vector<uint8_t> ownFields =
        joinedBytes(joinedBytes(compactInteger(1), compactInteger(written->getNewCardID())), compactInteger(0));
    ASSERT_GT(bytes.size(), ownFields.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - ownFields.size(), bytes.end()), ownFields);
    // The stream opens with 20012 and the version, 4. The older form below is made by swapping
    // just this part, which is why a mismatch has to stop the test.
    const std::vector<uint8_t> header = joinedBytes(compactInteger(20012), compactInteger(4));
    ASSERT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + header.size()), header);

    // Reads the bytes into a blank command that has been given the game and the same element ID,
    // and expects the read to use up the whole stream.
    auto readBack = [&](const std::vector<uint8_t>& stored) {
        auto read = std::make_unique<VXCommandObject_CreateCard>();
        read->setGame(&mGame);
        read->setGameID(written->getGameID());
        read->setElementID(written->getElementID());
        BinaryStream input;
        load(input, stored);
        EXPECT_TRUE(read->reconstructComponentFromData(input));
        EXPECT_EQ(input.remaining(), 0);
        return read;
    };
    const auto read = readBack(bytes);
    EXPECT_EQ(read->getCreatingPlayer(), mGame.getPlayer(1));
    EXPECT_EQ(read->getNewCardID(), written->getNewCardID());
    EXPECT_FALSE(read->getShowCreationMessage());

    // A version 3 command has no flag and announces its card.
    std::vector<uint8_t> older = joinedBytes(compactInteger(20012), compactInteger(3));
    // Everything after the header is kept except the last byte, the flag's 0, so the stream ends
    // with the card ID.
    older.insert(older.end(), bytes.begin() + header.size(), bytes.end() - 1);
    EXPECT_TRUE(readBack(older)->getShowCreationMessage());

    // A player the game does not know fails the read.
    std::vector<uint8_t> unknown(bytes.begin(), bytes.end() - ownFields.size());
    // Seats 1 and 2 are the only ones added, so 9 names nobody. The card ID and the flag stay
    // valid, which leaves the player as the one cause of the failure.
    unknown = joinedBytes(joinedBytes(joinedBytes(unknown, compactInteger(9)), compactInteger(written->getNewCardID())),
                          compactInteger(1));
    EXPECT_HV_ASSERT(readBack(unknown), "false");
}

TEST_F(CreateCardTest, TheCardGoesIntoTheHandOrIsPlayedThroughItsFirstPlayAction)
{
    PlayElement* hand = mGame.getPlayer(1)->getPlayArea()->getHand();
    PlayElement* otherHand = mGame.getPlayer(2)->getPlayArea()->getHand();
    struct Case {
        const char* name;
        PlayElement* target;
        const char* followUp;
    };
    for (const Case& entry : {Case{"the hand", hand, "CommandObject_Move"}, Case{"a system", mGalaxy, "CommandObject_PlayCard"},
                              Case{"nowhere", nullptr, "CommandObject_PlayCard"},
                              // Only the acting player's hand takes the card in.
                              Case{"another seat's hand", otherHand, "CommandObject_PlayCard"}}) {
        SCOPED_TRACE(entry.name);
        mEnvironment.setTarget(entry.target);
        // Each case gets an archetype and a card of its own, and the target is already in the
        // environment when the command is built.
        std::unique_ptr<VXCommandObject_CreateCard> command(new VXCommandObject_CreateCard(define(++mNumber, {}), &mEnvironment));
        CommandResult result;
        ASSERT_TRUE(command->doCommand(result));
        ASSERT_EQ(result.getFollowUpCommands().size(), 1u);
        // The test takes the follow-up over and clears the list, so that the result keeps no
        // pointer to a command deleted at the end of the round.
        std::unique_ptr<CommandObject> followUp(result.getFollowUpCommands().front());
        result.clearFollowUpCommands();
        EXPECT_EQ(followUp->getClassName(), entry.followUp);
        EvaluationEnvironment seen;
        followUp->copyEnvironmentTo(&seen);
        // The follow-up's environment carries the new card under 20003 and the target under 20004,
        // with 0 when there is no target.
        EXPECT_EQ(seen.getInt(20003), command->getNewCardID());
        EXPECT_EQ(seen.getInt(20004), entry.target ? entry.target->getElementID() : 0);
        // The new card is the origin of its own follow-up, although the creating command had no
        // origin card.
        EXPECT_EQ(seen.getOriginCard(), created(*command));
        if (std::string(entry.followUp) == "CommandObject_PlayCard") {
            // Played through its first play action, without its cost or
            // preconditions, as an action that depends on the creating one.
            EXPECT_EQ(followUp->getStateToPush(), 20014);
            ASSERT_NE(seen.getCurrentAction(), nullptr);
            // The archetype defines no actions, so the card's default action is the one it is
            // played through.
            EXPECT_EQ(seen.getCurrentAction(), created(*command)->getDefaultAction());
            std::unique_ptr<ReturnValueMap> returns(followUp->takeReturnValueMap());
            ASSERT_NE(returns, nullptr);
            // The key has to be present as well as true, so a flag that was never set fails here
            // too.
            for (const int32_t key : {kSkipCostReturn, kDependentActionReturn, kSkipPreconditionsReturn}) {
                EXPECT_TRUE(returns->hasBooleanKey(key) && returns->getBooleanValue(key)) << key;
            }
            EXPECT_EQ(returns->getIntegerValue(kOriginCardReturn), command->getNewCardID());
        }
    }
}

TEST_F(CreateCardTest, AnEntityIsShownAndAnnouncedOnlyDuringTheGame)
{
    const int32_t entity =
        define(90, {{Card::kCardTypeKey, integerValue(VXCard::kEntityType)}, {Card::kTitleKey, stringValue("Scout")}});
    // The announcement's text is looked up under 10100; the message found below must carry exactly
    // this string, with its placeholder still in it.
    MessageDB::instance().setCachedText(10100, "#target# appears");
    struct Case {
        const char* name;
        int32_t turn;
        bool show, byNeutral, announced;
    };
    // An announcement needs three things together: a turn after 0, the message flag, and an origin
    // that is not the neutral seat's. Each of the last three cases takes away one of them.
    for (const Case& entry : {Case{"during the game", 2, true, false, true}, Case{"before the first turn", 0, true, false, false},
                              Case{"without its message", 2, false, false, false},
                              Case{"by the neutral seat", 2, true, true, false}}) {
        SCOPED_TRACE(entry.name);
        mGame.setTurnNumber(entry.turn);
        // The holder card of seat 2 as the origin makes this a creation by the neutral seat, while
        // the environment's player stays seat 1.
        mEnvironment.setOriginCard(entry.byNeutral ? mGame.getPlayer(2)->getHolderCard() : mGalaxy);
        std::unique_ptr<VXCommandObject_CreateCard> command(new VXCommandObject_CreateCard(entity, &mEnvironment));
        command->setShowCreationMessage(entry.show);
        // Empties what the setup and the constructor have shown so far, so that index 0 below is
        // the first thing doCommand shows.
        takeShown(mGame);
        CommandResult result;
        ASSERT_TRUE(command->doCommand(result));
        const auto shown = takeShown(mGame);
        ASSERT_GE(shown.size(), 2u);
        // The first two entries are expected in all four cases; only the text message depends on
        // the case.
        EXPECT_EQ(shown[0], (std::vector<int32_t>{20004, command->getNewCardID()}));
        // The sprite gets the new card's properties.
        ASSERT_GE(shown[1].size(), 2u);
        EXPECT_EQ(shown[1][0], 100);
        EXPECT_EQ(shown[1][1], command->getNewCardID());
        size_t messages = 0;
        // The list may hold other follow-ups besides the message, so messages are told apart by
        // their class. Every follow-up is deleted here, and the list is cleared afterwards so that
        // no dangling pointers remain in it.
        for (CommandObject* followUp : result.getFollowUpCommands()) {
            if (auto* message = dynamic_cast<CommandObject_EmitTextMessage*>(followUp)) {
                ++messages;
                // Everybody reads of the new card.
                EvaluationEnvironment told;
                message->copyEnvironmentTo(&told);
                EXPECT_EQ(told.getTargetCard(), created(*command));
                EXPECT_EQ(message->getMessageTargetClass(), CommandObject_EmitTextMessage::kEverybodyReadsThirdPerson);
                EXPECT_EQ(message->getMessageText(), "#target# appears");
            }
            delete followUp;
        }
        result.clearFollowUpCommands();
        EXPECT_EQ(messages, entry.announced ? 1u : 0u);
    }
}

TEST_F(CreateCardTest, ACardThatIsGoneIsNotHandedOnAndUndoLeavesIt)
{
    std::unique_ptr<VXCommandObject_CreateCard> command(new VXCommandObject_CreateCard(define(91, {}), &mEnvironment));
    // Undo comes before any doCommand here, and the card made by the constructor is still found
    // afterwards.
    EXPECT_TRUE(command->undoCommand());
    ASSERT_NE(created(*command), nullptr);
    // Points the command at an ID 1000 higher, where no card exists, as if its card had left the
    // game. doCommand then answers false and adds no follow-up.
    command->setNewCardID(command->getNewCardID() + 1000);
    CommandResult result;
    EXPECT_FALSE(command->doCommand(result));
    EXPECT_TRUE(result.getFollowUpCommands().empty());
}
