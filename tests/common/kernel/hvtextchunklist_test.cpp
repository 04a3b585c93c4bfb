/*
 * Feeds marked-up text to HVTextChunkList and checks the chunks, glyph records, link areas and
 * bounds that come out. Parsing splits the text into chunks that carry a font, size, style and
 * colour, and layout gives them glyph records with a character, a position and a line number. The
 * checks read the chunks directly or rebuild whole lines from the records through baselines and
 * lineTexts. A change of text, size or font discards the result, so parse has to run again before
 * chunks are read.
 */
#include "common/kernel/hvfonttable.h"
#include "common/kernel/hvtextchunklist.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/textcleaning.h"
#include "testsupport/bundledfonts.h"
#include "testsupport/messagecapture.h"

#include <QColor>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// What one chunk must hold after parsing. The colour defaults to opaque black, so a row names it
// only where its markup sets another one.
struct ChunkExpectation {
    QString text;
    int fontId;
    int pointSize;
    int style;
    QRgb colour = 0xff000000;
};

// One markup string with its chunks in text order. The number of chunks counts too, so an empty
// trailing chunk has to be listed.
struct MarkupCase {
    const char* name;
    QString markup;
    std::vector<ChunkExpectation> chunks;
};

const QRgb kBlack = 0xff000000;
// The background a link gets when its markup has no bgcolor.
const QRgb kGrey = QColor("#aaa").rgb();

class TextChunkListTest : public BundledFontsTest
{
};

// Rows that set nothing expect font 1 at 9 points, the values used when parse is given none. Sizes
// are relative with a sign and absolute without: +2 gives 11, -3 gives 6 and 14 gives 14, while a
// word such as big leaves 9 in place.
TEST_F(TextChunkListTest, MarkupBecomesChunksInTheirFontsSizesAndStyles)
{
    // Elements do not nest, and a closing tag is not matched by name. In <b>a<i>b</i>c</b> the
    // </i> ends the bold element, so its text is a<i>b with the inner tag drawn literally; c then
    // falls back to font 1, and the leftover </b> leaves an empty third chunk. A link is given a
    // background only when it names no style of its own, which is why style=bold yields style 0.
    const MarkupCase cases[] = {
        {"keyword then plain text", "<keyword>Strike</keyword> twice", {{"Strike", 2, 9, 0}, {" twice", 1, 9, 0}}},
        {"entities are drawn, not applied", "&lt;b&gt;x", {{"<b>x", 1, 9, 0}}},
        {"font size and hex colour", "<font size=+2 color=#ff0000>Red</font>", {{"Red", 1, 11, 0, 0xffff0000}}},
        {"font size below", "<font size=-3>s</font>", {{"s", 1, 6, 0}}},
        {"font size set", "<font size=14>s</font>", {{"s", 1, 14, 0}}},
        {"size that is no number", "<font size=big>x</font>", {{"x", 1, 9, 0}}},
        {"two style words match none", "<font style=\"bold italic\">x</font>", {{"x", 1, 9, 0}}},
        {"style word bold", "<font style=bold>x</font>", {{"x", 2, 9, 0}}},
        {"link without style has a background", "<link target=t>Go</link>",
         {{"Go", 1, 9, HVTextChunk::kBackground}}},
        {"link styled bold has no background", "<link target=t style=bold>Go</link>", {{"Go", 2, 9, 0}}},
        {"italic variant", "<i>x</i>", {{"x", 4, 9, 0}}},
        {"underline", "<u>x</u>", {{"x", 1, 9, HVTextChunk::kUnderline}}},
        {"symbol font one point larger", "<symbol>s</symbol>", {{"s", kSymbolFontId, 10, 0}}},
        {"unknown element drawn in the defaults", "<zap>x</zap>y", {{"x", 1, 9, 0}, {"y", 1, 9, 0}}},
        {"a < without > is text", "a < b", {{"a < b", 1, 9, 0}}},
        {"inner element ends the outer one",
         "<b>a<i>b</i>c</b>",
         {{"a<i>b", 2, 9, 0}, {"c", 1, 9, 0}, {"", 1, 9, 0}}},
        {"missing closing tag takes the rest", "<b>bold and the rest", {{"bold and the rest", 2, 9, 0}}},
        {"short closing tag takes only what is there", "<keyword>k</b>", {{"k", 2, 9, 0}}},
        {"entities inside an element", "<b>&lt;x&gt;</b>", {{"<x>", 2, 9, 0}}},
    };
    for (const MarkupCase& markupCase : cases) {
        SCOPED_TRACE(markupCase.name);
        HVTextChunkList list;
        parse(list, markupCase.markup);
        // Stops the test on a wrong count, because the loop below indexes the parsed chunks by the
        // expected number.
        ASSERT_EQ(list.chunks().size(), markupCase.chunks.size());
        for (size_t index = 0; index < markupCase.chunks.size(); ++index) {
            const HVTextChunk& chunk = *list.chunks()[index];
            const ChunkExpectation& expected = markupCase.chunks[index];
            EXPECT_EQ(chunk.text(), expected.text) << index;
            EXPECT_EQ(chunk.fontId(), expected.fontId) << index;
            EXPECT_EQ(chunk.pointSize(), expected.pointSize) << index;
            EXPECT_EQ(chunk.style(), expected.style) << index;
            EXPECT_EQ(chunk.color(), expected.colour) << index;
            EXPECT_TRUE(chunk.isLaidOut()) << index;
        }
    }
}

