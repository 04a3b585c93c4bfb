/*
 * Checks how a Card answers property queries, binds to a definition, posts its changes and is
 * archived. Properties are looked up on the card first and then on its Archetype, while binding
 * installs the definition's actions and clearing the binding removes most kinds of them again. The
 * first half works on cards built through the fixture. The second half feeds hand-written bytes to
 * a fresh card and compares what it writes back, which depends on fixed element IDs and therefore
 * on the order in which elements are created.
 */
#include "cardfixture.h"

#include "common/all/binarystream.h"
#include "common/game/attributemodifier.h"
#include "common/sort/filtercriteria.h"
#include "common/sort/sortcriteria.h"
#include "common/sort/sortservice.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A failed lookup becomes "(none)", so a test can tell a missing title from an empty one.
std::string titleOf(const Card& card)
{
    ValueData title;
    return card.getProperty(Card::kTitleKey, title) ? title.getValueAsString() : "(none)";
}

TEST_F(CardTest, ACardWithoutDefinitionAnswersNoProperty)
{
    Card* card = addCard(0);
    // The value is stored and hasProperty finds it, yet getProperty fails because the card has no
    // definition. Asking for a pointer or the display style is stricter and asserts.
    card->setProperty(Card::kTitleKey, stringValue("Own"));
    EXPECT_EQ(titleOf(*card), "(none)");
    EXPECT_TRUE(card->hasProperty(Card::kTitleKey));
    ValueData* pointer = nullptr;
    EXPECT_HV_ASSERT(card->getPropertyPointer(Card::kTitleKey, pointer), "mArchetype");
    EXPECT_HV_ASSERT(card->getDisplayStyle(), "arch");
}

TEST_F(CardTest, OwnPropertiesComeBeforeThoseOfTheDefinition)
{
    Card* card = addCard(addDefinition(7, "Scout")->getArchetypeID());
    EXPECT_EQ(titleOf(*card), "Scout");
    EXPECT_EQ(card->getSet(), 1);

    card->setProperty(Card::kTitleKey, stringValue("Renamed"));
    EXPECT_EQ(titleOf(*card), "Renamed");
    // The card number was not set on the card itself, so this pointer comes from the definition
    // although the card now has a property of its own.
    ValueData* pointer = nullptr;
    ASSERT_TRUE(card->getPropertyPointer(Archetype::kCardNumberKey, pointer));
    EXPECT_EQ(pointer->getValueAsInteger(), 7);
    EXPECT_TRUE(card->hasProperty(Archetype::kCardNumberKey));
    EXPECT_FALSE(card->hasProperty(999));
    EXPECT_EQ(card->getDisplayStyle(), Archetype::kDefaultDisplayStyle);
}

TEST_F(CardTest, ListsSortAndFilterCardsByTheirOwnPropertiesFirst)
{
    Card* scout = addCard(addDefinition(7, "Scout")->getArchetypeID());
    Card* raider = addCard(addDefinition(8, "Raider")->getArchetypeID());
    // Shares the definition of the first card and differs by its own title alone. Sorting by the
    // definition would treat the two as equal and the filter would let both pass.
    Card* renamed = addCard(scout->getArchetypeID());
    renamed->setProperty(Card::kTitleKey, stringValue("Aegis"));
    const SortableList cards{scout, raider, renamed};

    SortCriteria byTitle;
    byTitle.setPropertyKey(Card::kTitleKey);
    SortableList sorted;
    ASSERT_TRUE(SortService::instance()->sort(cards, sorted, {&byTitle}));
    // By title: Aegis, Raider, Scout. The input order differs, so an unsorted copy would fail.
    EXPECT_EQ(sorted, (SortableList{renamed, raider, scout}));

    FilterCriteria titledScout;
    titledScout.setPropertyKey(Card::kTitleKey);
    titledScout.setComparison(1);
    titledScout.setValue(stringValue("Scout"));
    SortableList passed;
    ASSERT_TRUE(SortService::instance()->filter(cards, passed, {&titledScout}));
    EXPECT_EQ(passed, (SortableList{scout}));
}

