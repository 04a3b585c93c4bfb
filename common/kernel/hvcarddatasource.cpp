/*
 * Keeps the card representations behind a view in two maps, by element id and by data id, and the
 * shown ones in an ordered top-level list. Adding and removing either creates and deletes
 * representations or moves a count, depending on isQuantityMode. Filtering rebuilds the top-level
 * list from archetype records and then sorts it; sorting rebuilds it again from what the sort
 * service returns. An entry can therefore be filed in the maps without being shown. Many questions
 * about text, size and sprites go to the helper when there is one.
 */
#include "common/kernel/hvcarddatasource.h"

#include "common/all/valuedata.h"
#include "common/all/hverror.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/kernel/hvpaintutils.h"
#include "common/property/archetype.h"
#include "common/sort/sortservice.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcardsprite.h"

#include <QBitmap>
#include <QPixmap>

#include <algorithm>
#include <memory>

namespace {

// A top-level entry of a game element as a record the sort service orders.
class RepSortable : public Sortable
{
public:
    explicit RepSortable(HVCardRep* rep) : mRep(rep) {}
    bool getSortValue(int32_t key, ValueData& value) const override { return mRep->getProperty(key, value); }
    HVCardRep* rep() const { return mRep; }

private:
    // Borrowed from the source; the record lives only as long as one run of sortTopLevel.
    HVCardRep* mRep;
};

} // namespace

HVCardDataSource::HVCardDataSource(QObject* parent) : HVDataSource(parent) {}

HVCardDataSource::~HVCardDataSource()
{
    // Virtual calls made from here reach this class's own deleteRep, as the subclass part is
    // already destroyed. A subclass whose override must run has to call clearReps in its own
    // destructor.
    clearReps();
}

void HVCardDataSource::addElement(int dataId, int parentDataId, int childKind, bool update)
{
    // Data id 0 means no parent. A parent that is not in the top-level list counts as none too,
    // and in copy mode the new copy then becomes a top-level entry itself.
    HVCardRep* parent = parentDataId != 0 ? findTopLevelRep(parentDataId) : nullptr;
    // Only quantity mode looks for an existing representation; copy mode makes a new one for each
    // call.
    HVCardRep* rep = isQuantityMode() ? getRepForDataID(dataId) : nullptr;
    bool isNew = false;
    int elementId = 0;
    if (rep) {
        elementId = rep->getElementID();
    } else {
        elementId = nextSpriteID(dataId);
        rep = makeCardRep(elementId, dataId);
        if (!rep) {
            qWarning("got NULL cardRep for elementID: %d", elementId);
            return;
        }
        rep->setCount(1);
        isNew = true;
    }
    if (!isQuantityMode()) {
        if (parent)
            parent->addChild(rep, childKind);
        else
            mTopLevel.push_back(rep);
    } else if (!isNew) {
        // A further copy of a known card only raises its count, and key 4039 makes the sprite
        // redraw its quantity.
        rep->setCount(rep->getCount() + 1);
        updateElement(elementId, 4039);
        // With zero entries not kept, removeElement took the entry off the list at count 0 but
        // left it filed. A count back at 1 therefore means it must be listed again, and isNew
        // makes the views pick it up.
        if (rep->getCount() == 1 && !mKeepZeroEntries) {
            mTopLevel.push_back(rep);
            isNew = true;
        }
    }
    // Without criteria the entries stay in the order in which they were added.
    if (!sortCriteria().empty())
        sortTopLevel();
    if (update && isNew)
        updateAllElements();
}

void HVCardDataSource::removeFromTopLevel(HVCardRep* rep)
{
    const auto found = std::find(mTopLevel.begin(), mTopLevel.end(), rep);
    if (found != mTopLevel.end())
        mTopLevel.erase(found);
}

