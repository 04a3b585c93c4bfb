#include "common/widgets/hvmatchplayerbox.h"

#include <algorithm>

HVMatchPlayerBox::HVMatchPlayerBox(QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(name);
}

void HVMatchPlayerBox::addPlayer(int accountId, int matchId)
{
    if (matchId != mMatchId || std::find(mPlayers.begin(), mPlayers.end(), accountId) != mPlayers.end())
        return;
    mPlayers.push_back(accountId);
}

void HVMatchPlayerBox::removePlayer(int accountId, int matchId)
{
    if (matchId != mMatchId)
        return;
    mPlayers.erase(std::remove(mPlayers.begin(), mPlayers.end(), accountId), mPlayers.end());
}
