/*
 * Shares one run counter among nested LoopBudget objects on a thread: the outermost owns it, and
 * inner ones point to it.
 */
#include "common/node/loopbudget.h"

#include "common/all/hverror.h"

thread_local LoopBudget* LoopBudget::sOpen = nullptr;

LoopBudget::LoopBudget() : mOpen(sOpen ? sOpen : this)
{
    sOpen = mOpen;
}

LoopBudget::~LoopBudget()
{
    // Only the opener closes the budget; an inner object ending early leaves it open for the loops
    // still running.
    if (mOpen == this)
        sOpen = nullptr;
}

void LoopBudget::spendRun()
{
    // Tested before counting down, so exactly kRuns runs pass and the next one is the error.
    if (mOpen->mRunsLeft == 0)
        fatalError("Rule loops ran past %d runs in one evaluation", kRuns);
    --mOpen->mRunsLeft;
}
