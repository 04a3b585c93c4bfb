#pragma once

#include <QColor>
#include <QRect>
#include <QString>

// One text of a card as the card pixmap factory's subclass fills it in.
struct HVCardTextElement {
    int elementId = 0;
    // Marked up.
    QString text;
    int fontId = 2;
    int pointSize = 12;
    double sizeFactor = 1.0;
    QColor colour = Qt::black;
    int rotation = 0;
    int textFlags = 0;
    // In card pixels: the element's box, which a subclass may change.
    QRect elementRect;
    // Where the text is laid out, in device pixels.
    QRect layoutRect;
    // The result of the text element drawn before.
    QRect previousRect;
};
