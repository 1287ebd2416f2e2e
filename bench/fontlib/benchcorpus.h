#pragma once
// The font files the benchmarks read: every sfnt font under a folder tree, or a
// generated folder of fixture fonts with realistic naming and character-map tables.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class TBenchCorpus {
public:
    QString Label;
    QStringList Files;                   // as the font list is given them
    std::vector<QByteArray> NativeFiles; // the same, encoded for the C libraries
    std::vector<int> FileFaces;          // faces per file (members of a collection)
    int Faces = 0;                       // faces in all files

    // The .ttf, .otf and .ttc files under Root (any case), each real file once.
    static TBenchCorpus FromTree(const QString &Label, const QString &Root);
    // Count fixture fonts written to a new temporary folder that lives as long as the corpus.
    static TBenchCorpus Fixtures(const QString &Label, int Count);

    // Reads every file once so that the measured runs find them in the page cache.
    void WarmPageCache() const;
    bool IsEmpty() const { return Files.isEmpty(); }

private:
    void SetFiles(const QStringList &Names);

    std::shared_ptr<QTemporaryDir> FDir;
};
