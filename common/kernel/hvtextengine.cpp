/*
 * Lays out marked-up text and draws it glyph by glyph into a 32-bit pixel buffer, with FreeType
 * supplying faces and glyphs from fonts kept in an object database. Text is cleaned and parsed
 * into an HVTextChunkList, aligned in its layout rectangle, and its chunks are blended into the
 * buffer. That buffer is either a copy of a pixmap or image, taken in beginRender and written back
 * in endRender, or memory handed over through setBitmapBits for a draw without a device. Pictures
 * wait in a queue until the text is on the device. initialize must succeed before glyphs can be
 * looked up.
 */
#include "common/kernel/hvtextengine.h"

#include "common/all/datadirectory.h"
#include "common/all/hverror.h"
#include "common/db/odb.h"
#include "common/kernel/hvfonttable.h"
#include "common/kernel/hvtextchunklist.h"
#include "common/kernel/hvtextflags.h"
#include "common/kernel/textcleaning.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

// Glyphs smaller than this come ready-made from the small-bitmap cache.
constexpr int kSmallBitmapLimit = 48;

// FreeType's face ids are pointers, and a null one is no face: the font id
// is stored one higher.
FTC_FaceID faceIdFor(int fontId)
{
    return reinterpret_cast<FTC_FaceID>(static_cast<intptr_t>(fontId) + 1);
}

// Undoes faceIdFor: font 0 travels through the cache as 1 and comes back as 0.
int fontIdOf(FTC_FaceID faceId)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(faceId) - 1);
}

// For these fonts charIndex looks in charmap 1 before charmap 0; for the others it starts with
// charmap 0.
bool firstCharmapIsSecond(int fontId)
{
    return (fontId >= 1 && fontId <= 10) || fontId == 12 || fontId == 14;
}

// The distance from first to last column, one less than QRect::width(): a rectangle 100 wide gives
// 99. The centring sums use this measure for both the layout and the text, so the two ones cancel.
int pixelWidth(const QRect& rect)
{
    return rect.right() - rect.left();
}

int pixelHeight(const QRect& rect)
{
    return rect.bottom() - rect.top();
}

} // namespace

// Created by the first instance() call and owned here until deleteInstance.
HVTextEngine* HVTextEngine::sInstance = nullptr;

// Creation alone opens no font: until initialize has run, lookups return errors or glyph 0.
HVTextEngine* HVTextEngine::instance()
{
    if (!sInstance)
        sInstance = new HVTextEngine;
    return sInstance;
}

void HVTextEngine::deleteInstance()
{
    delete sInstance;
    sInstance = nullptr;
}

// Only a bitmap rendered from a glyph copy is owned here. Pixels taken from the small-bitmap cache
// belong to the cache and leave the rendered handle unset.
HVTextEngine::GlyphBitmap::~GlyphBitmap()
{
    if (rendered)
        FT_Done_Glyph(rendered);
}

// The order matters. The cache manager goes first because it closes the faces it holds, which
// needs the library alive. The font bytes those faces read are in mFontData, a member, and so
// outlive this body.
HVTextEngine::~HVTextEngine()
{
    if (sInstance == this)
        sInstance = nullptr;
    if (mCacheManagerInitialized)
        FTC_Manager_Done(mCacheManager);
    if (mFreeTypeInitialized)
        FT_Done_FreeType(mLibrary);
    if (mFontODB)
        odb_close(mFontODB, false);
}

