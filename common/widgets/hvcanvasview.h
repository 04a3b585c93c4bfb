#pragma once

#include <QGraphicsView>

class HVCanvas;
class HVCanvasContainer;

// The scrolling view of a canvas container. With auto-resize on (the
// default) it keeps the canvas at least as large as its viewport and as the
// minimum canvas size its container asks for; a fixed canvas width or height
// takes the minimum alone and fixes the view to it.
class HVCanvasView : public QGraphicsView
{
    Q_OBJECT

public:
    HVCanvasView(HVCanvas* canvas, QWidget* parent);

    void setContainer(HVCanvasContainer* container) { mContainer = container; }
    HVCanvasContainer* container() const { return mContainer; }

    void setMinimumCanvasSize(int width, int height);
    QSize minimumCanvasSize() const { return QSize(mMinimumWidth, mMinimumHeight); }
    void setAutoResize(bool autoResize) { mAutoResize = autoResize; }
    void setFixedCanvasWidth(bool fixed) { mFixedWidth = fixed; }
    void setFixedCanvasHeight(bool fixed) { mFixedHeight = fixed; }
    void resizeCanvas();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int mMinimumWidth = -1;
    int mMinimumHeight = -1;
    HVCanvasContainer* mContainer = nullptr;
    bool mAutoResize = true;
    bool mFixedWidth = false;
    bool mFixedHeight = false;
};
