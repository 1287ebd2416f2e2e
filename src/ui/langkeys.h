#pragma once
// Every key the program looks up in the string table of a language file, and the form
// names of the windows that take a section of their own. A shipped language file must
// define all of them; the language tests check that against this list.

#include <array>

// One message key and the placeholders its text is filled with, in order ("%d%s": a
// number, then a text; empty: shown as it stands).
struct TOVLangKey {
    const char *Key;
    const char *Args;
};

// Library document, pane and library commands.
inline constexpr char LK_SAMPLE_GROUP[] = "SAMPLE_GROUP";
inline constexpr char LK_SAMPLE_SET[] = "SAMPLE_SET";
inline constexpr char LK_LIBRARY[] = "LIBRARY";
inline constexpr char LK_SETS[] = "SETS";
inline constexpr char LK_INSTALLED[] = "Installed";
inline constexpr char LK_OPENED[] = "OPENED";
inline constexpr char LK_OPENED_FILES[] = "OPENED_FILES";
inline constexpr char LK_QUE_REMOVE_GROUP[] = "QUE_REMOVE_GROUP";
inline constexpr char LK_QUE_REMOVE_FOLDER[] = "QUE_REMOVE_FOLDER";
inline constexpr char LK_QUE_REMOVE_SET[] = "QUE_REMOVE_SET";
inline constexpr char LK_GROUP_NAME[] = "GROUP_NAME";
inline constexpr char LK_NEW_GROUP[] = "NEW_GROUP";
inline constexpr char LK_SET_NAME[] = "SET_NAME";
inline constexpr char LK_NEW_SET[] = "NEW_SET";
inline constexpr char LK_NAME_EXISTS[] = "NAME_EXISTS";
inline constexpr char LK_FOLDER_EXISTS[] = "FOLDER_EXISTS";
inline constexpr char LK_NOFOLDER_TO_DROP[] = "NOFOLDER_TO_DROP";
inline constexpr char LK_FOLDERS_ADDED[] = "FOLDERS_ADDED"; // %d folders
inline constexpr char LK_SETFONT_ADDED[] = "SETFONT_ADDED"; // %d fonts, %s set
inline constexpr char LK_QUE_REMOVE_SETFONT[] = "QUE_REMOVE_SETFONT";
inline constexpr char LK_SETFONT_REMOVED[] = "SETFONT_REMOVED"; // %d fonts
// Status bar, selection, find and copy, log, language menu.
inline constexpr char LK_OVSTR_SELINFO1[] = "OVSTR_SELINFO1"; // %d marked, %s MB
inline constexpr char LK_OVSTR_SELINFO2[] = "OVSTR_SELINFO2"; // %d marked, %s MB
inline constexpr char LK_OVSTR_FONTS[] = "OVSTR_FONTS";
inline constexpr char LK_NO_SELECTED[] = "NO_SELECTED";
inline constexpr char LK_OVSTR_TITLE_FIND[] = "OVSTR_TITLE_FIND";
inline constexpr char LK_OVSTR_MSG_FIND[] = "OVSTR_MSG_FIND";
inline constexpr char LK_OVSTR_MSG_FIND_FAILED[] = "OVSTR_MSG_FIND_FAILED";
inline constexpr char LK_OVSTR_MSG_COPYTOCLIPBOARD[] = "OVSTR_MSG_COPYTOCLIPBOARD";
inline constexpr char LK_NO_LOG_FOUND[] = "NO_LOG_FOUND";
inline constexpr char LK_OVSTR_APPLY_LANG[] = "OVSTR_APPLY_LANG";
inline constexpr char LK_FONT_CACHE_CLEARED[] = "FONT_CACHE_CLEARED";
// The locale of the file's texts (TOVLangManager::Locale), which Qt's own dialogs follow.
inline constexpr char LK_LOCALE[] = "LOCALE";
// The direction of the file's script, "ltr" or "rtl" (TOVLangManager::Direction).
inline constexpr char LK_DIRECTION[] = "DIRECTION";
// Preview list.
inline constexpr char LK_OVSTR_MSG_CANNOT_DRAW[] = "OVSTR_MSG_CANNOT_DRAW"; // %s reason
// Tags.
inline constexpr char LK_TITLE_EDITTAGS[] = "TITLE_EDITTAGS";
inline constexpr char LK_MSG_EDITTAGS1[] = "MSG_EDITTAGS1"; // %s font name
inline constexpr char LK_MSG_EDITTAGS2[] = "MSG_EDITTAGS2"; // %d fonts
// Install and uninstall.
inline constexpr char LK_TITLE_INSTALLING[] = "TITLE_INSTALLING";
inline constexpr char LK_INSTALL_DONE[] = "INSTALL_DONE"; // %d fonts
inline constexpr char LK_NOFONT_TO_INSTALL[] = "NOFONT_TO_INSTALL";
inline constexpr char LK_TITLE_UNINSTALLING[] = "TITLE_UNINSTALLING";
inline constexpr char LK_UNINSTALL_DONE[] = "UNINSTALL_DONE"; // %d fonts
inline constexpr char LK_NOFONT_TO_UNINSTALL[] = "NOFONT_TO_UNINSTALL";
inline constexpr char LK_CAPTION_CANCEL[] = "CAPTION_CANCEL";
inline constexpr char LK_OVSTR_MSG_INVALIDPATH[] = "OVSTR_MSG_INVALIDPATH";
// Copy, move, delete.
inline constexpr char LK_OVSTR_COPYING[] = "OVSTR_COPYING";
inline constexpr char LK_OVSTR_MOVING[] = "OVSTR_MOVING";
inline constexpr char LK_OVSTR_DELETING[] = "OVSTR_DELETING";
inline constexpr char LK_COPY_DONE[] = "COPY_DONE";     // %d files
inline constexpr char LK_MOVE_DONE[] = "MOVE_DONE";     // %d files
inline constexpr char LK_DELETE_DONE[] = "DELETE_DONE"; // %d files
inline constexpr char LK_ERROR_OCCURRED[] = "ERROR_OCCURRED";
inline constexpr char LK_NO_FILETOPROCESS[] = "NO_FILETOPROCESS";
// Rename and name input.
inline constexpr char LK_RENAME_DONE[] = "RENAME_DONE";                               // %d files
inline constexpr char LK_OVSTR_MSG_RENAME_INSTALLED[] = "OVSTR_MSG_RENAME_INSTALLED"; // %s
inline constexpr char LK_OVSTR_MSG_ALREADY_EXISTS[] = "OVSTR_MSG_ALREADY_EXISTS";     // %s
inline constexpr char LK_OVSTR_MSG_RENAME_FAILED[] = "OVSTR_MSG_RENAME_FAILED"; // %s, %d error
inline constexpr char LK_RENAME_MORE_FAILED[] = "RENAME_MORE_FAILED";           // %d more
inline constexpr char LK_OVSTR_TITLE_ERROR[] = "OVSTR_TITLE_ERROR";
inline constexpr char LK_OVSTR_MSG_EDIT_NAME[] = "OVSTR_MSG_EDIT_NAME"; // %s name
inline constexpr char LK_OVSTR_TITLE_EDIT_NAME[] = "OVSTR_TITLE_EDIT_NAME";
inline constexpr char LK_OVSTR_MSG_INVALID_FILENAME[] = "OVSTR_MSG_INVALID_FILENAME";
// Find duplicates.
inline constexpr char LK_OVSTR_MSG_FD_NOFILETOCOMPARE[] = "OVSTR_MSG_FD_NOFILETOCOMPARE";
inline constexpr char LK_OVSTR_BTN_FIND[] = "OVSTR_BTN_FIND";
inline constexpr char LK_OVSTR_BTN_STOP[] = "OVSTR_BTN_STOP";
inline constexpr char LK_OVSTR_DLG_FOUNDRESULT[] = "OVSTR_DLG_FOUNDRESULT"; // %d groups
inline constexpr char LK_OVSTR_MSG_FD_NOTHING_FOUND[] = "OVSTR_MSG_FD_NOTHING_FOUND";
inline constexpr char LK_OVSTR_MSG_DELWARNING1[] = "OVSTR_MSG_DELWARNING1"; // %s file
inline constexpr char LK_OVSTR_MSG_DELWARNING2[] = "OVSTR_MSG_DELWARNING2";
// Properties.
inline constexpr char LK_OVSTR_DLG_FAMILYNAME[] = "OVSTR_DLG_FAMILYNAME";       // %s
inline constexpr char LK_OVSTR_DLG_SUBFAMILYNAME[] = "OVSTR_DLG_SUBFAMILYNAME"; // %s
inline constexpr char LK_OVSTR_DLG_VERSION[] = "OVSTR_DLG_VERSION";             // %s
inline constexpr char LK_OVSTR_DLG_COPYRIGHT[] = "OVSTR_DLG_COPYRIGHT";
inline constexpr char LK_OVSTR_DLG_TRADEMARK[] = "OVSTR_DLG_TRADEMARK";
inline constexpr char LK_OVSTR_DLG_PSNAME[] = "OVSTR_DLG_PSNAME";             // %s
inline constexpr char LK_OVSTR_DLG_FILENAME[] = "OVSTR_DLG_FILENAME";         // %s
inline constexpr char LK_OVSTR_DLG_FILELOCATION[] = "OVSTR_DLG_FILELOCATION"; // %s
inline constexpr char LK_OVSTR_DLG_FILESIZE[] = "OVSTR_DLG_FILESIZE";         // %s
// The face's colour glyph formats: drawn in colour, shown by the outlines, not drawn.
inline constexpr char LK_DLG_COLOR_DRAWN[] = "DLG_COLOR_DRAWN";         // %s formats
inline constexpr char LK_DLG_COLOR_OUTLINES[] = "DLG_COLOR_OUTLINES";   // %s formats
inline constexpr char LK_DLG_COLOR_NOT_DRAWN[] = "DLG_COLOR_NOT_DRAWN"; // %s formats
inline constexpr char LK_OVSTR_DLG_AXES[] = "OVSTR_DLG_AXES";
inline constexpr char LK_OVSTR_DLG_INSTANCES[] = "OVSTR_DLG_INSTANCES";
inline constexpr char LK_OVSTR_DLG_AXISTAG[] = "OVSTR_DLG_AXISTAG";
inline constexpr char LK_OVSTR_DLG_AXISNAME[] = "OVSTR_DLG_AXISNAME";
inline constexpr char LK_OVSTR_DLG_AXISMIN[] = "OVSTR_DLG_AXISMIN";
inline constexpr char LK_OVSTR_DLG_AXISDEFAULT[] = "OVSTR_DLG_AXISDEFAULT";
inline constexpr char LK_OVSTR_DLG_AXISMAX[] = "OVSTR_DLG_AXISMAX";
inline constexpr char LK_OVSTR_DLG_INSTANCENAME[] = "OVSTR_DLG_INSTANCENAME";
// Character map, print.
inline constexpr char LK_OVSTR_CHARMAP[] = "OVSTR_CHARMAP";
inline constexpr char LK_FONTLIST_BY_ORVELFONT[] = "FONTLIST_BY_ORVELFONT";
inline constexpr char LK_PRINT_FONTSIZE[] = "PRINT_FONTSIZE";   // %d points
inline constexpr char LK_OVSTR_TOTALPAGE[] = "OVSTR_TOTALPAGE"; // %d pages
inline constexpr char LK_OVSTR_INVALID_PRINTRANGE[] = "OVSTR_INVALID_PRINTRANGE";
// Main window.
inline constexpr char LK_OVSTR_SAVE_FAILED[] = "OVSTR_SAVE_FAILED";         // %s file, %s reason
inline constexpr char LK_OVSTR_TAGS_UNREADABLE[] = "OVSTR_TAGS_UNREADABLE"; // %s file and reason

