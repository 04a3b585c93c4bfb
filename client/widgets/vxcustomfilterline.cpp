/*
 * Fills a numeric filter row with the game's card properties and trims its number box to the
 * style. The property list is one table, so a new filter needs only a new row there.
 */
#include "client/widgets/vxcustomfilterline.h"

#include "common/widgets/hvdropdownbutton.h"

#include <QCoreApplication>
#include <QSpinBox>
#include <QStyle>

namespace {

struct FilterProperty {
    const char* text;
    int key;
};

// The table order is the order of insertion, and the key goes to the drop-down with its translated
// text.
constexpr FilterProperty kFilterProperties[] = {
    {"Total Attack", 24051}, {"Total Defense", 24052}, {"Jump", 20656},       {"Torpedo", 20657},
    {"Missile", 20658},      {"Beam", 20659},          {"Cannon", 20660},     {"Duration", 627},
    {"Influence", 20640},    {"Terr. Inf.", 20750},    {"Political Inf.", 20749}, {"Leadership", 20642},
    {"Qty Owned", 4039},     {"Target Qty", 4086},     {"Qty Seeking", 4088}, {"Qty Extra", 4087},
};

} // namespace

VXCustomFilterLine::VXCustomFilterLine(QWidget* parent, const char* name) : HVCustomFilterLine(parent, name) {}

void VXCustomFilterLine::build()
{
    HVCustomFilterLine::build();
    // Set after the base build, from the row's own style: an indicator 14 pixels high gives a box
    // of 13.
    valueSpin()->setFixedHeight(style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this) - 1);
}

void VXCustomFilterLine::populateProperties()
{
    for (const FilterProperty& property : kFilterProperties)
        propertyDropDown()->insertItem(QCoreApplication::translate("VXCustomFilterLine", property.text),
                                       property.key);
}

#include "moc_vxcustomfilterline.cpp"
