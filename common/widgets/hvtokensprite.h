#pragma once

#include "common/widgets/hvpixmapsprite.h"

#include <QString>

// A token's picture that scales with its owner.
class HVTokenSprite : public HVPixmapSprite
{
public:
    static constexpr int kRtti = 1006;

    HVTokenSprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex,
                  const QString& tokenName = QString());

    int rtti() const override { return kRtti; }
    // The natural size times the scale; renders again after a real change.
    void setScale(double scale);
    const QString& tokenName() const { return mTokenName; }

private:
    QString mTokenName;
    double mLastScale = 0;
};
