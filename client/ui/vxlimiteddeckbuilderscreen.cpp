/*
 * Gives the platform's limited deck builder the game's own controller and filter panel by
 * overriding two creation hooks.
 */
#include "client/ui/vxlimiteddeckbuilderscreen.h"

#include "client/kernel/vxlimiteddeckbuildercontroller.h"
#include "client/widgets/vxfilterpanel.h"

VXLimitedDeckBuilderScreen::VXLimitedDeckBuilderScreen(QWidget* parent, const char* name)
    : HVLimitedDeckBuilderScreen(parent, name)
{
}

void VXLimitedDeckBuilderScreen::createController()
{
    setController(new VXLimitedDeckBuilderController(this, "deckBuilderController"));
}

void VXLimitedDeckBuilderScreen::createFilterPanel()
{
    // Stored straight in the inherited member, whereas the controller goes through a setter.
    mFilterPanel = new VXFilterPanel(this, "filterPanel");
}

#include "moc_vxlimiteddeckbuilderscreen.cpp"