// Install log and protected fonts list.
inline constexpr char LK_OVSTR_MSG_LOG_NOT_SAVED[] = "OVSTR_MSG_LOG_NOT_SAVED"; // %s file
inline constexpr char LK_OVSTR_MSG_PROTECTED_UNREADABLE[] =
    "OVSTR_MSG_PROTECTED_UNREADABLE"; // %s file
// Font tools: character map, print, export as image, opening a listed font.
inline constexpr char LK_CHARMAP_ALL[] = "CHARMAP_ALL";
inline constexpr char LK_CHARMAP_KEYBOARDKEY[] = "CHARMAP_KEYBOARDKEY"; // %s the character
inline constexpr char LK_CHARMAP_CHARCODE[] = "CHARMAP_CHARCODE";       // %d code, %d code
inline constexpr char LK_PRINT_PAGEOF[] = "PRINT_PAGEOF";               // %d page, %d pages
inline constexpr char LK_PRINT_CREDIT[] = "PRINT_CREDIT";
inline constexpr char LK_PRINT_NOPAGE[] = "PRINT_NOPAGE";
inline constexpr char LK_PRINT_FAILED[] = "PRINT_FAILED"; // %s reason
inline constexpr char LK_PRINT_TOPDF[] = "PRINT_TOPDF";
inline constexpr char LK_PICTURE_NOT_SAVED[] = "PICTURE_NOT_SAVED"; // %s file, %s reason
inline constexpr char LK_PICTURE_TOO_LARGE[] = "PICTURE_TOO_LARGE"; // %d width, %d height
inline constexpr char LK_FONT_CANNOT_OPEN[] = "FONT_CANNOT_OPEN";   // %s file, %s reason
inline constexpr char LK_NO_SYSTEM_CHARMAP[] = "NO_SYSTEM_CHARMAP";

