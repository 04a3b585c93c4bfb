/*
 * Lays one run of text or one inline picture out from a shared pen and measures the result.
 * layoutText and layoutImage read and advance the state that the chunks of one parse hand on, so
 * they have to run in text order. Finished line parts are recorded in the chunk and, for a link,
 * in the list, which is why a link target has to be set before the layout. boundingRect asks the
 * text engine for the glyphs again, as their extents are not stored.
 */
#include "common/kernel/hvtextchunk.h"

#include "common/all/hverror.h"
#include "common/kernel/hvfonttable.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextchunklist.h"
#include "common/kernel/hvtextengine.h"

#include <QtGlobal>

#include <algorithm>

namespace {

// Start value for the minimum searches in boundingRect and, negated, for the maximum ones; a left
// edge still equal to it means that no glyph was measured.
constexpr int kNoBox = 32000;

struct SizedMetrics {
    int ascender = 0;
    int descender = 0;
};

// FreeType gives these metrics in 1/64 pixel. The shift rounds down, so a descender of -200
// becomes -4.
SizedMetrics sizedMetrics(FT_Size size)
{
    return {static_cast<int>(size->metrics.ascender >> 6), static_cast<int>(size->metrics.descender >> 6)};
}

// A glyph image's advance is 16.16 fixed point; adding half a pixel first rounds to the nearest
// one, so 7.5 gives 8 and 7.25 gives 7.
int roundedAdvance(FT_Glyph glyph)
{
    return static_cast<int>((glyph->advance.x + 0x8000) >> 16);
}

} // namespace

void HVTextChunk::setLink(const QString& target)
{
    mHasLink = true;
    mTarget = target;
}

void HVTextChunk::moveTo(int x, int y)
{
    mX = x;
    mY = y;
}

void HVTextChunk::addBackgroundRect(int line, const QRect& rect)
{
    mBackgroundRects.push_back({line, rect});
}

void HVTextChunk::addLineRect(HVTextChunkList& list, int line, const QRect& rect)
{
    // With the pen at 0, a descender of -4 and a line height of 16, layoutText passes y 4 to 19;
    // raised by 16 this is -12 to 3, which spans the baseline.
    const QRect raised = rect.translated(0, -rect.height());
    if (mHasLink)
        list.addLinkArea(mTarget, raised, line);
    addBackgroundRect(line, raised);
}

// A text chunk can reach over several lines, so its glyphs are checked one by one. A picture lies
// on one line and moves without a check, so it may be passed only for its own line.
void HVTextChunk::shiftLine(int line, int dy)
{
    if (mIsPixmap) {
        mY += dy;
    } else {
        for (int index = 0; index < mGlyphCount; ++index)
            if (mGlyphs[index].line == line)
                mGlyphs[index].y += dy;
    }
    for (BackgroundRect& background : mBackgroundRects)
        if (background.line == line)
            background.rect.translate(0, dy);
}

