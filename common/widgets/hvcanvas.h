#pragma once

#include <QGraphicsScene>
#include <QPixmap>
#include <QTimer>

// The scene of a canvas container: a background picture (or colour) tiled
// from the canvas origin, with a second picture layer tiled over it. Each
// advance moves every item one frame and then reports it; the canvas
// advances by itself once per advance period, when it has one.
class HVCanvas : public QGraphicsScene
{
    Q_OBJECT

public:
    using QGraphicsScene::QGraphicsScene;

    // One advance every that many milliseconds of the board's time (at the
    // animation pace); 0 or less stops it.
    void setAdvancePeriod(int milliseconds);
    // The period given, 0 while the canvas does not advance by itself.
    int getAdvancePeriod() const { return mAdvancePeriod; }
    void setBackgroundPixmap(const QPixmap& pixmap);
    void setBackgroundLayer(const QPixmap& pixmap);
    const QPixmap& backgroundLayer() const { return mBackgroundLayer; }

public slots:
    void advance();

signals:
    void advanced();

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    QPixmap mBackgroundLayer;
    QTimer mAdvanceTimer;
    int mAdvancePeriod = 0;
};
