#pragma once

#include "common/ui/hvdeckbuilderscreen.h"

class DisplayAction;
class HVPushButton;
class HVTimerBar;

// The deck builder of a limited tournament: the deck is built from the
// tournament's pool, saved under the tournament's deck file after the check
// of its format, sent to the tournament and reported ready. File commands
// are refused; the tournament's clock runs in a bar above the collection.
class HVLimitedDeckBuilderScreen : public HVDeckBuilderScreen
{
    Q_OBJECT

public:
    HVLimitedDeckBuilderScreen(QWidget* parent, const char* name);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void buildScreen() override;
    bool historyEntry(ScreenHistoryEntry& entry) const override { return false; }
    void notImplemented(const QString& feature) override;
    // "t" and the tournament id.
    QString currentDeckID() const override;
    // The tournament's deck file, opened silently.
    void openTournamentDeck();
    HVPushButton* readyButton() const { return mReadyButton; }
    HVTimerBar* timerBar() const { return mTimerBar; }

public slots:
    void readyButtonPressed();
    void createNewDeck() override;
    void openDeck() override;
    void openCollection() override;
    // Checks, writes and sends the deck; false when any of it failed.
    bool saveDeck() override;
    bool saveAsDeck() override;
    void deleteDeck() override;
    void importExportDeck() override;
    void openOnlineDeck() override;
    void saveOnlineDeck() override;

private:
    void buildBar();
    // The deck's check against the play format; an illegal deck's findings
    // stay open in the "Validation" dialog.
    bool checkDeck(Deck* deck, int playFormat);
    int tournamentPlayFormat() const;
    // True for the tournament's own actions, which end here; a wrongly
    // shaped one is dropped.
    bool handleAction(const DisplayAction& action);

    HVTimerBar* mTimerBar = nullptr;
    HVPushButton* mReadyButton = nullptr;
};
