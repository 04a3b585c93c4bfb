#pragma once

// One entry of a card layout: what to draw where, in card pixels before the
// scale. The first entry's type alone decides the whole-card cases 5 and 6.
struct HVCardLayoutElement {
    enum Type {
        kPicture = 1,
        kTextSprite = 2,
        kIcon = 3,
        kText = 4,
        kWholeCard = 5,
        kHiddenCard = 6,
        kNumber = 8,
        kEnd = 9,
    };
    // The mode that takes a picture from the pixmap cache.
    static constexpr int kCachedPixmapMode = 256;

    int type = kEnd;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Of the text, in degrees: 0, 90 or -90.
    int rotation = 0;
    int textFlags = 0;
    // The key handed to the factory's questions.
    int elementId = 0;
    int mode = 0;
};