// Skin faults: the whole file, and what one of its elements got wrong.
inline constexpr char LK_SKIN_LOAD_FAILED[] = "SKIN_LOAD_FAILED";         // %s faults
inline constexpr char LK_SKIN_ELEMENTS_FAILED[] = "SKIN_ELEMENTS_FAILED"; // %s faults
inline constexpr char LK_SKIN_MORE_FAULTS[] = "SKIN_MORE_FAULTS";         // %d more
inline constexpr char LK_SKIN_AT_LINE[] = "SKIN_AT_LINE";                 // %s file, %d, %s
inline constexpr char LK_SKIN_IN_FILE[] = "SKIN_IN_FILE";                 // %s file, %s
inline constexpr char LK_SKIN_CANNOT_READ[] = "SKIN_CANNOT_READ";         // %s reason
inline constexpr char LK_SKIN_NOT_XML[] = "SKIN_NOT_XML";                 // %s reason
inline constexpr char LK_SKIN_NO_ELEMENTS[] = "SKIN_NO_ELEMENTS";
inline constexpr char LK_SKIN_NO_NAME[] = "SKIN_NO_NAME";
inline constexpr char LK_SKIN_NO_SRC[] = "SKIN_NO_SRC";           // %s element
inline constexpr char LK_SKIN_BAD_COLOR[] = "SKIN_BAD_COLOR";     // %s attr, element, value
inline constexpr char LK_SKIN_BAD_NUMBER[] = "SKIN_BAD_NUMBER";   // %s attr, element, value; %d..%d
inline constexpr char LK_SKIN_BAD_BOOLEAN[] = "SKIN_BAD_BOOLEAN"; // %s attr, element, value
inline constexpr char LK_SKIN_OUTSIDE[] = "SKIN_OUTSIDE";         // %s src, element
inline constexpr char LK_SKIN_DARK_OUTSIDE[] = "SKIN_DARK_OUTSIDE"; // %s file
inline constexpr char LK_SKIN_NO_PICTURE[] = "SKIN_NO_PICTURE";     // %s src, element
inline constexpr char LK_SKIN_BAD_PICTURE[] = "SKIN_BAD_PICTURE";   // %s src, element, reason
inline constexpr char LK_SKIN_PICTURE_TOO_LARGE[] = "SKIN_PICTURE_TOO_LARGE"; // %s %s %d %d %d
inline constexpr char LK_SKIN_STRIP_TOO_SHORT[] = "SKIN_STRIP_TOO_SHORT";     // %s %s %d %d
inline constexpr char LK_SKIN_TOO_MUCH_MEMORY[] = "SKIN_TOO_MUCH_MEMORY";     // %d MB, %d MB
// Help menu.
inline constexpr char LK_EMAIL_TO[] = "EMAIL_TO"; // %s mail address
// Copy, move and delete: the questions, the confirmation of a delete for good.
inline constexpr char LK_OVSTR_MSG_FILE_EXISTS[] = "OVSTR_MSG_FILE_EXISTS"; // %s name, %s folder
inline constexpr char LK_OVSTR_FILE_EXISTING[] = "OVSTR_FILE_EXISTING";     // %s size, %s time
inline constexpr char LK_OVSTR_FILE_INCOMING[] = "OVSTR_FILE_INCOMING";     // %s size, %s time
inline constexpr char LK_OVSTR_MSG_COPY_FAILED[] = "OVSTR_MSG_COPY_FAILED"; // %s name, %s reason
inline constexpr char LK_OVSTR_MSG_MOVE_FAILED[] = "OVSTR_MSG_MOVE_FAILED"; // %s name, %s reason
inline constexpr char LK_OVSTR_MSG_DELETE_FAILED[] = "OVSTR_MSG_DELETE_FAILED";       // %s, %s
inline constexpr char LK_OVSTR_MSG_NO_TRASH[] = "OVSTR_MSG_NO_TRASH";                 // %s name
inline constexpr char LK_OVSTR_MSG_DELETE_FOR_GOOD1[] = "OVSTR_MSG_DELETE_FOR_GOOD1"; // %s name
inline constexpr char LK_OVSTR_MSG_DELETE_FOR_GOOD2[] = "OVSTR_MSG_DELETE_FOR_GOOD2"; // %d files
// Find duplicates: a header's size and version, the unreadable files, protected.lst.
inline constexpr char LK_OVSTR_FD_HEADERINFO[] = "OVSTR_FD_HEADERINFO"; // %s size, %s version
inline constexpr char LK_OVSTR_FD_UNREADABLE[] = "OVSTR_FD_UNREADABLE"; // %d files
inline constexpr char LK_OVSTR_MSG_FD_PROTECTED_UNREADABLE[] =
    "OVSTR_MSG_FD_PROTECTED_UNREADABLE"; // %s file
