#pragma once

#include "common/widgets/hvdraftorder.h"

// The game's draft table: eight fixed seats around a wider picture, with
// larger player icons.
class VXDraftOrder : public HVDraftOrder
{
    Q_OBJECT

public:
    VXDraftOrder(QWidget* parent, const char* name);

    double avatarScale() const override { return 0.5; }
    QSize tablePadding() const override { return QSize(20, 10); }
    QPoint seatPosition(int seat) const override;
    QSize avatarSize() const override { return QSize(92, 71); }
};
