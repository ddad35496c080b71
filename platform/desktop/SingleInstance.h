#pragma once
// One running program per user and display.

// True when this user's program already runs on this display: it has been asked to bring its
// main window back as a double-click on its tray icon does, and this start has nothing more
// to do. Otherwise this program answers later starts in the same way while the application
// object lives. Needs the application object.
bool RestoreRunningProgram();