// Does nothing once the font database is open. If opening it fails, the engine stays uninitialized
// and a later call tries again.
void HVTextEngine::initialize()
{
    if (mFontODB)
        return;
    mFontODB = odb_open(dataPath("odbs/fonts"));
    if (!mFontODB) {
        qWarning("Failed to load font ODB");
        return;
    }
    if (const FT_Error error = FT_Init_FreeType(&mLibrary))
        fatalError("Could not initialize FreeType: %d", error);
    mFreeTypeInitialized = true;
    // The manager keeps at most kFontCount faces and 16 sizes open; the 0 selects FreeType's
    // default memory limit. It gets this engine as the data pointer, which faceRequester casts
    // back.
    if (const FT_Error error =
            FTC_Manager_New(mLibrary, kFontCount, 16, 0, &HVTextEngine::faceRequester, this, &mCacheManager))
        fatalError("Could not initialize cache manager: %d", error);
    mCacheManagerInitialized = true;
    FT_Error error = FTC_SBitCache_New(mCacheManager, &mSBitCache);
    if (!error)
        error = FTC_ImageCache_New(mCacheManager, &mImageCache);
    if (!error)
        error = FTC_CMapCache_New(mCacheManager, &mCMapCache);
    if (error)
        fatalError("Could not initialize cache manager: %d", error);
    mImageType.flags = FT_LOAD_NO_HINTING;
    // With pixel set, the width and height of the scaler are whole pixels, matching what
    // setPointSize stores.
    mScaler.pixel = 1;
    mScaler.x_res = 72;
    mScaler.y_res = 72;
}

// FreeType's cache calls this when it needs a face it does not hold, which can be again for a font
// it has dropped.
FT_Error HVTextEngine::faceRequester(FTC_FaceID faceId, FT_Library, FT_Pointer data, FT_Face* face)
{
    return static_cast<HVTextEngine*>(data)->loadFace(fontIdOf(faceId), face);
}

// Opens the face from memory. The first successful load reads the bytes from the database and
// keeps them in mFontData; later requests for the same font reuse them. FreeType does not copy the
// bytes, so an entry must not be changed or removed while a face may be open on it.
FT_Error HVTextEngine::loadFace(int fontId, FT_Face* face)
{
    const auto known = mFontData.find(fontId);
    if (known != mFontData.end())
        return FT_New_Memory_Face(mLibrary, known->second.data(), static_cast<FT_Long>(known->second.size()), 0,
                                  face);
    if (!mFontODB) {
        qWarning("Font ODB was not loaded. Was the text engine initialized?");
        return -1;
    }
    if (!mFreeTypeInitialized || !mCacheManagerInitialized) {
        qWarning("Freetype not initialized. Was the text engine initialized?");
        return -1;
    }
    const char* name = fontName(fontId);
    const int32_t id = name ? odb_find(mFontODB, name) : -1;
    if (id < 0 || !odb_exists(mFontODB, id)) {
        // Warned once for each font: the face cache keeps no failed face and
        // asks again for every text measured or drawn in it, every frame.
        if (mReportedMissing.insert(fontId).second)
            qWarning("Failed to find font %s in font ODB.", name ? name : "(none)");
        return -1;
    }
    std::vector<uint8_t> bytes;
    // Starts negative, so that a length left unset counts as a failure.
    int32_t length = -1;
    if (!odb_get(mFontODB, bytes, length, id) || length < 0) {
        qWarning("Failed to get %s from font ODB.", name);
        return -1;
    }
    bytes.resize(static_cast<size_t>(length));
    if (const FT_Error error =
            FT_New_Memory_Face(mLibrary, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, face)) {
        qWarning("Error loading font data: %d", error);
        return error;
    }
    // The face reads the bytes where they lie: they move into the map
    // without being copied.
    mFontData.emplace(fontId, std::move(bytes));
    return 0;
}

// Sets the font in both the glyph image type and the size scaler; the lookups read one or the
// other, so the two must stay in step. Call it before charIndex, glyphImage or lookupSize.
void HVTextEngine::setFace(int fontId)
{
    mFontId = fontId;
    mImageType.face_id = faceIdFor(fontId);
    mScaler.face_id = faceIdFor(fontId);
}

// At 72 dots per inch a point is a pixel: 9 gives (648 + 36) / 72 = 9 in whole numbers. Negative
// sizes end as 0 and large ones as 65535.
void HVTextEngine::setPointSize(int points)
{
    const unsigned pixels = static_cast<unsigned>(std::clamp((points * 72 + 36) / 72, 0, 65535));
    mImageType.width = pixels;
    mImageType.height = pixels;
    mScaler.width = pixels;
    mScaler.height = pixels;
}

