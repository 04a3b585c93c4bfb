#pragma once

#include "common/kernel/hvcardpixmapfactory.h"

// How a card of the game looks: the layouts of big and small cards, units
// and others, products and card backs; the names of the card's pictures and
// icons (race-coloured templates, tech costs in the order Order, Mind, Life,
// Cyber, Entropy, persona statistics); its texts and their styles; its mask.
class VXCardPixmapFactory : public HVCardPixmapFactory
{
public:
    static constexpr int kCardBackDataID = 999998;

    ~VXCardPixmapFactory() override = default;

    Layout getLayout(int displayContext, HVCardDataSource* dataSource, HVCardRep* rep, QString& name) override;
    bool getImageName(const HVCardDrawContext& context, int elementId, QString& name, int& kind) override;
    // Key 1: the card back.
    bool getIconName(const HVCardDrawContext& context, int elementId, QString& name, int& kind) override;
    bool getElementText(const HVCardDrawContext& context, HVCardTextElement& text) override;
    void adjustTextElement(const HVCardDrawContext& context, HVCardTextElement& text) override;
    bool getCardMaskName(const HVCardDrawContext& context, QString& name) override;

    // Card size mode 2 of the data source's helper; true without a source.
    static bool isBigCard(HVCardDataSource* dataSource);
    // "Human", "Clave", ...; "zz_generic" for a race without pictures.
    static QString raceWord(int race);
};
