#pragma once

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QtGui/qrgb.h>

#include <memory>
#include <optional>
#include <vector>

class HVTextChunkList;

// One laid-out run of marked-up text: characters in one font, size, colour
// and style with the pen position of every glyph, or one inline image.
// Layout coordinates: x from 0 at the left edge of the layout rectangle, y
// the baseline of a line (0 for the first, growing downward).
class HVTextChunk
{
public:
    // Style bits.
    static constexpr int kSlanted = 0x1;
    static constexpr int kUnderline = 0x2;
    static constexpr int kBackground = 0x4;

    struct GlyphRecord {
        int glyph = 0;
        int x = 0;
        int y = 0;
        int character = 0;
        int line = 0;
    };

    struct BackgroundRect {
        int line = 0;
        QRect rect;
    };

    // The running state of one parse, shared by the chunks it lays out.
    struct LayoutState {
        int penX = 0;
        int penY = 0;
        int line = 0;
        int lineHeight = 0;
        QList<HVTextChunk*> lineChunks;
    };

    // The switches and rectangle of one parse.
    struct LayoutRules {
        bool wrap = false;
        bool clip = true;
        QRect rect;
    };

    HVTextChunk() = default;
    HVTextChunk(const HVTextChunk&) = delete;
    HVTextChunk& operator=(const HVTextChunk&) = delete;

    // Lays the characters out from the pen of the state; a face that cannot
    // be sized leaves the chunk not laid out.
    void layoutText(HVTextChunkList& list, const QString& text, int pointSize, int fontId, QRgb colour,
                    const LayoutRules& rules, LayoutState& state);
    // Lays the named picture (general kind) out at the pen of the state,
    // stretched to the size when one is given.
    void layoutImage(HVTextChunkList& list, const QString& name, std::optional<QSize> size, int offset,
                     const LayoutRules& rules, LayoutState& state);

    // The extent of the laid-out chunk (vertical values measured upward from
    // the baseline), with the part on the first line; an invalid rectangle
    // for a chunk that is not laid out. A chunk is left unlaid when its font
    // could not be loaded or sized; measuring it is no fatal error, so that a
    // missing font leaves a text empty instead of stopping the client.
    QRect boundingRect(QRect* firstLine = nullptr) const;
    // Moves what lies on the line down by dy.
    void shiftLine(int line, int dy);
    void addBackgroundRect(int line, const QRect& rect);
    // Copies the image part of another image chunk.
    void copyPixmapChunk(const HVTextChunk& other);

    const QString& text() const { return mText; }
    int pointSize() const { return mPointSize; }
    int fontId() const { return mFontId; }
    int style() const { return mStyle; }
    void setStyle(int style) { mStyle = style; }
    bool isLaidOut() const { return mLaidOut; }
    QRgb color() const { return mColor; }
    QRgb backgroundColor() const { return mBackgroundColor; }
    void setBackgroundColor(QRgb colour) { mBackgroundColor = colour; }
    const std::vector<BackgroundRect>& backgroundRects() const { return mBackgroundRects; }
    // The glyph records in use.
    const GlyphRecord* glyphs() const { return mGlyphs.data(); }
    int glyphCount() const { return mGlyphCount; }

    bool isPixmap() const { return mIsPixmap; }
    bool isScaled() const { return mScaled; }
    const QPixmap* pixmap() const { return mPixmap.get(); }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    int x() const { return mX; }
    int y() const { return mY; }
    void moveTo(int x, int y);
    int offset() const { return mOffset; }
    int line() const { return mLine; }

    bool hasLink() const { return mHasLink; }
    const QString& target() const { return mTarget; }
    void setLink(const QString& target);

private:
    // Records the rectangle of a finished line part, as a link area when the
    // chunk is a link and as a background rectangle; the rectangle is first
    // moved up by its own height.
    void addLineRect(HVTextChunkList& list, int line, const QRect& rect);
    void dropPixmap() { mPixmap.reset(); }

    QString mText;
    int mPointSize = 9;
    int mFontId = 0;
    int mStyle = 0;
    bool mLaidOut = false;
    QRgb mColor = 0xff000000;
    std::vector<BackgroundRect> mBackgroundRects;
    QRgb mBackgroundColor = 0xff000000;
    std::vector<GlyphRecord> mGlyphs;
    int mGlyphCount = 0;

    bool mIsPixmap = false;
    bool mScaled = false;
    std::unique_ptr<QPixmap> mPixmap;
    int mWidth = -1;
    int mHeight = -1;
    int mX = 0;
    int mY = 0;
    int mOffset = 0;
    int mLine = 0;

    bool mHasLink = false;
    QString mTarget;
};