// Looks up the font and size last set by setFace and setPointSize, returning 0 on success. On an
// error face is null and size must not be used.
int HVTextEngine::lookupSize(FT_Face& face, FT_Size& size)
{
    if (!mCacheManagerInitialized) {
        qWarning("Freetype not initialized. Was the text engine initialized?");
        return -1;
    }
    // The face first: a size lookup whose face fails to load would free a
    // recycled size of the cache twice.
    face = nullptr;
    if (const FT_Error error = FTC_Manager_LookupFace(mCacheManager, mScaler.face_id, &face))
        return error;
    const FT_Error error = FTC_Manager_LookupSize(mCacheManager, &mScaler, &size);
    // The face is taken again from the size, because that is the face the size's metrics belong
    // to.
    face = error ? nullptr : size->face;
    return error;
}

// Returns the glyph of the character in the current font, or 0 if no charmap tried has it or the
// face cannot be loaded. Font 3 tries charmap 1 and then 0, font 11 tries 0 and then 1; a font
// with a single charmap skips the missing one.
unsigned HVTextEngine::charIndex(unsigned character)
{
    if (!mCacheManagerInitialized)
        return 0;
    FT_Face face = nullptr;
    if (FTC_Manager_LookupFace(mCacheManager, mImageType.face_id, &face))
        return 0;
    const int first = firstCharmapIsSecond(mFontId) ? 1 : 0;
    unsigned glyph = 0;
    for (const int charmap : {first, 1 - first}) {
        if (charmap < face->num_charmaps)
            glyph = FTC_CMapCache_Lookup(mCMapCache, mImageType.face_id, charmap, character);
        if (glyph)
            break;
    }
    return glyph;
}

// The image stays the cache's property and is not locked, so a later cache call may drop it. Copy
// it before changing it or keeping it, as glyphBitmap does.
int HVTextEngine::glyphImage(unsigned glyph, FT_Glyph& image)
{
    if (!mCacheManagerInitialized)
        return -1;
    return FTC_ImageCache_Lookup(mImageCache, &mImageType, glyph, &image, nullptr);
}

// Small upright glyphs come straight from the bitmap cache; larger, slanted or rotated ones are
// rendered from a copy of the cached outline. Cached pixels hold only until the cache is used
// again, so blend them before asking for the next glyph.
int HVTextEngine::glyphBitmap(unsigned glyph, int rotation, int style, GlyphBitmap& bitmap)
{
    const bool slanted = (style & HVTextChunk::kSlanted) != 0;
    if (mImageType.width < kSmallBitmapLimit && mImageType.height < kSmallBitmapLimit && rotation == 0 &&
        !slanted) {
        FTC_SBit small = nullptr;
        if (const FT_Error error = FTC_SBitCache_Lookup(mSBitCache, &mImageType, glyph, &small, nullptr))
            return error;
        // An entry without pixels falls through to the outline path below.
        if (small->buffer) {
            bitmap.rows = small->height;
            bitmap.width = small->width;
            bitmap.pitch = small->pitch;
            bitmap.pixels = small->buffer;
            bitmap.left = small->left;
            bitmap.top = small->top;
            return 0;
        }
    }
    FT_Glyph cached = nullptr;
    if (const FT_Error error = glyphImage(glyph, cached))
        return error;
    FT_Glyph copy = nullptr;
    // The slant and the turn change the outline in place, which must not happen to the cached one.
    if (const FT_Error error = FT_Glyph_Copy(cached, &copy))
        return error;
    if (copy->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (slanted) {
            // Moves each point right by 0x6000 / 0x10000 = 0.375 of its height: 16 units above the
            // baseline shifts by 6. It comes before the rotation so that the lean follows the
            // turned baseline.
            FT_Matrix shear{0x10000, 0x6000, 0, 0x10000};
            FT_Outline_Transform(&reinterpret_cast<FT_OutlineGlyph>(copy)->outline, &shear);
        }
        if (rotation != 0) {
            const double angle = rotation / 180.0 * 3.1415926535;
            // Turns counter-clockwise for a positive angle, with y pointing up as in FreeType
            // outlines: at 90 degrees the text direction points upwards.
            FT_Matrix turn{static_cast<FT_Fixed>(std::cos(angle) * 65536), static_cast<FT_Fixed>(-std::sin(angle) * 65536),
                           static_cast<FT_Fixed>(std::sin(angle) * 65536), static_cast<FT_Fixed>(std::cos(angle) * 65536)};
            FT_Glyph_Transform(copy, &turn, nullptr);
        }
        // The final 1 frees the outline once the bitmap replaces it. On failure the outline is
        // still in copy and has to be freed here.
        if (const FT_Error error = FT_Glyph_To_Bitmap(&copy, FT_RENDER_MODE_NORMAL, nullptr, 1)) {
            FT_Done_Glyph(copy);
            return error;
        }
    }
    // From here the GlyphBitmap owns the copy and frees it in its destructor.
    bitmap.rendered = copy;
    if (copy->format != FT_GLYPH_FORMAT_BITMAP)
        fatalError("Invalid glyph format returned: %d", static_cast<int>(copy->format));
    const FT_BitmapGlyph rendered = reinterpret_cast<FT_BitmapGlyph>(copy);
    bitmap.rows = static_cast<int>(rendered->bitmap.rows);
    bitmap.width = static_cast<int>(rendered->bitmap.width);
    bitmap.pitch = rendered->bitmap.pitch;
    bitmap.pixels = rendered->bitmap.buffer;
    bitmap.left = rendered->left;
    bitmap.top = rendered->top;
    return 0;
}

