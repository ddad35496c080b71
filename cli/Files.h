#pragma once

#include "cli/Filter.h"

#include <string>
#include <vector>

// Each file in turn, or standard input when there are none, converted to standard output. A file
// that cannot be read is reported on standard error and the others are still converted; output
// that cannot be written ends the run. 0 when all went well, 1 otherwise.
int ConvertToOutput(const Filter& filter, const std::vector<std::string>& files);

// Each file rewritten with its conversion by the program's safe save: the old content stays
// whole until the new one is complete. 0 when all went well, 1 when any file failed.
int RewriteFiles(const Filter& filter, const std::vector<std::string>& files);

// Puts back the old content of each file whose rewrite a killed run or a power loss left
// unfinished, and says so on standard error, naming the file. First thing in a run.
void RollBackUnfinishedRewritesTold();
