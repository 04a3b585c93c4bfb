#pragma once

#include "common/widgets/hvlabel.h"

#include <QPixmap>

// The double-buffered label: it renders itself once into a pixmap, which
// becomes its background, and renders again when it moves or is resized
// (each can be switched off) or when asked.
class HVLabelDB : public HVLabel
{
    Q_OBJECT

public:
    HVLabelDB(QWidget* parent, const char* name);

    void setRepaintOnMove(bool repaint) { mRepaintOnMove = repaint; }
    void setRepaintOnResize(bool repaint) { mRepaintOnResize = repaint; }
    const QPixmap& buffer() const { return mBuffer; }

public slots:
    virtual void paintPixmap();
    void handleResize() override;

protected:
    // The parent's background continued, else the background colour.
    void drawBackground(QPainter& painter) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap mBuffer;
    bool mRepaintOnMove = true;
    bool mRepaintOnResize = true;
};
