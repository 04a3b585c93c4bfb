/*
 * Checks a list of category tiles and an avatar label through simulated clicks, grabbed images and
 * recorded signals. The fixture fills the list through a subclass whose factory method makes the
 * tiles, and it logs the list's signals as strings in order of arrival, so that a test can compare
 * a whole sequence at once. The avatar test uses only the fixture's window: it installs a
 * recording style and reads back which drawing method the label called and in which phase.
 */
#include "common/widgets/hvavatarlabel.h"
#include "common/widgets/hvcategorylabel.h"
#include "common/widgets/hvcategorylist.h"
#include "widgetfixture.h"

namespace {

// Records the avatars the labels ask for.
class AvatarStyle : public HVStyle
{
public:
    // Scales a base of 40 by 30 and cuts to whole pixels; a scale of 2.0 gives the 80 by 60 that
    // the avatar test expects as size hint.
    QSize avatarSize(double scale, const QWidget*) const override { return QSize(int(40 * scale), int(30 * scale)); }
    void drawAvatar(int accountId, const QString& name, QWidget*, QPainter&, int, int, double, bool phase,
                    int) override
    {
        drawn.push_back("account " + std::to_string(accountId) + (phase ? " lit" : " dark"));
    }
    void drawAvatarByName(const QString& name, QWidget*, QPainter&, int, int, double, bool phase, int) override
    {
        drawn.push_back("name " + name.toStdString() + (phase ? " lit" : " dark"));
    }
    std::vector<std::string> drawn;
};

// Tiles 1 to 3; tile 3 is disabled.
class PlanetList : public HVCategoryList
{
public:
    using HVCategoryList::HVCategoryList;

protected:
    HVCategoryLabel* createLabel(int id) override
    {
        // The fixture asks for ids 1 to 4 and ends with three labels, so a null result means that
        // the id gets no tile.
        if (id > 3)
            return nullptr;
        auto* tile = new HVCategoryLabel(container(), "tile");
        tile->setCategoryId(id);
        tile->setTitle(QString("Planet %1").arg(id));
        tile->setDescription("A world to visit");
        tile->setIcon("icon", HVPixmapFactory::kGeneralImage);
        tile->setEnabled(id != 3);
        return tile;
    }
};

class CategoryListTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        mWindow = activeWindow(420, 500);
        // The window is the parent and deletes the list; mList is only a pointer for the tests.
        mList = new PlanetList(mWindow.get(), "planets");
        mList->setGeometry(0, 0, 420, 500);
        for (int id = 1; id <= 4; ++id)
            mList->addCategory(id);
        mList->show();
        // The signal is overloaded, so the argument list has to pick which of the two is
        // connected.
        QObject::connect(mList, qOverload<int>(&HVCategoryList::categorySelected),
                         [this](int id) { mSeen.push_back("selected " + std::to_string(id)); });
        QObject::connect(mList, qOverload<int, const QString&>(&HVCategoryList::categorySelected),
                         [this](int, const QString& title) { mSeen.push_back("titled " + title.toStdString()); });
        QObject::connect(mList, qOverload<int>(&HVCategoryList::categoryExecuted),
                         [this](int id) { mSeen.push_back("executed " + std::to_string(id)); });
    }

    // Gives one flag per tile in label order, so {false, true, false} means that the second tile
    // alone is selected.
    std::vector<bool> selection() const
    {
        std::vector<bool> selected;
        for (const HVCategoryLabel* tile : mList->labels())
            selected.push_back(tile->isSelected());
        return selected;
    }

    std::unique_ptr<QWidget> mWindow;
    PlanetList* mList = nullptr;
    std::vector<std::string> mSeen;
};

