#include "app/cli/rendercommand.h"

#include "app/cli/cli.h"
#include "app/cli/folderfonts.h"

#include "fontlib/languagesamples.h"
#include "fontlib/ovfontlist.h"
#include "fontlib/typography.h"
#include "fontview/ovfontlistview.h"
#include "ui/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

struct TRenderOptions {
    int Size = 16;
    std::optional<QString> Text;
    int Width = 1000;
    int Height = 800;
    bool AntiAlias = false;
    TOVFontSortType Sort = TOVFontSortType::fstName;
    QString Out;
    QStringList Folders;
    TOVTypography Typography;
    TOVLanguageSet Covers;
    QStringList CoversTags;
};

// Returns 0 when the command line was understood, else writes the problem and returns 2.
int ParseOptions(const QStringList &Args, TRenderOptions &O, QTextStream &Err) {
    auto value = [&](int &i, const QString &Name, QString &Into) {
        const QString &a = Args[i];
        if (a.startsWith(Name + u'=')) {
            Into = a.mid(Name.size() + 1);
            return true;
        }
        if (i + 1 >= Args.size())
            return false;
        Into = Args[++i];
        return true;
    };
    auto number = [&](const QString &Text, int Lo, int Hi, int &Into, const char *What) {
        bool ok = false;
        const int n = Text.toInt(&ok);
        if (!ok || n < Lo || n > Hi) {
            Err << "orvelfont render: " << What << " must be a whole number from " << Lo << " to "
                << Hi << ", not \"" << Text << "\"\n";
            return false;
        }
        Into = n;
        return true;
    };
    for (int i = 0; i < Args.size(); ++i) {
        const QString &a = Args[i];
        const QString name = a.section(u'=', 0, 0);
        QString v;
        if (name == u"--antialias" && !a.contains(u'=')) {
            O.AntiAlias = true;
        } else if (name == u"--size" || name == u"--width" || name == u"--height" ||
                   name == u"--text" || name == u"--sort" || name == u"--out" ||
                   name == u"--axis" || name == u"--features" || name == u"--covers") {
            if (!value(i, name, v)) {
                Err << "orvelfont render: " << name << " needs a value\n";
                return 2;
            }
            if (name == u"--size") {
                if (!number(v, TOVFontListView::MinFontSize, TOVFontListView::MaxFontSize, O.Size,
                            "--size"))
                    return 2;
            } else if (name == u"--width") {
                if (!number(v, 50, 20000, O.Width, "--width"))
                    return 2;
            } else if (name == u"--height") {
                if (!number(v, 50, 20000, O.Height, "--height"))
                    return 2;
            } else if (name == u"--text") {
                O.Text = OVUnescapeCommandText(v);
            } else if (name == u"--sort") {
                if (!OVParseSortName(v, O.Sort)) {
                    Err << "orvelfont render: unknown sort order \"" << v
                        << "\" (none, name, file, path, size or type)\n";
                    return 2;
                }
            } else if (name == u"--axis") {
                QStringList bad;
                const QList<TOVAxisValue> axes = TOVTypography::ParseAxes(v, &bad);
                if (!bad.isEmpty() || axes.isEmpty()) {
                    Err << "orvelfont render: --axis takes TAG=VALUE[,TAG=VALUE...] (a tag of "
                           "four letters, a number), not \""
                        << (bad.isEmpty() ? v : bad.first()) << "\"\n";
                    return 2;
                }
                for (const TOVAxisValue &a : axes)
                    O.Typography.SetAxis(a.Tag, a.Value);
            } else if (name == u"--features") {
                QStringList bad;
                const QList<TOVFontFeature> features = TOVTypography::ParseFeatures(v, &bad);
                if (!bad.isEmpty() || features.isEmpty()) {
                    Err << "orvelfont render: --features takes TAG[,-TAG,TAG=N...] (on, off, "
                           "the N-th alternate), not \""
                        << (bad.isEmpty() ? v : bad.first()) << "\"\n";
                    return 2;
                }
                for (const TOVFontFeature &f : features)
                    O.Typography.SetFeature(f.Tag, f.Value);
            } else if (name == u"--covers") {
                if (!OVParseCoversOption(v, QStringLiteral("render"), O.Covers, O.CoversTags, Err))
                    return 2;
            } else {
                O.Out = v;
            }
        } else if (OVIsCommandOption(a)) {
            Err << "orvelfont render: unknown option " << a << '\n';
            return 2;
        } else {
            O.Folders << a;
        }
    }
    if (O.Out.isEmpty()) {
        Err << "orvelfont render: --out FILE.png is required\n";
        return 2;
    }
    if (O.Folders.isEmpty()) {
        Err << "orvelfont render: no folder given\n";
        return 2;
    }
    return 0;
}

