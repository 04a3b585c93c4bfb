#pragma once

#include <QPixmap>
#include <QString>

class HVLabel;
class QWidget;

// What the game's in-game choice dialogs share: their grey-blue picture
// frames, the style's dialog background behind their content, the card
// pictures they show and the error of a choice not made.

// Button, Dark and Light of every colour group from the frames' base colour,
// so that a panel frame is drawn raised or sunken in it.
void applyChoiceFramePalette(QWidget* widget);
// The style's dialog background for the dialog, behind the widget.
void applyDialogBackground(QWidget* widget, const QWidget* dialog);
// A picture label with the raised panel frame, 4 pixels wide, drawing its
// picture at the top left inside the frame.
HVLabel* makeFramedPicture(QWidget* parent, const char* name);
// The card picture of the name, smoothly scaled to a square of the side;
// null when there is no such picture.
QPixmap scaledCardPicture(const QString& name, int side);
// A picture frame of a choice sunk while chosen, raised otherwise.
void setPictureChosen(HVLabel* picture, bool chosen);
// The error over the current screen; only logged without a main window.
void showChoiceError(const QString& text);
