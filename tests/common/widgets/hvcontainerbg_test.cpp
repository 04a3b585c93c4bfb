/*
 * Builds HVContainerBG panels on the widget fixture and checks them from outside, through named
 * children, signals, geometry and grabbed pixels. A panel takes its options first, then build()
 * creates the children, and titles, pages and bars are added after that, so the cases keep this
 * order. Two helpers serve them: one lists a panel's named children, the other measures where a
 * label's text is drawn. The help prefix and suffix are static and shared between panels, so the
 * case that changes them puts them back.
 */
#include "common/kernel/hvlaunchservice.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvtabbar.h"
#include "common/widgets/hvtablecontainer.h"
#include "common/widgets/hvtooltip.h"
#include "common/widgets/hvwidgetutils.h"
#include "elementsource.h"
#include "widgetfixture.h"

#include <QBitmap>
#include <QRegion>
#include <QStackedWidget>
#include <QTabBar>

#include <memory>
#include <set>

namespace {

using ContainerBGTest = WidgetTest;

// Collects into a set, so a comparison tells which names exist but not their order or whether one
// occurs twice. Unnamed children are passed over, and the search stops at direct children: a
// widget nested deeper, such as the page stack, does not appear.
std::set<std::string> childNames(const HVContainerBG& panel)
{
    std::set<std::string> names;
    for (const QWidget* child : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->objectName().isEmpty())
            names.insert(child->objectName().toStdString());
    return names;
}

TEST_F(ContainerBGTest, TheOptionsDecideWhichNamedChildrenAreBuilt)
{
    struct Case
    {
        bool slim;
        bool toggle;
        bool tabs;
        std::set<std::string> names;
    };
    // Against the full first row, slim drops the title, the help button and the close button, no
    // toggle drops the button and its text, and no tabs drops the tab bar. The sub-title and the
    // content frame stay in each row.
    const Case cases[] = {
        {false, true, true,
         {"titleLabel", "helpbutton", "closebutton", "toggleButton", "toggleTextLabel", "subTitleLabel",
          "containerBGTabBar", "containerBGFrameContent"}},
        {true, false, false, {"subTitleLabel", "containerBGFrameContent"}},
        {false, false, true, {"titleLabel", "helpbutton", "closebutton", "subTitleLabel", "containerBGTabBar",
                              "containerBGFrameContent"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.names.size());
        // The toggle is a constructor argument while slim and tabs are setters; all three are
        // settled before build() creates the children.
        HVContainerBG panel(nullptr, "panel", each.toggle);
        panel.setSlim(each.slim);
        panel.setTabsEnabled(each.tabs);
        panel.build();
        EXPECT_EQ(childNames(panel), each.names);
        EXPECT_NE(panel.findChild<QStackedWidget*>("containerBGWidgetStack"), nullptr);
        panel.setTitleText("Collection");
        auto* title = panel.findChild<HVLabel*>("titleLabel");
        // A slim panel has no title label, so setting the title has to get by without one, and the
        // text is compared only where the label exists.
        if (title) {
            EXPECT_EQ(title->text(), QString("Collection"));
        }
    }
}

TEST_F(ContainerBGTest, AnInsertedBarShowsWithThePanelFirstOrLast)
{
    HVContainerBG panel(nullptr, "panel", false);
    panel.build();
    auto* page = new QWidget;
    page->setFixedSize(200, 100);
    panel.addWidgetToStack(page, 0);
    auto* top = new QWidget;
    top->setFixedHeight(20);
    panel.insertWidget(top, true);
    panel.resize(300, 300);
    panel.show();
    auto* bottom = new QWidget;
    bottom->setFixedHeight(20);
    // A bar inserted into a panel already on screen shows at once.
    panel.insertWidget(bottom, false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(top->isVisible());
    EXPECT_TRUE(bottom->isVisible());
    auto* content = panel.findChild<QWidget*>("containerBGFrameContent");
    EXPECT_EQ(top->parentWidget(), content);
    // bottom() is the last row inside a rectangle, so a strict less-than means the two bars share
    // no row.
    EXPECT_LT(top->geometry().bottom(), bottom->geometry().top());
    EXPECT_EQ(bottom->geometry().bottom(), content->contentsRect().bottom());
}

TEST_F(ContainerBGTest, EachPanelTitleAddsATab)
{
    HVContainerBG panel(nullptr, "panel");
    panel.build();
    // setPanelTitle appends a tab on each call rather than renaming the last, while panelTitle()
    // returns the latest text.
    panel.setPanelTitle("Decks");
    panel.setPanelTitle("My Decks");
    ASSERT_NE(panel.tabBar(), nullptr);
    EXPECT_EQ(panel.tabBar()->count(), 2);
    EXPECT_EQ(panel.tabBar()->tabText(0), QString("Decks"));
    EXPECT_EQ(panel.tabBar()->tabText(1), QString("My Decks"));
    EXPECT_EQ(panel.panelTitle(), QString("My Decks"));
    // Both tabs are on the bar, in their order.
    panel.resize(400, 200);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const auto* bar = static_cast<const HVTabBar*>(panel.tabBar());
    const QRect shown(QPoint(0, 0), bar->size());
    EXPECT_TRUE(shown.intersects(bar->tabRectangle(0)));
    EXPECT_TRUE(shown.intersects(bar->tabRectangle(1)));
    EXPECT_LT(bar->tabRectangle(0).left(), bar->tabRectangle(1).left());
    EXPECT_EQ(panel.addTab("Second"), 2);
    std::vector<int> selected;
    QObject::connect(&panel, &HVContainerBG::tabSelected, [&](int index) { selected.push_back(index); });
    panel.setCurrentTab(2);
    // Without a tab bar the request is reported as it is.
    HVContainerBG bare(nullptr, "bare");
    bare.setTabsEnabled(false);
    bare.build();
    // The offset of 10 marks which panel emitted: the tabbed one reports 2 and the bare one 4 + 10
    // = 14.
    QObject::connect(&bare, &HVContainerBG::tabSelected, [&](int index) { selected.push_back(index + 10); });
    bare.setCurrentTab(4);
    EXPECT_EQ(selected, std::vector<int>({2, 14}));
}

// The pixels of the label drawn with the text that differ from the label
// drawn without it.
QRect textInk(HVLabel& label, const QString& text)
{
    // The empty label is grabbed first as the reference. The comparison needs both grabs to have
    // the same size, so the caller fixes the label's size beforehand.
    label.setText(QString());
    const QImage bare = label.grab().toImage();
    label.setText(text);
    const QImage shown = label.grab().toImage();
    // Uniting with a null rectangle yields the other one, so the first differing pixel starts the
    // area. With no difference the result stays empty.
    QRect ink;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != bare.pixel(x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST_F(ContainerBGTest, ALongTitleBreaksIntoLinesInsideItsLabel)
{
    HVContainerBG panel(nullptr, "panel");
    panel.build();
    auto* title = panel.findChild<HVLabel*>("titleLabel");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_TRUE(title->wordWrap());
    // One "Deck Hall" has to fit on a line of this width and three have to wrap; otherwise the
    // height comparison below would mean nothing.
    title->setFixedSize(130, 70);
    const QRect line = textInk(*title, "Deck Hall");
    const QRect lines = textInk(*title, "Deck Hall Deck Hall Deck Hall");
    ASSERT_FALSE(line.isEmpty());
    EXPECT_GE(lines.height(), 2 * line.height());
    EXPECT_LT(lines.right(), title->width());
    // Left and vertically centred: each starts at the same left edge.
    EXPECT_EQ(lines.left(), line.left());
    EXPECT_NEAR(lines.center().y(), line.center().y(), 2);
}

TEST_F(ContainerBGTest, TheToggleClearsTheViewLeftAndRebuildsTheViewShown)
{
    ElementSource source;
    source.mElements = {1, 2};
    HVContainerBG panel(nullptr, "panel", true);
    panel.build();
    auto* canvas = new HVCanvasContainer(nullptr);
    canvas->buildCanvas();
    // Both views share one source, which knows the container attached to it. Asking the source
    // therefore shows which view is filled and which was cleared.
    canvas->setDataSource(&source);
    auto* tables = new HVTableContainer(nullptr);
    tables->setDataSource(&source);
    panel.addWidgetToStack(canvas, HVContainerBG::kGraphicalPage);
    panel.addWidgetToStack(tables, HVContainerBG::kTablePage);
    std::vector<int> toggles;
    QObject::connect(&panel, &HVContainerBG::toggled, [&](int id) { toggles.push_back(id); });
    auto* label = panel.findChild<HVLabel*>("toggleTextLabel");
    ASSERT_NE(label, nullptr);
    // Choosing a page in code attaches its view too, but sends no toggle report: the list checked
    // at the end holds nothing for it.
    panel.setActiveWidgetInStack(HVContainerBG::kGraphicalPage);
    EXPECT_EQ(source.getCanvasContainer(), canvas);

    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(panel.visibleWidgetInStack(), tables);
    // The label names the view now shown, not the one a further click would bring.
    EXPECT_EQ(label->text(), QString("Table View"));
    EXPECT_EQ(source.getCanvasContainer(), nullptr);
    EXPECT_EQ(source.getTableContainer(), tables);

    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(panel.visibleWidgetInStack(), canvas);
    EXPECT_EQ(label->text(), QString("Graphical View"));
    EXPECT_EQ(source.getTableContainer(), nullptr);
    EXPECT_EQ(source.getCanvasContainer(), canvas);

    // Toggled to the page already shown, the view stays filled.
    panel.toggleWidgetPressed(HVContainerBG::kGraphicalPage);
    EXPECT_EQ(panel.visibleWidgetInStack(), canvas);
    EXPECT_EQ(source.getCanvasContainer(), canvas);
    // The third report is a 0 although the page did not change: the signal follows the request,
    // not the switch.
    EXPECT_EQ(toggles, std::vector<int>({1, 0, 0}));
}

// With an online manual the address joins its prefix, the topic and the
// suffix; without one (no prefix) every topic goes to the bundled help page,
// and the button's tip says which of the two it opens.
TEST_F(ContainerBGTest, TheHelpAddressIsTheManualsPageOrTheBundledHelpPage)
{
    // The static values are kept here and written back at the end, so later tests find them
    // unchanged.
    const QString prefix = HVContainerBG::helpURLPrefix();
    const QString suffix = HVContainerBG::helpURLSuffix();
    const struct {
        const char* prefix;
        QString address;
        QString tip;
    } cases[] = {
        {"https://manual.example/", "https://manual.example/collectionmanager.shtml",
         "This will open a link to our online help system in your web browser."},
        {"", HVLaunchService::helpPageAddress(),
         "This will open the help page that came with the game in your web browser."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.prefix);
        HVContainerBG::setHelpURLPrefix(each.prefix);
        HVContainerBG::setHelpURLSuffix("shtml");
        HVContainerBG panel(nullptr, "panel");
        panel.build();
        EXPECT_EQ(panel.helpAddress(), QString());
        // The topic carries its own trailing dot, so the address is the prefix,
        // "collectionmanager." and "shtml" with nothing added between them. Before a topic is set
        // the address is empty, whichever prefix is in force.
        panel.setHelpTopic("collectionmanager.");
        EXPECT_EQ(panel.helpAddress(), each.address);
        auto* button = panel.findChild<QWidget*>("helpbutton");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(HVToolTip::textFor(button, QPoint(1, 1)), each.tip);
    }
    HVContainerBG::setHelpURLPrefix(prefix.toUtf8().constData());
    HVContainerBG::setHelpURLSuffix(suffix.toUtf8().constData());
}

TEST_F(ContainerBGTest, TheHeaderBandLiesBelowTheTopWidgetOnTheParentsBackground)
{
    QWidget parent;
    parent.resize(300, 300);
    QPixmap tile(8, 8);
    tile.fill(skin::kParent);
    HVWidgetUtils::setBackgroundPixmap(&parent, tile);
    auto* panel = new HVContainerBG(&parent, "panel");
    panel->setSlim(true);
    panel->build();
    auto* top = new QWidget;
    top->setFixedHeight(20);
    panel->setTopWidget(top);
    panel->setGeometry(10, 10, 200, 200);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const QImage look = panel->grab().toImage();
    const QColor red(255, 0, 0);
    struct Probe
    {
        int x;
        int y;
        QColor colour;
    };
    // Coordinates are in the panel, which is 200 pixels wide with a top widget 20 high.
    // Neighbouring probes fix two edges exactly: column 194 and row 69 still belong to the band,
    // while at column 195 and row 70 the parent's tile shows.
    const Probe probes[] = {
        {2, 30, skin::kParent}, {5, 25, red}, {6, 69, red}, {194, 40, red},
        {195, 40, skin::kParent}, {6, 70, skin::kParent}, {198, 198, skin::kParent},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(pixel(look, probe.x, probe.y), probe.colour) << probe.x << "," << probe.y;
}

// The title, the sub-title and the toggle's text stand on the panel's
// picture, which they share: each paints the part of it under itself, not
// the picture's top-left corner.
TEST_F(ContainerBGTest, ThePanelsLabelsPaintThePartOfItsPictureTheyStandOn)
{
    QWidget parent;
    parent.resize(400, 300);
    // A plain picture would look the same at each offset, and a label painting from the wrong
    // corner would pass; a gradient shows the difference.
    HVWidgetUtils::setBackgroundPixmap(&parent, gradientPicture(parent.size()));
    auto* panel = new HVContainerBG(&parent, "panel", true);
    panel->build();
    panel->setTitleText("Collection");
    panel->setSubTitleText("Every card you own");
    panel->addWidgetToStack(new QWidget, HVContainerBG::kGraphicalPage);
    panel->setGeometry(20, 10, 360, 280);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    QCoreApplication::processEvents();
    const QImage picture = HVWidgetUtils::backgroundPixmap(panel).toImage();
    ASSERT_EQ(picture.size(), panel->size());
    for (const char* name : {"titleLabel", "subTitleLabel", "toggleTextLabel"}) {
        SCOPED_TRACE(name);
        auto* label = panel->findChild<HVLabel*>(name);
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->isVisible());
        ASSERT_FALSE(label->geometry().isEmpty());
        // pos() is relative to the parent, so it serves as an offset into the panel's picture only
        // if the panel is the direct parent.
        ASSERT_EQ(label->parentWidget(), panel);
        // Without its text, the label is its background alone.
        label->setText(QString());
        const QImage bare = label->grab().toImage();
        EXPECT_EQ(pixelsUnlike(bare, bare.rect(), picture, label->pos()), 0)
            << "of " << bare.width() * bare.height() << " at " << label->x() << "," << label->y();
    }
}

TEST_F(ContainerBGTest, AFramelessPanelKeepsAllOfItselfUnderItsTrimMask)
{
    HVContainerBG panel(nullptr, "panel");
    panel.build();
    // The second size is wider but lower than the first, so a mask kept from the earlier size
    // would not match. The mask is made anew after each resize.
    for (const QSize& size : {QSize(200, 150), QSize(320, 90)}) {
        SCOPED_TRACE(size.width());
        panel.resize(size);
        panel.setMask(panel.trimMask("mask_trim"));
        EXPECT_EQ(panel.mask(), QRegion(0, 0, size.width(), size.height()));
    }
}

} // namespace
