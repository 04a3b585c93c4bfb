/*
 * Keeps mLabels and the layout in step and turns clicks on the tiles into selection signals. A
 * tile's click and setSelectedId both reach handleClicked, a double click handleDoubleClicked.
 * Both let markTiles set the marks first and emit only when an enabled tile has the id.
 */
#include "common/widgets/hvcategorylist.h"

#include "common/widgets/hvcategorylabel.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

HVCategoryList::HVCategoryList(QWidget* parent, const char* name)
    : QScrollArea(parent), mContainer(new QWidget), mLayout(new QVBoxLayout(mContainer))
{
    if (name)
        setObjectName(name);
    mLayout->setContentsMargins(5, 5, 5, 5);
    mLayout->setSpacing(5);
    mLayout->addStretch(1);
    setWidget(mContainer);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mContainer->installEventFilter(this);
}

void HVCategoryList::addCategory(int id)
{
    HVCategoryLabel* label = createLabel(id);
    if (!label)
        return;
    label->refresh();
    // The number of tiles is also the index of the closing stretch: the third tile goes in at 2
    // and the stretch moves to 3. So this must come before push_back.
    mLayout->insertWidget(int(mLabels.size()), label);
    mLabels.push_back(label);
    connect(label, &HVLabel::clickedWithButtonID, this, &HVCategoryList::handleClicked);
    connect(label, &HVLabel::doubleClickedWithButtonID, this, &HVCategoryList::handleDoubleClicked);
    label->show();
}

void HVCategoryList::clearCategories()
{
    for (HVCategoryLabel* label : mLabels) {
        mLayout->removeWidget(label);
        label->hide();
        // Deletion is deferred because the call may come from a slot of this tile's own click
        // signal.
        label->deleteLater();
    }
    mLabels.clear();
}

void HVCategoryList::scrollToTop()
{
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void HVCategoryList::setSelectedId(int id)
{
    // Stored even when no tile has the id; handleClicked stores it only on a match.
    mSelectedId = id;
    handleClicked(id);
}

bool HVCategoryList::markTiles(int id, QString& title)
{
    bool matched = false;
    for (HVCategoryLabel* label : mLabels) {
        const bool chosen = label->isEnabled() && label->categoryId() == id;
        label->setSelected(chosen);
        if (chosen) {
            matched = true;
            title = label->title();
        }
    }
    update();
    return matched;
}

void HVCategoryList::handleClicked(int id)
{
    QString title;
    if (!markTiles(id, title))
        return;
    mSelectedId = id;
    emit categorySelected(id);
    if (!title.isEmpty())
        emit categorySelected(id, title);
}

void HVCategoryList::handleDoubleClicked(int id)
{
    QString title;
    if (!markTiles(id, title))
        return;
    mSelectedId = id;
    emit categoryExecuted();
    emit categoryExecuted(id);
}

bool HVCategoryList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mContainer && event->type() == QEvent::MouseButtonPress) {
        const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
        // A press ignored by a tile is passed on to the container, so the point is tested. Id 0
        // clears the marks unless an enabled tile has that id.
        if (!qobject_cast<HVCategoryLabel*>(mContainer->childAt(point)))
            handleClicked(0);
    }
    return QScrollArea::eventFilter(watched, event);
}

#include "moc_hvcategorylist.cpp"
