#pragma once

#include "common/sort/filtercriteria.h"
#include "common/sort/sortcriteria.h"

#include <QWidget>

class CollectionData;
class HVContainerBG;
class HVPushButton;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;

// The left-hand panel of the collection, deck-builder and trade screens: a
// tabbed panel with the page "Filters && Search", whose controls a subclass
// builds, and "Save && Options", a grid of file, print and deck buttons that
// only emit signals. Every filter run emits the collected criteria in one
// signal, which the owning screen hands to the source it shows.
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

    virtual void build();

public slots:
    virtual void resetFilterState();
    void performFilter();
    // Schedules one filter run for the current pass of the event loop.
    void filterStateUpdated();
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
    void setSearchEdit(QLineEdit* edit) { mSearchEdit = edit; }

private:
    QWidget* makePage(QWidget* parent);

    HVContainerBG* mPanel = nullptr;
    QWidget* mFilterPage = nullptr;
    QWidget* mOptionsPage = nullptr;
    QVBoxLayout* mLayout;
    QLineEdit* mSearchEdit = nullptr;
    CollectionData* mCollection = nullptr;
    bool mDeckMode = false;
    bool mWantsFocus = false;
    bool mFilterPending = false;
    int mFilterTab = -1;
    int mOptionsTab = -1;
};
