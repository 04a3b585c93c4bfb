#pragma once

#include "client/kernel/vxgamedatasource.h"
#include "common/ui/hvscreen.h"

#include <QPointer>

#include <map>
#include <set>
#include <vector>

class QPushButton;

// The screen on which a match is watched and played. This holds what the
// board's data source asks of it: the Go button's states, the hand's cards
// and their targets as the match reports them, the selected element, and the
// signals of the player's fleet orders and played cards.
class VXGameScreen : public HVScreen
{
    Q_OBJECT

public:
    VXGameScreen(QWidget* parent, const char* name);

    void setGameDataSource(VXGameDataSource* dataSource);
    VXGameDataSource* getGameDataSource() const { return mDataSource; }

    // The Go button: enabled unless the viewer observes, disabled, or
    // "Exit" once the match is over.
    void enableGoButton();
    void disableGoButton();
    void showExitButton();
    QPushButton* getGoButton() const { return mGoButton; }

    // The card's target as the match set it; 0 for none.
    int getCardTarget(int cardID) const;
    // A property of a card in the hand changed: false when the hand shows
    // no card of the id.
    bool updateHandElement(int cardID, int key);
    bool isInHand(int cardID) const { return mHandCards.count(cardID) != 0; }
    // The lines from the selected hand card to its target.
    void updateTargetLines();
    int getSelectedElementID() const { return mSelectedElementID; }
    void setSelectedElementID(int elementID) { mSelectedElementID = elementID; }

public slots:
    void handleAddCardToHand(int cardID);
    void handleRemoveCardFromHand(int cardID);
    void handleSetCardTarget(int cardID, int targetID, bool flag);

signals:
    void waypointSet(int fleetID, int waypointID);
    void cardPlayed(int cardID, int targetID);
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isObserver() const;

    QPointer<VXGameDataSource> mDataSource;
    QPushButton* mGoButton = nullptr;
    std::set<int> mHandCards;
    std::map<int, int> mCardTargets;
    int mSelectedElementID = -1;
};
