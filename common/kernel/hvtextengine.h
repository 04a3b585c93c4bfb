#pragma once

#include "common/kernel/hvlinkarea.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QtGui/qrgb.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H

#include <map>
#include <memory>
#include <set>
#include <vector>

struct ODBHandle;
class HVTextChunk;
class HVTextChunkList;
class QPaintDevice;

// Draws and measures the marked-up text of the whole client with its own
// fonts, kept in the font store "odbs/fonts" and rendered with FreeType
// through its caches. Glyphs are blended into one 32-bit copy of the target's
// pixels (blue in bits 0-7, green 8-15, red 16-23, coverage 24-31), which is
// written back afterwards; inline images are painted on top. One instance,
// initialised once at start-up. Text that cannot be laid out (no font store,
// a face that will not size) measures empty and draws nothing.
class HVTextEngine
{
public:
    static HVTextEngine* instance();
    // Shuts FreeType down, closes the font store and deletes the engine.
    static void deleteInstance();

    HVTextEngine(const HVTextEngine&) = delete;
    HVTextEngine& operator=(const HVTextEngine&) = delete;
    ~HVTextEngine();

    // Opens the font store and starts FreeType and its caches; warns when the
    // store cannot be opened.
    void initialize();
    bool hasFontStore() const { return mFontODB != nullptr; }
    // The font ids asked for that the font store did not hold.
    const std::set<int>& missingFonts() const { return mReportedMissing; }

    // Draws the text into the device (a pixmap or an image) or, without one,
    // into the buffer given to setBitmapBits; the device rectangle is the
    // whole target with its origin at 0,0, the layout rectangle where the
    // text is aligned. The bounding rectangle of the text goes to bounds.
    // Bracketed: the caller has called beginRender and will call endRender.
    void drawText(const QString& text, int pointSize, int fontId, QPaintDevice* device, const QRect& deviceRect,
                  const QRect& layoutRect, QRgb colour, int flags, int rotation = 0, QRect* bounds = nullptr,
                  bool bracketed = false);
    // The extent of the text laid out in the rectangle; null when it cannot
    // be laid out.
    QRect boundingRect(const QString& text, int pointSize, int fontId, int flags, const QRect& layoutRect);
    // The point size at which the text, laid out on one line with the flags,
    // fits the width of the rectangle: its own, or the largest smaller one
    // that fits, down to the smallest fitted size. A text longer than its
    // place stays whole, only smaller.
    static constexpr int kSmallestFittedPointSize = 6;
    int fittedPointSize(const QString& text, int pointSize, int fontId, int flags, const QRect& layoutRect);
    // Where a text of those bounds is drawn in the layout rectangle, aligned
    // with the flags.
    static QRect alignRect(const QRect& bounds, const QRect& layoutRect, int flags);

    // Read the device's pixels once for several drawText calls, and write
    // them back with the queued inline images.
    bool beginRender(QPaintDevice* device, const QRect& deviceRect);
    void endRender(QPaintDevice* device, const QRect& deviceRect);
    // The caller's width-by-height buffer for the next drawText without a
    // device.
    void setBitmapBits(uint32_t* bits);

    // The link areas of the last rendered text, in device coordinates.
    const QList<HVLinkArea>& linkAreas() const { return mLinkAreas; }

    // Font access of the chunk layout.
    void setFace(int fontId);
    void setPointSize(int points);
    // The sized face of the current font and size; a FreeType error, -1 when
    // FreeType is not started.
    int lookupSize(FT_Face& face, FT_Size& size);
    unsigned charIndex(unsigned character);
    int glyphImage(unsigned glyph, FT_Glyph& image);

private:
    // A glyph bitmap ready to blend, with the copy it may come from.
    struct GlyphBitmap {
        int rows = 0;
        int width = 0;
        int pitch = 0;
        const unsigned char* pixels = nullptr;
        int left = 0;
        int top = 0;
        FT_Glyph rendered = nullptr;
        ~GlyphBitmap();
    };

    HVTextEngine() = default;

    static FT_Error faceRequester(FTC_FaceID faceId, FT_Library library, FT_Pointer data, FT_Face* face);
    FT_Error loadFace(int fontId, FT_Face* face);
    void prepareText(HVTextChunkList& list, const QString& text, int pointSize, int fontId, QRgb colour,
                     const QRect& layoutRect, int flags) const;
    void renderText(HVTextChunkList& list, QPaintDevice* device, const QRect& deviceRect, const QRect& layoutRect,
                    int flags, int rotation, QRect* bounds, bool bracketed);
    void drawLines(const QString& text, int pointSize, int fontId, QPaintDevice* device, const QRect& deviceRect,
                   const QRect& layoutRect, QRgb colour, int flags, int rotation, QRect* bounds, bool bracketed);
    // How much taller the line is, laid out in the rectangle with the flags,
    // than on one line: the extent of its wrapped lines, 0 without word break.
    int wrappedExtent(const QString& line, int pointSize, int fontId, const QRect& lineRect, int flags) const;
    int glyphBitmap(unsigned glyph, int rotation, int style, GlyphBitmap& bitmap);
    void blendGlyph(const GlyphBitmap& bitmap, int x, int y, QRgb colour, const QRect& deviceRect);
    void fillRect(const QRect& rect, QRgb colour, const QRect& deviceRect);
    void drawPixmapChunks(QPaintDevice* device);

    bool mFreeTypeInitialized = false;
    bool mCacheManagerInitialized = false;
    bool mCallerBuffer = false;
    FT_Library mLibrary = nullptr;
    FTC_Manager mCacheManager = nullptr;
    FTC_ImageCache mImageCache = nullptr;
    FTC_SBitCache mSBitCache = nullptr;
    FTC_CMapCache mCMapCache = nullptr;
    FTC_ImageTypeRec mImageType{};
    FTC_ScalerRec mScaler{};
    int mFontId = 0;

    uint32_t* mBitmapBits = nullptr;
    QImage mDeviceBuffer;

    ODBHandle* mFontODB = nullptr;
    // The font ids found missing in the store, each logged once.
    std::set<int> mReportedMissing;
    std::map<int, std::vector<uint8_t>> mFontData;
    std::vector<std::unique_ptr<HVTextChunk>> mPixmapChunkList;
    QList<HVLinkArea> mLinkAreas;

    static HVTextEngine* sInstance;
};
