/*
 * Builds one cell of the vote grid and keeps it current: a voter list above a bar with a painted
 * total, the stake's text and its icon. The data source, player and category must be set before
 * buildCategory, which reads them once to set up the list, the icon and the text colour. Until
 * then, calls that need the list or a label leave the display alone. Voter changes pass through to
 * the list, while the tie breaker is also kept here, because setInfluenceTotal paints it into the
 * total.
 */
#include "client/widgets/vxvotingcategory.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatplayer.h"
#include "client/widgets/vxvoterlistview.h"
#include "client/widgets/vxvotinginterface.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/textcleaning.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvtooltip.h"
#include "common/widgets/hvwidgetutils.h"

#include <QBitmap>
#include <QBoxLayout>
#include <QPainter>

namespace {

constexpr int kCategoryMaxWidth = 200;
constexpr int kStakeBarHeight = 40;
constexpr QSize kTotalSize{50, 40};
constexpr int kCategoryBoldFont = 2;
constexpr int kStakeTextPointSize = 13;
constexpr int kTotalTitlePointSize = 11;
constexpr int kTotalNumberPointSize = 18;
// Our text flags: centred across, at the top or at the bottom.
constexpr int kTotalTitleFlags = 0x14;
constexpr int kTotalNumberFlags = 0x24;

// The widget's own role: one that stands in the canvas view's viewport
// would take the viewport's (the base colour) and fill with that. The
// picture is also the one its skinned labels continue, which otherwise
// fill with the brush's colour, black.
void setBackgroundPixmap(QWidget* widget, const QPixmap& pixmap)
{
    widget->setBackgroundRole(QPalette::Window);
    HVWidgetUtils::setBackgroundPixmap(widget, pixmap);
    widget->setAutoFillBackground(true);
}

} // namespace

