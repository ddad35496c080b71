// The clipboard keeper's entry point: see platform/qt/ClipboardKeeper.h.
#include "platform/qt/ClipboardKeeper.h"

int main(int argc, char* argv[]) {
    return RunClipboardKeeper(argc, argv);
}
