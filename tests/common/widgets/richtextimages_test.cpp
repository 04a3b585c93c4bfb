/*
 * Checks that rich text in labels and text edits draws pictures registered with the client and
 * never loads one from disk. A picture file and a registered pixmap share one unusual colour, and
 * counting its pixels in the grabbed widget tells whether a picture was drawn.
 */
#include "common/kernel/hvmimesourcefactory.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvtextedit.h"
#include "widgetfixture.h"

#include <QTemporaryDir>

#include <functional>

namespace {

// Far from the usual text and background colours, so an exact match comes from the picture.
const QColor kFileColour(1, 254, 3);

// How many pixels of the widget show the colour of the picture file.
int fileColouredPixels(QWidget* widget)
{
    const QImage shown = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            count += shown.pixelColor(x, y) == kFileColour ? 1 : 0;
    }
    return count;
}

class RichTextImagesTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(kFileColour);
        mFile = mDirectory.filePath("picture.png");
        // Without the file on disk the count of 0 below would pass and prove nothing, so the save
        // is asserted.
        ASSERT_TRUE(picture.save(mFile));
        mWindow = activeWindow(300, 200);
    }

    void TearDown() override
    {
        // The registration is static and would reach later tests; an empty pixmap takes the
        // picture away again.
        HVMimeSourceFactory::setPixmap("registered_picture", QPixmap());
        WidgetTest::TearDown();
    }

    QTemporaryDir mDirectory;
    QString mFile;
    std::unique_ptr<QWidget> mWindow;
};

TEST_F(RichTextImagesTest, WidgetsShowOnlyRegisteredPicturesAndReadNoFile)
{
    const struct {
        const char* widget;
        std::function<QWidget*(QWidget*, const QString&)> show;
    } widgets[] = {
        {"label",
         [](QWidget* parent, const QString& markup) {
             auto* label = new HVLabel(parent, "label");
             label->setText(markup);
             return label;
         }},
        {"text edit",
         [](QWidget* parent, const QString& markup) {
             auto* edit = new HVTextEdit(parent, "edit");
             edit->setText(markup);
             return edit;
         }},
    };
    QPixmap registered(20, 20);
    registered.fill(kFileColour);
    for (const auto& each : widgets) {
        SCOPED_TRACE(each.widget);
        // The path as it stands, as a file address, and a name registered
        // without a picture, as other screens leave theirs behind.
        HVMimeSourceFactory::setPixmap(mFile, QPixmap());
        QWidget* fromFile = each.show(mWindow.get(), QString("<p>x<img src=\"%1\"><img src=\"file://%1\"></p>").arg(mFile));
        fromFile->setGeometry(0, 0, 200, 80);
        fromFile->show();
        // The markup names the file twice, once as a path and once as an address; neither may be
        // read.
        EXPECT_EQ(fileColouredPixels(fromFile), 0);

        HVMimeSourceFactory::setPixmap("registered_picture", registered);
        QWidget* fromClient = each.show(mWindow.get(), "<p>x<img src=\"registered_picture\"></p>");
        fromClient->setGeometry(0, 100, 200, 80);
        fromClient->show();
        // 400 is the whole picture of 20 x 20 pixels, drawn once and unscaled. This also shows
        // that the count of 0 above is not due to the widget drawing no pictures.
        EXPECT_EQ(fileColouredPixels(fromClient), 400);
        // Both are children of the window, which outlives the loop; they are removed so that the
        // next kind of widget starts on an empty one.
        delete fromFile;
        delete fromClient;
    }
}

} // namespace
