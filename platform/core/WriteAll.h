#pragma once

#include <string_view>

// Writes all the bytes to the descriptor, going on after short writes and interrupted calls;
// false (with errno set) when a write fails.
bool WriteAll(int fd, std::string_view bytes);
