#pragma once

#include "common/kernel/hvdeckbuilderentry.h"
#include "common/sort/filtercriteria.h"
#include "common/sort/sortcriteria.h"

#include <QObject>
#include <QPointer>
#include <QSplitter>
#include <QString>

#include <memory>
#include <vector>

class Deck;
class HVCanvasContainer;
class HVCardRep;
class HVContainer;
class HVContainerBG;
class HVDBCardDataSource;
class HVDeckBuilderScreen;
class HVDeckStatistics;
class HVEmailDeckDialog;
class HVTableContainer;
class QMenu;
class QWidget;


// The logic behind the deck builder screen: the collections the player can
// build from and the decks being built, each shown by a database card data
// source; cards move between the current collection (quantity mode, its
// count the copies still available) and the current deck (copy mode, further
// copies under the first) one copy at a time, so a deck and its collection
// always sum to the copies owned. It keeps the panel and tab titles and the
// splitter's proportions in the settings.
class HVDeckBuilderController : public QObject
{
    Q_OBJECT

public:
    HVDeckBuilderController(QObject* parent, const char* name);
    ~HVDeckBuilderController() override;

    void setScreen(HVDeckBuilderScreen* screen) { mScreen = screen; }
    HVDeckBuilderScreen* screen() const { return mScreen; }

    // "Offline", "Online" and "Draw Deck (%1)".
    virtual void setupEntries();
    // Gives the panel a tab bar.
    virtual void prepareContainer(HVContainerBG* panel);
    virtual void configureDataSource(HVDBCardDataSource* source) {}
    // A horizontal box: the left column, then the splitter of the collection
    // and deck panels (and the third pane).
    virtual void buildLayout();
    virtual void connectSignals();
    virtual void setBackground(HVCanvasContainer* container);
    virtual QSplitter* getSplitter() const { return mSplitter; }
    virtual HVDBCardDataSource* currentCollectionSource() const;
    HVDBCardDataSource* currentDeckSource() const;
    HVDeckBuilderEntry* currentCollectionEntry() const { return mCurrentCollection; }
    // The deck hooks of the game's controller: a new deck (owned by the
    // caller; none here), filling it with the deck side's cards, and showing
    // a deck that was opened.
    virtual Deck* createDeck() { return nullptr; }
    virtual void fillDeck(Deck* deck) {}
    virtual void loadDeck(Deck* deck) {}
    virtual bool hasDeckCards() const;
    // The screen's new, e-mail, validation, statistics and test-draw
    // commands; the game's controller shows what they need.
    virtual void resetDeckOptions() {}
    // Opens the e-mail dialog ("emailDeck") over the screen.
    virtual void showEmailDeckDialog();
    virtual void showDeckValidation() {}
    // Opens the statistics of the deck's cards in the window
    // "deckStatistics"; an empty deck gets an error box instead.
    virtual void showDeckStatistics();
    // The controller's text through the translator, under its class's
    // context.
    virtual QString controllerText(const char* text) const;
    virtual void showTestDraw() {}
    // True, after the debug line "Already open", when the screen holds a
    // window of the name: each of the dialogs above opens once at a time.
    bool isAlreadyOpen(const char* windowName) const;
    // The menus, owned by the caller; null when an entry they need is missing.
    virtual QMenu* deckPopup(int elementId);
    virtual QMenu* collectionPopup(int elementId);
    virtual QMenu* clearDeckPopup();
    virtual void setDeckTitle(const QString& name, bool online);
    virtual HVDBCardDataSource* createCardDataSource(HVDeckBuilderScreen* screen);
    // The dialog and the page that the e-mail and statistics commands
    // open; the game's controller makes its own.
    virtual HVEmailDeckDialog* createEmailDeckDialog(QWidget* parent);
    virtual HVDeckStatistics* createDeckStatistics(QWidget* parent);
    // The screen's lobby exists and is a general room (type 1).
    virtual bool isInGeneralRoom() const;
    virtual void entryAdded(HVDeckBuilderEntry* entry) {}
    // The magnified-card panel's source, before the panel gets it.
    virtual void configureInfoDataSource(HVDBCardDataSource* source) {}
    virtual void refreshDeckTitle() { updateDeckContainerTitle(); }
    virtual void refreshCollectionTitle() { updateCollectionContainerTitle(); }

