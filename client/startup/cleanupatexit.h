#pragma once

// Deletes the process-wide services that exist and uninstalls crash
// reporting; runs while the application object is destroyed.
void cleanUpAtExit();
