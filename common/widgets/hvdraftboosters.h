#pragma once

#include "common/widgets/hvlabel.h"

#include <QList>

// The draft's three booster packs side by side: the pack now drafted is
// marked, the packs already finished are gone.
class HVDraftBoosters : public HVLabel
{
    Q_OBJECT

public:
    static constexpr int kPacks = 3;
    static constexpr int kHeight = 126;
    // A pack's picture at scale 1.
    static constexpr int kPackWidth = 240;
    static constexpr int kPackHeight = 335;

    HVDraftBoosters(QWidget* parent, const char* name);

    // The archetype ids of the three packs in pack order; anything but three
    // shows nothing.
    void setBoosters(const QList<int>& archetypeIds);
    // The packs again at the scale, finished ones still hidden.
    void setScale(float scale);
    float scale() const { return mScale; }
    // The pack of the draft round (1 to 3) is marked, the earlier ones go.
    void setRound(int round);
    int currentBooster() const { return mCurrentBooster; }
    HVLabel* packLabel(int index) const { return mPackLabels.value(index); }

private:
    void showPack(int index, int archetypeId);
    void markPack(int index);
    void applyRound(int round);
    QSize packSize() const;

    QList<int> mBoosters;
    int mCurrentBooster = -1;
    QList<HVLabel*> mPackLabels;
    float mScale = 0.3f;
};