void HVCardDataSource::removeElement(int elementId, bool update)
{
    HVCardRep* rep = getRepForElement(elementId);
    if (!rep) {
        qDebug("Element %d not found to remove", elementId);
        return;
    }
    if (isQuantityMode()) {
        // The count stops at 0, so one removal too many does no harm to it. In this mode the
        // representation stays in the maps even when its entry leaves the list, and the update
        // argument is not consulted.
        rep->setCount(std::max(0, rep->getCount() - 1));
        if (rep->getCount() > 0 || mKeepZeroEntries) {
            updateElement(elementId, 4039);
        } else {
            removeFromTopLevel(rep);
            updateAllElements();
        }
        return;
    }
    // A child is not in the list, and then this does nothing.
    removeFromTopLevel(rep);
    // Set until the views have been updated, so that code running during the update can ask
    // removingElement which element is going; 0 means none.
    mRemovingElement = elementId;
    // The data id is read from the representation, so unfiling has to come before the deletion.
    unregisterRep(elementId, rep->getDataID());
    deleteRep(rep);
    if (update)
        updateAllElements();
    mRemovingElement = 0;
}

void HVCardDataSource::removeDataID(int dataId, bool update)
{
    // Takes away one copy: in copy mode one representation, in quantity mode one from the count.
    if (HVCardRep* rep = getRepForDataID(dataId))
        removeElement(rep->getElementID(), update);
    else
        qDebug("Data ID %d not found to remove", dataId);
}

void HVCardDataSource::rebuild(bool update)
{
    clearReps();
    if (update)
        updateAllElements();
}

void HVCardDataSource::showAllElements()
{
    // Takes the same road as a filter that lets every record through, so the result ends up sorted
    // as well.
    SortableList records;
    collectSortables(records);
    applyFilterResult(records);
}

HVCardRep* HVCardDataSource::findTopLevelRep(int dataId)
{
    // Searches the shown list and not the maps, so children and entries that were filtered out are
    // not found.
    const auto found = std::find_if(mTopLevel.begin(), mTopLevel.end(),
                                    [dataId](HVCardRep* rep) { return rep && rep->getDataID() == dataId; });
    return found == mTopLevel.end() ? nullptr : *found;
}

HVCardRep* HVCardDataSource::getRepForElement(int elementId)
{
    const auto found = mRepsByElement.find(elementId);
    return found == mRepsByElement.end() ? nullptr : found->second;
}

HVCardRep* HVCardDataSource::getRepForDataID(int dataId)
{
    const auto found = mRepsByDataID.find(dataId);
    return found == mRepsByDataID.end() ? nullptr : found->second;
}

HVCardRep* HVCardDataSource::makeCardRep(int elementId, int dataId)
{
    if (!getHelper())
        qFatal("Subclasses must implement makeCardRep on their own!");
    return getHelper()->makeCardRep(elementId, dataId);
}

int HVCardDataSource::getArchetypeIDForDataID(int dataId)
{
    if (!getHelper())
        qFatal("Subclasses must implement getArchetypeIDForDataID on their own!");
    return getHelper()->getArchetypeIDForDataID(dataId);
}

// Marks other than the given one are left alone. Giving mark 2 to element 5 clears a 2 on element
// 7 but keeps a 1 on element 8, and an empty list clears mark 2 everywhere. Only entries whose
// mark changed are updated.
void HVCardDataSource::setMarkedElements(const std::vector<int>& elementIds, int mark)
{
    for (const auto& [elementId, rep] : mRepsByElement) {
        const bool listed = std::find(elementIds.begin(), elementIds.end(), elementId) != elementIds.end();
        bool changed = false;
        if (listed)
            changed = rep->setMark(mark);
        else if (rep->getMark() == mark)
            changed = rep->setMark(0);
        if (changed)
            updateElement(elementId, 4084);
    }
}

void HVCardDataSource::deleteRep(HVCardRep* rep)
{
    delete rep;
}

void HVCardDataSource::registerRep(int elementId, int dataId, HVCardRep* rep)
{
    // A multimap accepts equal pairs, so filing the same representation twice under one data id
    // would leave two entries without this step.
    unregisterRep(elementId, dataId);
    mRepsByElement[elementId] = rep;
    mRepsByDataID.emplace(dataId, rep);
}

void HVCardDataSource::unregisterRep(int elementId, int dataId)
{
    const auto found = mRepsByElement.find(elementId);
    if (found == mRepsByElement.end())
        return;
    HVCardRep* rep = found->second;
    mRepsByElement.erase(found);
    // Several copies can share a data id, so the entry is picked by its pointer; erasing by key
    // would unfile the other copies too.
    for (auto it = mRepsByDataID.lower_bound(dataId); it != mRepsByDataID.end(); ++it) {
        if (it->second == rep) {
            mRepsByDataID.erase(it);
            break;
        }
    }
}

