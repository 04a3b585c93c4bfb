#include "common/widgets/hvgamecanvascontainer.h"

#include "common/kernel/hvdatasource.h"

#include <QTimer>

#include <algorithm>

void HVGameCanvasContainer::handleResize()
{
    HVCanvasContainer::handleResize();
    QTimer::singleShot(0, this, &HVGameCanvasContainer::handleRescale);
}

void HVGameCanvasContainer::handleRescale()
{
    changeScale(std::clamp(getScale(), kMinimumScale, kMaximumScale));
    if (HVDataSource* source = dataSource())
        source->performLayout();
}
