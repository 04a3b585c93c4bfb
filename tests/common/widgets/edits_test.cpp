#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvtextedit.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvsettingsobserver.h"
#include "widgetfixture.h"

#include <QClipboard>

namespace {

class EditsTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        mWindow = activeWindow(400, 300);
        mLine = new HVLineEdit(mWindow.get(), "line");
        mLine->setGeometry(10, 10, 200, 24);
        mLine->show();
        mLine->setFocus();
        mText = new HVTextEdit(mWindow.get(), "text");
        mText->setGeometry(10, 50, 300, 200);
        mText->show();
    }

    void enter(const QString& line)
    {
        mLine->clear();
        QTest::keyClicks(mLine, line);
        QTest::keyClick(mLine, Qt::Key_Return);
        mLine->clear();
    }

    std::string key(Qt::Key key)
    {
        QTest::keyClick(mLine, key);
        return mLine->text().toStdString();
    }

    std::unique_ptr<QWidget> mWindow;
    HVLineEdit* mLine = nullptr;
    HVTextEdit* mText = nullptr;
};

TEST_F(EditsTest, TheArrowKeysWalkTheHistory)
{
    EXPECT_EQ(key(Qt::Key_Up), "");
    enter("first");
    enter("second");
    const struct {
        Qt::Key key;
        const char* shown;
    } steps[] = {
        {Qt::Key_Up, "second"}, {Qt::Key_Up, "first"}, {Qt::Key_Up, "first"},
        {Qt::Key_Down, "second"}, {Qt::Key_Down, ""}, {Qt::Key_Down, ""},
    };
    for (const auto& step : steps)
        EXPECT_EQ(key(step.key), step.shown);
    mLine->setHistoryEnabled(false);
    EXPECT_EQ(key(Qt::Key_Up), "");
}

TEST_F(EditsTest, AFullHistoryDropsItsOldestLineUnlessALineIsEnteredWhileWalkingIt)
{
    for (int line = 1; line <= 13; ++line)
        enter(QString("line %1").arg(line));
    ASSERT_EQ(mLine->history().size(), HVLineEdit::kHistoryLength);
    EXPECT_EQ(mLine->history().front(), "line 2");
    // Entering a line shown by the walk keeps the oldest: the walk now goes
    // up through 13 lines to "line 2".
    key(Qt::Key_Up);
    EXPECT_EQ(key(Qt::Key_Up), "line 12");
    QTest::keyClick(mLine, Qt::Key_Return);
    mLine->clear();
    EXPECT_EQ(mLine->history().size(), HVLineEdit::kHistoryLength + 1);
    std::string shown;
    for (int step = 0; step < HVLineEdit::kHistoryLength + 1; ++step)
        shown = key(Qt::Key_Up);
    EXPECT_EQ(shown, "line 2");
    EXPECT_EQ(key(Qt::Key_Up), "line 2");
    // A line entered at the end drops the oldest again.
    for (int step = 0; step < HVLineEdit::kHistoryLength; ++step)
        shown = key(Qt::Key_Down);
    EXPECT_EQ(shown, "line 12");
    EXPECT_EQ(key(Qt::Key_Down), "");
    enter("line 14");
    EXPECT_EQ(mLine->history().size(), HVLineEdit::kHistoryLength + 1);
    EXPECT_EQ(mLine->history().front(), "line 3");
    EXPECT_EQ(mLine->history().back(), "line 14");
}

// The entry takes the player's font size, 10 points when none is chosen,
// under its own key when it has one, and follows later changes.
TEST_F(EditsTest, TheLineEditTakesTheChosenFontSizeAndFollowsChanges)
{
    mLine->applyFontSize();
    EXPECT_EQ(mLine->font().pointSize(), 10);
    HVSettings::instance()->writeAccountEntry("/font/size", 14);
    mLine->applyFontSize();
    EXPECT_EQ(mLine->font().pointSize(), 14);
    mLine->setFontSizeKey("/font/chatSize");
    mLine->setDefaultFontSize(9);
    mLine->applyFontSize();
    EXPECT_EQ(mLine->font().pointSize(), 9);
    emit HVSettingsObserver::instance()->changeFont(17);
    EXPECT_EQ(mLine->font().pointSize(), 17);
}

TEST_F(EditsTest, TheCapCutsInsertsPastesAndSetText)
{
    mText->setLimitLength(true);
    mText->setMaxLength(10);
    mText->setText("12345678");
    QTextCursor cursor = mText->textCursor();
    cursor.movePosition(QTextCursor::End);
    mText->setTextCursor(cursor);
    QApplication::clipboard()->setText("abcdef");
    mText->setFocus();
    QTest::keyClick(mText, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(mText->toPlainText(), "12345678ab");
    // Control goes up again, or the next tests' pointer moves carry it.
    QTest::keyRelease(mText, Qt::Key_Control);
    mText->insert("more");
    EXPECT_EQ(mText->toPlainText(), "12345678ab");
    // Over the cap already: the remainder is negative, nothing goes in.
    mText->setMaxLength(5);
    mText->insert("x");
    EXPECT_EQ(mText->toPlainText(), "12345678ab");
    mText->setText("a text longer than five");
    EXPECT_EQ(mText->toPlainText(), "a tex");
    EXPECT_EQ(mText->lines(), QStringList({"a tex"}));
    // Typed past the cap, the text is cut back to it, and the keys typed
    // after stay at its end instead of going in at its start.
    mText->moveCursor(QTextCursor::End);
    QTest::keyClicks(mText, "xy");
    EXPECT_EQ(mText->toPlainText(), "a tex");
    mText->setLimitLength(false);
    mText->moveCursor(QTextCursor::End);
    mText->insert(" and more");
    EXPECT_EQ(mText->toPlainText(), "a tex and more");
}

TEST_F(EditsTest, TheTextEditRemembersAppendedLinesAndReportsLinks)
{
    mText->append("one");
    mText->append("<a href=\"target:2\">two</a>");
    EXPECT_EQ(mText->lines(), QStringList({"one", "<a href=\"target:2\">two</a>"}));
    const QStringList copy = mText->lines();
    mText->clear();
    EXPECT_TRUE(mText->lines().isEmpty());
    mText->replayLines(copy);
    EXPECT_EQ(mText->lines(), copy);
    std::vector<std::string> links;
    QObject::connect(mText, &HVTextEdit::linkClicked, [&](const QString& link) { links.push_back(link.toStdString()); });
    QTextCursor cursor(mText->document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::Left);
    const QPoint onLink = mText->cursorRect(cursor).center();
    QTest::mouseClick(mText->viewport(), Qt::LeftButton, {}, onLink);
    EXPECT_EQ(links, std::vector<std::string>({"target:2"}));
}

} // namespace
