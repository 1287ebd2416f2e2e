#pragma once
// Every element and attribute name and every fixed value of "library.xml", in one place,
// so the reader and the writer cannot drift apart.

#include <QLatin1StringView>

namespace OVLibraryXml {

inline constexpr QLatin1StringView FileName{"library.xml"};

// Elements.
inline constexpr QLatin1StringView Library{"library"};
inline constexpr QLatin1StringView Groups{"groups"};
inline constexpr QLatin1StringView Group{"group"};
inline constexpr QLatin1StringView Folder{"folder"};
inline constexpr QLatin1StringView Sets{"sets"};
inline constexpr QLatin1StringView Set{"set"};
inline constexpr QLatin1StringView Font{"font"};

// Attributes.
inline constexpr QLatin1StringView Name{"name"};
inline constexpr QLatin1StringView Expanded{"expanded"};

// Values of "expanded".
inline constexpr QLatin1StringView True{"true"};
inline constexpr QLatin1StringView False{"false"};

// The declaration written at the top of the file.
inline constexpr QLatin1StringView Version{"1.0"};

// The deepest nesting of elements a library file may have. Its own shape needs four
// (library, groups, group, folder); the rest is room for what a hand edit may wrap
// around an element. Deeper files are refused as malformed.
inline constexpr int MaxDepth = 8;

} // namespace OVLibraryXml
