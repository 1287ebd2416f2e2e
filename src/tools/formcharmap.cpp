#include "tools/formcharmap.h"

#include "tools/appfont.h"
#include "tools/chargrid.h"
#include "tools/charmapdata.h"
#include "tools/elidedlabel.h"
#include "tools/imagefile.h"
#include "tools/toolwidgets.h"
#include "tools/unicodeblocks.h"
#include "ui/dialogfolders.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

constexpr int EditTextHeight = 28;
constexpr int LargeCharHeight = 140;

} // namespace

TfCharMap::TfCharMap(QWidget *Owner)
    : QDialog(Owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fCharMap"));
    setSizeGripEnabled(true);

    sgCharMap = OVNamed(new TOVCharGrid(this), "sgCharMap");
    lFontName = OVNewLabel(this, "lFontName");
    lFontName->setFont(OVTahoma(10, true));
    lCharCount = OVNewLabel(this, "lCharCount", QStringLiteral("Total Characters:"));
    lTotalCount = OVNewLabel(this, "lTotalCount");
    lKeyboardKey = OVNewLabel(this, "lKeyboardKey");
    lCharCode = OVNewLabel(this, "lCharCode");
    lCharCode->setStyleSheet(QStringLiteral("color: gray"));
    lCharCode->setFont(OVToolsFont(QStringLiteral("Courier New"), 9));
    lLargeChar = OVNamed(new TOVCharView(this), "lLargeChar");
    lLargeChar->setFixedHeight(LargeCharHeight);
    lCharSubset = OVNamed(new TOVElidedLabel(Qt::ElideRight, this), "lCharSubset");
    eSelect = OVNamed(new QLineEdit(this), "eSelect");
    btnSelect = OVNewButton(this, "btnSelect", QStringLiteral("Select"));
    btnCopy = OVNewButton(this, "btnCopy", QStringLiteral("Copy"));
    btnCopy->setEnabled(false);
    lUniSubRange = OVNewLabel(this, "lUniSubRange", QStringLiteral("UNICODE Subranges"));
    lbUnicodeSubset = OVNamed(new QListWidget(this), "lbUnicodeSubset");
    chkShowKeyboard = OVNewCheck(this, "chkShowKeyboard", QStringLiteral("Show Keyboard Key"));
    chkShowKeyboard->setChecked(true);
    btnExportAsImage = OVNewButton(this, "btnExportAsImage", QStringLiteral("Export As Image"));

    connect(sgCharMap, &TOVCharGrid::CurrentChanged, this, &TfCharMap::ShowCharInfo);
    connect(sgCharMap, &TOVCharGrid::Activated, this, &TfCharMap::btnSelectClick);
    connect(btnSelect, &QPushButton::clicked, this, &TfCharMap::btnSelectClick);
    connect(btnCopy, &QPushButton::clicked, this, &TfCharMap::btnCopyClick);
    connect(eSelect, &QLineEdit::textChanged, this,
            [this](const QString &Text) { btnCopy->setEnabled(!Text.isEmpty()); });
    connect(lbUnicodeSubset, &QListWidget::itemClicked, this, &TfCharMap::lbUnicodeSubsetClick);
    connect(chkShowKeyboard, &QCheckBox::toggled, sgCharMap, &TOVCharGrid::SetShowKeyboard);
    connect(btnExportAsImage, &QPushButton::clicked, this, &TfCharMap::btnExportAsImageClick);

    auto *count = new QHBoxLayout;
    count->addWidget(lCharCount);
    count->addWidget(lTotalCount, 1);
    auto *select = new QHBoxLayout;
    select->addWidget(btnSelect);
    select->addWidget(btnCopy);
    auto *side = new QVBoxLayout;
    side->addWidget(lFontName);
    side->addLayout(count);
    side->addWidget(lKeyboardKey);
    side->addWidget(lCharCode);
    side->addWidget(lLargeChar);
    side->addWidget(lCharSubset);
    side->addWidget(eSelect);
    side->addLayout(select);
    side->addWidget(lUniSubRange);
    side->addWidget(lbUnicodeSubset, 1);
    side->addWidget(chkShowKeyboard);
    side->addWidget(btnExportAsImage);
    auto *sideWidget = new QWidget(this);
    sideWidget->setLayout(side);
    sideWidget->setFixedWidth(240);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(sgCharMap, 1);
    layout->addWidget(sideWidget);

    setMinimumSize(710, 565);
    resize(774, 566);
    if (OFLang)
        OFLang->TranslateForm(QString::fromLatin1(LF_formCharMap), this);
}

TfCharMap::~TfCharMap() = default;