// Installing fonts from the main window.
inline constexpr char LK_OVSTR_MSG_TAGS_NOT_SAVED[] = "OVSTR_MSG_TAGS_NOT_SAVED"; // %s reason
// What screen readers call the preview list, the library pane and the about window.
inline constexpr char LK_A11Y_FONT_LIST[] = "A11Y_FONT_LIST";
inline constexpr char LK_A11Y_LIBRARY[] = "A11Y_LIBRARY";
inline constexpr char LK_A11Y_ABOUT[] = "A11Y_ABOUT";
// Library commands and tags.
inline constexpr char LK_OVSTR_NAME_NOT_USABLE[] = "OVSTR_NAME_NOT_USABLE"; // %d characters
inline constexpr char LK_OVSTR_FOLDER_NOT_STORABLE[] = "OVSTR_FOLDER_NOT_STORABLE";
inline constexpr char LK_OVSTR_LIBRARY_NOT_SAVED[] = "OVSTR_LIBRARY_NOT_SAVED"; // %s reason

// The installer that did not start, the delete question, what the desktop did not open.
inline constexpr char LK_GLYPHDROP_NOT_STARTED[] = "GLYPHDROP_NOT_STARTED"; // %s program, %s reason
inline constexpr char LK_GLYPHDROP_NO_BLOCK[] = "GLYPHDROP_NO_BLOCK";
inline constexpr char LK_GLYPHDROP_JOB_TOO_LARGE[] = "GLYPHDROP_JOB_TOO_LARGE";
inline constexpr char LK_OVSTR_MSG_DELWARNING3[] = "OVSTR_MSG_DELWARNING3"; // %d files
inline constexpr char LK_DESKTOP_NOT_OPENED[] = "DESKTOP_NOT_OPENED";       // %s path or address
inline constexpr char LK_BTN_COPY[] = "BTN_COPY";
// The texts for exactly one of a count (ui/langcount.h builds these names).
inline constexpr char LK_INSTALL_DONE_ONE[] = "INSTALL_DONE_ONE";
inline constexpr char LK_UNINSTALL_DONE_ONE[] = "UNINSTALL_DONE_ONE";
inline constexpr char LK_COPY_DONE_ONE[] = "COPY_DONE_ONE";
inline constexpr char LK_MOVE_DONE_ONE[] = "MOVE_DONE_ONE";
inline constexpr char LK_DELETE_DONE_ONE[] = "DELETE_DONE_ONE";
inline constexpr char LK_RENAME_DONE_ONE[] = "RENAME_DONE_ONE";
inline constexpr char LK_SETFONT_ADDED_ONE[] = "SETFONT_ADDED_ONE";
inline constexpr char LK_SETFONT_REMOVED_ONE[] = "SETFONT_REMOVED_ONE";
inline constexpr char LK_OVSTR_FONTS_ONE[] = "OVSTR_FONTS_ONE";
// Reasons the font tools and the printer give.
inline constexpr char LK_FONT_FILES_INCOMPLETE[] = "FONT_FILES_INCOMPLETE";
inline constexpr char LK_PICTURE_NO_FORMAT[] = "PICTURE_NO_FORMAT"; // %s extension
inline constexpr char LK_PICTURE_EMPTY[] = "PICTURE_EMPTY";
inline constexpr char LK_PICTURE_GIF_TOO_LARGE[] = "PICTURE_GIF_TOO_LARGE";
inline constexpr char LK_PICTURE_NO_MEMORY[] = "PICTURE_NO_MEMORY";
inline constexpr char LK_PICTURE_GIF_FAILED[] = "PICTURE_GIF_FAILED"; // %s the encoder's reason
inline constexpr char LK_PRINT_NOT_STARTED[] = "PRINT_NOT_STARTED";
inline constexpr char LK_PRINT_NOT_TAKEN[] = "PRINT_NOT_TAKEN";
inline constexpr char LK_PRINT_USE_PRINTER[] = "PRINT_USE_PRINTER";
// Why a listed face cannot be shown in a box that draws with the font database, the
// Type 1 style words of the properties window, the pictures' filter of the save dialogs.
inline constexpr char LK_FACE_CANNOT_OPEN[] = "FACE_CANNOT_OPEN";
inline constexpr char LK_FACE_TOO_LARGE[] = "FACE_TOO_LARGE";
inline constexpr char LK_FACE_TOO_SHORT[] = "FACE_TOO_SHORT";
inline constexpr char LK_FACE_CANNOT_READ[] = "FACE_CANNOT_READ";
inline constexpr char LK_FACE_CUT_OFF[] = "FACE_CUT_OFF";
inline constexpr char LK_FACE_NO_TABLES[] = "FACE_NO_TABLES";
inline constexpr char LK_FACE_TABLES_TOO_LARGE[] = "FACE_TABLES_TOO_LARGE";
inline constexpr char LK_FACE_OUTSIDE_FILE[] = "FACE_OUTSIDE_FILE";
inline constexpr char LK_FACE_NO_FAMILY[] = "FACE_NO_FAMILY";
inline constexpr char LK_FACE_NOT_A_FONT[] = "FACE_NOT_A_FONT";
inline constexpr char LK_FACE_NOT_TAKEN[] = "FACE_NOT_TAKEN";
inline constexpr char LK_FACE_OTHER_NAME[] = "FACE_OTHER_NAME";                 // %s the names read
inline constexpr char LK_CHARMAP_EDIT_OTHER_FONT[] = "CHARMAP_EDIT_OTHER_FONT"; // %s the reason
inline constexpr char LK_TYPE1_BOLD[] = "TYPE1_BOLD";
inline constexpr char LK_TYPE1_ITALIC[] = "TYPE1_ITALIC";
inline constexpr char LK_PICTURE_FILTER_ALL[] = "PICTURE_FILTER_ALL"; // %s the patterns
inline constexpr std::array OVLangStringKeys = {
    TOVLangKey{LK_SAMPLE_GROUP, ""},
    TOVLangKey{LK_SAMPLE_SET, ""},
    TOVLangKey{LK_LIBRARY, ""},
    TOVLangKey{LK_SETS, ""},
    TOVLangKey{LK_INSTALLED, ""},
    TOVLangKey{LK_OPENED, ""},
    TOVLangKey{LK_OPENED_FILES, ""},
    TOVLangKey{LK_QUE_REMOVE_GROUP, ""},
    TOVLangKey{LK_QUE_REMOVE_FOLDER, ""},
    TOVLangKey{LK_QUE_REMOVE_SET, ""},
    TOVLangKey{LK_GROUP_NAME, ""},
    TOVLangKey{LK_NEW_GROUP, ""},
    TOVLangKey{LK_SET_NAME, ""},
    TOVLangKey{LK_NEW_SET, ""},
    TOVLangKey{LK_NAME_EXISTS, ""},
    TOVLangKey{LK_FOLDER_EXISTS, ""},
    TOVLangKey{LK_NOFOLDER_TO_DROP, ""},
    TOVLangKey{LK_FOLDERS_ADDED, "%d"},
    TOVLangKey{LK_SETFONT_ADDED, "%d%s"},
    TOVLangKey{LK_QUE_REMOVE_SETFONT, ""},
    TOVLangKey{LK_SETFONT_REMOVED, "%d"},
    TOVLangKey{LK_OVSTR_SELINFO1, "%d%s"},
    TOVLangKey{LK_OVSTR_SELINFO2, "%d%s"},
    TOVLangKey{LK_OVSTR_FONTS, ""},
    TOVLangKey{LK_NO_SELECTED, ""},
    TOVLangKey{LK_OVSTR_TITLE_FIND, ""},
    TOVLangKey{LK_OVSTR_MSG_FIND, ""},
    TOVLangKey{LK_OVSTR_MSG_FIND_FAILED, ""},
    TOVLangKey{LK_OVSTR_MSG_COPYTOCLIPBOARD, ""},
    TOVLangKey{LK_NO_LOG_FOUND, ""},
    TOVLangKey{LK_OVSTR_APPLY_LANG, ""},
    TOVLangKey{LK_FONT_CACHE_CLEARED, ""},
    TOVLangKey{LK_LOCALE, ""},
    TOVLangKey{LK_DIRECTION, ""},
    TOVLangKey{LK_OVSTR_MSG_CANNOT_DRAW, "%s"},
    TOVLangKey{LK_TITLE_EDITTAGS, ""},
    TOVLangKey{LK_MSG_EDITTAGS1, "%s"},
    TOVLangKey{LK_MSG_EDITTAGS2, "%d"},
    TOVLangKey{LK_TITLE_INSTALLING, ""},
    TOVLangKey{LK_INSTALL_DONE, "%d"},
    TOVLangKey{LK_NOFONT_TO_INSTALL, ""},
    TOVLangKey{LK_TITLE_UNINSTALLING, ""},
    TOVLangKey{LK_UNINSTALL_DONE, "%d"},
    TOVLangKey{LK_NOFONT_TO_UNINSTALL, ""},
    TOVLangKey{LK_CAPTION_CANCEL, ""},
    TOVLangKey{LK_OVSTR_MSG_INVALIDPATH, ""},
    TOVLangKey{LK_OVSTR_COPYING, ""},
    TOVLangKey{LK_OVSTR_MOVING, ""},
    TOVLangKey{LK_OVSTR_DELETING, ""},
    TOVLangKey{LK_COPY_DONE, "%d"},
    TOVLangKey{LK_MOVE_DONE, "%d"},
    TOVLangKey{LK_DELETE_DONE, "%d"},
    TOVLangKey{LK_ERROR_OCCURRED, ""},
    TOVLangKey{LK_NO_FILETOPROCESS, ""},
    TOVLangKey{LK_RENAME_DONE, "%d"},
    TOVLangKey{LK_OVSTR_MSG_RENAME_INSTALLED, "%s"},
    TOVLangKey{LK_OVSTR_MSG_ALREADY_EXISTS, "%s"},
    TOVLangKey{LK_OVSTR_MSG_RENAME_FAILED, "%s%d"},
    TOVLangKey{LK_RENAME_MORE_FAILED, "%d"},
    TOVLangKey{LK_OVSTR_TITLE_ERROR, ""},
    TOVLangKey{LK_OVSTR_MSG_EDIT_NAME, "%s"},
    TOVLangKey{LK_OVSTR_TITLE_EDIT_NAME, ""},
    TOVLangKey{LK_OVSTR_MSG_INVALID_FILENAME, ""},
    TOVLangKey{LK_OVSTR_MSG_FD_NOFILETOCOMPARE, ""},
    TOVLangKey{LK_OVSTR_BTN_FIND, ""},
    TOVLangKey{LK_OVSTR_BTN_STOP, ""},
    TOVLangKey{LK_OVSTR_DLG_FOUNDRESULT, "%d"},
    TOVLangKey{LK_OVSTR_MSG_FD_NOTHING_FOUND, ""},
    TOVLangKey{LK_OVSTR_MSG_DELWARNING1, "%s"},
    TOVLangKey{LK_OVSTR_MSG_DELWARNING2, ""},
    TOVLangKey{LK_OVSTR_DLG_FAMILYNAME, "%s"},
    TOVLangKey{LK_OVSTR_DLG_SUBFAMILYNAME, "%s"},
    TOVLangKey{LK_OVSTR_DLG_VERSION, "%s"},
    TOVLangKey{LK_OVSTR_DLG_COPYRIGHT, ""},
    TOVLangKey{LK_OVSTR_DLG_TRADEMARK, ""},
    TOVLangKey{LK_OVSTR_DLG_PSNAME, "%s"},
    TOVLangKey{LK_OVSTR_DLG_FILENAME, "%s"},
    TOVLangKey{LK_OVSTR_DLG_FILELOCATION, "%s"},
    TOVLangKey{LK_OVSTR_DLG_FILESIZE, "%s"},
    TOVLangKey{LK_DLG_COLOR_DRAWN, "%s"},
    TOVLangKey{LK_DLG_COLOR_OUTLINES, "%s"},
    TOVLangKey{LK_DLG_COLOR_NOT_DRAWN, "%s"},
    TOVLangKey{LK_OVSTR_DLG_AXES, ""},
    TOVLangKey{LK_OVSTR_DLG_INSTANCES, ""},
    TOVLangKey{LK_OVSTR_DLG_AXISTAG, ""},
    TOVLangKey{LK_OVSTR_DLG_AXISNAME, ""},
    TOVLangKey{LK_OVSTR_DLG_AXISMIN, ""},
    TOVLangKey{LK_OVSTR_DLG_AXISDEFAULT, ""},
    TOVLangKey{LK_OVSTR_DLG_AXISMAX, ""},
    TOVLangKey{LK_OVSTR_DLG_INSTANCENAME, ""},
    TOVLangKey{LK_OVSTR_CHARMAP, ""},
    TOVLangKey{LK_FONTLIST_BY_ORVELFONT, ""},
    TOVLangKey{LK_PRINT_FONTSIZE, "%d"},
    TOVLangKey{LK_OVSTR_TOTALPAGE, "%d"},
    TOVLangKey{LK_OVSTR_INVALID_PRINTRANGE, ""},
    TOVLangKey{LK_OVSTR_MSG_LOG_NOT_SAVED, "%s"},
    TOVLangKey{LK_OVSTR_MSG_PROTECTED_UNREADABLE, "%s"},
    TOVLangKey{LK_OVSTR_SAVE_FAILED, "%s%s"},
    TOVLangKey{LK_OVSTR_TAGS_UNREADABLE, "%s"},
    TOVLangKey{LK_SKIN_LOAD_FAILED, "%s"},
    TOVLangKey{LK_SKIN_ELEMENTS_FAILED, "%s"},
    TOVLangKey{LK_SKIN_MORE_FAULTS, "%d"},
    TOVLangKey{LK_SKIN_AT_LINE, "%s%d%s"},
    TOVLangKey{LK_SKIN_IN_FILE, "%s%s"},
    TOVLangKey{LK_SKIN_CANNOT_READ, "%s"},
    TOVLangKey{LK_SKIN_NOT_XML, "%s"},
    TOVLangKey{LK_SKIN_NO_ELEMENTS, ""},
    TOVLangKey{LK_SKIN_NO_NAME, ""},
    TOVLangKey{LK_SKIN_NO_SRC, "%s"},
    TOVLangKey{LK_SKIN_BAD_COLOR, "%s%s%s"},
    TOVLangKey{LK_SKIN_DARK_OUTSIDE, "%s"},
    TOVLangKey{LK_SKIN_BAD_NUMBER, "%s%s%s%d%d"},
    TOVLangKey{LK_SKIN_BAD_BOOLEAN, "%s%s%s"},
    TOVLangKey{LK_SKIN_OUTSIDE, "%s%s"},
    TOVLangKey{LK_SKIN_NO_PICTURE, "%s%s"},
    TOVLangKey{LK_SKIN_BAD_PICTURE, "%s%s%s"},
    TOVLangKey{LK_SKIN_PICTURE_TOO_LARGE, "%s%s%d%d%d"},
    TOVLangKey{LK_SKIN_STRIP_TOO_SHORT, "%s%s%d%d"},
    TOVLangKey{LK_SKIN_TOO_MUCH_MEMORY, "%d%d"},
    TOVLangKey{LK_EMAIL_TO, "%s"},
    TOVLangKey{LK_OVSTR_MSG_FILE_EXISTS, "%s%s"},
    TOVLangKey{LK_OVSTR_FILE_EXISTING, "%s%s"},
    TOVLangKey{LK_OVSTR_FILE_INCOMING, "%s%s"},
    TOVLangKey{LK_OVSTR_MSG_COPY_FAILED, "%s%s"},
    TOVLangKey{LK_OVSTR_MSG_MOVE_FAILED, "%s%s"},
    TOVLangKey{LK_OVSTR_MSG_DELETE_FAILED, "%s%s"},
    TOVLangKey{LK_OVSTR_MSG_NO_TRASH, "%s"},
    TOVLangKey{LK_OVSTR_MSG_DELETE_FOR_GOOD1, "%s"},
    TOVLangKey{LK_OVSTR_MSG_DELETE_FOR_GOOD2, "%d"},
    TOVLangKey{LK_OVSTR_FD_HEADERINFO, "%s%s"},
    TOVLangKey{LK_OVSTR_FD_UNREADABLE, "%d"},
    TOVLangKey{LK_OVSTR_MSG_FD_PROTECTED_UNREADABLE, "%s"},
    // Installing fonts from the main window.
    TOVLangKey{LK_OVSTR_MSG_TAGS_NOT_SAVED, "%s"},
    // Library commands and tags.
    TOVLangKey{LK_OVSTR_NAME_NOT_USABLE, "%d"},
    TOVLangKey{LK_OVSTR_FOLDER_NOT_STORABLE, ""},
    TOVLangKey{LK_OVSTR_LIBRARY_NOT_SAVED, "%s"},
    TOVLangKey{LK_CHARMAP_ALL, ""},
    TOVLangKey{LK_CHARMAP_KEYBOARDKEY, "%s"},
    TOVLangKey{LK_CHARMAP_CHARCODE, "%d%d"},
    TOVLangKey{LK_PRINT_PAGEOF, "%d%d"},
    TOVLangKey{LK_PRINT_CREDIT, ""},
    TOVLangKey{LK_PRINT_NOPAGE, ""},
    TOVLangKey{LK_PRINT_FAILED, "%s"},
    TOVLangKey{LK_PRINT_TOPDF, ""},
    TOVLangKey{LK_PICTURE_NOT_SAVED, "%s%s"},
    TOVLangKey{LK_PICTURE_TOO_LARGE, "%d%d"},
    TOVLangKey{LK_FONT_CANNOT_OPEN, "%s%s"},
    TOVLangKey{LK_NO_SYSTEM_CHARMAP, ""},
    TOVLangKey{LK_GLYPHDROP_NOT_STARTED, "%s%s"},
    TOVLangKey{LK_GLYPHDROP_NO_BLOCK, ""},
    TOVLangKey{LK_GLYPHDROP_JOB_TOO_LARGE, ""},
    TOVLangKey{LK_OVSTR_MSG_DELWARNING3, "%d"},
    TOVLangKey{LK_DESKTOP_NOT_OPENED, "%s"},
    TOVLangKey{LK_BTN_COPY, ""},
    TOVLangKey{LK_INSTALL_DONE_ONE, "%d"},
    TOVLangKey{LK_UNINSTALL_DONE_ONE, "%d"},
    TOVLangKey{LK_COPY_DONE_ONE, "%d"},
    TOVLangKey{LK_MOVE_DONE_ONE, "%d"},
    TOVLangKey{LK_DELETE_DONE_ONE, "%d"},
    TOVLangKey{LK_RENAME_DONE_ONE, "%d"},
    TOVLangKey{LK_SETFONT_ADDED_ONE, "%d%s"},
    TOVLangKey{LK_SETFONT_REMOVED_ONE, "%d"},
    TOVLangKey{LK_OVSTR_FONTS_ONE, ""},
    TOVLangKey{LK_FONT_FILES_INCOMPLETE, ""},
    TOVLangKey{LK_PICTURE_NO_FORMAT, "%s"},
    TOVLangKey{LK_PICTURE_EMPTY, ""},
    TOVLangKey{LK_PICTURE_GIF_TOO_LARGE, ""},
    TOVLangKey{LK_PICTURE_NO_MEMORY, ""},
    TOVLangKey{LK_PICTURE_GIF_FAILED, "%s"},
    TOVLangKey{LK_PRINT_NOT_STARTED, ""},
    TOVLangKey{LK_PRINT_NOT_TAKEN, ""},
    TOVLangKey{LK_PRINT_USE_PRINTER, ""},
    TOVLangKey{LK_FACE_CANNOT_OPEN, ""},
    TOVLangKey{LK_FACE_TOO_LARGE, ""},
    TOVLangKey{LK_FACE_TOO_SHORT, ""},
    TOVLangKey{LK_FACE_CANNOT_READ, ""},
    TOVLangKey{LK_FACE_CUT_OFF, ""},
    TOVLangKey{LK_FACE_NO_TABLES, ""},
    TOVLangKey{LK_FACE_TABLES_TOO_LARGE, ""},
    TOVLangKey{LK_FACE_OUTSIDE_FILE, ""},
    TOVLangKey{LK_FACE_NO_FAMILY, ""},
    TOVLangKey{LK_FACE_NOT_A_FONT, ""},
    TOVLangKey{LK_FACE_NOT_TAKEN, ""},
    TOVLangKey{LK_FACE_OTHER_NAME, "%s"},
    TOVLangKey{LK_CHARMAP_EDIT_OTHER_FONT, "%s"},
    TOVLangKey{LK_TYPE1_BOLD, ""},
    TOVLangKey{LK_TYPE1_ITALIC, ""},
    TOVLangKey{LK_PICTURE_FILTER_ALL, "%s"},
    // The registered OpenType features and variation axes, as the interface names them:
    // "FEATURE_" and the tag in capitals (ui/featurenames.h), the numbered stylistic sets
    // and character variants by one key each; "AXIS_" and the tag.
    TOVLangKey{"FEATURE_AALT", ""},
    TOVLangKey{"FEATURE_ABVF", ""},
    TOVLangKey{"FEATURE_ABVM", ""},
    TOVLangKey{"FEATURE_ABVS", ""},
    TOVLangKey{"FEATURE_AFRC", ""},
    TOVLangKey{"FEATURE_AKHN", ""},
    TOVLangKey{"FEATURE_APKN", ""},
    TOVLangKey{"FEATURE_BLWF", ""},
    TOVLangKey{"FEATURE_BLWM", ""},
    TOVLangKey{"FEATURE_BLWS", ""},
    TOVLangKey{"FEATURE_C2PC", ""},
    TOVLangKey{"FEATURE_C2SC", ""},
    TOVLangKey{"FEATURE_CALT", ""},
    TOVLangKey{"FEATURE_CASE", ""},
    TOVLangKey{"FEATURE_CCMP", ""},
    TOVLangKey{"FEATURE_CFAR", ""},
    TOVLangKey{"FEATURE_CHWS", ""},
    TOVLangKey{"FEATURE_CJCT", ""},
    TOVLangKey{"FEATURE_CLIG", ""},
    TOVLangKey{"FEATURE_CPCT", ""},
    TOVLangKey{"FEATURE_CPSP", ""},
    TOVLangKey{"FEATURE_CSWH", ""},
    TOVLangKey{"FEATURE_CURS", ""},
    TOVLangKey{"FEATURE_DIST", ""},
    TOVLangKey{"FEATURE_DLIG", ""},
    TOVLangKey{"FEATURE_DNOM", ""},
    TOVLangKey{"FEATURE_DTLS", ""},
    TOVLangKey{"FEATURE_EXPT", ""},
    TOVLangKey{"FEATURE_FALT", ""},
    TOVLangKey{"FEATURE_FIN2", ""},
    TOVLangKey{"FEATURE_FIN3", ""},
    TOVLangKey{"FEATURE_FINA", ""},
    TOVLangKey{"FEATURE_FLAC", ""},
    TOVLangKey{"FEATURE_FRAC", ""},
    TOVLangKey{"FEATURE_FWID", ""},
    TOVLangKey{"FEATURE_HALF", ""},
    TOVLangKey{"FEATURE_HALN", ""},
    TOVLangKey{"FEATURE_HALT", ""},
    TOVLangKey{"FEATURE_HIST", ""},
    TOVLangKey{"FEATURE_HKNA", ""},
    TOVLangKey{"FEATURE_HLIG", ""},
    TOVLangKey{"FEATURE_HNGL", ""},
    TOVLangKey{"FEATURE_HOJO", ""},
    TOVLangKey{"FEATURE_HWID", ""},
    TOVLangKey{"FEATURE_INIT", ""},
    TOVLangKey{"FEATURE_ISOL", ""},
    TOVLangKey{"FEATURE_ITAL", ""},
    TOVLangKey{"FEATURE_JALT", ""},
    TOVLangKey{"FEATURE_JP04", ""},
    TOVLangKey{"FEATURE_JP78", ""},
    TOVLangKey{"FEATURE_JP83", ""},
    TOVLangKey{"FEATURE_JP90", ""},
    TOVLangKey{"FEATURE_KERN", ""},
    TOVLangKey{"FEATURE_LFBD", ""},
    TOVLangKey{"FEATURE_LIGA", ""},
    TOVLangKey{"FEATURE_LJMO", ""},
    TOVLangKey{"FEATURE_LNUM", ""},
    TOVLangKey{"FEATURE_LOCL", ""},
    TOVLangKey{"FEATURE_LTRA", ""},
    TOVLangKey{"FEATURE_LTRM", ""},
    TOVLangKey{"FEATURE_MARK", ""},
    TOVLangKey{"FEATURE_MED2", ""},
    TOVLangKey{"FEATURE_MEDI", ""},
    TOVLangKey{"FEATURE_MGRK", ""},
    TOVLangKey{"FEATURE_MKMK", ""},
    TOVLangKey{"FEATURE_MSET", ""},
    TOVLangKey{"FEATURE_NALT", ""},
    TOVLangKey{"FEATURE_NLCK", ""},
    TOVLangKey{"FEATURE_NUKT", ""},
    TOVLangKey{"FEATURE_NUMR", ""},
    TOVLangKey{"FEATURE_ONUM", ""},
    TOVLangKey{"FEATURE_OPBD", ""},
    TOVLangKey{"FEATURE_ORDN", ""},
    TOVLangKey{"FEATURE_ORNM", ""},
    TOVLangKey{"FEATURE_PALT", ""},
    TOVLangKey{"FEATURE_PCAP", ""},
    TOVLangKey{"FEATURE_PKNA", ""},
    TOVLangKey{"FEATURE_PNUM", ""},
    TOVLangKey{"FEATURE_PREF", ""},
    TOVLangKey{"FEATURE_PRES", ""},
    TOVLangKey{"FEATURE_PSTF", ""},
    TOVLangKey{"FEATURE_PSTS", ""},
    TOVLangKey{"FEATURE_PWID", ""},
    TOVLangKey{"FEATURE_QWID", ""},
    TOVLangKey{"FEATURE_RAND", ""},
    TOVLangKey{"FEATURE_RCLT", ""},
    TOVLangKey{"FEATURE_RKRF", ""},
    TOVLangKey{"FEATURE_RLIG", ""},
    TOVLangKey{"FEATURE_RPHF", ""},
    TOVLangKey{"FEATURE_RTBD", ""},
    TOVLangKey{"FEATURE_RTLA", ""},
    TOVLangKey{"FEATURE_RTLM", ""},
    TOVLangKey{"FEATURE_RUBY", ""},
    TOVLangKey{"FEATURE_RVRN", ""},
    TOVLangKey{"FEATURE_SALT", ""},
    TOVLangKey{"FEATURE_SINF", ""},
    TOVLangKey{"FEATURE_SIZE", ""},
    TOVLangKey{"FEATURE_SMCP", ""},
    TOVLangKey{"FEATURE_SMPL", ""},
    TOVLangKey{"FEATURE_SSTY", ""},
    TOVLangKey{"FEATURE_STCH", ""},
    TOVLangKey{"FEATURE_SUBS", ""},
    TOVLangKey{"FEATURE_SUPS", ""},
    TOVLangKey{"FEATURE_SWSH", ""},
    TOVLangKey{"FEATURE_TITL", ""},
    TOVLangKey{"FEATURE_TJMO", ""},
    TOVLangKey{"FEATURE_TNAM", ""},
    TOVLangKey{"FEATURE_TNUM", ""},
    TOVLangKey{"FEATURE_TRAD", ""},
    TOVLangKey{"FEATURE_TWID", ""},
    TOVLangKey{"FEATURE_UNIC", ""},
    TOVLangKey{"FEATURE_VALT", ""},
    TOVLangKey{"FEATURE_VAPK", ""},
    TOVLangKey{"FEATURE_VATU", ""},
    TOVLangKey{"FEATURE_VCHW", ""},
    TOVLangKey{"FEATURE_VERT", ""},
    TOVLangKey{"FEATURE_VHAL", ""},
    TOVLangKey{"FEATURE_VJMO", ""},
    TOVLangKey{"FEATURE_VKNA", ""},
    TOVLangKey{"FEATURE_VKRN", ""},
    TOVLangKey{"FEATURE_VPAL", ""},
    TOVLangKey{"FEATURE_VRT2", ""},
    TOVLangKey{"FEATURE_VRTR", ""},
    TOVLangKey{"FEATURE_ZERO", ""},
    TOVLangKey{"FEATURE_SS", "%d"},
    TOVLangKey{"FEATURE_CV", "%d"},
    TOVLangKey{"AXIS_WGHT", ""},
    TOVLangKey{"AXIS_WDTH", ""},
    TOVLangKey{"AXIS_SLNT", ""},
    TOVLangKey{"AXIS_ITAL", ""},
    TOVLangKey{"AXIS_OPSZ", ""},
    TOVLangKey{LK_A11Y_FONT_LIST, ""},
    TOVLangKey{LK_A11Y_LIBRARY, ""},
    TOVLangKey{LK_A11Y_ABOUT, ""},
};

