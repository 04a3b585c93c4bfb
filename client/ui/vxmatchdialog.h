#pragma once

#include "common/ui/hvmatchdialog.h"

// The game's launch dialog of a match: the game's seats and a panel of the
// match's settings with the game's formats, the galaxy map and the game's
// clocks.
class VXMatchDialog : public HVMatchDialog
{
    Q_OBJECT

public:
    VXMatchDialog(QWidget* parent, const char* name, int matchId);

    void createPlayerBox(QWidget* parent) override;
    // Shows the match's settings as they are when the dialog is built.
    void buildConfiguration(QWidget* parent, QHBoxLayout* layout) override;

private:
    // "Random" and every map but the tutorials', in the store's order.
    static void addMaps(HVDropDownButton* drop);
};
