/*
 * Sorts the top level cards into tabs by set, cuts the current tab into pages that fit the binder
 * canvas, and edits and saves the counts of the held collection. rebuildTabs fills mTabs with
 * element ids and rebuildPages works out mRows, mColumns and mPageCapacity. pageElementIDs
 * combines these with mCurrentTab and mCurrentPage into the list of cards that the binder shows.
 * The paging methods change tab or page first and refresh arrows and elements afterwards. Count
 * edits change the collection in memory; the save methods write it to the store and, for an online
 * collection, send the desired counts as well.
 */
#include "common/kernel/hvcmcarddatasource.h"

#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvsettings.h"
#include "common/networking/synch_command/synchronizationcommand_setdesired.h"
#include "common/property/archetype.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"
#include "common/sort/collectionsortkeys.h"
#include "common/widgets/hvbindercanvascontainer.h"
#include "common/widgets/hvcardsprite.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {

constexpr int kLayoutCanvasSize = 2000;

bool loggedIn()
{
    return HVSettings::getAccountID() != 0;
}

// Rows or columns of a page: as many cards as fit unless the minimum is
// more, and never fewer than one. A card of length 0 would divide by zero,
// and a card longer than the page would give no cells: a page capacity of 0,
// by which lastPage divides.
int cellsAlong(int pageLength, int cardLength, int minimum)
{
    // With a page of 600, a card of 180 and a minimum of 2, 360 is below 600 and 600 / 180 gives 3
    // cells. A minimum of 4 would need 720, so the result is 4 and the cells end up narrower than
    // the cards.
    const int fitting = cardLength * minimum < pageLength ? pageLength / std::max(cardLength, 1) : minimum;
    return std::max(fitting, 1);
}

} // namespace

HVCMCardDataSource::HVCMCardDataSource(QObject* parent) : HVDBCardDataSource(parent) {}

int HVCMCardDataSource::ownedQuantity(int elementId)
{
    const CollectionItem* item = getCollectionItem(elementId);
    return item ? item->getQuantityOwned() : 0;
}

void HVCMCardDataSource::setMinimumGrid(int rows, int columns)
{
    if (rows == mMinRows && columns == mMinColumns)
        return;
    mMinRows = rows;
    mMinColumns = columns;
    rebuildPages();
}

// Looks up without inserting. The static empty vector gives unknown tabs something to refer to; a
// reference into mTabs does not survive rebuildTabs, which clears the map.
const std::vector<int>& HVCMCardDataSource::tabEntries(int tab) const
{
    static const std::vector<int> kEmpty;
    const auto found = mTabs.find(tab);
    return found == mTabs.end() ? kEmpty : found->second;
}

// Null when there is no canvas container or it is of another class, so callers test the result.
HVBinderCanvasContainer* HVCMCardDataSource::binder() const
{
    return qobject_cast<HVBinderCanvasContainer*>(getCanvasContainer());
}

bool HVCMCardDataSource::isTwoPageSpread() const
{
    return binder() && binder()->isTwoPage() == 1;
}

int HVCMCardDataSource::tabSize(int tab) const
{
    return static_cast<int>(tabEntries(tab).size());
}

int HVCMCardDataSource::lastPage(int tab) const
{
    const int size = tabSize(tab);
    // Pages count from 0. With a capacity of 6, 12 entries end on page 1 (11 / 6) and 13 on page 2
    // (12 / 6).
    return size == 0 ? 0 : (size - 1) / mPageCapacity;
}

// Starts beside the current tab, does not wrap round, and gives -1 when no filled tab lies that
// way. The step is 1 or -1; with 0 the loop would never leave an empty tab.
int HVCMCardDataSource::nextFilledTab(int step) const
{
    for (int tab = mCurrentTab + step; tab >= 0 && tab < kTabCount; tab += step)
        if (tabSize(tab) > 0)
            return tab;
    return -1;
}

void HVCMCardDataSource::rebuildTabs()
{
    mTabs.clear();
    for (HVCardRep* rep : topLevel()) {
        if (!rep)
            continue;
        ValueData set;
        int tab = 0;
        // Tab 0 takes the products and the cards without a set value, so set numbers move up by
        // one: set 0 goes to tab 1, set 4 to tab 5.
        if (!rep->isProduct() && rep->getProperty(Archetype::kSetKey, set))
            tab = set.getValueAsInteger() + 1;
        mTabs[tab].push_back(rep->getElementID());
    }
}

