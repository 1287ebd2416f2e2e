#pragma once
// Things that may stand where the program expects one of its data files, each of which
// must be refused at once rather than read: a FIFO (opening it for reading waits for a
// writer), a link to /dev/zero (reading it never ends), a regular file larger than any
// data file (sparse, so it costs no disk) and a folder.
//
//     QTest::newRow("fifo") << THostileFile::hfFifo;
//     ...
//     QVERIFY(OVPlaceHostileFile(Kind, Path));
//     expect EOVFileError whose Message contains OVHostileFileMessage(Kind)

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QString>

#include <sys/stat.h>

enum class THostileFile { hfFifo, hfDevZeroLink, hfOversize, hfFolder };
Q_DECLARE_METATYPE(THostileFile)

// Replaces whatever is at Path by Kind; false when it cannot be made here.
inline bool OVPlaceHostileFile(THostileFile Kind, const QString &Path) {
    QFile::remove(Path);
    switch (Kind) {
    case THostileFile::hfFifo:
        return ::mkfifo(QFile::encodeName(Path).constData(), 0644) == 0;
    case THostileFile::hfDevZeroLink:
        return QFile::link(QStringLiteral("/dev/zero"), Path);
    case THostileFile::hfOversize: {
        QFile file(Path);
        return file.open(QIODevice::WriteOnly) && file.resize(33 * 1024 * 1024);
    }
    case THostileFile::hfFolder:
        return QDir().mkpath(Path);
    }
    return false;
}

// What the refusal says about it.
inline QString OVHostileFileMessage(THostileFile Kind) {
    return Kind == THostileFile::hfOversize ? QStringLiteral("larger than 32 MB")
                                            : QStringLiteral("Not a regular file");
}