TEST_F(CardTest, APlayerCardAnswersFromItsOwnPropertiesOnly)
{
    Card* holder = mPlayer->getHolderCard();
    ASSERT_EQ(holder->getElementID(), kHolderCardID);
    EXPECT_TRUE(holder->isPlayerCard());
    // Lacking a definition does not make a card a player card.
    EXPECT_FALSE(addCard(0)->isPlayerCard());
    ValueData* pointer = nullptr;
    EXPECT_TRUE(holder->getPropertyPointer(Card::kTitleKey, pointer));
    // For a player card a missing property is a plain false. An ordinary card without a definition
    // asserts at this point, as the first test shows.
    EXPECT_FALSE(holder->getPropertyPointer(Archetype::kSetKey, pointer));
    EXPECT_EQ(holder->getSet(), 0);
}

TEST_F(CardTest, ADefinitionWithoutFormatDataIsReported)
{
    auto* bare = new Archetype;
    bare->setArchetypeID(1000099);
    // Placed in the cache by hand, so that binding by ID finds a definition that has no format
    // data.
    ASSERT_TRUE(ArchetypeDB::instance().addToCache(bare));
    Card* card = addCard(1000099);
    ASSERT_EQ(card->getInstanceData(), bare);

    ValueData* pointer = nullptr;
    // The two queries treat the missing format data differently: this one logs the card and
    // definition IDs and returns false, hasProperty asserts.
    EXPECT_FALSE(card->getPropertyPointer(Card::kSubtitleKey, pointer));
    EXPECT_NE(mLogs.read("hv_error.log").find("Couldn't get FSD for card 100006, 1000099"), std::string::npos);
    EXPECT_HV_ASSERT(card->hasProperty(Card::kSubtitleKey), "fsd");
}

TEST_F(CardTest, BindingToADefinitionWithoutFormatDataStillInstallsItsLeagueAttachments)
{
    Action* attached = addAction(9211, 5, 20031);
    auto* bare = new Archetype;
    bare->setArchetypeID(1000098);
    // The account and the league are those of the card's player and game, so the attachment
    // applies to the card added below.
    bare->setLeagueAttachments(mPlayer->getAccountID(), {9211}, mGame.getLeagueID());
    ASSERT_TRUE(ArchetypeDB::instance().addToCache(bare));
    Card* card = addCard(1000098);

    InstalledActionList installed;
    card->collectInstalledActions(1, 20031, 5, installed);
    // A record names the card, the action and the element the action originates from, here the
    // card itself.
    EXPECT_EQ(installed, (InstalledActionList{{card, attached, card->getElementID()}}));
}

TEST_F(CardTest, EverySetPropertyIsPosted)
{
    mGame.setGameID(3);
    Card* card = addCard(addDefinition(7, "Scout")->getArchetypeID());
    // Drops what adding the card has queued, so that the count below covers the two calls alone.
    takeDisplayActions();
    // The second call stores the value that is already there. It still has to post, since changes
    // are not compared with the old value.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(card->setProperty(Card::kSubtitleKey, stringValue("Same")));

    const auto actions = takeDisplayActions();
    ASSERT_EQ(actions.size(), 2u);
    for (const auto& action : actions) {
        EXPECT_EQ(action->getType(), 104);
        ASSERT_EQ(action->getNumArgs(), 5u);
        EXPECT_EQ(action->getArg(0).getValueAsInteger(), 3);
        EXPECT_EQ(action->getArg(1).getValueAsInteger(), card->getElementID());
        EXPECT_EQ(action->getArg(2).getValueAsInteger(), Card::kSubtitleKey);
        EXPECT_EQ(action->getArg(3).getValueAsString(), "Same");
        EXPECT_TRUE(action->getArg(4).getValueAsBoolean());
    }
}

