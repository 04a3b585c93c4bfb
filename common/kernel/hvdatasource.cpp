/*
 * Keeps one view, a table or a canvas, in step with a list of element ids. populateTable and
 * populateCanvas remember the container and leave the filling to a zero timer; rebuildTable or
 * rebuildCanvas then collects the ids and records them in a row map or a sprite map. Later changes
 * to one element go through updateElement, while sorting and filtering end in updateAllElements
 * and a full rebuild. Drag questions go to the helper first, with the owner screen or a default as
 * fallback. The source owns its helper, sprites and sort criteria.
 */
#include "common/kernel/hvdatasource.h"

#include "common/kernel/hvdatasourcehelper.h"
#include "common/kernel/hvtabledriver.h"

#include "common/all/valuedata.h"
#include "common/sort/sortservice.h"
#include "common/ui/hvscreen.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

// The wait cursor for the life of a whole rebuild.
class WaitCursor
{
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // gives that on every way out of the scope, and copying is barred because a copy would restore
    // twice.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

HVDataSource::HVDataSource(QObject* parent) : QObject(parent)
{
}

HVDataSource::~HVDataSource()
{
    // The helper is told first, while it can still be called, and the member is null before the
    // delete runs, so a call to forgetHelper during the helper's destruction finds nothing to
    // clear.
    if (mHelper) {
        mHelper->forgetDataSource(this);
        delete std::exchange(mHelper, nullptr);
    }
    clearSortCriteria();
    // A table that has moved on to another source keeps that one.
    if (mTableContainer && mTableContainer->dataSource() == this)
        mTableContainer->clearDataSource();
    // A canvas container that outlives its data source loses the sprites
    // with it: nothing on the canvas may point to a source that is gone. A
    // canvas that went first took the sprites with it.
    if (mCanvasContainer)
        releaseCanvas();
}

void HVDataSource::forgetSprites()
{
    // Runs when the canvas is destroyed. The sprites go with it, so the pointers are dropped
    // without a delete, which would free them a second time.
    mSpriteMap.clear();
}

void HVDataSource::setData(const QVariant& data)
{
    mData = data;
    dataChanged();
    updateSummary();
}

HVCanvasContainer* HVDataSource::getCanvasContainer() const
{
    return mCanvasContainer;
}

HVTableContainer* HVDataSource::getTableContainer() const
{
    return mTableContainer;
}

HVContainer* HVDataSource::getContainer() const
{
    if (mCanvasContainer)
        return mCanvasContainer;
    return mTableContainer;
}

float HVDataSource::getScale() const
{
    return mCanvasContainer ? mCanvasContainer->getScale() : 1.0f;
}

void HVDataSource::connectElementSignals(QObject* view)
{
    connect(view, SIGNAL(elementSelected(int)), this, SIGNAL(elementSelected(int)));
    connect(view, SIGNAL(elementExecuted(int)), this, SIGNAL(elementExecuted(int)));
    connect(view, SIGNAL(elementRequestedContextMenu(int, const QPoint&)), this,
            SIGNAL(elementRequestedContextMenu(int, const QPoint&)));
    connect(view, SIGNAL(defaultRequestedContextMenu(const QPoint&)), this,
            SIGNAL(defaultRequestedContextMenu(const QPoint&)));
}

void HVDataSource::setHelper(HVDataSourceHelper* helper)
{
    // Setting the same helper again must stop here, or the code below would delete the object it
    // is about to store.
    if (helper == mHelper)
        return;
    if (mHelper) {
        mHelper->forgetDataSource(this);
        delete mHelper;
    }
    mHelper = helper;
    if (helper)
        helper->setDataSource(this);
}

void HVDataSource::forgetHelper(QObject* helper)
{
    if (mHelper == helper)
        mHelper = nullptr;
}

void HVDataSource::setTableDriver(HVTableDriver* driver)
{
    mTableDriver = driver;
}

void HVDataSource::setupTable(HVTableContainer* tableContainer)
{
    connectElementSignals(tableContainer);
    if (mTableDriver)
        mTableDriver->setTable(tableContainer);
}

void HVDataSource::setupCanvas(HVCanvasContainer* canvasContainer)
{
    connectElementSignals(canvasContainer);
}

void HVDataSource::populateTable(HVTableContainer* tableContainer)
{
    // Setting one container clears the other, so updateElement and updateAllElements know which
    // view to serve. The fill waits for the event loop; if the table is released before that,
    // rebuildTable finds none and returns.
    mTableContainer = tableContainer;
    mCanvasContainer = nullptr;
    updateSummary();
    QTimer::singleShot(0, this, &HVDataSource::populateTablePartTwo);
}

void HVDataSource::populateTablePartTwo()
{
    rebuildTable();
    if (mTableContainer && mTableContainer->table())
        mTableContainer->table()->clearSelection();
}

void HVDataSource::populateCanvas(HVCanvasContainer* canvasContainer)
{
    mCanvasContainer = canvasContainer;
    connect(canvasContainer, &QObject::destroyed, this, &HVDataSource::forgetSprites, Qt::UniqueConnection);
    mTableContainer = nullptr;
    updateSummary();
    QTimer::singleShot(0, this, &HVDataSource::populateCanvasPartTwo);
}

void HVDataSource::populateCanvasPartTwo()
{
    rebuildCanvas();
}

void HVDataSource::releaseView(const QObject* container)
{
    if (mTableContainer == container)
        mTableContainer = nullptr;
    if (mCanvasContainer == container)
        mCanvasContainer = nullptr;
}

void HVDataSource::setTable(HVTableContainer* tableContainer)
{
    mTableContainer = tableContainer;
}

void HVDataSource::releaseTable()
{
    mTableContainer = nullptr;
}

void HVDataSource::removeSprite(HVCanvasItem* sprite)
{
    // The sprite hears of its removal while it is still whole. One in the middle of rendering is
    // marked for later deletion, since deleting it here would destroy an object whose code is
    // still running.
    sprite->aboutToBeRemoved();
    sprite->hide();
    if (sprite->isRendering())
        sprite->setPendingDelete(true);
    else
        delete sprite;
}

void HVDataSource::releaseCanvas()
{
    for (auto& [id, sprite] : mSpriteMap)
        removeSprite(sprite);
    mSpriteMap.clear();
    if (mCanvasContainer)
        mCanvasContainer->setCanvasSize(0, 0);
    mCanvasContainer = nullptr;
}

HVCanvasItem* HVDataSource::spriteForElement(int elementId) const
{
    const auto found = mSpriteMap.find(elementId);
    return found == mSpriteMap.end() ? nullptr : found->second;
}

int HVDataSource::elementForSprite(const HVCanvasItem* sprite) const
{
    for (const auto& [id, each] : mSpriteMap)
        if (each == sprite)
            return id;
    return -1;
}

int HVDataSource::rowForElement(int elementId) const
{
    return mRowMap.value(elementId, -1);
}

int HVDataSource::elementForRow(int row) const
{
    for (auto it = mRowMap.cbegin(); it != mRowMap.cend(); ++it)
        if (it.value() == row)
            return it.key();
    return -1;
}

int HVDataSource::nextSpriteID(int dataId)
{
    // Without a helper the ids come from a running counter and ignore dataId, so two copies of one
    // data id get different element ids.
    return mHelper ? mHelper->nextSpriteID(dataId) : mSpriteIDCounter++;
}

void HVDataSource::rescaleSprites()
{
    for (auto& [id, sprite] : mSpriteMap)
        sprite->updateScale();
}

void HVDataSource::addColumn(HVTableContainer* container, int key, int column, const QString& label)
{
    // Both maps are filled even without a table. They start equal; handleColumnMoved changes the
    // current one, so the initial one keeps the position given here.
    mInitialColumnMap[key] = column;
    mCurrentColumnMap[key] = column;
    HVTable* table = container ? container->table() : nullptr;
    if (!table)
        return;
    if (table->columnCount() <= column)
        table->setColumnCount(column + 1);
    table->setHorizontalHeaderItem(column, new QTableWidgetItem(label));
}

void HVDataSource::addColumn(HVTableContainer* container, int key, int column, const QPixmap& icon,
                             const QString& label)
{
    addColumn(container, key, column, label);
    HVTable* table = container ? container->table() : nullptr;
    if (QTableWidgetItem* header = table ? table->horizontalHeaderItem(column) : nullptr)
        header->setIcon(QIcon(icon));
}

int HVDataSource::keyForColumn(int column) const
{
    for (const auto& [key, each] : mCurrentColumnMap)
        if (each == column)
            return key;
    return 0;
}

int HVDataSource::columnForKey(int key) const
{
    const auto found = mCurrentColumnMap.find(key);
    return found == mCurrentColumnMap.end() ? -1 : found->second;
}

QString HVDataSource::valueToString(const ValueData& value) const
{
    if (value.isBooleanValue())
        return value.getValueAsBoolean() ? "Yes" : "No";
    if (value.isIntegerValue())
        return QString::number(value.getValueAsInteger());
    if (value.isStringValue())
        return QString::fromStdString(value.getValueAsString());
    return QString();
}

void HVDataSource::handleColumnMoved(int section, int fromIndex, int toIndex)
{
    // toIndex is a gap between columns counted before the move, so a move to the right lands one
    // lower. From 1 to 4, to becomes 3: column 1 goes to 3 while 2 and 3 shift to 1 and 2. From 3
    // to 1, to stays 1: column 3 goes to 1 while 1 and 2 shift to 2 and 3.
    const int to = fromIndex < toIndex ? toIndex - 1 : toIndex;
    for (auto& [key, column] : mCurrentColumnMap) {
        if (column == fromIndex)
            column = to;
        else if (fromIndex < column && column <= to)
            column -= 1;
        else if (to <= column && column < fromIndex)
            column += 1;
    }
}

void HVDataSource::requestColumnAdjustment(int column)
{
    // Requests for one column are merged, and the first entry in an empty list starts the timer,
    // so one pass handles the columns asked for until then.
    if (std::find(mColumnsToFit.begin(), mColumnsToFit.end(), column) != mColumnsToFit.end())
        return;
    const bool first = mColumnsToFit.empty();
    mColumnsToFit.push_back(column);
    if (first)
        QTimer::singleShot(0, this, &HVDataSource::processColumnAdjustments);
}

void HVDataSource::processColumnAdjustments()
{
    HVTable* table = mTableContainer ? mTableContainer->table() : nullptr;
    for (const int column : mColumnsToFit) {
        if (mTableDriver)
            mTableDriver->adjustColumn(column);
        else if (table)
            table->resizeColumnToContents(column);
    }
    mColumnsToFit.clear();
}

void HVDataSource::adjustColumns()
{
    if (mTableDriver)
        mTableDriver->adjustAllColumns();
    else if (HVTable* table = mTableContainer ? mTableContainer->table() : nullptr)
        table->resizeColumnsToContents();
}

void HVDataSource::setOwnerScreen(HVScreen* screen)
{
    mOwnerScreen = screen;
}

HVScreen* HVDataSource::ownerScreen() const
{
    return mOwnerScreen;
}

bool HVDataSource::canDrag(int elementId, QObject* source, int extra) const
{
    // The helper answers only if it claims this decision, then the owner screen does; with
    // neither, any element id but 0 can be dragged.
    if (mHelper && mHelper->decidesCanDrag())
        return mHelper->canDrag(elementId, source, extra);
    return mOwnerScreen ? mOwnerScreen->canDrag(elementId, source, extra) : elementId != 0;
}

bool HVDataSource::acceptDrop(int elementId, QObject* target, QObject* source, const QPoint& point, int* index)
{
    if (mHelper && mHelper->decidesAcceptDrop())
        return mHelper->acceptDrop(elementId, target, source, point, index);
    return mOwnerScreen && mOwnerScreen->acceptDrop(elementId, target, 0, point, index);
}

QCursor HVDataSource::dragAcceptCursor(int elementId) const
{
    if (mHelper && mHelper->decidesDragAcceptCursor())
        return mHelper->dragAcceptCursor(elementId);
    return mOwnerScreen ? mOwnerScreen->dragAcceptCursor(elementId) : QCursor(Qt::ArrowCursor);
}

QCursor HVDataSource::dragRefuseCursor(int elementId) const
{
    if (mHelper && mHelper->decidesDragRefuseCursor())
        return mHelper->dragRefuseCursor(elementId);
    return mOwnerScreen ? mOwnerScreen->dragRefuseCursor(elementId) : QCursor(Qt::ForbiddenCursor);
}

bool HVDataSource::showsDragLabel() const
{
    return !mHelper || mHelper->showsDragLabel();
}

void HVDataSource::setupDrag(int elementId, QLabel* dragLabel)
{
    // A helper that returns true takes over the label. Otherwise the label shows the element's
    // sprite, and an element without one leaves the label as it was.
    if (mHelper && mHelper->setupDrag(elementId, dragLabel))
        return;
    const HVCanvasItem* sprite = spriteForElement(elementId);
    if (!sprite) {
        qDebug("Could not find sprite for %d to setup drag label", elementId);
        return;
    }
    const QPixmap pixmap = sprite->getPixmap();
    dragLabel->setPixmap(pixmap);
    QBitmap mask;
    if (dragMask(mask, pixmap, elementId) && !mask.isNull())
        dragLabel->setMask(mask);
}

bool HVDataSource::dragMask(QBitmap& mask, const QPixmap& pixmap, int elementId)
{
    return mHelper && mHelper->dragMask(mask, pixmap, elementId);
}

QPoint HVDataSource::dragOffset(int elementId, const QPoint& point) const
{
    QPoint offset;
    if (mHelper && mHelper->dragOffset(elementId, point, offset))
        return offset;
    if (mCanvasContainer)
        return mCanvasContainer->elementOffset(elementId, point);
    if (mTableContainer)
        return mTableContainer->elementOffset(elementId, point);
    return QPoint(0, 0);
}

void HVDataSource::addSortCriterion(SortCriteria* criterion)
{
    // Searches from the newest end for a criterion with the same key. The old one is deleted and
    // the new one goes to the back, so sorting again by a key moves it to last place: with keys 5,
    // 7 and 9 held, adding 7 gives 5, 9, 7. The list owns its criteria.
    const auto same = std::find_if(mSortCriteria.rbegin(), mSortCriteria.rend(), [criterion](SortCriteria* each) {
        return each->getPropertyKey() == criterion->getPropertyKey();
    });
    if (same != mSortCriteria.rend()) {
        delete *same;
        // erase needs a forward iterator, and base() of a reverse iterator points one element past
        // the one it refers to, so next is taken first to reach the same element.
        mSortCriteria.erase(std::next(same).base());
    }
    mSortCriteria.push_back(criterion);
    sortCriteriaChanged();
}

void HVDataSource::clearSortCriteria()
{
    for (SortCriteria* criterion : mSortCriteria)
        delete criterion;
    mSortCriteria.clear();
}

void HVDataSource::sort(int key, bool ascending, bool replace)
{
    auto* criterion = new SortCriteria;
    criterion->setPropertyKey(key);
    criterion->setDirection(ascending ? 1 : SortCriteria::kDescending);
    if (replace)
        clearSortCriteria();
    addSortCriterion(criterion);
    updateAllElements();
}

void HVDataSource::sortByColumn(int column, bool ascending, bool replace)
{
    sort(sortKeyForColumn(column), ascending, replace);
}

void HVDataSource::updateElement(int elementId, int key)
{
    if (mTableContainer)
        updateTableElement(elementId, key);
    else if (mCanvasContainer)
        updateCanvasElement(elementId, key);
}

void HVDataSource::updateTableElement(int elementId, int key)
{
    const int row = rowForElement(elementId);
    // An id without a row cannot be filled in place, so a full rebuild is queued; a burst of such
    // ids still costs one rebuild.
    if (row < 0) {
        requestUpdateAllElements();
        return;
    }
    fillTableCell(row, elementId, key, false);
    HVTable* table = mTableContainer ? mTableContainer->table() : nullptr;
    if (!table)
        return;
    const int column = columnForKey(key);
    if (column < 0)
        table->viewport()->update();
    else
        table->viewport()->update(table->visualRect(table->model()->index(row, column)));
}

void HVDataSource::updateTableRow(int elementId)
{
    const int row = rowForElement(elementId);
    if (row >= 0)
        fillTableRow(row, elementId, false);
}

void HVDataSource::fillTableRow(int row, int elementId, bool rebuilding)
{
    HVTable* table = mTableContainer ? mTableContainer->table() : nullptr;
    if (table && row >= table->rowCount())
        table->setRowCount(row + 1);
    for (const auto& [key, column] : mCurrentColumnMap)
        fillTableCell(row, elementId, key, rebuilding);
}

void HVDataSource::rebuildTable()
{
    HVTable* table = mTableContainer ? mTableContainer->table() : nullptr;
    if (!table)
        return;
    WaitCursor wait;
    std::vector<int> ids;
    getLayoutElementIDs(ids);
    mRowMap.clear();
    const int count = static_cast<int>(ids.size());
    // One row more than needed is made so that fillTableRow does not grow the table row by row,
    // and the surplus is cut after the loop. With 5 ids, a table of 3 rows goes to 6 and then to
    // 5.
    table->setRowCount(std::max(table->rowCount(), count + 1));
    for (int row = 0; row < count; ++row) {
        fillTableRow(row, ids[row], true);
        // If an id is listed twice, the later row wins in the map, so updates of that element
        // reach the later row.
        mRowMap[ids[row]] = row;
    }
    if (table->rowCount() > count)
        table->setRowCount(count);
    clearColumnAdjustments();
    adjustColumns();
    table->viewport()->update();
}

void HVDataSource::rebuildCanvas()
{
    if (!mCanvasContainer)
        return;
    WaitCursor wait;
    std::vector<int> ids;
    getSpriteElementIDs(ids);
    // Missing sprites are made before stale ones are removed, and sprites still listed are kept,
    // so an element that stays keeps its sprite object over a rebuild.
    for (const int id : ids)
        createMissingSprite(id);
    const std::unordered_set<int> shown(ids.begin(), ids.end());
    for (auto it = mSpriteMap.begin(); it != mSpriteMap.end();) {
        if (shown.contains(it->first)) {
            ++it;
            continue;
        }
        HVCanvasItem* sprite = it->second;
        // The entry leaves the map before the sprite is removed, so a lookup made during
        // aboutToBeRemoved cannot return a sprite on its way out. erase also gives the next
        // iterator, which keeps the loop valid.
        it = mSpriteMap.erase(it);
        removeSprite(sprite);
    }
    performLayout();
}

bool HVDataSource::createMissingSprite(int elementId)
{
    if (spriteForElement(elementId))
        return true;
    // The flag is up just while createSpriteForElement runs, so code reached from there can tell
    // that a sprite is being made.
    mCreatingSprite = true;
    HVCanvasItem* sprite = createSpriteForElement(mCanvasContainer, elementId);
    mCreatingSprite = false;
    if (!sprite) {
        qWarning("Failed to create a sprite for %d", elementId);
        return false;
    }
    sprite->rescale();
    if (sprite->isPlaced()) {
        sprite->show();
        sprite->repaint();
    }
    if (!mSpriteMap.emplace(elementId, sprite).second) {
        // A sprite made for the element while this one was made keeps its
        // place; this one goes, so that nothing stands on the canvas unowned.
        qWarning("sprite %d is already in map! %p", elementId, static_cast<void*>(this));
        removeSprite(sprite);
    }
    return true;
}

void HVDataSource::discardSprite(int elementId)
{
    const auto found = mSpriteMap.find(elementId);
    if (found == mSpriteMap.end())
        return;
    HVCanvasItem* sprite = found->second;
    mSpriteMap.erase(found);
    removeSprite(sprite);
}

void HVDataSource::updateAllElements()
{
    // Cleared before the rebuild, so a request made while it runs queues another pass instead of
    // being lost.
    mUpdateAllPending = false;
    if (mTableContainer)
        rebuildTable();
    else if (mCanvasContainer)
        rebuildCanvas();
}

void HVDataSource::requestUpdateAllElements()
{
    if (mUpdateAllPending)
        return;
    mUpdateAllPending = true;
    QTimer::singleShot(0, this, &HVDataSource::updateAllElements);
}

void HVDataSource::requestPerformLayout()
{
    // Requests are merged into one layout for as long as the flag is set.
    if (mLayoutPending)
        return;
    mLayoutPending = true;
    QTimer::singleShot(0, this, &HVDataSource::performLayout);
}

void HVDataSource::setSummaryText(const QString& text)
{
    emit summaryTextChanged(text);
}

void HVDataSource::filterPerformed(FilterCriteriaList& preSearch, FilterCriteriaList& filter, SortCriteriaList& sort,
                                   FilterCriteriaList& search)
{
    SortableList input;
    SortableList result;
    const SortService* service = SortService::instance();
    // When prepareFilter returns false, the stages are skipped and what it left in result is
    // applied as it is. Otherwise the records run through pre-search, filter, search and sort, in
    // that order, so the sort handles just the records that remain.
    if (prepareFilter(preSearch, filter, sort, search, result)) {
        collectSortables(input);
        if (!service->search(input, result, preSearch))
            qWarning("ERROR in pre-search!");
        // The output of one stage becomes the input of the next, and exchange leaves result empty
        // for it. A failed stage just logs a warning; the next one goes on with whatever the
        // failed one put in result.
        input = std::exchange(result, {});
        if (!service->filter(input, result, filter))
            qWarning("ERROR in filter!");
        input = std::exchange(result, {});
        if (!service->search(input, result, search))
            qWarning("ERROR in search!");
        input = std::exchange(result, {});
        if (!service->sort(input, result, sort))
            qWarning("ERROR in sort!");
    }
    // The result is handed over before the rebuild, which then asks for the ids to show.
    applyFilterResult(result);
    updateAllElements();
}

QString HVDataSource::linkText(int elementId, const QString& link)
{
    // Without a helper a link has no text, and clicks on it do nothing.
    return mHelper ? mHelper->linkText(elementId, link) : QString();
}

void HVDataSource::linkClicked(int elementId, const QString& link, const QRect& area)
{
    if (mHelper)
        mHelper->linkClicked(elementId, link, area);
}

void HVDataSource::linkPressed(int elementId, const QString& link, const QRect& area)
{
    if (mHelper)
        mHelper->linkPressed(elementId, link, area);
}

void HVDataSource::linkReleased(int elementId, const QString& link, const QRect& area)
{
    if (mHelper)
        mHelper->linkReleased(elementId, link, area);
}

#include "moc_hvdatasource.cpp"
