#pragma once

#include <QString>

// Cleaning of texts from the service and the card data before they are shown.

// Turns Windows-1252 punctuation that arrived as Latin-1 codes (0x91 to 0x9C)
// into the proper characters; every other character stays.
void fixCp1252Characters(QString& text);

// Turns the card data's symbol and card-title markup into the rich-text
// engine's tags: a symbol becomes text in the symbol font, a card title an
// anchor to the card.
void convertSymbolMarkup(QString& text);

// The text as the text engine's markup that shows it as it stands: its angle
// brackets become the engine's two entities, so that no tag of it is read.
QString escapeEngineMarkup(const QString& text);