// Mixes the colour into the buffer by the glyph's coverage; x and y are the bitmap's top left
// corner. Parts outside the device are skipped. The buffer's rows must be exactly
// deviceRect.width() pixels long, without padding.
void HVTextEngine::blendGlyph(const GlyphBitmap& bitmap, int x, int y, QRgb colour, const QRect& deviceRect)
{
    const int width = deviceRect.width();
    const int height = deviceRect.height();
    const uint32_t textRgb = colour & 0x00ffffff;
    for (int row = 0; row < bitmap.rows; ++row) {
        const int targetY = y + row;
        if (targetY < 0 || targetY >= height)
            continue;
        const unsigned char* coverage = bitmap.pixels + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        uint32_t* target = mBitmapBits + static_cast<ptrdiff_t>(targetY) * width;
        for (int column = 0; column < bitmap.width; ++column) {
            const int targetX = x + column;
            if (targetX < 0 || targetX >= width)
                continue;
            const int m = coverage[column];
            uint32_t& pixel = target[targetX];
            const int alpha = static_cast<int>(pixel >> 24);
            // Full coverage replaces the pixel. In a caller's buffer a fully transparent pixel has
            // no colour worth mixing, so it takes the text colour with the coverage as its alpha;
            // blending would darken the edges with whatever colour lay there.
            if (m == 255 || (mCallerBuffer && alpha == 0)) {
                pixel = (static_cast<uint32_t>(m) << 24) | textRgb;
                continue;
            }
            uint32_t blended = static_cast<uint32_t>(std::max(alpha, m)) << 24;
            for (const int shift : {16, 8, 0}) {
                const int g = static_cast<int>((pixel >> shift) & 0xff);
                const int c = static_cast<int>((colour >> shift) & 0xff);
                // Moves the channel towards the text colour by m / 255: from 0 to 255 at m = 128
                // it gives (32640 + 127) / 255 = 128.
                blended |= static_cast<uint32_t>((g + (m * (c - g) + 127) / 255) & 0xff) << shift;
            }
            pixel = blended;
        }
    }
}

// Paints opaque whatever alpha the colour has, clipped to the device. The right column is included
// and the bottom row is not: a 10 by 10 rectangle at the origin fills columns 0 to 9 and rows 0 to
// 8.
void HVTextEngine::fillRect(const QRect& rect, QRgb colour, const QRect& deviceRect)
{
    const int width = deviceRect.width();
    const int height = deviceRect.height();
    const uint32_t opaque = colour | 0xff000000;
    for (int y = std::max(rect.top(), 0); y < std::min(rect.bottom(), height); ++y)
        for (int x = std::max(rect.left(), 0); x <= std::min(rect.right(), width - 1); ++x)
            mBitmapBits[static_cast<ptrdiff_t>(y) * width + x] = opaque;
}

