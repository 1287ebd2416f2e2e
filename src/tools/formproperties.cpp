#include "tools/formproperties.h"

#include "fontlib/fontfile.h"
#include "fontlib/ovfontinfo.h"
#include "platform/facerenderer.h"
#include "platform/languagename.h"
#include "tools/elidedlabel.h"
#include "tools/formaticon.h"
#include "tools/toolfont.h"
#include "tools/toolwidgets.h"
#include "tools/variationspage.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/ovlabel.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QPlainTextEdit *NewMemo(QWidget *Parent, const char *Name) {
    auto *memo = OVNamed(new QPlainTextEdit(Parent), Name);
    memo->setReadOnly(true);
    memo->setFixedHeight(38);
    return memo;
}

QString Format(const char *Key, const QString &Value) {
    return LangFormat(QString::fromLatin1(Key), {Value});
}

QString FileNameOnly(const QString &Path) {
    return QFileInfo(Path).fileName();
}

// The formats among Formats by their table names, which are the same in every language.
QString FormatNames(TOVColorFormats Formats) {
    static const std::pair<TOVColorFormat, const char *> names[] = {
        {TOVColorFormat::cfColrV1, "COLR 1"}, {TOVColorFormat::cfColrV0, "COLR 0"},
        {TOVColorFormat::cfCbdt, "CBDT"},     {TOVColorFormat::cfSbix, "sbix"},
        {TOVColorFormat::cfSvg, "SVG"},
    };
    QStringList list;
    for (const auto &[format, name] : names)
        if (Formats.testFlag(format))
            list << QString::fromLatin1(name);
    return list.join(QStringLiteral(", "));
}

// A line for what is drawn in colour, one for what the outlines stand in for or what
// cannot be drawn at all; nothing for a face without colour glyphs.
QString ColorGlyphsText(const TOVColorSupport &Support) {
    QStringList lines;
    if (Support.Drawn)
        lines << Format(LK_DLG_COLOR_DRAWN, FormatNames(Support.Drawn));
    if (const TOVColorFormats rest = Support.Formats & ~Support.Drawn)
        lines << Format(Support.HasOutlines ? LK_DLG_COLOR_OUTLINES : LK_DLG_COLOR_NOT_DRAWN,
                        FormatNames(rest));
    return lines.join(u'\n');
}

} // namespace

TfProperties::TfProperties(QWidget *Owner)
    : QDialog(Owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fProperties"));
    setWindowTitle(QStringLiteral("Font Properties"));

    cbLangs = OVNamed(new QComboBox(this), "cbLangs");
    cbLangs->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbCmaps = OVNamed(new QComboBox(this), "cbCmaps");
    cbCmaps->hide();
    connect(cbCmaps, &QComboBox::activated, this, &TfProperties::cbLangsChange);

    pcProperties = OVNamed(new QTabWidget(this), "pcProperties");
    auto *general = OVNamed(new QWidget(pcProperties), "tsGeneral");
    pcProperties->addTab(general, QStringLiteral("General"));
    tsVariations = new TOVVariationsPage(pcProperties);
    tsVariations->hide();

    lFullName = OVNamed(new TOVLabel(general), "lFullName");
    QFont big = OVTahoma(12, true);
    big.setPixelSize(17);
    lFullName->setFont(big);
    lFullName->SetDropShadow(false);
    lFullName->SetTransparent(true);
    lType = OVNewLabel(general, "lType");
    lType->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lType->setStyleSheet(QStringLiteral("color: gray"));
    iTypeIcon = OVNewLabel(general, "iTypeIcon");
    iTypeIcon->setFixedSize(13, 12);
    lFamilyName = OVNewLabel(general, "lFamilyName");
    lSubfamilyName = OVNewLabel(general, "lSubfamilyName");
    lVersion = OVNewLabel(general, "lVersion");
    lPSName = OVNewLabel(general, "lPSName");
    lCopyright = OVNewLabel(general, "lCopyright");
    mCopyright = NewMemo(general, "mCopyright");
    lTrademark = OVNewLabel(general, "lTrademark");
    mTrademark = NewMemo(general, "mTrademark");
    lFileName = OVNewLabel(general, "lFileName");
    lFileLocation = OVNamed(new TOVElidedLabel(Qt::ElideMiddle, general), "lFileLocation");
    lFileSize = OVNewLabel(general, "lFileSize");
    lColorGlyphs = OVNewLabel(general, "lColorGlyphs");
    lColorGlyphs->setWordWrap(true);
    lColorGlyphs->hide();
    for (QLabel *l : std::initializer_list<QLabel *>{lFamilyName, lSubfamilyName, lVersion, lPSName,
                                                     lFileName, lFileLocation, lFileSize})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);

    btnOk = OVNewButton(this, "btnOk", QStringLiteral("OK"));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    // The name and the format share the first line; the dialog's fixed size holds the
    // rest only when nothing below gives up its height.
    lFullName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *title = new QHBoxLayout;
    title->addWidget(lFullName, 1);
    title->addWidget(lType);
    title->addWidget(iTypeIcon);
    auto *page = new QVBoxLayout(general);
    page->setSpacing(3);
    page->addLayout(title);
    for (QWidget *w : std::initializer_list<QWidget *>{
             lFamilyName, lSubfamilyName, lVersion, lPSName, lCopyright, mCopyright, lTrademark,
             mTrademark, lFileName, lFileLocation, lFileSize, lColorGlyphs})
        page->addWidget(w);
    page->addStretch();

    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(cbLangs);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnOk);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pcProperties, 1);
    layout->addLayout(bottom);
    setFixedSize(444, 411);

    lCopyright->setText(LangStr(QString::fromLatin1(LK_OVSTR_DLG_COPYRIGHT)));
    lTrademark->setText(LangStr(QString::fromLatin1(LK_OVSTR_DLG_TRADEMARK)));
    if (OFLang)
        OFLang->TranslateForm(QString::fromLatin1(LF_formProperties), this);
}

