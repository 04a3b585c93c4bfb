#pragma once

#include <QList>
#include <QMargins>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

// A skinned box that groups content: a frame of named skin pictures around an
// optional fill picture, with dividers between registered pairs of stacked
// child widgets. The style draws the pictures from what the box holds; the
// box renders its whole look once into a pixmap, its background, continuing
// its parent's background, and renders again when it moves or is resized.
class HVFrameBox : public QWidget
{
    Q_OBJECT

public:
    using Junction = QPair<QPointer<QWidget>, QPointer<QWidget>>;

    HVFrameBox(QWidget* parent, const char* name, const QString& pixmapName);

    // The base name of the frame's pictures ("<base>_ul" .. "<base>_fill").
    const QString& pixmapName() const { return mPixmapName; }
    // Loads the named picture of the kind as the fill picture.
    bool loadPixmap(const QString& name, int kind);
    const QPixmap& fillPixmap() const { return mFillPixmap; }

    // Insets of the fill area.
    void setContentMargins(int left, int top, int right, int bottom);
    const QMargins& contentMargins() const { return mContentMargins; }
    // Fill options: 2 anchors the tiled fill picture to the right edge.
    void setFillFlags(int flags) { mFillFlags = flags; }
    int fillFlags() const { return mFillFlags; }

    void setDrawJunctions(bool draw) { mDrawJunctions = draw; }
    bool drawJunctions() const { return mDrawJunctions; }
    void addJunction(QWidget* upper, QWidget* lower);
    const QList<Junction>& junctions() const { return mJunctions; }

    // Stored for the game's style; the platform reads them nowhere.
    void setEdgeOffsets(const QRect& offsets) { mEdgeOffsets = offsets; }
    const QRect& edgeOffsets() const { return mEdgeOffsets; }
    // The box's rectangle less a pixel at the right and the bottom.
    const QRect& frameRect() const { return mFrameRect; }
    const QPixmap& rendered() const { return mRendered; }

    QSize sizeHint() const override { return QWidget::sizeHint(); }

public slots:
    // Renders the look; with the flag, repaints afterwards.
    void paintFrame() { paintFrame(true); }
    void paintFrame(bool repaint);
    void handleResize();

signals:
    void resized();

protected:
    // The parent's background continued, then the fill picture.
    virtual void drawBackground(QPainter& painter);
    // The frame pieces and the dividers.
    virtual void drawFrame(QPainter& painter);
    virtual void updateFrameRect();

    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString mPixmapName;
    QMargins mFrameDeltas{0, 0, -1, -1};
    QRect mFrameRect;
    QRect mEdgeOffsets{QPoint(5, 5), QPoint(3, 3)};
    QPixmap mFillPixmap;
    QPixmap mRendered;
    bool mDrawJunctions = false;
    QList<Junction> mJunctions;
    QMargins mContentMargins;
    int mFillFlags = 0;
};
