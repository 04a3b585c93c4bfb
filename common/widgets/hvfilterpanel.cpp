/*
 * Builds a tabbed panel with a page of filter controls and a page of option buttons, and turns the
 * controls' state into lists of criteria. The buttons and the print menu merely pass their clicks
 * on as the panel's signals. Changes to the filters go through filterStateUpdated, which queues
 * one performFilter on the event loop; that collects criteria from the drop-downs, the custom
 * lines and the search field, emits them with filterPerformed and frees them. mSearchActive
 * decides whether the search text takes part: performSearch sets it, resetFilterState clears it.
 */
#include "common/widgets/hvfilterpanel.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvsettings.h"
#include "common/sort/searchcriteria.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvcustomfilterline.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvwidgetutils.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <string>
#include <utility>

namespace {

// The context is fixed here, so texts that arrive in variables, as in buildOptionButtons, are
// looked up at run time; an untranslated text comes back unchanged.
QString filterPanelTr(const char* text)
{
    return QCoreApplication::translate("HVFilterPanel", text);
}

// The print menu's rows.
enum PrintItem { kPrintDeck = 1, kPrintPool, kPrintHave, kPrintNeed, kPrintTrade };

// A drop-down passes the cards whose value is one of its choices; a search
// the cards whose text holds the search text.
constexpr int kIsOneOf = kContainsComparison;
constexpr int kHoldsText = kIsInComparison;

// The trailing blank makes an entry match a whole word only: "a knight" loses its article, "armor"
// stays whole.
const char* const kEnglishArticles[] = {"a ", "an ", "I ", "the "};
const char* const kGermanArticles[] = {"der ", "die ",   "das ", "den ",   "des ",   "dessen ",
                                       "ein ", "eine ", "einer ", "eines ", "einen ", "ich "};

// The text less one leading article of the language, the first of its table
// that matches whatever the case.
template <std::size_t Count>
QString withoutArticle(const QString& text, const char* const (&articles)[Count])
{
    // "The Dragon" matches "the " and loses 4 characters, leaving "Dragon". The loop ends there,
    // so "the a team" becomes "a team". A text that is nothing but an article and its blank
    // becomes empty, which addSearchCriteria treats as no search.
    for (const char* article : articles)
        if (text.startsWith(QLatin1String(article), Qt::CaseInsensitive))
            return text.mid(static_cast<int>(qstrlen(article)));
    return text;
}

// Languages other than these two keep their text whole.
QString withoutArticle(const QString& text, int language)
{
    if (language == HVSettings::kEnglish)
        return withoutArticle(text, kEnglishArticles);
    if (language == HVSettings::kGerman)
        return withoutArticle(text, kGermanArticles);
    return text;
}

// The text in 8 bits with A to Z in lower case, as the cards' search texts
// are kept.
std::string searchKey(const QString& text)
{
    // Only the 26 plain letters change, so "ÄRA" becomes "Ära". A general lower-casing would alter
    // the accented letter as well and miss texts kept in this form.
    std::string key = text.toLatin1().toStdString();
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

} // namespace

// Only the outer layout is made here; the container comes with build, which is why the methods
// that forward to mPanel test it first.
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
    // The wish is remembered as well, so a call made before the search field exists takes effect
    // at the next resetFilterState.
    if (mSearchEdit)
        mSearchEdit->setFocus();
    mWantsFocus = true;
}

