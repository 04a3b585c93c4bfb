/*
 * Checks the deck commands at three levels: the bytes they are archived as, the name and text they
 * show, and what running a populate command does to the deck store. The fixture registers the
 * factories and supplies the store, and its helper builds populate commands from lists of ids.
 * Bytes put together by hand go through readAs, which gives null on a failed read, while the run
 * tests look at the store after execute.
 */
#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/networking/deck_command/deckcommand.h"
#include "common/networking/deck_command/deckcommand_addonlinedeck.h"
#include "common/networking/deck_command/deckcommand_deleteonlinedeck.h"
#include "common/networking/deck_command/deckcommand_populateonlinedeckdata.h"
#include "common/networking/deck_command/deckcommandfactories.h"
#include "common/networking/commandarchive.h"
#include "common/property/deckstorefixture.h"
#include "common/property/recordfactories.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// The headers of a deck command: three, two for the base.
std::vector<uint8_t> deckHeaders(int32_t classID, int count = 3)
{
    return headers(classID, 1, count);
}

class DeckCommandTest : public DeckStoreTest
{
protected:
    void SetUp() override
    {
        DeckStoreTest::SetUp();
        // Archives name their types by class id, so the record and command factories are
        // registered before a test reads a deck or a command back.
        registerRecordFactories();
        registerDeckCommandFactories();
    }

    // A populate command holding decks of the ids, each named after its
    // position.
    static std::unique_ptr<DeckCommand_PopulateOnlineDeckData> populate(const std::vector<std::string>& deckIDs)
    {
        // The position goes into the name so that a test can tell which of several decks with one
        // id was kept: the ids d1, d1 give "online 0" and "online 1". Each deck is released to the
        // command.
        auto command = std::make_unique<DeckCommand_PopulateOnlineDeckData>();
        for (size_t i = 0; i < deckIDs.size(); ++i)
            command->addDeck(makeDeck(deckIDs[i], "online " + std::to_string(i)).release());
        return command;
    }
};

TEST_F(DeckCommandTest, EveryDeckCommandRoundTripsThroughTheFactory)
{
    const auto deck = makeDeck("d1");
    std::vector<std::unique_ptr<NetworkCommand>> commands;
    commands.emplace_back(new DeckCommand);
    // The vector owns the commands; the raw pointers keep the derived types at hand for the byte
    // checks below.
    auto* add = new DeckCommand_AddOnlineDeck;
    add->setDeck(deck.get());
    commands.emplace_back(add);
    auto* remove = new DeckCommand_DeleteOnlineDeck;
    remove->setDeckID("d1");
    commands.emplace_back(remove);
    auto* fill = new DeckCommand_PopulateOnlineDeckData;
    fill->addDeck(makeDeck("d1").release());
    fill->addDeck(makeDeck("d2").release());
    commands.emplace_back(fill);
    for (const auto& command : commands)
        expectRoundTrip(*command);
    EXPECT_EQ(archiveBytes(DeckCommand()), deckHeaders(360, 2));
    EXPECT_EQ(archiveBytes(DeckCommand_PopulateOnlineDeckData()), deckHeaders(363) + Bytes{0x00});
    const Bytes removeBytes = deckHeaders(362) + Bytes{0x02, 'd', '1', 0x00};
    EXPECT_EQ(archiveBytes(*remove), removeBytes);
    // The length counts the presence flag as well as the deck's archive, so a deck of n archived
    // bytes is sent as n + 1, then 0, then the n bytes.
    const auto serializedLength = static_cast<int32_t>(add->getSerializedDeck().size());
    const Bytes addBytes = deckHeaders(361) + compactInteger(serializedLength) + Bytes{0x00} + archiveBytes(*deck);
    EXPECT_EQ(archiveBytes(*add), addBytes);
    EXPECT_EQ(describedText(*fill), "Populate Deck Online Data Deck Command\nDeck Command\nDeckID: d1\nDeckID: d2\n");
}

TEST_F(DeckCommandTest, EachDeckCommandNamesAndDescribesItself)
{
    DeckCommand_DeleteOnlineDeck remove;
    remove.setDeckID("d1");
    const DeckCommand plain;
    const DeckCommand_AddOnlineDeck add;
    const DeckCommand_PopulateOnlineDeckData fill;
    // The rows hold references, so the commands above must outlive the table.
    const struct {
        const NetworkCommand& command;
        std::string name;
        std::string text;
    } cases[] = {
        {plain, "Deck Command", "Deck Command\n"},
        {add, "Add Online Deck Deck Command",
         "Add Online Deck Deck Command\nDeck Command\nSerializedDeckLength : 0\nSerializedDeck: \n"},
        {remove, "Delete Online Deck Deck Command", "Delete Online Deck Deck Command\nDeck Command\nDeckID: d1\n"},
        {fill, "Populate Online Deck Data Deck Command", "Populate Deck Online Data Deck Command\nDeck Command\n"},
    };
    for (const auto& [command, name, text] : cases) {
        std::string shown;
        command.getCommandName(shown);
        EXPECT_EQ(shown, name);
        EXPECT_EQ(describedText(command), text);
    }
}

