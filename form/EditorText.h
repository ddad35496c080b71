#pragma once
// Writing a command's result into the window's editor.

#include "platform/vcl/Memo.h"

// Writes Text as the whole text of the (emptied) editor. When the editor
// refuses it, the text it held before the command, Previous, is put back
// before the error goes on: a failed command loses nothing.
void WriteResultOrRestore(TMemo* Memo, const AnsiString& Text, const AnsiString& Previous);
