/*
 * Checks the password prompt for observing a match through its three ways of closing: the OK
 * button, the Return key and Cancel. For each case a new dialog is opened, a password typed and
 * the dialog closed, and the match number and password received from okButtonClicked are compared.
 */
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvpasswordobservedialog.h"
#include "common/widgets/hvpushbutton.h"
#include "widgetfixture.h"

#include <QPointer>

namespace {

using PasswordObserveDialogTest = WidgetTest;

TEST_F(PasswordObserveDialogTest, OkAndReturnHandTheMaskedPasswordOnAndCancelNothing)
{
    const struct {
        const char* name;
        bool byReturn;
        bool cancel;
    } cases[] = {{"ok", false, false}, {"return", true, false}, {"cancel", false, true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        QPointer<HVPasswordObserveDialog> dialog = new HVPasswordObserveDialog(nullptr, "passDialog");
        dialog->setMatchId(30);
        dialog->buildDialog();
        dialog->show();
        EXPECT_EQ(dialog->dialogTitle(), "Observe");
        std::vector<std::pair<int, QString>> handed;
        QObject::connect(dialog, &HVPasswordObserveDialog::okButtonClicked,
                         [&handed](int match, const QString& password) { handed.emplace_back(match, password); });
        HVLineEdit* edit = dialog->passwordEdit();
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        // Types 21 letters, a to u. The field keeps the first 16, up to p, and the signal must
        // carry that shortened text.
        QTest::keyClicks(edit, "abcdefghijklmnopqrstu");
        EXPECT_EQ(edit->text(), "abcdefghijklmnop");
        if (each.byReturn)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            QTest::mouseClick(dialog->findChild<HVPushButton*>(each.cancel ? "leftbutton" : "rightbutton"),
                              Qt::LeftButton, {}, QPoint(4, 4));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull());
        if (each.cancel)
            EXPECT_TRUE(handed.empty());
        else
            EXPECT_EQ(handed, (std::vector<std::pair<int, QString>>{{30, "abcdefghijklmnop"}}));
        // Does nothing once the dialog is gone; after a failed check it keeps the dialog from
        // lingering into the next case.
        delete dialog.data();
    }
}

} // namespace
