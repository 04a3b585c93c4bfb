/*
 * Merges the cards of several game containers into one set of elements and turns canvas input into
 * signals that name the container as well. Containers are kept as ids and their sources are looked
 * up through the screen on each use. A change to the list sets a pending flag and posts
 * rebuildContainerData(), which borrows new reps through makeCardRep(), orders the top level anew
 * and drops elements that have gone. Lookups try the base class first and run a pending rebuild
 * only on a miss. Container sources keep this object as a dependent, so registration and removal
 * must stay paired.
 */
#include "common/kernel/hvgamecarddatasource.h"

#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvcontainercarddatasource.h"
#include "common/ui/hvbasegamescreen.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcardsprite.h"

#include <QTimer>

#include <algorithm>
#include <set>

namespace {

// The element id that stands for the pile itself; selecting it is handled as a pile click, without
// a container search.
constexpr int kPileElementID = 999999;

} // namespace

HVGameCardDataSource::HVGameCardDataSource(QObject* parent) : HVCardDataSource(parent)
{
    setOwnsReps(false);
}

// Takes this object off the dependents of the sources that can still be found, so that they do not
// call into it after its destruction.
HVGameCardDataSource::~HVGameCardDataSource()
{
    for (const int containerId : mContainerIDs)
        if (auto* source = dynamic_cast<HVContainerCardDataSource*>(sourceOf(containerId)))
            source->removeDependent(this);
}

// Null when no screen is set, when the screen has been destroyed (the QPointer clears itself) or
// when it finds no source, so callers must test the result.
HVCardDataSource* HVGameCardDataSource::sourceOf(int containerId) const
{
    return mScreen ? mScreen->findContainerSource(containerId) : nullptr;
}

void HVGameCardDataSource::setScreen(HVBaseGameScreen* screen)
{
    mScreen = screen;
    setOwnerScreen(screen);
}

void HVGameCardDataSource::collectContainerElements(std::vector<int>& allIds, std::vector<int>& topLevelIds)
{
    for (const int containerId : mContainerIDs) {
        if (HVCardDataSource* source = sourceOf(containerId)) {
            source->getAllElementIDs(allIds);
            source->getLayoutElementIDs(topLevelIds);
        }
    }
}

int HVGameCardDataSource::getContainerForElement(int elementId)
{
    for (const int containerId : mContainerIDs)
        if (HVCardDataSource* source = sourceOf(containerId); source && source->getRepForElement(elementId))
            return containerId;
    return -1;
}

// Adding an id twice keeps one entry and one registration, but still asks for a rebuild. The
// source is looked up at this moment, so the screen has to be set first or this object is not
// registered as a dependent.
void HVGameCardDataSource::addContainer(int containerId)
{
    if (std::find(mContainerIDs.begin(), mContainerIDs.end(), containerId) == mContainerIDs.end()) {
        mContainerIDs.push_back(containerId);
        if (auto* source = dynamic_cast<HVContainerCardDataSource*>(sourceOf(containerId)))
            source->addDependent(this);
    }
    requestRebuild();
}

void HVGameCardDataSource::removeContainer(int containerId)
{
    const auto found = std::find(mContainerIDs.begin(), mContainerIDs.end(), containerId);
    if (found != mContainerIDs.end()) {
        mContainerIDs.erase(found);
        if (auto* source = dynamic_cast<HVContainerCardDataSource*>(sourceOf(containerId)))
            source->removeDependent(this);
    }
    requestRebuild();
}

void HVGameCardDataSource::clearContainers()
{
    for (const int containerId : mContainerIDs)
        if (auto* source = dynamic_cast<HVContainerCardDataSource*>(sourceOf(containerId)))
            source->removeDependent(this);
    mContainerIDs.clear();
    requestRebuild();
}

void HVGameCardDataSource::forgetContainerSource(QObject* source)
{
    // Ids are matched by a fresh lookup, so the screen must still be able to find the source
    // during this call.
    std::erase_if(mContainerIDs, [this, source](int containerId) { return sourceOf(containerId) == source; });
    // Everything borrowed is let go at once; the rebuild borrows again from
    // the containers that remain.
    clearReps();
    requestRebuild();
}

// Each call posts its own zero-time timer, but the first one to run clears the flag and the others
// return at once: three calls in a burst give one rebuild.
void HVGameCardDataSource::requestRebuild()
{
    mRebuildPending = true;
    QTimer::singleShot(0, this, &HVGameCardDataSource::rebuildContainerData);
}

// Changes the card only when the flag really changes and the last element has a sprite with a rep.
// The flag itself is stored in either case, so on an empty layout it changes without a card being
// marked.
void HVGameCardDataSource::setMarkLast(bool on)
{
    std::vector<int> layout;
    getLayoutElementIDs(layout);
    if (!layout.empty() && on != mMarkLast) {
        const auto* sprite = dynamic_cast<HVCardSprite*>(spriteForElement(layout.back()));
        if (HVCardRep* rep = sprite ? sprite->cardRep() : nullptr) {
            rep->setMark(on ? 1 : 0);
            updateElement(layout.back(), 4084);
        }
    }
    mMarkLast = on;
}

