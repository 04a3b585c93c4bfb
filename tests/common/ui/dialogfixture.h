#pragma once

#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsoundservice.h"
#include "common/kernel/hvstyle.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvpushbutton.h"
#include "testsupport/bundledfonts.h"
#include "testsupport/temporarysettings.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

// The colours of the dialogs' skin: every picture is one solid colour.
namespace dialogskin {
inline const QColor kButton(200, 0, 0), kClose(0, 0, 200), kHelp(0, 200, 0), kParchment(230, 220, 180),
    kTrim(60, 40, 20), kBar(20, 70, 70), kFiller(150, 150, 20);
} // namespace dialogskin

// The text engine on the bundled fonts, the platform's style and a skin with
// the pictures of the dialogs' frames and buttons.
class DialogTest : public BundledFontsTest
{
protected:
    void SetUp() override
    {
        BundledFontsTest::SetUp();
        using namespace dialogskin;
        const std::map<std::string, SolidPicture> skinned = {
            {"button_lg", {{80, 24}, kButton}},
            {"closebutton", {{14, 14}, kClose}},
            {"helpbutton", {{14, 14}, kHelp}},
            {"parchment", {{4, 4}, kParchment}},
            {"trim_ul", {{8, 8}, kTrim}},
            {"trim_lr", {{8, 8}, kTrim}},
            {"buttonbar", {{8, 30}, kBar}},
            {"filler_left", {{10, 30}, kFiller}},
            {"filler_middle", {{1, 30}, kFiller}},
            {"filler_right", {{10, 30}, kFiller}},
            {"player_previous", {{16, 16}, kButton}},
            {"player_next", {{16, 16}, kButton}},
        };
        QDir(QString::fromStdString(mPictures->path())).mkpath("odbs");
        writePictureStore(mPictures->path() + "/odbs/_Generic", skinned);
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("_Generic", HVPixmapFactory::kSkinImage));
        mStyle = std::make_unique<HVStyle>();
    }

    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<HVGenericDialog*>(widget))
                delete widget;
        mStyle.reset();
        HVSoundService::deleteInstance();
        BundledFontsTest::TearDown();
    }

    // A frameless top-level dialog deleted on close, the way callers make
    // them.
    static HVGenericDialog* newDialog(const char* name = "dialog")
    {
        return new HVGenericDialog(nullptr, name, Qt::Window | Qt::FramelessWindowHint);
    }

    static HVPushButton* button(const QWidget& dialog, const char* name)
    {
        return dialog.findChild<HVPushButton*>(name);
    }

    // The step runs from the dialog's own loop once it is up.
    static void whileRunning(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4)); }

    TemporarySettings mSettings;
    std::unique_ptr<HVStyle> mStyle;
};
