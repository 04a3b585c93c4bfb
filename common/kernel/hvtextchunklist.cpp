/*
 * Turns a string with simple markup into laid-out chunks. parse cuts it into plain stretches and
 * tagged elements, applyTag alters a copy of the defaults for each element, and addTextChunk makes
 * a chunk that lays itself out from the pen state shared by the whole parse. During the layout the
 * chunks call back to add link areas or shift them. A change of text, point size or font drops the
 * chunks, and parse has to run again before boundingRect is asked.
 */
#include "common/kernel/hvtextchunklist.h"

#include "common/kernel/hvfonttable.h"
#include "common/kernel/hvtextflags.h"

#include <QColor>
#include <QtGlobal>

namespace {

const QRgb kDefaultLinkBackground = QColor("#aaa").rgb();

// Runs on stretches from which the tags are already cut, so a decoded "<" is not taken for the
// start of a tag.
QString replaceEntities(QString text)
{
    text.replace("&lt;", "<");
    text.replace("&gt;", ">");
    return text;
}

} // namespace

void HVTextChunkList::setText(const QString& text)
{
    if (text == mText)
        return;
    mText = text;
    invalidate();
}

void HVTextChunkList::setPointSize(int pointSize)
{
    if (pointSize == mPointSize)
        return;
    mPointSize = pointSize;
    invalidate();
}

void HVTextChunkList::setFontId(int fontId)
{
    if (fontId == mFontId)
        return;
    mFontId = fontId;
    invalidate();
}

// Resetting the flag is what lets parse run again; otherwise it returns at once.
void HVTextChunkList::invalidate()
{
    mParsed = false;
    mChunks.clear();
}

void HVTextChunkList::addLinkArea(const QString& target, const QRect& rect, int line)
{
    mLinkAreas.append({target, rect, line});
}

// Called when a taller font lowers a line already begun, so that its link areas follow the glyphs.
void HVTextChunkList::shiftLinkAreas(int line, int dy)
{
    for (HVLinkArea& area : mLinkAreas)
        if (area.line == line)
            area.rect.translate(0, dy);
}

// Together with makeItalic this gives the same font in either order: 1 becomes 2 and then 3 by
// bold and italic, or 4 and then 3 by italic and bold. Ids not listed become 2.
int HVTextChunkList::makeBold(int fontId)
{
    switch (fontId) {
    case 4: return 3;
    case 5: return 6;
    case 8: return 7;
    case 9: return 10;
    default: return 2;
    }
}

// A font without an italic partner here keeps its id and gets the slanted style bit instead.
int HVTextChunkList::makeItalic(int fontId, int& style)
{
    switch (fontId) {
    case 1: return 4;
    case 2: return 3;
    case 5: return 8;
    case 6: return 7;
    default: style |= HVTextChunk::kSlanted; return fontId;
    }
}

// The value of an attribute, or nothing when it is absent, has no "=" right after its name or
// lacks its closing quote. From ' color="red" size=+2' the name "size" gives "+2". An unquoted
// value ends at the next space.
std::optional<QString> HVTextChunkList::getAttribute(const QString& attributes, const QString& name)
{
    // The space in front keeps "size" from matching inside a longer name such as "fontsize"; parse
    // leaves the space after the tag name in the attributes, so the first one is found too.
    const qsizetype found = attributes.indexOf(' ' + name, 0, Qt::CaseInsensitive);
    if (found < 0)
        return std::nullopt;
    const qsizetype equals = found + 1 + name.size();
    if (equals >= attributes.size() || attributes[equals] != '=')
        return std::nullopt;
    const qsizetype start = equals + 1;
    QString value;
    if (start < attributes.size() && attributes[start] == '"') {
        const qsizetype end = attributes.indexOf('"', start + 1);
        if (end < 0)
            return std::nullopt;
        // Both quotes are taken along and removed below.
        value = attributes.mid(start, end - start + 1);
    } else {
        const qsizetype end = attributes.indexOf(' ', start);
        value = end < 0 ? attributes.mid(start) : attributes.mid(start, end - start);
    }
    if (value.startsWith('"'))
        value.remove(0, 1);
    if (value.endsWith('"'))
        value.chop(1);
    return value;
}

