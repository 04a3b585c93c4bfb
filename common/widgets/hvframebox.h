#pragma once

#include <QList>
#include <QMargins>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

// A skinned box that groups content: a frame of named skin pictures around an
// optional fill picture, with dividers between registered pairs of stacked
// child widgets. The style draws the pictures from what the box holds.
class HVFrameBox : public QWidget
{
    Q_OBJECT

public:
    using Junction = QPair<QPointer<QWidget>, QPointer<QWidget>>;

    HVFrameBox(QWidget* parent, const QString& pixmapName);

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

private:
    QString mPixmapName;
    QPixmap mFillPixmap;
    bool mDrawJunctions = false;
    QList<Junction> mJunctions;
    QMargins mContentMargins;
    int mFillFlags = 0;
};