TEST_F(CategoryListTest, TheFactoryMakesTheTilesAndTheyAreDrawn)
{
    ASSERT_EQ(mList->labels().size(), 3u);
    HVCategoryLabel* tile = mList->labels()[0];
    EXPECT_EQ(tile->size(), QSize(370, 114));
    EXPECT_EQ(tile->id(), 1);
    QImage image = tile->grab().toImage();
    EXPECT_EQ(pixel(image, 1, 1), skin::kFrame);
    EXPECT_EQ(pixel(image, 200, 100), skin::kOverlay);
    EXPECT_EQ(pixel(image, 12, 57), skin::kIcon);
    EXPECT_EQ(pixel(image, 200, 32), skin::kDivider);
    // Selecting by id repaints the frame: the same corner pixel turns from kFrame to kSelected.
    mList->setSelectedId(1);
    EXPECT_EQ(pixel(tile->grab().toImage(), 1, 1), skin::kSelected);
    EXPECT_EQ(pixel(mList->labels()[2]->grab().toImage(), 200, 100), skin::kGray);
    // Disabled and enabled again once shown, a tile shows each state.
    HVCategoryLabel* second = mList->labels()[1];
    second->setEnabled(false);
    EXPECT_EQ(pixel(second->grab().toImage(), 200, 100), skin::kGray);
    second->setEnabled(true);
    EXPECT_EQ(pixel(second->grab().toImage(), 200, 100), skin::kOverlay);
}

TEST_F(CategoryListTest, AClickOrTheIdSelectsAndADisabledTileSelectsNone)
{
    // One click sends both forms of the signal, the bare id before the one with the title.
    QTest::mouseClick(mList->labels()[1], Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(selection(), std::vector<bool>({false, true, false}));
    EXPECT_EQ(mSeen, std::vector<std::string>({"selected 2", "titled Planet 2"}));
    EXPECT_EQ(mList->selectedId(), 2);
    mSeen.clear();
    // The id of the disabled tile takes the selection away from tile 2 and sends no signal.
    mList->setSelectedId(3);
    EXPECT_EQ(selection(), std::vector<bool>({false, false, false}));
    EXPECT_TRUE(mSeen.empty());
    mList->setSelectedId(1);
    QTest::mouseClick(mList->labels()[0], Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseClick(mList->labels()[0], Qt::LeftButton, {}, QPoint(100, 50));
    // Only the last entry is compared, so the test leaves open what the clicks report before the
    // execution.
    EXPECT_EQ(mSeen.back(), "executed 1");
    // A press below the tiles chooses none.
    mSeen.clear();
    QTest::mousePress(mList->container(), Qt::LeftButton, {}, QPoint(200, 450));
    EXPECT_EQ(selection(), std::vector<bool>({false, false, false}));
    // The button goes up again, or the next tests' pointer moves carry it.
    QTest::mouseRelease(mList->container(), Qt::LeftButton, {}, QPoint(200, 450));
    // Clearing removes the labels but not the remembered id: it is still 1, set before the press
    // that deselected the tiles, so selectedId() may name a tile that is not there.
    mList->clearCategories();
    EXPECT_TRUE(mList->labels().empty());
    EXPECT_EQ(mList->selectedId(), 1);
}

TEST_F(CategoryListTest, TheAvatarLabelDrawsByAccountOrNameAndFlashes)
{
    auto* style = new AvatarStyle;
    // mStyle takes ownership; the raw pointer stays valid for reading the record while mStyle
    // holds the style.
    mStyle.reset(style);
    HVAvatarLabel avatar(mWindow.get(), "avatar");
    avatar.setAvatar(0, 2.0, false, 0);
    EXPECT_EQ(avatar.sizeHint(), QSize(80, 60));
    avatar.setAvatarName("comet");
    avatar.resize(40, 30);
    avatar.grab();
    // Account 0 was drawn by its name; with account 17 the label draws by account, although a name
    // was given before.
    avatar.setAvatar(17, 1.0, true, 0);
    avatar.setFlashing(true);
    avatar.grab();
    // qWait keeps handling events, which a flash timer needs. The extra 150 milliseconds allow for
    // a late timer, so the next grab finds the phase changed from lit to dark.
    QTest::qWait(HVAvatarLabel::kFlashMilliseconds + 150);
    avatar.grab();
    EXPECT_EQ(style->drawn, std::vector<std::string>({"name comet dark", "account 17 lit", "account 17 dark"}));
    avatar.setFlashing(false);
    QTest::qWait(HVAvatarLabel::kFlashMilliseconds + 150);
    EXPECT_FALSE(avatar.flashPhase());
}

} // namespace
