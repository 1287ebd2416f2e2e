#pragma once
// The texts of freshpoll's window. They come from "lang/<language>.uclang" beside the
// program, else "lang/English.uclang": lines of a decimal number, "=" and the text, in
// UTF-8 or UTF-16 chosen by a byte-order mark (UTF-8 without one). In a text "\n" (either
// letter case) is a line break; there is no other escape.
//
//   100   the message when no newer release exists and the user asked to be told
//   102   the window's message; "%s" receives the new version; may use the label's markup
//   108   the caption of the cancel button

#include <QHash>
#include <QString>

inline constexpr int UT_NO_UPDATE = 100;
inline constexpr int UT_NEW_VERSION = 102;
inline constexpr int UT_CANCEL = 108;

class TOVUpdaterLanguage {
public:
    // Reads the language Name from Folder's "lang"; an empty or unusable name, or a
    // missing file, falls back to English; with neither file every text is empty.
    void Load(const QString &Folder, const QString &Name);
    // The text of Number, empty when the file has none. A number given twice: the first.
    QString Text(int Number) const;

private:
    QHash<QString, QString> FTexts;
};
