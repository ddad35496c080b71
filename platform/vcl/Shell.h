#pragma once
// Hands a document or a web address to the desktop: a file opens with its
// default program, an address with a scheme ("http://...") in the default
// browser. No shell is involved; the result means nothing.

#include <cstdint>

using HWND = void*;
using HINSTANCE = void*;
constexpr int SW_SHOW = 5;

HINSTANCE ShellExecuteA(HWND Owner, const char* Operation, const char* File, const char* Parameters,
                        const char* Directory, int ShowCmd);
