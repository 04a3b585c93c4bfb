/*
 * Writes a deck's printed sections, the racial card first if there is one; a null deck leaves
 * title and sections untouched.
 */
#include "client/kernel/vxdeckprinter.h"

#include "rules/property/vxdeck.h"

#include <QCoreApplication>

VXDeckPrinter::VXDeckPrinter(QObject* parent, const char* name) : HVDeckPrinter(parent, name) {}

void VXDeckPrinter::printDrawDeck(const Deck* deck, QString& title, Sections& sections)
{
    if (!deck)
        return;
    const auto* raceDeck = dynamic_cast<const VXDeck*>(deck);
    // Race 0 means none, so such a deck, like one that is not a VXDeck, starts with the draw deck.
    if (raceDeck && raceDeck->getRace() != 0)
        addSection(QCoreApplication::translate("VXDeckPrinter", "Race"),
                   {{raceDeck->getRaceCardArchetypeID(), 1}}, sections, kNoCount);
    addDrawDeck(*deck, QCoreApplication::translate("VXDeckPrinter", "Draw deck (%1 cards)"), title, sections);
}

#include "moc_vxdeckprinter.cpp"
