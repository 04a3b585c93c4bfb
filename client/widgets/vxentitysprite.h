#pragma once

#include "common/widgets/hvcanvasitem.h"

#include <QPointer>
#include <QString>

class VXGameDataSource;
class VXPlaymatEntity;

// The picture of one unit in a unit canvas (a fleet panel's row, the battle
// view): the unit's portrait on black, yellow while selected, in one of three
// sizes. It answers the unit's tool tip.
class VXEntitySprite : public HVCanvasItem
{
public:
    static constexpr int kRtti = 20000;

    VXEntitySprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex);

    int rtti() const override { return kRtti; }
    QSize baseSize() const override;
    void rescale() override;
    void render() override;
    void setSelected(bool selected) override;

    void setGameDataSource(VXGameDataSource* dataSource) { mGameDataSource = dataSource; }
    // 0 large, 1 medium, 2 small.
    void setSizeMode(int mode);
    int getSizeMode() const { return mSizeMode; }
    // The unit's name and values as rich text.
    QString toolTipText() const;

private:
    QPointer<VXGameDataSource> mGameDataSource;
    VXPlaymatEntity* mEntity = nullptr;
    int mPortraitX = 9;
    int mSizeMode = 0;
};
