#include "client/startup/structuredexception.h"

#include "common/all/crashreporting.h"

#include <csignal>

namespace {

void onCrashSignal(int signalNumber, siginfo_t* information, void*)
{
    crashOnStructuredException(static_cast<unsigned int>(signalNumber), information);
}

} // namespace

void crashOnStructuredException(unsigned int code, void* exceptionInformation)
{
    reportCrash(exceptionInformation);
}

void installStructuredExceptionTranslator()
{
    struct sigaction action = {};
    action.sa_sigaction = onCrashSignal;
    // The default action returns for the signal once the report is made, so
    // the faulting instruction ends the process as usual.
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : {SIGSEGV, SIGBUS, SIGILL, SIGFPE})
        sigaction(signalNumber, &action, nullptr);
}
