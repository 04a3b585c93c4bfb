#pragma once

#include "common/kernel/hvcarddrawcontext.h"
#include "common/kernel/hvcardlayoutelement.h"
#include "common/kernel/hvcardtextelement.h"
#include "common/kernel/hvlinkarea.h"

#include <QList>
#include <QSize>
#include <QString>

#include <vector>

class HVCardRep;
class QPainter;

// Composes the picture of one card from the layout a game's subclass gives:
// pictures, icons, text drawn by the text engine, numbers of digit pictures,
// the card mask, the scale and an optional quarter turn.
class HVCardPixmapFactory
{
public:
    using Layout = std::vector<HVCardLayoutElement>;

    virtual ~HVCardPixmapFactory() = default;

    // The base layout holds only the end element.
    virtual Layout getLayout(int displayContext, HVCardDataSource* dataSource, HVCardRep* rep, QString& name);
    virtual bool getImageName(const HVCardDrawContext& context, int elementId, QString& name, int& kind)
    {
        return false;
    }
    virtual bool getIconName(const HVCardDrawContext& context, int elementId, QString& name, int& kind)
    {
        return false;
    }
    // The data source's text of the element for the element id as key.
    virtual bool getElementText(const HVCardDrawContext& context, HVCardTextElement& text);
    // Scales the point size; on a turned card moves the layout rectangle.
    virtual void adjustTextElement(const HVCardDrawContext& context, HVCardTextElement& text);
    virtual bool getNumberElement(const HVCardDrawContext& context, int elementId, int& value, QString& prefix,
                                  QString& suffix)
    {
        return false;
    }
    virtual bool getCardMaskName(const HVCardDrawContext& context, QString& name)
    {
        name = "cardmask";
        return true;
    }

    // Draws the card of the element into the target at the size (turned when
    // the rotation is not 0); the link areas of its texts go to links. With
    // the sprite flag the texts and numbers are handed to the card sprite as
    // items of their own instead.
    void drawCard(int displayContext, HVCardDataSource* dataSource, int elementIndex, HVCanvasItem* cardSprite,
                  QPixmap& target, const QSize& size, int rotation, double scale, bool spriteFlag,
                  QList<HVLinkArea>& links);

protected:
    static void appendLinkAreas(QList<HVLinkArea>& links, const QList<HVLinkArea>& added);

private:
    QRect drawTextElement(const HVCardDrawContext& context, const HVCardLayoutElement& element, bool sprites,
                          QPainter& painter, const QRect& previous, QList<HVLinkArea>& links);
    void drawNumberElement(const HVCardDrawContext& context, const HVCardLayoutElement& element, bool sprites,
                           QPainter& painter);
};
