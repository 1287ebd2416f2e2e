#include "platform/fontchange.h"

#include "platform/installedfonts.h"

void OVNotifyFontChange() {
    OVRefreshSystemFontsIfChanged();
}
