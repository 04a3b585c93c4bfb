/*
 * Builds the texts by which a card is shown to players or written to the log. getName chooses the
 * name, and the markup and possessive forms build on it, so they follow a replacement name too.
 * describe and dump read the title property directly instead. A player card takes its name,
 * possessive and pronoun from its player, and a card without an archetype gets a stock text. The
 * text getters fill the caller's string and return a reference to it, so a call can be used inside
 * an expression while the caller keeps the storage.
 */
#include "common/game/card.h"

#include "common/all/clientlanguage.h"
#include "common/all/textutilities.h"
#include "common/all/valuedata.h"
#include "common/game/player.h"
#include "common/property/action.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"

namespace {

// The name's markup brackets are escaped: a replacement name or a player's
// name comes from a saved game or a peer and must show as the text it is,
// never as a picture, a link or a title of another card.
std::string cardTitleMarkup(int32_t elementID, const std::string& text)
{
    // Element 12 gets the card id "card|12". Only the text is escaped, because the surrounding tag
    // has to stay working markup.
    return "<cardtitle cardid=\"card|" + std::to_string(elementID) + "\">" + escapeMarkupBrackets(text) + "</cardtitle>";
}

} // namespace

// Names and texts

std::string& Card::getName(std::string& name) const
{
    // This test comes first so that a player card is named after its player even without an
    // archetype.
    if (isPlayerCard()) {
        name = getPlayer()->getName();
        return name;
    }
    if (!mArchetype) {
        name = "a card";
        return name;
    }
    ValueData value;
    // A replacement name counts only when it is a string with content; otherwise the card falls
    // back to its title.
    if (getProperty(kReplacementNameKey, value) && value.isStringValue() && !value.getValueAsString().empty())
        name = value.getValueAsString();
    else if (getProperty(kTitleKey, value))
        name = value.getValueAsString();
    else
        name = "this card";
    return name;
}

std::string& Card::getNameMarkup(std::string& markup) const
{
    std::string name;
    markup = cardTitleMarkup(getElementID(), getName(name));
    return markup;
}

std::string& Card::getTitleMarkup(std::string& markup) const
{
    std::string title;
    getName(title);
    ValueData subtitle;
    // "Knight" with the subtitle "Bold" becomes "Knight, Bold". The two are joined before
    // cardTitleMarkup runs, so the subtitle's brackets are escaped as well.
    if (mArchetype && getProperty(kSubtitleKey, subtitle) && subtitle.isStringValue())
        title += ", " + subtitle.getValueAsString();
    markup = cardTitleMarkup(getElementID(), title);
    return markup;
}

std::string& Card::getPossessiveName(std::string& name) const
{
    if (isPlayerCard()) {
        name = getPlayer()->getPossessiveName();
        return name;
    }
    std::string plain;
    name = ClientLanguage::possessive(getName(plain));
    return name;
}

std::string& Card::getPronoun(int32_t form, std::string& pronoun) const
{
    if (isPlayerCard())
        pronoun = getPlayer()->getPronoun(form);
    else
        pronoun = mArchetype ? mArchetype->getPronoun(form) : std::string();
    return pronoun;
}

std::string& Card::describe(std::string& text) const
{
    ValueData title;
    // The archetype is checked before the title, which keeps an unloaded card apart from a loaded
    // one that lacks a title.
    if (!mArchetype) {
        text = "(unloaded card)";
    } else if (!getProperty(kTitleKey, title)) {
        text = ">>> ERROR: NO TITLE SET <<<";
    } else {
        text = "Title: " + title.toString() + " Card #" + std::to_string(getElementID()) + " Instance of archetype " +
               std::to_string(mArchetypeID);
    }
    return text;
}

// Writes nothing unless tracing is on. A flag of 1 adds the list of actions to the title line.
void Card::dump(int32_t flag)
{
    if (!isTracing())
        return;
    ValueData title;
    const std::string titleText =
        mArchetype && getProperty(kTitleKey, title) ? title.toString() : "No property instance set";
    logToGame("Title: %s Card #%d. Instance of archetype %d", titleText.c_str(), getElementID(), mArchetypeID);
    if (flag != 1)
        return;
    ActionList actions;
    getActions(actions);
    if (actions.empty()) {
        logToGame("    No actions .. what a slacker.");
        return;
    }
    const Action* defaultAction = getDefaultAction();
    for (Action* action : actions) {
        if (!action) {
            logToGame("Null Action!!");
            continue;
        }
        std::string line = "    " + std::to_string(action->getActionID()) + " -- " + action->getText(this);
        // The default mark is given to play actions only, either for being the card's default
        // action or for calling itself one.
        if (isPlayAction(action)) {
            line += " (PLAY ACTION)";
            if (action == defaultAction || action->isDefaultAction())
                line += " (DEFAULT)";
        }
        // The line is passed as an argument, not as the format, because a percent sign in an
        // action's text would otherwise be read as a conversion.
        logToGame("%s", line.c_str());
    }
}
