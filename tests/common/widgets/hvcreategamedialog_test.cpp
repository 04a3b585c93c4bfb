/*
 * Tests how the create-game dialog turns its form into a set of properties, and how it handles the
 * deck row, the alternative buttons and the translated drop-downs. The fixture builds a dialog's
 * frame and registers option widgets by key; collecting then reads the widgets back and writes
 * codes and values. The deck cases pass through two shared stores: the account's settings, which
 * hold the recent decks, and DeckDB, which holds the online ones. Both outlive a dialog, so the
 * fixture resets the database and the account around each test.
 */
#include "common/all/propertyset.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvsettings.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"
#include "common/ui/hvfiledialog.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvcombobox.h"
#include "common/widgets/hvcreategamedialog.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvcustommenuitem.h"
#include "common/widgets/hvpopupmenu.h"
#include "testsupport/assertions.h"
#include "testsupport/contexttranslator.h"
#include "testsupport/networkdefaults.h"
#include "widgetfixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

// A create-game dialog of account 5 with the option widgets of its form.
class CreateGameDialogTest : public WidgetTest
{
protected:
    // The database is reset and the account set before the dialog is made, so it does not start on
    // the state of an earlier test. The option widgets are added by hand because only buildFrame()
    // is called here, not buildContents().
    void SetUp() override
    {
        WidgetTest::SetUp();
        DeckDB::destroyInstance();
        HVSettings::setAccountID(5);
        mDialog = std::make_unique<HVCreateGameDialog>(nullptr, "createGameDialog");
        mDialog->buildFrame();
        for (int key : {HVCreateGameDialog::kAllowObserversKey, HVCreateGameDialog::kBuddyListOnlyKey,
                        HVCreateGameDialog::kGuildOnlyKey, HVCreateGameDialog::kPasswordProtectedKey}) {
            auto* box = new HVCheckBox(mDialog.get(), "check");
            mChecks[key] = box;
            mDialog->addOptionWidget(key, box);
        }
        mPassword = new HVLineEdit(mDialog.get(), "passLine");
        mDialog->addOptionWidget(HVCreateGameDialog::kPasswordKey, mPassword);
        mTime = new HVDropDownButton(mDialog.get(), "timeLimitDrop");
        // Value and text are the same number of minutes; 0 is the untimed choice.
        for (int value : {0, 30, 45, 60})
            mTime->insertItem(QString::number(value), value);
        mTime->itemSelected(0);
        mDialog->addOptionWidget(HVCreateGameDialog::kTimeLimitKey, mTime);
    }

    void TearDown() override
    {
        // The dialog goes first, while the singletons still exist. If no application was created,
        // deleting the null pointer does nothing.
        mDialog.reset();
        delete ClientApplication::existingInstance();
        DeckDB::destroyInstance();
        HVSettings::setAccountID(0);
        WidgetTest::TearDown();
    }

    // The option codes collected, or {-1} without the key.
    IntegerList optionCodes(PropertySet& properties) const
    {
        ValueData options;
        if (!properties.getProperty(HVCreateGameDialog::kGameOptionsKey, options))
            return {-1};
        // {-2} matches no expected row, so a property of another type fails the comparison instead
        // of being read as a list.
        return options.isIntegerListValue() ? options.getValueAsIntegerList() : IntegerList{-2};
    }

    // Each call builds a fresh row on its own page, so it shows the settings and online decks as
    // they are at that moment. createDeckSelector returns the layout, which is deleted since only
    // the combo box is wanted. Deleting a layout leaves its widgets alive, and the page, owned by
    // the dialog, keeps them.
    HVComboBox* deckRow(const QString& deckName = QString())
    {
        auto* page = new QWidget(mDialog.get());
        delete mDialog->createDeckSelector(page, deckName);
        return page->findChild<HVComboBox*>("deckComboBox");
    }

    // Writes each entry as "value text", so one list comparison checks identifiers, texts and
    // order together.
    static QStringList entries(const HVComboBox& box)
    {
        QStringList texts;
        for (int index = 0; index < box.count(); ++index)
            texts.append(QString("%1 %2").arg(box.valueAt(index)).arg(box.itemText(index)));
        return texts;
    }

