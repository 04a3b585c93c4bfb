#pragma once

#include "common/ui/hvscreen.h"

class Deck;
class HVCardDataSource;
class HVDBCardDataSource;
class HVDeckPrinter;
class HVFilterPanel;
class HVMozPanel;

// The base of the screens with the collection filter panel. It keeps the
// panel, which the subclass creates, and the screen's deck printer, which
// the main window makes when the screen is built, and hands the panel's
// print and e-mail requests on.
class HVFilterPanelScreen : public HVScreen
{
    Q_OBJECT

public:
    // The answers of the unsaved-changes question; a question closed without
    // an answer, or refused, is unanswered.
    enum class Answer { Cancel, No, Yes, Unanswered };

    HVFilterPanelScreen(QWidget* parent, const char* name);

    // Makes the deck printer; subclasses call this first.
    void buildScreen() override;
    // The panel's print and e-mail buttons to this screen.
    virtual void connectPrintButtons();
    // The card data source whose cards the printer's lists print.
    virtual HVDBCardDataSource* cardPoolDataSource() const = 0;
    HVDeckPrinter* deckPrinter() const { return mDeckPrinter; }
    HVFilterPanel* filterPanel() const { return mFilterPanel; }
    // Prints the deck's draw-deck section; nothing without a printer.
    void printDeck(const Deck* deck);
    // The printer's HTML text of the deck; empty without a printer.
    QString deckListText(const Deck* deck) const;

public slots:
    void doPrintCurrentCardPool();
    void doPrintHaveList();
    void doPrintWantList();
    void doPrintTradeList();
    // Nothing here; the deck builder sends the deck.
    virtual void emailDeck() {}

protected:
    // The "Warning" with "Cancel", "No" and "Yes" over this screen.
    Answer askUnsavedChanges(const QString& question);
    // The card information panel of the source, compact at the height, in a
    // box on top of the filter panel.
    HVMozPanel* addMozPanel(HVCardDataSource* source, int compactHeight);

    HVFilterPanel* mFilterPanel = nullptr;

private:
    HVDeckPrinter* mDeckPrinter = nullptr;
};
