#pragma once

#include "common/kernel/hvstyle.h"

// The game's widget style: every widget belongs to the game's skin.
class VXStyle : public HVStyle
{
    Q_OBJECT

public:
    static constexpr const char* kSkin = "_VXDefault";

    VXStyle() = default;

    QString skinName() const override { return kSkin; }
    QString skinNameFor(const QWidget* widget) const override { return skinName(); }
};
