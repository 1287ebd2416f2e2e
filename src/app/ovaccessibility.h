#pragma once
// Screen readers: installs the interfaces of the program's own controls (the preview list,
// the library pane, the tag bar and ui/'s controls and menus) into Qt's accessibility, once
// the application object exists. Qt asks the factories installed last first, so these come
// before its own.

void OVInstallAccessibility();
