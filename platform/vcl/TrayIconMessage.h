#pragma once
// The mouse messages a tray icon can answer with its menu or by restoring the application.

enum TTrayIconMessage { imNone, imClick, imDoubleClick, imMouseDown, imMouseUp, imRightClickUp };
