#pragma once

#include "common/sort/filtercriteria.h"
#include "common/sort/sortable.h"
#include "common/sort/sortcriteria.h"

// Narrows and orders lists of records by criteria. Each operation replaces
// the output by its result and answers true; the records are not copied.
class SortService
{
public:
    static SortService* instance();

    SortService(const SortService&) = delete;
    SortService& operator=(const SortService&) = delete;

    // The elements that pass every criterion, in input order. Asserts each
    // criterion and each element.
    bool filter(const SortableList& input, SortableList& output, const FilterCriteriaList& criteria) const;
    // The elements that pass any criterion, each once: those of the first
    // criterion in input order, then the new ones of the second, and so on.
    // No criteria give the input. Asserts each criterion and each element.
    bool search(const SortableList& input, SortableList& output, const FilterCriteriaList& criteria) const;
    // The input in the order of the criteria, the first most significant;
    // elements equal under every criterion keep their input order. Asserts
    // each criterion and each element.
    bool sort(const SortableList& input, SortableList& output, const SortCriteriaList& criteria) const;

private:
    SortService() = default;
};
