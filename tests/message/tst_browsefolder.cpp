// The folder chooser: its title, folders only, the chosen path or nothing.

#include "support/testdir.h"
#include "ui/browsefolder.h"
#include "ui/dialogfolders.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

namespace {

// Answers the chooser once it is up: chooses Folder, or cancels when Folder is empty;
// Started takes the folder it opened in, when asked for.
void AnswerChooser(const QString &Folder, QString &Title, bool &FoldersOnly,
                   QString *Started = nullptr) {
    QTimer::singleShot(0, [=, &Title, &FoldersOnly] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            AnswerChooser(Folder, Title, FoldersOnly, Started);
            return;
        }
        if (Started)
            *Started = QDir::cleanPath(dialog->directory().absolutePath());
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

    // A dialog starts in the folder last chosen in it, else in the home folder (never the
    // folder the program runs in); a folder that went, or a file, count as said.
    void startsWhereLastChosen_data() {
        QTest::addColumn<QString>("Remembered"); // relative to the case's folder; "" none
        QTest::addColumn<bool>("Stays");         // whether that folder is still there
        QTest::addColumn<QString>("Starts");     // "%HOME" or relative
        QTest::newRow("first time") << "" << false << "%HOME";
        QTest::newRow("last chosen") << "last" << true << "last";
        QTest::newRow("last one gone") << "gone" << false << "%HOME";
    }

    void startsWhereLastChosen() {
        QFETCH(QString, Remembered);
        QFETCH(bool, Stays);
        QFETCH(QString, Starts);
        TTestDir dir;
        const QString next = dir.MakeDir("next");
        OVDialogFolders().clear();
        if (!Remembered.isEmpty()) {
            OVRememberDialogChoice(OVDialogAddFolder, dir.MakeDir(Remembered));
            if (!Stays)
                QVERIFY(QDir(dir.Path(Remembered)).removeRecursively());
        }
        QDir::setCurrent(next); // where the program runs counts for nothing
        QWidget owner;
        owner.show();
        QString title, started;
        bool foldersOnly = false;
        AnswerChooser(next, title, foldersOnly, &started);
        QCOMPARE(BrowseForFolder(&owner, OVDialogAddFolder), next);
        QCOMPARE(started, Starts == u"%HOME" ? QDir::homePath() : dir.Path(Starts));
        // Another dialog keeps its own; this one now starts where it was left.
        QCOMPARE(OVDialogStartFolder(OVDialogCopyMove), QDir::homePath());
        QCOMPARE(OVDialogStartFolder(OVDialogAddFolder), next);
        OVRememberDialogChoice(OVDialogSaveAs, dir.Write("pictures/grid.png", "x"));
        QCOMPARE(OVDialogStartFolder(OVDialogSaveAs), dir.Path("pictures"));
        QDir::setCurrent(QDir::rootPath());
        OVDialogFolders().clear();
    }
};

QTEST_MAIN(TestBrowseFolder)
#include "tst_browsefolder.moc"
