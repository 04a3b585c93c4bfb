#pragma once

#include "tools/content/rulescontent.h"

#include <QImage>
#include <QSize>

#include <map>
#include <string>
#include <vector>

// The bundled pictures, drawn with QPainter as clear shapes with their names,
// titles and costs drawn in: the skin's pieces, the general pictures of the
// screens and dialogs, the card pieces and the card art. One table lists every
// name the screens load, by the store that holds it.
class ContentPictures
{
public:
    // One picture of the table: its store, name and size.
    struct Entry {
        std::string store;
        std::string name;
        QSize size;
    };

    // The stores the start-up registers, with the image kind it registers
    // each as.
    static const std::vector<std::pair<std::string, int>>& stores();
    // Every picture of the screens and of the cards, by store.
    static std::vector<Entry> table();
    // The drawn pictures of each store.
    static std::map<std::string, std::map<std::string, QImage>> draw();

private:
    static QImage drawPiece(const Entry& entry);
    static QImage drawCard(const RulesContent::CardFace& face, const QSize& size);
};
