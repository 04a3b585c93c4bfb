#pragma once

class Deck;
class QString;
class QWidget;

// The game plays only its own decks, and only with a race. The dialogs that
// create or join a game refuse any other deck with a modal error box over
// the dialog, its text translated in the dialog's own context.
class VXDeckCheck
{
public:
    static constexpr int kErrorWidth = 280;
    static constexpr int kErrorHeight = 150;

    // True for a game deck with a race; otherwise false once the box that
    // tells why has closed.
    static bool acceptDeck(QWidget* dialog, const Deck* deck, const char* context);
    // The dialogs' error box over the dialog, run modally until its OK.
    static void showErrorBox(QWidget* dialog, const QString& text);
};
