#pragma once

#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvcardpixmapfactory.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/widgets/hvcardsprite.h"
#include "testsupport/picturestorefile.h"

#include <QColor>
#include <QSize>

#include <map>
#include <string>

// Cards drawn as one solid general picture: "blankface" for the blank card
// (data id 999998), "cardface" for every other card.
namespace solidcards {

inline const QColor kCardFace(40, 160, 90), kBlankFace(90, 40, 160);

// The two faces at the size, for the fixture's general pictures.
inline std::map<std::string, SolidPicture> pictures(QSize size)
{
    return {{"cardface", {size, kCardFace}}, {"blankface", {size, kBlankFace}}};
}

class FaceFactory : public HVCardPixmapFactory
{
public:
    Layout getLayout(int displayContext, HVCardDataSource* dataSource, HVCardRep* rep, QString& name) override
    {
        return {HVCardLayoutElement{HVCardLayoutElement::kWholeCard}, HVCardLayoutElement{}};
    }
    bool getImageName(const HVCardDrawContext& context, int elementId, QString& name, int& kind) override
    {
        const HVCardRep* rep = context.dataSource->getRepForElement(context.elementIndex);
        name = rep && rep->getDataID() == 999998 ? "blankface" : "cardface";
        kind = HVPixmapFactory::kGeneralImage;
        return true;
    }
};

// Card sprites of cards of the size, drawn by the factory.
class CardHelper : public HVDataSourceHelper
{
public:
    explicit CardHelper(QSize size) : mSize(size) {}
    QSize getCardSize(HVCardRep* rep) override { return mSize; }
    HVCanvasItem* createCardSprite(HVCanvasContainer* container, int elementId) override
    {
        return new HVCardSprite(container, static_cast<HVCardDataSource*>(getDataSource()), elementId);
    }
    HVCardPixmapFactory* getCardPixmapFactory() override { return &mFactory; }

private:
    QSize mSize;
    FaceFactory mFactory;
};

} // namespace solidcards
