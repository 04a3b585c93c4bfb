/*
 * Keeps its own tab rectangles in mTabRects and uses them for both painting and mouse presses.
 * layoutTabs() rebuilds the list whenever tabs come or go, the bar is resized or the narrow
 * setting changes. Painting goes into an off-screen picture: first the parent's background and the
 * tab shapes, then the labels by the text engine, and last the picture is copied to the widget.
 */
#include "common/widgets/hvtabbar.h"

#include "common/kernel/hvstyle.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtextflags.h"
#include "common/widgets/hvwidgetutils.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>

HVTabBar::HVTabBar(QWidget* parent, const char* name) : QTabBar(parent)
{
    if (name)
        setObjectName(name);
    if (HVStyle* style = HVStyle::instance()) {
        style->polishTabBar(this);
        style->applyPalette(this);
    }
}

void HVTabBar::setNarrowTabs(bool narrow)
{
    mNarrowTabs = narrow;
    layoutTabs();
}

int HVTabBar::tabWidth() const
{
    return mNarrowTabs ? 60 : 120;
}

int HVTabBar::tabHeight() const
{
    // Without a style the tabs are 42 pixels high.
    return HVStyle::instance() ? HVStyle::instance()->tabBarMetric() : 42;
}

QSize HVTabBar::tabSizeHint(int index) const
{
    return QSize(tabWidth(), tabHeight());
}

// Measures from the right edge. With a bar 500 wide, three tabs of 120 and an overlap of 10, the
// last tab starts at 385 and runs 5 pixels past the edge, the middle one starts at 280 and the
// first at 170. With five tabs the first would start at -50, which paintTornEdge() looks for.
void HVTabBar::layoutTabs()
{
    const int width = tabWidth();
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarTabOverlap, nullptr, this);
    mTabRects.clear();
    for (int index = 0; index < count(); ++index) {
        const int j = count() - index;
        const int x = j == 1 ? this->width() - (width - 5) : this->width() - (width - overlap) * j;
        mTabRects.append(QRect(x, 0, width, tabHeight()));
    }
    update();
}

QRect HVTabBar::tabRectangle(int index) const
{
    // An index out of range gives an empty rectangle that contains no point, so callers may pass
    // the -1 of a bar without a current tab.
    return index >= 0 && index < mTabRects.size() ? mTabRects[index] : QRect();
}

QString HVTabBar::labelText(int index) const
{
    QString label = tabText(index);
    // Qt writes a literal ampersand doubled: "Rules && Cards" becomes "Rules & Cards".
    return label.replace("&&", "&");
}

QRect HVTabBar::labelRect(int index) const
{
    const QRect tab = tabRectangle(index);
    return HVStyle::instance() ? HVStyle::instance()->adjustRect(tab) : tab;
}

void HVTabBar::tabInserted(int index)
{
    // The list goes by index and an insertion shifts the tabs behind it, so the whole list is laid
    // out again.
    QTabBar::tabInserted(index);
    layoutTabs();
}

void HVTabBar::tabRemoved(int index)
{
    QTabBar::tabRemoved(index);
    layoutTabs();
}

void HVTabBar::resizeEvent(QResizeEvent* event)
{
    QTabBar::resizeEvent(event);
    layoutTabs();
}

// Replaces QTabBar's own press handling, which would test against Qt's layout and not against
// mTabRects.
void HVTabBar::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // The current tab lies on top of its neighbours.
    if (tabRectangle(currentIndex()).contains(point))
        return;
    // A disabled tab does not end the search, so an enabled one that overlaps it at this point can
    // still be chosen.
    for (int index = count() - 1; index >= 0; --index)
        if (mTabRects[index].contains(point) && isTabEnabled(index)) {
            setCurrentIndex(index);
            return;
        }
}

void HVTabBar::paintTab(QPainter& painter, int index, bool selected)
{
    QStyleOptionTab option;
    initStyleOption(&option, index);
    // initStyleOption() fills in Qt's own rectangle and selection; both are replaced by this
    // bar's. The text is cleared because the label is drawn separately.
    option.rect = mTabRects[index];
    option.state.setFlag(QStyle::State_Selected, selected);
    option.text.clear();
    style()->drawControl(QStyle::CE_TabBarTabShape, &option, &painter, this);
    if (!mUseTextEngine)
        paintLabel(painter, index, mTabRects[index]);
}

void HVTabBar::paintLabel(QPainter& painter, int index, const QRect& rect)
{
    if (mUseTextEngine)
        return;
    QStyleOptionTab option;
    initStyleOption(&option, index);
    option.rect = rect;
    style()->drawControl(QStyle::CE_TabBarTabLabel, &option, &painter, this);
}

void HVTabBar::paintTornEdge(QPainter& painter)
{
    // The edge shows only when the first tab starts left of the bar and the tabs together are
    // wider than it.
    if (mTabRects.isEmpty() || mTabRects.front().left() >= 0 ||
        mTabRects.back().right() - mTabRects.front().left() <= width())
        return;
    const int h = height();
    painter.fillRect(QRect(0, 3, 4, h - 5), palette().brush(QPalette::Window));
    // For a height of 42 the zigzag runs through the heights 2, 10, 21, 31 and 42.
    const QPolygon edge({QPoint(0, 2), QPoint(3, h / 4), QPoint(0, h / 2), QPoint(3, 3 * h / 4), QPoint(0, h)});
    painter.setPen(palette().color(QPalette::Light));
    painter.drawPolyline(edge);
    painter.setPen(palette().color(QPalette::Midlight));
    painter.drawPolyline(edge.translated(1, 0));
}

void HVTabBar::paintEvent(QPaintEvent* event)
{
    // While the list and the tab count differ, painting by index could read past the list.
    if (event->rect().isEmpty() || width() <= 0 || height() <= 0 || mTabRects.size() != count())
        return;
    QPixmap look(size());
    look.fill(Qt::transparent);
    {
        // This painter has to end before the text engine renders into the same picture.
        QPainter painter(&look);
        HVWidgetUtils::tileParentBackground(painter, this, rect());
        for (int index = count() - 1; index >= 0; --index)
            if (index != currentIndex())
                paintTab(painter, index, false);
        // The current tab comes last so that it covers its neighbours' overlapping edges.
        if (currentIndex() >= 0)
            paintTab(painter, currentIndex(), true);
        paintTornEdge(painter);
    }
    if (mUseTextEngine) {
        HVTextEngine* engine = HVTextEngine::instance();
        // If the engine cannot begin, the tabs still appear, without labels.
        if (engine->beginRender(&look, rect())) {
            for (int index = count() - 1; index >= 0; --index)
                engine->drawText(labelText(index), mFontSize, mFontFace, &look, rect(), labelRect(index),
                                 QColor(Qt::black).rgba(), kTextAlignHCenter | kTextAlignVCenter, 0, nullptr, true);
            engine->endRender(&look, rect());
        }
    }
    QPainter(this).drawPixmap(0, 0, look);
}

#include "moc_hvtabbar.cpp"
