#pragma once

#include "common/property/archetype.h"
#include "common/property/recordstorefixture.h"
#include "common/sort/sortable.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

using Names = std::vector<std::string>;

// Cards built with the record code, each known by a name so that a test can
// state a list's order in names.
class SortTest : public RecordStoreTest
{
protected:
    Archetype* addCard(const std::string& name, int32_t setNumber, int32_t cardNumber, const std::string& title)
    {
        mCards.push_back(makeArchetype(setNumber, cardNumber, title));
        return nameElement(name, mCards.back().get());
    }

    template <typename Element>
    Element* nameElement(const std::string& name, Element* element)
    {
        mNames[element] = name;
        mElements.push_back(element);
        return element;
    }

    // Every named element, in the order they were added.
    const SortableList& elements() const { return mElements; }

    Names namesOf(const SortableList& list) const
    {
        Names names;
        for (const Sortable* element : list)
            names.push_back(element ? mNames.at(element) : "null");
        return names;
    }

private:
    std::vector<std::unique_ptr<Archetype>> mCards;
    std::map<const Sortable*, std::string> mNames;
    SortableList mElements;
};