void HVFilterPanel::build()
{
    mPanel = new HVContainerBG(this, "filterContainer");
    // Tabs are switched on before the container builds itself; setupTabs adds them at the end,
    // when both pages exist.
    setupPanel();
    mPanel->build();
    mLayout->addWidget(mPanel);
    connect(mPanel, &HVContainerBG::tabSelected, this, &HVFilterPanel::setActiveWidgetInStack);

    QPixmap background;
    filterPagePixmap(background);
    mFilterPage = makePage(filterPageParent(), background);
    auto* filterLayout = new QHBoxLayout(mFilterPage);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->setSpacing(0);
    filterLayout->addSpacing(2);
    buildFilterControls(mFilterPage, filterLayout);
    filterLayout->addSpacing(2);

    optionsPagePixmap(background);
    mOptionsPage = makePage(optionsPageParent(), background);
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

QWidget* HVFilterPanel::makePage(QWidget* parent, const QPixmap& background)
{
    auto* page = new QWidget(parent);
    HVWidgetUtils::setBackgroundPixmap(page, background);
    return page;
}

void HVFilterPanel::filterPagePixmap(QPixmap& pixmap)
{
    HVPaintUtils::getPixmap("parchment", 1, pixmap, this);
}

void HVFilterPanel::optionsPagePixmap(QPixmap& pixmap)
{
    HVPaintUtils::getPixmap("parchment", 1, pixmap, this);
}

void HVFilterPanel::setupPanel()
{
    mPanel->setTabsEnabled(true);
}

void HVFilterPanel::setupTabs()
{
    mOptionsTab = mPanel->addTab(filterPanelTr("Save && Options"));
    mFilterTab = mPanel->addTab(filterPanelTr("Filters && Search"));
    // Each page is stacked under the id of its tab, so the id that tabSelected delivers selects
    // the page without any mapping.
    mPanel->addWidgetToStack(mFilterPage, mFilterTab);
    mPanel->addWidgetToStack(mOptionsPage, mOptionsTab);
    // The options tab is added first, yet the panel opens on the filters; the tab and the page are
    // set separately and have to agree.
    mPanel->setCurrentTab(mFilterTab);
    mPanel->setActiveWidgetInStack(mFilterTab);
}

void HVFilterPanel::buildOptionButtons(QWidget* page, QGridLayout* grid, QVBoxLayout* layout)
{
    int row = 0;
    // Adds one row of two buttons and returns the right one. Rows are counted as they are added,
    // so those left out close up: "Validate Deck" lands in row 6 in deck mode and in row 4
    // otherwise.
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
    // The right button gets no signal of its own because it opens the print menu, for which its
    // pointer is kept.
    HVPushButton* printList = pair("E-mail Deck", &HVFilterPanel::emailDeckPressed, "Print List", nullptr);
    if (mDeckMode)
        pair("Deck Statistics", &HVFilterPanel::deckStatisticsPressed, "Test Draw", &HVFilterPanel::testDrawPressed);
    pair("Validate Deck", &HVFilterPanel::validateDeckPressed, "Import/Export", &HVFilterPanel::importExportPressed);

    attachPrintMenu(printList);
}

void HVFilterPanel::attachPrintMenu(HVPushButton* button)
{
    auto* menu = new HVPopupMenu(button, "printMenu");
    menu->insertItem(filterPanelTr("Print deck"), kPrintDeck);
    menu->insertItem(filterPanelTr("Print current card pool"), kPrintPool);
    menu->insertItem(filterPanelTr("Print have list"), kPrintHave);
    menu->insertItem(filterPanelTr("Print need list"), kPrintNeed);
    menu->insertItem(filterPanelTr("Print trade list"), kPrintTrade);
    // Read once while building, like the optional rows, so a later change of mDeckMode does not
    // reach the menu.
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
    button->setMenu(menu);
}

HVPushButton* HVFilterPanel::addButton(QWidget* parent, QGridLayout* grid, const QString& text,
                                       void (HVFilterPanel::*signal)(), int row, int column)
{
    auto* button = new HVPushButton(parent, "optionButton");
    button->setPixmapName("button_lg");
    button->setText(text);
    // A click is forwarded signal to signal. A null signal is skipped, since there is nothing to
    // connect it to.
    if (signal)
        connect(button, &QPushButton::clicked, this, signal);
    grid->addWidget(button, row, column);
    return button;
}

void HVFilterPanel::resetFilterState()
{
    // Cleared before the field gets its prompt text; with the flag still set, the queued run would
    // search for the prompt itself.
    mSearchActive = false;
    for (HVDropDownButton* dropDown : std::as_const(mFilterDropDowns))
        dropDown->resetItems();
    for (HVCustomFilterLine* line : std::as_const(mCustomFilterLines))
        line->reset();
    if (mSearchEdit) {
        mSearchEdit->setText(filterPanelTr("Search text"));
        mSearchEdit->selectAll();
        if (mWantsFocus)
            mSearchEdit->setFocus();
    }
    if (mSearchFieldDropDown)
        mSearchFieldDropDown->resetItems();
    filterStateUpdated();
}

void HVFilterPanel::performSearch()
{
    // Stays set until resetFilterState, so later changes to the filters keep applying the search,
    // with whatever text the field holds at that moment.
    mSearchActive = true;
    if (mSearchEdit) {
        mSearchEdit->selectAll();
        mSearchEdit->setFocus();
    }
    filterStateUpdated();
}

void HVFilterPanel::addDropDownCriteria(FilterCriteriaList& filter) const
{
    for (HVDropDownButton* dropDown : mFilterDropDowns) {
        // A control with nothing selected, or with its selection switched off, adds no criterion
        // and so does not restrict the result.
        if (dropDown->selectionState() != HVDropDownButton::kSelectionActive)
            continue;
        QList<int> values;
        dropDown->selectedValues(values);
        if (values.isEmpty())
            continue;
        // One drop-down gives one criterion: with values 2 and 5 checked, it carries the list {2,
        // 5} for the property held in the tag.
        ValueData operand;
        operand.ensureIntegerList();
        operand.getValueAsIntegerList().assign(values.cbegin(), values.cend());
        auto* criterion = new FilterCriteria;
        criterion->setPropertyKey(dropDown->tag());
        criterion->setComparison(kIsOneOf);
        criterion->setValue(operand);
        // The list holds plain pointers; performFilter deletes them after the signal.
        filter.push_back(criterion);
    }
}

void HVFilterPanel::addSearchCriteria(FilterCriteriaList& search) const
{
    if (!mSearchActive || !mSearchEdit || !mSearchFieldDropDown)
        return;
    const QString text = withoutArticle(mSearchEdit->text(), HVSettings::instance()->getLanguage());
    QList<int> keys;
    mSearchFieldDropDown->selectedValues(keys);
    // Checked after the article is removed, so text consisting of an article alone adds nothing.
    if (text.isEmpty() || keys.isEmpty())
        return;
    ValueData operand;
    operand.setString(searchKey(text));
    // One criterion for each chosen field, all with the same key text: with two fields chosen and
    // English set, "The Elf" gives two criteria holding "elf".
    for (const int key : std::as_const(keys)) {
        auto* criterion = new SearchCriteria;
        criterion->setPropertyKey(key);
        criterion->setComparison(kHoldsText);
        criterion->setValue(operand);
        search.push_back(criterion);
    }
}

void HVFilterPanel::performFilter()
{
    // Cleared before the work starts, so that a change made by a receiver of filterPerformed
    // queues a new run and is not swallowed.
    mFilterPending = false;
    FilterCriteriaList preSearch;
    FilterCriteriaList filter;
    FilterCriteriaList search;
    SortCriteriaList sort;
    addDropDownCriteria(filter);
    // Whatever is added here must come from new and be left to this method, which deletes the
    // contents of all four lists. The sort list is last in this call but third in the signal.
    addCustomCriteria(preSearch, filter, search, sort);
    for (HVCustomFilterLine* line : std::as_const(mCustomFilterLines)) {
        if (!line->isActive())
            continue;
        auto* criterion = new FilterCriteria;
        line->fillCriteria(criterion);
        filter.push_back(criterion);
    }
    addSearchCriteria(search);
    // The criteria live only until the emit returns. A receiver has to use or copy them during the
    // call; a queued connection would see deleted pointers.
    emit filterPerformed(preSearch, filter, sort, search);
    // Search criteria are deleted through FilterCriteria pointers too, so that class needs a
    // virtual destructor.
    for (FilterCriteriaList* list : {&preSearch, &filter, &search})
        for (FilterCriteria* criteria : *list)
            delete criteria;
    for (SortCriteria* criteria : sort)
        delete criteria;
}

void HVFilterPanel::filterStateUpdated()
{
    // Many changes in one go, such as a reset of five drop-downs, end in a single run.
    if (mFilterPending)
        return;
    mFilterPending = true;
    // The zero timer fires once control is back in the event loop, when the controls have settled.
    // With the panel as receiver, the run is dropped if the panel is destroyed first.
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

#include "moc_hvfilterpanel.cpp"
