/*
 * Builds a compact row for one unit class: a portrait with a count badge, two buttons and a grid
 * of values. buildEditor() reads everything through the data source, so the source, the element ID
 * and the build key must be set before it. A click only emits buildChanged with the wanted total.
 * The shown count follows when entityProductionSet reports the same star system and key, and
 * updateCountLabel() and updateButtons() then refresh the row.
 */
#include "client/widgets/vxbuildeditor.h"

#include "client/kernel/vxplaymatnode.h"
#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/kernel/hvtextengine.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/widgets/hvpushbutton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kEditorPortraitKey = 300;
constexpr int kEditorCostKey = 576;
constexpr int kEditorTitleKey = 1;
constexpr int kEditorBoldFace = 2;
constexpr int kEditorTitleFontSize = 11;
constexpr int kEditorStatFontSize = 9;
constexpr int kEditorCountFontSize = 10;
// Centred both ways, in the engine's flag numbers.
constexpr int kEditorCentred = 68;

// Pairs a build-queue key with the attribute under which the star system holds that class's cost;
// buildCost() searches the table.
struct EditorBuildClass
{
    int queueKey;
    int costKey;
};
constexpr EditorBuildClass kEditorBuildClasses[] = {{VXBuildEditor::kBomberQueueKey, 20723},
                                                    {VXBuildEditor::kCitizenQueueKey, 20720},
                                                    {VXBuildEditor::kCruiserQueueKey, 20722},
                                                    {VXBuildEditor::kScoutQueueKey, 20721}};

struct EditorStatName
{
    int key;
    const char* name;
};
constexpr EditorStatName kEditorStatNames[]
    = {{kEditorCostKey, "Cost"}, {20640, "Influence"}, {20650, "Hull"}, {20654, "Shields"}, {20656, "Jump"},
       {20657, "Torpedo"},       {20658, "Missile"},   {20659, "Beam"}, {20660, "Cannon"}};

// The stat rows under the cost, each used only when one of its values is
// not 0: weapons, defence, then movement and influence.
const std::vector<std::vector<int>> kEditorStatRows = {{20659, 20658, 20660, 20657}, {20654, 20650}, {20656, 20640}};
// Each name and value pair takes three columns.
constexpr int kEditorColumnsPerStat = 3;

// An unlisted key gives an empty name, so a key added to kEditorStatRows also needs an entry in
// kEditorStatNames.
QString editorStatName(int key)
{
    for (const EditorStatName& entry : kEditorStatNames)
        if (entry.key == key)
            return QString::fromLatin1(entry.name);
    return QString();
}

// A missing value and one that is not an integer both come back as 0, which buildStatGrid() takes
// as nothing to show.
int editorSortInteger(const Archetype* archetype, int key)
{
    ValueData value;
    return archetype->getSortValue(key, value) && value.isIntegerValue() ? value.getValueAsInteger() : 0;
}

QString editorSortText(const Archetype* archetype, int key)
{
    ValueData value;
    return archetype->getSortValue(key, value) && value.isStringValue()
               ? QString::fromStdString(value.getValueAsString())
               : QString();
}

// Title, names and values all come from here, so they share the bold face and each continues the
// panel's picture behind its text.
VXBuildEditorLabel* editorStatLabel(QWidget* parent, const char* name, const QString& text, int fontSize,
                                    const QColor& colour)
{
    auto* label = new VXBuildEditorLabel(parent, name);
    label->setUseTextEngine(true);
    label->setFontFace(kEditorBoldFace);
    label->setFontSize(fontSize);
    label->setTextColor(colour);
    label->setText(text);
    return label;
}

} // namespace

VXBuildEditor::VXBuildEditor(QWidget* parent, const char* name) : VXBuildEditorLabel(parent, name)
{
}

// The callers use the node without checking it, so both assertions have to stand before the
// return.
VXPlaymatNode* VXBuildEditor::starSystem() const
{
    hv_assert_quoted(mDataSource, "this->dataSource");
    VXPlaymatNode* node = mDataSource->getStarSystem(mElementID);
    hv_assert_quoted(node, "starSystem");
    return node;
}