// Takes one word only; an unknown one changes nothing.
void HVTextChunkList::applyStyleWord(const QString& word, Element& element)
{
    if (word == "bold")
        element.fontId = makeBold(element.fontId);
    else if (word == "italic" || word == "italics")
        element.fontId = makeItalic(element.fontId, element.style);
    else if (word == "underline")
        element.style |= HVTextChunk::kUnderline;
    else if (word == "background")
        element.style |= HVTextChunk::kBackground;
}

void HVTextChunkList::applyTag(const QString& name, const QString& attributes, Element& element) const
{
    if (name == "keyword" || name == "b") {
        element.fontId = makeBold(element.fontId);
    } else if (name == "i") {
        element.fontId = makeItalic(element.fontId, element.style);
    } else if (name == "u") {
        element.style |= HVTextChunk::kUnderline;
    } else if (name == "symbol") {
        element.fontId = kSymbolFontId;
        element.pointSize += 1;
    } else if (name == "font") {
        if (const auto colour = getAttribute(attributes, "color"))
            element.colour = QColor(*colour).rgb();
        if (const auto size = getAttribute(attributes, "size")) {
            // A sign makes the size relative: from 9, "+2" gives 11 and "-2" gives 7, while "12"
            // gives 12. A value that is no number leaves the size alone.
            const bool relative = size->startsWith('-') || size->startsWith('+');
            bool converts = false;
            const int number = (relative ? size->mid(1) : *size).toInt(&converts);
            if (converts)
                element.pointSize = size->startsWith('-') ? element.pointSize - number
                                    : size->startsWith('+') ? element.pointSize + number
                                                            : number;
        }
        // Read before the background colour, because the word may set the bit that decides whether
        // "bgcolor" counts.
        if (const auto style = getAttribute(attributes, "style"))
            applyStyleWord(*style, element);
        if (element.style & HVTextChunk::kBackground)
            element.backgroundColour = QColor(getAttribute(attributes, "bgcolor").value_or("#aaa")).rgb();
    } else if (name == "img") {
        element.isImage = true;
        element.imageName = getAttribute(attributes, "src").value_or(QString());
        const auto width = getAttribute(attributes, "width");
        const auto height = getAttribute(attributes, "height");
        // Both have to be given and be numbers, otherwise the picture keeps its own size.
        if (width && height) {
            bool widthConverts = false;
            bool heightConverts = false;
            const QSize size(width->toInt(&widthConverts), height->toInt(&heightConverts));
            if (widthConverts && heightConverts)
                element.imageSize = size;
        }
        // A missing or non-numeric offset becomes 0.
        element.offset = getAttribute(attributes, "offset").value_or(QString()).toInt();
        element.target = getAttribute(attributes, "target");
    } else if (name == "link") {
        element.target = getAttribute(attributes, "target");
        // A style replaces the default background instead of adding to it: a link with style
        // "bold" gets no background.
        if (const auto style = getAttribute(attributes, "style"))
            applyStyleWord(*style, element);
        else
            element.style |= HVTextChunk::kBackground;
        if (element.style & HVTextChunk::kBackground)
            element.backgroundColour =
                getAttribute(attributes, "bgcolor") ? QColor(*getAttribute(attributes, "bgcolor")).rgb()
                                                    : kDefaultLinkBackground;
    }
}