// The skin's row icons, where the program's skin folder holds them.
void LoadIcons(TOVFontListView &View) {
    static const std::pair<TOVListIcon, const char *> icons[] = {
        {TOVListIcon::liTrueType, "icon_truetype"},
        {TOVListIcon::liTrueTypeCollection, "icon_truetypecollection"},
        {TOVListIcon::liOpenType, "icon_opentype"},
        {TOVListIcon::liType1, "icon_type1"},
        {TOVListIcon::liCheck, "icon_check"},
        {TOVListIcon::liUncheck, "icon_uncheck"},
        {TOVListIcon::liTags, "icon_tags"},
        {TOVListIcon::liInstalled, "icon_installed"},
    };
    const QString programDir = QCoreApplication::applicationDirPath();
    for (const QString &base : {programDir, programDir + QStringLiteral("/../share/orvelfont")}) {
        const QDir skin(base + QStringLiteral("/skin/default"));
        if (!skin.exists())
            continue;
        for (const auto &[icon, name] : icons) {
            const QImage image(skin.filePath(QLatin1String(name) + QStringLiteral(".png")));
            if (!image.isNull())
                View.SetIcon(icon, image);
        }
        return;
    }
}

} // namespace

bool OVCommandDraws(const QString &Verb) {
    return Verb == u"render" || Verb == u"print";
}

QString OVRenderCommandHelp() {
    return QStringLiteral(
        "  render [--size N] [--text T] [--width W] [--height H] [--antialias]\n"
        "         [--sort none|name|file|path|size|type] [--axis TAG=VALUE[,...]]\n"
        "         [--features TAG[,-TAG,TAG=N...]] [--covers LANG[,LANG...]]\n"
        "         --out FILE.png FOLDER...\n"
        "                      Lay out the fonts in the folders and their subfolders as the\n"
        "                      preview list does (each row in its own face, at N points,\n"
        "                      16 by default) in a list W x H pixels (1000 x 800), and\n"
        "                      write its first page as a PNG picture. T is the sample\n"
        "                      text (\\n starts a new line); --antialias smooths it by\n"
        "                      supersampling. --axis draws every variable font that has\n"
        "                      an axis at its value (wght=650), clamped to the font's\n"
        "                      range; --features switches OpenType features on (smcp),\n"
        "                      off (-liga) or to an alternate (salt=2) in every font that\n"
        "                      has them; --covers shows only the fonts that cover every\n"
        "                      language given (ko,hu), with a sample of those languages\n"
        "                      where no T is given. Files and folders that cannot be read,\n"
        "                      and fonts that cannot be drawn, go to standard error; when\n"
        "                      no folder can be read, nothing is written.\n");
}

int OVRunRenderCommand(const QStringList &Args, QTextStream & /*Out*/, QTextStream &Err) {
    TRenderOptions opt;
    if (const int status = ParseOptions(Args, opt, Err))
        return status;

    // The master list owns the records and so the fonts they make drawable.
    TOVFontList master;
    master.SetSortType(TOVFontSortType::fstNone);
    const TOVFolderResult folders =
        OVAddFolderFonts(opt.Folders, master, QStringLiteral("render"), Err);
    // Not a picture of nothing for folders that could not be read.
    if (!folders.AnyFolderRead) {
        Err << "orvelfont render: nothing written\n";
        return 1;
    }
    bool failed = folders.Failed;

    // The sample: the one given, else that of the languages asked for, else the list's own.
    TOVLanguageSamples samples;
    if (!opt.Text && !opt.CoversTags.isEmpty())
        samples.Load(TOVLanguageSamples::FileIn(OVDataFolder()));
    const QString text =
        opt.Text ? *opt.Text
                 : samples.Choose(QString(), opt.CoversTags, TOVFontListView::DefaultText);

    TOVFontListView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(opt.Width, opt.Height);
    view.SetFontSize(opt.Size);
    view.SetText(text);
    view.SetTypography(opt.Typography);
    view.SetAntiAlias(opt.AntiAlias);
    LoadIcons(view);
    view.show();
    view.Fonts().SetSortType(opt.Sort);
    view.Fonts().BeginUpdate();
    for (int i = 0; i < master.Count(); ++i) {
        if (!master[i]->Languages().Contains(opt.Covers))
            continue;
        auto copy = std::make_unique<TOVFontInfo>();
        copy->Assign(*master[i]);
        view.Fonts().Add(std::move(copy));
    }
    view.Fonts().EndUpdate();
    view.SetItemIndex(0);
    view.SetTopIndex(0);

    const QImage page = view.grab().toImage();
    for (const QString &file : view.FailedFiles()) {
        Err << file << "\tcannot be drawn\n";
        failed = true;
    }

    QSaveFile out(opt.Out);
    if (!out.open(QIODevice::WriteOnly) || !page.save(&out, "PNG") || !out.commit()) {
        Err << "orvelfont render: cannot write " << opt.Out << '\n';
        return 1;
    }
    // Standard output is for data; what was done is told where messages go.
    Err << "Wrote " << opt.Out << ": " << view.Fonts().Count() << " fonts, "
        << std::min(view.Fonts().Count(), view.VisibleRows()) << " rows drawn\n";
    return failed ? 1 : 0;
}
