/*
 * Gets a test ready to open a dialog and to see what it does outside itself. DeckDialogTest writes
 * a skin store of plain coloured pictures, registers it, then makes the style and a main window,
 * which takes the place of sMainWindow until TearDown puts the former one back. Error boxes are
 * read as children of that window, while OpenedPages collects addresses that would otherwise go to
 * the desktop.
 */
#pragma once

#include "common/kernel/cardcatalog.h"
#include "common/kernel/hvsoundservice.h"
#include "common/kernel/hvstyle.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvlabel.h"
#include "testsupport/bundledfonts.h"
#include "testsupport/temporarysettings.h"
#include "testsupport/testmainwindow.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>
#include <QImage>
#include <QTest>

#include <map>
#include <memory>
#include <string>
#include <utility>

// Stands in for the desktop's handler of https addresses while it lives and
// writes down the addresses it is asked to open.
class OpenedPages : public QObject
{
    Q_OBJECT

public:
    OpenedPages()
    {
        // Local files are caught as well as web pages. Qt calls the handler by the slot's name, so
        // "open" must stay a slot that takes a QUrl.
        for (const char* scheme : {"https", "file"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~OpenedPages() override
    {
        // Qt keeps one handler per scheme and does not own it, so the registration must end with
        // this object. Two of these alive at once would take each other's place.
        for (const char* scheme : {"https", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QStringList addresses;

public slots:
    void open(const QUrl& address) { addresses << address.toString(); }
};

// The deck builder's dialogs over the platform's style and the bundled
// fonts, with a card store, temporary settings and a main window that shows
// the error boxes.
class DeckDialogTest : public BundledFontsTest
{
protected:
    inline static const QColor kButtonColour{200, 0, 0};
    inline static const QColor kTableColour{0, 90, 0};
    inline static const QColor kTabColour{90, 60, 30};
    inline static const QColor kActiveTabColour{150, 50, 50};

    void SetUp() override
    {
        BundledFontsTest::SetUp();
        std::map<std::string, SolidPicture> skin;
        // Three sizes in four states make twelve pictures, such as "button_lg_over". They share
        // one colour, so a pixel check finds a button in whichever state it is drawn.
        for (const auto& [name, size] : {std::pair<std::string, QSize>{"button", {40, 20}}, {"button_lg", {80, 24}},
                                         {"button_huge", {120, 24}}})
            for (const char* state : {"", "_over", "_down", "_disabled"})
                skin[name + state] = {size, kButtonColour};
        // The frame's pieces: a bar of 30 under the contents.
        skin["buttonbar"] = {{8, 30}, kTableColour};
        skin["box_top"] = {{2, 10}, kTabColour};
        skin["parchment"] = {{4, 4}, kTableColour};
        // "filler_" has seven characters, so piece[7] is the first letter of the side: 'm' gives
        // the middle piece a width of 1, 'l' and 'r' give the ends 10.
        for (const char* piece : {"filler_left", "filler_middle", "filler_right"})
            skin[piece] = {{piece[7] == 'm' ? 1 : 10, 30}, kTabColour};
        skin["drafttable"] = {{230, 190}, kTableColour};
        skin["sidetab"] = {{30, 100}, kTabColour};
        skin["sidetab_active"] = {{30, 100}, kActiveTabColour};
        QDir(QString::fromStdString(mPictures->path())).mkpath("odbs");
        writePictureStore(mPictures->path() + "/odbs/_Generic", skin);
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("_Generic", HVPixmapFactory::kSkinImage));
        mStyle = std::make_unique<HVStyle>();
        mFormerWindow = sMainWindow;
        mWindow = std::make_unique<TestMainWindow>(nullptr, "mainWindow", false);
        sMainWindow = mWindow.get();
    }
    void TearDown() override
    {
        // Runs the deletions that closed dialogs have put off while the window and the style still
        // exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mWindow.reset();
        sMainWindow = mFormerWindow;
        mStyle.reset();
        HVSoundService::deleteInstance();
        BundledFontsTest::TearDown();
    }

    // The texts of the error boxes shown.
    QStringList errors() const
    {
        QStringList texts;
        // A visible dialog below the window counts whatever its title, as long as it has a message
        // label.
        for (const HVGenericDialog* box : mWindow->findChildren<HVGenericDialog*>())
            if (box->isVisible())
                if (const auto* label = box->findChild<HVLabel*>("messageLabel"))
                    texts << label->text();
        return texts;
    }
    void closeErrors()
    {
        // Deletes the boxes at once, hidden ones too, so a later errors() starts from none.
        // Pointers a test holds to them end here.
        for (HVGenericDialog* box : mWindow->findChildren<HVGenericDialog*>())
            delete box;
    }
    // Built from the bare RGB value, the colour is opaque and compares equal to the constants
    // above.
    static QColor pixel(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)).toRgb(); }

    TemporarySettings mSettings;
    CardCatalog mCatalog;
    std::unique_ptr<HVStyle> mStyle;
    HVMainWindow* mFormerWindow = nullptr;
    std::unique_ptr<TestMainWindow> mWindow;
};
