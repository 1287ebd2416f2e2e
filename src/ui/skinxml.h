#pragma once
// Every element, attribute and fixed value name of "skin.xml", and the names of the skin
// elements the main window uses, in one place: the loader, the window and the generator of
// the default skin (tools/skingen) all take them from here.

#include <QLatin1StringView>

#include <array>

namespace OVSkinXml {

// The skin of the program: skin/default/skin.xml in the data folder.
inline constexpr QLatin1StringView SkinFolder{"skin/default"};
inline constexpr QLatin1StringView FileName{"skin.xml"};

// Structure: <skin><elements><element name="..."><img .../><style .../></element>...
// The document element and the element children's tag names are not looked at.
// The document element may name, in its attribute "dark", a skin of the same folder drawn
// for a dark ground, which the window takes instead while the desktop's palette is dark.
inline constexpr QLatin1StringView Dark{"dark"};
// What the default skin calls its dark one.
inline constexpr QLatin1StringView DarkFileName{"skin-dark.xml"};
inline constexpr QLatin1StringView Elements{"elements"};
inline constexpr QLatin1StringView Img{"img"};
inline constexpr QLatin1StringView Style{"style"};
// What the default skin calls them (any name does).
inline constexpr QLatin1StringView Root{"skin"};
inline constexpr QLatin1StringView Element{"element"};

// Attribute of an element child.
inline constexpr QLatin1StringView Name{"name"};

// Attributes of "img".
inline constexpr QLatin1StringView Src{"src"};
inline constexpr QLatin1StringView Load{"load"};
inline constexpr QLatin1StringView Arrange{"arrange"};
inline constexpr QLatin1StringView Num{"num"};

// Values of "arrange" (compared exactly: "Horizontal" is vertical) and of booleans.
inline constexpr QLatin1StringView Horizontal{"horizontal"};
inline constexpr QLatin1StringView Vertical{"vertical"};
inline constexpr QLatin1StringView True{"true"};
inline constexpr QLatin1StringView False{"false"};

// Attributes of "style".
inline constexpr QLatin1StringView RepeatX{"repeat-x"};
inline constexpr QLatin1StringView RepeatY{"repeat-y"};
inline constexpr QLatin1StringView BackgroundColor{"background-color"};
inline constexpr QLatin1StringView Color{"color"};
inline constexpr QLatin1StringView BorderColor{"border-color"};
inline constexpr QLatin1StringView Left{"left"};
inline constexpr QLatin1StringView Top{"top"};
inline constexpr QLatin1StringView Bottom{"bottom"};
inline constexpr QLatin1StringView Right{"right"};
inline constexpr QLatin1StringView FontName{"font-name"};
inline constexpr QLatin1StringView FontSize{"font-size"};
inline constexpr QLatin1StringView FontBold{"font-bold"};
inline constexpr QLatin1StringView Width{"width"};
inline constexpr QLatin1StringView Height{"height"};

// A picture drawn twice as large for screens of twice the density lies beside the plain
// one as "name@2x.png".
inline constexpr QLatin1StringView DoubleSizeSuffix{"@2x"};

// The elements the main window uses.
inline constexpr QLatin1StringView LibraryInstalled{"library_installed"};
inline constexpr QLatin1StringView LibraryGroup{"library_group"};
inline constexpr QLatin1StringView LibraryFolder{"library_folder"};
inline constexpr QLatin1StringView LibrarySet{"library_set"};
inline constexpr QLatin1StringView Toolbar{"toolbar"};
inline constexpr QLatin1StringView MainMenu{"mainmenu"};
inline constexpr QLatin1StringView StatusBar{"statusbar"};
inline constexpr QLatin1StringView ListBar{"listbar"};
inline constexpr QLatin1StringView ListBarDivider{"listbar_divider"};
inline constexpr QLatin1StringView LibraryAdd{"library_add"};
inline constexpr QLatin1StringView Search{"search"};
inline constexpr QLatin1StringView SearchFocused{"search_focused"};
inline constexpr QLatin1StringView SearchInput{"searchinput"};
inline constexpr QLatin1StringView MoreTags{"moretags"};
inline constexpr QLatin1StringView SampleTextInput{"sampletextinput"};
inline constexpr QLatin1StringView SampleTextButton{"sampletextbutton"};
inline constexpr QLatin1StringView TagBtn{"tagbtn"};
inline constexpr QLatin1StringView TagBtnOn{"tagbtn_on"};
inline constexpr QLatin1StringView ToolBtnPrint{"toolbtn_print"};
inline constexpr QLatin1StringView ToolBtnInstall{"toolbtn_install"};
inline constexpr QLatin1StringView ToolBtnUninstall{"toolbtn_uninstall"};
inline constexpr QLatin1StringView ToolBtnCharMap{"toolbtn_charmap"};
inline constexpr QLatin1StringView ToolBtnProperties{"toolbtn_properties"};
inline constexpr QLatin1StringView ToolBtnTrash{"toolbtn_trash"};
inline constexpr QLatin1StringView StyleBold{"style_bold"};
inline constexpr QLatin1StringView StyleItalic{"style_italic"};
inline constexpr QLatin1StringView StyleUnderline{"style_underline"};
inline constexpr QLatin1StringView StyleAntialias{"style_antialias"};
inline constexpr QLatin1StringView SwitchColors{"switchcolors"};
inline constexpr QLatin1StringView ScrollBarBg{"scrollbar_bg"};
inline constexpr QLatin1StringView ScrollBarButton{"scrollbar_button"};
inline constexpr QLatin1StringView ScrollBarThumb{"scrollbar_thumb"};
inline constexpr QLatin1StringView IconTrueType{"icon_truetype"};
inline constexpr QLatin1StringView IconTrueTypeCollection{"icon_truetypecollection"};
inline constexpr QLatin1StringView IconOpenType{"icon_opentype"};
inline constexpr QLatin1StringView IconType1{"icon_type1"};
inline constexpr QLatin1StringView IconCheck{"icon_check"};
inline constexpr QLatin1StringView IconUncheck{"icon_uncheck"};
inline constexpr QLatin1StringView IconTags{"icon_tags"};
inline constexpr QLatin1StringView IconInstalled{"icon_installed"};
// Beyond what the window reads from a skin: the small "default colours" picture beside
// "switchcolors", so that the default skin draws that one too.
inline constexpr QLatin1StringView DefaultColors{"defaultcolors"};

// The library pane's pictures, in the order that gives them the indices 0 to 3.
inline constexpr std::array LibraryIcons{LibraryInstalled, LibraryGroup, LibraryFolder, LibrarySet};
// The font list's row icons, in the order of TOVListIcon.
inline constexpr std::array ListIcons{
    IconTrueType, IconTrueTypeCollection, IconOpenType, IconType1, IconCheck, IconUncheck,
    IconTags,     IconInstalled};

// Every element the window reads, as a shipped skin should define them.
inline constexpr std::array WindowElements{
    LibraryInstalled,
    LibraryGroup,
    LibraryFolder,
    LibrarySet,
    Toolbar,
    MainMenu,
    StatusBar,
    ListBar,
    ListBarDivider,
    LibraryAdd,
    Search,
    SearchFocused,
    SearchInput,
    MoreTags,
    SampleTextInput,
    SampleTextButton,
    TagBtn,
    TagBtnOn,
    ToolBtnPrint,
    ToolBtnInstall,
    ToolBtnUninstall,
    ToolBtnCharMap,
    ToolBtnProperties,
    ToolBtnTrash,
    StyleBold,
    StyleItalic,
    StyleUnderline,
    StyleAntialias,
    SwitchColors,
    ScrollBarBg,
    ScrollBarButton,
    ScrollBarThumb,
    IconTrueType,
    IconTrueTypeCollection,
    IconOpenType,
    IconType1,
    IconCheck,
    IconUncheck,
    IconTags,
    IconInstalled,
};

// Bounds of what a skin may ask for; a skin beyond them is refused for that element.
// No picture of a window's bar or button comes near these; they keep a hostile picture
// from taking hundreds of megabytes to decode.
inline constexpr int MaxPictureSide = 4096;           // pixels, each side
inline constexpr qint64 MaxPictureFileSize = 8 << 20; // bytes of one PNG file
inline constexpr qint64 MaxFileSize = 1 << 20;        // bytes of skin.xml
inline constexpr int MaxFrameCount = 256;
inline constexpr int MaxPixels = 8192; // the largest position or size, either sign
// Bytes all pictures of one skin take decoded: four pictures of the largest size.
inline constexpr qint64 MaxDecodedBytes = qint64(256) << 20;

} // namespace OVSkinXml
