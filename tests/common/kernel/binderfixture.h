#pragma once

#include "cardcatalog.h"
#include "common/kernel/hvcmcarddatasource.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/kernel/hvsettings.h"
#include "common/widgets/hvbindercanvascontainer.h"
#include "common/widgets/hvcardsprite.h"
#include "testsupport/qtapplication.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A binder whose cell is the size the test gives.
class SizedBinder : public HVBinderCanvasContainer
{
public:
    SizedBinder() : HVBinderCanvasContainer(nullptr, "binder") {}
    QSize getCardSize() override { return mCardSize; }
    void setCardSize(QSize size) { mCardSize = size; }

private:
    QSize mCardSize{120, 179};
};

// The filter pipeline's result within reach of the tests.
class ListedBinderSource : public HVCMCardDataSource
{
public:
    ListedBinderSource() : HVCMCardDataSource(nullptr) {}
    using HVCMCardDataSource::applyFilterResult;
};

// Card sprites of 120 by 179 cards, no pictures.
class BinderCardHelper : public HVDataSourceHelper
{
public:
    HVCanvasItem* createCardSprite(HVCanvasContainer* container, int elementId) override
    {
        return new HVCardSprite(container, static_cast<HVCardDataSource*>(getDataSource()), elementId);
    }
    QSize getCardSize(HVCardRep* rep) override { return QSize(120, 179); }
};

// Runs the deferred work of a few passes of the event loop.
inline void settleBinder()
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

// A card database of one card in set 0, sixteen in set 1 and two in set 3
// (tabs 1, 2 and 4), the collection "default" holding some of them, and a
// binder source on a binder whose card area the test sizes.
class BinderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        mSetZero = mCatalog.add({0, 1, "Zero"});
        for (int number = 1; number <= 16; ++number)
            mSetOne.push_back(mCatalog.add({1, number, "One"}));
        for (int number = 1; number <= 2; ++number)
            mSetThree.push_back(mCatalog.add({3, number, "Three"}));
        mCatalog.save();
        CardCatalog::storeCollection("default", "Binder", {{mSetOne[0], 2}, {mSetThree[1], 1}});
    }

    void TearDown() override
    {
        mBinder.reset();
        mSource.reset();
        HVSettings::setAccountID(0);
    }

    ListedBinderSource& source()
    {
        if (!mSource) {
            mSource = std::make_unique<ListedBinderSource>();
            mSource->setHelper(new BinderCardHelper);
            mSource->setData(QString("default"));
            mSource->showAllElements();
        }
        return *mSource;
    }

    // The binder with a card area of the size, showing the source.
    SizedBinder& showBinder(QSize page, int twoPage = 0, int gap = 0)
    {
        mBinder = std::make_unique<SizedBinder>();
        mBinder->buildCanvas();
        mBinder->initBinder();
        mBinder->setLayoutStrategy(HVDataSource::kBinderLayout);
        mBinder->setScale(1.0f);
        mBinder->setPageInsets(QRect(QPoint(0, 0), QPoint(0, 0)));
        mBinder->setTwoPage(twoPage);
        mBinder->setPageGap(gap);
        // The page is the widget less 10 pixels at the sides and top and 50
        // at the bottom.
        mBinder->resize(page + QSize(20, 60));
        mBinder->drawBinder();
        mBinder->setDataSource(&source());
        mBinder->rebuild();
        settleBinder();
        return *mBinder;
    }

    std::vector<int> pageIDs()
    {
        std::vector<int> ids;
        source().pageElementIDs(ids);
        return ids;
    }

    // The element ids of the tab's entries from first up to end.
    std::vector<int> tabSlice(int tab, std::size_t first, std::size_t end)
    {
        const std::vector<int>& entries = source().tabEntries(tab);
        return std::vector<int>(entries.begin() + first, entries.begin() + std::min(end, entries.size()));
    }

    int elementOf(int archetypeId) { return source().getRepForDataID(archetypeId)->getElementID(); }

    CardCatalog mCatalog;
    int mSetZero = 0;
    std::vector<int> mSetOne;
    std::vector<int> mSetThree;
    std::unique_ptr<ListedBinderSource> mSource;
    std::unique_ptr<SizedBinder> mBinder;
};
