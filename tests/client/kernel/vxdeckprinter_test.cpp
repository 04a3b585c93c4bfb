/*
 * Checks the text and HTML that VXDeckPrinter makes of a deck, with and without a race. The
 * fixture fills a card catalog, fill puts the same four cards into whichever deck it is given, and
 * printed flattens the resulting sections into strings that compare in one step. A deck with a
 * race gets a section for its racial card ahead of the draw deck; other decks get the draw deck
 * alone.
 */
#include "client/kernel/vxdeckprinter.h"
#include "common/kernel/cardcatalog.h"
#include "rules/property/vxdeck.h"
#include "testsupport/contexttranslator.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

class RaceDeckPrinterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The catalog id joins set and number as set times 1,000,000 plus number: 100 and 580 give
        // 100000580, which the race test asserts before it relies on the card.
        mRacialCard = mCatalog.add({100, 580, "Thrass Homeworld"});
        mScout = mCatalog.add({1, 11, "Scout"});
        mCruiser = mCatalog.add({1, 12, "Cruiser"});
    }

    // The deck's title and its sections as "heading: line | line".
    static QStringList printed(const Deck& deck, QString& title)
    {
        VXDeckPrinter printer(nullptr, "deckPrinter");
        HVDeckPrinter::Sections sections;
        printer.printDrawDeck(&deck, title, sections);
        QStringList texts;
        for (const HVDeckPrinter::Section& section : sections)
            texts.append(section.heading + ": " + section.lines.join(" | "));
        return texts;
    }

    void fill(Deck& deck) const
    {
        deck.setDeckID("Swarm");
        // The Scouts are added apart from each other, so "Scout x3" shows that equal cards are
        // gathered into one line. The single Cruiser gets no count.
        for (int card : {mScout, mCruiser, mScout, mScout})
            deck.addCard(card);
    }

    CardCatalog mCatalog;
    int mRacialCard = 0;
    int mScout = 0;
    int mCruiser = 0;
};

TEST_F(RaceDeckPrinterTest, ARaceDeckOpensWithItsRacialCardWithoutACount)
{
    ASSERT_EQ(mRacialCard, 100000580);
    VXDeck deck;
    fill(deck);
    deck.setRace(20024);
    QString title;
    EXPECT_EQ(printed(deck, title),
              (QStringList{"Race: Thrass Homeworld", "Draw deck (4 cards): Scout x3 | Cruiser"}));
    EXPECT_EQ(title, "Swarm");
}

TEST_F(RaceDeckPrinterTest, DecksWithoutARacePrintTheDrawDeckAlone)
{
    VXDeck raceless;
    Deck plain;
    // The list type is spelled out because the two addresses have different pointer types, from
    // which no common element type could be deduced.
    for (Deck* deck : std::initializer_list<Deck*>{&raceless, &plain}) {
        fill(*deck);
        QString title;
        EXPECT_EQ(printed(*deck, title), QStringList{"Draw deck (4 cards): Scout x3 | Cruiser"});
        EXPECT_EQ(title, "Swarm");
    }
    // A null deck is accepted: the title keeps its old text and no section is added.
    QString untouched = "kept";
    VXDeckPrinter printer(nullptr, "deckPrinter");
    HVDeckPrinter::Sections sections;
    printer.printDrawDeck(nullptr, untouched, sections);
    EXPECT_EQ(untouched, "kept");
    EXPECT_TRUE(sections.isEmpty());
}

// Both headings are the game printer's texts.
TEST_F(RaceDeckPrinterTest, TheHeadingsAreTranslatedAsTheGamePrintersTexts)
{
    VXDeck deck;
    fill(deck);
    deck.setRace(20024);
    // The translator has to exist before printed is called. The prefix it leaves on each heading
    // shows the translation context, while card names stay without one.
    ContextTranslator translator;
    QString title;
    EXPECT_EQ(printed(deck, title), (QStringList{"VXDeckPrinter|Race: Thrass Homeworld",
                                                 "VXDeckPrinter|Draw deck (4 cards): Scout x3 | Cruiser"}));
}

TEST_F(RaceDeckPrinterTest, TheHtmlDeckListCarriesTheRaceSection)
{
    VXDeck deck;
    fill(deck);
    deck.setRace(20024);
    VXDeckPrinter printer(nullptr, "deckPrinter");
    // The heading and the card name are separate parts of the section. The colon in "Race: Thrass
    // Homeworld" elsewhere comes from the helper printed, so it does not appear in the HTML.
    EXPECT_EQ(printer.deckListHtml(&deck), "<h1>Swarm</h1>\n"
                                           "<h2>Race</h2>\n"
                                           "&nbsp;&nbsp;&nbsp;&nbsp;Thrass Homeworld<br>\n"
                                           "<br>\n"
                                           "<h2>Draw deck (4 cards)</h2>\n"
                                           "&nbsp;&nbsp;&nbsp;&nbsp;Scout x3<br>\n"
                                           "&nbsp;&nbsp;&nbsp;&nbsp;Cruiser<br>\n"
                                           "<br>\n");
}

} // namespace
