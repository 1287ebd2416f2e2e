// Export As Image with real faces: the heights of one picture and of a picture per font,
// no window for an empty sample, smoothing on request, the per-font GIFs named safely
// inside their folder, every offered format written and read back, and a folder that
// cannot be written.

#include "support/modalanswer.h"
#include "tools/formexportasimage.h"
#include "tools/imagefile.h"
#include "toolstest.h"
#include "ui/langkeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>

using namespace tools_test;

namespace {

// A copy of DejaVu Sans whose display name is Name.
TOVToolFont NamedFont(const TTestDir &Dir, const QString &Relative, const QString &Name) {
    const QString path =
        Dir.Write(Relative, RenameSfnt(ReadAll(Sans), Name, QStringLiteral("Book"), Name));
    return ToolFontOf(path);
}

QStringList FilesIn(const QString &Folder) {
    return QDir(Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

int GreyLevels(const QImage &Image) {
    QSet<int> levels;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            levels << qGray(Image.pixel(x, y));
    return int(levels.size());
}

} // namespace

class TestExportImage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FEnglish = std::make_unique<TEnglish>(); }
    void cleanupTestCase() { FEnglish.reset(); }

    void heightsOfOnePictureAndOfEach();
    void emptySampleOpensNothing();
    void smoothingOnRequest();
    void perFontPicturesStayInTheirFolder();
    void everyFormatReadsBack_data();
    void everyFormatReadsBack();
    void folderThatCannotBeWritten();
    void pictureReasonsInTheUsersLanguage_data();
    void pictureReasonsInTheUsersLanguage();

private:
    std::unique_ptr<TEnglish> FEnglish;
};

void TestExportImage::heightsOfOnePictureAndOfEach() {
    OV_NEED_FONT(Sans);
    TTestDir dir;
    TfExportAsImage dialog;
    QVERIFY(dialog.Prepare({NamedFont(dir, QStringLiteral("a.ttf"), QStringLiteral("First")),
                            NamedFont(dir, QStringLiteral("b.ttf"), QStringLiteral("Second"))},
                           QStringLiteral("one\ntwo\nthree")));
    const TOVExportExtent e = dialog.Extent();
    QVERIFY(e.SampleLineHeight > 0 && e.NameLineHeight > 4);
    QCOMPARE(e.Height, 2 * e.NameLineHeight + 3 * (e.SampleLineHeight + 4) * 2);
    QCOMPARE(e.BlockHeight, e.Height / 2);
    QCOMPARE(dialog.eWidth->value(), e.Width);
    QCOMPARE(dialog.eHeight->value(), e.Height);
    QCOMPARE(dialog.iPreview->size(), QSize(e.Width, e.Height));

    dialog.chkOneFilePerFont->setChecked(true);
    QCOMPARE(dialog.eHeight->value(), e.BlockHeight);
    QCOMPARE(dialog.PictureSize(), QSize(e.Width, 2 * e.BlockHeight));
    QCOMPARE(dialog.iPreview->size(), dialog.PictureSize());
    // Each block framed in grey.
    const QImage framed = dialog.RenderPicture();
    QCOMPARE(framed.pixel(0, e.BlockHeight + 5), qRgb(128, 128, 128));
    dialog.chkOneFilePerFont->setChecked(false);
    QCOMPARE(dialog.eHeight->value(), e.Height);
}

