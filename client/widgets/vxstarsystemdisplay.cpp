/*
 * Fills the side panel of one star system and keeps its lines current while the match runs.
 * buildContents() makes the labels, writes each through its update method, adds the build editors
 * if the viewer may build here, and then connects the signals of the system and of the data
 * source. The slots mostly disregard the values they are sent and call update methods, which fetch
 * the system again through getNode() and rewrite a whole line. Labels and editors are null until
 * they are built, so the updates test their label as well as the system before they write.
 */
#include "client/widgets/vxstarsystemdisplay.h"

#include "client/kernel/vxplaymatnode.h"
#include "client/kernel/vxplaymatplayer.h"
#include "client/widgets/vxbuildeditor.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/textcleaning.h"
#include "rules/game/vxcard.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kSystemInfoFace = 2;
constexpr int kSystemInfoFontSize = 10;
constexpr int kSystemInfoMinimumHeight = 12;
constexpr int kSystemTitleFontSize = 13;
constexpr int kSystemPeaceEditorSpacing = 20;
constexpr int kSystemWarEditorSpacing = 10;
// The editors take the panel's room between its lines and the list at its
// foot.
constexpr int kSystemEditorsStretch = 1000;

struct SystemArtifactIcon
{
    int tech;
    const char* icon;
};
// Ties a tech id to the name of its small icon. An id absent from this table gets no icon in the
// artifact line, so a new tech needs a row here to be seen.
constexpr SystemArtifactIcon kSystemArtifactIcons[] = {{20002, "small_icon_life"},
                                                       {20003, "small_icon_mind"},
                                                       {20004, "small_icon_cyber"},
                                                       {20005, "small_icon_entropy"},
                                                       {20006, "small_icon_order"}};

// The label is never squeezed below one line of its font, descenders and
// all, so that a panel of many rows cuts none of its lines.
void keepLineHeight(HVLabel* label)
{
    // The sample has a capital and letters that reach below the baseline, and the rectangle is far
    // wider than the sample, so the result is the height of one full line. The label's font face
    // and size must be set before this call, since both are measured.
    const int line = HVTextEngine::instance()
                         ->boundingRect(QStringLiteral("Hgjpy"), label->fontSize(), label->fontFace(), 0,
                                        QRect(0, 0, 4000, 400))
                         .height();
    // The larger value wins: a measured line of 15 gives a minimum of 15, one of 9 gives 12.
    label->setMinimumHeight(std::max(kSystemInfoMinimumHeight, line));
}

QString systemArtifactIconName(int tech)
{
    for (const SystemArtifactIcon& entry : kSystemArtifactIcons)
        if (entry.tech == tech)
            return QString::fromLatin1(entry.icon);
    // The null string tells updateArtifactTech() to leave the tech out.
    return QString();
}

} // namespace

VXPlaymatNode* VXStarSystemDisplay::getNode() const
{
    // Null both without a data source and for an unknown element. A system that is not null
    // therefore proves that there is a data source, which is why canBuild(), playerName() and the
    // editor methods use getDataSource() untested once their callers have checked the system.
    return getDataSource() ? getDataSource()->getStarSystem(getElement()) : nullptr;
}

HVLabel* VXStarSystemDisplay::createInfoLabel(const char* name)
{
    auto* label = new HVLabel(this, name);
    label->setUseTextEngine(true);
    label->setFontFace(kSystemInfoFace);
    label->setTextColor(Qt::white);
    label->setFontSize(kSystemInfoFontSize);
    // Measures at the common size. A caller that changes the font size afterwards must call
    // keepLineHeight() again, as the title does.
    keepLineHeight(label);
    return label;
}

