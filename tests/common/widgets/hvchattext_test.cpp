/*
 * Checks a chat view's bounded paragraph buffer, its habit of following the newest line, its popup
 * menu and the colours of its tags. Each test gets its views from chatView, which writes the
 * buffer size to the account settings before the view is initialized, so view and settings share
 * that value. Menu choices go through choose, a real mouse click on the entry, and may change
 * other views and the stored settings as well. Results are read back from the text document, the
 * scroll bar, grabbed pixels or the settings.
 */
#include "common/kernel/hvsettings.h"
#include "common/widgets/hvchattext.h"
#include "common/widgets/hvcustommenuitem.h"
#include "common/widgets/hvpopupmenu.h"
#include "widgetfixture.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTranslator>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>

namespace {

using ChatTextTest = WidgetTest;

// Chooses the entry with a click, as the user would.
void choose(HVPopupMenu& menu, int menuId)
{
    // The menu has to be on screen before the click, which lands 5 pixels inside the entry's own
    // corner.
    menu.popup(QPoint(50, 50));
    QTest::mouseClick(menu.itemWidget(menuId), Qt::LeftButton, {}, QPoint(5, 5));
}

// The size must be stored before initialize, which is how the view comes to it: the first test
// expects bufferSize() to be 50 with no other call. The entry belongs to the account, not to the
// view, so a second call with another size overwrites it. The caller owns the view, which has no
// parent.
std::unique_ptr<HVChatText> chatView(int buffer)
{
    HVSettings::instance()->writeAccountEntry("/buffer/size", buffer);
    auto view = std::make_unique<HVChatText>(nullptr, "chatText");
    view->initialize();
    view->resize(300, 120);
    return view;
}

TEST_F(ChatTextTest, AFullBufferDropsTheOldestParagraphOnTheNextAppend)
{
    auto view = chatView(50);
    EXPECT_EQ(view->bufferSize(), 50);
    for (int line = 1; line <= 51; ++line)
        view->append(QString("line %1").arg(line));
    EXPECT_EQ(view->paragraphCount(), 51);
    EXPECT_EQ(view->document()->firstBlock().text(), "line 1");
    view->append("line 52");
    EXPECT_EQ(view->paragraphCount(), 51);
    EXPECT_EQ(view->document()->firstBlock().text(), "line 2");
    EXPECT_EQ(view->document()->lastBlock().text(), "line 52");
    // The list from lines() has to lose its oldest entry together with the document.
    EXPECT_EQ(view->lines().size(), 51);
    EXPECT_EQ(view->lines().first(), "line 2");
    // A smaller buffer trims one paragraph per append.
    view->changeBuffer(10);
    view->append("line 53");
    // One paragraph in and one out leaves 51, far above the new size of 10.
    EXPECT_EQ(view->paragraphCount(), 51);
}

TEST_F(ChatTextTest, RemovalsWaitWhileTheScrollBarIsHeld)
{
    auto view = chatView(50);
    view->show();
    for (int line = 1; line <= 51; ++line)
        view->append(QString("line %1").arg(line));
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    // Marks the handle as held without any mouse event, which is the state that makes removals
    // wait.
    bar->setSliderDown(true);
    const int held = bar->value();
    const QImage before = view->viewport()->grab().toImage();
    view->append("held 1");
    view->append("held 2");
    // Both appends go over the limit, so two removals are owed while the text grows to 51 + 2 =
    // 53.
    EXPECT_EQ(view->pendingRemoves(), 2);
    EXPECT_EQ(view->paragraphCount(), 53);
    // The bar held at the end stays, and so does the text under it; the new
    // lines only begin to show below.
    EXPECT_EQ(bar->value(), held);
    EXPECT_LT(bar->value(), bar->maximum());
    // The comparison stops at half the height because the new lines may change pixels near the
    // bottom.
    const QRect upperHalf(0, 0, before.width(), before.height() / 2);
    EXPECT_EQ(view->viewport()->grab().toImage().copy(upperHalf), before.copy(upperHalf));
    // Gives a timed removal the chance to run, to show that waiting alone does not release it.
    QTest::qWait(250);
    EXPECT_EQ(view->pendingRemoves(), 2);
    bar->setSliderDown(false);
    // The removals may come some time after the handle is let go, so the count is polled for up to
    // a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->pendingRemoves() == 0; }, 1000));
    EXPECT_EQ(view->paragraphCount(), 51);
    EXPECT_EQ(view->document()->firstBlock().text(), "line 3");
}

// Whether the view shows the whole of its last paragraph, drawn in ink.
bool showsLastLine(HVChatText& view)
{
    // The rectangle is in document coordinates. Taking off the scroll value turns it into viewport
    // coordinates: a block at 200 with the bar at 150 lies at 50. Clipping to the viewport then
    // leaves the visible part.
    const QRectF block = view.document()->documentLayout()->blockBoundingRect(view.document()->lastBlock());
    const QRect shown =
        block.translated(0, -view.verticalScrollBar()->value()).toAlignedRect().intersected(view.viewport()->rect());
    // A clipped block is shorter than its full height. The height is cut to a whole number because
    // it may have a fraction, which must not count as clipping.
    if (shown.height() < int(block.height()))
        return false;
    const QImage image = view.viewport()->grab().toImage().copy(shown);
    // The top right corner serves as background, which holds as long as the last line is too short
    // to reach the right edge. One pixel of another colour then counts as ink.
    const QRgb ground = image.pixel(image.width() - 1, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != ground)
                return true;
        }
    }
    return false;
}