void HVGameCardDataSource::setupCanvas(HVCanvasContainer* canvasContainer)
{
    // These connections match signatures as text at run time: a renamed signal or slot would still
    // compile, but the connection would fail.
    QObject* container = canvasContainer;
    connect(container, SIGNAL(elementSelected(int)), this, SLOT(handleElementSelected(int)));
    connect(container, SIGNAL(defaultSelected()), this, SLOT(handlePileSelected()));
    connect(container, SIGNAL(elementExecuted(int)), this, SLOT(handleElementExecuted(int)));
    connect(container, SIGNAL(elementRequestedContextMenu(int, const QPoint&)), this,
            SLOT(handleElementRequestedContextMenu(int, const QPoint&)));
    connect(container, SIGNAL(defaultRequestedContextMenu(const QPoint&)), this,
            SLOT(handleDefaultRequestedContextMenu(const QPoint&)));
}

// A miss may only mean that a requested rebuild has not run yet, so it is run now and the search
// repeated once. The next two lookups work the same way.
HVCardRep* HVGameCardDataSource::findTopLevelRep(int dataId)
{
    HVCardRep* rep = HVCardDataSource::findTopLevelRep(dataId);
    if (!rep && mRebuildPending) {
        rebuildContainerData();
        rep = HVCardDataSource::findTopLevelRep(dataId);
    }
    return rep;
}

HVCardRep* HVGameCardDataSource::getRepForElement(int elementId)
{
    HVCardRep* rep = HVCardDataSource::getRepForElement(elementId);
    if (!rep && mRebuildPending) {
        rebuildContainerData();
        rep = HVCardDataSource::getRepForElement(elementId);
    }
    return rep;
}

HVCardRep* HVGameCardDataSource::getRepForDataID(int dataId)
{
    HVCardRep* rep = HVCardDataSource::getRepForDataID(dataId);
    if (!rep && mRebuildPending) {
        rebuildContainerData();
        rep = HVCardDataSource::getRepForDataID(dataId);
    }
    return rep;
}

// Creates nothing: it registers the rep of the first container in list order that has the element.
// Null when none has it.
HVCardRep* HVGameCardDataSource::makeCardRep(int elementId, int dataId)
{
    for (const int containerId : mContainerIDs) {
        HVCardDataSource* source = sourceOf(containerId);
        if (HVCardRep* rep = source ? source->getRepForElement(elementId) : nullptr) {
            registerRep(elementId, dataId, rep);
            return rep;
        }
    }
    qDebug("HVGameCardDataSource::makeCardRep(): Could not find card rep for %d, %d", elementId, dataId);
    return nullptr;
}

void HVGameCardDataSource::rebuildContainerData()
{
    if (!mRebuildPending)
        return;
    // Cleared before the work, so that a lookup made during the rebuild does not start it again
    // and a request made meanwhile is not lost.
    mRebuildPending = false;
    std::vector<int> known;
    // Taken before anything new is borrowed, to tell later which elements have gone. With 3 and 5
    // known and 5 and 8 now in the containers, 8 is borrowed and 3 removed.
    HVCardDataSource::getAllElementIDs(known);
    std::vector<int> allIds;
    std::vector<int> topLevelIds;
    collectContainerElements(allIds, topLevelIds);
    // An element in the middle of its removal is passed over, or it would be borrowed again while
    // its container still lists it.
    for (const int id : allIds)
        if (id != removingElement() && !HVCardDataSource::getRepForElement(id))
            makeCardRep(id, id);
    topLevel().clear();
    for (const int id : topLevelIds) {
        if (HVCardRep* rep = HVCardDataSource::getRepForElement(id))
            topLevel().push_back(rep);
        else
            qDebug("HVGameCardDataSource::rebuildContainerData: Got unexpected NULL card rep for %d", id);
    }
    const std::set<int> current(allIds.begin(), allIds.end());
    for (const int id : known)
        if (!current.count(id))
            removeElement(id, false);
    // A lookup during the creation of a sprite can lead here; the update of all elements is left
    // out then.
    if (!isCreatingSprite())
        updateAllElements();
}

void HVGameCardDataSource::handlePileSelected()
{
    // An id of 0 means that no pile is set. The pile's id is sent as both container and element.
    if (mPileElementID != 0)
        emit cardClicked(mPileElementID, mPileElementID);
}

void HVGameCardDataSource::handleElementSelected(int elementId)
{
    if (elementId == kPileElementID) {
        handlePileSelected();
        return;
    }
    // A click can arrive after the card has left its container; without a container no signal goes
    // out.
    const int containerId = getContainerForElement(elementId);
    if (containerId != -1)
        emit cardClicked(containerId, elementId);
}

void HVGameCardDataSource::handleElementExecuted(int elementId)
{
    const int containerId = getContainerForElement(elementId);
    if (containerId != -1)
        emit cardDoubleClicked(containerId, elementId);
}

void HVGameCardDataSource::handleElementRequestedContextMenu(int elementId, const QPoint& point)
{
    const int containerId = getContainerForElement(elementId);
    if (containerId != -1)
        emit cardRequestedContextMenu(containerId, elementId, point);
}

void HVGameCardDataSource::handleDefaultRequestedContextMenu(const QPoint& point)
{
    emit defaultRequestedContextMenu(point);
}

#include "moc_hvgamecarddatasource.cpp"
