/*
 * Shows the progress of a battle round on a bar in the view. The first layoutSprites that has a
 * container makes the sprites; later layouts only move and show them. Round signals from the data
 * source reach two slots: one records the step and puts the marker and highlight over it, the
 * other hides both and turns the label white again. A round can start before any layout, so a
 * layout ends by replaying the recorded step.
 */
#include "client/kernel/vxplaymatcombatroundbar.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatnode.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/textcleaning.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvpixmapsprite.h"
#include "common/widgets/hvtextsprite.h"

#include <QCoreApplication>

namespace {

constexpr int kRoundBarLeftCentred = 65;
constexpr int kRoundBarCentredBoth = 68;
constexpr int kRoundBarBoldFont = 2;

// The label is kept untranslated, as the table is fixed at compile time while a translation can
// only be looked up at run time.
struct RoundStep {
    const char* label;
    const char* highlight;
};

// Row i belongs to step i + 1: row 3, the first Beam, is step 4. Neighbouring rows may share a
// name and a picture but stay separate steps.
constexpr RoundStep kRoundBarRoundSteps[] = {
    {QT_TRANSLATE_NOOP("VXPlaymatCombatRoundBar", "Torpedo"), "battle_highlight_torpedo"},
    {QT_TRANSLATE_NOOP("VXPlaymatCombatRoundBar", "Torpedo"), "battle_highlight_torpedo"},
    {QT_TRANSLATE_NOOP("VXPlaymatCombatRoundBar", "Missile"), "battle_highlight_missile"},
    {QT_TRANSLATE_NOOP("VXPlaymatCombatRoundBar", "Beam"), "battle_highlight_beam"},
    {QT_TRANSLATE_NOOP("VXPlaymatCombatRoundBar", "Beam"), "battle_highlight_beam"},
    {QT_TRANSLATE_NOOP("VXPlaymatCombatRoundBar", "Missile"), "battle_highlight_missile"},
    {QT_TRANSLATE_NOOP("VXPlaymatCombatRoundBar", "Cannon"), "battle_highlight_cannon"},
    {QT_TRANSLATE_NOOP("VXPlaymatCombatRoundBar", "Cannon"), "battle_highlight_cannon"},
    {QT_TRANSLATE_NOOP("VXPlaymatCombatRoundBar", "Cannon"), "battle_highlight_cannon"},
};
// Counted from the table, so a new row also widens the range highlightName accepts. kLabelCount
// has to stay above it, or stepLabel would find no label for the last step.
constexpr int kRoundBarRoundStepCount = sizeof(kRoundBarRoundSteps) / sizeof(kRoundBarRoundSteps[0]);

// The context has to match the one in the QT_TRANSLATE_NOOP marks, or the lookup misses and the
// source text is shown.
QString roundBarText(const char* text)
{
    return QCoreApplication::translate("VXPlaymatCombatRoundBar", text);
}

} // namespace

VXPlaymatCombatRoundBar::VXPlaymatCombatRoundBar(QObject* parent, const char* name) : VXPlaymatBase(parent, name) {}

// The bar owns its sprites. Those that no layout has made yet are null, which delete accepts.
VXPlaymatCombatRoundBar::~VXPlaymatCombatRoundBar()
{
    delete mFrame;
    delete mRoundMarker;
    delete mHighlight;
    delete mSystemNameText;
    delete mControllerText;
    qDeleteAll(mStepLabels);
}

void VXPlaymatCombatRoundBar::attachToCanvas(VXGameDataSource* dataSource)
{
    VXPlaymatBase::attachToCanvas(dataSource);
    if (!dataSource)
        return;
    connect(dataSource, &VXGameDataSource::battleRoundStarted, this,
            &VXPlaymatCombatRoundBar::handleBattleRoundStarted);
    connect(dataSource, &VXGameDataSource::battleRoundEnded, this, &VXPlaymatCombatRoundBar::handleBattleRoundEnded);
}

QString VXPlaymatCombatRoundBar::highlightName(int step)
{
    // Steps count from 1 and rows from 0, so step 9 reads row 8. The check keeps the index inside
    // the table; step 0 falls through to the shared picture.
    if (step >= 1 && step <= kRoundBarRoundStepCount)
        return QString::fromLatin1(kRoundBarRoundSteps[step - 1].highlight);
    return QStringLiteral("battle_highlight_misc");
}

HVTextSprite* VXPlaymatCombatRoundBar::textItem(int flags, int width)
{
    auto* text = new HVTextSprite(mContainer, mDataSource, kItemIndex);
    text->setTextFlags(flags);
    text->setColor(Qt::white);
    text->setFontId(kRoundBarBoldFont);
    text->setPointSize(10);
    text->setItemSize(width, 14);
    // Above the marker and highlight at 101 and the frame at 100, so a label stays readable on its
    // highlight.
    text->setZValue(102);
    return text;
}

void VXPlaymatCombatRoundBar::createStepLabels()
{
    // Labels of an earlier call go first, so a second call leaves no doubles on the canvas.
    qDeleteAll(mStepLabels);
    mStepLabels.clear();
    for (int i = 0; i < kLabelCount; ++i) {
        HVTextSprite* label = textItem(kRoundBarCentredBoth, 57);
        // The table has nine rows for ten labels; the tenth, at i = 9, gets an empty text.
        label->setText(i < kRoundBarRoundStepCount ? roundBarText(kRoundBarRoundSteps[i].label) : QString());
        mStepLabels.append(label);
    }
}