int VXBuildEditor::unitArchetype(const VXPlaymatNode* node) const
{
    // A race without a standard unit of the class fails the rules'
    // assertion: the player has nothing to build here.
    try {
        // The exception is thrown as a pointer, so the handler owns it and has to delete it. The 0
        // it returns leaves buildEditor() without a unit.
        return node->getBuildQueueArchetypeID(mBuildKey);
    } catch (Exception* thrown) {
        delete thrown;
        return 0;
    }
}

// The cost is read from the star system, not from the unit's archetype: kScoutQueueKey, for
// example, reads attribute 20721. A build key outside the table costs 0.
int VXBuildEditor::buildCost() const
{
    const VXPlaymatNode* node = starSystem();
    for (const EditorBuildClass& entry : kEditorBuildClasses)
        if (entry.queueKey == mBuildKey)
            return node->getAttributeValue(entry.costKey);
    return 0;
}

// Meant to run once per editor: a widget takes only one top-level layout, and a second run would
// connect the signals twice.
void VXBuildEditor::buildEditor()
{
    VXPlaymatNode* node = starSystem();
    mCount = node->getBuildQueueCount(mBuildKey);
    mArchetypeID = unitArchetype(node);
    Archetype* unit = ArchetypeDB::instance().getArchetype(mArchetypeID);
    // Leaving here means no layout, widgets or connections. The count and archetype ID are already
    // stored, and the widget pointers stay null, which the two update methods check.
    if (!unit)
        return;
    setFixedHeight(kEditorHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(5);
    buildPortraitColumn(editorSortText(unit, kEditorPortraitKey).toLower(), row);
    buildStatGrid(unit, row);
    updateCountLabel();
    updateButtons();
    connect(node, &VXPlaymatNode::buildPointsSet, this, &VXBuildEditor::handleBuildPointsSet);
    connect(mDataSource, &VXGameDataSource::entityProductionSet, this, &VXBuildEditor::handleEntityProductionSet);
    connect(mDataSource, &VXGameDataSource::updateUIInteraction, this, &VXBuildEditor::handleUpdateUIInteraction);
}

void VXBuildEditor::buildPortraitColumn(const QString& portraitName, QBoxLayout* row)
{
    auto* column = new QVBoxLayout;
    row->addLayout(column);
    QPixmap picture = QPixmap::fromImage(mDataSource->loadSmallImage(portraitName));
    // Other sizes are stretched without keeping their proportions: 60 x 40 becomes 48 x 48.
    if (!picture.isNull() && picture.size() != QSize(kPortraitSize, kPortraitSize))
        picture = picture.scaled(kPortraitSize, kPortraitSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    auto* portrait = new HVLabel(this, "buildPortrait");
    portrait->setPixmap(picture);
    portrait->setFixedSize(picture.size());
    // The layout sits inside the portrait itself, which lets the count lie on top of the picture.
    auto* badgeRow = new QHBoxLayout(portrait);
    badgeRow->setContentsMargins(0, 0, 0, 0);
    mCountLabel = new HVLabel(portrait, "buildCount");
    QPalette colours = mCountLabel->palette();
    colours.setColor(mCountLabel->backgroundRole(), Qt::black);
    colours.setColor(mCountLabel->foregroundRole(), Qt::white);
    mCountLabel->setPalette(colours);
    mCountLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
    mCountLabel->setLineWidth(1);
    // The label is as large as its number's picture and its frame, and
    // stands centred on the portrait.
    mCountLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    badgeRow->addWidget(mCountLabel, 0, Qt::AlignCenter);
    column->addWidget(portrait);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    mMinusButton = new HVPushButton(this, "less");
    mMinusButton->setPixmapName("less");
    mPlusButton = new HVPushButton(this, "more");
    mPlusButton->setPixmapName("more");
    buttons->addWidget(mMinusButton);
    buttons->addWidget(mPlusButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    connect(mMinusButton, &HVPushButton::clicked, this, &VXBuildEditor::handleMinusButtonClicked);
    connect(mPlusButton, &HVPushButton::clicked, this, &VXBuildEditor::handleAddButtonClicked);
}

void VXBuildEditor::buildStatGrid(Archetype* unit, QBoxLayout* row)
{
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    // Columns 2 and 5 are the empty third columns of the first two pairs. They take up spare
    // width, so a name and its value stay side by side.
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(5, 1);
    // The title is row 0, the cost row 1 and the stats at most rows 2 to 4, so the empty row 5
    // takes the spare height and keeps the text at the top.
    grid->setRowStretch(5, 1);
    row->addLayout(grid, 1);
    grid->addWidget(editorStatLabel(this, "buildEditorTitle", editorSortText(unit, kEditorTitleKey),
                                    kEditorTitleFontSize, Qt::white),
                    0, 0, 1, 4);
    // The key only finds the name "Cost"; the value comes from buildCost().
    addStat(grid, 1, 0, kEditorCostKey, buildCost());
    int nextRow = 2;
    for (const std::vector<int>& keys : kEditorStatRows) {
        int column = 0;
        for (int key : keys) {
            const int value = editorSortInteger(unit, key);
            // A zero takes no space: with shields 0 and hull 3, the hull moves to column 0. With
            // both set, the shields stand at column 0 and the hull at column 3.
            if (value == 0)
                continue;
            addStat(grid, nextRow, column, key, value);
            column += kEditorColumnsPerStat;
        }
        // A group of zeros leaves nextRow alone, so the next group moves up and no gap appears.
        if (column > 0)
            ++nextRow;
    }
}

void VXBuildEditor::addStat(QGridLayout* grid, int row, int column, int key, int value)
{
    grid->addWidget(editorStatLabel(this, "buildStatName", editorStatName(key), kEditorStatFontSize, Qt::lightGray),
                    row, column);
    grid->addWidget(editorStatLabel(this, "buildStatValue", QString::number(value), kEditorStatFontSize, Qt::white),
                    row, column + 1);
}

void VXBuildEditor::updateCountLabel()
{
    // There is no label until buildEditor() has found a unit.
    if (!mCountLabel)
        return;
    if (mCount == 0) {
        mCountLabel->hide();
        return;
    }
    const QString number = QString::number(mCount);
    HVTextEngine* engine = HVTextEngine::instance();
    const QRect measured
        = engine->boundingRect(number, kEditorCountFontSize, kEditorBoldFace, kEditorCentred, QRect(0, 0, 100, 100));
    // The badge is the measured text plus padding: a number of 7 x 12 gives a badge of 13 x 16.
    QPixmap badge(measured.width() + 6, measured.height() + 4);
    badge.fill(Qt::black);
    engine->drawText(number, kEditorCountFontSize, kEditorBoldFace, &badge, badge.rect(), badge.rect(),
                     QColor(Qt::white).rgba(), kEditorCentred);
    mCountLabel->setPixmap(badge);
    // The 2 extra pixels hold the one-pixel frame on both sides, so a 13 x 16 badge needs a label
    // of 15 x 18.
    mCountLabel->setFixedSize(badge.size() + QSize(2, 2));
    mCountLabel->show();
}

void VXBuildEditor::updateButtons()
{
    if (!mMinusButton || !mPlusButton)
        return;
    // The QPointer turns null when the data source is destroyed, and the buttons are then
    // disabled.
    const bool enabled = mDataSource && !mDataSource->isUIInteractionDisabled();
    mMinusButton->setEnabled(enabled);
    mPlusButton->setEnabled(enabled);
}

void VXBuildEditor::handleMinusButtonClicked()
{
    // The signal carries a total, not a step: with 3 queued it asks for 2. At 0 nothing is sent,
    // so a negative count is never requested.
    if (mCount > 0)
        emit buildChanged(mElementID, mBuildKey, mCount - 1);
}

void VXBuildEditor::handleAddButtonClicked()
{
    // No upper limit is checked here, and mCount stays as it is until the game reports back.
    emit buildChanged(mElementID, mBuildKey, mCount + 1);
}

void VXBuildEditor::handleBuildPointsSet(int points, bool highlight)
{
    updateButtons();
}

void VXBuildEditor::handleEntityProductionSet(int elementID, int key, int count)
{
    // Reports for another star system or another class do not concern this editor and must not
    // overwrite its count.
    if (elementID != mElementID || key != mBuildKey)
        return;
    mCount = count;
    updateCountLabel();
    updateButtons();
}

void VXBuildEditor::handleUpdateUIInteraction(bool disabled)
{
    // The flag is not used; updateButtons() asks the data source again, which relies on the source
    // having stored the new state before it signals.
    updateButtons();
}

#include "moc_vxbuildeditor.cpp"