// The authority of a match between clients shows nothing itself; that of a
// standalone match is the user's own client.
TEST_F(CardTest, PropertyChangesArePostedUnlessTheGameIsTheAuthorityOfOtherClients)
{
    const int32_t archetypeID = addDefinition(7, "Scout")->getArchetypeID();
    Card* card = addCard(archetypeID);
    Card* target = addCard(archetypeID);
    // Posting is suppressed in one combination alone: server mode without a standalone game. Both
    // mixed cases are listed because neither flag decides by itself.
    const struct {
        bool serverMode, standalone, posted;
    } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}, {false, true, true}};
    for (const auto& testCase : cases) {
        mGame.setServerMode(testCase.serverMode);
        mGame.setStandaloneGame(testCase.standalone);
        takeDisplayActions();
        card->setProperty(Card::kSubtitleKey, stringValue("Same"));
        card->notifyMappedPropertyChanged(target, Card::kSubtitleKey, integerValue(2), true);
        // Comparing the whole list catches a missing, extra or reordered action: 104 comes from
        // setProperty, 123 from notifyMappedPropertyChanged.
        std::vector<int32_t> types;
        for (const auto& action : takeDisplayActions())
            types.push_back(action->getType());
        const std::vector<int32_t> expected = testCase.posted ? std::vector<int32_t>{104, 123} : std::vector<int32_t>{};
        EXPECT_EQ(types, expected) << testCase.serverMode << testCase.standalone;
    }
    mGame.setServerMode(false);
}

TEST_F(CardTest, BindingInstallsTheActionsOfTheDefinition)
{
    Archetype* definition = addDefinition(7, "Scout");
    Action* action = addAction(9201, 5, 20031);
    // The action has to be in the definition before the card is added, because it is installed
    // while the card binds.
    definition->getFormatSpecificData()->addAction(action);
    Card* card = addCard(definition->getArchetypeID());

    InstalledActionList installed;
    card->collectInstalledActions(1, 20031, 5, installed);
    EXPECT_EQ(installed, (InstalledActionList{{card, action, card->getElementID()}}));

    card->clearArchetype();
    EXPECT_EQ(card->getArchetypeID(), 0);
    EXPECT_EQ(card->getInstanceData(), nullptr);
    // Emptied first, so that the record from the first call cannot be taken for one that survived
    // the clearing.
    installed.clear();
    card->collectInstalledActions(1, 20031, 5, installed);
    EXPECT_TRUE(installed.empty());
}

// The action's type decides, not its event: a card whose binding is cleared
// keeps the installed actions of type 5 however they are triggered.
TEST_F(CardTest, ClearingTheBindingKeepsTheInstalledActionsOfType5)
{
    Archetype* definition = addDefinition(7, "Scout");
    Action* answersEvent5 = addAction(9201, 5, 27);
    Action* ofType5 = addAction(9202, 3, 27);
    // The two actions are opposites: 9201 answers event 5 but has another type, 9202 answers event
    // 3 and is of type 5. Were the event decisive, the wrong one would survive.
    ofType5->setActionType(5);
    definition->getFormatSpecificData()->addAction(answersEvent5);
    definition->getFormatSpecificData()->addAction(ofType5);
    Card* card = addCard(definition->getArchetypeID());

    card->clearArchetype();
    InstalledActionList installed;
    card->collectInstalledActions(1, 27, 1, installed);
    EXPECT_EQ(installed, (InstalledActionList{{card, ofType5, card->getElementID()}}));
}

TEST_F(CardTest, AnUnknownDefinitionLeavesTheCardUnloaded)
{
    // No definition has this ID, so the card falls back to ID 0 instead of keeping an ID it cannot
    // resolve, and its name becomes a generic text.
    Card* card = addCard(1000042);
    EXPECT_EQ(card->getArchetypeID(), 0);
    EXPECT_EQ(card->getInstanceData(), nullptr);
    std::string name;
    EXPECT_EQ(card->getName(name), "a card");
}

TEST_F(CardTest, CardTypesAreIntegersOfTheCardTypeProperty)
{
    Card* card = addCard(addDefinition(7, "Scout")->getArchetypeID());
    EXPECT_FALSE(card->isCardType(3));
    EXPECT_EQ(card->getCardTypeValue(), nullptr);

    card->setProperty(Card::kCardTypeKey, integerValue(3));
    EXPECT_TRUE(card->isCardType(3));
    EXPECT_FALSE(card->isCardType(4));

    // The list contains 3 and still does not match: a card type has to be a single integer value.
    const ValueData types = integerListValue({3, 4});
    EXPECT_FALSE(card->matchesCardType(3, &types));
}

