#pragma once

// The text engine's font table (eFontID): each id names a font file in the
// font store "odbs/fonts". Ids 1 to 10 are one family (regular, bold, bold
// italic, italic, mono regular, mono bold, mono bold italic, mono italic,
// serif, serif bold); ids outside the table name no font.
inline constexpr int kFontCount = 24;
inline constexpr int kSymbolFontId = 17;
// The font whose line height counts half its ascender.
inline constexpr int kHalfAscenderFontId = 19;

inline constexpr const char* kFontNames[kFontCount] = {
    "Invalid",  "vera",     "verabd",      "verabi",          "verait",         "veramo",
    "veramobd", "veramobi", "veramoit",    "verase",          "verasebd",       "fenw-fuc",
    "fenw-gbe", "fenw-gce", "fenw-mab",    "fenwrg__",        "fenwrgcn",       "fenwsymbols",
    "fenwb___", "fenw-cmt", "fenw-con",    "inkrune_titles", "inkrune_keywords_numbers", "hvp_vornsmallcap",
};

// The name of the font id in the font store, or null outside the table.
inline const char* fontName(int fontId)
{
    return fontId >= 0 && fontId < kFontCount ? kFontNames[fontId] : nullptr;
}
