#pragma once
// Telling the system's font configuration that fonts may have come or gone.

// The font configuration looks at its folders again and rebuilds itself when one of
// them changed since it was built; nothing is done when none did. Cheap enough to call
// after every change of the fonts a window shows.
void OVNotifyFontChange();
