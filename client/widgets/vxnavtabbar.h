#pragma once

#include "common/widgets/hvnavtabbar.h"

// The game's side tabs: the web site, the player manual and the way out,
// under a taller strip whose halves are the two arrows.
class VXNavTabBar : public HVNavTabBar
{
    Q_OBJECT

public:
    static constexpr int kArrowStripHeight = 25;
    // The settings "<base>/web/<name>" of the two pages.
    static constexpr const char* kHomePage = "home";
    static constexpr const char* kManualPage = "manual";

    VXNavTabBar(QWidget* parent, const char* name);

public slots:
    void goToBugzilla() override;
    void goToWebsite() override;

protected:
    void placeArrowButtons(QToolButton* back, QToolButton* forward) override;
    int createTabs() override;
};
