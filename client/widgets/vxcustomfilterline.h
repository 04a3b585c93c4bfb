#pragma once

#include "common/widgets/hvcustomfilterline.h"

// A numeric filter row over the game's card numbers: attack and defence,
// the weapons, duration, influence, leadership and the collection counts.
class VXCustomFilterLine : public HVCustomFilterLine
{
    Q_OBJECT

public:
    VXCustomFilterLine(QWidget* parent, const char* name);

    // The row, its number box as high as the style's check-box indicator
    // less one pixel.
    void build() override;

protected:
    void populateProperties() override;
};
