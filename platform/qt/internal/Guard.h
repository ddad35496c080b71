#pragma once
// Every event handler runs through Guarded: an exception from it is shown in
// the error box and never reaches Qt, so the program keeps running.

#include "platform/qt/Application.h"

template <class Handler> void Guarded(Handler&& Run) {
    try {
        Run();
    } catch (...) {
        if (Application)
            Application->HandleException();
    }
}
