#pragma once

// A crash (an invalid memory access, an illegal instruction, an arithmetic
// fault) asks for a crash report with what is known of it; then the crash
// goes on as if nothing were installed.
void crashOnStructuredException(unsigned int code, void* exceptionInformation);
void installStructuredExceptionTranslator();