// Makes just the sprites still missing, so every layout can call it. A text is filled when its
// sprite is made; later layouts move it but keep its words.
void VXPlaymatCombatRoundBar::createItems()
{
    if (!mFrame) {
        mFrame = new HVPixmapSprite(mContainer, mDataSource, kItemIndex);
        mFrame->setPixmapName(QStringLiteral("blueframe_battle"), 0, false);
        mFrame->setZValue(100);
        createStepLabels();
    }
    if (!mRoundMarker)
        mRoundMarker = new HVPixmapSprite(mContainer, mDataSource, kItemIndex);
    if (!mHighlight) {
        mHighlight = new HVPixmapSprite(mContainer, mDataSource, kItemIndex);
        mHighlight->setPixmapName(highlightName(0), 0, false);
    }
    // Without a data source or a known system the name stays empty and the controller reads
    // "None".
    VXPlaymatNode* system = mDataSource ? mDataSource->getStarSystem(mElementID) : nullptr;
    if (!mSystemNameText) {
        mSystemNameText = textItem(kRoundBarLeftCentred, 146);
        // Names come from the match's players and cards: the text engine shows
        // them as they stand, a tag of theirs as its characters.
        mSystemNameText->setText(system ? escapeEngineMarkup(system->getDisplayName()) : QString());
    }
    if (!mControllerText) {
        mControllerText = textItem(kRoundBarLeftCentred, 146);
        QString controller = system ? system->getPlayerName() : QString();
        if (controller.isEmpty())
            controller = roundBarText(QT_TRANSLATE_NOOP("VXPlaymatCombatRoundBar", "None"));
        mControllerText->setText(roundBarText(QT_TRANSLATE_NOOP("VXPlaymatCombatRoundBar", "Controller: %1"))
                                     .arg(escapeEngineMarkup(controller)));
    }
}

// Centres the frame on the view's lower edge: a view of 1000 by 700 and a frame of 800 by 100 give
// (500 - 400, 700 - 100) = (100, 600). A missing view or frame counts as size 0.
QPoint VXPlaymatCombatRoundBar::getPosition() const
{
    const HVCanvasView* view = mContainer ? mContainer->getCanvasView() : nullptr;
    const int w = view ? view->width() : 0;
    const int h = view ? view->height() : 0;
    const int frameWidth = mFrame ? mFrame->getWidth() : 0;
    const int frameHeight = mFrame ? mFrame->getHeight() : 0;
    return QPoint(w / 2 - frameWidth / 2, h - frameHeight);
}

void VXPlaymatCombatRoundBar::layoutSprites()
{
    if (!mContainer)
        return;
    // Has to come before getPosition, which needs the frame's width and height.
    createItems();
    const QPoint p = getPosition();
    mFrame->setPos(p);
    mFrame->show();
    mSystemNameText->setPos(p + QPoint(236, 32));
    mSystemNameText->show();
    mControllerText->setPos(p + QPoint(411, 32));
    mControllerText->show();
    for (int i = 0; i < mStepLabels.size(); ++i) {
        // Each label starts 4 pixels right of its step's highlight: for step 3, 39 + 146 = 185
        // against 35 + 146 = 181.
        mStepLabels[i]->setPos(p + QPoint(39 + kStepWidth * i, 7));
        mStepLabels[i]->show();
    }
    // Puts marker and highlight at the bar's present place too. While no step has begun the value
    // is 0 and the call returns at once.
    handleBattleRoundStarted(mCurrentStep);
}

HVTextSprite* VXPlaymatCombatRoundBar::stepLabel(int step) const
{
    // Step r's label is the r-th, the one its highlight lies behind; the
    // last label stands for no step.
    if (step < 1 || step >= mStepLabels.size())
        return nullptr;
    return mStepLabels[step - 1];
}

void VXPlaymatCombatRoundBar::handleBattleRoundStarted(int step)
{
    if (step == 0)
        return;
    mCurrentStep = step;
    // Before the first layout the bar has no sprites to show the step on;
    // that layout shows the step recorded here.
    if (!mFrame)
        return;
    const QPoint p = getPosition();
    const int x = p.x() + 35 + kStepWidth * (step - 1);
    QPixmap marker;
    HVPaintUtils::getPixmap(QStringLiteral("battle_round"), 0, marker);
    const QString text = roundBarText(QT_TRANSLATE_NOOP("VXPlaymatCombatRoundBar", "Round %1")).arg(step);
    mRoundMarker->setWrittenPixmap(marker, {text, 11, kRoundBarBoldFont, kRoundBarCentredBoth, marker.rect()},
                                   qRgb(255, 255, 255), true);
    // Set after the pixmap, as the marker's own height lifts it to stand on the frame's upper
    // edge.
    mRoundMarker->setPos(x, p.y() - mRoundMarker->getHeight());
    mRoundMarker->setZValue(101);
    mRoundMarker->show();
    mHighlight->setPixmapName(highlightName(step), 0, true);
    mHighlight->setPos(x, p.y() + 5);
    mHighlight->setZValue(101);
    mHighlight->show();
    // Black sets the label off from the others, which are white; a step without a label is passed
    // over.
    if (HVTextSprite* label = stepLabel(step))
        label->setColor(Qt::black);
}

void VXPlaymatCombatRoundBar::handleBattleRoundEnded(int step)
{
    // The end of a round can arrive before the first layout, when neither sprite exists.
    if (mRoundMarker)
        mRoundMarker->hide();
    if (mHighlight)
        mHighlight->hide();
    if (HVTextSprite* label = stepLabel(step))
        label->setColor(Qt::white);
}

#include "moc_vxplaymatcombatroundbar.cpp"