void VXStarSystemDisplay::buildContents()
{
    // Without a system nothing is built or connected, and the label pointers stay null, which the
    // update methods accept.
    VXPlaymatNode* node = getNode();
    if (!node)
        return;
    QVBoxLayout* column = getLayout();
    mTitleLabel = createInfoLabel("starSystemTitle");
    mTitleLabel->setText(node->getDisplayName());
    mTitleLabel->setFontSize(kSystemTitleFontSize);
    // createInfoLabel() measured the line at size 10. At size 13 the line is higher and would be
    // cut if the old minimum stayed.
    keepLineHeight(mTitleLabel);
    column->addWidget(mTitleLabel);
    mControllerLabel = createInfoLabel("starSystemController");
    // The label must be stored in its field before this call, because updateController() returns
    // at once while the field is null. The production, culture and artifact lines below follow the
    // same order.
    updateController();
    column->addWidget(mControllerLabel);
    mProductionLabel = createInfoLabel("starSystemProduction");
    updateProduction();
    column->addWidget(mProductionLabel);
    mCultureLabel = createInfoLabel("starSystemCulture");
    updateCulture();
    column->addWidget(mCultureLabel);
    mArtifactTechLabel = createInfoLabel("starSystemArtifactTech");
    updateArtifactTech();
    column->addWidget(mArtifactTechLabel);
    if (canBuild(node))
        buildProductionEditors(node);

    // Connected after the first fill, so the slots find their labels in place. Qt drops these
    // connections by itself when either end is destroyed.
    connect(node, &VXPlaymatNode::ownerChanged, this, &VXStarSystemDisplay::handleOwnerChanged);
    connect(node, &VXPlaymatNode::controllerChanged, this, &VXStarSystemDisplay::handleControllerChanged);
    connect(node, &VXPlaymatNode::buildPointsSet, this, &VXStarSystemDisplay::handleBuildPointsSet);
    connect(node, &VXPlaymatNode::productionPerTurnSet, this, &VXStarSystemDisplay::handleProductionPerTurnSet);
    connect(node, &VXPlaymatNode::culturePerTurnSet, this, &VXStarSystemDisplay::handleCulturePerTurnSet);
    connect(node, &VXPlaymatNode::artifactTechSet, this, &VXStarSystemDisplay::handleArtifactTechSet);
    connect(node, &VXPlaymatNode::blockadedSet, this, &VXStarSystemDisplay::handleBlockadedSet);
    // The signal is overloaded. This form carries an element id, which the slot compares with the
    // panel's own element.
    connect(node, qOverload<int>(&VXPlaymatNode::modificationsUpdated), this,
            &VXStarSystemDisplay::handleModificationsUpdated);
    connect(getDataSource(), &VXGameDataSource::atWarSet, this, &VXStarSystemDisplay::handleAtWarSet);
}

bool VXStarSystemDisplay::getBackgroundPixmap(QPixmap& pixmap)
{
    const VXPlaymatNode* node = getNode();
    // False leaves the pixmap untouched when there is no system to take a picture name from.
    if (!node)
        return false;
    HVPaintUtils::getPixmap(QStringLiteral("bar_") + node->getImageName(), 0, pixmap, this);
    return true;
}

bool VXStarSystemDisplay::canBuild(const VXPlaymatNode* node) const
{
    // The test takes the display player, the one the controller line names, and not the owner: a
    // system owned by one player and held by another is judged by its holder.
    return node->isSystemType(VXCard::kIndustrialSystem)
           && node->getDisplayPlayerID() == getDataSource()->getMyPlayerID();
}

bool VXStarSystemDisplay::allowsBombers(const VXPlaymatNode* node)
{
    // The keywords run from broad to narrow, and a single one is enough to rule bombers out: the
    // ban on all units, the ban on ships, or the ban on bombers alone.
    return !node->listPropertyContains(VXCard::kPreventBuildUnitsKeyword)
           && !node->listPropertyContains(VXCard::kPreventBuildShipsKeyword)
           && !node->listPropertyContains(VXCard::kPreventBuildBomberKeyword);
}

void VXStarSystemDisplay::buildProductionEditors(const VXPlaymatNode* node)
{
    // The spacing follows the war state at the time the panel is built. It
    // keeps its height: a panel too low for the editors and their spacing
    // scrolls the column.
    const bool atWar = getDataSource()->isAtWar();
    // War uses the narrower gap, 10 instead of 20, as the bomber editor is then likely to need
    // room in the column too.
    const int spacing = atWar ? kSystemWarEditorSpacing : kSystemPeaceEditorSpacing;
    // Must come first: it makes the scroll area and the layout that addBuildEditor() and the
    // spacing below put things into.
    buildEditorColumn();
    const bool anyUnits = !node->listPropertyContains(VXCard::kPreventBuildUnitsKeyword);
    // A ban on units also bans ships, while a ban on ships leaves citizens alone. With only the
    // ships keyword set, anyUnits is true and ships is false, so the citizen editor is made and
    // those for scouts and cruisers are not.
    const bool ships = anyUnits && !node->listPropertyContains(VXCard::kPreventBuildShipsKeyword);
    // The order of the rows is the order of the editors from top to bottom.
    const struct
    {
        int key;
        bool allowed;
    } editors[] = {
        {VXBuildEditor::kCitizenQueueKey, anyUnits && !node->listPropertyContains(VXCard::kPreventBuildCitizenKeyword)},
        {VXBuildEditor::kScoutQueueKey, ships && !node->listPropertyContains(VXCard::kPreventBuildScoutKeyword)},
        {VXBuildEditor::kCruiserQueueKey, ships && !node->listPropertyContains(VXCard::kPreventBuildCruiserKeyword)},
    };
    for (const auto& editor : editors) {
        // A barred unit class is passed over before its spacing is added, so it leaves no gap in
        // the column.
        if (!editor.allowed)
            continue;
        mEditorLayout->addSpacing(spacing);
        addBuildEditor(editor.key);
    }
    // The bomber editor is always made, and shown only while war allows it.
    mEditorLayout->addSpacing(spacing);
    // Kept in a field because handleAtWarSet() shows and hides it later. The field stays null on a
    // panel without editors, hence the test there.
    mBomberEditor = addBuildEditor(VXBuildEditor::kBomberQueueKey);
    mBomberEditor->setVisible(atWar && allowsBombers(node));
    // Takes up the spare height, so that the editors stay together at the top of the column.
    mEditorLayout->addStretch(1);
}

