#include "choicedialogs.h"

#include "client/widgets/vxpopuphistorydialog.h"
#include "client/widgets/vxpopuplistviewitem.h"
#include "common/messages/message.h"
#include "common/messages/messagedb.h"
#include "common/widgets/hvlistview.h"
#include "testsupport/values.h"

#include <QScrollArea>

namespace {

class PopupHistoryDialogTest : public ChoiceDialogTest
{
protected:
    // A popup as the match records it: its text under 3, its picture under 5
    // and a position that the dialog ignores.
    static std::unique_ptr<ValueData> popup(const ValueData& text, const std::string& picture = {})
    {
        auto box = std::make_unique<ValueData>();
        box->ensureIntValueMap();
        box->setIntValueMapEntry(3, &text);
        const ValueData position = stringValue("center");
        box->setIntValueMapEntry(2, &position);
        if (!picture.empty()) {
            const ValueData name = stringValue(picture);
            box->setIntValueMapEntry(5, &name);
        }
        return box;
    }

    void record(int key, std::vector<std::unique_ptr<ValueData>> popups)
    {
        ValueData& history = mRecording->getInfoBoxMessages();
        history.ensureIntValueMap();
        auto list = std::make_unique<ValueData>();
        list->ensureValueDataList();
        for (auto& each : popups)
            list->getValueAsValueDataList().push_back(std::move(each));
        history.getValueAsIntValueMap()[key] = std::move(list);
    }

    std::unique_ptr<VXPopupHistoryDialog> open(VXGame* game)
    {
        auto dialog = std::make_unique<VXPopupHistoryDialog>(nullptr, nullptr);
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->setGame(game);
        dialog->buildFrame();
        dialog->show();
        return dialog;
    }

    static QStringList rows(const QTreeWidgetItem& group)
    {
        QStringList texts;
        for (int i = 0; i < group.childCount(); ++i)
            texts << group.child(i)->text(0);
        return texts;
    }
};

} // namespace

// The prologue comes first, then the turns in ascending order; a row shows
// the first 60 characters of its popup without their tags, then "...";
// entries of other types are left out.
TEST_F(PopupHistoryDialogTest, GroupsFollowTheHistoryAndRowsShortenTheirText)
{
    const std::string longText(100, 'x');
    const std::string cutTag = std::string(58, 'a') + "<b>bold</b>";
    std::vector<std::unique_ptr<ValueData>> third;
    third.push_back(popup(stringValue(cutTag)));
    third.push_back(std::make_unique<ValueData>(integerValue(7)));
    record(3, std::move(third));
    // A text may also come as the id of a stored message, or as a message.
    const int32_t storedId = MessageDB::instance().addMessage("Fleets gather at the rim.");
    Message message;
    message.setMessageID(MessageDB::instance().addMessage("The council votes."));
    ValueData messageText;
    messageText.setMessage(&message);
    std::vector<std::unique_ptr<ValueData>> first;
    first.push_back(popup(stringValue(longText)));
    first.push_back(popup(integerValue(storedId)));
    first.push_back(popup(messageText));
    record(1, std::move(first));
    std::vector<std::unique_ptr<ValueData>> prologue;
    prologue.push_back(popup(stringValue("<b>Welcome</b>, commander.")));
    record(VXPopupHistoryDialog::kPrologueKey, std::move(prologue));
    mRecording->getInfoBoxMessages().getValueAsIntValueMap()[5] = std::make_unique<ValueData>(integerValue(1));

    auto dialog = open(mRecording);
    HVListView* list = dialog->historyList();
    ASSERT_EQ(list->topLevelItemCount(), 4);
    const struct
    {
        const char* group;
        QStringList rows;
    } expected[] = {
        {"Prologue", {"Welcome, commander...."}},
        {"Turn 1", {QString(60, 'x') + "...", "Fleets gather at the rim....", "The council votes...."}},
        // Cut first: the opening tag that the cut splits stays.
        {"Turn 3", {QString(58, 'a') + "<b..."}},
        {"Turn 5", {}},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].group);
        QTreeWidgetItem* group = list->topLevelItem(i);
        EXPECT_EQ(group->text(0), expected[i].group);
        EXPECT_EQ(rows(*group).join("|").toStdString(), expected[i].rows.join("|").toStdString());
        EXPECT_FALSE(group->flags() & Qt::ItemIsSelectable);
        EXPECT_TRUE(group->isExpanded());
    }
    const auto* item = static_cast<VXPopupListViewItem*>(list->topLevelItem(2)->child(0));
    EXPECT_EQ(item->type(), QTreeWidgetItem::UserType + 20004);
    EXPECT_EQ(item->getFullText().toStdString(), cutTag);
    // Chosen, the rows of a stored message and of a message show their whole
    // text.
    for (const auto& [row, text] : {std::pair{1, "Fleets gather at the rim."}, {2, "The council votes."}}) {
        dialog->handleItemClicked(list->topLevelItem(1)->child(row));
        EXPECT_EQ(dialog->textLabel()->text(), text);
    }
}

