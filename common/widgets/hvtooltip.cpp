#include "common/widgets/hvtooltip.h"

#include <QApplication>

namespace {

constexpr const char* kTipLabelClass = "HVTipLabel";

} // namespace

QFont HVToolTip::font()
{
    return QApplication::font(kTipLabelClass);
}

void HVToolTip::setFont(const QFont& font)
{
    QApplication::setFont(font, kTipLabelClass);
}
