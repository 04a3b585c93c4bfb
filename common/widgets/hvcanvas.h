#pragma once

#include <QGraphicsScene>

// The scene of a canvas container. Its advance is driven by the owner's own
// timer: each call advances every item once and then reports it.
class HVCanvas : public QGraphicsScene
{
    Q_OBJECT

public:
    using QGraphicsScene::QGraphicsScene;

public slots:
    void advance();

signals:
    void advanced();
};
