// The layout strategies of HVDataSource.

#include "common/kernel/hvdatasource.h"

#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"

#include <algorithm>

namespace {

// Bits tested in getLayoutAlignment. Qt::AlignBottom is 0x40 and Qt::AlignVCenter 0x80, so Qt's
// own enum cannot stand in for these.
constexpr int kAlignRightFlag = 0x02;
constexpr int kAlignBottomFlag = 0x20;
constexpr int kAlignVCenterFlag = 0x40;
// Layout indexes the strategies pass to the sprites.
constexpr int kFlowIndex = 1;
constexpr int kColumnIndex = 2;
constexpr int kStripIndex = 3;
constexpr int kCustomIndex = 5;
constexpr int kPileIndex = 8;
// Used both to measure an uncovered pile and to place it; the two sums must share one gap.
constexpr int kPileGap = 10;

void place(HVCanvasItem* sprite, int layoutIndex, int x, int y, int z)
{
    // Showing belongs to placing, because performCustomLayout hides its sprites before it places
    // one.
    sprite->placeAt(layoutIndex, x, y, z);
    sprite->show();
}

} // namespace

std::vector<HVCanvasItem*> HVDataSource::layoutSprites()
{
    std::vector<int> ids;
    getLayoutElementIDs(ids);
    std::vector<HVCanvasItem*> sprites;
    // Elements without a sprite are skipped and take up no room; the order of the ids is the order
    // of placement.
    for (const int id : ids)
        if (HVCanvasItem* sprite = spriteForElement(id))
            sprites.push_back(sprite);
    return sprites;
}

void HVDataSource::finishLayout(int width, int height)
{
    mCanvasContainer->setCanvasSize(width, height);
    mCanvasContainer->scheduleUpdate();
}

void HVDataSource::performLayout()
{
    // Cleared before the work, so a layout request made while sprites are being placed is not
    // wiped out when the pass ends.
    mLayoutPending = false;
    // The depth counts performLayout calls still running, so a layout triggered from inside a
    // layout cannot recurse without end. The strategies and finishLayout use mCanvasContainer
    // unchecked and rely on this test.
    if (mLayoutDepth > kMaxLayoutDepth || !mCanvasContainer)
        return;
    ++mLayoutDepth;
    switch (const int strategy = mCanvasContainer->getLayoutStrategy()) {
    case kFlowLayout: layoutFlow(); break;
    case kColumnLayout: layoutColumn(); break;
    case kStripLayout: layoutStrip(); break;
    case kFanLayout: layoutFan(); break;
    case kCustomLayout:
    case kOtherCustomLayout: performCustomLayout(); break;
    case kPileLayout: layoutPile(); break;
    case kBinderLayout: performBinderLayout(); break;
    default: qWarning("Unimplemented layout strategy: %d\n", strategy); break;
    }
    --mLayoutDepth;
}

// Fills rows from left to right. A row is as tall as its tallest sprite plus the vertical spacing:
// with margin 10, spacing 5 and sprites 100 and 120 high, the next row starts at 10 + 125 = 135.
void HVDataSource::layoutFlow()
{
    const QPoint margin = mCanvasContainer->getMargin();
    const QPoint spacing = mCanvasContainer->getSpacing();
    int x = margin.x(), y = margin.y(), rowHeight = 0, bottom = 0, right = 0;
    const int available = mCanvasContainer->viewportSize().width() - 2 * margin.x();
    for (HVCanvasItem* sprite : layoutSprites()) {
        const int width = sprite->getWidth(kFlowIndex);
        // A first sprite that is already too wide also gets here, but rowHeight is still 0, so it
        // stays at the top margin.
        if (x + width > available) {
            right = std::max(right, x - spacing.x());
            x = margin.x();
            y += rowHeight;
            rowHeight = 0;
        }
        place(sprite, kFlowIndex, x, y, 0);
        x += width + spacing.x();
        const int height = sprite->getHeight(kFlowIndex);
        bottom = std::max(bottom, y + height + spacing.y());
        rowHeight = std::max(rowHeight, height + spacing.y());
    }
    finishLayout(right + margin.x(), bottom + margin.y());
}