// The game's log pane is a few lines tall: it follows its newest line when
// the view is made smaller under its text, a larger font lays it out anew
// and lines arrive, until the player scrolls back, and again once he
// scrolls to the end.
TEST_F(ChatTextTest, TheViewFollowsItsNewestLineUntilThePlayerScrollsBack)
{
    // The large buffer keeps trimming out of this test, which appends 11 lines.
    auto view = chatView(1000);
    view->setReadOnly(true);
    view->resize(300, 400);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    for (int line = 1; line <= 8; ++line)
        view->append(QString("line %1").arg(line));
    QScrollBar* bar = view->verticalScrollBar();
    // With no scroll range yet, the overflow below can come from the shrinking alone.
    ASSERT_EQ(bar->maximum(), 0) << "the first lines fit the tall view";
    view->resize(300, 70);
    QCoreApplication::processEvents();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "shrunk under its text";
    EXPECT_TRUE(showsLastLine(*view));
    view->changeFont(16);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), bar->maximum()) << "laid out in a larger font";
    view->append("battle at Kryndor");
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(showsLastLine(*view));

    // Scrolled back with a click on the bar above its handle, the view
    // keeps the player's place while lines arrive.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 4));
    const int back = bar->value();
    // Without this the click might have missed and the view would still be following.
    ASSERT_LT(back, bar->maximum());
    view->append("ship lost");
    // Shrinking raises the bar's maximum, as an append does, and neither may move a view that was
    // scrolled back.
    view->resize(300, 60);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), back);
    EXPECT_FALSE(showsLastLine(*view));

    // At the end again it follows once more.
    for (int click = 0; click < 50 && bar->value() < bar->maximum(); ++click)
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() * 3 / 4));
    // The loop gives up after 50 clicks, so a bar that does not reach its end fails here instead
    // of hanging the test.
    ASSERT_EQ(bar->value(), bar->maximum());
    view->append("turn 2");
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(showsLastLine(*view));
}

