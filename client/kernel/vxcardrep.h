#pragma once

#include "common/kernel/hvcardrep.h"

#include <QPointer>

class VXGameDataSource;

// The game's representation of one card that a card data source shows; for
// a card of the running match it also remembers the element the card now
// targets, for the game screen's target lines.
class VXCardRep : public HVCardRep
{
public:
    explicit VXCardRep(int elementID);

    void setTargetID(int elementID) { mTargetID = elementID; }
    // 0: no target.
    int getTargetID() const { return mTargetID; }
    void setGameDataSource(VXGameDataSource* dataSource);
    VXGameDataSource* getGameDataSource() const;

private:
    int mTargetID = 0;
    QPointer<QObject> mGameDataSource;
};
