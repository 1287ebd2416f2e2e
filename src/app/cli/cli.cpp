#include "app/cli/cli.h"

#include "app/cli/duplicatescommand.h"
#include "app/cli/folderfonts.h"
#include "app/cli/jsonwriter.h"
#include "app/cli/printcommand.h"
#include "app/cli/rendercommand.h"
#include "app/cli/windowargs.h"
#include "app/versioncheck/versioncheck.h"

#include "fontlib/fontfile.h"
#include "fontlib/installedfonts.h"
#include "fontlib/layoutfeatures.h"
#include "fontlib/ovcachedreadahead.h"
#include "fontlib/ovfontlist.h"
#include "fontlib/variations.h"
#include "platform/languagecoverage.h"

#include <QDir>
#include <QFileInfo>

namespace {

void WriteCoordinates(TJsonWriter &J, const char *Key, const QList<qint32> &Coordinates) {
    J.Key(Key);
    J.BeginArray();
    for (const qint32 c : Coordinates)
        J.Value(OVFixedToDouble(c));
    J.EndArray();
}

// The axes of a variable font and its named instances, their names chosen as the display
// name is; empty for any other font.
void WriteVariations(TJsonWriter &J, TOVFontInfo &R) {
    const auto v = R.Variations();
    J.Field("instanceIndex", qint64(R.InstanceIndex()));
    WriteCoordinates(J, "coordinates", R.DesignCoordinates());
    J.Key("axes");
    J.BeginArray();
    for (const TOVVariationAxis &a : v ? v->Axes : QList<TOVVariationAxis>()) {
        J.BeginObject();
        J.Field("tag", OVTagText(a.Tag));
        J.Field("name", R.NameText(a.NameID));
        J.Field("min", OVFixedToDouble(a.Min));
        J.Field("default", OVFixedToDouble(a.Default));
        J.Field("max", OVFixedToDouble(a.Max));
        J.Field("hidden", a.Hidden());
        J.EndObject();
    }
    J.EndArray();
    J.Key("instances");
    J.BeginArray();
    for (int i = 0; v && i < v->Instances.size(); ++i) {
        const auto instance = R.NamedInstance(i + 1);
        const TTTFNameInfo *names = instance->GetDefaultName();
        J.BeginObject();
        J.Field("instanceIndex", qint64(i + 1));
        J.Field("name", instance->GetName());
        J.Field("subfamilyName", names ? names->SubfamilyName : QString());
        J.Field("postScriptName", names ? names->PostScriptName : QString());
        WriteCoordinates(J, "coordinates", v->Instances[i].Coordinates);
        J.EndObject();
    }
    J.EndArray();
}

void WriteRecord(TJsonWriter &J, const QString &File, TOVFontInfo &R) {
    J.BeginObject();
    J.Field("file", File);
    J.Field("format", FontFileFormatName(R.Format()));
    // Of a web font, the font it wraps; the format itself for any other.
    J.Field("flavor", FontFileFormatName(R.WrappedFormat()));
    J.Field("offset", qint64(R.Offset()));
    J.Field("collectionIndex", qint64(R.CollectionIndex()));
    J.Field("fileSize", qint64(R.FileSize()));
    J.Field("name", R.GetName());
    J.Field("engName", R.GetEngName());
    WriteVariations(J, R);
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
    // The OpenType features, named as the font names them, else by their registered
    // names; and the languages the characters cover.
    J.Key("features");
    J.BeginArray();
    const auto features = R.LayoutFeatures();
    for (const TOVLayoutFeature &f : features ? features->Features : QList<TOVLayoutFeature>()) {
        const QString own = R.OwnFeatureName(f.Tag);
        J.BeginObject();
        J.Field("tag", OVTagText(f.Tag));
        J.Field("name", own.isEmpty() ? OVRegisteredFeatureName(f.Tag) : own);
        J.Field("alternates", qint64(f.Alternates));
        J.EndObject();
    }
    J.EndArray();
    J.Key("languages");
    J.BeginArray();
    for (const int i : R.Languages().Indexes())
        J.Value(TOVLanguageCoverage::Instance().Tag(i));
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

// Every verb ends with one of these.
constexpr char StatusHelp[] =
    "Exit status: 0 done; 1 a file or folder could not be read (each is named on standard\n"
    "error) or the output could not be written; 2 the command line was not understood.\n";

QString InfoHelp() {
    return QStringLiteral(
        "  info FILE...        Print what the font reader finds in each font file as one\n"
        "                      JSON array: one object per face (a collection gives one per\n"
        "                      member, a variable font one per named instance, with its\n"
        "                      \"axes\" and \"instances\"; every face with its OpenType\n"
        "                      \"features\" and the \"languages\" its characters cover), an\n"
        "                      \"error\" object for a file that cannot be read, \"skipped\":\n"
        "                      true for a file without Windows names.\n");
}

QString ListHelp() {
    return QStringLiteral(
        "  list [--sort none|name|file|path|size|type] [--covers LANG[,LANG...]]\n"
        "       [--no-cache] FOLDER...\n"
        "                      Print the display name, a TAB and the path of each font\n"
        "                      (.ttf, .ttc, .otf, .pfm, .woff, .woff2) lying directly in\n"
        "                      the folders, each named instance of a variable font too, in\n"
        "                      the chosen order (name by default); with --covers only the\n"
        "                      fonts whose characters cover every language given\n"
        "                      (fontconfig's tags: ko, hu, zh-tw). Files and folders that\n"
        "                      cannot be read go to standard error. A file that did not\n"
        "                      change since the font cache took it is not read again;\n"
        "                      --no-cache reads every file.\n"
        "  list --installed [--sort none|name|file|path|size|type] [--covers LANG[,...]]\n"
        "       [--no-cache]\n"
        "                      The same for the installed fonts, as the \"Installed\" item\n"
        "                      shows them: every font file the system's font configuration\n"
        "                      knows (.ttf, .ttc, .otf, .woff, .woff2, and .pfm beside a\n"
        "                      .pfb), each file once.\n");
}

QString Absolute(const QString &Path) {
    return QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
}

int RunInfo(const QStringList &Files, QTextStream &Out, QTextStream &Err) {
    for (const QString &arg : Files) {
        if (OVIsCommandOption(arg)) {
            Err << "orvelfont info: unknown option " << arg << '\n';
            return 2;
        }
    }
    if (Files.isEmpty()) {
        Err << "orvelfont info: no file given\n";
        return 2;
    }
    TOVFontList list;
    list.SetSortType(TOVFontSortType::fstNone);
    TJsonWriter json(Out);
    bool failed = false;
    json.BeginArray();
    for (const QString &arg : Files) {
        const QString file = Absolute(arg);
        const int before = list.Count();
        try {
            OVAddFontFile(list, file);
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

int RunList(const QStringList &Args, QTextStream &Out, QTextStream &Err) {
    TOVFontSortType sort = TOVFontSortType::fstName;
    QStringList folders;
    bool installed = false;
    TOVLanguageSet covers;
    bool cached = true;
    for (int i = 0; i < Args.size(); ++i) {
        const QString &a = Args[i];
        if (a == u"--installed") {
            installed = true;
        } else if (a == u"--covers" || a.startsWith(u"--covers=")) {
            if (a == u"--covers" && i + 1 >= Args.size()) {
                Err << "orvelfont list: --covers needs a value\n";
                return 2;
            }
            const QString value = a == u"--covers" ? Args[++i] : a.mid(9);
            QStringList tags;
            if (!OVParseCoversOption(value, QStringLiteral("list"), covers, tags, Err))
                return 2;
        } else if (a == u"--no-cache") {
            cached = false;
        } else if (a == u"--sort" || a.startsWith(u"--sort=")) {
            const QString value = a == u"--sort" ? Args.value(++i) : a.mid(7);
            if (!OVParseSortName(value, sort)) {
                Err << "orvelfont list: unknown sort order \"" << value
                    << "\" (none, name, file, path, size or type)\n";
                return 2;
            }
        } else if (OVIsCommandOption(a)) {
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
        Err << "orvelfont list: no folder given\n";
        return 2;
    }

    bool failed = false;
    QStringList files;
    std::vector<TOVFileStatus> statuses;
    const qint64 lookedAt = OVWallClockNs();
    if (installed) {
        // As the "Installed" item shows them; the enumeration lists each file once.
        EnumInstalledFonts(files);
    }
    if (OVFolderFontFiles(folders, false, QStringLiteral("list"), files, Err, &statuses).Failed)
        failed = true;
    if (installed)
        statuses.clear(); // the reader looks at each file itself
    // What the record cache holds for a file that did not change since is not read again;
    // what is read goes into the cache.
    const TOVFontCache cache(cached ? TOVFontCache::DefaultFolder({}) : QString());
    TOVCachedReadAhead reader(cache, files, std::move(statuses), lookedAt);
    TOVFontList list;
    list.SetSortType(sort);
    list.BeginUpdate();
    for (int i = 0; i < files.size(); ++i) {
        std::optional<TOVFontFileRead> read;
        while (!(read = reader.Take(i, 1000))) {
        }
        try {
            OVAddFontRead(list, std::move(*read));
        } catch (const EOVFontError &e) {
            Err << e.FileName << "\terror " << e.ErrorCode << ": " << e.Message << '\n';
            failed = true;
        }
    }
    list.EndUpdate();
    reader.Save();
    for (int i = 0; i < list.Count(); ++i)
        if (list[i]->Languages().Contains(covers))
            Out << list[i]->GetName() << '\t' << list[i]->FileName() << '\n';
    Out.flush();
    // Freed aside: the program ends without waiting for it.
    list.Clear();
    TOVFontCache::WaitForWrites(5000);
    return failed ? 1 : 0;
}

} // namespace

bool OVIsCommandOption(const QString &Arg) {
    return Arg.size() > 1 && Arg.startsWith(u'-');
}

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
    return QStringLiteral("Usage: orvelfont [COMMAND ARGS...]\n"
                          "       orvelfont [FILE|FOLDER...] [-- FILE|FOLDER...]\n"
                          "\n"
                          "Without a command the main window opens, and shows the font files\n"
                          "and folders given (paths or file:// addresses) as \"Opened Files\";\n"
                          "a window that runs already shows them and comes to the front. A\n"
                          "file that cannot be read is listed with the window's failed files.\n"
                          "After \"--\" every word is a file or folder. Commands (no display\n"
                          "needed):\n") +
           InfoHelp() + ListHelp() + OVRenderCommandHelp() + OVDuplicatesCommandHelp() +
           OVPrintCommandHelp() +
           QStringLiteral("  --version, -v       Print the version.\n"
                          "  --help, -h          Show this text; COMMAND --help shows the\n"
                          "                      command's part of it.\n"
                          "\n") +
           QLatin1String(StatusHelp);
}

bool OVIsCommandLine(const QStringList &Args) {
    if (Args.isEmpty())
        return false;
    // A verb first runs it. Otherwise the window opens with Qt's options and the files and
    // folders named; anything else (a mistyped verb, an option Qt does not take) gets the
    // usage text rather than a window.
    return OVIsVerbName(Args.first()) || !OVFirstUnknownOption(Args).isEmpty() ||
           !OVFirstStrayWord(Args).isEmpty();
}

int OVRunCommandLine(const QStringList &Args, QTextStream &Out, QTextStream &Err) {
    if (Args.isEmpty()) {
        Err << OVCommandLineHelp();
        return 2;
    }
    const QString verb = Args.first();
    const QStringList rest = Args.mid(1);
    if (!OVIsVerbName(verb)) {
        // Options and words for the window: answered here, as no window opens for them.
        const qsizetype end = OVEndOfOptions(Args);
        const QStringList options = end < 0 ? Args : Args.mid(0, end);
        if (options.contains(u"--help"_qs) || options.contains(u"-h"_qs)) {
            Out << OVCommandLineHelp();
            return 0;
        }
        if (options.contains(u"--version"_qs) || options.contains(u"-v"_qs)) {
            Out << OVProductName << ' ' << OVVersionText << '\n';
            return 0;
        }
        if (const QString option = OVFirstUnknownOption(Args); !option.isEmpty())
            Err << "orvelfont: unknown option " << option << '\n';
        else
            Err << "orvelfont: unknown command \"" << OVFirstStrayWord(Args)
                << "\" (neither a command nor a file or folder)\n";
        Err << OVCommandLineHelp();
        return 2;
    }
    if (verb == u"help") {
        Out << OVCommandLineHelp();
        return 0;
    }
    using TRun = int (*)(const QStringList &, QTextStream &, QTextStream &);
    static const struct {
        const char *Name;
        TRun Run;
        QString (*Help)();
    } verbs[] = {
        {"info", RunInfo, InfoHelp},
        {"list", RunList, ListHelp},
        {"render", OVRunRenderCommand, OVRenderCommandHelp},
        {"duplicates", OVRunDuplicatesCommand, OVDuplicatesCommandHelp},
        {"print", OVRunPrintCommand, OVPrintCommandHelp},
    };
    for (const auto &v : verbs) {
        if (verb != QLatin1String(v.Name))
            continue;
        if (rest.contains(u"--help"_qs) || rest.contains(u"-h"_qs)) {
            Out << "Usage:\n" << v.Help() << '\n' << StatusHelp;
            return 0;
        }
        const int status = v.Run(rest, Out, Err);
        // After what was not understood, how the verb is used.
        if (status == 2)
            Err << "Usage:\n" << v.Help();
        return status;
    }
    return 2; // not reached: every verb name is in the table
}
