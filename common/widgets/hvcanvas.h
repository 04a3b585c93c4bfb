#pragma once

#include <QGraphicsScene>
#include <QPixmap>

// The scene of a canvas container: a background picture (or colour) tiled
// from the canvas origin, with a second picture layer tiled over it. Its
// advance is driven by the owner's own timer: each call advances every item
// once and then reports it.
class HVCanvas : public QGraphicsScene
{
    Q_OBJECT

public:
    using QGraphicsScene::QGraphicsScene;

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
};
