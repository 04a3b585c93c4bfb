#pragma once

#include <QString>

class CollectionData;
class Lobby;
class QBoxLayout;
class QWidget;

// Helpers that build small widgets for several screens and dialogs.
class HVWidgetUtils
{
public:
    // The cards the tournament takes as entry fee, each with how many the
    // collection owns; rows the player cannot pay are red. The flag is true
    // when every requirement is met. Nothing without a requirement.
    static void tournamentEntryFeeTable(QWidget* parent, QBoxLayout* layout, const QString& label,
                                        const CollectionData* collection, const Lobby* lobby, bool& ownsAll);
    // The cards of which the player must own some to enter; rows of cards
    // the player has none of are red. Nothing without a choice.
    static void tournamentEntryChoiceTable(QWidget* parent, QBoxLayout* layout, const QString& label,
                                           const CollectionData* collection, const Lobby* lobby);
};
