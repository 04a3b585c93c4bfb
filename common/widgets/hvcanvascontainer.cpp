#include "common/widgets/hvcanvascontainer.h"

#include "common/kernel/hvstyle.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvasview.h"

#include <QHBoxLayout>
#include <QTimer>

HVCanvasContainer::HVCanvasContainer(QWidget* parent) : QFrame(parent)
{
}

void HVCanvasContainer::buildCanvas()
{
    mCanvas = new HVCanvas(this);
    mCanvas->setObjectName(objectName() + "Canvas");
    mCanvas->setSceneRect(0, 0, 512, 100);
    mView = new HVCanvasView(mCanvas, this);
    mView->setObjectName(objectName() + "CanvasView");
    mView->setFrameShape(QFrame::NoFrame);
    mView->setContainer(this);
    if (HVStyle* style = HVStyle::instance())
        style->drawScrollBarTrack(mView);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mView);
}

void HVCanvasContainer::setScale(float scale)
{
    mScale = scale;
}

void HVCanvasContainer::invalidateRect(const QRect& rect)
{
    mChangedRects.append(rect);
    scheduleUpdate();
}

void HVCanvasContainer::scheduleUpdate()
{
    if (mUpdatePending)
        return;
    mUpdatePending = true;
    QTimer::singleShot(0, this, &HVCanvasContainer::performUpdate);
}

void HVCanvasContainer::performUpdate()
{
    if (!mUpdatePending)
        return;
    mUpdatePending = false;
    const QList<QRect> changed = std::exchange(mChangedRects, {});
    if (mCanvas)
        for (const QRect& rect : changed)
            mCanvas->update(rect);
    emit canvasUpdated();
}
