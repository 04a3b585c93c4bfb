#pragma once

#include "common/widgets/hvlabel.h"

#include <vector>

// The deck panel's summary of the deck's techs: for each tech any card needs,
// its icon, the highest requirement in bold and the total in brackets. It
// counts once per turn of the event loop, however often the deck changes.
class VXTechTracker : public HVLabel
{
    Q_OBJECT

public:
    VXTechTracker(QWidget* parent, const char* name);

    // One archetype id per card of the deck.
    void setCardList(const std::vector<int>& archetypeIds);

public slots:
    void handleUpdate();

private:
    std::vector<int> mCardIDs;
    bool mUpdatePending = false;
};
