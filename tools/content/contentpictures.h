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
    // How a picture is drawn: a panel with its name, a system's planet, a
    // field of stars, the space behind a system's battle, or a frame of a
    // battle's animations.
    enum class Look { kPiece, kSystem, kStarField, kBattleBackdrop, kExplosion, kDamage, kMissile, kTorpedo, kHeal };

    // One picture of the table: its store, name and size, how it is drawn
    // and, for an animation, which of its frames it is (from 1).
    struct Entry {
        std::string store;
        std::string name;
        QSize size;
        Look look = Look::kPiece;
        int frame = 0;
        int frames = 0;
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
    static QImage drawSystem(const Entry& entry);
    static QImage drawSpace(const Entry& entry);
    static QImage drawEffectFrame(const Entry& entry);
    static QImage drawCard(const RulesContent::CardFace& face, const QSize& size);
};