void HVDataSource::layoutColumn()
{
    const QPoint margin = mCanvasContainer->getMargin();
    const QPoint spacing = mCanvasContainer->getSpacing();
    int x = margin.x(), y = margin.y(), rowHeight = 0, bottom = 0, right = 0;
    for (HVCanvasItem* sprite : layoutSprites()) {
        right = std::max(right, x - spacing.x());
        x = margin.x();
        // For the first sprite rowHeight is 0; each later one starts below the previous sprite and
        // its spacing.
        y += rowHeight;
        rowHeight = 0;
        place(sprite, kColumnIndex, x, y, 0);
        x += sprite->getWidth(kColumnIndex) + spacing.x();
        const int height = sprite->getHeight(kColumnIndex);
        bottom = std::max(bottom, y + height + spacing.y());
        rowHeight = std::max(rowHeight, height + spacing.y());
    }
    finishLayout(right + margin.x(), bottom + margin.y());
}

void HVDataSource::layoutStrip()
{
    const QPoint margin = mCanvasContainer->getMargin();
    const QPoint spacing = mCanvasContainer->getSpacing();
    const bool bottomAligned = mCanvasContainer->getLayoutAlignment() & kAlignBottomFlag;
    // Bottom alignment measures up from the visible height: at 200 with margin 10 the base is 190,
    // a sprite 150 high goes to y 40, and the canvas comes out 200 high.
    const int base = bottomAligned ? mCanvasContainer->visibleHeight() - margin.y() : margin.y();
    int x = margin.x(), bottom = 0, right = 0;
    for (HVCanvasItem* sprite : layoutSprites()) {
        const int height = sprite->getHeight(kStripIndex);
        int y = base;
        if (bottomAligned) {
            y = base - height;
            bottom = base;
        } else {
            bottom = std::max(bottom, base + height + spacing.y());
        }
        place(sprite, kStripIndex, x, y, 0);
        x += sprite->getWidth(kStripIndex) + spacing.x();
        right = x;
    }
    finishLayout(right + margin.x(), bottom + margin.y());
}

// Overlaps the sprites in one row when they do not fit side by side. It uses the strip index
// throughout, so the fallback to layoutStrip works from the same sizes.
void HVDataSource::layoutFan()
{
    const QPoint margin = mCanvasContainer->getMargin();
    const QPoint spacing = mCanvasContainer->getSpacing();
    const int available = mCanvasContainer->visibleWidth() - 2 * margin.x();
    const std::vector<HVCanvasItem*> sprites = layoutSprites();
    const int count = static_cast<int>(sprites.size());
    int total = 0;
    int lastWidth = 0;
    for (HVCanvasItem* sprite : sprites) {
        lastWidth = sprite->getWidth(kStripIndex);
        total += lastWidth;
    }
    total += (count - 1) * spacing.x();
    // The count test keeps the division below from dividing by zero.
    if (total < available || count < 2) {
        layoutStrip();
        return;
    }
    // The last sprite stays whole and the others share the rest: 10 sprites 100 wide in 500 give
    // (500 - 100) / 9 = 44, so the last starts 396 in and ends at 496.
    const int step = (available - lastWidth) / (count - 1);
    // Below a fifth of the last sprite's width, 20 in that example, the strip is used although it
    // runs wider than the view.
    if (step < lastWidth / 5) {
        layoutStrip();
        return;
    }
    const int alignment = mCanvasContainer->getLayoutAlignment();
    const int visibleHeight = mCanvasContainer->visibleHeight();
    int base = margin.y();
    // The bottom flag wins when both are set, here and in the loop.
    if (alignment & kAlignBottomFlag)
        base = visibleHeight - margin.y();
    else if (alignment & kAlignVCenterFlag)
        base = (visibleHeight - 2 * margin.y()) / 2;
    int x = margin.x(), z = 0, bottom = 0, lastX = x, lastPlacedWidth = 0;
    for (HVCanvasItem* sprite : sprites) {
        const int height = sprite->getHeight(kStripIndex);
        int y = base;
        if (alignment & kAlignBottomFlag) {
            y = base - height;
            bottom = base;
        } else if (alignment & kAlignVCenterFlag) {
            y = base - height / 2;
            bottom = std::max(bottom, base + height / 2 + spacing.y());
        } else {
            bottom = std::max(bottom, base + height + spacing.y());
        }
        place(sprite, kStripIndex, x, y, z);
        lastX = x;
        lastPlacedWidth = sprite->getWidth(kStripIndex);
        x += step;
        z += 10;
    }
    finishLayout(lastX + lastPlacedWidth + margin.x(), bottom + margin.y());
}

