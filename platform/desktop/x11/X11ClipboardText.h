#pragma once
// The clipboard target's text read straight from the program that owns the X clipboard, on a
// connection of our own: as the UTF-8 the target keeps, and a large text in chunks read with one
// request each.

#include "platform/clipboard/Clipboard.h"

// A reader for SetDirectUtf8Reader; none without the application's X display.
DirectUtf8Reader X11ClipboardUtf8Reader();
