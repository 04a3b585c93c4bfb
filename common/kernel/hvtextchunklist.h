#pragma once

#include "common/kernel/hvlinkarea.h"
#include "common/kernel/hvtextchunk.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QtGui/qrgb.h>

#include <memory>
#include <optional>
#include <vector>

// One marked-up string laid out into chunks, with the link areas of its
// links. The markup: "keyword", "b", "i", "u", "symbol", "font", "img" and
// "link" elements (which do not nest: an element's content runs to the first
// "</"), "<br>" line breaks and the entities "&lt;" and "&gt;". Malformed
// markup never fails: a "<" without ">" is text, an unknown element is drawn
// in the defaults.
class HVTextChunkList
{
public:
    HVTextChunkList() = default;
    HVTextChunkList(const HVTextChunkList&) = delete;
    HVTextChunkList& operator=(const HVTextChunkList&) = delete;

    // Changing the text, size or font drops the layout; the colour keeps it.
    void setText(const QString& text);
    void setPointSize(int pointSize);
    void setFontId(int fontId);
    void setColor(QRgb colour) { mColor = colour; }
    const QString& text() const { return mText; }
    int pointSize() const { return mPointSize; }
    int fontId() const { return mFontId; }
    QRgb color() const { return mColor; }
    bool isParsed() const { return mParsed; }

    // Lays the text out once in the rectangle; flags 0x800 (word break) and
    // 0x100 (do not clip) matter. Always ends parsed.
    bool parse(const QRect& layoutRect, int flags);
    void invalidate();

    // The union of the chunks' rectangles, with the union of their first-line
    // parts; null for an empty text.
    QRect boundingRect(QRect* firstLine = nullptr) const;

    const std::vector<std::unique_ptr<HVTextChunk>>& chunks() const { return mChunks; }
    const QList<HVLinkArea>& linkAreas() const { return mLinkAreas; }
    void addLinkArea(const QString& target, const QRect& rect, int line);
    void shiftLinkAreas(int line, int dy);
    void clearChunks() { mChunks.clear(); }
    void clearLinkAreas() { mLinkAreas.clear(); }

    // The bold and italic variants of a font inside the text engine's family;
    // a font without an italic variant gets the slanted style bit.
    static int makeBold(int fontId);
    static int makeItalic(int fontId, int& style);
    // The value of the attribute in an attribute string (which begins with a
    // space), or none.
    static std::optional<QString> getAttribute(const QString& attributes, const QString& name);

private:
    // What one element asks for, starting from the list's defaults.
    struct Element {
        int pointSize = 9;
        int fontId = 0;
        QRgb colour = 0xff000000;
        int style = 0;
        bool isImage = false;
        QString imageName;
        std::optional<QSize> imageSize;
        int offset = 0;
        std::optional<QString> target;
        QRgb backgroundColour = 0xff000000;
    };

    void applyTag(const QString& name, const QString& attributes, Element& element) const;
    static void applyStyleWord(const QString& word, Element& element);
    void addTextChunk(const QString& text, const Element& element, const HVTextChunk::LayoutRules& rules,
                      HVTextChunk::LayoutState& state);

    QString mText;
    int mPointSize = 9;
    int mFontId = 0;
    QRgb mColor = 0xff000000;
    bool mParsed = false;
    std::vector<std::unique_ptr<HVTextChunk>> mChunks;
    QList<HVLinkArea> mLinkAreas;
};
