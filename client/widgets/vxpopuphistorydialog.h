#pragma once

#include "common/ui/hvgenericdialog.h"

class VXGame;

// The scenario's popups of this match, to read again: the dialog the game
// menu opens. This holds the match it shows and the dialog's frame; the
// list of the popups is built with the dialog's contents.
class VXPopupHistoryDialog : public HVGenericDialog
{
    Q_OBJECT

public:
    VXPopupHistoryDialog(QWidget* parent, const char* name);

    void setGame(VXGame* game) { mGame = game; }
    VXGame* getGame() const { return mGame; }
    void buildFrame() override;

private:
    VXGame* mGame = nullptr;
};
