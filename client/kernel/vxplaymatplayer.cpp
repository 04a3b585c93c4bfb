#include "client/kernel/vxplaymatplayer.h"

#include "client/kernel/vxgamedatasource.h"
#include "common/widgets/hvpixmapsprite.h"

namespace {

struct PlayerColour {
    int playerID;
    QColor colour;
    const char* name;
};

const PlayerColour kPlayerColours[] = {
    {1, QColor(Qt::green), "green"},
    {2, QColor(Qt::red), "red"},
    {3, QColor(0x69, 0x6B, 0xFF), "purple"},
    {4, QColor(0x18, 0xFF, 0xFF), "teal"},
};

const PlayerColour* colourOf(int playerID)
{
    for (const PlayerColour& entry : kPlayerColours) {
        if (entry.playerID == playerID)
            return &entry;
    }
    return nullptr;
}

} // namespace

QColor VXPlaymatPlayer::getPlayerColor() const
{
    const PlayerColour* entry = colourOf(mPlayerID);
    return entry ? entry->colour : QColor(Qt::white);
}

QString VXPlaymatPlayer::getPlayerColorName() const
{
    const PlayerColour* entry = colourOf(mPlayerID);
    return QString::fromLatin1(entry ? entry->name : "white");
}

VXPlaymatPlayer::~VXPlaymatPlayer()
{
    delete mDeathOverlay;
}

void VXPlaymatPlayer::setDead(bool dead)
{
    mDead = dead;
    if (!dead) {
        if (mDeathOverlay)
            mDeathOverlay->hide();
        return;
    }
    if (!mDeathOverlay) {
        mDeathOverlay = new HVPixmapSprite(mContainer, mDataSource, mElementID);
        mDeathOverlay->setPixmapName(QStringLiteral("avatar_death"), 0, false);
        mDeathOverlay->setZValue(getZOrder() + 15);
    }
    mDeathOverlay->setPos(getPosition());
    mDeathOverlay->show();
}