// Uses only the size of bounds and returns it placed in the layout rectangle. Text taller than the
// layout is held at the top when centred vertically, while centred text that is too wide sticks
// out on both sides.
QRect HVTextEngine::alignRect(const QRect& bounds, const QRect& layoutRect, int flags)
{
    int x = layoutRect.left();
    if (flags & kTextAlignHCenter)
        x = layoutRect.left() + (pixelWidth(layoutRect) - pixelWidth(bounds)) / 2;
    else if (flags & kTextAlignRight)
        x = layoutRect.right() - bounds.width();
    int y = layoutRect.top();
    if (flags & kTextAlignVCenter)
        y = std::max(layoutRect.top(), layoutRect.top() + (pixelHeight(layoutRect) - pixelHeight(bounds)) / 2);
    else if (flags & kTextAlignBottom)
        y = layoutRect.bottom() - bounds.height();
    return QRect(x, y, bounds.width(), bounds.height());
}

// The setters drop an earlier layout, so parse comes last.
void HVTextEngine::prepareText(HVTextChunkList& list, const QString& text, int pointSize, int fontId, QRgb colour,
                               const QRect& layoutRect, int flags) const
{
    QString cleaned = text;
    fixCp1252Characters(cleaned);
    list.setText(cleaned);
    list.setPointSize(pointSize);
    list.setFontId(fontId);
    list.setColor(colour);
    list.parse(layoutRect, flags);
}

QRect HVTextEngine::boundingRect(const QString& text, int pointSize, int fontId, int flags, const QRect& layoutRect)
{
    HVTextChunkList list;
    prepareText(list, text, pointSize, fontId, 0xff000000, layoutRect, flags);
    return list.boundingRect();
}

// Lays the text out again at each size and stops at the first whose width fits. Height is not
// considered, and at kSmallestFittedPointSize the text may still be too wide.
int HVTextEngine::fittedPointSize(const QString& text, int pointSize, int fontId, int flags, const QRect& layoutRect)
{
    while (pointSize > kSmallestFittedPointSize
           && boundingRect(text, pointSize, fontId, flags, layoutRect).width() > layoutRect.width())
        --pointSize;
    return pointSize;
}

void HVTextEngine::drawText(const QString& text, int pointSize, int fontId, QPaintDevice* device,
                            const QRect& deviceRect, const QRect& layoutRect, QRgb colour, int flags, int rotation,
                            QRect* bounds, bool bracketed)
{
    // alignRect moves a text as one block, so right-aligned or centred text with line breaks is
    // drawn line by line. Those lines come back here without breaks and take the path below.
    if ((flags & (kTextAlignRight | kTextAlignHCenter)) && (text.contains('\n') || text.contains("<br>"))) {
        drawLines(text, pointSize, fontId, device, deviceRect, layoutRect, colour, flags, rotation, bounds,
                  bracketed);
        return;
    }
    HVTextChunkList list;
    prepareText(list, text, pointSize, fontId, colour, layoutRect, flags);
    renderText(list, device, deviceRect, layoutRect, flags, rotation, bounds, bracketed);
}

