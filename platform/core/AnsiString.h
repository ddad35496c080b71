#pragma once

#include <string>

// 8-bit text: code page 1251, or 866 after a recoding to DOS. One byte is one character.
using AnsiString = std::string;
