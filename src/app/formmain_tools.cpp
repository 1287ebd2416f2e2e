// The font tools from the main window: properties, character map, print and export as
// image, each on the font or fonts the command takes, and the desktop's own character map.

#include "app/formmain.h"

#include "app/settings/setting.h"
#include "fontview/ovfontlistview.h"
#include "tools/formcharmap.h"
#include "tools/formexportasimage.h"
#include "tools/formprint.h"
#include "tools/formproperties.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextDocument>

TOVFontInfo *TfMain::CurrentFont() const {
    const int Current = FontListView->ItemIndex();
    const TOVFontList &Rows = FontListView->Fonts();
    return Current >= 0 && Current < Rows.Count() ? Rows[Current] : nullptr;
}

void TfMain::acPropertiesExecute() {
    if (TOVFontInfo *Record = CurrentFont())
        OVShowProperties(this, *Record);
}

void TfMain::acCharMapExecute() {
    if (TOVFontInfo *Record = CurrentFont())
        OVShowCharMap(this, *Record);
}

void TfMain::acWindowsCharMapExecute() {
    if (!OVStartSystemCharMap())
        ShowNotice(LangStr(QString::fromLatin1(LK_NO_SYSTEM_CHARMAP)));
}

void TfMain::acPrintExecute() {
    // The marked fonts in marking order, else the whole list in its order.
    QList<TOVFontInfo *> Fonts;
    const TOVFontList &Rows = FontListView->Fonts();
    for (const TOVMarkedFont &Mark : FontListView->Selection())
        if (Mark.Index >= 0 && Mark.Index < Rows.Count())
            Fonts << Rows[Mark.Index];
    if (Fonts.isEmpty())
        for (int i = 0; i < Rows.Count(); ++i)
            Fonts << Rows[i];
    if (Fonts.isEmpty())
        return;
    TOrvelFontSetting &S = *OFSetting;
    TOVPrintSettings Print{S.pLeft,
                           S.pRight,
                           S.pTop,
                           S.pBottom,
                           OVColorFromInt(S.pNameColor),
                           OVColorFromInt(S.pFontColor),
                           OVColorFromInt(S.pTitleColor)};
    if (!OVShowPrint(this, Fonts, Print, mSampleText->toPlainText(),
                     mSampleText->document()->blockCount(), cbFontSize->currentText()))
        return;
    S.pLeft = Print.Left;
    S.pRight = Print.Right;
    S.pTop = Print.Top;
    S.pBottom = Print.Bottom;
    S.pNameColor = OVColorToInt(Print.NameColor);
    S.pFontColor = OVColorToInt(Print.FontColor);
    S.pTitleColor = OVColorToInt(Print.TitleColor);
}

void TfMain::acExportAsImageExecute() {
    if (GatherSelectedFonts() == 0)
        return;
    QList<TOVFontInfo *> Fonts;
    for (const TOVMarkedFont &Mark : SelectedFiles)
        if (TOVFontInfo *Record = SelectedRecord(Mark))
            Fonts << Record;
    OVShowExportAsImage(
        this, Fonts, FontListView->Text(),
        {FontListView->FontSize(), FontListView->BackColor(), FontListView->FontColor(), Qt::blue});
}
