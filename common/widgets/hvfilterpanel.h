#pragma once

#include "common/sort/filtercriteria.h"
#include "common/sort/sortcriteria.h"
#include "common/widgets/hvcontainerbg.h"

#include <QList>
#include <QWidget>

class CollectionData;
class HVCustomFilterLine;
class HVDropDownButton;
class HVPushButton;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QPixmap;
class QVBoxLayout;

// The left-hand panel of the collection, deck-builder and trade screens: a
// tabbed panel with the page "Filters && Search", whose controls a subclass
// builds, and "Save && Options", a grid of file, print and deck buttons that
// only emit signals. Every filter run emits the collected criteria in one
// signal, which the owning screen hands to the source it shows. The panel
// knows no game property: the subclass registers its drop-downs, custom
// lines and search controls, and connects their change signals to
// filterStateUpdated, the search entry's return to performSearch.
class HVFilterPanel : public QWidget
{
    Q_OBJECT

public:
    HVFilterPanel(QWidget* parent, const char* name);

    void setCollection(CollectionData* collection) { mCollection = collection; }
    CollectionData* collection() const { return mCollection; }
    // Set by the deck builders before build: the online-deck, statistics
    // and test-draw buttons are offered and "Print deck" is enabled.
    void setDeckMode(bool deckMode) { mDeckMode = deckMode; }
    bool deckMode() const { return mDeckMode; }
    HVContainerBG* panel() const { return mPanel; }
    // Puts the widget at the top of the tabbed panel.
    void setTopWidget(QWidget* widget);
    QWidget* optionsPage() const { return mOptionsPage; }
    QWidget* filterPage() const { return mFilterPage; }
    // The search entry gets the focus; the panel itself takes none.
    void setFocus();
    // A search was started and not reset since: only then the search text
    // takes part in filtering.
    bool isSearchActive() const { return mSearchActive; }

    virtual void build();
    // The pictures behind the two pages: the skin's parchment.
    virtual void filterPagePixmap(QPixmap& pixmap);
    virtual void optionsPagePixmap(QPixmap& pixmap);

public slots:
    // Back to the default choices and the search entry's prompt, then one
    // filter run.
    virtual void resetFilterState();
    void performFilter();
    // Schedules one filter run for the current pass of the event loop.
    void filterStateUpdated();
    // The search text takes part from now on.
    void performSearch();
    void saveFilterState() {}
    void loadFilterState() { filterStateUpdated(); }
    void setActiveWidgetInStack(int id);
    void handleResize();

signals:
    void filterPerformed(FilterCriteriaList& preSearch, FilterCriteriaList& filter, SortCriteriaList& sort,
                         FilterCriteriaList& search);
    void newPressed();
    void openAddPressed();
    void savePressed();
    void saveAsPressed();
    void openCollectionPressed();
    void deletePressed();
    void emailDeckPressed();
    void printDeckPressed();
    void printCurrentCardPoolPressed();
    void printHaveListPressed();
    void printNeedListPressed();
    void printTradeListPressed();
    void testDrawPressed();
    void deckStatisticsPressed();
    void validateDeckPressed();
    void importExportPressed();
    void openOnlinePressed();
    void saveOnlinePressed();

protected:
    virtual void setupPanel();
    virtual void setupTabs();
    virtual QWidget* filterPageParent() { return mPanel; }
    virtual QWidget* optionsPageParent() { return mPanel; }
    // The subclass builds its filter controls into the page.
    virtual void buildFilterControls(QWidget* page, QHBoxLayout* layout) {}
    virtual void buildOptionButtons(QWidget* page, QGridLayout* grid, QVBoxLayout* layout);
    // One grid button; its click emits the panel's signal when one is given.
    virtual HVPushButton* addButton(QWidget* parent, QGridLayout* grid, const QString& text,
                                    void (HVFilterPanel::*signal)(), int row, int column);
    // The subclass adds the criteria of its own controls.
    virtual void addCustomCriteria(FilterCriteriaList& preSearch, FilterCriteriaList& filter,
                                   FilterCriteriaList& search, SortCriteriaList& sort)
    {
    }
    // The subclass's controls, which stay its children; each drop-down's tag
    // is the property key it filters, the search fields' item values are
    // property keys.
    void setSearchEdit(QLineEdit* edit) { mSearchEdit = edit; }
    void setSearchFieldDropDown(HVDropDownButton* dropDown) { mSearchFieldDropDown = dropDown; }
    void addFilterDropDown(HVDropDownButton* dropDown) { mFilterDropDowns.append(dropDown); }
    void addCustomFilterLine(HVCustomFilterLine* line) { mCustomFilterLines.append(line); }

private:
    QWidget* makePage(QWidget* parent, const QPixmap& background);
    void addDropDownCriteria(FilterCriteriaList& filter) const;
    void addSearchCriteria(FilterCriteriaList& search) const;

    HVContainerBG* mPanel = nullptr;
    QWidget* mFilterPage = nullptr;
    QWidget* mOptionsPage = nullptr;
    QVBoxLayout* mLayout;
    QLineEdit* mSearchEdit = nullptr;
    HVDropDownButton* mSearchFieldDropDown = nullptr;
    CollectionData* mCollection = nullptr;
    QList<HVDropDownButton*> mFilterDropDowns;
    QList<HVCustomFilterLine*> mCustomFilterLines;
    bool mSearchActive = false;
    bool mDeckMode = false;
    bool mWantsFocus = false;
    bool mFilterPending = false;
    int mFilterTab = -1;
    int mOptionsTab = -1;
};
