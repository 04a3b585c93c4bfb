/*
 * Feeds a view with the cards of one game container and passes changes on to the game card data
 * sources registered as dependents. Removals and rebuilds go to the dependents first, then to the
 * base class, and end with a rebuild request to the dependents, because those borrow
 * representations kept here. Property and token changes go to the representation first, then
 * through updateElement to the dependents and the view. Clicks travel the other way: canvas
 * signals reach slots here, which emit them again with the container id added.
 */
#include "common/kernel/hvcontainercarddatasource.h"

#include "common/game/card.h"
#include "common/game/game.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvgamecarddatasource.h"
#include "common/ui/hvbasegamescreen.h"
#include "common/widgets/hvcanvascontainer.h"

#include <algorithm>
#include <utility>

HVContainerCardDataSource::HVContainerCardDataSource(QObject* parent) : HVCardDataSource(parent) {}

HVContainerCardDataSource::~HVContainerCardDataSource()
{
    // The list is emptied before the walk, so a dependent that answers by calling removeDependent
    // cannot change the vector being iterated.
    for (HVGameCardDataSource* dependent : std::exchange(mDependents, {}))
        dependent->forgetContainerSource(this);
}

void HVContainerCardDataSource::setScreen(HVBaseGameScreen* screen)
{
    mScreen = screen;
    setOwnerScreen(screen);
}

void HVContainerCardDataSource::addDependent(HVGameCardDataSource* dependent)
{
    // A source registered twice would get each removal and update twice, so a duplicate is
    // dropped.
    if (std::find(mDependents.begin(), mDependents.end(), dependent) == mDependents.end())
        mDependents.push_back(dependent);
}

void HVContainerCardDataSource::removeDependent(HVGameCardDataSource* dependent)
{
    const auto found = std::find(mDependents.begin(), mDependents.end(), dependent);
    if (found != mDependents.end())
        mDependents.erase(found);
}

void HVContainerCardDataSource::requestDependentRebuilds()
{
    for (HVGameCardDataSource* dependent : mDependents)
        dependent->requestRebuild();
}

void HVContainerCardDataSource::elementPropertyChanged(int elementId, int key, const ValueData* value, bool flag)
{
    // The walk goes on after a match, so if several representations stand under one id, they all
    // hear of the change before the refresh.
    for (const auto& [id, rep] : repsByElement())
        if (id == elementId)
            rep->elementPropertyChanged(key, value, flag);
    updateElement(elementId, key);
}

void HVContainerCardDataSource::tokenAdded(int elementId, int tokenType, int count)
{
    // An element without a representation is skipped, with no refresh either. Otherwise the
    // representation is told first, so that the refresh draws the new state.
    if (HVCardRep* rep = getRepForElement(elementId)) {
        rep->tokenAdded(tokenType, count);
        updateElement(elementId, 4085);
    }
}

void HVContainerCardDataSource::tokenRemoved(int elementId, int tokenType, int count)
{
    if (HVCardRep* rep = getRepForElement(elementId)) {
        rep->tokenRemoved(tokenType, count);
        updateElement(elementId, 4085);
    }
}

void HVContainerCardDataSource::setupCanvas(HVCanvasContainer* canvasContainer)
{
    // The base relays the default context menu already.
    HVCardDataSource::setupCanvas(canvasContainer);
    QObject* container = canvasContainer;
    // These come on top of the relays made by the base: the slots add the container id, so a
    // listener to several containers can tell them apart.
    connect(container, SIGNAL(elementSelected(int)), this, SLOT(handleElementSelected(int)));
    connect(container, SIGNAL(elementExecuted(int)), this, SLOT(handleElementExecuted(int)));
    connect(container, SIGNAL(elementRequestedContextMenu(int, const QPoint&)), this,
            SLOT(handleElementRequestedContextMenu(int, const QPoint&)));
}

HVCardRep* HVContainerCardDataSource::makeCardRep(int elementId, int dataId)
{
    auto* rep = new HVCardRep(elementId);
    rep->setGame(mScreen ? mScreen->game() : nullptr);
    rep->setGameElement(true);
    rep->setContainerFlag(getRepContainerFlag());
    rep->setDataID(dataId);
    registerRep(elementId, dataId, rep);
    return rep;
}

int HVContainerCardDataSource::getArchetypeIDForDataID(int dataId)
{
    // The screen's hook goes before the game lookup and can supply its own archetype. Otherwise a
    // missing screen or game, or an element that is not a Card, gives 0.
    if (mScreen && mScreen->falseHook(dataId))
        return mScreen->zeroHook(dataId);
    Game* game = mScreen ? mScreen->game() : nullptr;
    auto* card = game ? dynamic_cast<Card*>(game->getPlayElement(dataId)) : nullptr;
    return card ? card->getArchetypeID() : 0;
}

void HVContainerCardDataSource::addElement(int dataId, int parentDataId, int childKind, bool update)
{
    HVCardDataSource::addElement(dataId, parentDataId, childKind, update);
    requestDependentRebuilds();
}

void HVContainerCardDataSource::removeElement(int elementId, bool update)
{
    // The dependents get false for update because the request at the end asks them to rebuild once
    // the base has removed the element.
    for (HVGameCardDataSource* dependent : mDependents)
        dependent->removeElement(elementId, false);
    HVCardDataSource::removeElement(elementId, update);
    requestDependentRebuilds();
}

void HVContainerCardDataSource::removeDataID(int dataId, bool update)
{
    for (HVGameCardDataSource* dependent : mDependents)
        dependent->removeDataID(dataId, false);
    HVCardDataSource::removeDataID(dataId, update);
    requestDependentRebuilds();
}

void HVContainerCardDataSource::rebuild(bool update)
{
    for (HVGameCardDataSource* dependent : mDependents)
        dependent->rebuild(false);
    HVCardDataSource::rebuild(update);
    requestDependentRebuilds();
}

void HVContainerCardDataSource::updateElement(int elementId, int key)
{
    for (HVGameCardDataSource* dependent : mDependents)
        dependent->updateElement(elementId, key);
    HVCardDataSource::updateElement(elementId, key);
}

void HVContainerCardDataSource::handleElementSelected(int elementId)
{
    emit cardClicked(mContainerID, elementId);
}

void HVContainerCardDataSource::handleElementExecuted(int elementId)
{
    emit cardDoubleClicked(mContainerID, elementId);
}

void HVContainerCardDataSource::handleElementRequestedContextMenu(int elementId, const QPoint& point)
{
    emit cardRequestedContextMenu(mContainerID, elementId, point);
}

void HVContainerCardDataSource::handleDefaultRequestedContextMenu(const QPoint& point)
{
    emit defaultRequestedContextMenu(point);
}

#include "moc_hvcontainercarddatasource.cpp"
