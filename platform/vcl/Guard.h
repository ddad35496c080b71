#pragma once
// Every event handler, and every call a desktop service makes into the program, runs through
// Guarded: an exception from it is shown in the error box and never reaches Qt, so the program
// keeps running.

// Shows the exception being handled in the application's error box, when there is an
// application.
void ShowHandlerException();

template <class Handler> void Guarded(Handler&& Run) {
    try {
        Run();
    } catch (...) {
        ShowHandlerException();
    }
}
