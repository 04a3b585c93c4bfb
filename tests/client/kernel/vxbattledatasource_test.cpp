#include "battleview.h"

#include "client/kernel/vxplaymatcombatroundbar.h"
#include "client/kernel/vxplaymattext.h"
#include "client/kernel/vxplaymatplayer.h"
#include "common/widgets/hvbuttonsprite.h"
#include "common/widgets/hvtextsprite.h"
#include "testsupport/screenshot.h"

#include <functional>

namespace {

int battleLimit(const HVGameCanvasContainer& container)
{
    return container.getCanvasView()->viewport()->height() - 2 * 10 - 80;
}

} // namespace

TEST_F(BattleViewTest, PositionsGiveColumnStartsAndDirections)
{
    // The match announces every side; only the viewer's takes its place at
    // once, so that it stands first, and the others come with their units.
    emit mSource->addPlayerToBattle(2);
    EXPECT_EQ(mBattle->getPosition(2), 0);
    EXPECT_EQ(mBattle->getPlayerPanels().size(), 1);
    const int ann = ship(1);
    ship(2);
    struct Row {
        int position;
        int start;
        int direction;
    };
    for (const Row& row : {Row{1, 5, 1}, Row{2, kBattleWidth - 135, -1}, Row{3, 380, 1}, Row{4, 500, 1},
                           Row{5, 620, 1}, Row{6, 0, 1}}) {
        EXPECT_EQ(mBattle->getColumnStart(row.position), row.start) << row.position;
        EXPECT_EQ(mBattle->getColumnDirection(row.position), row.direction) << row.position;
    }
    EXPECT_EQ(mBattle->getPosition(1), 1);
    EXPECT_EQ(mBattle->getPosition(2), 2);
    // A second ship keeps the position; the neutral seat gets one but no panel.
    ship(2);
    EXPECT_EQ(mBattle->getPosition(2), 2);
    emit mSource->addShipToBattle(3, ann);
    EXPECT_EQ(mBattle->getPosition(3), 3);
    EXPECT_EQ(mBattle->getPlayerPanels().size(), 2);
    // Once a fourth player stands at position 4, position 3 grows to the left.
    emit mSource->addShipToBattle(4, ann);
    EXPECT_EQ(mBattle->getPosition(4), 4);
    EXPECT_EQ(mBattle->getColumnDirection(3), -1);
    EXPECT_EQ(mBattle->getColumnDirection(4), 1);
}

TEST_F(BattleViewTest, ColumnsBreakAboveTheRoundBar)
{
    const std::vector<int> ids = ships(1, 5);
    const int h = mBattle->spriteForElement(ids[0])->getHeight(1);
    const int limit = battleLimit(*mBattleContainer);
    int x = 5;
    int y = VXBattleDataSource::kFirstRow;
    for (int id : ids) {
        if (y + h > limit) {
            x += 75;
            y = VXBattleDataSource::kFirstRow;
        }
        EXPECT_EQ(spriteAt(id), QPoint(x, y)) << id;
        y += h + 6;
    }
    EXPECT_GT(spriteAt(ids.back()).x(), 5) << "five large units fill more than one column";
    // Position 2 grows to the left.
    const std::vector<int> bob = ships(2, 4);
    EXPECT_EQ(spriteAt(bob[0]), QPoint(kBattleWidth - 135, VXBattleDataSource::kFirstRow));
    EXPECT_LT(spriteAt(bob.back()).x(), kBattleWidth - 135);
}

TEST_F(BattleViewTest, ColumnStepsFollowTheUnitCount)
{
    EXPECT_EQ(VXBattleDataSource::columnStep(12), 75);
    EXPECT_EQ(VXBattleDataSource::columnStep(13), 45);
    EXPECT_EQ(VXBattleDataSource::columnStep(20), 45);
    EXPECT_EQ(VXBattleDataSource::columnStep(21), 55);
    for (const auto& [count, step] : {std::pair{13, 45}, std::pair{21, 55}}) {
        const std::vector<int> ids = ships(count == 13 ? 1 : 2, count);
        std::vector<int> columns;
        for (int id : ids) {
            const int x = spriteAt(id).x();
            if (columns.empty() || columns.back() != x)
                columns.push_back(x);
        }
        ASSERT_GE(columns.size(), 2u) << count;
        const int direction = count == 13 ? 1 : -1;
        EXPECT_EQ(columns[1] - columns[0], direction * step) << count;
    }
}

