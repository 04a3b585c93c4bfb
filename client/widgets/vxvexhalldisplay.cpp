/*
 * Adds one yellow line to the star system panel and rewrites its text whenever the data source
 * signals a new voting turn.
 */
#include "client/widgets/vxvexhalldisplay.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kNextVotingFace = 2;
// Below the title and the controller line.
constexpr int kNextVotingLine = 2;

} // namespace

void VXVexhallDisplay::buildContents()
{
    // The base class goes first, as the label is inserted into the column it fills.
    VXStarSystemDisplay::buildContents();
    mNextVotingLabel = createInfoLabel("nextVoting");
    mNextVotingLabel->setFontFace(kNextVotingFace);
    mNextVotingLabel->setTextColor(Qt::yellow);
    updateNextVoting();
    QVBoxLayout* column = getLayout();
    // A column with fewer than two entries takes the label at its end instead of at an index it
    // lacks.
    column->insertWidget(std::min(kNextVotingLine, column->count()), mNextVotingLabel);
    if (getDataSource())
        connect(getDataSource(), &VXGameDataSource::nextVotingTurnSet, this,
                &VXVexhallDisplay::handleNextVotingTurnSet);
}

void VXVexhallDisplay::handleNextVotingTurnSet(int turn)
{
    updateNextVoting();
}

void VXVexhallDisplay::updateNextVoting()
{
    if (mNextVotingLabel && getDataSource())
        mNextVotingLabel->setText(tr("Next vote after turn %1.").arg(getDataSource()->getNextVotingTurn()));
}

#include "moc_vxvexhalldisplay.cpp"