TfProperties::~TfProperties() = default;

bool TfProperties::Fill(const QString &FileName, quint32 Offset, int Instance) {
    FRecord = std::make_unique<TOVFontInfo>();
    TOVFontInfo &r = *FRecord;
    r.SetOffset(Offset);
    r.SetInstanceIndex(Instance);
    r.SetFileName(FileName);
    if (r.FileName().isEmpty())
        return false;
    const bool type1 = r.Format() == TFontFileFormat::ffType1;

    disconnect(cbLangs, &QComboBox::activated, this, &TfProperties::cbLangsChange);
    cbLangs->clear();
    if (!type1) {
        for (int i = 0; i < r.NamesCount(); ++i) {
            const quint16 lang = r.GetNames(i).LanguageID;
            const QString name = OVLanguageName(lang);
            cbLangs->addItem(name.isEmpty() ? QString::number(lang) : name);
        }
    }
    cbLangs->setVisible(!type1 && cbLangs->count() >= 2);
    if (cbLangs->isVisibleTo(this)) {
        cbLangs->setCurrentIndex(std::max(r.GetDefaultNameIndex(), 0));
        connect(cbLangs, &QComboBox::activated, this, &TfProperties::cbLangsChange);
    }

    QString file = FileNameOnly(r.FileName());
    if (type1 && r.Type1Info())
        file += u'|' + FileNameOnly(r.Type1Info()->PfbFileName);
    lFileName->setText(Format(LK_OVSTR_DLG_FILENAME, file));
    const QString folder = QFileInfo(r.FileName()).absolutePath();
    // The folder's end says most; a long path loses its middle.
    lFileLocation->SetFullText(Format(LK_OVSTR_DLG_FILELOCATION, folder));
    // A Type 1 record counts the .pfm and the .pfb together.
    lFileSize->setText(Format(
        LK_OVSTR_DLG_FILESIZE,
        QLocale().formattedDataSize(qint64(r.FileSize()), 2, QLocale::DataSizeTraditionalFormat)));

    ShowNames(-1);

    // What the renderer makes of the face's colour glyphs.
    const auto color = TOVFaceRenderer::Instance().ColorSupport(
        TOVFaceId::FromResource(r.ResourceName(), r.Offset(), r.InstanceIndex(), r.MemberIndex()));
    const QString colorText = color ? ColorGlyphsText(*color) : QString();
    lColorGlyphs->setText(colorText);
    lColorGlyphs->setVisible(!colorText.isEmpty());

    const int icon = OVFormatIconIndex(r.WrappedFormat());
    if (icon >= 0) {
        lType->setText(OVRecordFormatText(r));
        iTypeIcon->setPixmap(QPixmap::fromImage(OVFormatIcon(icon)));
    }

    const int page = pcProperties->indexOf(tsVariations);
    if (r.IsVariable()) {
        tsVariations->Fill(r);
        if (page < 0)
            pcProperties->addTab(tsVariations, QStringLiteral("Variations"));
        if (OFLang)
            OFLang->TranslateForm(QString::fromLatin1(LF_formProperties), this);
    } else if (page >= 0) {
        pcProperties->removeTab(page);
        tsVariations->hide();
    }
    return true;
}

