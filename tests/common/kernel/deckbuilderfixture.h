#pragma once

#include "cardcatalog.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvcardpixmapfactory.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/kernel/hvdeckbuildercontroller.h"
#include "common/kernel/hvdeckprinter.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/networking/networkcommand.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"
#include "common/ui/hvdeckbuilderscreen.h"
#include "common/ui/hvfiledialog.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcardsprite.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvlabel.h"
#include "testsupport/picturestore.h"
#include "testsupport/qtapplication.h"
#include "testsupport/testmainwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPixmapCache>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace deckbuilding {

inline const QColor kFace(200, 40, 90);

// Every card is the picture "face".
class FaceFactory : public HVCardPixmapFactory
{
public:
    Layout getLayout(int displayContext, HVCardDataSource* dataSource, HVCardRep* rep, QString& name) override
    {
        return {HVCardLayoutElement{HVCardLayoutElement::kWholeCard}, HVCardLayoutElement{}};
    }
    bool getImageName(const HVCardDrawContext& context, int elementId, QString& name, int& kind) override
    {
        name = "face";
        kind = 0;
        return true;
    }
};

// Card sprites of 100 by 140 cards drawn by the factory.
class CardHelper : public HVDataSourceHelper
{
public:
    explicit CardHelper(FaceFactory* factory) : mFactory(factory) {}
    HVCanvasItem* createCardSprite(HVCanvasContainer* container, int elementId) override
    {
        return new HVCardSprite(container, static_cast<HVCardDataSource*>(getDataSource()), elementId);
    }
    HVCardPixmapFactory* getCardPixmapFactory() override { return mFactory; }
    QSize getCardSize(HVCardRep* rep) override { return QSize(100, 140); }

private:
    FaceFactory* mFactory;
};

// A printer that keeps the decks it was asked to print.
class RecordingPrinter : public HVDeckPrinter
{
public:
    explicit RecordingPrinter(QObject* parent) : HVDeckPrinter(parent, "deckPrinter") {}
    void printDeck(const Deck* deck) override { printedDecks.push_back(deck->getCardCount()); }

    // The card count of each deck printed.
    std::vector<int> printedDecks;
};

// The main window of the screens: its printers record.
class PrinterWindow : public TestMainWindow
{
public:
    PrinterWindow() : TestMainWindow(nullptr, "mainWindow", false) {}
    HVDeckPrinter* createDeckPrinter(HVScreen* screen) override
    {
        lastPrinter = new RecordingPrinter(screen);
        return lastPrinter;
    }

    QPointer<RecordingPrinter> lastPrinter;
};

// The game's kind of controller: card faces, and decks of the deck side's
// copies, opened back into the deck side.
class CardsController : public HVDeckBuilderController
{
public:
    explicit CardsController(QObject* parent) : HVDeckBuilderController(parent, "controller") {}
    void configureDataSource(HVDBCardDataSource* source) override { source->setHelper(new CardHelper(&mFactory)); }
    Deck* createDeck() override { return new Deck; }
    void fillDeck(Deck* deck) override
    {
        std::vector<int> ids;
        currentDeckSource()->getAllElementIDs(ids);
        for (const int id : ids)
            deck->addCard(currentDeckSource()->getRepForElement(id)->getArchetypeID());
    }
    void loadDeck(Deck* deck) override
    {
        std::vector<int> ids;
        for (const Deck::CardPair& card : deck->getCards())
            ids.push_back(card.first);
        performOpenDeckHelper(ids, currentDeckSource(), true);
    }
    void showEmailDeckDialog() override { ++emailsAsked; }

    int emailsAsked = 0;

private:
    FaceFactory mFactory;
};

// A deck builder with that controller.
class CardsScreen : public HVDeckBuilderScreen
{
public:
    CardsScreen(QWidget* parent) : HVDeckBuilderScreen(parent, "deckBuilder") {}
    void createController() override { setController(new CardsController(this)); }
};

