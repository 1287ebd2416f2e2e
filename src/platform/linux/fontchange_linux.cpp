#include "platform/fontchange.h"

#include <fontconfig/fontconfig.h>

void OVNotifyFontChange() {
    // Compares the folders' times with the configuration's and reloads only on a change.
    FcConfigUptoDate(nullptr);
}
