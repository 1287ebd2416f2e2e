#include "platform/rejectedfonts.h"

#include "platform/fontsfolder.h"
#include "platform/safefolder.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cerrno>

namespace {

const QString ListName = QStringLiteral("90-orvelfont-rejected.conf");

// Far beyond any list of fonts a user takes out of use; a larger file is not ours.
constexpr qsizetype MaxListSize = 8 * 1024 * 1024;

bool OpenFolderOf(const QString &File, TOVSafeFolder &Folder, TOVMake Make) {
    return Folder.Open(QFileInfo(File).path(), TOVLinks::lkRefuseLast, Make);
}

QByteArray Document(const QStringList &Paths) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">"));
    xml.writeComment(QStringLiteral(" Written by OrvelFont: fonts uninstalled while their files "
                                    "stay in a fonts folder. "));
    xml.writeStartElement(QStringLiteral("fontconfig"));
    xml.writeStartElement(QStringLiteral("selectfont"));
    xml.writeStartElement(QStringLiteral("rejectfont"));
    for (const QString &path : Paths)
        xml.writeTextElement(QStringLiteral("glob"), path);
    xml.writeEndDocument();
    return bytes;
}

} // namespace

QString TOVRejectedFonts::UserFile() {
    // Where fontconfig's own "xdg" prefix looks.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString base =
        QDir::isAbsolutePath(config) ? config : QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/fontconfig/conf.d/") + ListName);
}

QString TOVRejectedFonts::SystemFile() {
    return QStringLiteral("/etc/fonts/conf.d/") + ListName;
}

QString TOVRejectedFonts::FileFor(const QString &FontsFolder) {
    return QDir::cleanPath(FontsFolder) == OVSystemFontsFolder() ? SystemFile() : UserFile();
}

bool TOVRejectedFonts::CanList(const QString &Path) {
    if (!QDir::isAbsolutePath(Path))
        return false;
    for (const QChar c : Path) {
        if (c == u'*' || c == u'?' || c.unicode() < 0x20 || c.unicode() == 0x7F ||
            c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            return false;
    }
    return Path.isValidUtf16();
}

bool TOVRejectedFonts::Load(const QString &File) {
    FFile = File;
    FPaths.clear();
    FLoaded = false;
    TOVSafeFolder folder;
    const QString name = QFileInfo(File).fileName();
    if (!OpenFolderOf(File, folder, TOVMake::mkNothing)) {
        // Without its folder there is no list yet; a folder that is there but cannot be
        // opened may hold one.
        FLoaded = folder.LastError() == ENOENT;
        return FLoaded;
    }
    if (folder.Kind(name) == TOVEntryKind::ekNone) {
        FLoaded = true;
        return true;
    }
    const std::optional<QByteArray> bytes = folder.ReadFile(name, MaxListSize);
    if (!bytes)
        return false;
    QXmlStreamReader xml(*bytes);
    int inReject = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"rejectfont")
            ++inReject;
        else if (xml.isEndElement() && xml.name() == u"rejectfont")
            --inReject;
        else if (inReject > 0 && xml.isStartElement() && xml.name() == u"glob") {
            const QString path = xml.readElementText();
            if (!FPaths.contains(path))
                FPaths << path;
        }
    }
    if (xml.hasError()) {
        FPaths.clear();
        return false;
    }
    FLoaded = true;
    return true;
}

bool TOVRejectedFonts::Add(const QStringList &Paths) {
    QStringList paths = FPaths;
    for (const QString &path : Paths) {
        if (!CanList(path))
            return false;
        if (!paths.contains(path))
            paths << path;
    }
    return Save(paths);
}

bool TOVRejectedFonts::Remove(const QStringList &Paths) {
    QStringList paths = FPaths;
    for (const QString &path : Paths)
        paths.removeAll(path);
    return Save(paths);
}

bool TOVRejectedFonts::Save(const QStringList &Paths) {
    if (!FLoaded)
        return false;
    if (Paths == FPaths)
        return true;
    const QString name = QFileInfo(FFile).fileName();
    TOVSafeFolder folder;
    bool written = false;
    if (Paths.isEmpty())
        written = OpenFolderOf(FFile, folder, TOVMake::mkNothing) && folder.Remove(name);
    else
        written = OpenFolderOf(FFile, folder, TOVMake::mkAll) &&
                  folder.ReplaceFile(name, Document(Paths));
    if (written)
        FPaths = Paths;
    return written;
}