void HVTextChunk::layoutText(HVTextChunkList& list, const QString& text, int pointSize, int fontId, QRgb colour,
                             const LayoutRules& rules, LayoutState& state)
{
    mText = text;
    mPointSize = pointSize;
    mFontId = fontId;
    mColor = colour;
    mLaidOut = false;
    mGlyphCount = 0;

    HVTextEngine* engine = HVTextEngine::instance();
    engine->setFace(fontId);
    engine->setPointSize(pointSize);
    FT_Face face = nullptr;
    FT_Size size = nullptr;
    if (const int error = engine->lookupSize(face, size)) {
        qWarning("Error %d getting sized face: %d %d", error, fontId, pointSize);
        return;
    }
    const bool kerning = FT_HAS_KERNING(face);
    unsigned previous = 0;
    // One record per character is the upper bound; mGlyphCount tells how many are in use.
    mGlyphs.assign(text.size(), GlyphRecord());

    int lineStartX = state.penX;
    int wordStartX = state.penX;
    // The chunk's own start counts as a word start, so a first word that begins in mid-line can
    // wrap as a whole.
    int wordStartIndex = 0;
    const SizedMetrics metrics = sizedMetrics(size);
    const int ascender = fontId == kHalfAscenderFontId ? metrics.ascender >> 1 : metrics.ascender;
    const int descender = metrics.descender;
    // The descender is negative, so half its depth is added: 14 and -4 give 14 + 2 = 16.
    const int lineHeight = ascender - (descender >> 1);
    if (state.lineHeight != 0 && state.line != 0 && state.lineHeight < lineHeight) {
        const int dy = lineHeight - state.lineHeight;
        for (HVTextChunk* chunk : state.lineChunks)
            chunk->shiftLine(state.line, dy);
        list.shiftLinkAreas(state.line, dy);
        state.penY += dy;
        state.lineHeight = lineHeight;
    } else if (state.lineHeight < lineHeight) {
        state.lineHeight = lineHeight;
    }

    const int layoutWidth = rules.rect.width();
    const int layoutHeight = rules.rect.height();
    bool lineBreak = false;
    bool wrapAllowed = true;
    int count = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar character = text[index];
        if (character == '\n') {
            ++state.line;
            state.penX = 0;
            // The second of two newlines in a row adds half a line: with a height of 16, "a\n\nb"
            // puts b at 16 + 8 = 24.
            state.penY += index > 0 && text[index - 1] == '\n' ? lineHeight / 2 : lineHeight;
            mGlyphs[count++] = {0, 0, 0, 0, state.line};
            state.lineChunks = {this};
            lineBreak = true;
            // The new line starts a word and a line part of its own. Left at
            // the line before, a long word after the break would wrap from
            // that line's last space: the records laid out there would move
            // down a line and left by that line's width, off the rectangle.
            wordStartIndex = count - 1;
            wordStartX = 0;
            lineStartX = 0;
            continue;
        }
        const unsigned code = character.unicode();
        const unsigned glyph = engine->charIndex(code);
        // Only logged; the character still goes through the layout below with glyph 0.
        if (code > 128 && glyph == 0 && code != 176) {
            char name[64] = {0};
            if (FT_HAS_GLYPH_NAMES(face))
                FT_Get_Glyph_Name(face, 0, name, sizeof(name));
            qDebug("%d: %d %s", code, glyph, name);
        }
        if (kerning && previous && glyph) {
            FT_Vector delta{0, 0};
            FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &delta);
            // Kerning is in 1/64 pixel as well, so -64 moves the pen one pixel left.
            state.penX += static_cast<int>(delta.x >> 6);
        }
        GlyphRecord& record = mGlyphs[count];
        record = {static_cast<int>(glyph), state.penX, state.penY, static_cast<int>(code), state.line};
        FT_Glyph image = nullptr;
        if (const int error = engine->glyphImage(glyph, image)) {
            if (code < 256)
                qWarning("Error %d loading glyph for %c", error, static_cast<char>(code));
            else
                qWarning("Error %d loading glyph for ", error);
            // The count has not been raised yet, so the next character takes over this record, and
            // the pen gets no advance.
            continue;
        }
        state.penX += roundedAdvance(image);
        previous = glyph;
        if (code == ' ') {
            wordStartIndex = count;
            wordStartX = state.penX;
            wrapAllowed = true;
        }
        ++count;
        // Reaching the width moves everything after the last space to the next line. With a width
        // of 100, a word begun at 70 and the pen at 104, the word goes to x 0 and the pen to 34. A
        // word that already begins at 0 runs on, since wrapping would gain nothing.
        if (rules.wrap && state.penX >= layoutWidth && wrapAllowed && wordStartX != 0) {
            int kept = count;
            for (int moved = wordStartIndex; moved < count; ++moved) {
                GlyphRecord& wrapped = mGlyphs[moved];
                // The space itself stays at the end of the old line.
                if (wrapped.character == ' ')
                    continue;
                // When the next line would not fit the height, the word is cut off instead. Its
                // records are the last ones, so lowering the count by their number removes exactly
                // them.
                if (rules.clip && layoutHeight < state.penY + lineHeight) {
                    wrapped = {0, 0, 0, 0, wrapped.line};
                    --kept;
                } else {
                    wrapped.x -= wordStartX;
                    wrapped.y += lineHeight;
                    wrapped.line += 1;
                }
            }
            count = kept;
            // Recorded before the pen and line number change, because it covers the part that
            // stays on the old line.
            addLineRect(list, state.line,
                        QRect(QPoint(lineStartX, state.penY - descender),
                              QPoint(wordStartX - 1, state.penY - descender + lineHeight - 1)));
            state.penX -= wordStartX;
            ++state.line;
            wordStartX = 0;
            lineStartX = 0;
            state.penY += lineHeight;
            state.lineHeight = lineHeight;
            state.lineChunks = {this};
            lineBreak = true;
            wrapAllowed = false;
        }
        // The character that crosses the edge keeps its record; those after it get none.
        if (rules.clip && (state.penX > layoutWidth || state.penY > layoutHeight))
            break;
    }
    // A chunk that broke a line has already made itself the first on the new one.
    if (!lineBreak)
        state.lineChunks.append(this);
    mGlyphCount = count;
    mLaidOut = true;
    if (count > 0)
        addLineRect(list, state.line,
                    QRect(QPoint(lineStartX, state.penY - descender),
                          QPoint(state.penX - 1, state.penY - descender + lineHeight - 1)));
}

