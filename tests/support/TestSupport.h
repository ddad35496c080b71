#pragma once
// Helpers every kind of test uses: byte texts, whole files, the message of an exception.

#include "platform/core/Exceptions.h"
#include "tests/support/CodePageText.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

// Bytes 0 to 255 in order.
inline AnsiString AllBytes() {
    AnsiString Bytes;
    for (int Byte = 0; Byte < 256; ++Byte) {
        Bytes += static_cast<char>(Byte);
    }
    return Bytes;
}

// Bytes 1 to 255: the editor's text ends at a NUL.
inline AnsiString AllBytesButNul() {
    return AllBytes().substr(1);
}

inline void PutFile(const AnsiString& Path, const AnsiString& Bytes) {
    std::ofstream(Path, std::ios::binary) << Bytes;
}

inline AnsiString GetFile(const AnsiString& Path) {
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// The message of the E the action raises, "(nothing raised)" when it raises none.
template <class E> AnsiString MessageOf(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const E& Error) {
        return Error.Message();
    }
    return "(nothing raised)";
}
