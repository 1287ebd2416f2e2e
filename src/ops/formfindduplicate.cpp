#include "ops/formfindduplicate.h"

#include "fontlib/fontfile.h"
#include "fontlib/installedfonts.h"
#include "fontlib/textfile.h"
#include "ops/fileoperation.h"
#include "ops/formdelwarning.h"
#include "ops/installjobs.h"
#include "platform/fileops.h"
#include "platform/pathstatus.h"
#include "platform/textcompare.h"
#include "ui/browsefolder.h"
#include "ui/desktopopen.h"
#include "ui/dialogfolders.h"
#include "ui/droppedpaths.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int KindRole = Qt::UserRole;
constexpr int PathRole = Qt::UserRole + 1;
constexpr int GroupRole = Qt::UserRole + 2;

// Header rows are taller than file rows; a header names the group's font in bold with
// its size and version in grey at the right.
class TFoundDelegate : public QStyledItemDelegate {
public:
    TFoundDelegate(const QList<TOVDuplicateGroup> &Groups, QObject *Parent)
        : QStyledItemDelegate(Parent)
        , FGroups(Groups) {}

    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override {
        QSize size = QStyledItemDelegate::sizeHint(Option, Index);
        size.setHeight(Option.fontMetrics.height() + (IsHeader(Index) ? 10 : 4));
        return size;
    }

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
               const QModelIndex &Index) const override {
        if (!IsHeader(Index)) {
            QStyledItemDelegate::paint(Painter, Option, Index);
            return;
        }
        Painter->save();
        QFont bold = Option.font;
        bold.setBold(true);
        Painter->setFont(bold);
        Painter->setPen(Option.palette.color(QPalette::Text));
        const QRect text = Option.rect.adjusted(4, 0, -6, 0);
        Painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          Index.data(Qt::DisplayRole).toString());
        const int group = Index.data(GroupRole).toInt();
        if (Index.data(KindRole).toInt() == TfFindDuplicate::rkHeader && group >= 0 &&
            group < FGroups.size()) {
            const TOVFDFontInfo &info = FGroups[group].Header;
            Painter->setFont(Option.font);
            Painter->setPen(Qt::gray);
            Painter->drawText(
                text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                LangFormat(LK_OVSTR_FD_HEADERINFO,
                           {QLocale().formattedDataSize(qint64(info.FileSize)), info.Version}));
        }
        Painter->restore();
    }

private:
    static bool IsHeader(const QModelIndex &Index) {
        const int kind = Index.data(KindRole).toInt();
        return kind == TfFindDuplicate::rkHeader || kind == TfFindDuplicate::rkUnreadableHeader;
    }
    const QList<TOVDuplicateGroup> &FGroups;
};

