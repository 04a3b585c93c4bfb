/*
 * Checks the text form of a deck, written to and read from a temporary working directory. The
 * export is compared byte for byte and then imported again; the import is also run on small texts
 * that show which lines count and which are ignored.
 */
#include "rules/property/vxdeck.h"
#include "testsupport/temporaryworkingdirectory.h"

#include "gamerecordfixture.h"

#include <string>

class VXDeckTextTest : public GameRecordTest
{
protected:
    // The export takes no path and names its file after the deck ID, so the tests need a working
    // directory of their own.
    TemporaryWorkingDirectory mWorking;
};

TEST_F(VXDeckTextTest, TheExportCarriesTheRaceLine)
{
    VXDeck deck;
    deck.setDeckID("empty");
    deck.setDeckName("Nothing yet");
    ASSERT_TRUE(deck.exportText(nullptr));
    EXPECT_EQ(mWorking.read("empty.txt"), "Deck ID: empty\r\nDeck Name: Nothing yet\r\nRace: 0\r\n#Deck:\r\n");

    addArchetype(688, {{Archetype::kTitleKey, stringValue("Scout")}, {Archetype::kSubtitleKey, stringValue("Fast")}});
    deck.setDeckID("scouts");
    deck.setRace(20021);
    // The second number of the pair isn't written, so this card comes back as {1000688, 0}. The
    // next one has no archetype defined and gets no line at all.
    deck.addCard({1000688, 2});
    deck.addCard({1000999, 0});
    ASSERT_TRUE(deck.exportText(nullptr));
    EXPECT_EQ(mWorking.read("scouts.txt"),
              "Deck ID: scouts\r\nDeck Name: Nothing yet\r\nRace: 20021\r\n#Deck:\r\nCard 1: Scout.Fast (1000688)\r\n");

    VXDeck imported;
    ASSERT_TRUE(imported.importText(mWorking.path("scouts.txt"), nullptr));
    EXPECT_EQ(imported.getDeckID(), "scouts");
    EXPECT_EQ(imported.getRace(), 20021);
    EXPECT_EQ(imported.getCards(), Deck::CardPairs({{1000688, 0}}));

    // An ID that would lead out of the working directory is refused.
    deck.setDeckID("../outside");
    EXPECT_FALSE(deck.exportText(nullptr));
}

TEST_F(VXDeckTextTest, TheImportReadsRacesAndCardLines)
{
    struct Case {
        const char* text;
        int32_t race;
        Deck::CardPairs cards;
    };
    // Each deck starts with race 5, so an ignored line leaves 5 while "Race: none" gives 0. The
    // last text has no line end and is ignored.
    const Case cases[] = {
        {"Race: -3\n", -3, {}},
        {"Race: none\n", 0, {}},
        {"Race:  20019 more\n", 20019, {}},
        {"# Race: 20019\n", 5, {}},
        {"Card 7: anything (100000688, 2) and more\n", 5, {{100000688, 2}}},
        {"Card x (100000688,2)\n", 5, {{100000688, 2}}},
        {"Card without parentheses 100000688, 2\n", 5, {}},
        {"Card 1: (100000688, 2\n", 5, {}},
        {"Card 1: Race: 3 (7)\n", 5, {{7, 0}}},
        {"Race: 9", 5, {}},
    };
    int index = 0;
    for (const Case& entry : cases) {
        const std::string name = "case" + std::to_string(index++) + ".txt";
        mWorking.write(name, entry.text);
        VXDeck deck;
        deck.setRace(5);
        ASSERT_TRUE(deck.importText(mWorking.path(name), nullptr)) << entry.text;
        EXPECT_EQ(deck.getRace(), entry.race) << entry.text;
        EXPECT_EQ(deck.getCards(), entry.cards) << entry.text;
    }
    VXDeck deck;
    // An import adds to the cards already there instead of replacing them.
    deck.addCard({1, 1});
    mWorking.write("more.txt", "Card 1: (2, 3)\n");
    ASSERT_TRUE(deck.importText(mWorking.path("more.txt"), nullptr));
    EXPECT_EQ(deck.getCards(), Deck::CardPairs({{1, 1}, {2, 3}}));
    EXPECT_FALSE(deck.importText(mWorking.path("missing.txt"), nullptr));
}
