#pragma once

#include <cstdint>

// An opaque colour; red, green and blue each from 0 to 255.
struct RgbColor {
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;

    friend bool operator==(const RgbColor&, const RgbColor&) = default;
};
