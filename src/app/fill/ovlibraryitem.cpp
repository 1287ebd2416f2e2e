#include "app/fill/ovlibraryitem.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<TOVItemKind, const char *>, 4> KindNames{{
    {TOVItemKind::ikInstalled, "installed"},
    {TOVItemKind::ikGroup, "group"},
    {TOVItemKind::ikFolder, "folder"},
    {TOVItemKind::ikSet, "set"},
}};

} // namespace

QString OVItemKindName(TOVItemKind Kind) {
    for (const auto &[value, name] : KindNames)
        if (value == Kind)
            return QString::fromLatin1(name);
    return {};
}

TOVItemKind OVItemKindFromName(const QString &Name) {
    for (const auto &[value, text] : KindNames)
        if (Name == QLatin1String(text))
            return value;
    return TOVItemKind::ikNone;
}
