// The clipboard keeper's entry point: see platform/desktop/ClipboardKeeper.h.
#include "platform/desktop/ClipboardKeeper.h"

int main(int argc, char* argv[]) {
    return RunClipboardKeeper(argc, argv);
}
