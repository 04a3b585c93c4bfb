#pragma once

#include "common/widgets/hvcanvasitem.h"

#include <QPixmap>
#include <QPointer>
#include <QString>

class QPainter;
class VXGameDataSource;
class VXPlaymatEntity;

// The picture of one unit in a unit canvas (a fleet panel's row, the battle
// view), in one of three sizes: the portrait with hull and shield bars (ships
// only), up to four status badges, the Stationary and target markers, the
// line of combat values and the influence box, on black, yellow while
// selected. It answers the unit's tool tip.
class VXEntitySprite : public HVCanvasItem
{
public:
    static constexpr int kRtti = 20000;

    VXEntitySprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex);

    int rtti() const override { return kRtti; }
    QSize baseSize() const override;
    void rescale() override;
    void render() override;
    // Draws the unit's picture anew from its current values, then asks the
    // canvas to show it: a unit's values that changed show at once.
    void repaint() override;
    void setSelected(bool selected) override;

    void setGameDataSource(VXGameDataSource* dataSource) { mGameDataSource = dataSource; }
    // 0 large, 1 medium, 2 small.
    void setSizeMode(int mode);
    int getSizeMode() const { return mSizeMode; }
    // The unit's name and values as rich text, from the owning data
    // source's texts of its properties.
    QString toolTipText() const;
    QString getText() const override { return toolTipText(); }

    int getPortraitX() const { return mPortraitX; }
    // The stats line's font size: the mode's, one smaller for a long line.
    static int statsFontSize(int mode, const QString& stats);

private:
    void drawPortrait(QPainter& painter);
    void drawBars(QPainter& painter) const;
    void drawBadges(QPainter& painter) const;
    void drawMarkers(QPainter& painter) const;
    void drawStats(QPixmap& picture);
    void drawInfluence(QPixmap& picture);
    bool isTarget() const;
    // The owning data source's text of the property; "0" counts as unset.
    QString propertyText(int key) const;

    QPointer<VXGameDataSource> mGameDataSource;
    QPixmap mPortrait;
    VXPlaymatEntity* mEntity = nullptr;
    int mPortraitX = 9;
    int mSizeMode = 0;
};
