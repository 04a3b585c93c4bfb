/*
 * Builds a deck builder screen over four catalogued cards and lets tests act through its
 * controller and filter panel. SetUp swaps the process-wide event sink, main window and file
 * dialog answerer for the fixture's own, keeping the former ones, and TearDown puts them back once
 * the screen is gone. The helpers share that one screen: some move cards or pump events, the
 * others read back the deck, the sliders and the error boxes.
 */
#pragma once

#include "client/kernel/vxdeckbuildercontroller.h"
#include "client/kernel/vxsoundservice.h"
#include "client/ui/vxdeckbuilderscreen.h"
#include "client/widgets/vxfilterpanel.h"
#include "client/widgets/vxtechslider.h"
#include "common/kernel/cardcatalog.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/kernel/hveventsink.h"
#include "common/property/deckdb.h"
#include "common/ui/hvfiledialog.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvcustommenuitem.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpopupmenu.h"
#include "rules/property/propertyfactories.h"
#include "testsupport/deckwidgetsfixture.h"
#include "testsupport/popupchoice.h"
#include "testsupport/testmainwindow.h"

#include <QPointer>
#include <QTest>

#include <array>
#include <memory>
#include <optional>
#include <vector>

// The game's deck builder on a main window, over a collection of the
// account's cards with tech costs (Order, Mind, Life, Cyber, Entropy) that
// the catalogue stores; file dialogs are answered by the test.
class DeckBuilderScreenTest : public DeckWidgetsTest
{
protected:
    static constexpr int kAccount = 4711;

    // The costs stand in the index order that VXFilterPanel::techKey() takes, so Seer's {0, 2, 0,
    // 0, 4} sets tech 1 to 2 and tech 4 to 4.
    struct TechCard {
        const char* title;
        std::array<int, VXFilterPanel::kTechCount> techs;
    };

    void SetUp() override
    {
        DeckWidgetsTest::SetUp();
        // The service comes up on the fixture's sounds before the catalogue
        // moves the data directory.
        ASSERT_TRUE(VXSoundService::instance()->isOpenALUp());
        // Held in an optional so that it is constructed here and not together with the fixture,
        // before the sound service is up.
        mCatalog.emplace();
        registerPropertyFactories();
        const TechCard cards[] = {{"Lancer", {2, 0, 0, 0, 0}},
                                  {"Warden", {3, 1, 0, 0, 0}},
                                  {"Drone", {0, 0, 0, 0, 0}},
                                  {"Seer", {0, 2, 0, 0, 4}}};
        int number = 1;
        for (const TechCard& card : cards) {
            std::unique_ptr<Archetype> archetype = CardCatalog::makeArchetype({1, number++, card.title});
            for (int tech = 0; tech < VXFilterPanel::kTechCount; ++tech)
                archetype->setProperty(VXFilterPanel::techKey(tech), integerValue(card.techs[tech]));
            // The id is read before release() gives the pointer up. mCards follows the order of
            // the table above: Lancer is mCards[0], Seer mCards[3].
            mCards.push_back(archetype->getArchetypeID());
            ASSERT_TRUE(ArchetypeDB::instance().addToCache(archetype.release()));
        }
        mCatalog->save();
        HVSettings::setAccountID(kAccount);
        // Seven copies in all: two Lancers, one Warden, three Drones and one Seer.
        CardCatalog::storeCollection(std::to_string(kAccount), "Binder",
                                     {{mCards[0], 2}, {mCards[1], 1}, {mCards[2], 3}, {mCards[3], 1}},
                                     kOnlineCollection);
        mFormerSink = sEventSink;
        mSink = std::make_unique<HVEventSink>();
        sEventSink = mSink.get();
        mFormerWindow = sMainWindow;
        mWindow = std::make_unique<TestMainWindow>(nullptr, "mainWindow", false);
        sMainWindow = mWindow.get();
        // The answer is read when a dialog asks, so a test sets mFileAnswer before the step that
        // opens one.
        mFormerAnswerer = HVFileDialog::setAnswerer([this](const HVFileDialog::Request& request) {
            mAsked.push_back(request);
            return mFileAnswer;
        });
        // The screen has no parent to delete it, so TearDown does.
        mScreen = new VXDeckBuilderScreen(nullptr, "DeckBuilderScreen");
        mScreen->buildScreen();
        mScreen->resize(1100, 800);
        mScreen->show();
        settle();
    }

