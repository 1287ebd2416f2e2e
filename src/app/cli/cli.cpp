#include "app/cli/cli.h"

#include "app/cli/duplicatescommand.h"
#include "app/cli/jsonwriter.h"
#include "app/cli/printcommand.h"
#include "app/cli/rendercommand.h"

#include "fontlib/common.h"
#include "fontlib/ovcachedreadahead.h"
#include "fontlib/ovfontlist.h"
#include "fontlib/parallel.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

void WriteRecord(TJsonWriter &J, const QString &File, TOVFontInfo &R) {
    J.BeginObject();
    J.Field("file", File);
    J.Field("format", FontFileFormatName(R.Format()));
    J.Field("offset", qint64(R.Offset()));
    J.Field("collectionIndex", qint64(R.CollectionIndex()));
    J.Field("fileSize", qint64(R.FileSize()));
    J.Field("name", R.GetName());
    J.Field("engName", R.GetEngName());
    J.Key("names");
    J.BeginArray();
    for (int i = 0; i < R.NamesCount(); ++i) {
        const TTTFNameInfo &g = R.GetNames(i);
        J.BeginObject();
        J.Field("platformID", qint64(g.PlatformID));
        J.Field("encodingID", qint64(g.EncodingID));
        J.Field("languageID", qint64(g.LanguageID));
        J.Field("notice", g.Notice);
        J.Field("familyName", g.FamilyName);
        J.Field("subfamilyName", g.SubfamilyName);
        J.Field("uniqueID", g.UniqueID);
        J.Field("fullName", g.FullName);
        J.Field("version", g.Version);
        J.Field("postScriptName", g.PostScriptName);
        J.Field("trademark", g.Trademark);
        J.EndObject();
    }
    J.EndArray();
    J.Key("encodings");
    J.BeginArray();
    const int pairs = R.Format() == TFontFileFormat::ffType1 ? 0 : R.GetEncodingsCount();
    for (int i = 0; i < pairs; ++i) {
        const TTTFEncodingInfo &e = R.GetEncodings(i);
        J.BeginArray();
        J.Value(qint64(e.PlatformID));
        J.Value(qint64(e.EncodingID));
        J.EndArray();
    }
    J.EndArray();
    J.Key("type1");
    if (const TAdobeType1Info *t = R.Type1Info()) {
        J.BeginObject();
        J.Field("notice", t->Notice);
        J.Field("italic", t->Italic);
        J.Field("bold", t->Bold);
        J.Field("pfbFileName", t->PfbFileName);
        J.Field("pfbFileSize", qint64(t->PfbFileSize));
        J.EndObject();
    } else {
        J.Null();
    }
    J.EndObject();
}

void WriteError(TJsonWriter &J, const QString &File, const EOVFontError &E) {
    J.BeginObject();
    J.Field("file", File);
    J.Key("error");
    J.BeginObject();
    J.Field("code", qint64(E.ErrorCode));
    J.Field("message", E.Message);
    J.EndObject();
    J.EndObject();
}

QString Absolute(const QString &Path) {
    return QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
}

int RunInfo(const QStringList &Files, QTextStream &Out) {
    TOVFontList list;
    list.SetSortType(TOVFontSortType::fstNone);
    TJsonWriter json(Out);
    bool failed = false;
    json.BeginArray();
    for (const QString &arg : Files) {
        const QString file = Absolute(arg);
        const int before = list.Count();
        try {
            list.Add(file);
        } catch (const EOVFontError &e) {
            for (int i = before; i < list.Count(); ++i)
                WriteRecord(json, file, *list[i]);
            WriteError(json, file, e);
            failed = true;
            continue;
        }
        if (list.Count() == before) {
            json.BeginObject();
            json.Field("file", file);
            json.Field("skipped", true);
            json.EndObject();
        }
        for (int i = before; i < list.Count(); ++i)
            WriteRecord(json, file, *list[i]);
    }
    json.EndArray();
    Out << '\n';
    return failed ? 1 : 0;
}

