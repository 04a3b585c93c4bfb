#pragma once

#include "tools/content/rulescontent.h"

#include <QImage>
#include <QSize>

#include <map>
#include <string>
#include <vector>

// The bundled pictures, drawn with QPainter by their role and without text:
// the skin's frames and bars whose pieces tile into one frame, its fields and
// button faces, the symbols of the buttons and icons, the portraits, the card
// pieces and the card art. One table lists every name the screens load, by
// the store that holds it.
class ContentPictures
{
public:
    // How a picture is drawn: a panel (with its symbol, when its name has
    // one), a piece of a frame, of a bar or of a scroll bar's slider (named
    // by its place), a scroll bar's track, a band or joint that tiles along a
    // panel's edge, a board's or a tab's panel at its own size, a lane's
    // mark, a seat's selection ring or beam, a plain field, a field shaded
    // from top to bottom, a push button's face, a system's planet, a field of
    // stars, the space behind a system's battle, a frame of a battle's
    // animations, or one of the exit screen's links (the publisher's and the
    // maker's emblems, the game site's globe).
    enum class Look {
        kPiece,
        kFramePiece,
        kBarPiece,
        kColumnPiece,
        kTrack,
        kBand,
        kPanel,
        kLane,
        kSelection,
        kBeam,
        kField,
        kGradient,
        kButton,
        // A one-bit mask's piece: black kept, white cut.
        kMask,
        kSystem,
        kStarField,
        // Space with a planet rising at its foot: the campaign's banners.
        kRisingPlanet,
        // A system's planet alone on a clear field: what its battles are
        // fought over.
        kBattlePlanet,
        kExplosion,
        kDamage,
        kMissile,
        kTorpedo,
        kHeal,
        kLink
    };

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

    // The banners of the bundled campaign and of its scenario in the
    // campaign dialog's lists: a list's tile, 114 pixels high, shows its
    // banner at its own size and its texts beside it.
    static constexpr const char* kCampaignBanner = "banner_campaign";
    static constexpr const char* kScenarioBanner = "banner_scenario";
    static constexpr int kBannerSide = 94;

    // The stores the start-up registers, with the image kind it registers
    // each as.
    static const std::vector<std::pair<std::string, int>>& stores();
    // Every picture of the screens and of the cards, by store.
    static std::vector<Entry> table();
    // The drawn pictures of each store.
    static std::map<std::string, std::map<std::string, QImage>> draw();

private:
    static QImage drawPiece(const Entry& entry);
    static QImage drawFramePiece(const Entry& entry);
    static QImage drawMaskPiece(const Entry& entry);
    static QImage drawTrack(const Entry& entry);
    static QImage drawBand(const Entry& entry);
    static QImage drawPanel(const Entry& entry);
    static QImage drawSeatMark(const Entry& entry);
    static QImage drawField(const Entry& entry);
    static QImage drawButton(const Entry& entry);
    static QImage drawCardFrame(const Entry& entry);
    static QImage drawCardMask(const Entry& entry);
    static QImage drawArt(const Entry& entry);
    static QImage drawSystem(const Entry& entry);
    static QImage drawBattlePlanet(const Entry& entry);
    static QImage drawSpace(const Entry& entry);
    static QImage drawEffectFrame(const Entry& entry);
    static QImage drawLink(const Entry& entry);
    static QImage drawCard(const RulesContent::CardFace& face, const QSize& size);
};
