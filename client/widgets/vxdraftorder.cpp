/*
 * Gives the draft table its seat positions from a fixed table.
 */
#include "client/widgets/vxdraftorder.h"

#include <iterator>

namespace {

// Clockwise from the top seat; any other seat number falls back to the origin.
constexpr QPoint kSeats[] = {{113, 18}, {175, 36}, {200, 91}, {175, 146}, {113, 166}, {51, 146}, {27, 91}, {51, 36}};

} // namespace

VXDraftOrder::VXDraftOrder(QWidget* parent, const char* name) : HVDraftOrder(parent, name) {}

QPoint VXDraftOrder::seatPosition(int seat) const
{
    if (seat < 0 || seat >= static_cast<int>(std::size(kSeats)))
        return QPoint(0, 0);
    return kSeats[seat];
}

#include "moc_vxdraftorder.cpp"
