#include "common/ui/hvbasegamescreen.h"

#include "common/kernel/hvcontainercarddatasource.h"

HVBaseGameScreen::HVBaseGameScreen(QWidget* parent, const char* name, Game* game)
    : HVScreen(parent, name), mGame(game)
{
}

HVCardDataSource* HVBaseGameScreen::findContainerSource(int containerId) const
{
    const auto found = mContainerSources.find(containerId);
    return found == mContainerSources.end() ? nullptr : found->second.data();
}

HVContainerCardDataSource* HVBaseGameScreen::createContainerSource(int containerId, int ownerPlayerId)
{
    auto* source = new HVContainerCardDataSource(this);
    source->setObjectName(QString("container%1").arg(containerId));
    source->setScreen(this);
    source->setContainerID(containerId);
    source->setOwnerPlayerID(ownerPlayerId);
    registerContainerSource(containerId, source);
    return source;
}

void HVBaseGameScreen::registerContainerSource(int containerId, HVCardDataSource* source)
{
    mContainerSources[containerId] = source;
}

void HVBaseGameScreen::unregisterContainerSource(int containerId)
{
    mContainerSources.erase(containerId);
}

void HVBaseGameScreen::getTargetList(std::vector<int>& targets) const
{
    targets.insert(targets.end(), mDropTargetIDs.begin(), mDropTargetIDs.end());
}
