/*
 * Shows a player's card counts and tech levels as rows of icon and number, in two centred columns
 * on a shaped frame. The build reads each number once from the player and files its label under
 * the property key; after that the data source's signal brings the changes, and the key finds the
 * label to rewrite. The player, the player ID and the data source have to be set before the build,
 * which asserts all three.
 */
#include "client/widgets/vxplayerinfopanel.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatplayer.h"
#include "common/all/hverror.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvtextflags.h"
#include "common/widgets/hvtooltip.h"
#include "common/widgets/hvwidgetutils.h"

#include <QBitmap>
#include <QBoxLayout>
#include <QPainter>

namespace {

// The key serves twice: it names the property read from the player at the build, and later changes
// find the row's label by it.
struct InfoRow {
    int column;
    const char* icon;
    const char* tip;
    int key;
};

// Rows of the same column stand from top to bottom in the order given here.
constexpr InfoRow kInfoRows[] = {
    {0, "playerinfo_hand", QT_TRANSLATE_NOOP("VXPlayerInfoPanel", "Cards in Hand"), 757},
    {0, "playerinfo_drawdeck", QT_TRANSLATE_NOOP("VXPlayerInfoPanel", "Cards in Deck"), 4083},
    {0, "playerinfo_discard", QT_TRANSLATE_NOOP("VXPlayerInfoPanel", "Cards Discarded"), 24003},
    {0, "playerinfo_ditch", QT_TRANSLATE_NOOP("VXPlayerInfoPanel", "Cards Ditched"), 20745},
    {1, "tech_order", QT_TRANSLATE_NOOP("VXPlayerInfoPanel", "Order"), 24000},
    {1, "tech_mind", QT_TRANSLATE_NOOP("VXPlayerInfoPanel", "Mind"), 24004},
    {1, "tech_life", QT_TRANSLATE_NOOP("VXPlayerInfoPanel", "Life"), 24005},
    {1, "tech_cyber", QT_TRANSLATE_NOOP("VXPlayerInfoPanel", "Cyber"), 24001},
    {1, "tech_entropy", QT_TRANSLATE_NOOP("VXPlayerInfoPanel", "Entropy"), 24002},
};

constexpr int kPanelMargin = 9;
constexpr int kValueFontId = 2;
constexpr int kValueMinimumWidth = 22;

} // namespace

VXPlayerInfoPanel::VXPlayerInfoPanel(QWidget* parent, const char* name) : HVLabel(parent, name)
{
    setFixedSize(kWidth, kHeight);
}

void VXPlayerInfoPanel::setDataSource(VXGameDataSource* dataSource)
{
    mDataSource = dataSource;
    // The unique connection keeps a second call with the same source from running the slot twice
    // for each change.
    if (dataSource)
        connect(dataSource, &VXGameDataSource::modifyPlayerAttribute, this,
                &VXPlayerInfoPanel::handleModifyPlayerAttribute, Qt::UniqueConnection);
}

void VXPlayerInfoPanel::buildPanel()
{
    hv_assert_quoted(-1 != this->mPlayerID, "-1 != this->playerID");
    hv_assert_quoted(this->mDataSource, "this->dataSource");
    hv_assert_quoted(this->mPlaymatPlayer, "this->playmatPlayer");
    auto* rows = new QHBoxLayout(this);
    rows->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
    rows->addStretch(1);
    // The stretches at both ends of each column centre its rows vertically, as those at both ends
    // of the outer layout centre the pair of columns.
    QVBoxLayout* columns[] = {new QVBoxLayout, new QVBoxLayout};
    for (QVBoxLayout* column : columns) {
        rows->addLayout(column);
        column->addStretch(1);
    }
    rows->addStretch(1);
    for (const InfoRow& row : kInfoRows)
        addRow(columns[row.column], row.key, QString::fromLatin1(row.icon), tr(row.tip));
    for (QVBoxLayout* column : columns)
        column->addStretch(1);
}

void VXPlayerInfoPanel::addRow(QBoxLayout* column, int key, const QString& icon, const QString& tip)
{
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    const QByteArray name = icon.toLatin1();
    auto* iconLabel = new HVLabel(this, name.constData());
    QPixmap picture;
    HVPaintUtils::getPixmap(icon, 0, picture);
    iconLabel->setPixmap(picture);
    // The icon keeps exactly the size of its picture, so spare width in the row goes to the
    // number.
    iconLabel->setFixedSize(picture.size());
    auto* value = new HVLabel(this, name.constData());
    value->setText(QString::number(mPlaymatPlayer->getIntProperty(key)));
    value->setTextAlignment(kTextAlignHCenter | kTextAlignVCenter);
    value->setFontFace(kValueFontId);
    value->setTextColor(Qt::white);
    value->setMinimumWidth(kValueMinimumWidth);
    row->addWidget(iconLabel);
    row->addWidget(value);
    HVToolTip::add(iconLabel, tip);
    HVToolTip::add(value, tip);
    // The label is a child of the panel, which deletes it; the map only points to it.
    mValueLabels[key] = value;
}

QString VXPlayerInfoPanel::valueText(int key) const
{
    const auto found = mValueLabels.find(key);
    return found == mValueLabels.end() ? QString() : found->second->text();
}

// Changes for other players, null values and values that are not integers are dropped, and so are
// keys without a row. Before the build the map is empty, so a change that arrives early has no
// effect here; the build reads the number from the player itself.
void VXPlayerInfoPanel::handleModifyPlayerAttribute(int playerID, ePropertyKey key, const ValueData* value)
{
    if (playerID != mPlayerID || !value || !value->isIntegerValue())
        return;
    const auto found = mValueLabels.find(key);
    if (found != mValueLabels.end())
        found->second->setText(QString::number(value->getValueAsInteger()));
}

// Mask and background are drawn again for each new size with the same rectangle, so that the
// outline fits the picture. At 110 by 130 pixels that rectangle is 109 by 129.
void VXPlayerInfoPanel::resizeEvent(QResizeEvent* event)
{
    HVLabel::resizeEvent(event);
    const QRect frame(0, 0, width() - 1, height() - 1);
    QBitmap mask(size());
    // Pixels left at color0 are cut out of the widget, so only what the frame mask draws stays
    // visible.
    mask.fill(Qt::color0);
    HVPaintUtils::drawFrameMask(QStringLiteral("bluewindow_mask"), 0, &mask, frame, this);
    setMask(mask);
    QPixmap background(size());
    background.fill(Qt::transparent);
    HVPaintUtils::drawFrame(QStringLiteral("bluewindow"), 0, &background, frame, this);
    // The frame is the panel's own picture, from its own corner; the icons
    // and numbers on it continue it.
    HVWidgetUtils::setBackgroundPixmap(this, background, HVWidgetUtils::BackgroundOrigin::Widget);
}

#include "moc_vxplayerinfopanel.cpp"