// With bracketed set, the caller has already begun the rendering and will end it, so that several
// texts share one buffer.
void HVTextEngine::renderText(HVTextChunkList& list, QPaintDevice* device, const QRect& deviceRect,
                              const QRect& layoutRect, int flags, int rotation, QRect* bounds, bool bracketed)
{
    QRect first;
    const QRect textBounds = list.boundingRect(&first);
    // These are the bounds from the layout, before alignment and rotation.
    if (bounds)
        *bounds = textBounds;
    const QRect aligned = alignRect(textBounds, layoutRect, flags);
    QPoint origin;
    // The origin is the start of the first baseline on the device. For both rotations the layout's
    // width measures the length along the text and its height the room across it.
    switch (rotation) {
    case 0:
        origin = QPoint(aligned.left(), aligned.top() + first.bottom());
        break;
    // The text runs upwards, so y is its lower end. With the layout's top at 10, its width 100 and
    // a text 40 wide, left alignment starts at 110 and centring at 110 - (99 - 39) / 2 = 80.
    case 90: {
        const int x = layoutRect.left() + (first.bottom() - first.top() + 1) +
                      (pixelHeight(layoutRect) - pixelHeight(aligned)) / 2;
        int y = layoutRect.top() + aligned.width();
        if (flags & kTextAlignLeft)
            y = layoutRect.top() + layoutRect.width();
        else if (flags & kTextAlignHCenter)
            y = layoutRect.top() + layoutRect.width() - (pixelWidth(layoutRect) - pixelWidth(aligned)) / 2;
        origin = QPoint(x, y);
        break;
    }
    // The text runs downwards, so y is its upper end and grows with the space left over.
    case -90: {
        const int x = layoutRect.left() + pixelHeight(layoutRect) - (first.bottom() - first.top());
        int y = layoutRect.top();
        if (flags & kTextAlignHCenter)
            y += (pixelWidth(layoutRect) - pixelWidth(aligned)) / 2;
        else if (flags & kTextAlignRight)
            y += pixelWidth(layoutRect) - pixelWidth(aligned);
        origin = QPoint(x, y);
        break;
    }
    default:
        qWarning("Unhandled text rotation: %d", rotation);
        break;
    }

    bool begun = true;
    if (device && !bracketed)
        begun = beginRender(device, deviceRect);
    // Comes after beginRender, which clears the areas, and before the early return, so that the
    // links are known even when nothing can be drawn.
    mLinkAreas = list.linkAreas();
    for (HVLinkArea& area : mLinkAreas)
        area.rect.translate(origin);
    if (!mBitmapBits) {
        mCallerBuffer = false;
        qDebug("HVTextEngine::renderText(): NULL bitmapBits, bailing out.");
    }
    if (!begun || !mBitmapBits)
        return;

    for (const auto& chunk : list.chunks()) {
        if (chunk->style() & HVTextChunk::kBackground)
            for (const HVTextChunk::BackgroundRect& background : chunk->backgroundRects())
                fillRect(background.rect.translated(origin), chunk->backgroundColor(), deviceRect);
        if (chunk->isPixmap()) {
            // Pictures are queued, since endRender overwrites the device with the buffer and would
            // erase them if painted now. The copy is needed because the chunk list may be gone by
            // then.
            if (chunk->pixmap()) {
                auto copy = std::make_unique<HVTextChunk>();
                copy->copyPixmapChunk(*chunk);
                copy->moveTo(chunk->x() + origin.x(), chunk->y() + origin.y() - chunk->height() + chunk->offset());
                mPixmapChunkList.push_back(std::move(copy));
            }
            continue;
        }
        if (!chunk->isLaidOut())
            continue;
        // The font and size can differ from chunk to chunk, and glyphBitmap reads the current
        // ones.
        setFace(chunk->fontId());
        setPointSize(chunk->pointSize());
        for (int index = 0; index < chunk->glyphCount(); ++index) {
            const HVTextChunk::GlyphRecord& record = chunk->glyphs()[index];
            if (record.glyph == 0 || record.character == ' ')
                continue;
            GlyphBitmap bitmap;
            if (const int error = glyphBitmap(static_cast<unsigned>(record.glyph), rotation, chunk->style(), bitmap)) {
                qWarning("Error %d occurred while converting glyph to bitmap", error);
                continue;
            }
            if (bitmap.width == 0)
                continue;
            // At 90 degrees the advance goes up and the line offset to the right; at -90 the
            // advance goes down and the offset to the left. The bitmap's left and top already
            // describe the turned glyph, so they are applied alike in all cases.
            QPoint at;
            if (rotation == 90)
                at = QPoint(origin.x() + bitmap.left + record.y, origin.y() - bitmap.top - record.x);
            else if (rotation == -90)
                at = QPoint(origin.x() + bitmap.left - record.y, origin.y() + record.x - bitmap.top);
            else
                at = QPoint(origin.x() + bitmap.left + record.x, origin.y() + record.y - bitmap.top);
            blendGlyph(bitmap, at.x(), at.y(), chunk->color(), deviceRect);
        }
    }
    if (!bracketed)
        endRender(device, deviceRect);
}

