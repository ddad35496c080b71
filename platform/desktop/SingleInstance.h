#pragma once
// One running program per user and screen.

#include <functional>
#include <string>

// The request of a start that asks for nothing more.
inline const std::string RestoreRequest = "restore";

// True when this user's program already runs on this screen, however its display is spelt (or
// is starting, or cannot answer): Request, one short line, has been
// handed to it, and this start has nothing more to do. "restore" asks it to bring its main window
// back. Otherwise this program answers later starts while the application object lives:
// "restore" with Restore, any other request with OnRequest. Needs the application object.
bool HandToRunningProgram(const std::string& Request, std::function<void()> Restore,
                          std::function<void(const std::string& Request)> OnRequest);
