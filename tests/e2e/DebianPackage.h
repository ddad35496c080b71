#pragma once
// The Debian package made from the build, as `cpack -G DEB` makes it.

#include <filesystem>

// Makes the package with the build's own CPack settings into Folder; its path, or "" when
// that failed.
std::filesystem::path MakePackage(const std::filesystem::path& Folder);
