#pragma once

#include <QPixmap>
#include <QWidget>

class HVDropDownButton;
class QHBoxLayout;

// The strip above a lobby's match list: "Create Game", "Quick Join" and the
// "Sort By:" choice of the list. One create-game dialog at a time is opened
// from a bar; quick join and sorting go to the current lobby screen.
class HVCreateGameBar : public QWidget
{
    Q_OBJECT

public:
    // Sort keys of the drop-down, the first one selected after building.
    static constexpr int kMatchIDSortKey = 4018;
    static constexpr int kStartedSortKey = 4019;
    static constexpr int kPlayFormatSortKey = 4020;
    static constexpr int kPlayersSortKey = 4021;

    HVCreateGameBar(QWidget* parent, const char* name);

    virtual void build();
    virtual void buildButtons(QPixmap& background);

    // Stores the lobby; a built bar selects the sort stored for the lobby.
    void setLobbyID(int lobbyId);
    int lobbyID() const { return mLobbyID; }
    void setLobbyScreen(QObject* screen) { mLobbyScreen = screen; }
    void setQuickJoinVisible(bool visible) { mShowQuickJoin = visible; }
    bool showsQuickJoin() const { return mShowQuickJoin; }
    bool dialogOpen() const { return mDialogOpen; }
    HVDropDownButton* sortDropDown() const { return mSortDropDown; }

public slots:
    void dropDownSort(int key);
    void createGame();
    void quickJoin(int state);
    void dialogClosed();

private:
    bool mDialogOpen = false;
    int mLobbyID = 0;
    HVDropDownButton* mSortDropDown = nullptr;
    QHBoxLayout* mLayout = nullptr;
    QObject* mLobbyScreen = nullptr;
    bool mShowQuickJoin = true;
};
