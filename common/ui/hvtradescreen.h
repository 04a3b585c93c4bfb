#pragma once

#include "common/all/valuedata.h"
#include "common/property/instanceid.h"
#include "common/sort/filtercriteria.h"
#include "common/sort/sortcriteria.h"
#include "common/ui/hvfilterpanelscreen.h"
#include "common/widgets/hvpopupmenu.h"

#include <QPointer>

#include <map>

class DisplayAction;
class HVBinderCanvasContainer;
class HVCanvasContainer;
class HVCardDataSource;
class HVChatPanel;
class HVContainer;
class HVContainerBG;
class HVFrameBox;
class HVMozPanel;
class HVPushButton;
class HVTableContainer;
class HVTradeCardDataSource;
class QBoxLayout;

// The screen of one trade session between the local player and a partner:
// the filter panel with the magnified card, the trade box with both offers
// ("You get" is what the partner gives, "They get" what the local player
// gives) and the acceptance buttons, the two collections in a binder or a
// table under the tabs "Your" and "Their", and the session's chat. Every
// gesture becomes a trade command for the service; the offers change only
// when the service's trade display actions come back, except that "Clear"
// empties the local offer at once.
class HVTradeScreen : public HVFilterPanelScreen
{
    Q_OBJECT

public:
    // Display actions of a trade session.
    enum ActionType {
        kAddCardAction = 36,
        kRemoveCardAction = 37,
        kAcceptAction = 38,
        kEndSessionAction = 39,
        kClearAction = 40,
        kFinalAcceptAction = 41,
        kSetupFinalAcceptAction = 42,
        kClearAcceptStateAction = 43,
        kChangeSessionAction = 53,
        kReloadCollectionAction = 54,
        kLockAction = 55,
    };
    // Menu ids: adding 1 to 5 copies, removing 1 to 5 (the id less 1000).
    static constexpr int kAddItems = 0;
    static constexpr int kRemoveItems = 1000;
    static constexpr int kMenuCap = 5;
    static constexpr int kExitItem = 1;

    HVTradeScreen(QWidget* parent, const char* name, int chatLobbyId);
    // Leaves the chat, ends the session with the service and lets the trade
    // collections go.
    ~HVTradeScreen() override;

    void setTradeSessionID(int sessionId);
    void setPartnerID(int accountId) { mPartnerID = accountId; }
    void setFounderID(int accountId) { mFounderID = accountId; }
    // Per account: may that player give cards away.
    void setTradeRights(const std::map<int, bool>& rights) { mTradeRights = rights; }

    int tradeSessionID() const { return mTradeSessionID; }
    int partnerID() const { return mPartnerID; }
    int founderID() const { return mFounderID; }
    bool isLocked() const { return mLocked; }
    // True unless the rights say no for the account.
    bool mayTradeAway(int accountId) const;
    // Asks the service to move that many of the owner's instances of the
    // archetype into the trade, or out of it; nothing while locked, nothing
    // beyond what the owner has to give.
    void addCardsToTrade(int archetypeId, int count, int ownerId);
    void removeCardsFromTrade(int archetypeId, int count, int ownerId);
    void showNotWhileTrading(const QString& activity);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void buildScreen() override;
    int errorRecoveryAction() const override { return 1; }
    // Asks whether to abandon the session; only "Yes" leaves.
    bool canLeave() override;
    void connectPrintButtons() override;
    HVDBCardDataSource* cardPoolDataSource() const override;

    virtual void buildLayout();
    virtual void setupCollectionPanel();
    virtual HVBinderCanvasContainer* createBinderContainer();
    virtual void createFilterPanel() = 0;
    virtual void createTradeDataSources();
    virtual void adjustTradeContainers() {}
    virtual void setupCollectionTabs();
    virtual void setupMozDataSource(HVCardDataSource* source) {}
    virtual void setupTradeDataSource(HVCardDataSource* source) {}
    virtual void styleTradeButton(HVPushButton* button);
    virtual void updateBinderGrid();

