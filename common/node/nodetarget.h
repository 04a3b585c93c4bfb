#pragma once

#include <cstdint>

// The codes with which rules name the cards, piles and players they act on.
// Some codes name an action kind of the action node instead of an element;
// the pile query reads a few codes of its own. The game layer numbers its
// own codes from 20001.
enum NodeTarget : int32_t {
    kThisNodeTarget = 1,
    kTarget1NodeTarget = 2,
    kTarget2NodeTarget = 3,
    kLastPlayedCardNodeTarget = 4,
    kOwnerNodeTarget = 5,
    kMultiActionNodeTarget = 6,
    kDrawDeckNodeTarget = 7,
    kTurnPropertiesNodeTarget = 8,
    kRevealNodeTarget = 9,
    kChainedActionNodeTarget = 10,
    kDiscardPileNodeTarget = 11,
    kHandNodeTarget = 12,
    kCustomDialogNodeTarget = 13,
    kGetTargetNodeTarget = 14,
    kLastOwnerNodeTarget = 15,
    kOpponentDrawDeckNodeTarget = 16,
    kTargetOwnerNodeTarget = 17,
    kAlternatePlayersNodeTarget = 18,
    kPickListNodeTarget = 19,
    kDynamicCardNodeTarget = 20,
    kDynamicCard2NodeTarget = 21,
    kPushPhaseNodeTarget = 22,
    kAllCardsNodeTarget = 23,
    kForcedActiveCardsNodeTarget = 24,
    kCustomCardListNodeTarget = 25,
    kOpponentHandNodeTarget = 26,
    kEventNodeTarget = 27,
    kOriginObjNodeTarget = 55,
    kPlayerNodeTarget = 56,
    kTarget3NodeTarget = 58,
    kTarget4NodeTarget = 59,
    kQueryIterNodeTarget = 60,
    kOriginObjHolderNodeTarget = 61,
    kActivePlayerNodeTarget = 62,
    kMacroTargetHolderNodeTarget = 64,
};
