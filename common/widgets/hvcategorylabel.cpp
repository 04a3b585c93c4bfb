/*
 * Draws a category tile into mBuffer; painting then only copies that pixmap to the screen. The
 * setters for id, title, description and icon just store their values, so refresh has to follow
 * them, while a new selection or enabled state redraws by itself. The texts and the divider are
 * placed from the icon's width, through titleRect.
 */
#include "common/widgets/hvcategorylabel.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtextflags.h"

#include <QPainter>

HVCategoryLabel::HVCategoryLabel(QWidget* parent, const char* name) : HVLabel(parent, name)
{
    setFixedSize(kWidth, kHeight);
}

void HVCategoryLabel::setIcon(const QString& name, int kind)
{
    HVPaintUtils::getPixmap(name, kind, mIcon);
}

void HVCategoryLabel::refresh()
{
    setId(mCategoryId);
    render();
}

void HVCategoryLabel::setSelected(bool selected)
{
    if (selected == mSelected)
        return;
    mSelected = selected;
    render();
}

void HVCategoryLabel::changeEvent(QEvent* event)
{
    HVLabel::changeEvent(event);
    // An empty buffer means nothing was drawn yet; the first render reads the enabled state
    // itself.
    if (event->type() == QEvent::EnabledChange && !mBuffer.isNull())
        render();
}

QRect HVCategoryLabel::titleRect() const
{
    // The icon starts at x 10, so its width plus 20 leaves 10 pixels after it. An icon 64 wide
    // puts the title at 84 with 370 - 84 - 10 = 276 pixels.
    const int indent = mIcon.width() + 20;
    return QRect(indent, 10, width() - indent - 10, 20);
}

void HVCategoryLabel::render()
{
    mBuffer = QPixmap(size());
    mBuffer.fill(Qt::transparent);
    const QRect title = titleRect();
    {
        // The block ends this painter before the text engine and setPixmap use the same pixmap.
        QPainter painter(&mBuffer);
        HVLabel::drawBackground(painter);
        HVPaintUtils::drawFrame(mSelected ? "iaoverlay" : "aoverlay", HVPixmapFactory::kSkinImage, painter, rect(),
                                this, true);
        painter.drawPixmap(10, (height() - mIcon.height()) / 2, mIcon);
        HVPaintUtils::drawHorizontalBar("tt_divider_left", "tt_divider_middle", "tt_divider_right",
                                        HVPixmapFactory::kGeneralImage, painter,
                                        QRect(title.x(), 31, title.width(), 3));
        // Covers frame, icon and divider; the texts are drawn later and stay above the grey.
        if (!isEnabled())
            HVPaintUtils::drawFrame("grayprefsoverlay", HVPixmapFactory::kGeneralImage, painter, rect(), this, true);
    }
    HVTextEngine* engine = HVTextEngine::instance();
    if (engine->beginRender(&mBuffer, rect())) {
        const QRgb black = QColor(Qt::black).rgba();
        engine->drawText(mTitle, kTitlePointSize, kTitleFontId, &mBuffer, rect(), title, black,
                         kTextAlignLeft | kTextAlignVCenter, 0, nullptr, true);
        engine->drawText(mDescription, 12, 1, &mBuffer, rect(), QRect(title.x(), 35, title.width(), height() - 40),
                         black, kTextAlignLeft | kTextAlignTop | kTextWordBreak, 0, nullptr, true);
        engine->endRender(&mBuffer, rect());
    }
    setPixmap(mBuffer);
    update();
}

void HVCategoryLabel::paintEvent(QPaintEvent* event)
{
    if (!mBuffer.isNull())
        QPainter(this).drawPixmap(0, 0, mBuffer);
}

#include "moc_hvcategorylabel.cpp"
