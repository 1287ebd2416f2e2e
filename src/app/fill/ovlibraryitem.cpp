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
    for (const auto &[Value, Name] : KindNames)
        if (Value == Kind)
            return QString::fromLatin1(Name);
    return {};
}

TOVItemKind OVItemKindFromName(const QString &Name) {
    for (const auto &[Value, Text] : KindNames)
        if (Name == QLatin1String(Text))
            return Value;
    return TOVItemKind::ikNone;
}
