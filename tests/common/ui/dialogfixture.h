#pragma once

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/networkcommand.h"
#include "common/kernel/hvsoundservice.h"
#include "common/kernel/hvstyle.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvpushbutton.h"
#include "testsupport/bundledfonts.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/temporarysettings.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The colours of the dialogs' skin: every picture is one solid colour.
namespace dialogskin {
inline const QColor kButton(200, 0, 0), kClose(0, 0, 200), kHelp(0, 200, 0), kParchment(230, 220, 180),
    kTrim(60, 40, 20), kBar(20, 70, 70), kFiller(150, 150, 20);
} // namespace dialogskin

// The skin of the dialogs' frames and buttons, written into the data
// directory at the path and registered as the generic skin.
inline void registerDialogSkin(const std::string& dataPath)
{
    namespace skin = dialogskin;
    const std::map<std::string, SolidPicture> skinned = {
        {"button_lg", {{80, 24}, skin::kButton}},
        {"closebutton", {{14, 14}, skin::kClose}},
        {"helpbutton", {{14, 14}, skin::kHelp}},
        {"parchment", {{4, 4}, skin::kParchment}},
        {"trim_ul", {{8, 8}, skin::kTrim}},
        {"trim_lr", {{8, 8}, skin::kTrim}},
        {"buttonbar", {{8, 30}, skin::kBar}},
        {"filler_left", {{10, 30}, skin::kFiller}},
        {"filler_middle", {{1, 30}, skin::kFiller}},
        {"filler_right", {{10, 30}, skin::kFiller}},
        {"player_previous", {{16, 16}, skin::kButton}},
        {"player_next", {{16, 16}, skin::kButton}},
    };
    QDir(QString::fromStdString(dataPath)).mkpath("odbs");
    writePictureStore(dataPath + "/odbs/_Generic", skinned);
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("_Generic", HVPixmapFactory::kSkinImage));
}

// The dialog's button of that name, or null.
inline HVPushButton* button(const QWidget& dialog, const char* name)
{
    return dialog.findChild<HVPushButton*>(name);
}

// Deletes the dialogs a test left open; one may own another.
inline void deleteOpenDialogs()
{
    QList<QPointer<HVGenericDialog>> open;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<HVGenericDialog*>(widget))
            open.append(dialog);
    for (const QPointer<HVGenericDialog>& dialog : open)
        delete dialog.data();
}

// The text engine on the bundled fonts, the platform's style and the
// dialogs' skin.
class DialogTest : public BundledFontsTest
{
protected:
    void SetUp() override
    {
        BundledFontsTest::SetUp();
        registerDialogSkin(mPictures->path());
        mStyle = std::make_unique<HVStyle>();
    }

    void TearDown() override
    {
        deleteOpenDialogs();
        mStyle.reset();
        HVSoundService::deleteInstance();
        BundledFontsTest::TearDown();
    }

    // A frameless top-level dialog deleted on close, the way callers make
    // them.
    static HVGenericDialog* newDialog(const char* name = "dialog")
    {
        auto* dialog = new HVGenericDialog(nullptr, name, Qt::Window | Qt::FramelessWindowHint);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        return dialog;
    }

    // The step runs from the dialog's own loop once it is up.
    static void whileRunning(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4)); }

    TemporarySettings mSettings;
    std::unique_ptr<HVStyle> mStyle;
};

// The dialogs' set-up with the user, account 5, current and in room 7 with
// Ann (8) and Bob (9); the commands sent are kept.
class LobbyDialogTest : public DialogTest
{
protected:
    static constexpr int kUser = 5;
    static constexpr int kUserRoom = 7;

    void SetUp() override
    {
        DialogTest::SetUp();
        setTestNetworkDefaults();
        mRoom = std::make_unique<Lobby>();
        mRoom->setGroupID(kUserRoom);
        LobbyService::instance()->addLobby(mRoom.get());
        ClientApplication* application = ClientApplication::instance();
        application->setCurrentAccount(kUser);
        application->setLobby(mRoom.get());
        HVSettings::setAccountID(kUser);
        mRoom->addMember(kUser, kGeneralRole);
        for (const auto& [id, name] : {std::pair{8, "Ann"}, {9, "Bob"}}) {
            AccountRegistry::instance()->findOrCreate(id)->setName(name);
            mRoom->addMember(id, kGeneralRole);
        }
        application->setCommandObserver(
            [this](const NetworkCommand& command) { mSent.emplace_back(command.clone()); });
    }

    void TearDown() override
    {
        deleteOpenDialogs();
        delete ClientApplication::existingInstance();
        mRoom.reset();
        DialogTest::TearDown();
    }

    template <class Command>
    std::vector<const Command*> sent() const
    {
        std::vector<const Command*> commands;
        for (const auto& command : mSent)
            if (auto* typed = dynamic_cast<const Command*>(command.get()))
                commands.push_back(typed);
        return commands;
    }

    static void clickCentre(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    std::unique_ptr<Lobby> mRoom;
    std::vector<std::unique_ptr<NetworkCommand>> mSent;
};