VXVotingCategory::VXVotingCategory(QWidget* parent, const char* name, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

bool VXVotingCategory::isLocalPlayer() const
{
    return mDataSource && mPlayerID == mDataSource->getMyPlayerID();
}

QString VXVotingCategory::stakePixmapName(eVotingCategory category)
{
    switch (category) {
    case 20002: return QStringLiteral("voting_stakes_power");
    case 20003: return QStringLiteral("voting_stakes_destiny");
    case 20004: return QStringLiteral("voting_stakes_peacekeeper");
    default: return QString();
    }
}

QColor VXVotingCategory::textColor() const
{
    return VXVotingInterface::categoryColor(mCategory);
}

// Call it once: a second call would make a second set of children, and Qt does not install another
// layout on a widget that has one.
void VXVotingCategory::buildCategory()
{
    setMaximumWidth(kCategoryMaxWidth);
    mVoterList = new VXVoterListView(this, "voterListView");
    mVoterList->setDataSource(mDataSource);
    mVoterList->setPlayerID(mPlayerID);
    mVoterList->setCategory(mCategory);
    // Keeps the shadow bits and clears the shape bits, which leaves the list without a frame:
    // StyledPanel with Sunken, 0x36, becomes 0x30.
    mVoterList->setFrameStyle(mVoterList->frameStyle() & QFrame::Shadow_Mask);
    mVoterList->applyFontSize();
    mVoterList->setAcceptDrops(isLocalPlayer());

    auto* stakeBar = new QWidget(this);
    QPixmap fill;
    HVPaintUtils::getPixmap(QStringLiteral("voting_stakes_fill2"), 0, fill);
    setBackgroundPixmap(stakeBar, fill);
    stakeBar->setFixedHeight(kStakeBarHeight);

    mInfluenceTotalLabel = new HVLabel(stakeBar, "influenceTotal");
    mInfluenceTotalLabel->setFixedSize(kTotalSize);
    mAtStakeIconLabel = new HVLabel(stakeBar, "atStake");
    QPixmap icon;
    HVPaintUtils::getPixmap(stakePixmapName(mCategory), 0, icon);
    mAtStakeIconLabel->setPixmap(icon);
    mAtStakeTextLabel = new HVLabel(stakeBar, "atStakeText");
    mAtStakeTextLabel->setFontFace(kCategoryBoldFont);
    mAtStakeTextLabel->setFontSize(kStakeTextPointSize);
    mAtStakeTextLabel->setTextColor(textColor());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(mVoterList);
    column->addWidget(stakeBar);
    auto* row = new QHBoxLayout(stakeBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(mInfluenceTotalLabel);
    row->addSpacing(15);
    row->addWidget(mAtStakeTextLabel);
    row->addSpacing(2);
    row->addWidget(mAtStakeIconLabel);
    row->addStretch(1);

    // These need the labels made above. The total gets its first picture here, reading 0 when no
    // tie breaker is set.
    setInfluenceTotal(0);
    setAtStakeText(QString());
}

void VXVotingCategory::lock()
{
    if (mVoterList)
        mVoterList->lockAll();
    // The list locks the rows it has; this flag covers voters added later. Nothing clears it, so
    // the cell stays locked for good, even after clearVoters.
    mLocked = true;
}

void VXVotingCategory::addVoter(int voterID, bool locked)
{
    if (mVoterList)
        mVoterList->addVoter(voterID, locked, isLocalPlayer() && !mLocked);
}

void VXVotingCategory::removeVoter(int voterID)
{
    if (mVoterList)
        mVoterList->removeVoter(voterID);
}

void VXVotingCategory::clearVoters()
{
    // Reset along with the rows, or setTieBreaker would take a repeated value for no change: after
    // 3, a clear and 3 again, the list would not be told of the tie breaker.
    mTieBreaker = 0;
    if (mVoterList)
        mVoterList->clear();
}

void VXVotingCategory::setTieBreaker(int value)
{
    if (value == mTieBreaker)
        return;
    // Only the list is updated here; the painted total shows the new value at the next
    // setInfluenceTotal.
    mTieBreaker = value;
    if (mVoterList)
        mVoterList->setTieBreaker(value);
}

void VXVotingCategory::setInfluenceTotal(int total)
{
    if (!mInfluenceTotalLabel)
        return;
    // A total of 12 with tie breaker 3 reads 12.3; with a tie breaker of 0 it reads 12.
    const QString number =
        mTieBreaker > 0 ? tr("%1.%2").arg(total).arg(mTieBreaker) : tr("%1").arg(total);
    // A new pixmap has undefined content, so the whole box is covered, by tiles or by black. The
    // block ends the painter before the text engine draws, since a pixmap takes one active painter
    // at a time.
    QPixmap box(mInfluenceTotalLabel->size());
    {
        QPixmap fill;
        HVPaintUtils::getPixmap(QStringLiteral("voting_stakes_fill"), 0, fill);
        QPainter painter(&box);
        if (fill.isNull())
            painter.fillRect(box.rect(), Qt::black);
        else
            painter.drawTiledPixmap(box.rect(), fill);
    }
    HVTextEngine* engine = HVTextEngine::instance();
    const QRect area = box.rect().translated(0, 2);
    engine->beginRender(&box, box.rect());
    engine->drawText(tr("Total"), kTotalTitlePointSize, kCategoryBoldFont, &box, box.rect(), area, qRgb(0, 0, 0),
                     kTotalTitleFlags, 0, nullptr, true);
    engine->drawText(number, kTotalNumberPointSize, kCategoryBoldFont, &box, box.rect(), area, qRgb(0, 0, 0),
                     kTotalNumberFlags, 0, nullptr, true);
    engine->endRender(&box, box.rect());
    mInfluenceTotalLabel->setPixmap(box);
}

QString VXVotingCategory::explainStake(const QString& stake) const
{
    const bool local = isLocalPlayer();
    QString sentence;
    // For the local player %1 is the stake; for another player %1 is the name and %2 the stake.
    // The lines after the switch fill them in that order.
    switch (mCategory) {
    case 20002:
        sentence = local ? tr("Winning this will earn you the %1 power play.")
                         : tr("Winning this will earn %1 the %2 power play.");
        break;
    case 20003:
        sentence = local ? tr("Winning this will earn you %1 destiny.") : tr("Winning this will earn %1 %2 destiny.");
        break;
    case 20004:
        // Only the exact text 1 takes the singular; 0 and 2 both take the plural.
        if (stake == QLatin1String("1"))
            sentence = local ? tr("Winning this will earn you %1 peacekeeper.")
                             : tr("Winning this will earn %1 %2 peacekeeper.");
        else
            sentence = local ? tr("Winning this will earn you %1 peacekeepers.")
                             : tr("Winning this will earn %1 %2 peacekeepers.");
        break;
    default: return QString();
    }
    if (local)
        return sentence.arg(stake);
    // Both places are filled by one arg call below, so a name that contains %2 keeps it; chained
    // calls would put the stake there.
    const VXPlaymatPlayer* player = mDataSource ? mDataSource->getPlayerByPlayerID(mPlayerID) : nullptr;
    if (!player)
        return QString();
    // The tip shows markup; a player's name is shown as it stands. Only its
    // brackets are escaped: the text engine shows other entities as letters.
    return sentence.arg(escapeEngineMarkup(player->getDisplayName()), stake);
}

void VXVotingCategory::setAtStakeText(const QString& stake)
{
    if (!mAtStakeTextLabel)
        return;
    mAtStakeTextLabel->setText(stake);
    // An earlier stake's explanation no longer holds.
    HVToolTip::remove(mAtStakeIconLabel);
    HVToolTip::remove(mAtStakeTextLabel);
    const QString explanation = explainStake(stake);
    if (explanation.isEmpty())
        return;
    HVToolTip::add(mAtStakeIconLabel, explanation);
    HVToolTip::add(mAtStakeTextLabel, explanation);
}

void VXVotingCategory::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QRect frame(0, 0, width() - 1, height() - 1);
    // Mask and background depend on the size, so both are made anew. The bitmap starts undefined;
    // clearing it leaves out every pixel that the frame mask does not then draw, and setMask cuts
    // the widget to the rest.
    QBitmap mask(size());
    mask.clear();
    HVPaintUtils::drawFrameMask(QStringLiteral("bluewindow_mask"), 0, &mask, frame);
    setMask(mask);
    QPixmap background(size());
    background.fill(Qt::transparent);
    HVPaintUtils::drawFrame(QStringLiteral("bluewindow"), 0, &background, frame);
    setBackgroundPixmap(this, background);
}

#include "moc_vxvotingcategory.cpp"