int RunList(QStringList Args, QTextStream &Out, QTextStream &Err) {
    TOVFontSortType sort = TOVFontSortType::fstName;
    QStringList folders;
    bool installed = false;
    bool cached = true;
    for (int i = 0; i < Args.size(); ++i) {
        const QString &a = Args[i];
        if (a == u"--installed") {
            installed = true;
        } else if (a == u"--no-cache") {
            cached = false;
        } else if (a == u"--sort" || a.startsWith(u"--sort=")) {
            const QString value = a == u"--sort" ? Args.value(++i) : a.mid(7);
            if (!OVParseSortName(value, sort)) {
                Err << "orvelfont list: unknown sort order \"" << value
                    << "\" (none, name, file, path, size or type)\n";
                return 2;
            }
        } else if (a.startsWith(u"--")) {
            Err << "orvelfont list: unknown option " << a << '\n';
            return 2;
        } else {
            folders << a;
        }
    }
    if (installed && !folders.isEmpty()) {
        Err << "orvelfont list: --installed takes no folder\n";
        return 2;
    }
    if (!installed && folders.isEmpty()) {
        Err << "orvelfont list: no folder given\n" << OVCommandLineHelp();
        return 2;
    }

    bool failed = false;
    QStringList paths;
    std::vector<TOVFileStatus> statuses;
    const qint64 lookedAt = OVWallClockNs();
    if (installed) {
        // As the "Installed" item shows them; the enumeration lists each file once.
        EnumInstalledFonts(paths);
    }
    for (const QString &folder : std::as_const(folders)) {
        const QDir dir(folder);
        if (!dir.exists()) {
            Err << "orvelfont list: no such folder: " << folder << '\n';
            failed = true;
            continue;
        }
        // The readable files of the folder (links followed), by name; each looked at
        // once, on several threads, which also gives what the cache checks.
        const QString base = QDir::cleanPath(dir.absolutePath());
        QStringList found;
        for (const QString &name : OVFolderEntryNames(base))
            if (IsFontFileExt(name))
                found << base + u'/' + name;
        std::sort(found.begin(), found.end());
        std::vector<TOVFileStatus> status(size_t(found.size()));
        std::vector<char> listed(status.size());
        OVParallelFileChunks(status.size(), [&](size_t From, size_t To) {
            for (size_t i = From; i < To; ++i) {
                const QString &path = found[qsizetype(i)];
                status[i] = OVFileStatus(path);
                listed[i] = status[i].Regular && status[i].Size != 0 && OVIsReadable(path);
            }
        });
        for (size_t i = 0; i < status.size(); ++i) {
            if (!listed[i])
                continue;
            paths << found[qsizetype(i)];
            statuses.push_back(status[i]);
        }
    }
    if (installed)
        statuses.clear(); // taken by the reader, for every path
    // What the record cache holds for a file that did not change since is not read again;
    // what is read goes into the cache.
    const TOVFontCache cache(cached ? TOVFontCache::DefaultFolder({}) : QString());
    TOVCachedReadAhead reader(cache, paths, std::move(statuses), lookedAt);
    TOVFontList list;
    list.SetSortType(sort);
    list.BeginUpdate();
    for (int i = 0; i < paths.size(); ++i) {
        std::optional<TOVFontFileRead> read;
        while (!(read = reader.Take(i, 1000))) {
        }
        try {
            list.AddRead(std::move(*read));
        } catch (const EOVFontError &e) {
            Err << e.FileName << "\terror " << e.ErrorCode << ": " << e.Message << '\n';
            failed = true;
        }
    }
    list.EndUpdate();
    reader.Save();
    for (int i = 0; i < list.Count(); ++i)
        Out << list[i]->GetName() << '\t' << list[i]->FileName() << '\n';
    Out.flush();
    // Freed aside: the program ends without waiting for it.
    list.Clear();
    TOVFontCache::WaitForWrites(5000);
    return failed ? 1 : 0;
}

} // namespace

