#pragma once

#include <QString>

class HVDBCardDataSource;

// A collection or a deck of the deck builder: the source showing it, its tab
// (-1 without a tab bar), its tab text (for decks a pattern filled with the
// card count) and its kind bits.
struct HVDeckBuilderEntry {
    // Kinds: the online collection, the offline one, and a deck that keeps
    // its cards when cleared.
    static constexpr int kOnline = 1;
    static constexpr int kOffline = 2;
    static constexpr int kKeepsCards = 4;

    HVDBCardDataSource* source = nullptr;
    int tab = -1;
    QString title;
    int kind = 0;
};
