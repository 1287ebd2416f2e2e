#include "fontlib/typography.h"

#include "fontlib/layoutfeatures.h"
#include "fontlib/ovfontinfo.h"
#include "fontlib/ovfontlist.h"
#include "fontlib/variations.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

template <typename T> qsizetype IndexOfTag(const QList<T> &List, quint32 Tag) {
    for (qsizetype i = 0; i < List.size(); ++i)
        if (List[i].Tag == Tag)
            return i;
    return -1;
}

template <typename T> void Put(QList<T> &List, const T &Item) {
    const qsizetype at = IndexOfTag(List, Item.Tag);
    if (at >= 0)
        List[at] = Item;
    else
        List.append(Item);
}

// The items of a comma-separated list, trimmed; an empty text has none.
QStringList Items(const QString &Text) {
    if (Text.trimmed().isEmpty())
        return {};
    QStringList items = Text.split(u',');
    for (QString &item : items)
        item = item.trimmed();
    return items;
}

qint32 ToFixed(double Value) {
    return qint32(std::llround(std::clamp(Value, -32768.0, 32767.99998) * 65536.0));
}

} // namespace

void TOVTypography::SetAxis(quint32 Tag, double Value) {
    Put(Axes, TOVAxisValue{Tag, Value});
}

void TOVTypography::SetFeature(quint32 Tag, quint32 Value) {
    Put(Features, TOVFontFeature{Tag, std::min(Value, MaxFeatureValue)});
}

void TOVTypography::RemoveAxis(quint32 Tag) {
    if (const qsizetype at = IndexOfTag(Axes, Tag); at >= 0)
        Axes.removeAt(at);
}

void TOVTypography::RemoveFeature(quint32 Tag) {
    if (const qsizetype at = IndexOfTag(Features, Tag); at >= 0)
        Features.removeAt(at);
}

QString TOVTypography::AxesText() const {
    QStringList items;
    for (const TOVAxisValue &a : Axes)
        items << OVTagText(a.Tag) + u'=' + QLocale::c().toString(a.Value, 'g', 10);
    return items.join(u',');
}

QString TOVTypography::FeaturesText() const {
    QStringList items;
    for (const TOVFontFeature &f : Features) {
        const QString tag = OVTagText(f.Tag);
        items << (f.Value == 0   ? u'-' + tag
                  : f.Value == 1 ? tag
                                 : tag + u'=' + QString::number(f.Value));
    }
    return items.join(u',');
}

QList<TOVAxisValue> TOVTypography::ParseAxes(const QString &Text, QStringList *Errors) {
    TOVTypography t;
    for (const QString &item : Items(Text)) {
        const qsizetype eq = item.indexOf(u'=');
        const quint32 tag = eq < 0 ? 0 : OVParseTag(item.left(eq).trimmed());
        bool ok = false;
        const double value = eq < 0 ? 0 : QLocale::c().toDouble(item.mid(eq + 1).trimmed(), &ok);
        if (!tag || !ok || !std::isfinite(value)) {
            if (Errors)
                *Errors << item;
            continue;
        }
        t.SetAxis(tag, value);
    }
    return t.Axes;
}

QList<TOVFontFeature> TOVTypography::ParseFeatures(const QString &Text, QStringList *Errors) {
    TOVTypography t;
    for (const QString &item : Items(Text)) {
        QString tagText = item;
        quint32 value = 1;
        bool ok = true;
        if (item.startsWith(u'-') || item.startsWith(u'+')) {
            value = item.startsWith(u'-') ? 0 : 1;
            tagText = item.mid(1);
        } else if (const qsizetype eq = item.indexOf(u'='); eq >= 0) {
            tagText = item.left(eq).trimmed();
            const QString number = item.mid(eq + 1).trimmed();
            // Digits only: no sign, no spaces inside.
            ok = !number.isEmpty() && std::all_of(number.cbegin(), number.cend(), [](QChar C) {
                return C.isDigit() && C < u'\x80';
            });
            const qulonglong n = ok ? number.toULongLong(&ok) : 0;
            ok = ok && n <= MaxFeatureValue;
            value = quint32(n);
        }
        const quint32 tag = OVParseTag(tagText);
        if (!tag || !ok) {
            if (Errors)
                *Errors << item;
            continue;
        }
        t.SetFeature(tag, value);
    }
    return t.Features;
}

