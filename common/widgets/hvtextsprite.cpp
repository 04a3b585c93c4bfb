/*
 * Renders marked-up text into a cached pixmap: the setters go through change, which invalidates
 * the item, and render later builds the picture from the stored fields.
 */
#include "common/widgets/hvtextsprite.h"

#include "common/kernel/hvtextengine.h"

#include <QImage>

HVTextSprite::HVTextSprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex)
    : HVCanvasItem(container, dataSource, elementIndex)
{
}

// Setting an equal value costs no new rendering, so owners may call the setters repeatedly with
// the same values.
template <typename T>
void HVTextSprite::change(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    invalidate();
}

void HVTextSprite::setText(const QString& text)
{
    change(mText, text);
}

void HVTextSprite::setTextFlags(int flags)
{
    change(mTextFlags, flags);
}

void HVTextSprite::setTextRotation(int rotation)
{
    change(mTextRotation, rotation);
}

void HVTextSprite::setColor(const QColor& colour)
{
    change(mColor, colour);
}

void HVTextSprite::setFontId(int fontId)
{
    change(mFontId, fontId);
}

void HVTextSprite::setPointSize(int pointSize)
{
    change(mPointSize, pointSize);
}

void HVTextSprite::render()
{
    // At least one pixel each way, since a QImage without a size is null and has no bits; an item
    // of no size thus gets a transparent picture and no text.
    QImage image(std::max(getWidth(), 1), std::max(getHeight(), 1), QImage::Format_ARGB32);
    image.fill(0);
    const QRect rect(0, 0, getWidth(), getHeight());
    if (!rect.isEmpty()) {
        HVTextEngine* engine = HVTextEngine::instance();
        // The engine writes straight into the image's memory, so the target is set before
        // drawText, which gets no paint device.
        engine->setBitmapBits(reinterpret_cast<uint32_t*>(image.bits()));
        engine->drawText(mText, mPointSize, mFontId, nullptr, image.rect(), rect, mColor.rgba(), mTextFlags,
                         mTextRotation);
        setLinkAreas(engine->linkAreas());
    }
    setCache(QPixmap::fromImage(image));
    setRendered(true);
}