// Escaping and parsing must cancel out. One chunk in font 1 shows that no tag took effect: an
// applied <b> would have split the text and switched to font 2.
TEST_F(TextChunkListTest, EscapedTextIsDrawnAsItStands)
{
    for (const QString text : {"550 <you@example.org> refused", "<b>bold</b> and <br> a break", "a > b < c"}) {
        SCOPED_TRACE(text.toStdString());
        HVTextChunkList list;
        parse(list, escapeEngineMarkup(text));
        ASSERT_EQ(list.chunks().size(), 1u);
        EXPECT_EQ(list.chunks()[0]->text(), text);
        EXPECT_EQ(list.chunks()[0]->fontId(), 1);
    }
}

// Bold and italic lead to the same font in either order: 1 goes to 2 and then 3, or to 4 and then
// 3. Where the table has no separate italic font to move to, the id stays as it is and kSlanted is
// reported instead, as for 9.
TEST_F(TextChunkListTest, BoldAndItalicVariantsStayInTheFamily)
{
    const struct {
        int font;
        int bold;
        int italic;
        int italicStyle;
    } cases[] = {
        {1, 2, 4, 0}, {2, 2, 3, 0}, {4, 3, 4, HVTextChunk::kSlanted}, {5, 6, 8, 0}, {6, 2, 7, 0},
        {8, 7, 8, HVTextChunk::kSlanted}, {9, 10, 9, HVTextChunk::kSlanted}, {17, 2, 17, HVTextChunk::kSlanted},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.font);
        EXPECT_EQ(HVTextChunkList::makeBold(each.font), each.bold);
        // makeItalic reports through this reference. It starts at 0 so that a slant bit found
        // afterwards can only come from the call.
        int style = 0;
        EXPECT_EQ(HVTextChunkList::makeItalic(each.font, style), each.italic);
        EXPECT_EQ(style, each.italicStyle);
    }
}