    HVContainerBG* collectionPanel() const { return mCollectionPanel; }
    HVContainerBG* tradeBox() const { return mTradeBox; }
    HVBinderCanvasContainer* binderContainer() const { return mBinderContainer; }
    HVTableContainer* tableContainer() const { return mTableContainer; }
    HVCanvasContainer* youGetContainer() const { return mYouGetContainer; }
    HVCanvasContainer* theyGetContainer() const { return mTheyGetContainer; }
    HVTradeCardDataSource* yourDataSource() const { return mYourDataSource; }
    HVTradeCardDataSource* theirDataSource() const { return mTheirDataSource; }
    HVTradeCardDataSource* youGetDataSource() const { return mYouGetDataSource; }
    HVTradeCardDataSource* theyGetDataSource() const { return mTheyGetDataSource; }
    HVTradeCardDataSource* currentDataSource() const { return mCurrentDataSource; }
    HVPushButton* partnerStatusButton() const { return mPartnerStatusButton; }
    HVPushButton* acceptButton() const { return mAcceptButton; }
    HVChatPanel* chatPanel() const { return mChatPanel; }
    HVFrameBox* chatFrame() const { return mChatFrame; }
    // The drop box's page of the two offers and their buttons.
    QWidget* tradeBoxInterior() const { return mTradeBoxInterior; }
    int yourTabID() const { return mYourTabID; }
    int theirTabID() const { return mTheirTabID; }
    // The open context menu, while it runs.
    HVPopupMenu* contextMenu() const { return mMenu; }

public slots:
    void collectionTabChanged(int tab);
    void filterPerformed(FilterCriteriaList& preSearch, FilterCriteriaList& filter, SortCriteriaList& sort,
                         FilterCriteriaList& search);
    void updateMOZFromCollection(int elementId);
    void updateMOZFromYouGetContainer(int elementId);
    void updateMOZFromTheyGetContainer(int elementId);
    void createCollectionContextMenu(int elementId, const QPoint& point);
    void createYouGetContextMenu(int elementId, const QPoint& point);
    void createTheyGetContextMenu(int elementId, const QPoint& point);
    void respondToCollectionPopup(int id, int elementId);
    void respondToYouGetPopup(int id, int elementId);
    void respondToTheyGetPopup(int id, int elementId);
    void handleButtonClicked(int elementId, int button);
    void handleElementExecuted(int elementId);
    void handleYouGetElementExecuted(int elementId);
    void handleTheyGetElementExecuted(int elementId);
    void handleDragCompletion(int elementId, HVContainer* source, HVContainer* target, int index,
                              const QPoint& globalPoint, int buttonState);
    void handleAddInstances(const InstanceIDList& instances);
    void handleRemoveInstances(const InstanceIDList& instances);
    void createNewCollection();
    void saveCollection();
    void saveAsCollection();
    void openCollection();
    void deleteCollection();
    void validateDeck();
    void importExportCollection();
    void clearTheyGetContainer();
    void toggleAcceptTheyGetContainer(bool accepted);
    void clearTradeContainers(HVTradeCardDataSource* from, HVTradeCardDataSource* to);
    bool handleAddCardToTrade(const DisplayAction* action);
    bool handleRemoveCardFromTrade(const DisplayAction* action);
    bool handleAcceptTrade(const DisplayAction* action);
    bool handleClearTrade(const DisplayAction* action);
    bool handleSetupFinalTradeAccept(const DisplayAction* action);
    bool handleFinalAcceptTrade(const DisplayAction* action);
    bool handleEndTradeSession(const DisplayAction* action);
    bool handleChangeTradeSession(const DisplayAction* action);
    bool handleLockTrade(const DisplayAction* action);
    bool handleClearAcceptState(const DisplayAction* action);
    bool handleReloadCollection(const DisplayAction* action);
    void cancelFinalAccept();
    void acceptFinalAccept();
    void toggleWidgetPressed(int page);
    void respondToDelivery(const InstanceIDList& instances);
    void defaultRequestedContextMenu(const QPoint& point);
    void handleReturnToLobby();
    virtual void handleCompactModeChange();

signals:
    void updateMOZ(int archetypeId);
    void closeFinalAccept();

private:
    // The arguments the handler of the action reads have the right types.
    static bool isWellShaped(const DisplayAction& action);
    bool dispatchDisplayAction(const DisplayAction& action);
    bool isForThisSession(const DisplayAction& action) const;
    int localAccountID() const { return mAccountID; }
    // The owner of a card of the collection shown.
    int shownCollectionOwner() const;
    int archetypeOf(HVTradeCardDataSource* source, int elementId) const;
    // How many of the archetype the collection may give: its cards, less
    // the wanted copies of the local player's own collection.
    int addableCount(HVTradeCardDataSource* collection, int archetypeId, bool lessDesired) const;
    static int countOf(HVTradeCardDataSource* source, int archetypeId);
    // One instance from a source into a target, in the views and the lists.
    static void moveInstance(HVTradeCardDataSource* from, HVTradeCardDataSource* to, const InstanceID& instance);
    void buildMozBox();
    HVCanvasContainer* buildOfferBox(QBoxLayout* layout, const char* boxName, const QString& title,
                                     const char* containerName, HVTradeCardDataSource* source);
    void buildTradeBox();
    void buildCollectionPanel();
    void buildChat();
    void connectViews();
    void showFinalAccept(const IntegerList& youGet, const IntegerList& theyGet);
    // Fills the menu with up to five remove items and add items, in the
    // order given, a separator between the two groups.
    static void fillCountItems(HVPopupMenu* menu, int firstCount, int firstBase, int secondCount, int secondBase);
    // Runs the menu at the point; a chosen item goes with the element to
    // the response.
    void runMenu(HVPopupMenu* menu, const QPoint& point, int elementId, void (HVTradeScreen::*respond)(int, int));
    // Adds (ids 1 to 5) or removes (1001 to 1005) copies of the element's
    // card of the source for the owner.
    void respondWithCounts(int id, HVTradeCardDataSource* source, int elementId, int ownerId);
    void respondToExitPopup(int id, int elementId);
    void sendEndOfSession();

