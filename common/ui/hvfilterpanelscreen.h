#pragma once

#include "common/ui/hvscreen.h"

class HVDBCardDataSource;
class HVDeckPrinter;

// The base of the screens with the collection filter panel. It keeps the
// screen's deck printer, which the main window makes when the screen is
// built, and hands the panel's print requests to it.
class HVFilterPanelScreen : public HVScreen
{
    Q_OBJECT

public:
    HVFilterPanelScreen(QWidget* parent, const char* name);

    // Makes the deck printer; subclasses call this first.
    void buildScreen() override;
    // The card data source whose cards the printer's lists print.
    virtual HVDBCardDataSource* cardPoolDataSource() const = 0;
    HVDeckPrinter* deckPrinter() const { return mDeckPrinter; }

public slots:
    void doPrintCurrentCardPool();
    void doPrintHaveList();
    void doPrintWantList();
    void doPrintTradeList();

private:
    HVDeckPrinter* mDeckPrinter = nullptr;
};
