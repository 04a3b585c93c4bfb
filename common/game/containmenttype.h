#pragma once

#include <cstdint>

// How a play element is held by the element that contains it. Attaching a
// card to another card holds it as borne; a pile or play area holds its cards
// under kPlayAreaContainmentType.
enum eContainmentType : int32_t {
    kNotContained = 0,
    kBorneContainmentType = 1,
    kStackedContainmentType = 2,
    kPlayAreaContainmentType = 3,
};
