#pragma once

#include "common/ui/hvgenericdialog.h"

class HVListView;
class QTreeWidgetItem;

// The adjourned matches of the logged-in account that can be resumed with
// the people in the current lobby: resume one (the modal run answers its
// match id) or delete it after a confirmation.
class HVResumeDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    HVResumeDialog(QWidget* parent, const char* name, int lobbyId);

    // The list and its buttons, or the notice that there is nothing to
    // resume.
    void buildFrame() override;
    // One row per resumable match: its id and the other participants.
    void fillMatchList();
    // The selected row's match id; 0 without a valid one.
    int selectedMatchID() const;
    // The key of the match in a fresh list; 0 when it is not there.
    int matchKeyFor(int matchId) const;
    HVListView* listView() const { return mListView; }
    int lobbyID() const { return mLobbyID; }

public slots:
    virtual void handleDeleteClick();
    virtual void handleResumeClick();
    virtual void handleItemExecuted(QTreeWidgetItem* item);

private:
    int mLobbyID;
    int mAccountID = 0;
    HVListView* mListView = nullptr;
};
