#include "ui/featurenames.h"

#include "fontlib/layoutfeatures.h"
#include "fontlib/typography.h"
#include "fontlib/variations.h"
#include "ui/langmanager.h"

QString OVFeatureLangKey(quint32 Tag) {
    char kind = 0;
    if (OVFeatureNumber(Tag, kind))
        return kind == 's' ? u"FEATURE_SS"_qs : u"FEATURE_CV"_qs;
    return OVRegisteredFeatureName(Tag).isEmpty() ? QString()
                                                  : u"FEATURE_"_qs + OVTagText(Tag).toUpper();
}

QString OVAxisLangKey(quint32 Tag) {
    return OVRegisteredAxisName(Tag).isEmpty() ? QString() : u"AXIS_"_qs + OVTagText(Tag).toUpper();
}

QString OVFeatureDisplayName(quint32 Tag, const QString &OwnName) {
    if (!OwnName.isEmpty())
        return OwnName;
    const QString key = OVFeatureLangKey(Tag);
    if (key.isEmpty())
        return OVTagText(Tag);
    char kind = 0;
    return LangFormat(key, {qint64(OVFeatureNumber(Tag, kind))});
}

QString OVAxisDisplayName(quint32 Tag, const QString &OwnName) {
    // The registered axes by their registered names, whatever a font calls them.
    const QString key = OVAxisLangKey(Tag);
    if (!key.isEmpty())
        return LangStr(key);
    return OwnName.isEmpty() ? OVTagText(Tag) : OwnName;
}
