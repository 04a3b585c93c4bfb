/*
 * Checks the way from a deck's card ids to printed text: equal ids are counted, the counts become
 * lines under a heading, and title and sections become HTML. The early tests take one step at a
 * time, calling the counting directly or building a single section through a helper; the later
 * ones send a whole deck through. Names stay plain until the HTML step, which does the escaping,
 * and ids missing from the catalogue are left out of lines and totals.
 */
#include "common/kernel/hvdeckprinter.h"
#include "common/property/deck.h"
#include "cardcatalog.h"

#include <gtest/gtest.h>

namespace {

class DeckPrinterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSentry = mCatalog.add({1, 1, "Sentry"});
        // The name carries markup characters so that a missing or doubled escape shows up in the
        // HTML.
        mDrone = mCatalog.add({1, 2, "Drone <Mk & II>"});
    }

    static HVDeckPrinter::Sections section(const QString& heading, const HVDeckPrinter::CardCounts& counts,
                                           int flags)
    {
        HVDeckPrinter printer(nullptr, "deckPrinter");
        HVDeckPrinter::Sections sections;
        printer.addSection(heading, counts, sections, flags);
        return sections;
    }

    CardCatalog mCatalog;
    int mSentry = 0;
    int mDrone = 0;
    // An id that the catalogue does not hold, for cards the printer cannot name.
    static constexpr int kUnknown = 999999;
};

TEST_F(DeckPrinterTest, CountingKeepsTheOrderOfFirstAppearance)
{
    // 7 stays ahead of 3 although 3 occurs more often: the first appearance decides, not the
    // count.
    const HVDeckPrinter::CardCounts expected = {{7, 2}, {3, 3}, {9, 1}};
    EXPECT_EQ(HVDeckPrinter::countCards({7, 3, 3, 7, 9, 3}), expected);
    EXPECT_TRUE(HVDeckPrinter::countCards({}).isEmpty());
}

TEST_F(DeckPrinterTest, LineFlagsPlaceAndFormatTheCount)
{
    // Each flag set is tried with three copies and with one, because a count of 1 is left out
    // unless it is asked for. kNoCount wins over kAlwaysCount, and 25 gives the count first, a
    // tab, and the count even for one copy.
    const struct {
        int flags;
        QString three;
        QString one;
    } cases[] = {
        {0, "Sentry 3", "Sentry"},
        {HVDeckPrinter::kTabSeparator, "Sentry\t3", "Sentry"},
        {HVDeckPrinter::kCountWithX, "Sentry x3", "Sentry"},
        {HVDeckPrinter::kAlwaysCount, "Sentry 3", "Sentry 1"},
        {HVDeckPrinter::kCountFirst, "3 Sentry", "Sentry"},
        {HVDeckPrinter::kNoCount | HVDeckPrinter::kAlwaysCount, "Sentry", "Sentry"},
        {25, "3\tSentry", "1\tSentry"},
    };
    for (const auto& each : cases) {
        const HVDeckPrinter::Sections three = section("Cards", {{mSentry, 3}}, each.flags);
        const HVDeckPrinter::Sections one = section("Cards", {{mSentry, 1}}, each.flags);
        ASSERT_EQ(three.size(), 1) << each.flags;
        ASSERT_EQ(one.size(), 1) << each.flags;
        EXPECT_EQ(three[0].lines, QStringList{each.three}) << each.flags;
        EXPECT_EQ(one[0].lines, QStringList{each.one}) << each.flags;
    }
}

TEST_F(DeckPrinterTest, HeadingsTakeTheTotalOfKnownCardsWhenTheyAskForIt)
{
    // The five unknown copies do not count, so the total is 3 + 1 = 4.
    const HVDeckPrinter::CardCounts counts = {{mSentry, 3}, {kUnknown, 5}, {mDrone, 1}};
    const HVDeckPrinter::Sections counted = section("Wanted (%1 cards)", counts, 0);
    ASSERT_EQ(counted.size(), 1);
    EXPECT_EQ(counted[0].heading, "Wanted (4 cards)");
    EXPECT_EQ(counted[0].lines, (QStringList{"Sentry 3", "Drone <Mk & II>"}));
    // value(0) gives an empty section when there is none, so a missing one fails the comparison
    // without an index out of range.
    EXPECT_EQ(section("Extras", counts, 0).value(0).heading, "Extras");
    // No known card means no section at all, not a heading with a zero.
    EXPECT_TRUE(section("Wanted (%1 cards)", {{kUnknown, 2}}, 0).isEmpty());
    EXPECT_TRUE(section("Wanted (%1 cards)", {}, 0).isEmpty());
}

TEST_F(DeckPrinterTest, TheDeckListIsHtmlWithEscapedTexts)
{
    Deck deck;
    deck.setDeckID("Fast & <Loud>");
    // Four known copies, 3 + 1, with the unknown id between them to show that it does not disturb
    // the counting.
    for (int card : {mSentry, mDrone, mSentry, kUnknown, mSentry})
        deck.addCard(card);
    HVDeckPrinter printer(nullptr, "deckPrinter");
    QString title;
    HVDeckPrinter::Sections sections;
    printer.printDrawDeck(&deck, title, sections);
    // The title is still unescaped here; toHtml escapes it later, and escaping in both places
    // would show entities to the reader.
    EXPECT_EQ(title, "Fast & <Loud>");
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections[0].heading, "Draw deck (4 cards)");
    EXPECT_EQ(sections[0].lines, (QStringList{"Sentry x3", "Drone <Mk & II>"}));
    EXPECT_EQ(printer.deckListHtml(&deck), "<h1>Fast &amp; &lt;Loud&gt;</h1>\n"
                                           "<h2>Draw deck (4 cards)</h2>\n"
                                           "&nbsp;&nbsp;&nbsp;&nbsp;Sentry x3<br>\n"
                                           "&nbsp;&nbsp;&nbsp;&nbsp;Drone &lt;Mk &amp; II&gt;<br>\n"
                                           "<br>\n");
    EXPECT_EQ(printer.deckListHtml(nullptr), "");
}

TEST_F(DeckPrinterTest, HtmlLeavesOutEmptyHeadingsAndEmptyDecksGiveTheTitleAlone)
{
    // An empty heading writes no h2 line, but the section's lines and its closing break stay.
    EXPECT_EQ(HVDeckPrinter::toHtml("Mine (2 cards)", {{"", {"1\tSentry"}}}),
              "<h1>Mine (2 cards)</h1>\n&nbsp;&nbsp;&nbsp;&nbsp;1\tSentry<br>\n<br>\n");
    Deck deck;
    deck.setDeckID("Nothing known");
    deck.addCard(kUnknown);
    HVDeckPrinter printer(nullptr, "deckPrinter");
    // The only card is unknown, so no section arises and just the title is left.
    EXPECT_EQ(printer.deckListHtml(&deck), "<h1>Nothing known</h1>\n");
}

} // namespace