TEST_F(ChatTextTest, AFontSizeChosenInOneViewReachesEveryViewAndIsStored)
{
    auto first = chatView(1000);
    auto second = chatView(1000);
    // The second view keeps its size under a key of its own, which shows below whose key is
    // written.
    second->setFontSizeKey("/font/gameTextSize");
    std::unique_ptr<HVPopupMenu> menu(first->createPopupMenu(nullptr));
    EXPECT_EQ(menu->objectName(), "userListPopup");
    // An entry's id is the size it sets, for fonts and buffers alike: 10 and 1000 are checked as
    // current, and 12 and 250 are chosen below.
    EXPECT_TRUE(menu->isItemChecked(10));
    EXPECT_TRUE(menu->isItemChecked(1000));
    EXPECT_FALSE(menu->isItemChecked(12));
    EXPECT_FALSE(menu->isItemEnabled(0));
    EXPECT_TRUE(menu->isItemEnabled(6000));
    choose(*menu, 12);
    EXPECT_EQ(first->font().pointSize(), 12);
    EXPECT_EQ(second->font().pointSize(), 12);
    EXPECT_EQ(HVSettings::instance()->readAccountNumEntry("/font/size", 0), 12);
    // The 0 is the default passed in, so the choice was stored under the first view's key and the
    // second's stayed unwritten.
    EXPECT_EQ(HVSettings::instance()->readAccountNumEntry("/font/gameTextSize", 0), 0);

    menu.reset(first->createPopupMenu(nullptr));
    choose(*menu, 250);
    EXPECT_EQ(first->bufferSize(), 250);
    EXPECT_EQ(second->bufferSize(), 250);
    EXPECT_EQ(HVSettings::instance()->readAccountNumEntry("/buffer/size", 0), 250);
}

// Each entry's whole text is looked up under the view's context.
TEST_F(ChatTextTest, TheMenuEntriesAreTranslatedWhole)
{
    class EntryTranslator : public QTranslator
    {
    public:
        QString translate(const char* context, const char* text, const char*, int) const override
        {
            if (QByteArray(context) != "HVChatText")
                return QString();
            // A null string tells Qt that there is no translation, so the source text is used.
            // That is why the entries for 8 and 6000 stay in English.
            const QByteArray source(text);
            return source == "Font Size 12" ? "Schrift 12" : source == "Buffer size: 250" ? "Puffer 250" : QString();
        }
        // A QTranslator without a loaded file reports itself as empty, but this one has its texts
        // in code.
        bool isEmpty() const override { return false; }
    } translator;
    QCoreApplication::installTranslator(&translator);
    auto view = chatView(1000);
    std::unique_ptr<HVPopupMenu> menu(view->createPopupMenu(nullptr));
    // The translator goes before the texts are read, so they must have been translated when the
    // menu was built.
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(menu->itemWidget(12)->text(), "Schrift 12");
    EXPECT_EQ(menu->itemWidget(250)->text(), "Puffer 250");
    EXPECT_EQ(menu->itemWidget(8)->text(), "Font Size 8");
    EXPECT_EQ(menu->itemWidget(6000)->text(), "Buffer size: 6000");
}

TEST_F(ChatTextTest, ClearBufferEmptiesTheViewAndKeepsTheSettings)
{
    auto view = chatView(100);
    view->append("<bluetag>Ann</bluetag>: hi");
    EXPECT_EQ(view->toPlainText(), "Ann: hi");
    std::unique_ptr<HVPopupMenu> menu(view->createPopupMenu(nullptr));
    choose(*menu, 1);
    EXPECT_TRUE(view->toPlainText().isEmpty());
    // An empty QTextDocument still has one block, so this count is not the plain block count.
    EXPECT_EQ(view->paragraphCount(), 0);
    EXPECT_EQ(HVSettings::instance()->readAccountNumEntry("/buffer/size", 0), 100);
}

TEST_F(ChatTextTest, ChatTagsAreDrawnInTheirColours)
{
    auto view = chatView(100);
    view->append("<bluetag>Ann</bluetag> <errortag>oops</errortag>");
    QTextBlock block = view->document()->firstBlock();
    std::map<QString, QColor> colours;
    // Neighbouring spaces may belong to a fragment, hence the trimming. A text that is not found
    // yields an invalid colour and fails the comparison.
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
        colours[fragment.fragment().text().trimmed()] = fragment.fragment().charFormat().foreground().color();
    // The tag's name is no guide to its colour.
    EXPECT_EQ(colours["Ann"], QColor("#ffbf14"));
    EXPECT_EQ(colours["oops"], QColor(Qt::red));
}

} // namespace
