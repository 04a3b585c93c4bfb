#pragma once

class HVCanvasItem;
class HVCardDataSource;
class QPixmap;

// What one drawing of a card hands to the card pixmap factory's questions.
struct HVCardDrawContext {
    // The caller's, passed through.
    int displayContext = 0;
    HVCardDataSource* dataSource = nullptr;
    int elementIndex = 0;
    HVCanvasItem* cardSprite = nullptr;
    QPixmap* target = nullptr;
    int width = 0;
    int height = 0;
    int rotation = 0;
    double scale = 1.0;
    // Text and number elements become sprites on the card sprite.
    bool spriteFlag = false;
};