void HVTextChunk::layoutImage(HVTextChunkList& list, const QString& name, std::optional<QSize> size, int offset,
                              const LayoutRules& rules, LayoutState& state)
{
    mIsPixmap = true;
    mOffset = offset;
    mLine = state.line;
    if (size) {
        mWidth = size->width();
        mHeight = size->height();
        mScaled = true;
    }
    QPixmap pixmap;
    // A picture that cannot be found leaves the pen and the line as they were.
    if (!HVPaintUtils::getPixmap(name, HVPixmapFactory::kGeneralImage, pixmap)) {
        mLaidOut = true;
        return;
    }
    mPixmap = std::make_unique<QPixmap>(pixmap);
    if (!mScaled) {
        mWidth = pixmap.width();
        mHeight = pixmap.height();
    }
    mX = state.penX;
    mY = state.penY;
    state.penX += mWidth;
    // With a width of 100 and the pen at 80, a picture 30 wide, 20 high and with offset 4 starts a
    // new line: its x is 0, the pen goes to 30 and y grows by 16.
    if (rules.wrap && state.penX >= rules.rect.width()) {
        mX = 0;
        state.penX = mWidth;
        state.penY = state.penY + mHeight - offset;
        mY = state.penY;
        ++state.line;
        mLine = state.line;
        state.lineChunks = {this};
    } else {
        state.lineChunks.append(this);
    }
    // Has to come before the call of boundingRect below, which returns an empty rectangle for a
    // chunk not laid out.
    mLaidOut = true;
    // Under clipping, a picture past the right or bottom edge gives up its pixmap and gets no
    // rectangle, though the pen keeps its width.
    if (!rules.clip || (state.penX <= rules.rect.width() && state.penY <= rules.rect.height()))
        addLineRect(list, state.line, boundingRect());
    else
        dropPixmap();
}

QRect HVTextChunk::boundingRect(QRect* firstLine) const
{
    if (firstLine)
        *firstLine = QRect();
    // Not laid out: its font failed to load; the text measures empty.
    if (!mLaidOut)
        return QRect();
    if (mIsPixmap) {
        const QRect bounds(QPoint(mX, mY), QPoint(mX + mWidth, mY + mHeight));
        if (firstLine && mLine == 0)
            *firstLine = bounds;
        return bounds;
    }
    // The engine holds one current face and size, which the layout of other chunks changes, so
    // both are set again first.
    HVTextEngine* engine = HVTextEngine::instance();
    engine->setFace(mFontId);
    engine->setPointSize(mPointSize);
    FT_Face face = nullptr;
    FT_Size size = nullptr;
    if (engine->lookupSize(face, size))
        return QRect();
    const SizedMetrics metrics = sizedMetrics(size);
    int left = kNoBox, top = kNoBox, right = -kNoBox, bottom = -kNoBox;
    int firstLeft = kNoBox, firstTop = kNoBox, firstRight = -kNoBox, firstBottom = -kNoBox;
    for (int index = 0; index < mGlyphCount; ++index) {
        const GlyphRecord& record = mGlyphs[index];
        FT_Glyph image = nullptr;
        if (const int error = engine->glyphImage(static_cast<unsigned>(record.glyph), image)) {
            qWarning("Error retrieving glyph in boundingRect: %d", error);
            continue;
        }
        FT_BBox box;
        FT_Glyph_Get_CBox(image, FT_GLYPH_BBOX_PIXELS, &box);
        const int glyphLeft = record.x + static_cast<int>(box.xMin);
        // The font's descender and ascender are the least each glyph counts with, so low letters
        // do not shrink the line; only a glyph reaching further extends it.
        const int glyphTop = record.y + std::min(static_cast<int>(box.yMin), metrics.descender);
        // The advance, not the ink, sets the right edge, so spaces count.
        const int glyphRight = record.x + roundedAdvance(image);
        const int glyphBottom = record.y + std::max(static_cast<int>(box.yMax), metrics.ascender);
        left = std::min(left, glyphLeft);
        top = std::min(top, glyphTop);
        right = std::max(right, glyphRight);
        bottom = std::max(bottom, glyphBottom);
        if (record.line == 0) {
            firstLeft = std::min(firstLeft, glyphLeft);
            firstTop = std::min(firstTop, glyphTop);
            firstRight = std::max(firstRight, glyphRight);
            firstBottom = std::max(firstBottom, glyphBottom);
        }
    }
    if (firstLine && firstLeft != kNoBox)
        *firstLine = QRect(QPoint(firstLeft, firstTop), QPoint(firstRight, firstBottom));
    if (left == kNoBox)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The pixmap object is duplicated because each chunk owns its own. The link, the style and the
// line number stay the target's.
void HVTextChunk::copyPixmapChunk(const HVTextChunk& other)
{
    hv_assert_quoted(other.mIsPixmap, "other->isPixmap");
    mIsPixmap = true;
    mScaled = other.mScaled;
    mPixmap = other.mPixmap ? std::make_unique<QPixmap>(*other.mPixmap) : nullptr;
    mWidth = other.mWidth;
    mHeight = other.mHeight;
    mX = other.mX;
    mY = other.mY;
    mOffset = other.mOffset;
}
