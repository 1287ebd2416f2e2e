#include "app/cli/printcommand.h"

#include "app/cli/cli.h"
#include "app/cli/folderfonts.h"
#include "fontlib/textfile.h"
#include "fontview/ovfontlistview.h"
#include "platform/atomicfile.h"
#include "tools/printpages.h"
#include "ui/langmanager.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QScopeGuard>

#include <memory>

namespace {

// The catalogue's paper: A4 at a printer's resolution.
constexpr int PdfResolution = 600;
// The screen the dialog would measure its default line height on.
constexpr int ReferenceScreenDpi = 96;

struct TPrintOptions {
    QString Pdf;
    int Size = 16;
    QString Title;
    QString Text = TOVFontListView::DefaultText;
    QStringList Folders;
};

int ParseOptions(const QStringList &Args, TPrintOptions &O, QTextStream &Err) {
    for (int i = 0; i < Args.size(); ++i) {
        const QString &a = Args[i];
        const QString name = a.section(u'=', 0, 0);
        if (name == u"--pdf" || name == u"--size" || name == u"--title" || name == u"--text") {
            QString v;
            if (a.contains(u'=')) {
                v = a.mid(name.size() + 1);
            } else if (i + 1 < Args.size()) {
                v = Args[++i];
            } else {
                Err << "orvelfont print: " << name << " needs a value\n";
                return 2;
            }
            if (name == u"--pdf") {
                O.Pdf = v;
            } else if (name == u"--size") {
                bool ok = false;
                O.Size = v.toInt(&ok);
                if (!ok || O.Size < TOVFontListView::MinFontSize ||
                    O.Size > TOVFontListView::MaxFontSize) {
                    Err << "orvelfont print: --size must be a whole number from "
                        << TOVFontListView::MinFontSize << " to " << TOVFontListView::MaxFontSize
                        << ", not \"" << v << "\"\n";
                    return 2;
                }
            } else if (name == u"--title") {
                O.Title = v;
            } else {
                O.Text = OVUnescapeCommandText(v);
            }
        } else if (OVIsCommandOption(a)) {
            Err << "orvelfont print: unknown option " << a << '\n';
            return 2;
        } else {
            O.Folders << a;
        }
    }
    if (O.Pdf.isEmpty()) {
        Err << "orvelfont print: --pdf FILE.pdf is required\n";
        return 2;
    }
    if (O.Folders.isEmpty()) {
        Err << "orvelfont print: no folder given\n";
        return 2;
    }
    return 0;
}

} // namespace

QString OVPrintCommandHelp() {
    return QStringLiteral(
        "  print --pdf OUT.pdf [--size N] [--title T] [--text T] FOLDER...\n"
        "                      Lay out the fonts in the folders and their subfolders,\n"
        "                      sorted by name, as the print dialog does: a numbered name\n"
        "                      line and the sample text (--text; \\n starts a new line)\n"
        "                      at N points (16), under the title (--title), on A4 with\n"
        "                      the default margins. The catalogue is written as a PDF\n"
        "                      file, each sample in its font's own face. Files and\n"
        "                      folders that cannot be read, and fonts that cannot be\n"
        "                      drawn, go to standard error; a catalogue with nothing to\n"
        "                      print is not written (exit status 1).\n");
}

int OVRunPrintCommand(const QStringList &Args, QTextStream & /*Out*/, QTextStream &Err) {
    TPrintOptions opt;
    if (const int status = ParseOptions(Args, opt, Err))
        return status;

    // The page's own texts (header, footer) from the shipped English language file,
    // unless a window of this process has chosen a language already.
    std::unique_ptr<TOVLangManager> language;
    if (!OFLang) {
        try {
            language = std::make_unique<TOVLangManager>(QStringLiteral("english"));
            OFLang = language.get();
        } catch (const EOVFileError &) {
            language.reset();
        }
    }
    const auto restore = qScopeGuard([&] {
        if (language)
            OFLang = nullptr;
    });

    TOVFontList master;
    master.SetSortType(TOVFontSortType::fstName);
    const TOVFolderResult folders =
        OVAddFolderFonts(opt.Folders, master, QStringLiteral("print"), Err);
    if (!folders.AnyFolderRead) {
        Err << "orvelfont print: nothing written\n";
        return 1;
    }
    bool failed = folders.Failed;
    QList<TOVFontInfo *> records;
    for (int i = 0; i < master.Count(); ++i)
        records << master[i];

    TOVCatalogue catalogue;
    catalogue.Title = opt.Title;
    catalogue.SampleText = opt.Text;
    catalogue.SampleLines = int(OVSampleLines(opt.Text).size());
    catalogue.Numbers.FontSize = opt.Size;
    int lineHeight = 0;
    int lineSpace = 0;
    OVDefaultLineHeights(opt.Size, ReferenceScreenDpi, lineHeight, lineSpace);
    catalogue.Numbers.LineHeight = lineHeight;
    catalogue.Numbers.LineSpace = lineSpace;

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TOVPrintResult result;
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(QStringLiteral("OrvelFont"));
        pdf.setCreator(QStringLiteral("OrvelFont"));
        pdf.setResolution(PdfResolution);
        pdf.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        result = OVPrintCatalogue(pdf, OVToolFonts(records), catalogue, ReferenceScreenDpi);
    }
    for (const QString &file : std::as_const(result.Failed)) {
        Err << file << "\tcannot be drawn\n";
        failed = true;
    }
    if (!result.Ok) {
        Err << "orvelfont print: nothing written: " << result.Error << '\n';
        return 1;
    }
    const TOVWriteResult written = OVWriteFileAtomically(opt.Pdf, bytes);
    if (!written.Ok()) {
        Err << "orvelfont print: cannot write " << opt.Pdf << ": " << written.Error << '\n';
        return 1;
    }
    Err << "Wrote " << opt.Pdf << ": " << records.size() << " fonts, " << result.Pages
        << " pages\n";
    return failed ? 1 : 0;
}
