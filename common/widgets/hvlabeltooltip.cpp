/*
 * Ties a tool tip to its label and keeps the pointer for label().
 */
#include "common/widgets/hvlabeltooltip.h"

#include "common/widgets/hvlabel.h"

HVLabelToolTip::HVLabelToolTip(HVLabel* label) : HVToolTip(label), mLabel(label)
{
}
