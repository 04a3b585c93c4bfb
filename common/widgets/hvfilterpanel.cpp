#include "common/widgets/hvfilterpanel.h"

#include "common/kernel/hvpaintutils.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvwidgetutils.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString filterPanelTr(const char* text)
{
    return QCoreApplication::translate("HVFilterPanel", text);
}

// The print menu's rows.
enum PrintItem { kPrintDeck = 1, kPrintPool, kPrintHave, kPrintNeed, kPrintTrade };

} // namespace

HVFilterPanel::HVFilterPanel(QWidget* parent, const char* name) : QWidget(parent), mLayout(new QVBoxLayout(this))
{
    setObjectName(QString::fromLatin1(name));
    mLayout->setContentsMargins(0, 0, 0, 0);
    mLayout->setSpacing(10);
}

void HVFilterPanel::setTopWidget(QWidget* widget)
{
    if (mPanel)
        mPanel->setTopWidget(widget);
}

void HVFilterPanel::setFocus()
{
    if (mSearchEdit)
        mSearchEdit->setFocus();
    mWantsFocus = true;
}

void HVFilterPanel::build()
{
    mPanel = new HVContainerBG(this, "filterContainer");
    setupPanel();
    mPanel->build();
    mLayout->addWidget(mPanel);
    connect(mPanel, &HVContainerBG::tabSelected, this, &HVFilterPanel::setActiveWidgetInStack);

    mFilterPage = makePage(mPanel);
    auto* filterLayout = new QHBoxLayout(mFilterPage);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->setSpacing(0);
    filterLayout->addSpacing(2);
    buildFilterControls(mFilterPage, filterLayout);
    filterLayout->addSpacing(2);

    mOptionsPage = makePage(mPanel);
    auto* optionsLayout = new QVBoxLayout(mOptionsPage);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    optionsLayout->setSpacing(0);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    optionsLayout->addLayout(grid);
    buildOptionButtons(mOptionsPage, grid, optionsLayout);
    setupTabs();
}

QWidget* HVFilterPanel::makePage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    QPixmap background;
    HVPaintUtils::getPixmap("parchment", 1, background, this);
    HVWidgetUtils::setBackgroundPixmap(page, background);
    return page;
}

void HVFilterPanel::setupPanel()
{
    mPanel->setTabsEnabled(true);
}

void HVFilterPanel::setupTabs()
{
    mOptionsTab = mPanel->addTab(filterPanelTr("Save && Options"));
    mFilterTab = mPanel->addTab(filterPanelTr("Filters && Search"));
    mPanel->addWidgetToStack(mFilterPage, mFilterTab);
    mPanel->addWidgetToStack(mOptionsPage, mOptionsTab);
    mPanel->setCurrentTab(mFilterTab);
    mPanel->setActiveWidgetInStack(mFilterTab);
}

void HVFilterPanel::buildOptionButtons(QWidget* page, QGridLayout* grid, QVBoxLayout* layout)
{
    int row = 0;
    const auto pair = [&](const char* left, void (HVFilterPanel::*leftSignal)(), const char* right,
                          void (HVFilterPanel::*rightSignal)()) {
        addButton(page, grid, filterPanelTr(left), leftSignal, row, 0);
        HVPushButton* button = addButton(page, grid, filterPanelTr(right), rightSignal, row, 1);
        ++row;
        return button;
    };
    pair("New", &HVFilterPanel::newPressed, "Save", &HVFilterPanel::savePressed);
    pair("Open/Add", &HVFilterPanel::openAddPressed, "Save As", &HVFilterPanel::saveAsPressed);
    if (mDeckMode)
        pair("Open Online", &HVFilterPanel::openOnlinePressed, "Save As Online", &HVFilterPanel::saveOnlinePressed);
    pair("Open Collection", &HVFilterPanel::openCollectionPressed, "Delete", &HVFilterPanel::deletePressed);
    HVPushButton* printList = pair("E-mail Deck", &HVFilterPanel::emailDeckPressed, "Print List", nullptr);
    if (mDeckMode)
        pair("Deck Statistics", &HVFilterPanel::deckStatisticsPressed, "Test Draw", &HVFilterPanel::testDrawPressed);
    pair("Validate Deck", &HVFilterPanel::validateDeckPressed, "Import/Export", &HVFilterPanel::importExportPressed);

    auto* menu = new HVPopupMenu(printList, "printMenu");
    menu->insertItem(filterPanelTr("Print deck"), kPrintDeck);
    menu->insertItem(filterPanelTr("Print current card pool"), kPrintPool);
    menu->insertItem(filterPanelTr("Print have list"), kPrintHave);
    menu->insertItem(filterPanelTr("Print need list"), kPrintNeed);
    menu->insertItem(filterPanelTr("Print trade list"), kPrintTrade);
    menu->setItemEnabled(kPrintDeck, mDeckMode);
    connect(menu, &HVPopupMenu::activated, this, [this](int item) {
        switch (item) {
        case kPrintDeck: emit printDeckPressed(); break;
        case kPrintPool: emit printCurrentCardPoolPressed(); break;
        case kPrintHave: emit printHaveListPressed(); break;
        case kPrintNeed: emit printNeedListPressed(); break;
        case kPrintTrade: emit printTradeListPressed(); break;
        default: break;
        }
    });
    printList->setMenu(menu);
}

HVPushButton* HVFilterPanel::addButton(QWidget* parent, QGridLayout* grid, const QString& text,
                                       void (HVFilterPanel::*signal)(), int row, int column)
{
    auto* button = new HVPushButton(parent, "optionButton");
    button->setPixmapName("button_lg");
    button->setText(text);
    if (signal)
        connect(button, &QPushButton::clicked, this, signal);
    grid->addWidget(button, row, column);
    return button;
}

void HVFilterPanel::resetFilterState()
{
    if (mSearchEdit) {
        mSearchEdit->clear();
        if (mWantsFocus)
            mSearchEdit->setFocus();
    }
    performFilter();
}

void HVFilterPanel::performFilter()
{
    mFilterPending = false;
    FilterCriteriaList preSearch;
    FilterCriteriaList filter;
    FilterCriteriaList search;
    SortCriteriaList sort;
    addCustomCriteria(preSearch, filter, search, sort);
    emit filterPerformed(preSearch, filter, sort, search);
    for (FilterCriteriaList* list : {&preSearch, &filter, &search})
        for (FilterCriteria* criteria : *list)
            delete criteria;
    for (SortCriteria* criteria : sort)
        delete criteria;
}

void HVFilterPanel::filterStateUpdated()
{
    if (mFilterPending)
        return;
    mFilterPending = true;
    QTimer::singleShot(0, this, &HVFilterPanel::performFilter);
}

void HVFilterPanel::setActiveWidgetInStack(int id)
{
    if (mPanel)
        mPanel->setActiveWidgetInStack(id);
}

void HVFilterPanel::handleResize()
{
    if (mPanel)
        mPanel->handleResize();
}
