#pragma once

#include <cstdint>
#include <string>

// The language of the client's texts, as the engine sees it. The settings
// publish the user's language here whenever they resolve or change it; until
// then the language is English.
class ClientLanguage
{
public:
    static constexpr int32_t kEnglish = 0;
    static constexpr int32_t kGerman = 2;

    static int32_t get() { return sLanguage; }
    static void set(int32_t language) { sLanguage = language; }

    // The name with the possessive ending of the current language: in German
    // "es" after a final "s", else "s"; in every other language "'" after a
    // final "s", else "'s". Only a lower-case "s" counts.
    static std::string possessive(const std::string& name);

private:
    static inline int32_t sLanguage = kEnglish;
};
