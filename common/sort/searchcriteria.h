#pragma once

#include "common/sort/filtercriteria.h"

// A criterion of text search: it tests the element's search value, a text
// lower-cased first. The operand is not lower-cased, so callers give it in
// lower case.
class SearchCriteria : public FilterCriteria
{
public:
    bool matches(const Sortable* sortable) const override;
};
