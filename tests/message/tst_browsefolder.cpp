// The folder chooser: its title, folders only, the chosen path or nothing.

#include "support/testdir.h"
#include "ui/browsefolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

namespace {

// Answers the chooser once it is up: chooses Folder, or cancels when Folder is empty.
void AnswerChooser(const QString &Folder, QString &Title, bool &FoldersOnly) {
    QTimer::singleShot(0, [=, &Title, &FoldersOnly] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            AnswerChooser(Folder, Title, FoldersOnly);
            return;
        }
        Title = dialog->windowTitle();
        FoldersOnly = dialog->fileMode() == QFileDialog::Directory &&
                      dialog->testOption(QFileDialog::ShowDirsOnly);
        if (Folder.isEmpty()) {
            dialog->reject();
        } else {
            dialog->setDirectory(Folder);
            dialog->selectFile(Folder);
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
}

} // namespace

class TestBrowseFolder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Qt's own dialog, never a desktop portal, so the test can answer it.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void choosesAFolder() {
        TTestDir dir;
        const QString folder = dir.MakeDir("Fonts Here");
        QWidget owner;
        owner.show();
        QString title;
        bool foldersOnly = false;
        AnswerChooser(folder, title, foldersOnly);
        QCOMPARE(BrowseForFolder(&owner), folder);
        QCOMPARE(title, QString("Open"));
        QVERIFY(foldersOnly);
    }

    void cancelGivesNothing() {
        QString title;
        bool foldersOnly = false;
        AnswerChooser({}, title, foldersOnly);
        QCOMPARE(BrowseForFolder(nullptr), QString());
        QCOMPARE(title, QString("Open"));
    }
};

QTEST_MAIN(TestBrowseFolder)
#include "tst_browsefolder.moc"
