#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvtooltip.h"
#include "testsupport/qtapplication.h"

#include <gtest/gtest.h>

namespace {

TEST(WidgetSettingsTest, TipLabelsHaveTheirOwnFont)
{
    testApplication();
    HVToolTip::setFont(QFont("Arial", 10));
    EXPECT_EQ(HVToolTip::font().pointSize(), 10);
    EXPECT_EQ(HVToolTip::font().family(), "Arial");

    HVContainerBG::setHelpURLPrefix("https://manual.example/");
    HVContainerBG::setHelpURLSuffix("shtml");
    EXPECT_EQ(HVContainerBG::helpURLPrefix(), "https://manual.example/");
    EXPECT_EQ(HVContainerBG::helpURLSuffix(), "shtml");
}

} // namespace