TEST_F(DeckCommandTest, AnUploadedDeckReadsBack)
{
    DeckCommand_AddOnlineDeck add;
    EXPECT_EQ(add.getDeck(), nullptr);
    const auto deck = makeDeck("d1", "Fleet");
    add.setDeck(deck.get());
    // getDeck builds a new deck from the stored bytes and hands it to the caller, so the checks
    // see a deck that has been through the archive.
    const std::unique_ptr<Deck> read = add.getDeck();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getDeckID(), "d1");
    EXPECT_EQ(read->getDeckName(), "Fleet");
    EXPECT_EQ(read->getCards(), deck->getCards());
    // The archive begins with the presence flag 0, which ends the text.
    EXPECT_EQ(describedText(add), "Add Online Deck Deck Command\nDeck Command\nSerializedDeckLength : " +
                                      std::to_string(add.getSerializedDeck().size()) + "\nSerializedDeck: \n");
    // Setting null does not empty the bytes: it leaves the single flag 1, which getDeck turns back
    // into null.
    add.setDeck(nullptr);
    EXPECT_EQ(add.getSerializedDeck(), Bytes{0x01});
    EXPECT_EQ(add.getDeck(), nullptr);

    // A length beyond the bytes, or below zero, fails.
    for (int32_t length : {5, -1})
        EXPECT_EQ(readAs(361, deckHeaders(361) + compactInteger(length) + Bytes{1, 2, 3}), nullptr) << length;
}

TEST_F(DeckCommandTest, PopulatingSkipsEmptyEntriesAndFailsOnUnknownDecks)
{
    // The count 2 covers both entries: flag 1 marks an empty one with nothing after it, flag 0 is
    // followed by a deck. Two entries therefore give one deck.
    const Bytes withEmpty =
        deckHeaders(363) + compactInteger(2) + Bytes{0x01} + Bytes{0x00} + archiveBytes(*makeDeck("d1"));
    const auto read = readAs(363, withEmpty);
    ASSERT_NE(read, nullptr);
    const auto& decks = static_cast<const DeckCommand_PopulateOnlineDeckData&>(*read).getDecks();
    ASSERT_EQ(decks.size(), 1u);
    EXPECT_EQ(decks.front()->getDeckID(), "d1");
    // Flag 0 promises a deck, but class id 4242 names none, so the whole command fails instead of
    // the entry being skipped.
    const Bytes unknownDeck = deckHeaders(363) + compactInteger(1) + Bytes{0x00} + compactInteger(4242) + Bytes{0x01};
    EXPECT_EQ(readAs(363, unknownDeck), nullptr);
}

TEST_F(DeckCommandTest, PopulatingReplacesOnlineDecksAndKeepsLocalOnes)
{
    EXPECT_TRUE(populate({})->execute());

    // The second deck of an id replaces the first.
    EXPECT_TRUE(populate({"d1", "d1", "d2"})->execute());
    // The list gives d1 as "online 0", d1 again as "online 1" and d2 as "online 2", so d1 is
    // listed once and ends as "online 1".
    EXPECT_EQ(store().getOnlineDeckIDs(), (std::vector<std::string>{"d1", "d2"}));
    EXPECT_EQ(store().getDeck("d1")->getDeckName(), "online 1");

    // A later list replaces the earlier online decks.
    EXPECT_TRUE(populate({"d2"})->execute());
    // Here d2 stands at position 0, so its name changes from "online 2" to "online 0". Replacement
    // goes by id: d1, which this list leaves out, is still among the online ids at the end.
    EXPECT_EQ(store().getDeck("d2")->getDeckName(), "online 0");

    // A local deck the store holds of the same id stays.
    ASSERT_TRUE(store().cacheDeck(makeDeck("mine", "local").release()));
    // The clash on "mine" makes the result false but does not stop the list: d3 is stored all the
    // same, and "mine" does not join the online ids.
    EXPECT_FALSE(populate({"mine", "d3"})->execute());
    EXPECT_EQ(store().getCachedDeck("mine")->getDeckName(), "local");
    EXPECT_EQ(store().getOnlineDeckIDs(), (std::vector<std::string>{"d1", "d2", "d3"}));
}

} // namespace