QPushButton *NewButton(QWidget *Parent, const char *Name, const QString &Caption) {
    auto *button = new QPushButton(Caption, Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

TfFindDuplicate::TfFindDuplicate(QWidget *Owner, QStringList &Folders, const QString &ProgramFolder)
    : QDialog(Owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , FFolders(Folders)
    , FProgramFolder(ProgramFolder) {
    setObjectName(QStringLiteral("fFindDuplicate"));
    setWindowTitle(QStringLiteral("Find Duplicate Fonts"));
    setMinimumSize(560, 450);
    setSizeGripEnabled(true);

    lMsg = new QLabel(QStringLiteral("Find duplicate fonts in folders below"), this);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    lbFolderList = new QListWidget(this);
    lbFolderList->setObjectName(QStringLiteral("lbFolderList"));
    lbFolderList->setAcceptDrops(true);
    lbFolderList->viewport()->installEventFilter(this);
    btnAddFolder = NewButton(this, "btnAddFolder", QStringLiteral("&Add Folder"));
    btnDeleteFolder = NewButton(this, "btnDeleteFolder", QStringLiteral("&Remove Folder"));
    chkRecursive = new QCheckBox(QStringLiteral("Include &Subfolders"), this);
    chkRecursive->setObjectName(QStringLiteral("chkRecursive"));
    chkRecursive->setChecked(true);
    btnFind = NewButton(this, "btnFind", QStringLiteral("&Find"));
    btnFind->setDefault(true);
    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setRange(0, 120);
    pbProgress->setValue(0);
    pbProgress->setTextVisible(false);
    lResult = new QLabel(this);
    lResult->setObjectName(QStringLiteral("lResult"));
    clbFound = new QListWidget(this);
    clbFound->setObjectName(QStringLiteral("clbFound"));
    clbFound->setUniformItemSizes(false);
    clbFound->setTextElideMode(Qt::ElideMiddle);
    clbFound->setItemDelegate(new TFoundDelegate(FGroups, clbFound));
    btnSelectAll = NewButton(this, "btnSelectAll", QStringLiteral("Select All"));
    btnDeselectAll = NewButton(this, "btnDeselectAll", QStringLiteral("Deselect All"));
    btnDeleteSelected =
        NewButton(this, "btnDeleteSelected", QStringLiteral("&Delete Selected Files"));
    btnCancel = NewButton(this, "btnCancel", QStringLiteral("&Close"));

    connect(btnFind, &QPushButton::clicked, this, &TfFindDuplicate::btnFindClick);
    connect(btnAddFolder, &QPushButton::clicked, this, &TfFindDuplicate::btnAddFolderClick);
    connect(btnDeleteFolder, &QPushButton::clicked, this, &TfFindDuplicate::btnDeleteFolderClick);
    connect(btnSelectAll, &QPushButton::clicked, this, &TfFindDuplicate::btnSelectAllClick);
    connect(btnDeselectAll, &QPushButton::clicked, this, &TfFindDuplicate::btnDeselectAllClick);
    connect(btnDeleteSelected, &QPushButton::clicked, this,
            &TfFindDuplicate::btnDeleteSelectedClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfFindDuplicate::reject);
    connect(clbFound, &QListWidget::itemDoubleClicked, this, &TfFindDuplicate::clbFoundDblClick);

    auto *folderButtons = new QVBoxLayout;
    folderButtons->addWidget(btnAddFolder);
    folderButtons->addWidget(btnDeleteFolder);
    folderButtons->addStretch();
    auto *folders = new QHBoxLayout;
    folders->addWidget(lbFolderList, 1);
    folders->addLayout(folderButtons);
    auto *find = new QHBoxLayout;
    find->addWidget(btnFind);
    find->addWidget(pbProgress, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnSelectAll);
    bottom->addWidget(btnDeselectAll);
    bottom->addWidget(btnDeleteSelected);
    bottom->addStretch();
    bottom->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lMsg);
    layout->addLayout(folders, 2);
    layout->addWidget(chkRecursive);
    layout->addLayout(find);
    layout->addWidget(lResult);
    layout->addWidget(clbFound, 5);
    layout->addLayout(bottom);
    resize(640, 520);

    if (OFLang)
        OFLang->TranslateForm(QString::fromLatin1(LF_formFindDuplicate), this);
}

TfFindDuplicate::~TfFindDuplicate() = default;

void TfFindDuplicate::showEvent(QShowEvent *Event) {
    if (!FShownOnce) {
        FShownOnce = true;
        for (const QString &folder : std::as_const(FFolders))
            AddFolder(folder);
        if (parentWidget()) {
            const QRect owner = parentWidget()->window()->frameGeometry();
            move(owner.center() - rect().center());
        }
    }
    QDialog::showEvent(Event);
}

void TfFindDuplicate::reject() {
    if (FSearching) {
        // The search is on the stack: it stops at its next step and closes the window.
        FStop = true;
        FCloseAfterSearch = true;
        return;
    }
    FFolders.clear();
    for (int i = 0; i < lbFolderList->count(); ++i)
        FFolders << lbFolderList->item(i)->text();
    FGroups.clear();
    FUnreadable.clear();
    clbFound->clear();
    QDialog::reject();
}

bool TfFindDuplicate::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == lbFolderList->viewport()) {
        switch (Event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDropEvent *>(Event);
            if (!OVDroppedLocalPaths(*drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            // Folders are added; whatever else was dropped is passed over.
            auto *drop = static_cast<QDropEvent *>(Event);
            for (const QString &path : OVDroppedLocalPaths(*drop->mimeData()))
                AddFolder(path);
            drop->acceptProposedAction();
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

bool TfFindDuplicate::AddFolder(const QString &Folder) {
    const QString folder = QDir::cleanPath(Folder);
    if (Folder.isEmpty() || !OVIsFolder(folder))
        return false;
    for (int i = 0; i < lbFolderList->count(); ++i) {
        if (OVSameFileName(lbFolderList->item(i)->text(), folder))
            return false;
    }
    lbFolderList->addItem(folder);
    return true;
}

void TfFindDuplicate::btnAddFolderClick() {
    AddFolder(BrowseForFolder(this, OVDialogFindDuplicates));
}

void TfFindDuplicate::btnDeleteFolderClick() {
    delete lbFolderList->currentItem();
}

void TfFindDuplicate::btnFindClick() {
    if (FSearching) {
        btnFind->setText(LangStr(LK_OVSTR_BTN_FIND));
        FStop = true;
        return;
    }
    QStringList folders;
    for (int i = 0; i < lbFolderList->count(); ++i)
        folders << lbFolderList->item(i)->text();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList files = OVScanFolders(folders, chkRecursive->isChecked());
    if (files.size() < 2) {
        QApplication::restoreOverrideCursor();
        QMessageBox box(QMessageBox::Information, QString(),
                        LangStr(LK_OVSTR_MSG_FD_NOFILETOCOMPARE), QMessageBox::Ok, this);
        box.exec();
        return;
    }

    btnFind->setText(LangStr(LK_OVSTR_BTN_STOP));
    FSearching = true;
    btnDeleteSelected->setEnabled(false);
    FStop = false;
    FGroups.clear();
    FUnreadable.clear();
    clbFound->clear();
    lResult->clear();
    pbProgress->setValue(0);

    TOVDuplicateSearch search;
    search.OnStep = [&](TOVDuplicateSearch::TPhase Phase, int Index, int Count) {
        const int position = TOVDuplicateSearch::Progress(Phase, Index, Count);
        if (position != pbProgress->value())
            pbProgress->setValue(position);
        const int every = Phase == TOVDuplicateSearch::TPhase::phRead ? 10 : 50;
        if (Index % every == 0)
            QCoreApplication::processEvents();
        if (OnSearchStep)
            OnSearchStep(Phase, Index, Count);
        search.Stop = FStop;
    };
    search.Run(files);
    FGroups = search.Groups();
    FUnreadable = search.Unreadable();
    ShowGroups();
    ShowResultCount();

    btnFind->setText(LangStr(LK_OVSTR_BTN_FIND));
    FSearching = false;
    btnDeleteSelected->setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (FCloseAfterSearch) {
        FCloseAfterSearch = false;
        reject();
    }
}

QStringList TfFindDuplicate::CheckedFiles() const {
    QStringList checked;
    for (int i = 0; i < clbFound->count(); ++i) {
        const QListWidgetItem *item = clbFound->item(i);
        if (item->data(KindRole).toInt() == rkFile && item->checkState() == Qt::Checked)
            checked << item->data(PathRole).toString();
    }
    return checked;
}

void TfFindDuplicate::ShowGroups() {
    const QStringList checkedFiles = CheckedFiles();
    const QSet<QString> checked(checkedFiles.begin(), checkedFiles.end());
    clbFound->clear();
    auto add = [this](const QString &Text, TRowKind Kind, int Group, const QString &Path) {
        auto *item = new QListWidgetItem(Text, clbFound);
        item->setData(KindRole, Kind);
        item->setData(GroupRole, Group);
        item->setData(PathRole, Path);
        item->setFlags(Kind == rkFile
                           ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable
                           : Qt::ItemIsEnabled);
        return item;
    };
    for (qsizetype g = 0; g < FGroups.size(); ++g) {
        add(FGroups[g].Header.Name, rkHeader, int(g), {});
        for (const QString &path : std::as_const(FGroups[g].Files))
            add(u' ' + path, rkFile, int(g), path)
                ->setCheckState(checked.contains(path) ? Qt::Checked : Qt::Unchecked);
    }
    if (!FUnreadable.isEmpty()) {
        add(LangFormat(LK_OVSTR_FD_UNREADABLE, {int(FUnreadable.size())}), rkUnreadableHeader, -1,
            {});
        for (const QString &path : std::as_const(FUnreadable))
            add(u' ' + path, rkUnreadableFile, -1, path);
    }
}

void TfFindDuplicate::ShowResultCount() {
    lResult->setText(FGroups.isEmpty()
                         ? LangStr(LK_OVSTR_MSG_FD_NOTHING_FOUND)
                         : LangFormat(LK_OVSTR_DLG_FOUNDRESULT, {int(FGroups.size())}));
}

void TfFindDuplicate::btnSelectAllClick() {
    // Every file but the first under each header: one of each group stays.
    bool first = false;
    for (int i = 0; i < clbFound->count(); ++i) {
        QListWidgetItem *item = clbFound->item(i);
        const int kind = item->data(KindRole).toInt();
        if (kind == rkHeader) {
            first = true;
        } else if (kind == rkFile) {
            item->setCheckState(first ? Qt::Unchecked : Qt::Checked);
            first = false;
        }
    }
}

void TfFindDuplicate::btnDeselectAllClick() {
    for (int i = 0; i < clbFound->count(); ++i) {
        QListWidgetItem *item = clbFound->item(i);
        if (item->data(KindRole).toInt() == rkFile)
            item->setCheckState(Qt::Unchecked);
    }
}

void TfFindDuplicate::clbFoundDblClick(QListWidgetItem *Item) {
    const int kind = Item ? Item->data(KindRole).toInt() : 0;
    if (kind == rkFile || kind == rkUnreadableFile)
        OVOpenOnDesktop(this, QUrl::fromLocalFile(Item->data(PathRole).toString()));
}

void TfFindDuplicate::btnDeleteSelectedClick() {
    if (clbFound->count() < 2)
        return;
    QStringList kept;
    try {
        kept = OVLoadProtectedFonts(FProgramFolder, TOVFontsFolders::Current());
    } catch (const EOVFileError &e) {
        // Without the list nothing is known to be safe to delete.
        QMessageBox::warning(
            this, windowTitle(),
            LangFormat(LK_OVSTR_MSG_FD_PROTECTED_UNREADABLE, {QString::fromUtf8(e.what())}));
        return;
    }
    QStringList installed;
    EnumInstalledFonts(installed);
    kept += installed;
    const QSet<QString> keep(kept.begin(), kept.end());
    auto isKept = [&keep](const QString &Path) {
        // A file reached through a link is the file the link leads to.
        return keep.contains(Path) || keep.contains(QFileInfo(Path).canonicalFilePath());
    };

    QStringList collected, unloaded;
    for (const QString &path : CheckedFiles()) {
        if (isKept(path))
            continue;
        collected << path;
        if (OVRemoveFontResource(path))
            unloaded << path;
    }
    const QString message =
        collected.size() == 1
            ? LangFormat(LK_OVSTR_MSG_DELWARNING1, {QFileInfo(collected.first()).fileName()})
            : LangStr(LK_OVSTR_MSG_DELWARNING2);
    if (TfDelWarning::Confirm(this, message) && !collected.isEmpty()) {
        TOVFileOperation operation(this, TOVFileOpCode::foDelete);
        for (const QString &path : std::as_const(collected))
            operation.Sources.append({path, {}});
        operation.ProgressTitle = LangStr(LK_OVSTR_DELETING);
        operation.Answerer = Answerer;
        operation.Execute();
        // A failed or cancelled deletion may have taken some files: those go from the list.
        QSet<QString> gone;
        for (const QString &path : std::as_const(collected)) {
            if (OVPathStatus(path) == TOVPathStatus::psMissing)
                gone.insert(path);
        }
        FDeleted << OVRemoveDuplicateFiles(FGroups, gone);
        ShowGroups();
        ShowResultCount();
    }
    // What stays is drawable again.
    for (const QString &path : std::as_const(unloaded)) {
        if (OVPathStatus(path) != TOVPathStatus::psMissing)
            OVAddFontResource(path);
    }
}

QStringList OVFindDuplicates(QWidget *Owner, QStringList &Folders, const QString &ProgramFolder) {
    TfFindDuplicate dialog(Owner, Folders, ProgramFolder);
    dialog.exec();
    return dialog.DeletedFiles();
}
