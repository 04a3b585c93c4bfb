/*
 * Ties the canvas to a running game: the scale is kept within bounds after a resize, and a drop is
 * resolved to the id of one valid target. The owner doubles as the game screen and is recovered by
 * a cast, so an owner of another kind counts as no screen and drops are refused.
 */
#include "common/widgets/hvgamecanvascontainer.h"

#include "common/kernel/hvdatasource.h"
#include "common/kernel/hvgamecarddatasource.h"
#include "common/ui/hvbasegamescreen.h"

#include <QTimer>

#include <algorithm>

void HVGameCanvasContainer::setGameScreen(HVBaseGameScreen* screen)
{
    setOwner(screen);
}

HVBaseGameScreen* HVGameCanvasContainer::gameScreen() const
{
    return qobject_cast<HVBaseGameScreen*>(owner());
}

void HVGameCanvasContainer::handleResize()
{
    HVCanvasContainer::handleResize();
    // The rescale waits for the event loop, until the current resize is handled; a container
    // destroyed before then gets no call.
    QTimer::singleShot(0, this, &HVGameCanvasContainer::handleRescale);
}

void HVGameCanvasContainer::handleRescale()
{
    changeScale(std::clamp(getScale(), kMinimumScale, kMaximumScale));
    if (HVDataSource* source = dataSource())
        source->performLayout();
}

bool HVGameCanvasContainer::acceptDrop(int element, HVContainer* source, const QPoint& point, int* index)
{
    HVBaseGameScreen* screen = gameScreen();
    if (!screen || !HVCanvasContainer::acceptDrop(element, source, point, index)) {
        *index = 0;
        return false;
    }
    std::vector<int> targets;
    screen->getTargetList(targets);
    const auto isTarget = [&targets](int id) { return std::find(targets.begin(), targets.end(), id) != targets.end(); };
    const int under = dropElementAt(point);
    if (under != -1 && isTarget(under)) {
        *index = under;
        return true;
    }
    HVDataSource* dataSource = this->dataSource();
    if (auto* gameSource = qobject_cast<HVGameCardDataSource*>(dataSource)) {
        std::vector<int> containers;
        gameSource->getContainerIDs(containers, point);
        // The first match in the source's order wins: with containers 3, 9 and 12 under the point
        // and targets 12 and 9, the index becomes 9.
        const auto found = std::find_if(containers.begin(), containers.end(), isTarget);
        if (found != containers.end()) {
            *index = *found;
            return true;
        }
    } else {
        qDebug("NOT THE RIGHT CLASS: %s", dataSource->metaObject()->className());
    }
    *index = 0;
    return false;
}

#include "moc_hvgamecanvascontainer.cpp"
