#pragma once
// Fonts taken out of use while their files stay in a fonts folder.
//
// A font is installed when its file lies in a fonts folder that fontconfig reads. To
// uninstall it and leave the file where it is, this program lists the file in a
// fontconfig configuration file of its own, whose <rejectfont> globs make fontconfig
// leave it out: "90-orvelfont-rejected.conf" in the user's
// $XDG_CONFIG_HOME/fontconfig/conf.d (~/.config/...) for the user's fonts folder, in
// /etc/fonts/conf.d for the system-wide one. Installing the file again takes it off.

#include <QString>
#include <QStringList>

class TOVRejectedFonts {
public:
    static QString UserFile();
    static QString SystemFile();
    // The list for fonts lying in FontsFolder: the system-wide one for the system fonts
    // folder, else the user's.
    static QString FileFor(const QString &FontsFolder);

    // Reads the list in File; a file that does not exist is an empty list. False when
    // the file cannot be read or is not a well-formed configuration: it is then left
    // alone, and nothing can be added or taken off.
    bool Load(const QString &File);
    bool IsLoaded() const { return FLoaded; }
    QStringList Paths() const { return FPaths; }
    bool Contains(const QString &Path) const { return FPaths.contains(Path); }

    // Put paths on the list or take them off, and write the file at once, whole or not
    // at all (a list that becomes empty removes the file). False, list and file as they
    // were, when the file could not be written.
    bool Add(const QStringList &Paths);
    bool Remove(const QStringList &Paths);

    // Whether Path can stand in the list: an absolute path without "*" and "?", which
    // fontconfig's globs give a meaning nothing escapes, and without control characters,
    // which XML cannot hold.
    static bool CanList(const QString &Path);

private:
    bool Save(const QStringList &Paths);

    QString FFile;
    QStringList FPaths;
    bool FLoaded = false;
};