bool TfCharMap::ShowCharMap(const TOVToolFont &Font, QString &Reason) {
    setWindowTitle(LangStr(QString::fromLatin1(LK_OVSTR_CHARMAP)) + QStringLiteral(" - ") +
                   Font.Name);
    lFontName->setText(Font.Name);
    sgCharMap->SetFace(Font);
    lLargeChar->SetFace(Font);
    FEditFont = std::make_unique<TOVAppFont>(Font);
    eSelect->setFont(FEditFont->Font(EditTextHeight));
    // The file as it is now, not a face the renderer opened before it changed.
    TOVFaceRenderer &renderer = TOVFaceRenderer::Instance();
    renderer.Forget(Font.Face.FileName);
    FGlyphSet = renderer.GlyphSet(Font.Face);
    if (!FGlyphSet) {
        Reason = renderer.FailureReason(Font.Face);
        sgCharMap->SetCells({}, 0);
        lTotalCount->clear();
        return false;
    }
    FillGrid(CharMapAllBlocks, true);
    lbUnicodeSubset->setCurrentRow(0);
    return true;
}

void TfCharMap::FillGrid(int Block, bool RebuildList) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const TOVCharGridFill fill =
        FGlyphSet ? OVFillCharGrid(*FGlyphSet, Block, RebuildList) : TOVCharGridFill{};
    if (RebuildList) {
        lbUnicodeSubset->clear();
        auto *all = new QListWidgetItem(LangStr(QString::fromLatin1(LK_CHARMAP_ALL)));
        all->setData(Qt::UserRole, CharMapAllBlocks);
        lbUnicodeSubset->addItem(all);
        for (const TOVBlockItem &b : fill.Blocks) {
            auto *item = new QListWidgetItem(b.Name);
            item->setData(Qt::UserRole, b.Block);
            lbUnicodeSubset->addItem(item);
        }
    }
    lTotalCount->setText(QString::number(FGlyphSet ? FGlyphSet->GlyphsSupported : 0));
    sgCharMap->SetCells(fill.Cells, fill.Rows);
    ShowCharInfo(0, 0);
    FBlock = Block;
    QGuiApplication::restoreOverrideCursor();
}

void TfCharMap::ShowCharInfo(int Col, int Row) {
    const auto code = sgCharMap->CharAt(Col, Row);
    if (!code)
        return;
    lKeyboardKey->setText(OVKeyboardKeyText(*code));
    lCharCode->setText(OVCharCodeText(*code));
    lLargeChar->SetChar(*code);
    lCharSubset->SetFullText(OVUnicodeBlockName(OVUnicodeBlockOf(*code)));
}

void TfCharMap::btnSelectClick() {
    // Appended, wherever the cursor is and whatever is selected; undo still takes it back.
    if (const auto code = sgCharMap->CurrentChar()) {
        eSelect->end(false);
        eSelect->insert(OVCharText(*code));
    }
}

void TfCharMap::btnCopyClick() {
    // The selection, or the whole text when nothing is selected: the button would do
    // nothing otherwise.
    const QString text = eSelect->hasSelectedText() ? eSelect->selectedText() : eSelect->text();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void TfCharMap::lbUnicodeSubsetClick() {
    const QListWidgetItem *item = lbUnicodeSubset->currentItem();
    if (!item)
        return;
    const int block =
        lbUnicodeSubset->row(item) == 0 ? CharMapAllBlocks : item->data(Qt::UserRole).toInt();
    if (block == FBlock)
        return;
    FillGrid(block, false);
    sgCharMap->SetCurrent(0, 0);
}

bool TfCharMap::SaveGridPicture(const QString &FileName) {
    const QSize size = sgCharMap->PictureSize();
    QString error;
    if (!OVPictureFits(size.width(), size.height())) {
        QMessageBox::warning(
            this, windowTitle(),
            LangFormat(QString::fromLatin1(LK_PICTURE_TOO_LARGE), {size.width(), size.height()}));
        return false;
    }
    if (OVSavePicture(sgCharMap->RenderPicture(), FileName, error))
        return true;
    QMessageBox::warning(this, windowTitle(),
                         LangFormat(QString::fromLatin1(LK_PICTURE_NOT_SAVED), {FileName, error}));
    return false;
}

void TfCharMap::btnExportAsImageClick() {
    static const QStringList leading{QStringLiteral("png"), QStringLiteral("gif"),
                                     QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                     QStringLiteral("bmp")};
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("gif"));
    dialog.setNameFilter(OVPictureFilter(leading));
    dialog.selectNameFilter(OVPictureFilterEntry(QStringLiteral("gif")));
    dialog.setDirectory(OVDialogStartFolder(OVDialogSaveAs));
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        OVRememberDialogChoice(OVDialogSaveAs, dialog.selectedFiles().first());
        if (SaveGridPicture(dialog.selectedFiles().first()))
            return;
    }
}

void OVShowCharMap(QWidget *Owner, TOVFontInfo &Record) {
    const TOVToolFont font = OVToolFont(Record);
    TfCharMap form(Owner);
    QString reason;
    if (!form.ShowCharMap(font, reason)) {
        QMessageBox::warning(
            Owner, Owner ? Owner->window()->windowTitle() : QString(),
            LangFormat(QString::fromLatin1(LK_FONT_CANNOT_OPEN), {font.FileName, reason}));
        return;
    }
    form.exec();
}

bool OVStartSystemCharMap() {
    for (const char *program : {"gucharmap", "kcharselect"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return true;
    }
    return false;
}