void HVCMCardDataSource::rebuildPages()
{
    HVBinderCanvasContainer* container = binder();
    if (!container)
        return;
    const QRect area = container->cardArea();
    int pageWidth = area.width();
    int pages = 1;
    if (isTwoPageSpread()) {
        pages = 2;
        // Each half gives up one gap at the fold: an area 1000 wide with a gap of 20 leaves 480
        // per page.
        pageWidth = area.width() / 2 - container->pageGap();
    }
    const QSize card = container->getCardSize();
    mRows = cellsAlong(area.height(), card.height(), mMinRows);
    mColumns = cellsAlong(pageWidth, card.width(), mMinColumns);
    const int capacity = mRows * mColumns * pages;
    std::vector<int> shown;
    // Must run before mPageCapacity changes, because it lists the cards shown under the old
    // capacity. On page 0, going from 12 to 8 cells discards the sprites at index 8 to 11.
    pageElementIDs(shown);
    for (std::size_t index = capacity; index < shown.size(); ++index)
        discardSprite(shown[index]);
    const bool grew = capacity > mPageCapacity;
    mPageCapacity = capacity;
    // A page beyond the tab's end after the pages grew shows its last page.
    if (mCurrentPage > lastPage(mCurrentTab)) {
        mCurrentPage = lastPage(mCurrentTab);
        updateArrows();
        requestUpdateAllElements();
    }
    if (!grew)
        return;
    // Read again under the new capacity, so the list now includes the cards that the larger page
    // has gained.
    shown.clear();
    pageElementIDs(shown);
    for (const int id : shown)
        createMissingSprite(id);
}

// Appends without clearing, so callers pass an empty list. On page 2 with a capacity of 6 and 15
// entries it gives index 12 to 14; a page past the end gives nothing.
void HVCMCardDataSource::pageElementIDs(std::vector<int>& ids) const
{
    const std::vector<int>& entries = tabEntries(mCurrentTab);
    const std::size_t first = static_cast<std::size_t>(mCurrentPage) * mPageCapacity;
    const std::size_t end = std::min(entries.size(), first + mPageCapacity);
    for (std::size_t index = first; index < end; ++index)
        ids.push_back(entries[index]);
}

// The point holds column, then row. In a spread the second half of the capacity is the right page
// and counts from 0 again: with capacity 12 and 3 columns, index 8 becomes 2, which is column 2 of
// row 0.
QPoint HVCMCardDataSource::pageIndexToCell(int index) const
{
    if (isTwoPageSpread() && index >= mPageCapacity / 2)
        index -= mPageCapacity / 2;
    const int columns = std::max(mColumns, 1);
    return QPoint(index % columns, index / columns);
}

// Measured from the corner of the card area; performBinderLayout adds the origin. The cells share
// out the whole page, so spare room is spread between cards. With an area 1000 wide, a gap of 20,
// 3 columns and capacity 12, a column is 160 wide, and index 7 lies on the right page at 520 + 160
// = 680.
QPoint HVCMCardDataSource::pagePosition(int index) const
{
    if (!getCanvasContainer())
        return QPoint(0, 0);
    const QRect area = binder() ? binder()->cardArea() : QRect();
    double usableWidth = area.width();
    double shift = 0;
    if (isTwoPageSpread()) {
        const int gap = binder()->pageGap();
        usableWidth = area.width() / 2.0 - gap;
        if (index >= mPageCapacity / 2)
            shift = area.width() / 2.0 + gap;
    }
    const QPoint cell = pageIndexToCell(index);
    const double columnWidth = usableWidth / std::max(mColumns, 1);
    const double rowHeight = double(area.height()) / std::max(mRows, 1);
    return QPoint(static_cast<int>(shift + columnWidth * cell.x()), static_cast<int>(rowHeight * cell.y()));
}

void HVCMCardDataSource::performBinderLayout()
{
    HVCanvasContainer* container = getCanvasContainer();
    const QPoint origin = binder() ? binder()->cardArea().topLeft() : QPoint(0, 0);
    std::vector<int> ids;
    pageElementIDs(ids);
    int index = 0;
    for (const int id : ids) {
        HVCanvasItem* sprite = spriteForElement(id);
        if (!sprite)
            continue;
        // The index advances for placed sprites only, so a card without a sprite leaves no empty
        // cell.
        const QPoint at = origin + pagePosition(index++);
        sprite->placeAt(kBinderLayout, at.x(), at.y(), 0);
        sprite->show();
    }
    container->setCanvasSize(kLayoutCanvasSize, kLayoutCanvasSize);
    container->scheduleUpdate();
}

void HVCMCardDataSource::previousPage()
{
    if (mCurrentPage > 0) {
        --mCurrentPage;
        updateArrows();
        updateAllElements();
        return;
    }
    // Going back past the first page opens the last page of the nearest filled tab before, so
    // paging runs through the tabs without a break.
    if (const int tab = nextFilledTab(-1); tab != -1)
        setCurrentTab(tab, true);
}

