#pragma once

#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"
#include "testsupport/qtapplication.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A canvas item of a fixed base size that renders one colour and can run
// code of the test inside its render.
class SolidItem : public HVCanvasItem
{
public:
    SolidItem(HVCanvasContainer* container, QSize base, QColor colour = Qt::red, bool* deleted = nullptr)
        : HVCanvasItem(container, nullptr, 7), mBase(base), mColour(colour), mDeleted(deleted)
    {
    }
    ~SolidItem() override
    {
        if (mDeleted)
            *mDeleted = true;
    }

    QSize baseSize() const override { return mBase; }
    void afterRescale() override { ++mRescales; }
    void render() override
    {
        ++mRenders;
        QPixmap picture(getWidth(), getHeight());
        picture.fill(mColour);
        setCache(picture);
        if (mDuringRender)
            mDuringRender();
        setRendered(true);
    }
    void setAreas(const QList<HVLinkArea>& areas) { setLinkAreas(areas); }

    QSize mBase;
    QColor mColour;
    bool* mDeleted;
    int mRescales = 0;
    int mRenders = 0;
    std::function<void()> mDuringRender;
};

// A built canvas container at scale 1 with its view shown offscreen.
class CanvasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        mContainer = std::make_unique<HVCanvasContainer>(nullptr);
        mContainer->buildCanvas();
        mContainer->setScale(1.0f);
        mContainer->resize(600, 200);
        mContainer->show();
    }

    // The canvas drawn into a transparent image of its own size.
    QImage renderCanvas() const
    {
        HVCanvas* canvas = mContainer->getCanvas();
        QImage image(canvas->sceneRect().size().toSize(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        canvas->render(&painter, QRectF(image.rect()), canvas->sceneRect());
        return image;
    }

    static void processEvents() { QCoreApplication::processEvents(); }

    std::unique_ptr<HVCanvasContainer> mContainer;
};
