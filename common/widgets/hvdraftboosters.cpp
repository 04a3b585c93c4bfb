/*
 * Lays three pack pictures in a centred row and reflects the draft round in them. setBoosters
 * creates the labels once and fills them through showPack; setRound and setScale both end in
 * applyRound, which empties and hides the finished packs and paints a highlight onto the current
 * one. Since the highlight becomes part of the label's picture, a change of scale has to draw the
 * packs afresh before marking again.
 */
#include "common/widgets/hvdraftboosters.h"

#include "common/all/valuedata.h"
#include "common/kernel/hvpaintutils.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"

#include <QPainter>

namespace {

// The archetype's picture name, when it names one.
constexpr int kImageNameKey = 299;
constexpr int kCardImageKind = 4;

} // namespace

HVDraftBoosters::HVDraftBoosters(QWidget* parent, const char* name) : HVLabel(parent, name)
{
    setFixedHeight(kHeight);
}

QSize HVDraftBoosters::packSize() const
{
    return QSize(static_cast<int>(kPackWidth * mScale), static_cast<int>(kPackHeight * mScale));
}

void HVDraftBoosters::setBoosters(const QList<int>& archetypeIds)
{
    mBoosters = archetypeIds;
    while (mPackLabels.size() < kPacks)
        mPackLabels.append(new HVLabel(this, QString("booster%1").arg(mPackLabels.size()).toUtf8().constData()));
    if (mBoosters.size() != kPacks)
        return;
    for (int index = 0; index < kPacks; ++index)
        showPack(index, mBoosters[index]);
    update();
}

void HVDraftBoosters::showPack(int index, int archetypeId)
{
    Archetype* archetype = ArchetypeDB::instance().getArchetype(archetypeId);
    if (!archetype)
        return;
    ValueData image;
    // An archetype without a picture name of type string is looked up by its id written as a
    // number.
    const QString name = archetype->getProperty(kImageNameKey, image) && image.isStringValue()
                             ? QString::fromStdString(image.getValueAsString())
                             : QString::number(archetypeId);
    const QSize size = packSize();
    QPixmap pixmap;
    HVPaintUtils::getScaledPixmap(name, size.width(), size.height(), mScale, kCardImageKind, pixmap, this);
    HVLabel* label = mPackLabels[index];
    label->setPixmap(pixmap);
    label->setFixedSize(pixmap.size());
    // With a label 300 wide and pictures 72 wide the offset is (300 - 216) / 2 = 42, so the packs
    // start at 42, 114 and 186. In a label too narrow for all three the row starts at 0.
    const int offset = std::max((width() - kPacks * pixmap.width()) / 2, 0);
    label->setGeometry(index * pixmap.width() + offset, 0, pixmap.width() + 5, pixmap.height());
    // Round 2 hides index 0 alone; the initial -1 hides nothing.
    label->setHidden(index + 1 < mCurrentBooster);
}

void HVDraftBoosters::setScale(float scale)
{
    mScale = scale;
    if (mBoosters.size() == kPacks)
        for (int index = 0; index < kPacks; ++index)
            showPack(index, mBoosters[index]);
    applyRound(mCurrentBooster);
}

void HVDraftBoosters::setRound(int round)
{
    // Leaving early also keeps the highlight from being painted a second time over the same pack.
    if (round == mCurrentBooster)
        return;
    mCurrentBooster = round;
    applyRound(round);
}

void HVDraftBoosters::applyRound(int round)
{
    if (round < 1 || round > kPacks || mPackLabels.size() < kPacks)
        return;
    // Rounds count from 1 and labels from 0: round 3 clears labels 0 and 1 and marks label 2.
    for (int index = 0; index + 1 < round; ++index) {
        mPackLabels[index]->setPixmap(QPixmap());
        mPackLabels[index]->hide();
    }
    markPack(round - 1);
}

void HVDraftBoosters::markPack(int index)
{
    HVLabel* label = mPackLabels[index];
    QPixmap pack = label->pixmap();
    if (pack.isNull())
        return;
    const QSize size = packSize();
    QPixmap highlight;
    if (HVPaintUtils::getScaledPixmap("booster_highlight", size.width(), size.height(), mScale, 0, highlight, this)) {
        // The temporary painter ends with this statement, so the picture is free again when the
        // label takes it.
        QPainter(&pack).drawPixmap(0, 0, highlight);
        label->setPixmap(pack);
    }
}

#include "moc_hvdraftboosters.cpp"