    std::unique_ptr<HVCreateGameDialog> mDialog;
    std::map<int, HVCheckBox*> mChecks;
    HVLineEdit* mPassword = nullptr;
    HVDropDownButton* mTime = nullptr;
};

// A password or the box 4026 yields the code 2, a non-zero time limit only sets the timed flag,
// and {-1} means that no options property was stored.
TEST_F(CreateGameDialogTest, TheOptionsBecomeCodesInKeyOrder)
{
    const struct {
        const char* name;
        std::vector<int> checked;
        const char* password;
        int minutes;
        // The codes follow the order of the option keys, not their own size: the 3 of key 4012
        // comes first, then the password's 2.
        IntegerList codes;
        bool timed;
    } cases[] = {
        {"nothing set", {}, "", 0, {-1}, false},
        {"everything set", {4012, 4014, 4015}, "pw", 30, {3, 2, 1, 4}, true},
        {"a space as password", {}, " ", 45, {2}, true},
        {"protected by the box", {4026}, "", 0, {2}, false},
        {"observers only", {4012}, "", 60, {3}, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Each box is set or cleared explicitly, because one dialog serves all rows and still
        // holds the state of the row before.
        for (auto& [key, box] : mChecks)
            box->setChecked(std::find(each.checked.begin(), each.checked.end(), key) != each.checked.end());
        mPassword->setText(each.password);
        mTime->itemSelected(each.minutes);
        PropertySet properties;
        mDialog->collectProperties(&properties);
        EXPECT_EQ(optionCodes(properties), each.codes);
        ValueData password;
        // The password is stored even when it is empty, and so is a time limit of 0 further down;
        // only the codes and the timed flag depend on the values.
        ASSERT_TRUE(properties.getProperty(HVCreateGameDialog::kPasswordKey, password));
        EXPECT_EQ(password.getValueAsString(), each.password);
        EXPECT_EQ(properties.hasProperty(HVCreateGameDialog::kTimedGameKey), each.timed);
        // The boxes' own keys must not appear, since their state travels in the code list.
        for (int key : {4012, 4014, 4015, 4026})
            EXPECT_FALSE(properties.hasProperty(key)) << key;
        ValueData time;
        ASSERT_TRUE(properties.getProperty(HVCreateGameDialog::kTimeLimitKey, time));
        EXPECT_EQ(time.getValueAsInteger(), each.minutes);
    }
}

// The alternative button row: a button for each text given, the middle one
// the right button when no right text follows; each click reaches its
// signal.
TEST_F(CreateGameDialogTest, TheAlternativeButtonRowHasAButtonForEachText)
{
    const struct {
        const char* left;
        const char* middle;
        const char* right;
        QStringList buttons; // object name = text
        QStringList clicks;  // the signals of a click on each, in order
    } cases[] = {
        {"Create", "Help", "Cancel", {"leftbutton=Create", "middlebutton=Help", "rightbutton=Cancel"},
         {"left", "middle", "right"}},
        {"Create", "", "Cancel", {"leftbutton=Create", "rightbutton=Cancel"}, {"left", "right"}},
        {"Create", "Cancel", "", {"leftbutton=Create", "rightbutton=Cancel"}, {"left", "right"}},
        {"OK", "", "", {"leftbutton=OK"}, {"left"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.left << "/" << each.middle << "/" << each.right);
        HVCreateGameDialog dialog(nullptr, "createGameDialog");
        // The dialog lives on the stack, so it must not delete itself if a click closes it.
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.buildFrame();
        auto* contents = new QWidget(&dialog);
        dialog.setupButtons(contents, each.left, each.middle, each.right);
        dialog.show();
        QStringList clicks;
        QObject::connect(&dialog, qOverload<>(&HVGenericDialog::leftButtonClicked), [&] { clicks << "left"; });
        QObject::connect(&dialog, &HVGenericDialog::middleButtonClickedWithState, [&](int) { clicks << "middle"; });
        QObject::connect(&dialog, qOverload<>(&HVGenericDialog::rightButtonClicked), [&] { clicks << "right"; });
        QStringList buttons;
        // The buttons come in child order, which gives the expected lists their order. Push
        // buttons with other names are skipped, so only the row under test is clicked.
        for (HVPushButton* button : dialog.findChildren<HVPushButton*>()) {
            if (!QStringList{"leftbutton", "middlebutton", "rightbutton"}.contains(button->objectName()))
                continue;
            buttons << button->objectName() + "=" + button->text();
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        }
        EXPECT_EQ(buttons, each.buttons);
        EXPECT_EQ(clicks, each.clicks);
        EXPECT_TRUE(dialog.isAncestorOf(contents));
    }
}

TEST_F(CreateGameDialogTest, AnOptionWithoutItsWidgetFailsTheAssertion)
{
    EXPECT_HV_ASSERT(mDialog->addOptionWidget(HVCreateGameDialog::kGameTitleKey, nullptr), "object");
    EXPECT_EQ(mDialog->optionWidget(HVCreateGameDialog::kGameTitleKey), nullptr);
}

TEST_F(CreateGameDialogTest, TheDeckRowOffersRecentAndOnlineDecks)
{
    // With neither recent nor online decks the row holds a placeholder of value 0. A deck name
    // passed in takes its place as entry 1.
    EXPECT_EQ(entries(*deckRow()), QStringList{"0 select a deck"});
    EXPECT_EQ(entries(*deckRow("mine.vxk")), QStringList{"1 mine.vxk"});
    HVSettings::instance()->writeAccountEntry("/deck/default/-1", QStringList{"a", "b", "c", "d", "e"});
    HVComboBox* recent = deckRow();
    // Of the five stored names only the first four are offered, as values 1 to 4, and the first is
    // preselected.
    EXPECT_EQ(entries(*recent), (QStringList{"1 a", "2 b", "3 c", "4 d"}));
    EXPECT_EQ(recent->currentValue(), 1);

    auto online = std::make_unique<Deck>();
    online->setDeckID("Fleet Deck");
    // The database owns the deck once it is added, so the pointer is released only after the
    // assertion. On failure the unique_ptr still frees it.
    ASSERT_TRUE(DeckDB::instance()->addOnlineDeck(online.get()));
    online.release();
    HVSettings::instance()->removeEntry(HVSettings::instance()->makeAccountKey("/deck/default/-1"));
    // The online heading has the value 5 even when there are no recent decks, so 1 to 4 stay
    // reserved for those. An online deck is also enough to keep the placeholder out.
    EXPECT_EQ(entries(*deckRow()), (QStringList{"5 Online Decks:", "6 Fleet Deck"}));
}

TEST_F(CreateGameDialogTest, AChosenDeckMovesToTheFrontAndPushesTheOldestOut)
{
    HVSettings::instance()->writeAccountEntry("/deck/default/-1", QStringList{"a", "b", "c", "d"});
    HVComboBox* box = deckRow();
    // Moving "c" up shifts "a" and "b" down a place, and the values are numbered again from 1. A
    // name not yet in the list pushes out the last of four: "d" goes when "new" arrives.
    HVCreateGameDialog::moveDeckToFront(box, "c");
    EXPECT_EQ(entries(*box), (QStringList{"1 c", "2 a", "3 b", "4 d"}));
    HVCreateGameDialog::moveDeckToFront(box, "new");
    EXPECT_EQ(entries(*box), (QStringList{"1 new", "2 c", "3 a", "4 b"}));
    // Collecting keeps the chosen recent deck first and stores the list.
    box->selectID(3);
    PropertySet properties;
    mDialog->collectProperties(&properties);
    ValueData deck;
    ASSERT_TRUE(properties.getProperty(HVCreateGameDialog::kDeckNameKey, deck));
    // Value 3 is "a" in the row 1 new, 2 c, 3 a, 4 b. Collecting writes its name as the property
    // and moves it to the front of the stored list.
    EXPECT_EQ(deck.getValueAsString(), "a");
    EXPECT_EQ(HVSettings::instance()->readAccountListEntry("/deck/default/-1"), (QStringList{"a", "new", "c", "b"}));

    // With fewer than four recent decks a new one joins them above the
    // online decks' heading.
    auto online = std::make_unique<Deck>();
    online->setDeckID("Fleet Deck");
    ASSERT_TRUE(DeckDB::instance()->addOnlineDeck(online.get()));
    online.release();
    HVSettings::instance()->writeAccountEntry("/deck/default/-1", QStringList{"a"});
    box = deckRow();
    HVCreateGameDialog::moveDeckToFront(box, "new");
    // The limit of four concerns recent decks alone: two of them stand before the heading, and the
    // online values 5 and 6 do not shift.
    EXPECT_EQ(entries(*box), (QStringList{"1 new", "2 a", "5 Online Decks:", "6 Fleet Deck"}));
}

TEST_F(CreateGameDialogTest, ABrowsedDeckReplacesThePlaceholderAndLeadsTheRecentDecks)
{
    // The row as the forms lay it out: the combo box, then the button.
    auto* page = new QWidget(mDialog.get(), Qt::Window);
    page->setLayout(mDialog->createDeckSelector(page, QString()));
    page->resize(500, 40);
    page->show();
    auto* box = page->findChild<HVComboBox*>("deckComboBox");
    auto* browse = page->findChild<HVPushButton*>("deckButton");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(browse, nullptr);
    ASSERT_EQ(entries(*box), QStringList{"0 select a deck"});
    EXPECT_EQ(browse->text(), "Browse Decks");
    EXPECT_TRUE(browse->isVisible());
    // right() is the last column inside the box, so this asks for at least four free pixels
    // between the box and the button.
    EXPECT_GE(browse->x(), box->geometry().right() + 5);
    EXPECT_EQ(pixel(*browse, 2, 2), skin::kFace);
    const QString path = QDir(QString::fromStdString(mPictures->path())).filePath("chosen.vxk");
    QFile deck(path);
    ASSERT_TRUE(deck.open(QIODevice::WriteOnly));
    deck.close();
    // The chooser is answered: first with a file, then cancelled.
    QString chosen = path;
    std::vector<HVFileDialog::Request> asked;
    // The lambda refers to the locals, so changing chosen later changes the next answer: a path
    // first, then an empty string, which counts as cancelling. For the same reason the former
    // answerer has to be put back before those locals go out of scope.
    const HVFileDialog::Answerer former = HVFileDialog::setAnswerer([&](const HVFileDialog::Request& request) {
        asked.push_back(request);
        return chosen;
    });
    QTest::mouseClick(browse, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(entries(*box), QStringList{"1 " + path});
    EXPECT_EQ(box->currentValue(), 1);
    chosen.clear();
    QTest::mouseClick(browse, Qt::LeftButton, {}, QPoint(4, 4));
    HVFileDialog::setAnswerer(former);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].objectName, "open file dialog");
    EXPECT_EQ(asked[0].mode, HVFileDialog::Mode::Open);
    EXPECT_TRUE(asked[0].filter.startsWith("Decks (*"));
    EXPECT_EQ(entries(*box), QStringList{"1 " + path});
}

// The form's own items read in its context, on the button and in the popup.
TEST_F(CreateGameDialogTest, TheDropDownItemsAreTranslatedInTheFormsContext)
{
    // The title row asks the client for the current account.
    setTestNetworkDefaults();
    ContextTranslator translator;
    // A second dialog is built while the translator exists, because the fixture's own was set up
    // before it. buildContents() is run as well, for the form's own drop-downs.
    HVCreateGameDialog dialog(nullptr, "createGameDialog");
    dialog.buildFrame();
    dialog.buildContents();
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"gameTypeDrop", "HVCreateGameDialog|Constructed"}, {"numOfPlayersDrop", "HVCreateGameDialog|Two"},
        {"playFormatDrop", "HVCreateGameDialog|Invalid"},   {"matchStructDrop", "HVCreateGameDialog|Single Game"},
        {"timeLimitDrop", "HVCreateGameDialog|Infinite"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto* drop = dialog.findChild<HVDropDownButton*>(each.name);
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->text(), each.shown);
        // Button and popup hold separate texts: the button shows the selected item, while the
        // popup must show each item translated. The menu id links an item to its widget there.
        HVPopupMenu* popup = drop->buildPopup();
        for (const HVInternalMenuItem& item : drop->items())
            EXPECT_TRUE(popup->itemWidget(item.mMenuId)->text().startsWith("HVCreateGameDialog|"));
    }
}

} // namespace