void HVCMCardDataSource::nextPage()
{
    // Equivalent to the test against lastPage in updateArrows: with capacity 6 and 13 entries,
    // page 1 gives 12 < 13 and may advance, while 12 entries may not. Change both together, or the
    // arrow and the paging disagree.
    if ((mCurrentPage + 1) * mPageCapacity < tabSize(mCurrentTab)) {
        ++mCurrentPage;
        updateArrows();
        updateAllElements();
        return;
    }
    if (const int tab = nextFilledTab(1); tab != -1)
        setCurrentTab(tab, false);
}

void HVCMCardDataSource::setCurrentTab(int tab, bool atLastPage)
{
    // Tab and page are set before the refreshes, since updateArrows and pageElementIDs read both.
    mCurrentTab = tab;
    mCurrentPage = atLastPage ? lastPage(tab) : 0;
    updateArrows();
    updateAllElements();
    if (HVBinderCanvasContainer* container = binder())
        container->setCurrentSet(tab);
}

void HVCMCardDataSource::updateArrows()
{
    HVBinderCanvasContainer* container = binder();
    if (!container)
        return;
    // An arrow also shows on the first or last page of a tab when a filled tab lies beyond,
    // because previousPage and nextPage go on into it.
    container->setPrevArrowShown(mCurrentPage > 0 || nextFilledTab(-1) != -1);
    container->setNextArrowShown(mCurrentPage < lastPage(mCurrentTab) || nextFilledTab(1) != -1);
}

// A card without an item in the collection counts as 0 for each key, as does a key outside the
// four.
int HVCMCardDataSource::getCollectionCount(int elementId, int key)
{
    const CollectionItem* item = heldCollection() ? getCollectionItem(elementId) : nullptr;
    if (!item)
        return 0;
    switch (key) {
    case kQuantityOwnedSortKey: return item->getQuantityOwned();
    case kQuantityDesiredSortKey: return item->getQuantityDesired();
    case kSurplusSortKey: return item->getSurplus();
    case kShortfallSortKey: return item->getShortfall();
    default: return 0;
    }
}

bool HVCMCardDataSource::saveCollection()
{
    CollectionData* collection = heldCollection();
    if (!collection)
        return false;
    if (collection->getCollectionType() == kOnlineCollection)
        return saveOnlineCollection();
    return CollectionDB::instance()->saveCollection(collection);
}

// Sends the desired counts of all items, not just the changed ones. The result tells whether the
// store took the collection and says nothing about the sending.
bool HVCMCardDataSource::saveOnlineCollection()
{
    CollectionData* collection = heldCollection();
    if (!collection || !loggedIn() || collection->getCollectionType() != kOnlineCollection)
        return false;
    SynchronizationCommand_SetDesired command;
    for (const auto& [archetypeId, item] : collection->getItems())
        command.addDesired(archetypeId, item->getQuantityDesired());
    ClientApplication::instance()->sendCommand(&command);
    return CollectionDB::instance()->saveCollection(collection);
}

bool HVCMCardDataSource::saveCollectionAs(const QString& path)
{
    CollectionData* collection = heldCollection();
    if (!collection)
        return false;
    // The plain file name: the store refuses any key holding "/", so an id
    // that kept the path's last "/" could never be saved or found again.
    std::string id = QFileInfo(path).fileName().toStdString();
    const std::string extension = CollectionDB::getFileExtension();
    // A name that consists of the extension alone is kept whole, so the id does not become empty.
    if (id.size() > extension.size() && id.ends_with(extension))
        id.resize(id.size() - extension.size());
    // The held collection goes on under the new name, in the store as well;
    // a write that fails leaves it under the old one.
    CollectionDB* store = CollectionDB::instance();
    // Taken before the rename, so that a failed export can put the old name back.
    const std::string previousID = collection->getCollectionID();
    if (!store->renameCollection(collection, id))
        return false;
    // The file gets a copy marked as offline, which leaves the type of the held collection as it
    // is.
    CollectionData copy;
    copy.setCollectionID(id);
    copy.copyItemsFrom(collection);
    copy.setCollectionType(kOfflineCollection);
    if (store->exportCollection(&copy, path.toStdString()))
        return true;
    store->renameCollection(collection, previousID);
    return false;
}

void HVCMCardDataSource::dataChanged()
{
    HVDBCardDataSource::dataChanged();
    // Tabs hold element ids taken from the top level entries, so they are filled again once the
    // base class has dealt with the change.
    rebuildTabs();
}

