#pragma once
// Telling the system's font configuration that fonts may have come or gone.

// The font configuration looks at its files and folders again and is built anew when
// one of them changed since it was built or last checked (OVRefreshSystemFontsIfChanged);
// when none did, nothing more is done. Cheap enough to call after every change of the
// fonts a window shows.
void OVNotifyFontChange();