    HVContainerBG* mCollectionPanel = nullptr;
    HVBinderCanvasContainer* mBinderContainer = nullptr;
    HVTableContainer* mTableContainer = nullptr;
    HVTradeCardDataSource* mYourDataSource = nullptr;
    HVTradeCardDataSource* mTheirDataSource = nullptr;
    HVTradeCardDataSource* mCurrentDataSource = nullptr;
    int mTheirTabID = -1;
    int mYourTabID = -1;
    int mCurrentTabID = -1;
    std::map<int, bool> mTradeRights;
    HVMozPanel* mMozPanel = nullptr;
    HVDBCardDataSource* mMozDataSource = nullptr;
    HVContainerBG* mTradeBox = nullptr;
    QWidget* mTradeBoxInterior = nullptr;
    HVTradeCardDataSource* mYouGetDataSource = nullptr;
    HVCanvasContainer* mYouGetContainer = nullptr;
    HVTradeCardDataSource* mTheyGetDataSource = nullptr;
    HVCanvasContainer* mTheyGetContainer = nullptr;
    HVPushButton* mPartnerStatusButton = nullptr;
    HVPushButton* mAcceptButton = nullptr;
    HVFrameBox* mChatFrame = nullptr;
    HVChatPanel* mChatPanel = nullptr;
    int mTradeSessionID = -1;
    int mChatLobbyID = -1;
    int mAccountID = 0;
    int mPartnerID = -1;
    int mFounderID = 0;
    bool mLocked = false;
    QPointer<HVPopupMenu> mMenu;
};
