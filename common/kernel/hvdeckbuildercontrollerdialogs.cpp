/*
 * Opens the deck builder's e-mail and statistics windows over its screen. The show methods get
 * their dialog or page from the two virtual create methods, so a derived controller can supply its
 * own without repeating the steps around them. Both build the frame before the contents and finish
 * in showCentred.
 */
#include "common/kernel/hvdeckbuildercontroller.h"

#include "common/property/deck.h"
#include "common/ui/hvdeckbuilderscreen.h"
#include "common/ui/hvgenericdialog.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvdeckstatistics.h"
#include "common/widgets/hvemaildeckdialog.h"

#include <memory>

HVEmailDeckDialog* HVDeckBuilderController::createEmailDeckDialog(QWidget* parent)
{
    return new HVEmailDeckDialog(parent, "emailDeck");
}

HVDeckStatistics* HVDeckBuilderController::createDeckStatistics(QWidget* parent)
{
    return new HVDeckStatistics(parent, "deckStatisticsPage");
}

void HVDeckBuilderController::showCentred(QWidget* dialog)
{
    // The size must be settled first, because centring depends on it.
    dialog->adjustSize();
    if (mScreen)
        mScreen->centerWidget(dialog, false);
    dialog->show();
}

bool HVDeckBuilderController::isAlreadyOpen(const char* windowName) const
{
    if (!mScreen || !mScreen->findChild<QObject*>(windowName))
        return false;
    qDebug("Already open");
    return true;
}

void HVDeckBuilderController::showEmailDeckDialog()
{
    HVEmailDeckDialog* dialog = createEmailDeckDialog(mScreen);
    dialog->buildFrame();
    dialog->setFilterScreen(mScreen);
    dialog->buildDialog();
    showCentred(dialog);
}

void HVDeckBuilderController::showDeckStatistics()
{
    if (isAlreadyOpen("deckStatistics"))
        return;
    // This deck is freed on return, so the page can use it only while build runs.
    auto deck = std::make_unique<Deck>();
    fillDeck(deck.get());
    if (deck->getCardCount() == 0) {
        if (sMainWindow)
            sMainWindow->showError(controllerText("You must have cards in your draw deck to view deck statistics."));
        return;
    }
    // The object name is the one isAlreadyOpen searches for; deletion on close removes it, so the
    // window can be opened again.
    auto* dialog = new HVGenericDialog(mScreen, "deckStatistics", Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTabsEnabled(true);
    dialog->buildFrame();
    dialog->enableCloseButton();
    HVDeckStatistics* page = createDeckStatistics(dialog);
    page->setContainer(dialog->containerBG());
    page->build(deck.get());
    dialog->setMainWidget(page);
    showCentred(dialog);
}