TEST_F(CardTest, EnteringTheGameUnderAGivenIDReplacesTheElementThere)
{
    Card* first = addCard(0);
    auto* second = new Card;
    mGame.generalLog(true);
    // Passing an ID puts the new card in that slot even though the slot is taken. The player is 2,
    // to tell it from the first card's.
    EXPECT_TRUE(second->addCardToGame(&mGame, 2, first->getElementID()));

    EXPECT_EQ(mGame.getPlayElement(first->getElementID()), second);
    EXPECT_EQ(second->getPlayerID(), 2);
    EXPECT_NE(mGame.generalLog().find("element 100006 added succsessfully to player 2\n"), std::string::npos);
    // The game no longer knows the first card, so it is the test's to delete.
    first->removeFromGame();
    delete first;
}

TEST_F(CardTest, ACardIsCollectedBeforeTheCardsItHolds)
{
    Card* holder = addCard(0);
    Card* attached = addCard(0);
    Card* stacked = addCard(0);
    // A chain two levels deep with a different containment type at each step, so the collection
    // has to recurse and must not stop at one type.
    attached->moveTo(holder, 1);
    stacked->moveTo(attached, 2);
    CardList cards;
    holder->collectAllCards(cards);
    EXPECT_EQ(cards, (CardList{holder, attached, stacked}));
}

// Archives of card 100006 of player 1 in game 3, bound to definition
// 1000007, with every list and map of the card holding one entry.
using Bytes = std::vector<uint8_t>;

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// Just the last byte varies with the version. Each archive below starts with two of these, both
// carrying the same version.
Bytes header(uint8_t version)
{
    return {0x28, 0x0a, version};
}

const Bytes kPlayElementFields = {
    0x03, 0x46, 0x6a, 0x18,  // game 3, element 100006
    0x00, 0x00, 0x00,        // containment types, no containing element
    0x00,                    // no contained elements
    0x27, 0x01, 0x01, 0x00,  // property set: header, no properties
    0x01,                    // player 1
};
const Bytes kFirstFields = {
    0x47, 0x24, 0xf4, 0x00,              // definition 1000007, the ignored 0
    0x01, 0x00,                          // in play, not being discarded
    0x01, 0x41, 0x3f, 0x02, 0x02,        // use map: 9201 -> 2
    0x01, 0x41, 0x3f, 0x02, 0x03, 0x04,  // action int id map: (9201, 3) -> 4
    0x01, 0x01, 0x41, 0x3f, 0x02, 0x01,  // player action id pair map: (1, 9201) -> 1
};
const Bytes kUsedActions = {0x01, 0x41, 0x3f, 0x02};  // 9201
// ID 100007 has to name an existing modifier when these bytes are read, which is why the fixture
// creates one.
const Bytes kModifierFields = {
    0x01, 0x2c, 0x0d, 0x01, 0x47, 0x6a, 0x18,  // modifiers: 220 -> [100007]
    0x01, 0x48, 0x6a, 0x18,                    // modifier filters: [100008]
};
// One group: event 5, phase 27, one record (card 100006, action 9201,
// origin 100006).
const Bytes kInstalledActions = {0x01, 0x05, 0x2b, 0x01, 0x01, 0x46, 0x6a, 0x18, 0x41, 0x3f, 0x02, 0x46, 0x6a, 0x18};
// What is written for a group whose records are all blank: the group stays, with a record count of
// 0. This differs from kEmpty, where there is no group at all.
const Bytes kInstalledGroupWithoutRecords = {0x01, 0x05, 0x2b, 0x01, 0x00};
const Bytes kBorrowedActions = {0x01, 0x41, 0x6a, 0x18, 0x41, 0x3f, 0x02};  // (100001, 9201)
const Bytes kTail = {
    0x01, 0x41, 0x3f, 0x02, 0x00, 0x02,                    // use counts: (9201, 0) -> 2
    0x01, 0x49, 0x6a, 0x18,                                // mapped modifiers: targets [100009]
    0x01, 0x2c, 0x0d, 0x01, 0x47, 0x6a, 0x18,              // 220 -> [100007]
};
const Bytes kPairs = {0x01, 0x07, 0x08};  // (7, 8)
// The count of an empty list or map, used for each one that has nothing to write.
const Bytes kEmpty = {0x00};

