#pragma once

// The system's recodings between the DOS (866) and Windows (1251) code pages: one byte out for
// every byte in, up to and including the terminating zero byte of the source. A character
// without a counterpart in the other code page becomes SubstituteByte ('?').
void OemToCharA(const char* source, char* destination);
void CharToOemA(const char* source, char* destination);
