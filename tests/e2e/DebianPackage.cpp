/*
 * Has cpack write the package, then returns the first .deb the folder lists; a failed cpack is
 * recorded as a test failure before the search.
 */
#include "tests/e2e/DebianPackage.h"

#include "tests/e2e/Command.h"

namespace fs = std::filesystem;

fs::path MakePackage(const fs::path& Folder) {
    RunChecked({TESVAR_CPACK, "-G", "DEB", "-B", Folder.string(), "--config",
                std::string(TESVAR_BINARY_DIR) + "/CPackConfig.cmake"});
    for (const fs::directory_entry& Entry : fs::directory_iterator(Folder))
        if (Entry.path().extension() == ".deb")
            return Entry.path();
    return {};
}
