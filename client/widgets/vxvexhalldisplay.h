#pragma once

#include "client/widgets/vxstarsystemdisplay.h"

// The side panel of the council's star system: the lines of a star system
// with one more below its title and controller that tells after which turn
// the council votes next.
class VXVexhallDisplay : public VXStarSystemDisplay
{
    Q_OBJECT

public:
    using VXStarSystemDisplay::VXStarSystemDisplay;

    HVLabel* getNextVotingLabel() const { return mNextVotingLabel; }

public slots:
    // Reads the data source's turn again; the argument is not used.
    void handleNextVotingTurnSet(int turn);

protected:
    void buildContents() override;

private:
    void updateNextVoting();

    HVLabel* mNextVotingLabel = nullptr;
};
