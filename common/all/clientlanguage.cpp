/*
 * Picks a possessive ending from the current language and the name's last character.
 */
#include "common/all/clientlanguage.h"

std::string ClientLanguage::possessive(const std::string& name)
{
    // The empty test must come first, as back() is undefined on an empty string.
    const bool endsInS = !name.empty() && name.back() == 's';
    if (sLanguage == kGerman)
        return name + (endsInS ? "es" : "s");
    return name + (endsInS ? "'" : "'s");
}
