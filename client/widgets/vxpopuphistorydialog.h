#pragma once

#include "common/ui/hvgenericdialog.h"

class HVLabel;
class HVListView;
class QTreeWidgetItem;
class VXGame;

// The scenario's popups of this match, to read again: the dialog the game
// menu opens. The list on the left groups them under the prologue and their
// turns; the one chosen shows on the right with its whole text and, when it
// has one, its picture. It shows the history as it was when it opened.
class VXPopupHistoryDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    static constexpr int kPrologueKey = -2;
    // How much of a popup's text its row shows, before "...".
    static constexpr int kRowTextLength = 60;

    VXPopupHistoryDialog(QWidget* parent, const char* name);

    void setGame(VXGame* game) { mGame = game; }
    VXGame* getGame() const { return mGame; }
    // The frame, the list and the text, filled from the match.
    void buildFrame() override;
    void fillHistory();

    HVListView* historyList() const { return mHistoryList; }
    HVLabel* textLabel() const { return mTextLabel; }
    HVLabel* pictureLabel() const { return mPictureLabel; }
    HVLabel* spacerLabel() const { return mSpacerLabel; }

public slots:
    // Shows the popup of the row; a group's row shows nothing.
    void handleItemClicked(QTreeWidgetItem* item);

private:
    VXGame* mGame = nullptr;
    HVListView* mHistoryList = nullptr;
    HVLabel* mTextLabel = nullptr;
    HVLabel* mSpacerLabel = nullptr;
    HVLabel* mPictureLabel = nullptr;
};