    int addCollectionEntry(const QString& title, int kind, const QString& collectionId);
    int addDeckEntry(const QString& title, int kind);
    bool selectCollection(int tab);
    bool selectDeck(int tab);
    void releaseCollections();
    bool isOnlineCollectionSelected() const;
    // Both stop at the first copy missing and answer whether all moved.
    bool moveToDeck(int elementId, int count);
    bool moveToCollection(int elementId, int count);
    void clearDeckEntry(HVDeckBuilderEntry* entry);
    const std::vector<HVDeckBuilderEntry*>& deckEntries() const { return mDeckEntries; }
    const std::vector<HVDeckBuilderEntry*>& collectionEntries() const { return mCollectionEntries; }
    const QString& deckTitle() const { return mDeckTitle; }

public slots:
    virtual void respondToDeckPopup(int id);
    virtual void respondToCollectionPopup(int id);
    virtual void updateDeckContainerTitle();
    virtual void updateCollectionContainerTitle() {}
    void filterPerformed(FilterCriteriaList& preSearch, FilterCriteriaList& filter, SortCriteriaList& sort,
                         FilterCriteriaList& search);
    void updateMOZFromCollection(int elementId);
    void updateMOZFromDeck(int elementId);
    void respondToDrag(int elementId, HVContainer* from, HVContainer* to, int target, const QPoint& point,
                       int buttonState);
    void clearDeck();
    void clearCurrentDeckContainer();
    // Adds the cards to the deck; a card the collection lacks shows masked.
    void performOpenDeckHelper(const std::vector<int>& archetypeIds, HVDBCardDataSource* deckSource,
                               bool takeFromCollection);
    void handleMoveCardToDeck(int elementId);
    void handleMoveCardToCollection(int elementId);
    void storeSplitter();
    void setSplitter();
    void updateDeckTabTitle(int tab);
    void updateDeckTabTitles();

signals:
    void updateMOZ(int archetypeId);

private:
    HVDeckBuilderEntry* newEntry(const QString& title, int kind);
    // The deck's first copy of the card standing for the entry.
    static HVCardRep* firstCopy(HVCardRep* rep);
    static int copiesInDeck(HVCardRep* first);
    void afterMove();
    // The end of a move of count copies of which the given number moved:
    // whether every copy moved.
    bool finishMove(int moved, int count);
    // At its size, over the middle of the screen.
    void showCentred(QWidget* dialog);
    QMenu* newMenu(const char* name);
    // The magnified-card box at the top of the filter panel.
    void buildMozBox();
    int splitterLength(int panes) const;
    // Makes the entry of the tab the current one and shows its source; false
    // when no entry of the tab has one.
    static bool selectEntry(const std::vector<HVDeckBuilderEntry*>& entries, int tab, HVDeckBuilderEntry*& current,
                            HVCanvasContainer* canvas, HVTableContainer* table);
    static void showTab(HVContainerBG* panel, int tab);
    static void showSource(HVDBCardDataSource* source, HVCanvasContainer* canvas, HVTableContainer* table);

    HVDeckBuilderScreen* mScreen = nullptr;
    QPointer<QSplitter> mSplitter;
    std::vector<HVDeckBuilderEntry*> mCollectionEntries;
    HVDeckBuilderEntry* mCurrentCollection = nullptr;
    std::vector<HVDeckBuilderEntry*> mDeckEntries;
    HVDeckBuilderEntry* mCurrentDeck = nullptr;
    int mPopupElement = 0;
    QString mDeckTitle;
    bool mSplitterRestored = false;
};