// Section names of the windows that can be translated (TOVLangManager::TranslateForm).
inline constexpr char LF_formMain[] = "formMain";
inline constexpr char LF_formDelWarning[] = "formDelWarning";
inline constexpr char LF_formUninstall[] = "formUninstall";
inline constexpr char LF_formScanning[] = "formScanning";
inline constexpr char LF_formErrorFiles[] = "formErrorFiles";
inline constexpr char LF_formCharMap[] = "formCharMap";
inline constexpr char LF_formPrint[] = "formPrint";
inline constexpr char LF_formInstall[] = "formInstall";
inline constexpr char LF_formProperties[] = "formProperties";
inline constexpr char LF_formFindDuplicate[] = "formFindDuplicate";
inline constexpr char LF_formRename[] = "formRename";
inline constexpr char LF_formExportAsImage[] = "formExportAsImage";
inline constexpr char LF_formGetText[] = "formGetText";
inline constexpr char LF_formFileQuestion[] = "formFileQuestion";
inline constexpr char LF_formFileProgress[] = "formFileProgress";

inline constexpr std::array OVLangFormNames = {
    LF_formMain,       LF_formDelWarning,    LF_formUninstall,    LF_formScanning,
    LF_formErrorFiles, LF_formCharMap,       LF_formPrint,        LF_formInstall,
    LF_formProperties, LF_formFindDuplicate, LF_formRename,       LF_formExportAsImage,
    LF_formGetText,    LF_formFileQuestion,  LF_formFileProgress,
};