// Three cards owned 2, 1 and 3 times in the offline collection "default",
// the card face at half size, a main window for the error boxes, the
// commands sent and the file dialogs answered.
class CardScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        for (int number = 1; number <= 3; ++number)
            mCards.push_back(mCatalog.add({4, number, "Card"}));
        mCatalog.save();
        CardCatalog::storeCollection("default", "Binder", {{mCards[0], 2}, {mCards[1], 1}, {mCards[2], 3}});
        QDir(QString::fromStdString(mCatalog.path())).mkpath("odbs");
        writePictureStore(mCatalog.path() + "/odbs/demoimages", {{"face", {{100, 140}, kFace}}});
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("demoimages", HVPixmapFactory::kGeneralImage));
        // The dialogs' buttons take their size from their picture.
        writePictureStore(mCatalog.path() + "/odbs/_Generic", {{"button_lg", {{80, 24}, kFace}}});
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("_Generic", HVPixmapFactory::kSkinImage));
        HVSettings::instance()->writeAccountEntry("/prefs/deckCardSize", 3);
        mFormerSink = sEventSink;
        mSink = std::make_unique<HVEventSink>();
        sEventSink = mSink.get();
        mFormerWindow = sMainWindow;
        mWindow = std::make_unique<PrinterWindow>();
        sMainWindow = mWindow.get();
        ClientApplication::instance()->setCommandObserver(
            [this](const NetworkCommand& command) { mSent.emplace_back(command.clone()); });
        mFormerAnswerer = HVFileDialog::setAnswerer([this](const HVFileDialog::Request& request) {
            mAsked.push_back(request);
            return mFileAnswer;
        });
    }

    void TearDown() override
    {
        HVFileDialog::setAnswerer(mFormerAnswerer);
        delete mQuestionParent.data();
        // The application goes with what the test left in it: the observer,
        // the account, the tournament and the display actions it posted.
        delete ClientApplication::existingInstance();
        mWindow.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sMainWindow = mFormerWindow;
        mSink.reset();
        sEventSink = mFormerSink;
        DeckDB::destroyInstance();
        HVPixmapFactory::deleteInstance();
        QPixmapCache::clear();
    }

    static void settle()
    {
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
    }

    // The texts of the error boxes open on the main window.
    std::vector<QString> errorTexts() const
    {
        std::vector<QString> texts;
        for (HVGenericDialog* box : mWindow->findChildren<HVGenericDialog*>())
            for (HVLabel* label : box->findChildren<HVLabel*>())
                if (!label->text().isEmpty() && label->objectName() != "titleLabel")
                    texts.push_back(label->text());
        return texts;
    }
    void closeErrorBoxes()
    {
        for (HVGenericDialog* box : mWindow->findChildren<HVGenericDialog*>())
            delete box;
    }
    bool asked(const char* dialogName) const
    {
        return std::any_of(mAsked.begin(), mAsked.end(), [dialogName](const HVFileDialog::Request& request) {
            return request.objectName == dialogName;
        });
    }
    // Answers the next question over the screen with its left (1), middle
    // (2) or right (3) button, or closes it without one (0).
    void answerNextQuestion(int result)
    {
        QWidget* parent = mQuestionParent;
        // Tried until the question runs, which may be after other events.
        auto* poll = new QTimer(parent);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, parent, [this, parent, poll, result] {
            for (HVGenericDialog* dialog : parent->findChildren<HVGenericDialog*>()) {
                // Questions run modally; the screen's own dialogs do not.
                if (!dialog->isVisible() || !dialog->isModal())
                    continue;
                static const char* const kButtons[] = {"", "leftbutton", "middlebutton", "rightbutton"};
                QWidget* button = result == 0 ? nullptr : dialog->findChild<QWidget*>(kButtons[result]);
                // A button not laid out yet takes no click.
                if (button && button->rect().isEmpty())
                    return;
                poll->stop();
                poll->deleteLater();
                ++mQuestions;
                for (const HVLabel* label : dialog->findChildren<HVLabel*>("messageLabel"))
                    mQuestionTexts.append(label->text());
                if (button)
                    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                else
                    dialog->closeDialog();
                return;
            }
        });
        poll->start();
    }

    CardCatalog mCatalog;
    std::vector<int> mCards;
    HVEventSink* mFormerSink = nullptr;
    std::unique_ptr<HVEventSink> mSink;
    HVMainWindow* mFormerWindow = nullptr;
    std::unique_ptr<PrinterWindow> mWindow;
    // The screen under test, which the questions come over.
    QPointer<QWidget> mQuestionParent;
    std::vector<std::unique_ptr<NetworkCommand>> mSent;
    HVFileDialog::Answerer mFormerAnswerer;
    std::vector<HVFileDialog::Request> mAsked;
    QString mFileAnswer;
    int mQuestions = 0;
    // The messages of the questions answered, in order.
    QStringList mQuestionTexts;
};

// The deck builder built on the main window with the offline collection
// shown.
class DeckBuilderScreenTest : public CardScreenTest
{
protected:
    void SetUp() override
    {
        CardScreenTest::SetUp();
        mScreen = new CardsScreen(nullptr);
        mQuestionParent = mScreen.data();
        mScreen->buildScreen();
        mScreen->resize(1000, 800);
        mScreen->show();
        selectCollectionTab(offlineTab());
        ASSERT_EQ(collection(), controller()->collectionEntries().front()->source);
        showCollection();
    }

    // The platform's filter panel has no controls, so its runs list no
    // card: the tests list them all.
    void showCollection()
    {
        // The panel's run for the collection just chosen comes first.
        settle();
        collection()->showAllElements();
        collection()->updateAllElements();
        settle();
    }

    HVDeckBuilderController* controller() { return mScreen->controller(); }
    HVDBCardDataSource* collection() { return controller()->currentCollectionSource(); }
    HVDBCardDataSource* deck() { return controller()->currentDeckSource(); }
    int offlineTab() const { return mScreen->controller()->collectionEntries().front()->tab; }
    // Clicks the collection panel's tab.
    void selectCollectionTab(int tab)
    {
        QTabBar* tabs = mScreen->collectionPanel()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    }

    // Copies of each card in the deck.
    std::vector<int> deckCopies()
    {
        std::vector<int> copies;
        for (const int card : mCards) {
            HVCardRep* first = deck()->findTopLevelRep(card);
            copies.push_back(first ? 1 + static_cast<int>(first->getSecondaryChildren().size()) : 0);
        }
        return copies;
    }
    // Per card, the copies available plus the copies in the deck.
    std::vector<int> totals()
    {
        std::vector<int> sums = deckCopies();
        for (size_t index = 0; index < mCards.size(); ++index)
            sums[index] += collection()->getRepForDataID(mCards[index])->getCount();
        return sums;
    }

    QPointer<CardsScreen> mScreen;
};

} // namespace deckbuilding
