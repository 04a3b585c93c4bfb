#pragma once

#include "common/property/instanceid.h"
#include "common/sort/filtercriteria.h"
#include "common/sort/sortcriteria.h"
#include "common/ui/hvfilterpanelscreen.h"

#include "common/widgets/hvpopupmenu.h"

#include <QPointer>

class HVBinderCanvasContainer;
class HVCMCardDataSource;
class HVContainerBG;
class HVMozPanel;
class HVTableContainer;

// The player's collection: a binder page and a table page in one titled
// panel with an "Offline" and an "Online" tab, the magnified card above the
// filter panel, and menus that change owned and wanted counts, mark cards
// for trade, fill a column and open sealed products.
class HVCollectionManagerScreen : public HVFilterPanelScreen
{
    Q_OBJECT

public:
    // The menu entries of the collection.
    enum MenuID {
        kSaveItem = 0,
        kMarkOverFourItem = 1,
        kMarkAllItem = 2,
        kMarkNoneItem = 3,
        kOpenItems = 1000,
        kFillUpItems = 3000,
        kFillDownItems = 4000,
    };

    HVCollectionManagerScreen(QWidget* parent, const char* name);

    void buildScreen() override;
    int errorRecoveryAction() const override { return 0; }
    bool canLeave() override;
    bool historyEntry(ScreenHistoryEntry& entry) const override;
    HVDBCardDataSource* cardPoolDataSource() const override;

    virtual void layoutScreen();
    virtual void setupCollectionPanel() {}
    virtual HVBinderCanvasContainer* createBinderContainer();
    virtual void createFilterPanel() = 0;
    virtual void createDataSources();
    virtual void createCollectionTabs();
    virtual void setupMozDataSource(HVCMCardDataSource* source) {}
    virtual void updateBinderGrid();

    HVContainerBG* collectionPanel() const { return mCollectionPanel; }
    HVBinderCanvasContainer* binderContainer() const { return mBinderContainer; }
    HVTableContainer* tableContainer() const { return mTableContainer; }
    HVCMCardDataSource* onlineDataSource() const { return mOnlineDataSource; }
    HVCMCardDataSource* offlineDataSource() const { return mOfflineDataSource; }
    HVCMCardDataSource* currentDataSource() const { return mCurrentDataSource; }
    int offlineTab() const { return mOfflineTab; }
    int onlineTab() const { return mOnlineTab; }
    bool isCollectionModified() const { return mCollectionModified; }
    HVMozPanel* mozPanel() const { return mMozPanel; }
    // The open element menu, while it runs.
    HVPopupMenu* contextMenu() const { return mMenu; }

    // The current source's counts of the archetype: owned, wanted and their
    // differences; 0 without an item.
    int quantityFor(int archetypeId, int key) const;
    // Owned (4039) or wanted (4086); marks the collection modified.
    void setQuantity(int archetypeId, int key, int value);

public slots:
    void collectionTabChanged(int tab);
    void filterPerformed(FilterCriteriaList& preSearch, FilterCriteriaList& filter, SortCriteriaList& sort,
                         FilterCriteriaList& search);
    void updateMOZFromCollection(int elementId);
    void createCollectionContextMenu(int elementId, const QPoint& point);
    void createCollectionContextMenu(int elementId, const QPoint& point, int column);
    void createDefaultContextMenu(const QPoint& point);
    void respondToCollectionPopup(int id, int elementId);
    void handleButtonClicked(int elementId, int button);
    void handleElementExecuted(int elementId);
    void handleAddInstances(const InstanceIDList& instances);
    void handleRemoveInstances(const InstanceIDList& instances);
    void createNewCollection();
    void deleteCollection();
    void importExportCollection();
    bool saveCollection();
    void saveAsCollection();
    void openCollection();
    void validateDeck();
    void toggleWidgetPressed(int page);
    virtual void handleSummaryTextChanged(const QString& text);
    void handleElementValueChanged(int elementId, int key);
    virtual void handleCompactModeChange();

signals:
    void updateMOZ(int archetypeId);

protected:
    void notImplemented(const QString& feature);
    void showFailure(const QString& text);
    bool onlineShown() const { return mCurrentTab == mOnlineTab; }
    bool loggedIn() const;
    // Shows the source on both pages and lays the visible one out.
    void showSource(HVCMCardDataSource* source);
    // The entries every menu ends with.
    void addCollectionEntries(HVPopupMenu* menu);
    void runMenu(HVPopupMenu* menu, const QPoint& point, int elementId);
    void markForTrade(int id);
    void fill(int key, int elementId, bool upward);
    void openInstances(int archetypeId, int count);
    void buildMozBox();
    void connectViews();

    HVContainerBG* mCollectionPanel = nullptr;
    HVBinderCanvasContainer* mBinderContainer = nullptr;
    HVTableContainer* mTableContainer = nullptr;
    HVCMCardDataSource* mOnlineDataSource = nullptr;
    HVCMCardDataSource* mOfflineDataSource = nullptr;
    HVCMCardDataSource* mCurrentDataSource = nullptr;
    int mOfflineTab = -1;
    int mOnlineTab = -1;
    int mCurrentTab = -1;
    bool mTabChangePending = false;
    bool mCollectionModified = false;
    QString mCollectionPath;
    HVMozPanel* mMozPanel = nullptr;
    HVCMCardDataSource* mMozDataSource = nullptr;

private:
    QPointer<HVPopupMenu> mMenu;
};