void HVCardDataSource::clearReps()
{
    if (mOwnsReps) {
        // All representations are detached in a pass of their own, so none is still tied to a
        // parent when the first one is deleted. Neither step may file or unfile anything, since
        // that would change the map being walked.
        for (const auto& [elementId, rep] : mRepsByElement)
            rep->detachFromParent();
        for (const auto& [elementId, rep] : mRepsByElement)
            deleteRep(rep);
    }
    mRepsByElement.clear();
    mRepsByDataID.clear();
    mTopLevel.clear();
}

void HVCardDataSource::getAllElementIDs(std::vector<int>& ids)
{
    for (const auto& [elementId, rep] : mRepsByElement)
        ids.push_back(elementId);
}

void HVCardDataSource::getLayoutElementIDs(std::vector<int>& ids)
{
    for (HVCardRep* rep : mTopLevel)
        if (rep)
            ids.push_back(rep->getElementID());
}

void HVCardDataSource::getSpriteElementIDs(std::vector<int>& ids)
{
    // Children need sprites although they take no place of their own in the layout list. If entry
    // 10 has primary child 11 and secondary child 12 and is followed by entry 20, the result is
    // 10, 11, 12, 20. Children of children are not visited.
    for (HVCardRep* rep : mTopLevel) {
        if (!rep)
            continue;
        ids.push_back(rep->getElementID());
        for (HVCardRep* child : rep->getPrimaryChildren())
            ids.push_back(child->getElementID());
        for (HVCardRep* child : rep->getSecondaryChildren())
            ids.push_back(child->getElementID());
    }
}

QString HVCardDataSource::getElementText(int elementId, int key)
{
    // The helper's answer is final, even an empty one; the representation's own property is read
    // only without a helper.
    if (getHelper())
        return getHelper()->getElementText(elementId, key);
    HVCardRep* rep = getRepForElement(elementId);
    ValueData value;
    if (!rep || !rep->getProperty(key, value))
        return QString();
    return valueToString(value);
}

int HVCardDataSource::sortKeyForColumn(int column) const
{
    return getHelper() ? getHelper()->sortKeyForColumn(column) : keyForColumn(column);
}

bool HVCardDataSource::dragMask(QBitmap& mask, const QPixmap& pixmap, int elementId)
{
    if (getHelper())
        return HVDataSource::dragMask(mask, pixmap, elementId);
    QPixmap maskPixmap;
    // The mask is looked up by the pixmap's size, so 60 by 85 asks for cardmask_60_85. If there is
    // none the mask stays as it was passed in, and the answer is still true.
    if (HVPaintUtils::getPixmap(QString("cardmask_%1_%2").arg(pixmap.width()).arg(pixmap.height()), 0, maskPixmap,
                                getCanvasContainer()))
        mask = QBitmap::fromPixmap(maskPixmap);
    return true;
}

QString HVCardDataSource::toolTipText(int elementId, int layoutIndex)
{
    const HVCanvasItem* sprite = spriteForElement(elementId);
    return sprite ? sprite->getText() : QString();
}

QRect HVCardDataSource::toolTipRect(int elementId, int layoutIndex)
{
    const HVCanvasItem* sprite = spriteForElement(elementId);
    // A width and height of -1 make a rectangle that Qt reports as invalid, which sets it apart
    // from a real label.
    return sprite ? sprite->getRightLabelRect() : QRect(0, 0, -1, -1);
}

QRect HVCardDataSource::toolTipArea(int elementId, int layoutIndex)
{
    const HVCanvasItem* sprite = spriteForElement(elementId);
    return sprite ? sprite->getLeftLabelRect() : QRect(0, 0, -1, -1);
}

int HVCardDataSource::cellAlignment(int key)
{
    return getHelper() ? getHelper()->cellAlignment(key) : 65;
}

