#pragma once
// A throw-away user for installer tests: HOME and XDG folders, a fonts folder and a
// fontconfig configuration that reads only that folder and caches inside the sandbox.

#include "support/testdir.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QStringList>

class TSandbox {
public:
    TSandbox();

    QString Home;
    QString Data;  // XDG_DATA_HOME
    QString Fonts; // the fonts folder glyphdrop installs into: Data/fonts
    QString FontCache;
    QString FontsConf;
    QString Sources; // where test fonts come from

    QString Path(const QString &Relative) const { return FDir.Path(Relative); }
    QString MakeDir(const QString &Relative) const { return FDir.MakeDir(Relative); }
    QString Copy(const QString &Source, const QString &Relative) const {
        return FDir.Copy(Source, Relative);
    }
    QString Write(const QString &Relative, const QByteArray &Bytes) const {
        return FDir.Write(Relative, Bytes);
    }

    QProcessEnvironment Environment() const;
    // Makes this process use the sandbox (before anything reads the variables).
    void Apply() const;

    // Files fontconfig lists under the sandbox configuration.
    QStringList FcList() const;
    // True when fontconfig's cache of the fonts folder was written after the folder's
    // last change.
    bool CacheIsFresh() const;

private:
    TTestDir FDir;
};
