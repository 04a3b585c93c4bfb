#pragma once

#include "common/kernel/hvdeckprinter.h"

// The game's deck lists: a deck that plays a race opens with a "Race"
// section naming its racial card, before the draw deck.
class VXDeckPrinter : public HVDeckPrinter
{
    Q_OBJECT

public:
    VXDeckPrinter(QObject* parent, const char* name);

    void printDrawDeck(const Deck* deck, QString& title, Sections& sections) override;
};
