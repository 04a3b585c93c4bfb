/*
 * Opens three game dialogs one after another and looks for text that does not fit its widget. A
 * table gives for each dialog a function that builds it and the least number of texts it must
 * show; the loop shows the dialog, lets cutTexts measure it and compares both results. The fixture
 * adds a dialog background and the bundled fonts to what ChoiceDialogTest prepares.
 */
#include "choicedialogs.h"

#include "client/kernel/vxstyle.h"
#include "client/widgets/vxpowerplaydialog.h"
#include "client/widgets/vxtechchoicedialog.h"
#include "client/widgets/vxtextdialog.h"
#include "common/all/datadirectory.h"
#include "common/kernel/hvtextengine.h"
#include "testsupport/cuttexts.h"

#include <functional>

namespace {

// The board's dialogs that open on their own, built under the game's style
// with the bundled faces: no label's or button's one-line text is wider
// than the widget it is written in.
class DialogTextsTest : public ChoiceDialogTest
{
protected:
    void SetUp() override
    {
        ChoiceDialogTest::SetUp();
        // This store is written below the test's own directory but registered by name alone, so it
        // comes before the data directory changes to the bundled stores, from which the text
        // engine is then initialized.
        writeStore(HVStyle::kGenericSkin, {{"dialog_bg", {{16, 16}, QColor(214, 196, 150)}}},
                   HVPixmapFactory::kSkinImage);
        setDataDirectory(VEXHALL_BUNDLED_STORES);
        HVTextEngine::instance()->initialize();
    }

    void TearDown() override
    {
        HVTextEngine::deleteInstance();
        ChoiceDialogTest::TearDown();
    }
};

TEST_F(DialogTextsTest, NoLabelOrButtonTextIsWiderThanItsWidget)
{
    ASSERT_TRUE(HVTextEngine::instance()->hasFontStore());
    VXStyle style;
    const struct
    {
        const char* name;
        // The one-line texts it shows: captions, titles and buttons.
        int texts;
        // Builds the dialog and hands it to the caller, which owns it. The data source is set
        // before the frame is built.
        std::function<HVGenericDialog*()> open;
    } dialogs[] = {
        {"tech choice", 6,
         [this] {
             auto* dialog = new VXTechChoiceDialog(nullptr, nullptr);
             dialog->setDataSource(mSource.get());
             dialog->setNextBreakthroughTurn(7);
             dialog->buildFrame();
             return dialog;
         }},
        {"power play", 11,
         [this] {
             auto* dialog = new VXPowerPlayDialog(nullptr, nullptr);
             dialog->setDataSource(mSource.get());
             dialog->buildFrame();
             dialog->buildOptions();
             return dialog;
         }},
        {"text dialog", 2,
         [this] {
             auto* dialog = new VXTextDialog(nullptr, nullptr);
             dialog->setDataSource(mSource.get());
             dialog->buildFrame();
             dialog->setup("The <b>fleet</b> arrives.", "100000170", {"Continue", "Retreat"}, {"first", "second"});
             return dialog;
         }},
    };
    for (const auto& each : dialogs) {
        SCOPED_TRACE(each.name);
        std::unique_ptr<HVGenericDialog> dialog(each.open());
        // The unique_ptr deletes the dialog, so closing must not delete it as well.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog->grab().isNull());
        int checked = 0;
        EXPECT_EQ(cutTexts(*dialog, checked), "");
        // Without this count the check above would also pass for a dialog in which no text was
        // found.
        EXPECT_GE(checked, each.texts);
    }
}

} // namespace