TEST_F(TextChunkListTest, AttributeValuesFollowTheQuotingRules)
{
    // A name counts only after a space and directly before its equals sign, so "a=1" and " ab=1"
    // both lack a; its case is ignored. Only double quotes group words: 'x y' in single quotes
    // ends at the space and keeps its first quote. An unclosed double quote gives no value,
    // whereas " a=" gives an empty one, so callers must tell nullopt from an empty string.
    const struct {
        const char* attributes;
        const char* name;
        std::optional<QString> value;
    } cases[] = {
        {" a=1", "a", "1"},
        {" A=1", "a", "1"},
        {" a=1 b=2", "b", "2"},
        {" a=\"x y\" b=2", "a", "x y"},
        {" a='x y'", "a", "'x"},
        {" a=\"x y", "a", std::nullopt},
        {" ab=1", "a", std::nullopt},
        {" a", "a", std::nullopt},
        {"a=1", "a", std::nullopt},
        {" a=", "a", ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.attributes);
        EXPECT_EQ(HVTextChunkList::getAttribute(each.attributes, each.name), each.value);
    }
}

TEST_F(TextChunkListTest, LeadingSpaceThenLeadingNewlineAreRemoved)
{
    // At most one space and then at most one newline are dropped, in that order. " <br>x" loses
    // both, but "<br> x" keeps its space, because the space step is over by the time the newline
    // goes. Of two breaks the second survives as a newline character.
    const struct {
        const char* text;
        const char* laidOut;
    } cases[] = {
        {" <br>x", "x"},
        {" <br> x", " x"},
        {"  x", " x"},
        {"<br> x", " x"},
        {"<br><br>x", "\nx"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        HVTextChunkList list;
        parse(list, each.text);
        EXPECT_EQ(list.text(), each.laidOut);
        ASSERT_EQ(list.chunks().size(), 1u);
        EXPECT_EQ(list.chunks()[0]->text(), each.laidOut);
    }
}

TEST_F(TextChunkListTest, EmptyTextHasNoChunksAndANullRectangle)
{
    // Empty text still counts as parsed, so an empty chunk list alone does not mean that parsing
    // has yet to happen.
    HVTextChunkList list;
    parse(list, "");
    EXPECT_TRUE(list.isParsed());
    EXPECT_TRUE(list.chunks().empty());
    EXPECT_TRUE(list.boundingRect().isNull());
}

TEST_F(TextChunkListTest, ChangingTextSizeOrFontDropsTheLayoutButColourKeepsIt)
{
    HVTextChunkList list;
    parse(list, "abc");
    list.setColor(0xff00ff00);
    EXPECT_TRUE(list.isParsed());
    // Setting the text it already has is no change and keeps the layout; line breaks and positions
    // would come out the same.
    list.setText("abc");
    EXPECT_TRUE(list.isParsed());
    list.setPointSize(12);
    EXPECT_FALSE(list.isParsed());
    EXPECT_TRUE(list.chunks().empty());
    // Parsed again so that the next setter has a layout to drop; without this isParsed would be
    // false already and the check would prove nothing.
    list.parse(QRect(0, 0, 400, 400), 0);
    list.setFontId(2);
    EXPECT_FALSE(list.isParsed());
    list.parse(QRect(0, 0, 400, 400), 0);
    list.setText("abcd");
    EXPECT_FALSE(list.isParsed());
}

// The baselines of the lines of a text: the y of each line's first record.
std::vector<int> baselines(const HVTextChunkList& list)
{
    std::vector<int> ys;
    int line = -1;
    for (const auto& chunk : list.chunks())
        for (int index = 0; index < chunk->glyphCount(); ++index) {
            const HVTextChunk::GlyphRecord& record = chunk->glyphs()[index];
            // Records with glyph 0 are passed over, so a line without a drawn glyph contributes no
            // baseline. That is why "A<br><br>B" yields two entries and not three.
            if (record.glyph != 0 && record.line != line) {
                line = record.line;
                ys.push_back(record.y);
            }
        }
    return ys;
}

TEST_F(TextChunkListTest, ASecondBreakInARowAddsHalfALine)
{
    HVTextChunkList one;
    parse(one, "A<br>B");
    HVTextChunkList two;
    parse(two, "A<br><br>B");
    const std::vector<int> single = baselines(one);
    const std::vector<int> doubled = baselines(two);
    ASSERT_EQ(single.size(), 2u);
    ASSERT_EQ(doubled.size(), 2u);
    const int lineHeight = single[1] - single[0];
    EXPECT_GT(lineHeight, 0);
    // The half is an integer division: a line height of 13 puts the second baseline 13 + 6 = 19
    // below the first.
    EXPECT_EQ(doubled[1] - doubled[0], lineHeight + lineHeight / 2);
}

// The characters of each line, in order.
std::vector<QString> lineTexts(const HVTextChunkList& list)
{
    std::vector<QString> lines;
    for (const auto& chunk : list.chunks())
        for (int index = 0; index < chunk->glyphCount(); ++index) {
            const HVTextChunk::GlyphRecord& record = chunk->glyphs()[index];
            if (record.character == 0)
                continue;
            // Grows the list up to the line of this record. A line number that is skipped stays in
            // the result as an empty string, so gaps show up in the comparison.
            if (lines.size() <= static_cast<size_t>(record.line))
                lines.resize(record.line + 1);
            lines[record.line] += QChar(record.character);
        }
    return lines;
}

// Covers where a line may be broken and what happens to text that does not fit. The rectangles are
// 20 or 25 wide, narrower than the longer texts, and the flags decide between moving a word,
// running past the edge and cutting off.
TEST_F(TextChunkListTest, WrappingAndClippingAtTheEdges)
{
    const int wordBreak = 0x800;
    const int noClip = 0x100;
    // The space at which a line breaks stays on the upper line, hence "aaa ". A run without a
    // space wraps only if it does not already start at x 0, since moving it down would gain
    // nothing. Word starts must be forgotten at a <br>: in "a b<br>cccccccccc" the space belongs
    // to the finished line, and breaking there would pull b down. The rectangle 5 high has no room
    // for a second line, so bbb disappears from the records that carry a character.
    const struct {
        const char* name;
        QString text;
        int flags;
        QRect rect;
        std::vector<QString> lines;
    } cases[] = {
        {"a crossing word moves whole", "aaa bbb", wordBreak, QRect(0, 0, 25, 400), {"aaa ", "bbb"}},
        {"an unbroken chunk at x 0 stays", "aaaaaaaaaa", wordBreak | noClip, QRect(0, 0, 25, 400), {"aaaaaaaaaa"}},
        {"a later chunk wraps from its start", "aaa<b>bbbbb</b>", wordBreak | noClip, QRect(0, 0, 25, 400),
         {"aaa", "bbbbb"}},
        {"without clipping everything is laid out", "aaaaaaaaaa", noClip, QRect(0, 0, 20, 400), {"aaaaaaaaaa"}},
        {"a word wrapping below the bottom is blanked", "aaa bbb", wordBreak, QRect(0, 0, 25, 5), {"aaa "}},
        {"a break after a wrapped line starts afresh", "x<br>aaaaaaaaaa", wordBreak | noClip, QRect(0, 0, 25, 400),
         {"x", "aaaaaaaaaa"}},
        {"a space before a break leaves no word start", "a b<br>cccccccccc", wordBreak | noClip,
         QRect(0, 0, 25, 400), {"a b", "cccccccccc"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        HVTextChunkList list;
        parse(list, each.text, 1, each.flags, each.rect);
        EXPECT_EQ(lineTexts(list), each.lines);
        // No glyph is moved left of the rectangle.
        for (const auto& chunk : list.chunks())
            for (int index = 0; index < chunk->glyphCount(); ++index)
                EXPECT_GE(chunk->glyphs()[index].x, 0) << index;
    }
    // Clipped at the right edge: the characters after the pen passed it.
    HVTextChunkList clipped;
    // Same text and width as the row without clipping, but with no flags. How many characters fit
    // depends on the font, so only the bounds are checked: some remain, but fewer than ten.
    parse(clipped, "aaaaaaaaaa", 1, 0, QRect(0, 0, 20, 400));
    const std::vector<QString> lines = lineTexts(clipped);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GT(lines[0].size(), 0);
    EXPECT_LT(lines[0].size(), 10);
}

TEST_F(TextChunkListTest, AWrappedWordStartsTheNextLineAtTheLeftEdge)
{
    HVTextChunkList list;
    parse(list, "aaa bbb", 1, 0x800, QRect(0, 0, 25, 400));
    const HVTextChunk& chunk = *list.chunks()[0];
    // "aaa " takes records 0 to 3, the space included, so record 4 is the first b.
    const HVTextChunk::GlyphRecord& firstOfLine = chunk.glyphs()[4];
    EXPECT_EQ(firstOfLine.character, 'b');
    EXPECT_EQ(firstOfLine.x, 0);
    EXPECT_EQ(firstOfLine.line, 1);
    EXPECT_GT(firstOfLine.y, chunk.glyphs()[0].y);
}

// The link text wraps into two lines of one chunk. Both areas are needed for hit testing, since
// one rectangle around the two lines would also cover space that holds no link text.
TEST_F(TextChunkListTest, ALinkHasOneAreaPerLinePart)
{
    HVTextChunkList list;
    parse(list, "<link target=card:7>aaa bbb</link>", 1, 0x800, QRect(0, 0, 25, 400));
    ASSERT_EQ(list.linkAreas().size(), 2);
    EXPECT_EQ(list.linkAreas()[0].target, "card:7");
    EXPECT_EQ(list.linkAreas()[0].line, 0);
    EXPECT_EQ(list.linkAreas()[1].line, 1);
    // QRect::bottom is the last row inside the rectangle, so strictly less means that the areas
    // share no row.
    EXPECT_LT(list.linkAreas()[0].rect.bottom(), list.linkAreas()[1].rect.top());
    EXPECT_EQ(list.linkAreas()[1].rect.left(), 0);
    const HVTextChunk& chunk = *list.chunks()[0];
    EXPECT_EQ(chunk.backgroundColor(), kGrey);
    EXPECT_EQ(chunk.backgroundRects().size(), 2u);
}

TEST_F(TextChunkListTest, ABackgroundTakesItsColourFromBgcolor)
{
    // bgcolor overrides the grey default of a link. A font element can ask for a background too,
    // and gets it without being a link.
    const struct {
        const char* markup;
        int style;
        QRgb background;
    } cases[] = {
        {"<link target=t bgcolor=#ff0000>Go</link>", HVTextChunk::kBackground, 0xffff0000},
        {"<link target=t>Go</link>", HVTextChunk::kBackground, kGrey},
        {"<font style=background bgcolor=#00ff00>Go</font>", HVTextChunk::kBackground, 0xff00ff00},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.markup);
        HVTextChunkList list;
        parse(list, each.markup);
        ASSERT_EQ(list.chunks().size(), 1u);
        EXPECT_EQ(list.chunks()[0]->style(), each.style);
        EXPECT_EQ(list.chunks()[0]->backgroundColor(), each.background);
        EXPECT_EQ(list.chunks()[0]->backgroundRects().size(), 1u);
    }
}

// The b is laid out before the larger B is reached, so its baseline must be corrected once the
// line turns out taller. Otherwise the two letters would stand at different heights on one line.
TEST_F(TextChunkListTest, ATallerChunkLowersTheLineItJoins)
{
    HVTextChunkList list;
    parse(list, "a<br>b<font size=20>B</font>");
    const HVTextChunk& small = *list.chunks()[0];
    const HVTextChunk& tall = *list.chunks()[1];
    // The first chunk holds both a and b with the break between them, so its last record is the b
    // that shares a line with B.
    const HVTextChunk::GlyphRecord& b = small.glyphs()[small.glyphCount() - 1];
    EXPECT_EQ(b.character, 'b');
    EXPECT_EQ(b.y, tall.glyphs()[0].y);
}

// Scaling needs both width and height as numbers. With one missing or unreadable the other is
// ignored too, and the picture keeps its 6 by 8 pixels. A target turns the picture into a link
// area just as it does for text.
TEST_F(TextChunkListTest, InlineImagesTakeTheirOwnSizeUnlessBothSizesAreGiven)
{
    addPictures({{"gem", {{6, 8}, Qt::red}}});
    const struct {
        const char* markup;
        bool scaled;
        QSize size;
        bool link;
    } cases[] = {
        {"<img src=gem>", false, {6, 8}, false},
        {"<img src=gem width=20>", false, {6, 8}, false},
        {"<img src=gem width=20 height=4>", true, {20, 4}, false},
        {"<img src=gem width=x height=4>", false, {6, 8}, false},
        {"<img src=gem target=card:3>", false, {6, 8}, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.markup);
        HVTextChunkList list;
        parse(list, each.markup);
        ASSERT_EQ(list.chunks().size(), 1u);
        const HVTextChunk& chunk = *list.chunks()[0];
        EXPECT_TRUE(chunk.isPixmap());
        ASSERT_NE(chunk.pixmap(), nullptr);
        EXPECT_EQ(chunk.isScaled(), each.scaled);
        EXPECT_EQ(QSize(chunk.width(), chunk.height()), each.size);
        EXPECT_EQ(list.linkAreas().size(), each.link ? 1 : 0);
    }
    // An unknown picture still produces a chunk, with a null pixmap, so code that walks the chunks
    // must check the pointer before using it.
    HVTextChunkList missing;
    parse(missing, "<img src=nothing>");
    ASSERT_EQ(missing.chunks().size(), 1u);
    EXPECT_EQ(missing.chunks()[0]->pixmap(), nullptr);
}

TEST_F(TextChunkListTest, TheBoundingRectangleGrowsWithTheText)
{
    HVTextChunkList one;
    parse(one, "ab");
    HVTextChunkList longer;
    parse(longer, "abab");
    HVTextChunkList twoLines;
    parse(twoLines, "ab<br>ab");
    QRect first;
    const QRect bounds = twoLines.boundingRect(&first);
    EXPECT_GT(longer.boundingRect().width(), one.boundingRect().width());
    EXPECT_EQ(bounds.width(), one.boundingRect().width());
    EXPECT_GT(bounds.height(), one.boundingRect().height());
    // The optional out parameter receives the bounds of the first line alone, which here equal
    // those of the same text without a second line.
    EXPECT_EQ(first, one.boundingRect());
}

// kFontCount is one past the last valid font id. The chunk is still created but not laid out, and
// the last message names the font id and the point size, 24 and 9.
TEST_F(TextChunkListTest, AFaceThatCannotBeSizedMeasuresEmptyWithAWarning)
{
    MessageCapture messages;
    HVTextChunkList list;
    parse(list, "text", kFontCount);
    ASSERT_EQ(list.chunks().size(), 1u);
    EXPECT_FALSE(list.chunks()[0]->isLaidOut());
    EXPECT_TRUE(list.boundingRect().isNull());
    EXPECT_TRUE(messages.contains("Failed to find font (none) in font ODB."));
    EXPECT_TRUE(messages.contains("Error -1 getting sized face: 24 9"));
}

TEST_F(TextChunkListTest, WithoutTheFontStoreTextMeasuresEmpty)
{
    HVTextEngine::deleteInstance();
    // Created after the engine is gone, so it catches what parsing and measuring report rather
    // than anything from the deletion.
    MessageCapture messages;
    HVTextChunkList list;
    parse(list, "text");
    EXPECT_TRUE(list.boundingRect().isNull());
    EXPECT_TRUE(messages.contains("Freetype not initialized. Was the text engine initialized?"));
}

} // namespace
