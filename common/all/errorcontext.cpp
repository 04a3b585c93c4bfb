/*
 * Holds one plain function pointer and asks it again on every find, caching no context.
 */
#include "common/all/errorcontext.h"

ErrorContext::Finder ErrorContext::sFinder = nullptr;

void ErrorContext::setFinder(Finder finder)
{
    sFinder = finder;
}

ErrorContext* ErrorContext::find()
{
    return sFinder ? sFinder() : nullptr;
}