void HVTextChunkList::addTextChunk(const QString& text, const Element& element,
                                   const HVTextChunk::LayoutRules& rules, HVTextChunk::LayoutState& state)
{
    // The link has to be set before the layout, which records the link areas as it goes.
    auto chunk = std::make_unique<HVTextChunk>();
    if (element.target)
        chunk->setLink(*element.target);
    if (element.style & HVTextChunk::kBackground)
        chunk->setBackgroundColor(element.backgroundColour);
    chunk->setStyle(element.style);
    if (element.isImage)
        chunk->layoutImage(*this, element.imageName, element.imageSize, element.offset, rules, state);
    else
        chunk->layoutText(*this, text, element.pointSize, element.fontId, element.colour, rules, state);
    // The layout state keeps plain pointers to chunks of the current line; they stay valid while
    // the vector grows, since it holds owning pointers and the chunks themselves do not move.
    mChunks.push_back(std::move(chunk));
}

bool HVTextChunkList::parse(const QRect& layoutRect, int flags)
{
    // A new rectangle or new flags take effect only after the flag has been reset, as invalidate
    // does.
    if (mParsed)
        return true;
    // Done before the search for tags, so a break becomes a newline character and is not cut out
    // as an element. Then at most one leading space and one newline after it are dropped.
    mText.replace("<br>", "\n");
    if (mText.startsWith(' '))
        mText.remove(0, 1);
    if (mText.startsWith('\n'))
        mText.remove(0, 1);

    QString working = mText;
    const HVTextChunk::LayoutRules rules{(flags & kTextWordBreak) != 0, (flags & kTextDoNotClip) == 0, layoutRect};
    HVTextChunk::LayoutState state;
    Element defaults;
    defaults.pointSize = mPointSize;
    defaults.fontId = mFontId;
    defaults.colour = mColor;
    while (!working.isEmpty()) {
        // Each round starts from the defaults, so nothing carries over from one element to the
        // next.
        Element element = defaults;
        const qsizetype open = working.indexOf('<');
        // A "<" without a ">" after it is no tag; the rest is then plain text and ends the loop.
        const qsizetype close = open < 0 ? -1 : working.indexOf('>', open);
        const bool tagFound = close >= 0;
        QString name;
        QString attributes;
        if (tagFound) {
            const qsizetype space = working.indexOf(' ', open);
            const qsizetype nameEnd = space >= 0 && space < close ? space : close;
            name = working.mid(open + 1, nameEnd - open - 1);
            attributes = working.mid(nameEnd, close - nameEnd);
            applyTag(name, attributes, element);
        }

        const QString plain = tagFound ? working.left(open) : working;
        working.remove(0, plain.size());
        // The text before the tag takes the defaults, not the element's changed values.
        if (!plain.isEmpty())
            addTextChunk(replaceEntities(plain), defaults, rules, state);
        if (!tagFound)
            continue;

        // The 2 stands for the angle brackets, and the attributes include their leading space:
        // "<font size=+2>" is 2 + 4 + 8 = 14 characters.
        working.remove(0, 2 + name.size() + attributes.size());
        QString content;
        if (!element.isImage) {
            // Content reaches to the next "</", or to the end of the text. A picture has none and
            // so takes no closing tag either.
            const qsizetype end = working.indexOf("</");
            content = end < 0 ? working : working.left(end);
            working.remove(0, content.size());
            // The closing tag, whatever it reads; an element without one
            // takes only what is there.
            if (end >= 0)
                working.remove(0, 3 + name.size());
        }
        addTextChunk(replaceEntities(content), element, rules, state);
    }
    mParsed = true;
    return true;
}

QRect HVTextChunkList::boundingRect(QRect* firstLine) const
{
    if (!mParsed)
        qWarning("Attempting to obtain bounding rect of unparsed text: %s", qPrintable(mText));
    QRect bounds;
    QRect first;
    for (const auto& chunk : mChunks) {
        QRect chunkFirst;
        const QRect chunkBounds = chunk->boundingRect(&chunkFirst);
        // Chunks that measure empty, such as one whose font could not be sized, are left out.
        if (chunkBounds.isValid())
            bounds = bounds.isValid() ? bounds.united(chunkBounds) : chunkBounds;
        if (chunkFirst.isValid())
            first = first.isValid() ? first.united(chunkFirst) : chunkFirst;
    }
    if (firstLine)
        *firstLine = first;
    return bounds;
}
