#include "client/widgets/vxnavtabbar.h"

#include "client/ui/vxexitscreen.h"
#include "common/kernel/hvlaunchservice.h"

#include <QToolButton>

VXNavTabBar::VXNavTabBar(QWidget* parent, const char* name) : HVNavTabBar(parent, name)
{
    setTopMargin(kArrowStripHeight);
}

void VXNavTabBar::placeArrowButtons(QToolButton* back, QToolButton* forward)
{
    const int half = width() / 2;
    back->setGeometry(0, 0, half, kArrowStripHeight);
    forward->setGeometry(half, 0, width() - half, kArrowStripHeight);
}

int VXNavTabBar::createTabs()
{
    const struct {
        int tab;
        const char* label;
    } tabs[] = {
        {kWebsiteTab, QT_TR_NOOP("Web Site")},
        {kHelpTab, QT_TR_NOOP("Help")},
        {kLogoutTab, QT_TR_NOOP("Exit")},
    };
    int position = 0;
    for (const auto& each : tabs) {
        mLabels[each.tab] = tr(each.label);
        mPositions[each.tab] = position++;
    }
    return position;
}

// The player manual's page of the web site, whose address the settings
// give; without one (a fresh installation has none) the tab opens the help
// page bundled with the data instead of nothing.
void VXNavTabBar::goToBugzilla()
{
    if (webAddress(kManualPage).isEmpty())
        openAddress(HVLaunchService::helpPageAddress());
    else
        openWebPage(kManualPage);
}

// The home page whose address the settings give; without one the tab opens
// the game's page that the exit screen's link opens, where it said that no
// web site was set while that screen opened one.
void VXNavTabBar::goToWebsite()
{
    if (webAddress(kHomePage).isEmpty())
        openAddress(VXExitScreen::pageAddress(VXExitScreen::kGamePageKey, VXExitScreen::kGamePage));
    else
        openWebPage(kHomePage);
}

#include "moc_vxnavtabbar.cpp"