// The order of the parts is the order in which the card reads and writes them. This constant has
// to stay below its parts, because objects in one source file are initialized in the order of
// their definitions and an earlier join would copy empty vectors.
const Bytes kFullArchive = join({header(5), header(5), kPlayElementFields, kFirstFields, kUsedActions, kModifierFields,
                                 kInstalledActions, kBorrowedActions, kTail, kPairs});

// Sets up the surroundings that the byte constants refer to: game 3, definition 1000007, card
// 100006 and modifier 100007.
class CardArchiveTest : public CardTest
{
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        mGame.setGameID(3);
        addDefinition(7, "Scout");
        // The card has to be created before the modifier. IDs are handed out in sequence, so the
        // card gets 100006 and the modifier 100007, the values in the stored bytes.
        mCard = addCard(0);
        auto* modifier = new AttributeModifier;
        modifier->setPlayerID(1);
        modifier->addToGame(&mGame);
    }

    // The archive of a fresh card in the place of the first after it read
    // the bytes.
    Bytes rewritten(const Bytes& stored)
    {
        // Read before the delete, since the new card has to take over the same ID for its archive
        // to match.
        const int32_t elementID = mCard->getElementID();
        // Pointers to the previous card are invalid from here on; a test has to go through mCard
        // after calling this method.
        delete mCard;
        mCard = new Card;
        mCard->addCardToGame(&mGame, 1, elementID);
        BinaryStream stream;
        load(stream, stored);
        // A non-fatal check, because the fatal ASSERT macros need a function that returns void.
        EXPECT_TRUE(mCard->reconstructComponentFromData(stream));
        return archiveBytes(*mCard);
    }

    Card* mCard = nullptr;
};

TEST_F(CardArchiveTest, TheArchiveIsWrittenAsItWasRead)
{
    // The stored installed action refers to 9201. If the game did not have it, the record would be
    // dropped and the bytes would differ.
    addAction(9201, 5, 27);
    EXPECT_EQ(rewritten(kFullArchive), kFullArchive);
    EXPECT_TRUE(mCard->isInPlay());
    // The archive holds the definition's ID; the pointer has to be found again through the cache.
    EXPECT_EQ(mCard->getInstanceData(), ArchetypeDB::instance().getArchetype(1000007));
}

TEST_F(CardArchiveTest, OlderVersionsLackTheLaterLists)
{
    addAction(9201, 5, 27);
    // Version 1 has no used actions, borrowed actions or pairs. They read as empty, and the
    // rewrite in version 5 puts a zero count in each of the three places.
    const Bytes version1 = join({header(1), header(1), kPlayElementFields, kFirstFields, kModifierFields,
                                 kInstalledActions, kTail});
    EXPECT_EQ(rewritten(version1), join({header(5), header(5), kPlayElementFields, kFirstFields, kEmpty,
                                         kModifierFields, kInstalledActions, kEmpty, kTail, kEmpty}));

    // Version 4 lacks the pairs alone, so a single zero count is added at the end.
    const Bytes version4 = join({header(4), header(4), kPlayElementFields, kFirstFields, kUsedActions,
                                 kModifierFields, kInstalledActions, kBorrowedActions, kTail});
    EXPECT_EQ(rewritten(version4), join({header(5), header(5), kPlayElementFields, kFirstFields, kUsedActions,
                                         kModifierFields, kInstalledActions, kBorrowedActions, kTail, kEmpty}));
}

