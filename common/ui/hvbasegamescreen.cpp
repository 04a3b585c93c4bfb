#include "common/ui/hvbasegamescreen.h"

#include "common/kernel/hvcontainercarddatasource.h"
#include "common/widgets/hvrevealwindow.h"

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

HVBaseGameScreen::~HVBaseGameScreen()
{
    for (const auto& [id, window] : mRevealWindows)
        window->clearGameScreen();
}

void HVBaseGameScreen::registerRevealWindow(HVRevealWindow* window)
{
    mRevealWindows.emplace(window->revealID(), window);
}

void HVBaseGameScreen::unregisterRevealWindow(HVRevealWindow* window)
{
    if (qobject_cast<HVContainerCardDataSource*>(window->dataSource()))
        unregisterContainerSource(window->revealID());
    std::erase_if(mRevealWindows, [window](const auto& entry) { return entry.second == window; });
}

HVRevealWindow* HVBaseGameScreen::revealWindow(int revealId) const
{
    const auto found = mRevealWindows.find(revealId);
    return found != mRevealWindows.end() ? found->second : nullptr;
}