void TfProperties::ShowProperties(const QString &FileName, quint32 Offset, int Instance) {
    if (Fill(FileName, Offset, Instance))
        exec();
}

void TfProperties::ShowNames(int GroupIndex) {
    if (!FRecord)
        return;
    TOVFontInfo &r = *FRecord;
    if (r.Format() == TFontFileFormat::ffType1) {
        ShowType1Names();
        return;
    }
    const TTTFNameInfo *group = GroupIndex >= 0 && GroupIndex < r.NamesCount()
                                    ? &r.GetNames(GroupIndex)
                                    : r.GetDefaultName();
    if (!group)
        return;
    lFullName->SetCaption(group->FullName);
    lFamilyName->setText(Format(LK_OVSTR_DLG_FAMILYNAME, group->FamilyName));
    lSubfamilyName->setText(Format(LK_OVSTR_DLG_SUBFAMILYNAME, group->SubfamilyName));
    lVersion->setText(Format(LK_OVSTR_DLG_VERSION, group->Version));
    mCopyright->setPlainText(group->Notice);
    mTrademark->setPlainText(group->Trademark);
    lPSName->setText(Format(LK_OVSTR_DLG_PSNAME, group->PostScriptName));
    lCopyright->setText(LangStr(QString::fromLatin1(LK_OVSTR_DLG_COPYRIGHT)));
    lTrademark->setText(LangStr(QString::fromLatin1(LK_OVSTR_DLG_TRADEMARK)));
}

void TfProperties::ShowType1Names() {
    TOVFontInfo &r = *FRecord;
    const TAdobeType1Info *t1 = r.Type1Info();
    if (!t1)
        return;
    const QString name = r.GetName();
    lFullName->SetCaption(name);
    lFamilyName->setText(Format(LK_OVSTR_DLG_FAMILYNAME, name));
    lVersion->setText(Format(LK_OVSTR_DLG_VERSION, QString()));
    lPSName->setText(Format(LK_OVSTR_DLG_PSNAME, QString()));
    mTrademark->clear();
    mCopyright->setPlainText(t1->Notice);
    QString style;
    if (t1->Bold)
        style = QStringLiteral("Bold");
    if (t1->Italic)
        style += (style.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("Italic");
    lSubfamilyName->setText(Format(LK_OVSTR_DLG_SUBFAMILYNAME, style));
}

void TfProperties::cbLangsChange() {
    ShowNames(cbLangs->currentIndex());
}

void OVShowProperties(QWidget *Owner, TOVFontInfo &Record) {
    QString name = Record.FileName();
    if (const TAdobeType1Info *t1 = Record.Type1Info();
        t1 && Record.Format() == TFontFileFormat::ffType1)
        name = QStringLiteral("%1|%2").arg(Record.FileName(), t1->PfbFileName);
    TfProperties dialog(Owner);
    QString reason;
    try {
        if (dialog.Fill(name, Record.Offset(), Record.InstanceIndex())) {
            dialog.exec();
            return;
        }
        reason = LangStr(QString::fromLatin1(LK_FONT_FILES_INCOMPLETE));
    } catch (const EOVFontError &e) {
        reason = e.Message;
    }
    QMessageBox::warning(Owner, Owner ? Owner->window()->windowTitle() : QString(),
                         LangFormat(QString::fromLatin1(LK_FONT_CANNOT_OPEN), {name, reason}));
}
