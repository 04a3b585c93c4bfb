#pragma once

#include <QFrame>
#include <QList>
#include <QRect>
#include <QString>

class HVCanvas;
class HVCanvasView;

// The widget in which sprites stand: it owns the canvas and its view, holds
// the scale the sprites are drawn at, batches the repaints of one pass of the
// event loop into one canvas update and carries the link signals of its
// items (the first argument the item's element index).
class HVCanvasContainer : public QFrame
{
    Q_OBJECT

public:
    explicit HVCanvasContainer(QWidget* parent);

    // Creates the canvas (512 by 100) and its view.
    virtual void buildCanvas();

    HVCanvas* getCanvas() const { return mCanvas; }
    HVCanvasView* getCanvasView() const { return mView; }

    // Sets the scale, nothing else.
    void setScale(float scale);
    float getScale() const { return mScale; }

    // Marks the rectangle of the canvas changed and schedules one update.
    void invalidateRect(const QRect& rect);
    void scheduleUpdate();

public slots:
    // Updates the changed parts of the canvas once when an update is due.
    void performUpdate();

signals:
    // One batched update went to the canvas.
    void canvasUpdated();
    void buttonClicked(int element, int button);
    void buttonClickedWithButtonState(int element, int button, int state);
    void buttonPressed(int element, int button);
    void buttonReleased(int element, int button);
    void buttonToggled(int element, int button, bool on);
    void linkPressed(int element, const QString& target, const QRect& area);
    void linkReleased(int element, const QString& target, const QRect& area);
    void linkClicked(int element, const QString& target, const QRect& area);
    void linkClicked(int element, const QString& target);

private:
    HVCanvas* mCanvas = nullptr;
    HVCanvasView* mView = nullptr;
    float mScale = 0;
    bool mUpdatePending = false;
    QList<QRect> mChangedRects;
};