bool OVParseSortName(const QString &Text, TOVFontSortType &Sort) {
    static const std::pair<const char *, TOVFontSortType> names[] = {
        {"none", TOVFontSortType::fstNone},     {"name", TOVFontSortType::fstName},
        {"file", TOVFontSortType::fstFileName}, {"path", TOVFontSortType::fstPath},
        {"size", TOVFontSortType::fstSize},     {"type", TOVFontSortType::fstType},
    };
    for (const auto &[name, value] : names) {
        if (Text == QLatin1String(name)) {
            Sort = value;
            return true;
        }
    }
    return false;
}

QString OVCommandLineHelp() {
    QString help = QStringLiteral(
        "Usage: orvelfont [COMMAND ARGS...]\n"
        "\n"
        "Commands (no display needed):\n"
        "  info FILE...        Print what the font reader finds in each font file as one\n"
        "                      JSON array: one object per face (a collection gives one per\n"
        "                      member), an \"error\" object for a file that cannot be read,\n"
        "                      \"skipped\": true for a file without Windows names.\n"
        "                      Exit status 0 when every file was read, 1 when any failed.\n"
        "  list [--sort none|name|file|path|size|type] [--no-cache] FOLDER...\n"
        "                      Print the display name, a TAB and the path of each font\n"
        "                      (.ttf, .ttc, .otf, .pfm) lying directly in the folders, in\n"
        "                      the chosen order (name by default). Files that cannot be\n"
        "                      read go to standard error; the exit status is then 1.\n"
        "                      A file that did not change since the font cache took it is\n"
        "                      not read again; --no-cache reads every file.\n"
        "  list --installed [--sort none|name|file|path|size|type] [--no-cache]\n"
        "                      The same for the installed fonts, as the \"Installed\" item\n"
        "                      shows them: every font file the system's font configuration\n"
        "                      knows (.ttf, .ttc, .otf, and .pfm beside a .pfb), each once.\n"
        "  --help              Show this text.\n"
        "\n"
        "Exit status 2 means the command line was not understood.\n");
    help.insert(help.indexOf(QLatin1String("  --help")),
                OVRenderCommandHelp() + OVDuplicatesCommandHelp() + OVPrintCommandHelp());
    return help;
}

bool OVIsCommandLine(const QStringList &Args) {
    if (Args.isEmpty())
        return false;
    // The window takes no words of its own, only Qt's "-option"s; a word is a verb, and a
    // mistyped one gets the usage text rather than a window.
    const QString &verb = Args.first();
    return !verb.startsWith(u'-') || verb == u"--help" || verb == u"-h";
}

int OVRunCommandLine(const QStringList &Args, QTextStream &Out, QTextStream &Err) {
    if (Args.isEmpty()) {
        Err << OVCommandLineHelp();
        return 2;
    }
    const QString verb = Args.first();
    const QStringList rest = Args.mid(1);
    if (verb == u"--help" || verb == u"-h" || verb == u"help") {
        Out << OVCommandLineHelp();
        return 0;
    }
    if (verb == u"info") {
        if (rest.isEmpty()) {
            Err << "orvelfont info: no file given\n" << OVCommandLineHelp();
            return 2;
        }
        return RunInfo(rest, Out);
    }
    if (verb == u"render")
        return OVRunRenderCommand(rest, Out, Err);
    if (verb == u"print")
        return OVRunPrintCommand(rest, Out, Err);
    if (verb == u"list")
        return RunList(rest, Out, Err);
    if (verb == u"duplicates")
        return OVRunDuplicatesCommand(rest, Out, Err);
    Err << "orvelfont: unknown command \"" << verb << "\"\n" << OVCommandLineHelp();
    return 2;
}