    void TearDown() override
    {
        // If a test has already deleted the screen, the QPointer is null and this does nothing.
        delete mScreen.data();
        HVFileDialog::setAnswerer(mFormerAnswerer);
        mWindow.reset();
        // Objects left to deleteLater() are destroyed here, while the fixture's sink and catalogue
        // still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sMainWindow = mFormerWindow;
        mSink.reset();
        sEventSink = mFormerSink;
        DeckDB::destroyInstance();
        mCatalog.reset();
        DeckWidgetsTest::TearDown();
    }

    static void settle()
    {
        // Later passes pick up what earlier ones queued. Nothing waits here, so a timer that is
        // not yet due does not fire.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
    }

    VXDeckBuilderController* controller() const
    {
        return static_cast<VXDeckBuilderController*>(mScreen->controller());
    }
    VXFilterPanel* filterPanel() const { return static_cast<VXFilterPanel*>(mScreen->filterPanel()); }
    HVDBCardDataSource* collection() const { return controller()->currentCollectionSource(); }
    HVDBCardDataSource* deck() const { return controller()->currentDeckSource(); }

    // Moves one copy of the card from the collection into the deck.
    void addToDeck(int archetypeId)
    {
        // The data source finds the card by archetype id, but moveToDeck() takes the element id of
        // its representation. A failed assertion leaves only this helper, and the calling test
        // runs on.
        HVCardRep* rep = collection()->getRepForDataID(archetypeId);
        ASSERT_NE(rep, nullptr);
        ASSERT_TRUE(controller()->moveToDeck(rep->getElementID(), 1));
    }
    // The archetype ids of the deck's copies, in the order a saved deck
    // lists them.
    std::vector<int> deckCards() const
    {
        // The deck is a temporary one owned here, filled from the controller's current state.
        std::unique_ptr<Deck> made(controller()->createDeck());
        controller()->fillDeck(made.get());
        std::vector<int> ids;
        for (const Deck::CardPair& card : made->getCards())
            ids.push_back(card.first);
        return ids;
    }
    // The ranges of the five sliders, -1 for a switched-off one.
    std::vector<std::pair<int, int>> sliderRanges() const
    {
        std::vector<std::pair<int, int>> ranges;
        // An off slider still reports its maximum: with a maximum of 4 it gives {-1, 4}.
        for (const VXTechSlider* slider : filterPanel()->techSliders())
            ranges.emplace_back(slider->isOn() ? slider->getMinimum() : -1, slider->getMaximum());
        return ranges;
    }
    // The texts of the error boxes open on the main window.
    std::vector<QString> errorTexts() const
    {
        std::vector<QString> texts;
        // Title labels and empty labels are left out. A box with two other filled labels adds two
        // entries.
        for (HVGenericDialog* box : mWindow->findChildren<HVGenericDialog*>())
            for (HVLabel* label : box->findChildren<HVLabel*>())
                if (!label->text().isEmpty() && label->objectName() != "titleLabel")
                    texts.push_back(label->text());
        return texts;
    }
    void closeErrorBoxes()
    {
        // The boxes are deleted at once, not deferred, so errorTexts() no longer finds them
        // afterwards.
        for (HVGenericDialog* box : mWindow->findChildren<HVGenericDialog*>())
            delete box;
    }

    std::optional<CardCatalog> mCatalog;
    std::vector<int> mCards;
    HVEventSink* mFormerSink = nullptr;
    std::unique_ptr<HVEventSink> mSink;
    HVMainWindow* mFormerWindow = nullptr;
    std::unique_ptr<TestMainWindow> mWindow;
    HVFileDialog::Answerer mFormerAnswerer;
    // Each file dialog request, in the order asked.
    std::vector<HVFileDialog::Request> mAsked;
    QString mFileAnswer;
    QPointer<VXDeckBuilderScreen> mScreen;
};