void TestExportImage::emptySampleOpensNothing() {
    OV_NEED_FONT(Sans);
    TfExportAsImage dialog;
    QCOMPARE(dialog.ShowExport({ToolFontOf(Sans)}, QString()), int(QDialog::Rejected));
    QCOMPARE(dialog.ShowExport({}, QStringLiteral("text")), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
}

void TestExportImage::smoothingOnRequest() {
    OV_NEED_FONT(Sans);
    TfExportAsImage dialog;
    QVERIFY(dialog.Prepare({ToolFontOf(Sans)}, QStringLiteral("Smooth or sharp")));
    const TOVExportExtent e = dialog.Extent();
    const auto sample = [&] {
        return dialog.RenderPicture().copy(0, e.NameLineHeight, e.Width,
                                           e.Height - e.NameLineHeight);
    };
    const QImage sharp = sample();
    QCOMPARE(GreyLevels(sharp), 2);
    dialog.chkAntiAlias->setChecked(true);
    QVERIFY(GreyLevels(sample()) > 8);
    QVERIFY(InkPixels(sharp) > 0);
}

void TestExportImage::perFontPicturesStayInTheirFolder() {
    OV_NEED_FONT(Sans);
    TTestDir dir;
    const QString out = dir.MakeDir(QStringLiteral("out"));
    TfExportAsImage dialog;
    QVERIFY(dialog.Prepare({NamedFont(dir, QStringLiteral("a.ttf"), QStringLiteral("Sans: Bold")),
                            NamedFont(dir, QStringLiteral("b.ttf"), QStringLiteral("C\\D")),
                            NamedFont(dir, QStringLiteral("c.ttf"), QStringLiteral("../up")),
                            NamedFont(dir, QStringLiteral("d.ttf"), QStringLiteral("sans: bold"))},
                           QStringLiteral("Sample")));
    dialog.chkOneFilePerFont->setChecked(true);
    QVERIFY(dialog.SaveToFolder(out));
    QCOMPARE(FilesIn(out),
             (QStringList{QStringLiteral(".._up.gif"), QStringLiteral("C_D.gif"),
                          QStringLiteral("Sans_ Bold.gif"), QStringLiteral("sans_ bold (2).gif")}));
    QCOMPARE(FilesIn(dir.Path()), (QStringList{QStringLiteral("a.ttf"), QStringLiteral("b.ttf"),
                                               QStringLiteral("c.ttf"), QStringLiteral("d.ttf")}));
    const QImage gif(out + QStringLiteral("/C_D.gif"));
    QCOMPARE(gif.size(), QSize(dialog.eWidth->value(), dialog.Extent().BlockHeight));
    QVERIFY(InkPixels(gif) > 0);
}

void TestExportImage::everyFormatReadsBack_data() {
    QTest::addColumn<QString>("extension");
    for (const QString &ext : OVPictureExtensions())
        QTest::newRow(qPrintable(ext)) << ext;
}

void TestExportImage::everyFormatReadsBack() {
    OV_NEED_FONT(Sans);
    QFETCH(QString, extension);
    TTestDir dir;
    TfExportAsImage dialog;
    QVERIFY(dialog.Prepare({ToolFontOf(Sans)}, QStringLiteral("Sample\nLines")));
    const QString file = dir.Path(QStringLiteral("sample.") + extension);
    QVERIFY(dialog.SaveToFile(file));
    const QImage back(file);
    QVERIFY2(!back.isNull(), qPrintable(file));
    QCOMPARE(back.size(), dialog.PictureSize());
    QVERIFY(InkPixels(back) > 0);
}

void TestExportImage::folderThatCannotBeWritten() {
    OV_NEED_FONT(Sans);
    TTestDir dir;
    dir.Write(QStringLiteral("plain"), "a file, not a folder");
    TfExportAsImage dialog;
    QVERIFY(dialog.Prepare({ToolFontOf(Sans), ToolFontOf(Sans)}, QStringLiteral("Sample")));
    dialog.chkOneFilePerFont->setChecked(true);
    // /proc takes no new files, whoever asks (the tests run as root, for whom a folder
    // without write permission is writable).
    for (const QString &folder : {QStringLiteral("/proc"), dir.Path(QStringLiteral("plain"))}) {
        QString text;
        WhenModal<QMessageBox>([&text](QMessageBox *Box) {
            text = Box->text();
            Box->button(QMessageBox::Ok)->click();
        });
        QVERIFY(!dialog.SaveToFolder(folder));
        QVERIFY2(text.startsWith(QStringLiteral("The picture could not be saved as ") + folder),
                 qPrintable(text));
    }
    QCOMPARE(FilesIn(dir.Path()), QStringList{QStringLiteral("plain")});
}

// Why a picture was not saved, in the user's language (here Korean).
void TestExportImage::pictureReasonsInTheUsersLanguage_data() {
    QTest::addColumn<QString>("File");
    QTest::addColumn<QSize>("Size"); // empty: no picture at all
    QTest::addColumn<QString>("Reason");
    const TKorean korean;
    QTest::newRow("unknown extension")
        << "grid.tga" << QSize(8, 8)
        << LangFormat(QString::fromLatin1(LK_PICTURE_NO_FORMAT), {QStringLiteral(".tga")});
    QTest::newRow("empty picture")
        << "grid.png" << QSize() << LangStr(QString::fromLatin1(LK_PICTURE_EMPTY));
    QTest::newRow("GIF too wide") << "grid.gif" << QSize(70000, 1)
                                  << LangStr(QString::fromLatin1(LK_PICTURE_GIF_TOO_LARGE));
}

void TestExportImage::pictureReasonsInTheUsersLanguage() {
    QFETCH(QString, File);
    QFETCH(QSize, Size);
    QFETCH(QString, Reason);
    const TKorean korean;
    TTestDir dir;
    QImage picture;
    if (!Size.isEmpty()) {
        picture = QImage(Size, QImage::Format_RGB32);
        picture.fill(Qt::white);
    }
    QString error;
    QVERIFY(!OVSavePicture(picture, dir.Path(File), error));
    QCOMPARE(error, Reason);
    QVERIFY(!error.contains(QStringLiteral("picture")));
}

QTEST_MAIN(TestExportImage)
#include "tst_exportimage.moc"
