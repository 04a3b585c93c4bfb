#include "common/ui/hvfilterpanelscreen.h"

#include "common/kernel/hvdeckprinter.h"
#include "common/ui/hvmainwindow.h"

HVFilterPanelScreen::HVFilterPanelScreen(QWidget* parent, const char* name) : HVScreen(parent, name) {}

void HVFilterPanelScreen::buildScreen()
{
    mDeckPrinter = sMainWindow ? sMainWindow->createDeckPrinter(this) : nullptr;
    if (mDeckPrinter)
        mDeckPrinter->setScreen(this);
}

void HVFilterPanelScreen::doPrintCurrentCardPool()
{
    if (mDeckPrinter)
        mDeckPrinter->doPrintCurrentCardPool();
}

void HVFilterPanelScreen::doPrintHaveList()
{
    if (mDeckPrinter)
        mDeckPrinter->doPrintHaveList();
}

void HVFilterPanelScreen::doPrintWantList()
{
    if (mDeckPrinter)
        mDeckPrinter->doPrintWantList();
}

void HVFilterPanelScreen::doPrintTradeList()
{
    if (mDeckPrinter)
        mDeckPrinter->doPrintTradeList();
}
