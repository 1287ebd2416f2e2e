#pragma once
// The names the interface shows for OpenType features and variation axes: a font's own
// name where it gives one (a stylistic set's, a custom axis's), else the registered name in
// the interface language, else the tag itself.

#include <QString>

// The language key of a registered feature ("FEATURE_SMCP"; "FEATURE_SS" and "FEATURE_CV"
// for the numbered ones, filled with their number) or axis ("AXIS_WGHT"); empty for any
// other tag.
QString OVFeatureLangKey(quint32 Tag);
QString OVAxisLangKey(quint32 Tag);

QString OVFeatureDisplayName(quint32 Tag, const QString &OwnName = {});
QString OVAxisDisplayName(quint32 Tag, const QString &OwnName = {});
