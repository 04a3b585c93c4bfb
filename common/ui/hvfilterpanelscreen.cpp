/*
 * Hands the filter panel's print and e-mail signals to the screen's deck printer, and offers
 * subclasses the unsaved-changes question and a card panel. The printer is made in buildScreen;
 * before that, or without a main window, printing does nothing and the deck text is empty. The
 * subclass has to set mFilterPanel before it calls connectPrintButtons or addMozPanel, since both
 * use it directly.
 */
#include "common/ui/hvfilterpanelscreen.h"

#include "common/kernel/hvdeckprinter.h"
#include "common/ui/hvgenericdialog.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvfilterpanel.h"
#include "common/widgets/hvmozpanel.h"

#include <QVBoxLayout>

namespace {

// These follow the button order in askUnsavedChanges: left "Cancel" is 1, middle "No" is 2, right
// "Yes" is 3. Reordering the labels there means changing these too.
constexpr int kCancelAnswer = 1;
constexpr int kNoAnswer = 2;
constexpr int kYesAnswer = 3;

} // namespace

HVFilterPanelScreen::HVFilterPanelScreen(QWidget* parent, const char* name) : HVScreen(parent, name) {}

void HVFilterPanelScreen::buildScreen()
{
    mDeckPrinter = sMainWindow ? sMainWindow->createDeckPrinter(this) : nullptr;
    if (mDeckPrinter)
        mDeckPrinter->setScreen(this);
}

void HVFilterPanelScreen::connectPrintButtons()
{
    connect(mFilterPanel, &HVFilterPanel::printCurrentCardPoolPressed, this,
            &HVFilterPanelScreen::doPrintCurrentCardPool);
    connect(mFilterPanel, &HVFilterPanel::printHaveListPressed, this, &HVFilterPanelScreen::doPrintHaveList);
    connect(mFilterPanel, &HVFilterPanel::printNeedListPressed, this, &HVFilterPanelScreen::doPrintWantList);
    connect(mFilterPanel, &HVFilterPanel::printTradeListPressed, this, &HVFilterPanelScreen::doPrintTradeList);
    connect(mFilterPanel, &HVFilterPanel::emailDeckPressed, this, &HVFilterPanelScreen::emailDeck);
}

void HVFilterPanelScreen::printDeck(const Deck* deck)
{
    if (mDeckPrinter)
        mDeckPrinter->printDeck(deck);
}

QString HVFilterPanelScreen::deckListText(const Deck* deck) const
{
    return mDeckPrinter ? mDeckPrinter->deckListHtml(deck) : QString();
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

HVFilterPanelScreen::Answer HVFilterPanelScreen::askUnsavedChanges(const QString& question)
{
    auto* dialog = new HVGenericDialog(this, nullptr, Qt::Window | Qt::FramelessWindowHint);
    // exec() switches this attribute off while it runs and deletes the dialog itself before
    // returning, so the pointer must not be used after the switch has evaluated it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDialogTitle(tr("Warning"));
    dialog->buildFrame();
    dialog->setModal(true);
    dialog->setupThreeButtonMessage(question, tr("Cancel"), tr("No"), tr("Yes"));
    centerWidget(dialog, false);
    switch (dialog->exec()) {
    case kCancelAnswer: return Answer::Cancel;
    case kYesAnswer: return Answer::Yes;
    case kNoAnswer: return Answer::No;
    // Takes in 0, from a dialog closed without a button, and -1, from one destroyed while it ran,
    // so neither passes for a "No".
    default: return Answer::Unanswered;
    }
}

HVMozPanel* HVFilterPanelScreen::addMozPanel(HVCardDataSource* source, int compactHeight)
{
    auto* mozBox = new QWidget(mFilterPanel->panel());
    mozBox->setObjectName("mozBox");
    auto* mozPanel = new HVMozPanel(mozBox, "mozPanel");
    mozPanel->setDataSource(source);
    mozPanel->setCompactHeight(compactHeight);
    auto* column = new QVBoxLayout(mozBox);
    column->setContentsMargins(0, 0, 0, 0);
    // No stretch and top alignment keep the panel at its own height when the box is taller.
    column->addWidget(mozPanel, 0, Qt::AlignTop);
    column->addSpacing(7);
    mFilterPanel->setTopWidget(mozBox);
    return mozPanel;
}

#include "moc_hvfilterpanelscreen.cpp"
