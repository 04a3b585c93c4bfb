#pragma once

#include "client/kernel/vxtechtracker.h"
#include "common/kernel/hvdeckbuildercontroller.h"
#include "common/widgets/hvdropdownbutton.h"

#include <QPointer>

// The game's deck builder: the player's own collection and one deck, a bar
// on the deck panel with the deck's race, Open and Save and the tech tracker;
// the deck keeps its race when saved and shows it when opened.
class VXDeckBuilderController : public HVDeckBuilderController
{
    Q_OBJECT

public:
    VXDeckBuilderController(QObject* parent, const char* name);

    void setupEntries() override;
    // No tab bar; the small title plate with "Collection" or "Deck".
    void prepareContainer(HVContainerBG* panel) override;
    void configureDataSource(HVDBCardDataSource* source) override;
    void buildLayout() override;
    void connectSignals() override;
    void setBackground(HVCanvasContainer* container) override;
    Deck* createDeck() override;
    void fillDeck(Deck* deck) override;
    void loadDeck(Deck* deck) override;
    void resetDeckOptions() override;
    void showDeckValidation() override;
    void showTestDraw() override;
    QString controllerText(const char* text) const override;
    HVEmailDeckDialog* createEmailDeckDialog(QWidget* parent) override;
    HVDeckStatistics* createDeckStatistics(QWidget* parent) override;
    HVDBCardDataSource* createCardDataSource(HVDeckBuilderScreen* screen) override;
    void entryAdded(HVDeckBuilderEntry* entry) override;
    void configureInfoDataSource(HVDBCardDataSource* source) override;
    // The title with the card count, then the tech tracker.
    void refreshDeckTitle() override;
    // Whether the bar carries Open and Save.
    virtual bool hasDeckFileButtons() const { return true; }

    HVDropDownButton* raceDropDown() const { return mRaceDropDown; }
    VXTechTracker* techTracker() const { return mTechTracker; }

public slots:
    void updateDeckContainerTitle() override;

protected:
    // The collection entry the builder draws from.
    virtual void addOwnCollection();

private:
    void dressChatPanel();
    void buildButtonBar();
    void selectRace(int race);

    QPointer<HVDropDownButton> mRaceDropDown;
    QPointer<VXTechTracker> mTechTracker;
};