void VXStarSystemDisplay::buildEditorColumn()
{
    mEditorScroll = new QScrollArea(this);
    mEditorScroll->setObjectName("buildEditorScroll");
    mEditorScroll->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    mEditorScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the column follow the width of the viewport. With the horizontal bar switched off,
    // content wider than that could not be reached.
    mEditorScroll->setWidgetResizable(true);
    // Made without a parent, since setWidget() below hands it to the scroll area, which then owns
    // it. Its layout is installed before that call, as QScrollArea expects.
    auto* column = new QWidget;
    column->setObjectName("buildEditors");
    mEditorLayout = new QVBoxLayout(column);
    mEditorLayout->setContentsMargins(0, 0, 0, 0);
    mEditorLayout->setSpacing(0);
    mEditorScroll->setWidget(column);
    // The panel's picture shows between the editors, as around its lines.
    mEditorScroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns the automatic background of its widget on. Set
    // earlier, it would be undone and the column would cover the picture.
    column->setAutoFillBackground(false);
    getLayout()->addWidget(mEditorScroll, kSystemEditorsStretch);
}

VXBuildEditor* VXStarSystemDisplay::addBuildEditor(int key)
{
    auto* editor = new VXBuildEditor(mEditorScroll->widget(), "buildEditor");
    // Key, element and data source are all set before buildEditor() is called, so the editor knows
    // its queue and its system by the time it builds.
    editor->setBuildKey(key);
    editor->setElementID(getElement());
    editor->setDataSource(getDataSource());
    editor->buildEditor();
    mEditorLayout->addWidget(editor);
    // Signal to signal: a change in an editor leaves the panel as the panel's own buildChanged, so
    // listeners need not know the single editors.
    connect(editor, &VXBuildEditor::buildChanged, this, &VXStarSystemDisplay::buildChanged);
    return editor;
}

QString VXStarSystemDisplay::playerName(int playerID) const
{
    const VXPlaymatPlayer* player = getDataSource()->getPlayerByPlayerID(playerID);
    // The null string stands for no such player. updateController() turns it into "Nobody",
    // updateControlledBy() into an empty line. The name is escaped because the labels read their
    // text as engine markup.
    return player ? escapeEngineMarkup(player->getDisplayName()) : QString();
}

void VXStarSystemDisplay::updateController()
{
    const VXPlaymatNode* node = getNode();
    if (!mControllerLabel || !node)
        return;
    QString name = playerName(node->getDisplayPlayerID());
    if (name.isNull())
        name = QStringLiteral("Nobody");
    mControllerLabel->setTextColor(node->getPlayerColor());
    // Both values go in with one call, so a player's name that happens to contain "%1" is left as
    // it is and not replaced in a second pass.
    mControllerLabel->setText(QStringLiteral("%1: %2").arg(tr("Controller"), name));
}

void VXStarSystemDisplay::updateControlledBy()
{
    const VXPlaymatNode* node = getNode();
    if (!mControllerLabel || !node)
        return;
    // Owner and controller agree: the line names the controller. Emptied,
    // as it was, a system just taken (its controller, then its owner
    // changed) told nobody's name until the match's end.
    if (node->getOwnerID() == node->getDisplayPlayerID()) {
        updateController();
        return;
    }
    mControllerLabel->setTextColor(node->getPlayerColor());
    const QString name = playerName(node->getDisplayPlayerID());
    mControllerLabel->setText(name.isNull() ? QString() : tr("Controlled by %1!").arg(name));
}

