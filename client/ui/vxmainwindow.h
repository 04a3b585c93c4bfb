#pragma once

#include "common/ui/hvmainwindow.h"

#include <QString>

class HVTradeScreen;
class VXCreatePracticeGameDialog;
class QKeyEvent;

// The game's top-level window: the screen navigator over the platform's
// window, the title, the function keys, the message of the day and the chat
// line that announces the end of a game.
class VXMainWindow : public HVMainWindow
{
    Q_OBJECT

public:
    // The change-screen ids the navigator builds a screen for; every other
    // id keeps the current screen.
    enum ScreenID {
        kMenuScreen = 1,
        kMapScreen = 2,
        kLobbyScreen = 3,
        kCollectionScreen = 4,
        kDeckBuilderScreen = 5,
        kTradeScreen = 6,
        kDraftScreen = 7,
        kTournamentDraftScreen = 8,
        kLimitedDeckBuilderScreen = 9,
        kLogoutToLogin = 11,
        kGameScreen = 12,
        kExitScreen = 15,
    };
    // The end-of-game statistics.
    static constexpr int kGameEndStatsAction = 20080;
    // The lobby whose results are announced without races or victory kinds.
    static constexpr int kTournamentGroup = 5;
    static constexpr int kGeneralLobby = 1;

    VXMainWindow(QWidget* parent, const char* name, bool fullScreen);

    // Asks the next map screen to reopen the dialog last chosen there; every
    // navigator call clears it.
    void setReturnToCampaigns(bool returnToCampaigns) { mReturnToCampaigns = returnToCampaigns; }
    bool returnsToCampaigns() const { return mReturnToCampaigns; }
    const QString& getMotd() const { return mMotd; }

    // The chat line of an end-of-game statistics action, inside "<info>"
    // tags; the typed reads of its arguments throw on a wrong type.
    static QString gameResultLine(const DisplayAction& action);

    QString windowTitleText() const override;
    void prepareErrorDialog(HVGenericDialog* dialog) override;
    // Kind 1 is stored as the message of the day; the platform shows others.
    void showMOTD(const DisplayAction& action) override;
    // The screen navigator.
    void showScreen(HVChangeScreenEvent* event) override;

    // The dialogs and the profile of the game.
    static constexpr int kProfileWidth = 400;
    // The name after the military rank of the rating and, from the first
    // diplomatic threshold on, " the " and the score's title.
    static QString composePlayerTitle(const QString& name, int rating, int score);
    QString userInfoName(const Account& account, const PropertySet& profile) const override;
    int userInfoWidth() const override { return kProfileWidth; }
    static constexpr int kPreferencesWidth = 700;
    static constexpr int kPreferencesHeight = 420;
    // The lobby whose matches a guest would join; no join dialog exists for
    // it.
    static constexpr int kGuestLobby = 6;
    HVCreateGameDialog* createCreateGameDialog(QWidget* parent, const char* name) override;
    // A guest, or the guest lobby, has no join dialog: an error box tells so
    // and the answer is null.
    HVCreateGameDialog* createJoinDialog(QWidget* parent, const char* name, int groupId) override;
    HVPreferencesDialog* createPreferencesDialog() override;
    // The game's "Game Launch" dialog of the match, named "matchDialog".
    HVMatchDialog* createMatchDialog(int groupId) override;
    HVNavTabBar* createNavTabBar(QWidget* parent) override;
    HVDeckPrinter* createDeckPrinter(HVScreen* screen) override;
    // The game's delivery window, kept in the platform's guarded pointer.
    void showDeliveryWindow() override;
    // The practice-game dialog the hub opens.
    static VXCreatePracticeGameDialog* createPracticeGameDialog(QWidget* parent, const char* name);

signals:
    void motdUpdated(const QString& motd);

protected:
    // F1 to F3 are taken and do nothing, F4 minimizes; other keys go on.
    void keyPressEvent(QKeyEvent* event) override;
    bool handleDisplayAction(const DisplayAction& action) override;

private:
    // The screen an id builds for the event's argument, constructed with the
    // window as parent, while the old screen is taken out of the window;
    // null for an id that keeps the old screen.
    HVScreen* createScreen(int id, int argument, HVScreen* old);
    // The deck builder of the lobby, or during a limited tournament that
    // the player does not only watch the tournament's pool builder; null
    // when the tournament's lobby has no type.
    HVScreen* createDeckBuilderScreen(int lobbyId, HVScreen* old);
    HVScreen* createLimitedDeckBuilderScreen(int lobbyId, HVScreen* old);
    // An old screen that is a game screen leaves its game's group.
    static void leaveGameGroup(HVScreen* old);
    // The trade session of the trade lobby, as the lobby recorded it.
    void prepareTradeScreen(HVTradeScreen* screen, int tradeLobby) const;
    // The hub and lobby screens of the online client. A refused lobby (a
    // guest outside the guest lobby, a tournament, a league) builds none.
    HVScreen* createMapScreen();
    HVScreen* createLobbyScreen(int lobbyId);
    // Stops the tournament, forgets the general lobby and disconnects.
    void logOut();
    void postGameResult(const DisplayAction& action);

    QString mMotd;
    bool mReturnToCampaigns = false;
};
