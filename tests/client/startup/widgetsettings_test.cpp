#include "client/startup/clientdefaults.h"
#include "client/startup/clientstartup.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvtooltip.h"
#include "testsupport/qtapplication.h"

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

namespace {

// What the start-up gives the widgets: tip labels have a font of their own,
// and help pages are the manual's.
TEST(WidgetSettingsTest, TheStartUpGivesTipLabelsTheirOwnFontAndHelpPagesTheManual)
{
    testApplication();
    const QFont applicationFont = QApplication::font();
    applyWidgetSettings();
    EXPECT_EQ(HVToolTip::font().family(), "Arial");
    EXPECT_EQ(HVToolTip::font().pointSize(), 10);
    EXPECT_EQ(QApplication::font().pointSize(), 9);
    EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_AnimateMenu));
    EXPECT_EQ(HVContainerBG::helpURLPrefix(), kManualAddress);
    EXPECT_EQ(HVContainerBG::helpURLSuffix(), kManualPageExtension);
    QApplication::setFont(applicationFont);
}

} // namespace