TEST_F(BattleViewTest, LeavingUnitsKeepTheirGapAndLeadersGiveBonuses)
{
    const std::vector<int> ids = ships(1, 2);
    const QPoint second = spriteAt(ids[1]);
    emit mSource->entityLeftBattle(ids[0]);
    EXPECT_FALSE(mBattle->spriteForElement(ids[0])->isVisible());
    EXPECT_EQ(spriteAt(ids[1]), second);

    VXPlaymatEntity* leader = unit(kFleetOfAnn, 1, true);
    leader->setIntProperty(VXBattleDataSource::kLeadershipKey, 7);
    emit mSource->addLeaderToBattle(1, leader->getElementID());
    EXPECT_EQ(mBattle->getLeadershipBonus(1), 3);
    EXPECT_EQ(mSource->getEntity(ids[1])->getIntProperty(VXBattleDataSource::kLeadershipBonusKey), 3);
    const int late = ship(1);
    EXPECT_EQ(mSource->getEntity(late)->getIntProperty(VXBattleDataSource::kLeadershipBonusKey), 3);
    emit mSource->entityLeftBattle(leader->getElementID());
    EXPECT_EQ(mBattle->getLeadershipBonus(1), 0);
    EXPECT_EQ(mSource->getEntity(late)->getIntProperty(VXBattleDataSource::kLeadershipBonusKey), 0);
}

TEST_F(BattleViewTest, ShotAnglesFollowPositionsAndCoincidingCentresGiveZero)
{
    const std::vector<int> ann = ships(1, 2);
    const std::vector<int> bob = ships(2, 1);
    EXPECT_EQ(mBattle->shotAngle(ann[0], bob[0]), 0);
    EXPECT_EQ(mBattle->shotAngle(bob[0], ann[0]), -180);
    // One position: by the vertical order of the centres.
    // Straight down the column: a little over 90 degrees by the figure of pi
    // used, less 180 and cut toward zero; straight up, a little under -90.
    EXPECT_EQ(mBattle->shotAngle(ann[0], ann[1]), -89);
    EXPECT_EQ(mBattle->shotAngle(ann[1], ann[0]), -90);
    EXPECT_EQ(mBattle->shotAngle(ann[0], ann[0]), 0);
    EXPECT_EQ(mBattle->shotAngle(ann[0], 99999), 0);
}