void VXStarSystemDisplay::updateProduction()
{
    const VXPlaymatNode* node = getNode();
    if (!mProductionLabel || !node)
        return;
    const int points = node->getIntProperty(kTemporaryBuildPointsKey);
    const int production = node->getIntProperty(VXPlaymatNode::kProductionKey);
    // The line is dropped only when both numbers are zero. Points left over without production, or
    // production with no points yet, still show.
    if (points == 0 && production == 0) {
        mProductionLabel->setText(QString());
        return;
    }
    const VXPlaymatNode::Yield yield = node->getYield();
    const int yielded = VXPlaymatNode::yieldedPerTurn(production, yield);
    // A gain gets a plus sign, while zero and negative numbers print as they are: 3 points and a
    // yield of 2 read "Build Points: 3 (+2 per turn)".
    const QString perTurn = yielded > 0 ? QStringLiteral("+%1").arg(yielded) : QString::number(yielded);
    const QString line = VXPlaymatNode::byYield(yield, tr("Build Points: %1 (%2 per turn)"),
                                                tr("Build Points: %1 (%2 per turn, halved)"),
                                                tr("Build Points: %1 (%2 per turn if held)"));
    mProductionLabel->setText(line.arg(points).arg(perTurn));
}

void VXStarSystemDisplay::updateCulture()
{
    const VXPlaymatNode* node = getNode();
    if (!mCultureLabel || !node)
        return;
    const int culture = node->getIntProperty(VXPlaymatNode::kCultureKey);
    // Tests the raw property and not the yield, so a system whose culture currently yields nothing
    // keeps its line.
    if (culture == 0) {
        mCultureLabel->setText(QString());
        return;
    }
    const VXPlaymatNode::Yield yield = node->getYield();
    const QString line = VXPlaymatNode::byYield(yield, tr("Culture (Destiny Per Turn): %1"),
                                                tr("Culture (Destiny Per Turn): %1, halved"),
                                                tr("Culture (Destiny Per Turn): %1 if held"));
    mCultureLabel->setText(line.arg(VXPlaymatNode::yieldedPerTurn(culture, yield)));
}

void VXStarSystemDisplay::updateArtifactTech()
{
    const VXPlaymatNode* node = getNode();
    if (!mArtifactTechLabel || !node)
        return;
    const IntegerList& techs = node->getArtifactTechs();
    if (techs.empty()) {
        mArtifactTechLabel->setText(QString());
        return;
    }
    // Singular or plural goes by the length of the list, counting techs that have no icon as well.
    // Two techs, 20003 and 20005, give "Artifacts:" followed by the mind and entropy icons.
    QString text = (techs.size() == 1 ? tr("Artifact:") : tr("Artifacts:")) + QLatin1Char(' ');
    for (int tech : techs) {
        const QString icon = systemArtifactIconName(tech);
        if (!icon.isEmpty())
            text += QStringLiteral("<img src=\"%1\" offset=\"2\"> ").arg(icon);
    }
    mArtifactTechLabel->setText(text);
}

void VXStarSystemDisplay::handleOwnerChanged(int ownerID)
{
    // Both calls write the same label, so the later one decides. After a change of owner the line
    // reads "Controlled by" while owner and holder differ, and names the controller once they
    // agree.
    updateController();
    updateControlledBy();
    updateYields();
}

void VXStarSystemDisplay::handleControllerChanged(int controllerID)
{
    updateControlledBy();
    updateController();
    updateYields();
}

void VXStarSystemDisplay::handleBlockadedSet(bool blockaded)
{
    updateYields();
}

void VXStarSystemDisplay::updateYields()
{
    // Both lines depend on the system's yield, so whatever changes the yield has to rewrite them
    // together.
    updateProduction();
    updateCulture();
}

void VXStarSystemDisplay::handleBuildPointsSet(int points, bool highlight)
{
    updateProduction();
}

void VXStarSystemDisplay::handleProductionPerTurnSet(int production)
{
    updateProduction();
}

void VXStarSystemDisplay::handleCulturePerTurnSet(int culture)
{
    updateCulture();
}

void VXStarSystemDisplay::handleArtifactTechSet(const IntegerList& techs)
{
    updateArtifactTech();
}

void VXStarSystemDisplay::handleModificationsUpdated(int elementID)
{
    // The signal can carry the id of another element, for which this panel has nothing to redraw.
    if (elementID != getElement())
        return;
    updateCulture();
    updateProduction();
    refreshModifications();
}

void VXStarSystemDisplay::handleAtWarSet(bool atWar)
{
    if (mBomberEditor)
        mBomberEditor->setVisible(atWar);
}

#include "moc_vxstarsystemdisplay.cpp"
