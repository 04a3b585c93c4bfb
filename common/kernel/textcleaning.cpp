/*
 * Rewrites text in place through small replacement tables, and passes the escaping of angle
 * brackets to a shared helper that works on std::string.
 */
#include "common/kernel/textcleaning.h"

#include "common/all/textutilities.h"

namespace {

struct CharacterFix {
    char16_t from;
    char16_t to;
};

constexpr CharacterFix kCp1252Fixes[] = {
    {0x91, u'\''}, {0x92, u'\''}, {0x93, 0x201C}, {0x94, 0x201D}, {0x96, u'-'}, {0x99, 0x2122}, {0x9C, 0x0153},
};

struct MarkupRewrite {
    const char* from;
    const char* to;
};

// The rows run in order over the whole text. A card title's opening stops before the id, so
// "<cardtitle cardid=12>" becomes "<cardanchortag href=12>".
constexpr MarkupRewrite kSymbolMarkup[] = {
    {"<symbol>", "<font color='black' size='+1' face='FENWSymbols'>"},
    {"</symbol>", "</font>"},
    {"<cardtitle cardid=", "<cardanchortag href="},
    {"</cardtitle>", "</cardanchortag>"},
};

} // namespace

void fixCp1252Characters(QString& text)
{
    for (const CharacterFix& fix : kCp1252Fixes)
        text.replace(QChar(fix.from), QChar(fix.to));
}

void convertSymbolMarkup(QString& text)
{
    for (const MarkupRewrite& rewrite : kSymbolMarkup)
        text.replace(QLatin1String(rewrite.from), QLatin1String(rewrite.to));
}

QString escapeEngineMarkup(const QString& text)
{
    return QString::fromStdString(escapeMarkupBrackets(text.toStdString()));
}