// Resetting forgets the modifiers and the three use maps; the used actions,
// the filters, the installed and borrowed actions, the use counts, the
// mapped modifiers and the pairs stay.
TEST_F(CardArchiveTest, ResettingEmptiesTheModifiersAndTheUseMapsOnly)
{
    addAction(9201, 5, 27);
    // Called to load the card; the returned bytes are not needed.
    rewritten(kFullArchive);
    // Without this check the null expected after the reset would also hold if the modifier had
    // never existed.
    ASSERT_NE(mGame.getPlayElement(100007), nullptr);
    mCard->resetModifiersAndUses();
    EXPECT_EQ(mGame.getPlayElement(100007), nullptr);
    // The definition, the ignored 0 and the two flags as in kFirstFields, followed by a zero count
    // for each of the three use maps.
    const Bytes firstFieldsReset = {0x47, 0x24, 0xf4, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
    const Bytes filtersOnly = {0x00, 0x01, 0x48, 0x6a, 0x18};
    // The tail is compared in full, so the mapped modifiers still list ID 100007 although that
    // element has left the game.
    EXPECT_EQ(archiveBytes(*mCard), join({header(5), header(5), kPlayElementFields, firstFieldsReset, kUsedActions,
                                          filtersOnly, kInstalledActions, kBorrowedActions, kTail, kPairs}));
}

TEST_F(CardArchiveTest, AnInstalledActionWithoutActionIsDroppedOnRestore)
{
    // Action 9201 was not added, so its installed record cannot be restored, and its group goes
    // with it, leaving kEmpty. The use maps, used actions, borrowed actions and use counts hold
    // 9201 as a mere number and keep it.
    EXPECT_EQ(rewritten(kFullArchive),
              join({header(5), header(5), kPlayElementFields, kFirstFields, kUsedActions, kModifierFields, kEmpty,
                    kBorrowedActions, kTail, kPairs}));
}

TEST_F(CardArchiveTest, BlankInstalledActionsAndRemovedPairsAreNotWritten)
{
    Archetype* definition = ArchetypeDB::instance().getArchetype(1000007);
    definition->getFormatSpecificData()->addAction(addAction(9201, 5, 27));
    // Binding installs 9201 under event 5 and phase 27. Clearing the binding then blanks the
    // record but leaves its group behind.
    mCard->setArchetypeID(1000007);
    mCard->clearArchetype();
    // Pairs may repeat: (7, 8) goes in twice and is removed once, so one copy is left. Removing
    // (5, 5), which was not added, changes nothing.
    mCard->addPair(7, 8);
    mCard->addPair(1, 2);
    mCard->addPair(7, 8);
    mCard->removePair(7, 8);
    mCard->removePair(5, 5);

    const Bytes unbound = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};  // no definition, flags, three maps
    const Bytes pairs = {0x02, 0x01, 0x02, 0x07, 0x08};                   // (1, 2), (7, 8)
    EXPECT_EQ(archiveBytes(*mCard),
              join({header(5), header(5), kPlayElementFields, unbound, kEmpty, kEmpty, kEmpty,
                    kInstalledGroupWithoutRecords, kEmpty, kEmpty, kEmpty, pairs}));
}

TEST_F(CardArchiveTest, AStoredModifierIDMustNameAModifier)
{
    // A copy, since the constant is shared with the other tests.
    Bytes stored = kFullArchive;
    // The modifier id 100007 becomes the card's own id 100006.
    const Bytes modifierKey = {0x2c, 0x0d, 0x01, 0x47};
    // The same four bytes occur again in the tail, among the mapped modifiers. The search returns
    // the first match, which is the one in the modifier list.
    const auto at = std::search(stored.begin(), stored.end(), modifierKey.begin(), modifierKey.end());
    // Has to be fatal: writing through the end iterator below would be undefined.
    ASSERT_NE(at, stored.end());
    at[3] = 0x46;
    BinaryStream stream;
    load(stream, stored);
    // The ID does name an element of the game, but a card. Existing is not enough; the element has
    // to be a modifier.
    EXPECT_HV_ASSERT(mCard->reconstructComponentFromData(stream), "modifier");
}

TEST_F(CardArchiveTest, ATruncatedArchiveFailsTheRead)
{
    addAction(9201, 5, 27);
    BinaryStream stream;
    // The missing byte is the second number of the pair (7, 8), so the read gets through all the
    // earlier lists and fails at the very last value.
    load(stream, Bytes(kFullArchive.begin(), kFullArchive.end() - 1));
    EXPECT_HV_ASSERT(mCard->reconstructComponentFromData(stream), "false");
}

} // namespace