void HVCMCardDataSource::populateTable(HVTableContainer* tableContainer)
{
    HVDBCardDataSource::populateTable(tableContainer);
    HVTable* table = tableContainer ? tableContainer->table() : nullptr;
    if (!mCountsEditable || !table)
        return;
    table->setColumnReadOnly(0, mOwnedCountsLocked);
    // Column 1 stays editable for a logged-in account even while the owned counts in column 0 are
    // locked.
    table->setColumnReadOnly(1, mOwnedCountsLocked && !loggedIn());
}

void HVCMCardDataSource::populateCanvas(HVCanvasContainer* canvasContainer)
{
    HVDBCardDataSource::populateCanvas(canvasContainer);
    // rebuildPages works on the container that getCanvasContainer returns, not on the argument, so
    // it follows the base class call.
    rebuildPages();
}

// The binder layout needs sprites for the current page alone; other layouts take the base class's
// list. Without a container the page is used too.
void HVCMCardDataSource::getSpriteElementIDs(std::vector<int>& ids)
{
    HVCanvasContainer* container = getCanvasContainer();
    if (!container || container->getLayoutStrategy() == kBinderLayout)
        pageElementIDs(ids);
    else
        HVDBCardDataSource::getSpriteElementIDs(ids);
}

void HVCMCardDataSource::updateElement(int elementId, int key)
{
    HVDBCardDataSource::updateElement(elementId, key);
    if (key == kQuantityOwnedSortKey || key == kQuantityDesiredSortKey) {
        // Surplus and shortfall are shown beside the two counts and must follow them. Calling the
        // base version directly leaves the info box to be refreshed once, below.
        HVDBCardDataSource::updateElement(elementId, kSurplusSortKey);
        HVDBCardDataSource::updateElement(elementId, kShortfallSortKey);
    }
    if (getCanvasContainer())
        if (auto* sprite = dynamic_cast<HVCardSprite*>(spriteForElement(elementId)))
            sprite->refreshInfoBox();
}

QString HVCMCardDataSource::getElementText(int elementId, int key)
{
    if (isCollectionSortKey(key) && heldCollection())
        return QString::number(getCollectionCount(elementId, key));
    // Names HVCardDataSource outright, so an override in HVDBCardDataSource would be passed over.
    return HVCardDataSource::getElementText(elementId, key);
}

// Accepts the owned and desired counts only; surplus and shortfall cannot be set. Changes the
// collection in memory and does not call saveCollection.
void HVCMCardDataSource::setElementValue(int elementId, int key, int value)
{
    CollectionData* collection = heldCollection();
    if (!collection || (key != kQuantityOwnedSortKey && key != kQuantityDesiredSortKey))
        return;
    HVCardRep* rep = getRepForElement(elementId);
    Archetype* archetype = rep ? rep->getArchetype() : nullptr;
    if (!archetype)
        return;
    const int32_t archetypeId = archetype->getArchetypeID();
    CollectionItem* item = collection->getItem(archetypeId);
    if (!item) {
        auto created = std::make_unique<CollectionItem>();
        created->setArchetypeID(archetypeId);
        // addItem is handed the unique_ptr itself, so the raw pointer needed below is taken first.
        item = created.get();
        collection->removeItem(archetypeId);
        collection->addItem(archetypeId, created);
    }
    if (key == kQuantityOwnedSortKey)
        item->setQuantityOwned(value);
    else
        item->setQuantityDesired(value);
    updateElement(elementId, key);
}

HVCanvasItem* HVCMCardDataSource::createSpriteForElement(HVCanvasContainer* container, int elementId)
{
    HVCanvasItem* sprite = HVDBCardDataSource::createSpriteForElement(container, elementId);
    // The cast gives null for a missing sprite as well as for other kinds of canvas item, and both
    // are returned untouched.
    if (auto* cardSprite = dynamic_cast<HVCardSprite*>(sprite))
        cardSprite->setShowInfoBox(mShowInfoBoxes);
    return sprite;
}

void HVCMCardDataSource::applyFilterResult(const SortableList& records)
{
    HVDBCardDataSource::applyFilterResult(records);
    rebuildTabs();
    // A page at or past the end of the tab would show nothing.
    if (tabSize(mCurrentTab) <= mCurrentPage * mPageCapacity)
        mCurrentPage = 0;
    // The page is 0 by now, since an empty tab meets the test above, so previousPage goes straight
    // to the nearest filled tab before this one. If there is none, the empty tab stays current.
    if (tabSize(mCurrentTab) == 0)
        previousPage();
    // Needed even when the tab did not change, as the filter may have emptied or filled the tabs
    // on either side.
    updateArrows();
}

#include "moc_hvcmcarddatasource.cpp"
