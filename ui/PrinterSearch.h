#pragma once

#include <string>

// The printer a print without its dialog goes to: the one chosen before, else the print system's
// default one, else its first one; empty when none is listed within a short wait. The
// print-to-file printer needs its dialog and is never named.
std::string SearchPrinters(const std::string& strChosen);
