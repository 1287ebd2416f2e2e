#pragma once
// TOVLanguageSamples: the sample sentences of languages (data/samples/languages.txt), and
// which sample the preview draws: the user's own text where one was typed, else a sentence
// of each language chosen, else the program's default.
//
// A language without a sentence of its own takes that of its script (the script ICU gives
// as the language's most likely one: Latin for Hungarian, Hangul for Korean), so that every
// language of a script shows letters of it.

#include <QHash>
#include <QString>
#include <QStringList>

class TOVLanguageSamples {
public:
    // The file beside the program's other data: samples/languages.txt.
    static QString FileIn(const QString &DataFolder);

    // Reads a file of "TAG=TEXT" lines (UTF-8, "\n" in TEXT a line break, lines starting
    // with ";" comments); a tag given twice keeps its first text. False, with nothing
    // read, when the file cannot be read.
    bool Load(const QString &FileName);
    bool IsEmpty() const { return FTexts.isEmpty(); }
    // The tags with a sentence of their own: languages and scripts.
    QStringList Tags() const;
    // The text given for a tag as it is ("hu", "Latn"); empty for none.
    QString Text(const QString &Tag) const { return FTexts.value(Tag); }

    // The sentence of one language (fontconfig's tag, any letter case): its own, else its
    // script's; empty when there is neither.
    QString ForLanguage(const QString &Tag) const;
    // One line per language chosen, in order, a sentence its neighbour gave already
    // left out; empty without any.
    QString ForLanguages(const QStringList &Tags) const;

    // The text to preview: Typed where the user typed one, else ForLanguages(Languages)
    // where that gives a sentence, else Fallback.
    QString Choose(const QString &Typed, const QStringList &Languages,
                   const QString &Fallback) const;

private:
    QHash<QString, QString> FTexts;
};