void HVDataSource::performCustomLayout()
{
    const QPoint margin = mCanvasContainer->getMargin();
    const std::vector<HVCanvasItem*> sprites = layoutSprites();
    // Everything is hidden first, because only the last sprite in layout order is to be seen.
    for (HVCanvasItem* sprite : sprites)
        sprite->hide();
    if (!sprites.empty())
        place(sprites.back(), kCustomIndex, margin.x(), margin.y(), 0);
    finishLayout(mCanvasContainer->width(), mCanvasContainer->height());
}

void HVDataSource::performBinderLayout()
{
    qWarning("Unimplemented layout strategy: %d\n", static_cast<int>(kBinderLayout));
}

// Stacks the sprites downwards in two passes: the first measures whether they fit uncovered and
// derives a step if not, the second places them. A rotation of 90 marks a sideways sprite.
void HVDataSource::layoutPile()
{
    const QPoint margin = mCanvasContainer->getMargin();
    const QPoint spacing = mCanvasContainer->getSpacing();
    const int firstOffset = static_cast<int>(mCanvasContainer->getScale() * 60.0);
    int minStep = firstOffset;
    const std::vector<HVCanvasItem*> sprites = layoutSprites();
    int total = 2 * margin.y();
    int sidewaysCount = 0, sidewaysHeight = 0, uprightCount = 0, lastHeight = 0;
    for (HVCanvasItem* sprite : sprites) {
        const int height = sprite->getHeight(kPileIndex);
        total += height + kPileGap;
        if (sprite->rotation() == 90) {
            ++sidewaysCount;
            sidewaysHeight = height;
        } else {
            ++uprightCount;
        }
        lastHeight = height;
    }
    // Nothing lies below the last sprite, so its height and gap leave the total; available gives
    // up that height instead.
    total -= kPileGap + lastHeight;
    const int available =
        mCanvasContainer->height() - (2 * margin.y() + spacing.y() + firstOffset + lastHeight);
    const bool fits = total < available;
    bool keepSidewaysOpen = false;
    if (!fits) {
        const int count = sidewaysCount + uprightCount;
        int step = count > 1 ? available / (count - 1) : 0;
        // Sideways sprites stay uncovered when the even step exceeds one of them plus its gap.
        // With three sideways ones 70 high, two upright, an upright one last and 340 available,
        // 340 / 4 = 85 exceeds 80, which leaves 340 - 3 * 80 = 100 as the upright step.
        if (step > sidewaysHeight + kPileGap) {
            keepSidewaysOpen = true;
            // A last sprite as high as the sideways ones counts as sideways and needs no room
            // below it.
            const int open = lastHeight == sidewaysHeight ? sidewaysCount - 1 : sidewaysCount;
            const int rest = available - (sidewaysHeight + kPileGap) * open;
            if (uprightCount >= 2)
                step = rest / (uprightCount - 1);
        }
        // The step never drops under the first offset, 60 at scale 1; a long pile outgrows the
        // container, and the canvas grows with it.
        minStep = std::max(minStep, step);
    }
    const bool rightAligned = mCanvasContainer->getLayoutAlignment() & kAlignRightFlag;
    const int edge = rightAligned ? mCanvasContainer->visibleWidth() - margin.x() : margin.x();
    int y = margin.y(), z = 0, bottom = 0, right = 0, previousHeight = 0;
    bool previousSideways = false;
    bool first = true;
    for (HVCanvasItem* sprite : sprites) {
        const int height = sprite->getHeight(kPileIndex);
        const int width = sprite->getWidth(kPileIndex);
        if (first)
            y += firstOffset;
        else if (fits || (keepSidewaysOpen && previousSideways))
            y += previousHeight + kPileGap;
        else
            y += minStep;
        first = false;
        bottom = std::max(bottom, y + height + spacing.y());
        int x = edge;
        if (rightAligned) {
            x = edge - width;
            right = edge;
        } else {
            right = std::max(right, edge + width);
        }
        place(sprite, kPileIndex, x, y, z);
        z += 10;
        previousSideways = sprite->rotation() == 90;
        previousHeight = height;
    }
    finishLayout(right + margin.x(), bottom + margin.y());
}
