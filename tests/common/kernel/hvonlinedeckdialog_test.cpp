/*
 * The online-deck dialog is driven with real key presses and clicks in its save and open modes,
 * and judged by its signals, its list and the questions it asks. A test arranges the answer to a
 * question first and then triggers it, because the question has been asked and answered by the
 * time the click or key press returns. The base fixture counts the questions and keeps their
 * texts, and two signal spies record the decks chosen and deleted.
 */
#include "deckbuilderfixture.h"

#include "common/ui/hvonlinedeckdialog.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvpushbutton.h"

#include <QListWidget>
#include <QSignalSpy>

namespace {

// The answers to the dialog's own questions: a message is closed, a
// question answered "Cancel" (left) or "OK" (right).
constexpr int kCloseMessage = 0;
constexpr int kCancel = 1;
constexpr int kOk = 3;

// The online-deck dialog over a plain parent; its own questions are
// answered as they come.
class OnlineDeckDialogTest : public deckbuilding::CardScreenTest
{
protected:
    void SetUp() override
    {
        CardScreenTest::SetUp();
        mParent = new QWidget;
        mQuestionParent = mParent.data();
        mParent->resize(600, 400);
        mParent->show();
    }

    // The mode is set before the names are given and the dialog shown. The spies are made last, so
    // they count just what the test does afterwards. A second call replaces both spies, and from
    // then on they follow the new dialog alone.
    HVOnlineDeckDialog* make(bool save, const QStringList& names)
    {
        auto* dialog = new HVOnlineDeckDialog(mParent, save ? "saveDialog" : "openDialog");
        if (save)
            dialog->setupForSave();
        else
            dialog->setupForOpen();
        dialog->setDeckNames(names);
        dialog->show();
        mSelected = std::make_unique<QSignalSpy>(dialog, &HVOnlineDeckDialog::onlineDeckSelected);
        mDeleted = std::make_unique<QSignalSpy>(dialog, &HVOnlineDeckDialog::deleteDeck);
        return dialog;
    }
    static QStringList names(int count)
    {
        QStringList list;
        for (int number = 1; number <= count; ++number)
            list.append(QString("Deck %1").arg(number));
        return list;
    }
    // Buttons are found by object name, so renaming one in the dialog breaks the tests that click
    // it.
    static void clickButton(HVOnlineDeckDialog* dialog, const char* name)
    {
        QTest::mouseClick(dialog->findChild<HVPushButton*>(name), Qt::LeftButton, {}, QPoint(4, 4));
    }
    static QString subTitle(HVOnlineDeckDialog* dialog)
    {
        return dialog->containerBG()->findChild<HVLabel*>("subTitleLabel")->text();
    }
    QPointer<QWidget> mParent;
    std::unique_ptr<QSignalSpy> mSelected;
    std::unique_ptr<QSignalSpy> mDeleted;
};

TEST_F(OnlineDeckDialogTest, TypingAStoredNameInAnyCaseSelectsItAndSavingAsksToOverwrite)
{
    HVOnlineDeckDialog* dialog = make(true, {"Alpha", "Beta"});
    EXPECT_EQ(subTitle(dialog), "2/10 Online Decks used");
    // The keys arrive one at a time, as from a user, and the match must be there after the last
    // one, whatever the letter case.
    QTest::keyClicks(dialog->nameEdit(), "bEtA");
    ASSERT_EQ(dialog->deckList()->selectedItems().size(), 1);
    EXPECT_EQ(dialog->deckList()->selectedItems().front()->text(), "Beta");
    // Three letters of "Beta" are left. A mere prefix must not keep the deck selected, or saving a
    // deck under a shorter name would overwrite this one.
    QTest::keyClick(dialog->nameEdit(), Qt::Key_Backspace);
    EXPECT_TRUE(dialog->deckList()->selectedItems().isEmpty());
    QTest::keyClick(dialog->nameEdit(), Qt::Key_A);

    // "OK" to the overwrite question saves under the stored name.
    QPointer<HVOnlineDeckDialog> guard(dialog);
    answerNextQuestion(kOk);
    QTest::keyClick(dialog->nameEdit(), Qt::Key_Return);
    EXPECT_EQ(mQuestions, 1);
    ASSERT_EQ(mSelected->count(), 1);
    EXPECT_EQ(mSelected->at(0).at(0).toString(), "Beta");
    // A deferred delete waits for an event loop, which the test does not run, so it is delivered
    // by hand. The guard then tells whether the dialog is gone; a hidden one is accepted too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
}

TEST_F(OnlineDeckDialogTest, TenDecksRefuseANewNameButAllowOverwriting)
{
    HVOnlineDeckDialog* dialog = make(true, names(10));
    // This matches none of the ten names, so it would need an eleventh place and is refused
    // without a signal.
    dialog->nameEdit()->setText("Eleventh");
    answerNextQuestion(kCloseMessage);
    clickButton(dialog, "acceptButton");
    EXPECT_EQ(mQuestions, 1);
    EXPECT_EQ(mSelected->count(), 0);
    EXPECT_EQ(dialog->deckList()->count(), 10);

    // Overwriting needs no further place, so a full list does not stand in its way. The lower-case
    // "deck 3" finds "Deck 3", and the signal carries the stored spelling.
    dialog->nameEdit()->setText("deck 3");
    answerNextQuestion(kOk);
    clickButton(dialog, "acceptButton");
    ASSERT_EQ(mSelected->count(), 1);
    EXPECT_EQ(mSelected->at(0).at(0).toString(), "Deck 3");
    EXPECT_EQ(mQuestionTexts,
              QStringList({"You already have 10 Online Decks.\nYou will have to delete one of them before\nyou can "
                           "save a new one.",
                           "This will overwrite the Online Deck:\nDeck 3\nAre you sure you want to overwrite this?"}));
}

TEST_F(OnlineDeckDialogTest, ANewNameIsAddedCountedAndChosen)
{
    HVOnlineDeckDialog* dialog = make(true, names(2));
    // An empty name gets a message and no signal, and the dialog can still be used for the next
    // try.
    dialog->nameEdit()->setText("");
    answerNextQuestion(kCloseMessage);
    dialog->handleSaveClicked();
    EXPECT_EQ(mSelected->count(), 0);
    EXPECT_EQ(mQuestionTexts, QStringList({"Please enter a name to save the deck as."}));
    // A new name with places free is saved without a question, so the count stays at the one
    // message from before.
    dialog->nameEdit()->setText("Fresh");
    dialog->handleSaveClicked();
    ASSERT_EQ(mSelected->count(), 1);
    EXPECT_EQ(mSelected->at(0).at(0).toString(), "Fresh");
    EXPECT_EQ(mQuestions, 1);
}

TEST_F(OnlineDeckDialogTest, HighlightingCopiesTheNameAndDoubleClicksOpenOnlyInTheOpenMode)
{
    HVOnlineDeckDialog* save = make(true, {"Alpha", "Beta"});
    save->deckList()->setCurrentRow(1);
    EXPECT_EQ(save->nameEdit()->text(), "Beta");
    ASSERT_EQ(save->deckList()->selectedItems().size(), 1);
    // visualItemRect() answers in viewport coordinates, so the mouse events below go to the
    // viewport and not to the list itself.
    const QRect first = save->deckList()->visualItemRect(save->deckList()->item(0));
    QTest::mouseClick(save->deckList()->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(save->deckList()->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseRelease(save->deckList()->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(save->nameEdit()->text(), "Alpha");
    // The double click has moved the name to "Alpha" but must not save, since that could overwrite
    // a deck by accident.
    EXPECT_EQ(mSelected->count(), 0);
    delete save;

    HVOnlineDeckDialog* open = make(false, {"Alpha", "Beta"});
    // The open mode has no name field, so code shared by both modes must expect null here.
    EXPECT_EQ(open->nameEdit(), nullptr);
    QListWidget* list = open->deckList();
    const QRect row = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row.center());
    // At least one signal is required; how many the whole click sequence gives is left open.
    ASSERT_GE(mSelected->count(), 1);
    EXPECT_EQ(mSelected->at(0).at(0).toString(), "Beta");
}

TEST_F(OnlineDeckDialogTest, DeletingAsksKeepsTheDialogAndEmptiesTheList)
{
    HVOnlineDeckDialog* dialog = make(true, {"Only"});
    // Nothing is highlighted yet, so the dialog gives a message instead of asking to delete.
    answerNextQuestion(kCloseMessage);
    clickButton(dialog, "deleteButton");
    EXPECT_EQ(mQuestions, 1);
    EXPECT_EQ(mDeleted->count(), 0);

    dialog->deckList()->setCurrentRow(0);
    answerNextQuestion(kCancel);
    clickButton(dialog, "deleteButton");
    EXPECT_EQ(mDeleted->count(), 0);
    EXPECT_EQ(dialog->deckList()->count(), 1);
    answerNextQuestion(kOk);
    clickButton(dialog, "deleteButton");
    ASSERT_EQ(mDeleted->count(), 1);
    EXPECT_EQ(mDeleted->at(0).at(0).toString(), "Only");
    // Nothing in the test answers the signal, so the dialog itself must take the row out and bring
    // the count and the name field up to date.
    EXPECT_EQ(dialog->deckList()->count(), 0);
    EXPECT_EQ(subTitle(dialog), "0/10 Online Decks used");
    EXPECT_TRUE(dialog->nameEdit()->text().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    const QString question = "This will delete the currently selected deck:\n\n    Only\n\nAre you sure you want to "
                             "delete this deck?";
    // The same question appears twice, once for the "Cancel" and once for the "OK".
    EXPECT_EQ(mQuestionTexts, QStringList({"No Deck is highlighted, nothing to delete", question, question}));
}

TEST_F(OnlineDeckDialogTest, OpeningWithoutASelectionAsksForOneAndStaysOpen)
{
    HVOnlineDeckDialog* dialog = make(false, {"Alpha", "Beta"});
    answerNextQuestion(kCloseMessage);
    QTest::mouseClick(dialog->findChild<HVPushButton*>("acceptButton"), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(mQuestionTexts, QStringList({"No deck currently selected.\nPlease select a deck to open."}));
    EXPECT_EQ(mSelected->count(), 0);
    EXPECT_TRUE(dialog->isVisible());
    // With a row selected the same button opens the deck at once, so the number of questions stays
    // at one.
    dialog->deckList()->setCurrentRow(0);
    QTest::mouseClick(dialog->findChild<HVPushButton*>("acceptButton"), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_EQ(mSelected->count(), 1);
    EXPECT_EQ(mSelected->at(0).at(0).toString(), "Alpha");
    EXPECT_EQ(mQuestions, 1);
}

} // namespace