// Draws each line as a text of its own, so that each is aligned by its own width, inside a single
// begin and end of the rendering.
void HVTextEngine::drawLines(const QString& text, int pointSize, int fontId, QPaintDevice* device,
                             const QRect& deviceRect, const QRect& layoutRect, QRgb colour, int flags, int rotation,
                             QRect* bounds, bool bracketed)
{
    setFace(fontId);
    setPointSize(pointSize);
    FT_Face face = nullptr;
    FT_Size size = nullptr;
    if (const int error = lookupSize(face, size)) {
        qWarning("Error %d getting sized face: %d %d", error, fontId, pointSize);
        return;
    }
    // Read from the original flags, because lineFlags may lose this bit below.
    const bool clip = (flags & kTextDoNotClip) == 0;
    // The metrics are in 64ths of a pixel and the descender is negative, so a line takes its
    // ascent and half its descent: 640 and -256 give 10 + 2 = 12.
    const int lineStep = static_cast<int>(size->metrics.ascender >> 6) - static_cast<int>(size->metrics.descender >> 7);
    QString lines = text;
    lines.replace("<br>", "\n");
    const bool rotated = rotation != 0;
    QRect lineRect = layoutRect;
    QRect united;
    int lineFlags = flags;
    // The whole block is centred once and its lines then go from the top; otherwise each line
    // would centre itself in the remaining space. A block taller than the layout gives a negative
    // shift and starts above it.
    if (flags & kTextAlignVCenter) {
        HVTextChunkList whole;
        prepareText(whole, lines, pointSize, fontId, colour, layoutRect, flags);
        const QRect wholeBounds = whole.boundingRect();
        united = wholeBounds;
        const int shift = (pixelHeight(layoutRect) - pixelHeight(wholeBounds)) / 2;
        if (rotated)
            lineRect.setLeft(lineRect.left() + shift);
        else
            lineRect.setTop(lineRect.top() + shift);
        lineFlags = (flags & 0xf) | kTextAlignTop;
    }
    // A device whose pixels cannot be read draws nothing, but the lines are
    // still laid out, so that the caller learns the bounds of the text.
    if (!bracketed && device)
        beginRender(device, deviceRect);
    // Empty parts are kept, so a blank line still takes its step.
    const QStringList parts = lines.split('\n');
    for (qsizetype index = 0; index < parts.size(); ++index) {
        // Rotated lines step sideways: their top stays at the layout's top,
        // so that clipping stops only a line that runs past the bottom.
        if (index > 0 && clip && layoutRect.bottom() < lineRect.top() + lineStep)
            break;
        QRect lineBounds;
        drawText(parts[index], pointSize, fontId, device, deviceRect, lineRect, colour, lineFlags, rotation,
                 &lineBounds, true);
        // A line without valid bounds leaves the union as it was.
        united = united.isValid() ? (lineBounds.isValid() ? united.united(lineBounds) : united) : lineBounds;
        // A line that word-wrapped takes the height of its wrapped lines.
        const int step = lineStep + (rotated ? 0 : wrappedExtent(parts[index], pointSize, fontId, lineRect, lineFlags));
        if (rotated)
            lineRect.translate(step, 0);
        else
            lineRect.translate(0, step);
    }
    if (bounds)
        *bounds = united;
    // Also without a device: the caller's buffer is forgotten once drawn.
    if (!bracketed)
        endRender(device, deviceRect);
}

