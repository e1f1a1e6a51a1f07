#pragma once

#include <memory>

#include "platform/ProgramLauncher.h"

// The launcher the program installs at start: other programs start through the toolkit's process
// start, with their argument vector and working folder. A start the caller waits for goes through
// the platform's own, whose wait can be given up, while the windows keep handling their events.
std::unique_ptr<IProgramLauncher> MakeToolkitLauncher();