void HVCardDataSource::updateCanvasElement(int elementId, int key)
{
    if (getHelper())
        getHelper()->updateCanvasElement(elementId, key);
    // The cast gives null both for a missing sprite and for one of another class; the helper has
    // been told by then in either case.
    auto* sprite = dynamic_cast<HVCardSprite*>(spriteForElement(elementId));
    if (!sprite)
        return;
    switch (key) {
    case 4039:
        sprite->updateQuantity(true);
        break;
    case 4084:
        sprite->updateHighlight();
        break;
    case 4085:
        sprite->updateTokens();
        break;
    case 4089:
        sprite->updateRotation();
        break;
    case 4092:
        sprite->updateMask();
        break;
    default:
        break;
    }
}

HVCanvasItem* HVCardDataSource::createSpriteForElement(HVCanvasContainer* container, int elementId)
{
    return getHelper() ? getHelper()->createCardSprite(container, elementId) : nullptr;
}

HVCardPixmapFactory* HVCardDataSource::getCardPixmapFactory() const
{
    return getHelper() ? getHelper()->getCardPixmapFactory() : nullptr;
}

QSize HVCardDataSource::getCardSize(HVCardRep* rep) const
{
    return getHelper() ? getHelper()->getCardSize(rep) : QSize(1000, 1000);
}

void HVCardDataSource::collectSortables(SortableList& records)
{
    // A representation without an archetype gives no record, so it drops out of the list once a
    // filter result is applied.
    for (const auto& [elementId, rep] : mRepsByElement)
        if (Archetype* archetype = rep->getArchetype())
            records.push_back(archetype);
}

void HVCardDataSource::applyFilterResult(const SortableList& records)
{
    mTopLevel.clear();
    // The way back from record to entry takes the archetype id as the data id. A record with no
    // representation filed under that id is skipped.
    for (Sortable* record : records)
        if (auto* archetype = dynamic_cast<Archetype*>(record))
            if (HVCardRep* rep = getRepForDataID(archetype->getArchetypeID()))
                mTopLevel.push_back(rep);
    sortTopLevel();
}

// Sorts game elements by their own properties and other entries by their archetypes, which are
// shared between copies. The list is replaced only after a successful sort.
void HVCardDataSource::sortTopLevel()
{
    // Owns the records while input and sorted hold plain pointers to them, so it has to outlive
    // the last loop. Holding them by unique_ptr keeps their addresses fixed as the vector grows.
    std::vector<std::unique_ptr<RepSortable>> elementViews;
    SortableList input;
    std::map<int, int> elementByArchetype;
    bool archetypeMode = false;
    for (HVCardRep* rep : mTopLevel) {
        hv_assert_quoted(rep, "cardRep");
        // The first entry that is not a game element switches the rest of the run to archetypes;
        // entries already wrapped stay wrapped.
        if (!archetypeMode && rep->isGameElement() && rep->getElement()) {
            elementViews.push_back(std::make_unique<RepSortable>(rep));
            input.push_back(elementViews.back().get());
            continue;
        }
        archetypeMode = true;
        Archetype* archetype = rep->getArchetype();
        hv_assert_quoted(archetype, "arch");
        // The sorted archetypes lead back to their entries through this map,
        // which holds one entry an archetype: a second entry of the same
        // archetype stays out of the sort, since sorted in it would come back
        // as the first entry once more, listed twice and so laid out twice.
        if (!elementByArchetype.emplace(archetype->getArchetypeID(), rep->getElementID()).second) {
            qDebug("tried to insert duplicate arch: %d", archetype->getArchetypeID());
            continue;
        }
        input.push_back(archetype);
    }
    SortableList sorted;
    if (!SortService::instance()->sort(input, sorted, sortCriteria())) {
        qWarning("HVCardDataSource::sortTopLevel(): Sort failed.");
        // The list has not been touched yet, so a failed sort leaves the old order in place.
        return;
    }
    mTopLevel.clear();
    for (Sortable* record : sorted) {
        // Both kinds of record can come back mixed. What is not a RepSortable was put in as an
        // archetype, which is why the plain cast below is enough.
        if (auto* view = dynamic_cast<RepSortable*>(record)) {
            mTopLevel.push_back(view->rep());
            continue;
        }
        const int archetypeId = static_cast<Archetype*>(record)->getArchetypeID();
        const int elementId = elementByArchetype[archetypeId];
        if (HVCardRep* rep = getRepForElement(elementId))
            mTopLevel.push_back(rep);
        else
            qWarning("couldn't get cardRep for ID: %d", elementId);
    }
}

#include "moc_hvcarddatasource.cpp"
