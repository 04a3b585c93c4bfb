/*
 * Gives the ring binder its card size, insets, black background, tab buttons and page arrows. The
 * buttons and arrows are sprites held by raw pointer, which this class creates and deletes.
 * createSetButtons() only makes the tab buttons; updateBinderSetButtons() places and shows them,
 * so it has to run afterwards, and again when the height changes. setupBinderArrowButtons() makes
 * the arrows on its first call and only moves them on later ones.
 */
#include "client/widgets/vxbindercanvascontainer.h"

#include "common/kernel/hvpixmapfactory.h"
#include "common/widgets/hvbuttonsprite.h"
#include "common/widgets/hvpixmapsprite.h"

#include <QPalette>

namespace {

constexpr int kFirstButtonX = 100;
constexpr int kButtonSpacing = 5;
constexpr int kPreviousArrowX = 10;
constexpr int kPacksTab = 0;
constexpr int kUnbuttonedTab = 1;

} // namespace

VXBinderCanvasContainer::VXBinderCanvasContainer(QWidget* parent, const QString& name)
    : HVBinderCanvasContainer(parent, name)
{
}

VXBinderCanvasContainer::~VXBinderCanvasContainer()
{
    deleteSetButtons();
    delete mPreviousArrow;
    delete mNextArrow;
}

void VXBinderCanvasContainer::buildCanvas()
{
    // The left inset is 30 for two pages and 70 otherwise; the other three insets stay the same.
    HVBinderCanvasContainer::buildCanvas();
    // The page insets: left, top, right and bottom edges of the rectangle.
    setPageInsets(QRect(isTwoPage() == 1 ? 30 : 70, 15, 35, 20));
}

QSize VXBinderCanvasContainer::getCardSize()
{
    return QSize(125, 227);
}

void VXBinderCanvasContainer::setBinderBackground()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    setBackground("black", HVPixmapFactory::kGeneralImage);
}

void VXBinderCanvasContainer::deleteSetButtons()
{
    for (HVButtonSprite* button : mSetButtons)
        delete button;
    mSetButtons.clear();
}

void VXBinderCanvasContainer::createSetButtons()
{
    // Dropping the old buttons first lets this run again without leaking or doubling them.
    deleteSetButtons();
    for (int tab = 0; tab < numSetButtons(); ++tab) {
        // Skipping a tab makes list position and tab differ: four tabs give buttons for 0, 2 and
        // 3, so the button ID tells the tab, not the index.
        if (tab == kUnbuttonedTab)
            continue;
        auto* button = new HVButtonSprite(this, nullptr, 0);
        if (tab == kPacksTab) {
            button->loadPixmaps("binder_button_big", HVPixmapFactory::kGeneralImage);
            button->setText(tr("Packs"));
            button->setPointSize(12);
            button->setTextFlags(68);
            button->setFontId(2);
        } else {
            // Tab 2 loads "binder_set1", tab 3 "binder_set2".
            button->loadPixmaps(QString("binder_set%1").arg(tab - 1), HVPixmapFactory::kGeneralImage);
        }
        button->setButtonID(tab);
        button->setZValue(kButtonDepth);
        mSetButtons.push_back(button);
    }
}

QSize VXBinderCanvasContainer::minimumCanvasSize()
{
    HVPixmapSprite* page = pageSprite();
    return page ? QSize(page->getWidth(), page->getHeight()) : HVBinderCanvasContainer::minimumCanvasSize();
}

void VXBinderCanvasContainer::updateBinderSetButtons()
{
    // Each button starts 5 pixels after the one before: if the first is 40 wide, the second stands
    // at 145.
    int x = kFirstButtonX;
    for (HVButtonSprite* button : mSetButtons) {
        button->setPos(x, height() - kButtonRowOffset);
        button->show();
        x += button->getWidth() + kButtonSpacing;
    }
}

void VXBinderCanvasContainer::setupBinderArrowButtons()
{
    // Both arrows are made together, so testing one is enough. Their negative IDs cannot collide
    // with the tab IDs, which start at 0.
    if (!mPreviousArrow) {
        mPreviousArrow = new HVButtonSprite(this, nullptr, 0);
        mPreviousArrow->loadPixmaps("binder_lastpg", HVPixmapFactory::kGeneralImage);
        mPreviousArrow->setButtonID(-2);
        mPreviousArrow->setZValue(kButtonDepth);
        mNextArrow = new HVButtonSprite(this, nullptr, 0);
        mNextArrow->loadPixmaps("binder_nextpg", HVPixmapFactory::kGeneralImage);
        mNextArrow->setButtonID(-1);
        mNextArrow->setZValue(kButtonDepth);
        setArrowItems(mPreviousArrow, mNextArrow);
    }
    const int y = height() - kButtonRowOffset;
    mPreviousArrow->setPos(kPreviousArrowX, y);
    mNextArrow->setPos(width() - kNextArrowOffset, y);
}

#include "moc_vxbindercanvascontainer.cpp"