QList<qint32> OVCoordinatesFor(const TOVFontInfo &Record, const TOVTypography &Typography) {
    const auto variations = Record.Variations();
    if (!variations || Typography.Axes.isEmpty())
        return {};
    QList<qint32> coordinates = Record.DesignCoordinates();
    bool changed = false;
    for (qsizetype i = 0; i < variations->Axes.size() && i < coordinates.size(); ++i) {
        const TOVVariationAxis &axis = variations->Axes[i];
        const qsizetype set = IndexOfTag(Typography.Axes, axis.Tag);
        if (set < 0)
            continue;
        // An axis whose range does not hold its default stays at the default.
        const bool sane = axis.Min <= axis.Default && axis.Default <= axis.Max;
        const qint32 lo = sane ? axis.Min : axis.Default;
        const qint32 hi = sane ? axis.Max : axis.Default;
        coordinates[i] = std::clamp(ToFixed(Typography.Axes[set].Value), lo, hi);
        changed = true;
    }
    return changed ? coordinates : QList<qint32>();
}

QList<TOVFontFeature> OVFeaturesFor(const TOVFontInfo &Record, const TOVTypography &Typography) {
    QList<TOVFontFeature> out;
    for (const TOVFontFeature &f : Typography.Features)
        if (Record.HasFeature(f.Tag))
            out << f;
    return out;
}

QString OVRegisteredAxisName(quint32 Tag) {
    switch (Tag) {
    case OVTag("wght"):
        return QStringLiteral("Weight");
    case OVTag("wdth"):
        return QStringLiteral("Width");
    case OVTag("slnt"):
        return QStringLiteral("Slant");
    case OVTag("ital"):
        return QStringLiteral("Italic");
    case OVTag("opsz"):
        return QStringLiteral("Optical Size");
    default:
        return {};
    }
}

QList<TOVShownAxis> OVShownAxes(TOVFontList &List) {
    std::map<quint32, TOVShownAxis> axes;
    for (int i = 0; i < List.Count(); ++i) {
        TOVFontInfo &r = *List[i];
        const auto v = r.Variations();
        if (!v)
            continue;
        for (const TOVVariationAxis &a : v->Axes) {
            if (a.Hidden())
                continue;
            const double lo = OVFixedToDouble(std::min(a.Min, a.Default));
            const double hi = OVFixedToDouble(std::max(a.Max, a.Default));
            auto [it, made] = axes.try_emplace(a.Tag);
            TOVShownAxis &s = it->second;
            if (made) {
                s.Tag = a.Tag;
                s.Min = lo;
                s.Max = hi;
                s.Default = OVFixedToDouble(a.Default);
                s.Name = OVRegisteredAxisName(a.Tag);
            }
            s.Min = std::min(s.Min, lo);
            s.Max = std::max(s.Max, hi);
            if (s.Name.isEmpty())
                s.Name = r.NameText(a.NameID);
            ++s.Fonts;
        }
    }
    QList<TOVShownAxis> out;
    for (auto &[tag, axis] : axes) {
        if (axis.Name.isEmpty())
            axis.Name = OVTagText(tag);
        out << axis;
    }
    return out;
}

QList<TOVShownFeature> OVShownFeatures(TOVFontList &List) {
    std::map<quint32, TOVShownFeature> features;
    for (int i = 0; i < List.Count(); ++i) {
        TOVFontInfo &r = *List[i];
        const auto f = r.LayoutFeatures();
        if (!f)
            continue;
        for (const TOVLayoutFeature &feature : f->Features) {
            TOVShownFeature &s = features[feature.Tag];
            s.Tag = feature.Tag;
            s.Alternates = std::max<int>(s.Alternates, feature.Alternates);
            if (s.OwnName.isEmpty() && feature.NameID)
                s.OwnName = r.OwnFeatureName(feature.Tag);
            ++s.Fonts;
        }
    }
    QList<TOVShownFeature> out;
    for (const auto &[tag, feature] : features)
        out << feature;
    return out;
}