// The first popup shows at once; one with a picture shows it framed, one
// without hides the frame, and the spacer keeps the text where it was.
TEST_F(PopupHistoryDialogTest, AChosenPopupShowsItsTextAndItsPictureOrTheSpacer)
{
    writeCardPictures({{"100000170", Qt::darkMagenta}});
    std::vector<std::unique_ptr<ValueData>> prologue;
    prologue.push_back(popup(stringValue("The council gathers."), "100000170"));
    prologue.push_back(popup(stringValue("No picture here.")));
    record(-2, std::move(prologue));

    auto dialog = open(mRecording);
    auto* scroll = dialog->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const QPoint textPlace = scroll->mapTo(dialog.get(), QPoint(0, 0));
    EXPECT_EQ(dialog->textLabel()->text(), "The council gathers.");
    EXPECT_TRUE(dialog->pictureLabel()->isVisible());
    EXPECT_FALSE(dialog->spacerLabel()->isVisible());
    EXPECT_EQ(dialog->pictureLabel()->pixmap().size(), QSize(96, 96));
    EXPECT_EQ(dialog->pictureLabel()->grab().toImage().pixelColor(48, 48), QColor(Qt::darkMagenta));
    EXPECT_EQ(frameEdge(dialog->pictureLabel()), raisedEdge());

    HVListView* list = dialog->historyList();
    QTreeWidgetItem* second = list->topLevelItem(0)->child(1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(second).center());
    EXPECT_EQ(list->currentItem(), second);
    EXPECT_EQ(dialog->textLabel()->text(), "No picture here.");
    EXPECT_FALSE(dialog->pictureLabel()->isVisible());
    EXPECT_TRUE(dialog->spacerLabel()->isVisible());
    EXPECT_EQ(scroll->mapTo(dialog.get(), QPoint(0, 0)), textPlace);

    // A group's row shows nothing of its own.
    dialog->handleItemClicked(list->topLevelItem(0));
    EXPECT_EQ(dialog->textLabel()->text(), "No picture here.");

    HVPushButton* close = dialog->findChild<HVPushButton*>("leftbutton");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Close");
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
}

// Without a match, or with an empty history, the list and the text stay
// empty.
TEST_F(PopupHistoryDialogTest, AnEmptyHistoryShowsNothing)
{
    for (VXGame* game : {static_cast<VXGame*>(nullptr), static_cast<VXGame*>(mRecording)}) {
        SCOPED_TRACE(game ? "empty history" : "no match");
        auto dialog = open(game);
        EXPECT_EQ(dialog->historyList()->topLevelItemCount(), 0);
        EXPECT_TRUE(dialog->textLabel()->text().isEmpty());
        EXPECT_FALSE(dialog->pictureLabel()->isVisible());
    }
}
