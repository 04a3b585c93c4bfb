#pragma once

#include <QGraphicsView>

class HVCanvas;
class HVCanvasContainer;

// The scrolling view of a canvas container.
class HVCanvasView : public QGraphicsView
{
    Q_OBJECT

public:
    HVCanvasView(HVCanvas* canvas, QWidget* parent);

    void setContainer(HVCanvasContainer* container) { mContainer = container; }
    HVCanvasContainer* container() const { return mContainer; }

private:
    HVCanvasContainer* mContainer = nullptr;
};