// Returns the height that word wrapping adds to the line: 36 wrapped against 12 in one row gives
// 24. The second layout is about a million pixels wide and has word break off, so only explicit
// breaks could split it.
int HVTextEngine::wrappedExtent(const QString& line, int pointSize, int fontId, const QRect& lineRect,
                                int flags) const
{
    if ((flags & kTextWordBreak) == 0)
        return 0;
    HVTextChunkList wrapped;
    prepareText(wrapped, line, pointSize, fontId, 0xff000000, lineRect, flags);
    HVTextChunkList whole;
    const QRect unbounded(lineRect.topLeft(), QSize(1 << 20, lineRect.height()));
    prepareText(whole, line, pointSize, fontId, 0xff000000, unbounded, flags & ~kTextWordBreak);
    return std::max(0, wrapped.boundingRect().height() - whole.boundingRect().height());
}

// Copies the device's pixels into a buffer of deviceRect's size, starting at the device's corner
// whatever the rectangle's position. Returns false if they cannot be read. Each success needs an
// endRender to write the buffer back.
bool HVTextEngine::beginRender(QPaintDevice* device, const QRect& deviceRect)
{
    // Pictures left from an earlier rendering would be painted on the wrong device.
    hv_assert_quoted(mPixmapChunkList.empty(), "this->pixmapChunkList.size() == 0");
    mLinkAreas.clear();
    const QRect area(0, 0, deviceRect.width(), deviceRect.height());
    QImage copy;
    if (device && device->devType() == QInternal::Pixmap)
        copy = static_cast<QPixmap*>(device)->toImage().copy(area);
    else if (device && device->devType() == QInternal::Image)
        copy = static_cast<QImage*>(device)->copy(area);
    if (copy.isNull() || area.isEmpty()) {
        qWarning("Cannot read the pixels of the device to draw text");
        return false;
    }
    // In this format each pixel is one 32-bit word with alpha on top and rows have no padding, as
    // blendGlyph and fillRect expect.
    mDeviceBuffer = copy.convertToFormat(QImage::Format_ARGB32);
    mBitmapBits = reinterpret_cast<uint32_t*>(mDeviceBuffer.bits());
    mCallerBuffer = false;
    return true;
}

// Writes the buffer to the device, then paints the queued pictures over it. Without a device the
// result is already in the caller's buffer, and it is forgotten, so the next such draw needs
// setBitmapBits again.
void HVTextEngine::endRender(QPaintDevice* device, const QRect& deviceRect)
{
    mCallerBuffer = false;
    if (!device) {
        // Noted before the queue is cleared, so that the engine is reset before the check can
        // report. Pictures cannot be drawn without a device.
        const bool noImages = mPixmapChunkList.empty();
        mPixmapChunkList.clear();
        mBitmapBits = nullptr;
        hv_assert_quoted(noImages, "this->pixmapChunkList.size() == 0");
        return;
    }
    // The block ends this painter before drawPixmapChunks opens its own, as a device takes one
    // painter at a time. Source mode replaces the pixels: the text is already blended with the
    // background, and blending again would count it twice.
    if (!mDeviceBuffer.isNull()) {
        QPainter painter(device);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), mDeviceBuffer);
    }
    mDeviceBuffer = QImage();
    mBitmapBits = nullptr;
    drawPixmapChunks(device);
}

// The memory stays the caller's and must hold deviceRect's width times height pixels until the
// draw is over. It also switches on the handling of transparent pixels in blendGlyph.
void HVTextEngine::setBitmapBits(uint32_t* bits)
{
    mBitmapBits = bits;
    mCallerBuffer = bits != nullptr;
}

// Paints in the order the chunks were queued and empties the queue. Each queued chunk has a
// pixmap, as renderText checks that before adding it.
void HVTextEngine::drawPixmapChunks(QPaintDevice* device)
{
    if (!mPixmapChunkList.empty()) {
        QPainter painter(device);
        for (const auto& chunk : mPixmapChunkList) {
            if (chunk->isScaled())
                painter.drawPixmap(QRect(chunk->x(), chunk->y(), chunk->width(), chunk->height()), *chunk->pixmap());
            else
                painter.drawPixmap(chunk->x(), chunk->y(), *chunk->pixmap());
        }
    }
    mPixmapChunkList.clear();
}
