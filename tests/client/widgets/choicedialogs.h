#pragma once

#include "../kernel/boardfixture.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "testsupport/picturestore.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/testmainwindow.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPixmapCache>
#include <QPointer>
#include <QTest>

#include <memory>
#include <tuple>
#include <vector>

// A match that writes down the list choices it is given: (player, first
// value, choice, local input).
class ChoiceRecordingGame : public VXGame
{
public:
    bool listItemSelected(int32_t playerID, int32_t listID, int32_t item, bool localInput) override
    {
        choices.emplace_back(playerID, listID, item, localInput);
        return true;
    }

    std::vector<std::tuple<int, int, int, bool>> choices;
};

// The board's data source over a recording match whose own player is 2,
// card pictures in a store of the data directory, and a main window for
// the error boxes.
class ChoiceDialogTest : public BoardTest
{
protected:
    static constexpr int kMyPlayerID = 2;

    VXGame* makeGame() override
    {
        mRecording = new ChoiceRecordingGame;
        return mRecording;
    }

    void SetUp() override
    {
        BoardTest::SetUp();
        post(96, kMyPlayerID);
        writeButtonPictures();
        mWindow = std::make_unique<TestMainWindow>(nullptr, "mainWindow", false);
        mFormerWindow = sMainWindow;
        sMainWindow = mWindow.get();
    }

    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sMainWindow = mFormerWindow;
        mWindow.reset();
        HVPixmapFactory::deleteInstance();
        QPixmapCache::clear();
        BoardTest::TearDown();
    }

    // Card pictures of the names, each a solid square of its colour.
    void writeCardPictures(const std::map<std::string, QColor>& colours)
    {
        std::map<std::string, SolidPicture> pictures;
        for (const auto& [name, colour] : colours)
            pictures[name] = {{120, 120}, colour};
        writeStore("choicecards", pictures, HVPixmapFactory::kCardImage);
    }

    // The pictures of the dialogs' buttons, which size them.
    void writeButtonPictures()
    {
        std::map<std::string, SolidPicture> pictures;
        for (const char* state : {"", "_over", "_down"})
            pictures[std::string(HVGenericDialog::kButtonPixmap) + state] = {{80, 24}, Qt::gray};
        writeStore("choicebuttons", pictures, HVPixmapFactory::kGeneralImage);
    }

    void writeStore(const std::string& name, const std::map<std::string, SolidPicture>& pictures, int kind)
    {
        QDir(QString::fromStdString(mData.path())).mkpath("odbs");
        writePictureStore(mData.path() + "/odbs/" + name, pictures);
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB(QString::fromStdString(name), kind));
    }

    // The error boxes the main window shows, by their message.
    QStringList errorTexts() const
    {
        QStringList texts;
        for (const HVGenericDialog* box : mWindow->findChildren<HVGenericDialog*>())
            if (box->isVisible() && box->dialogTitle() == "Error")
                if (const auto* label = box->findChild<HVLabel*>("messageLabel"))
                    texts << label->text();
        return texts;
    }

    static void clickOK(HVGenericDialog& dialog)
    {
        HVPushButton* ok = dialog.findChild<HVPushButton*>("leftbutton");
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    // The colour of the frame's top-left edge as the picture draws itself:
    // the light of a raised frame, the dark of a sunken one.
    static QRgb frameEdge(HVLabel* picture) { return picture->grab().toImage().pixel(1, 1); }
    static QRgb raisedEdge() { return QColor("#979daf").lighter(150).rgb(); }
    static QRgb sunkenEdge() { return QColor("#979daf").darker(200).rgb(); }

    TemporaryDataDirectory mData;
    ChoiceRecordingGame* mRecording = nullptr;
    std::unique_ptr<TestMainWindow> mWindow;
    HVMainWindow* mFormerWindow = nullptr;
};
