#pragma once

#include "convert/VectorPath.h"

#include <string>
#include <vector>

namespace reference {

// Plain first, the fastest last. The paths left out are named by PathsThisProcessorLacks, which
// the tests report, so that a run on a processor without them does not pass for a full one.
inline std::vector<convert::VectorPath> PathsThisProcessorRuns() {
    std::vector<convert::VectorPath> paths;
    for (const convert::VectorPath path : convert::EveryVectorPath) {
        if (convert::Runs(path)) {
            paths.push_back(path);
        }
    }
    return paths;
}

// Empty when every path runs.
inline std::string PathsThisProcessorLacks() {
    std::string names;
    for (const convert::VectorPath path : convert::EveryVectorPath) {
        if (!convert::Runs(path)) {
            names += names.empty() ? "" : ", ";
            names += convert::NameOf(path);
        }
    }
    return names;
}

} // namespace reference
