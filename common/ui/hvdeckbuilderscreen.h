#pragma once

#include "common/account/serverqualifiedid.h"
#include "common/sort/filtercriteria.h"
#include "common/sort/sortcriteria.h"
#include "common/ui/hvfilterpanelscreen.h"

#include <QPointer>

class HVCanvasContainer;
class HVChatPanel;
class HVContainer;
class HVContainerBG;
class HVDeckBuilderController;
class HVFrameBox;
class HVTableContainer;
class QBoxLayout;
class QMenu;

// The deck builder: a collection panel and a deck panel, each with a table
// and a canvas page, the filter panel with the deck-file buttons, the
// magnified-card box and, for a general room, that room's chat. The screen
// owns the file and menu commands, the unsaved-changes questions and the
// view choices; its controller does the card work and writes the flags.
class HVDeckBuilderScreen : public HVFilterPanelScreen
{
    Q_OBJECT

public:
    HVDeckBuilderScreen(QWidget* parent, const char* name);

    void setController(HVDeckBuilderController* controller);
    HVDeckBuilderController* controller() const { return mController; }
    void setLobbyID(ServerQualifiedID lobbyId) { mLobbyID = lobbyId; }
    ServerQualifiedID lobbyID() const { return mLobbyID; }

    HVContainerBG* collectionPanel() const { return mCollectionPanel; }
    HVContainerBG* deckPanel() const { return mDeckPanel; }
    HVCanvasContainer* collectionCanvas() const { return mCollectionCanvas; }
    HVTableContainer* collectionTable() const { return mCollectionTable; }
    HVCanvasContainer* deckCanvas() const { return mDeckCanvas; }
    HVTableContainer* deckTable() const { return mDeckTable; }
    HVChatPanel* chatPanel() const { return mChatPanel; }
    HVFrameBox* chatFrame() const { return mChatFrame; }
    // The third pane of the splitter, null without one, and its holder.
    QWidget* thirdPane() const { return mThirdPane; }
    QWidget* thirdPaneHolder() const { return mThirdPaneHolder; }
    void setThirdPane(QWidget* pane, QWidget* holder);

    bool isDeckChanged() const { return mDeckModified; }
    void setDeckChanged(bool changed) { mDeckModified = changed; }
    bool isSecondFlagSet() const { return mReadOnlyDeck; }
    void setSecondFlag(bool flag) { mReadOnlyDeck = flag; }
    const QString& deckFileName() const { return mDeckPath; }
    void setDeckFileName(const QString& name) { mDeckPath = name; }
    bool isOnlineDeck() const { return mOnlineDeck; }
    // The screen's widgets take the layout.
    void setScreenLayout(QBoxLayout* layout);
    // Every online deck id of the deck store, in its order.
    QStringList onlineDeckNames() const;

    void buildScreen() override;
    void leaveScreen() override;
    int errorRecoveryAction() const override { return 0; }
    bool canLeave() override;
    bool historyEntry(ScreenHistoryEntry& entry) const override;
    void copyChatHistory(QTextEdit* chatText) override;
    void connectPrintButtons() override;
    HVDBCardDataSource* cardPoolDataSource() const override;
    // Drops go to the collection and deck views; the controller decides what
    // a completed drag moves.
    bool acceptDrop(int elementId, QObject* target, int extra, const QPoint& point, int* index) const override;

    virtual int defaultCardSize() const { return 2; }
    virtual float scaleForCardSize(int size) const;
    virtual void notImplemented(const QString& feature);
    // The file name of the open deck without folder and extension;
    // "Untitled" without one.
    virtual QString currentDeckID() const;
    virtual void createController();
    virtual void createFilterPanel();
    // An empty hook of two arguments, which nothing calls, is left out.

public slots:
    void markDeckAsModified() { mDeckModified = true; }
    virtual void openDeck();
    // False when nothing was written: refused, cancelled or failed.
    virtual bool saveDeck();
    void collectionTabChanged(int tab);
    void deckTabChanged(int tab);
    void filterPerformed(FilterCriteriaList& preSearch, FilterCriteriaList& filter, SortCriteriaList& sort,
                         FilterCriteriaList& search);
    void updateMOZFromCollection(int elementId);
    void updateMOZFromDeck(int elementId);
    void createDeckContextMenu(int elementId, const QPoint& point);
    void createDefaultDeckContextMenu(const QPoint& point);
    void createCollectionContextMenu(int elementId, const QPoint& point);
    virtual void createNewDeck();
    virtual bool saveAsDeck();
    virtual void openCollection();
    virtual void deleteDeck();
    void emailDeck() override;
    virtual void validateDeck();
    virtual void importExportDeck();
    virtual void doTestDraw();
    virtual void doDeckStatistics();
    virtual void openOnlineDeck();
    virtual void saveOnlineDeck();
    void performOpenOnlineDeck(const QString& name);
    void performSaveOnlineDeck(const QString& name);
    void performDeleteOnlineDeck(const QString& name);
    void updateDeckTabTitle(int tab);
    void updateDeckTabTitles();
    void performOpenDeck(const QString& path);
    void clearDeck();
    // False when the deck could not be made or written.
    bool performSaveDeckToPath(const QString& path);
    void respondToDrag(int elementId, HVContainer* from, HVContainer* to, int index, const QPoint& point,
                       int buttonState);
    void collectionToggleWidgetPressed(int page);
    void deckToggleWidgetPressed(int page);
    void doPrintDeck();
    void clearCurrentDeckContainer();

signals:
    void updateMOZ(int archetypeId);

protected:
    // Everything of the build after the deck printer: controller, filter
    // panel, both sides, the chat of a general room, history and entries.
    void buildDeckBuilder();
    // False when the user cancels, or answers "Yes" and the save fails.
    bool askToSaveDeckChanges(const QString& question);
    void buildCollectionSide(float scale);
    void buildDeckSide(float scale);
    // The panel with its table (page 0) and canvas (page 1), the page of
    // the setting shown.
    void buildSide(HVContainerBG* panel, HVTableContainer* table, HVCanvasContainer* canvas, float scale,
                   const char* pageSetting);
    void connectSideViews(HVTableContainer* table, HVCanvasContainer* canvas);
    void runMenu(QMenu* menu, const QPoint& point);
    // A deck of the deck side's cards under the id; null when the controller
    // makes none. Owned by the caller.
    Deck* makeDeck(const QString& deckId);
    void showOnlineDeckDialog(bool save);
    // Runs the command under the wait cursor unless a window of the name is
    // open already.
    void runUnlessOpen(const char* windowName, void (HVDeckBuilderController::*command)());

    // The file a later Save writes to.
    void setDeckPath(const QString& path) { mDeckPath = path; }

    bool mShowOpenErrors = true;

private:
    HVDeckBuilderController* mController = nullptr;
    HVFrameBox* mChatFrame = nullptr;
    HVChatPanel* mChatPanel = nullptr;
    HVContainerBG* mCollectionPanel;
    HVCanvasContainer* mCollectionCanvas;
    HVTableContainer* mCollectionTable;
    bool mTabChangePending = false;
    HVContainerBG* mDeckPanel;
    HVCanvasContainer* mDeckCanvas;
    HVTableContainer* mDeckTable;
    bool mDeckModified = false;
    bool mReadOnlyDeck = false;
    QString mDeckPath;
    bool mOnlineDeck = false;
    ServerQualifiedID mLobbyID = 0;
    QWidget* mThirdPane = nullptr;
    QWidget* mThirdPaneHolder = nullptr;
    QPointer<QMenu> mMenu;
};