TEST_F(BattleViewTest, EffectTimesScaleWithTheAnimationFactor)
{
    const int ann = ships(1, 1)[0];
    const int bob = ships(2, 1)[0];
    struct Effect {
        const char* name;
        std::function<void()> run;
        int normal;
        int skipped;
    };
    const std::vector<Effect> table = {
        {"torpedo", [&] { emit mSource->torpedoFired(ann, bob); }, 21, 1},
        {"missile", [&] { emit mSource->missileFired(ann, bob); }, 21, 1},
        {"beam", [&] { emit mSource->beamFired(ann, bob); }, 24, 1},
        {"cannon", [&] { emit mSource->cannonFired(ann, bob); }, 12, 1},
        {"explosion", [&] { emit mSource->entityExploded(bob); }, 77, 1},
        {"damage", [&] { emit mSource->damageReceived(bob, 4); }, 60, 60},
        {"healing", [&] { emit mSource->healingReceived(bob, 4); }, 60, 60},
    };
    for (bool skipped : {false, true}) {
        if (skipped) {
            post(115, VXGameDataSource::kCombatPhase, 1);
            mSource->setSkipBattleAnimations(true);
            ASSERT_EQ(mSource->getAnimationTimeFactor(), 0.0);
        }
        for (const Effect& effect : table) {
            effect.run();
            ASSERT_EQ(effects().size(), 1) << effect.name;
            const int expected = skipped ? effect.skipped : effect.normal;
            const int taken = advancesUntilDone();
            EXPECT_GE(taken, expected) << effect.name << " skipped " << skipped;
            EXPECT_LE(taken, expected + 2) << effect.name << " skipped " << skipped;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The damage figure goes with its frames.
    EXPECT_TRUE(mBattle->findChildren<VXPlaymatText*>().isEmpty());
}

// A hit writes its damage in black over the unit's centre, where it stands
// for two seconds whatever the animation factor, and then goes.
TEST_F(BattleViewTest, AHitWritesItsDamageOverTheUnitForTwoSeconds)
{
    const int bob = ships(2, 1)[0];
    const HVCanvasItem* unitSprite = mBattle->spriteForElement(bob);
    ASSERT_NE(unitSprite, nullptr);
    const QPoint centre(static_cast<int>(unitSprite->x()) + unitSprite->getWidth() / 2,
                        static_cast<int>(unitSprite->y()) + unitSprite->getHeight() / 2);
    post(115, VXGameDataSource::kCombatPhase, 1);
    mSource->setSkipBattleAnimations(true);
    emit mSource->damageReceived(bob, 37);
    const QList<VXPlaymatText*> figures = mBattle->findChildren<VXPlaymatText*>("animatedDamageText");
    ASSERT_EQ(figures.size(), 1);
    QPointer<VXPlaymatText> figure = figures.front();
    HVTextSprite* text = figure->getTextSprite();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "37");
    EXPECT_EQ(text->color(), QColor(Qt::black));
    EXPECT_EQ(text->pointSize(), 14);
    const QRect box(centre - QPoint(10, 15), QSize(20, 20));
    EXPECT_EQ(QRect(text->pos().toPoint(), QSize(text->getWidth(), text->getHeight())), box);
    EXPECT_EQ(text->zValue(), 100);
    // Drawn there: the box reads otherwise without the figure.
    const QImage shown = renderBattle();
    text->hide();
    const QImage hidden = renderBattle();
    text->show();
    EXPECT_NE(shown.copy(box), hidden.copy(box));
    // Sixty advances of a thirtieth hold it in its place; then it goes.
    advance(59);
    ASSERT_FALSE(figure.isNull());
    EXPECT_EQ(figure->getTextSprite()->pos().toPoint(), box.topLeft());
    advance(3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(figure.isNull());
}

// A shot from or at an element without a sprite never flies, and its effect
// leaves nothing behind on the canvas.
TEST_F(BattleViewTest, AShotAtAUnitWithoutSpriteLeavesNothing)
{
    const int ann = ships(1, 1)[0];
    constexpr int kNoSprite = 99999;
    const std::vector<std::pair<const char*, std::function<void(int, int)>>> shots = {
        {"torpedo", [&](int from, int to) { emit mSource->torpedoFired(from, to); }},
        {"missile", [&](int from, int to) { emit mSource->missileFired(from, to); }},
        {"beam", [&](int from, int to) { emit mSource->beamFired(from, to); }},
        {"cannon", [&](int from, int to) { emit mSource->cannonFired(from, to); }},
    };
    for (const auto& [name, fire] : shots) {
        for (const auto& [from, to] : {std::pair{ann, kNoSprite}, std::pair{kNoSprite, ann}}) {
            fire(from, to);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(effects().isEmpty()) << name << " from " << from;
        }
    }
}

TEST_F(BattleViewTest, TheRoundBarMarksTheCurrentStep)
{
    ships(1, 1);
    VXPlaymatCombatRoundBar* bar = mBattle->getRoundBar();
    const QPoint p = bar->getPosition();
    EXPECT_EQ(p, QPoint(kBattleWidth / 2 - 350, kBattleHeight - 60));
    EXPECT_EQ(bar->getControllerText()->text(), "Controller: None");
    struct Step {
        int step;
        const char* highlight;
    };
    for (const Step& row : {Step{1, "battle_highlight_torpedo"}, Step{2, "battle_highlight_torpedo"},
                            Step{3, "battle_highlight_missile"}, Step{5, "battle_highlight_beam"},
                            Step{9, "battle_highlight_cannon"}, Step{11, "battle_highlight_misc"}}) {
        emit mSource->battleRoundStarted(row.step);
        const int x = p.x() + 35 + 73 * (row.step - 1);
        EXPECT_EQ(bar->getRoundMarker()->pos().toPoint(), QPoint(x, p.y() - 18)) << row.step;
        EXPECT_EQ(bar->getHighlight()->pos().toPoint(), QPoint(x, p.y() + 5)) << row.step;
        EXPECT_EQ(bar->getHighlight()->pixmapName(), row.highlight) << row.step;
        // The marker's words, written over its whole picture.
        const QList<HVCanvasItem::WrittenText> words = bar->getRoundMarker()->writtenTexts();
        ASSERT_EQ(words.size(), 1) << row.step;
        EXPECT_EQ(words.front().text, QString("Round %1").arg(row.step));
        EXPECT_EQ(words.front().place, QRect(QPoint(0, 0), bar->getRoundMarker()->getPixmap().size()));
        // The step's own label turns black on its highlight.
        for (int i = 0; i < bar->getStepLabels().size(); ++i)
            EXPECT_EQ(bar->getStepLabels()[i]->color(), i == row.step - 1 ? QColor(Qt::black) : QColor(Qt::white))
                << row.step << " label " << i;
        emit mSource->battleRoundEnded(row.step);
        EXPECT_FALSE(bar->getHighlight()->isVisible());
        EXPECT_FALSE(bar->getRoundMarker()->isVisible());
    }
    // A step ended after the next began still whitens its own label.
    emit mSource->battleRoundStarted(4);
    emit mSource->battleRoundEnded(3);
    EXPECT_FALSE(bar->getHighlight()->isVisible());
    EXPECT_EQ(bar->getStepLabels()[2]->color(), QColor(Qt::white));
    EXPECT_EQ(bar->getStepLabels()[3]->color(), QColor(Qt::black));
}

// A step that starts while the bar has no sprites yet is shown by the first
// layout.
TEST_F(BattleViewTest, AStepStartedBeforeTheFirstLayoutIsShownByIt)
{
    VXPlaymatCombatRoundBar bar(nullptr, "roundBar");
    bar.setOnGalaxyMap(false);
    bar.setElementID(kSystemID);
    bar.setContainer(mBattleContainer.get());
    bar.attachToCanvas(mSource.get());
    bar.handleBattleRoundStarted(5);
    bar.layoutSprites();
    ASSERT_NE(bar.getHighlight(), nullptr);
    EXPECT_TRUE(bar.getHighlight()->isVisible());
    EXPECT_EQ(bar.getHighlight()->pixmapName(), "battle_highlight_beam");
    EXPECT_EQ(bar.getHighlight()->pos().toPoint(), bar.getPosition() + QPoint(35 + 73 * 4, 5));
    EXPECT_TRUE(bar.getRoundMarker()->isVisible());
    EXPECT_EQ(bar.getStepLabels()[4]->color(), QColor(Qt::black));
}

// The bar writes the system's name and its controller at its 10 points in
// places of 146 by 14 pixels, whatever their length: a name too long for
// its place is not made smaller (our own bundled names fit, see the
// bundled battle's test).
TEST_F(BattleViewTest, TheRoundBarWritesItsNamesAtTenPointsInTheirPlaces)
{
    const struct {
        int systemID;
        const char* name;
    } rows[] = {{501, "Vexhall"}, {502, "The Crystal Foundry of the Outer Reaches"}};
    for (const auto& row : rows) {
        post(20015, row.systemID, row.name, "planet_0", 0, 0, 20003);
        VXPlaymatCombatRoundBar bar(nullptr, "roundBar");
        bar.setOnGalaxyMap(false);
        bar.setElementID(row.systemID);
        bar.setContainer(mBattleContainer.get());
        bar.attachToCanvas(mSource.get());
        bar.layoutSprites();
        EXPECT_EQ(bar.getSystemNameText()->text(), row.name);
        for (const HVTextSprite* text : {bar.getSystemNameText(), bar.getControllerText()}) {
            EXPECT_EQ(text->pointSize(), 10) << text->text().toStdString();
            EXPECT_EQ(QSize(text->getWidth(), text->getHeight()), QSize(146, 14)) << text->text().toStdString();
        }
    }
}

// The text engine reads a name's brackets as its own markup and nothing
// else: they are written as its entities, an ampersand as it is.
TEST_F(BattleViewTest, TheRoundBarShowsNamesWithAmpersandsAndBracketsAsTyped)
{
    post(20015, 503, "Cy & Co's <i>Rest</i>", "planet_0", 0, 0, 20003);
    post(102, mGame->getPlayer(2)->getHolderCard()->getElementID(), 2, "Cy & <b>Co</b>", "human");
    mSource->getStarSystem(503)->setOwnerID(2);
    VXPlaymatCombatRoundBar bar(nullptr, "roundBar");
    bar.setOnGalaxyMap(false);
    bar.setElementID(503);
    bar.setContainer(mBattleContainer.get());
    bar.attachToCanvas(mSource.get());
    bar.layoutSprites();
    EXPECT_EQ(bar.getSystemNameText()->text(), "Cy & Co's &lt;i&gt;Rest&lt;/i&gt;");
    EXPECT_EQ(bar.getControllerText()->text(), "Controller: Cy & &lt;b&gt;Co&lt;/b&gt;");
    // Both as written on the bar, one over the other, on black.
    QImage shown(146, 28, QImage::Format_ARGB32);
    shown.fill(Qt::black);
    {
        QPainter painter(&shown);
        int y = 0;
        for (HVTextSprite* text : {bar.getSystemNameText(), bar.getControllerText()}) {
            text->render();
            painter.drawPixmap(0, y, text->getPixmap());
            y += 14;
        }
    }
    EXPECT_TRUE(saveScreenshot(shown.scaled(shown.size() * 3), "round_bar_names"));
}

TEST_F(BattleViewTest, ARenderDuringARoundShowsTheBattle)
{
    const int ann = ships(1, 1)[0];
    ships(2, 1);
    emit mSource->battleRoundStarted(3);
    mBattle->performLayout();
    const QImage image = renderBattle();
    const QPoint p = mBattle->getRoundBar()->getPosition();
    EXPECT_EQ(image.pixelColor(p + QPoint(35 + 73 * 2 + 2, 5 + 18)), skin::kHighlight[1]);
    EXPECT_EQ(image.pixelColor(p + QPoint(35 + 73 * 2 + 2, -2)), skin::kRoundMarker);
    // The planet's picture stands at the bottom, centred for a system of no one.
    const QPoint background = mBattle->getBackground()->pos().toPoint();
    EXPECT_EQ(background, QPoint(kBattleWidth / 2 - 150, kBattleHeight - 270));
    EXPECT_EQ(image.pixelColor(background + QPoint(5, 5)), skin::kBattleBackground);
    // The unit stands in its column on the black of its portrait.
    const QPoint unitAt = spriteAt(ann);
    EXPECT_EQ(image.pixelColor(unitAt + QPoint(1, 1)), QColor(Qt::black));
    EXPECT_EQ(mBattle->getPlayerPanels().size(), 2);
    for (VXPlaymatPlayer* panel : mBattle->getPlayerPanels()) {
        ASSERT_TRUE(panel->getAvatarButton());
        EXPECT_TRUE(panel->getAvatarButton()->isVisible());
        const int start = mBattle->getColumnStart(mBattle->getPosition(panel->getPlayerID()));
        EXPECT_EQ(panel->getAvatarButton()->pos().toPoint().x() >= start - 5, true);
        // The battle's panel is the board's panel of the player over again.
        const VXPlaymatPlayer* board = mSource->getPlayerByPlayerID(panel->getPlayerID());
        ASSERT_NE(board, nullptr);
        ASSERT_FALSE(board->getDisplayName().isEmpty());
        EXPECT_EQ(panel->getNameText()->text(), board->getDisplayName());
        EXPECT_EQ(panel->getAvatarKey(), board->getAvatarKey());
    }
}

// The system's picture stands by the position of the system's player, in
// the middle for a system of no one, centred both ways for the centred
// types; the two types without a picture have none.
TEST_F(BattleViewTest, TheSystemsPictureStandsByItsPlayersPosition)
{
    const HVCanvasView* view = mBattleContainer->getCanvasView();
    const int w = view->width();
    const int h = view->height();
    struct Row {
        int type;
        int owner;
        bool shown;
        QPoint at;
    };
    const Row rows[] = {{20003, 1, true, {-150, h - 270}},
                        {20003, 2, true, {w - 450, h - 270}},
                        {20003, -1, true, {w / 2 - 150, h - 270}},
                        // Held by the neutral seat: in the middle, as no one's.
                        {20003, 3, true, {w / 2 - 150, h - 270}},
                        {20005, 2, true, {w / 2 - 150, h / 2 - 100}},
                        {20017, 1, true, {w / 2 - 150, h / 2 - 100}},
                        {20006, 1, false, {}},
                        {20007, 2, false, {}}};
    VXPlaymatNode* node = mSource->getStarSystem(kSystemID);
    for (const Row& row : rows) {
        node->setOwnerID(row.owner);
        node->handleSetStarSystemType(kSystemID, row.type, "planet_0");
        mBattle = std::make_unique<VXBattleDataSource>(nullptr, "battleDS");
        mBattle->connectToGame(mSource.get());
        mBattle->setBattleSystemID(kSystemID);
        mBattleContainer->setDataSource(mBattle.get());
        mBattleContainer->rebuild();
        mBattle->buildBattleView();
        emit mSource->addPlayerToBattle(1);
        ships(2, 1);
        EXPECT_EQ(mBattle->getSystemPlayerID(), row.owner) << row.type << " of " << row.owner;
        ASSERT_EQ(mBattle->getBackground() != nullptr, row.shown) << row.type << " of " << row.owner;
        if (row.shown) {
            EXPECT_EQ(mBattle->getBackground()->pos().toPoint(), row.at) << row.type << " of " << row.owner;
        }
    }
}

// A resize of the battle view and the layout after it move the whole bar,
// the current step still marked.
TEST_F(BattleViewTest, TheRoundBarFollowsAResizeWithItsStepMarked)
{
    ships(1, 1);
    VXPlaymatCombatRoundBar* bar = mBattle->getRoundBar();
    emit mSource->battleRoundStarted(4);
    const auto offsets = [bar] {
        const QPoint p = bar->getPosition();
        std::vector<QPoint> items = {bar->getFrame()->pos().toPoint() - p,
                                     bar->getSystemNameText()->pos().toPoint() - p,
                                     bar->getControllerText()->pos().toPoint() - p,
                                     bar->getRoundMarker()->pos().toPoint() - p,
                                     bar->getHighlight()->pos().toPoint() - p};
        for (const HVTextSprite* label : bar->getStepLabels())
            items.push_back(label->pos().toPoint() - p);
        return items;
    };
    const QPoint before = bar->getPosition();
    const std::vector<QPoint> placed = offsets();
    mBattleContainer->resize(kBattleWidth + 100, kBattleHeight + 60);
    QCoreApplication::processEvents();
    mBattle->performLayout();
    EXPECT_EQ(bar->getPosition(), before + QPoint(50, 60));
    EXPECT_EQ(offsets(), placed);
    EXPECT_TRUE(bar->getRoundMarker()->isVisible());
    EXPECT_TRUE(bar->getHighlight()->isVisible());
    EXPECT_EQ(bar->getStepLabels()[3]->color(), QColor(Qt::black));
}
