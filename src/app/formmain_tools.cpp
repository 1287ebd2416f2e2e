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
    const int current = FontListView->ItemIndex();
    const TOVFontList &rows = FontListView->Fonts();
    return current >= 0 && current < rows.Count() ? rows[current] : nullptr;
}

void TfMain::acPropertiesExecute() {
    if (TOVFontInfo *record = CurrentFont())
        OVShowProperties(this, *record);
}

void TfMain::acCharMapExecute() {
    if (TOVFontInfo *record = CurrentFont())
        OVShowCharMap(this, *record);
}

void TfMain::acWindowsCharMapExecute() {
    if (!OVStartSystemCharMap())
        ShowNotice(LangStr(QString::fromLatin1(LK_NO_SYSTEM_CHARMAP)));
}

void TfMain::acPrintExecute() {
    // The marked fonts in marking order, else the whole list in its order.
    QList<TOVFontInfo *> fonts;
    const TOVFontList &rows = FontListView->Fonts();
    for (const TOVMarkedFont &mark : FontListView->Selection())
        if (mark.Index >= 0 && mark.Index < rows.Count())
            fonts << rows[mark.Index];
    if (fonts.isEmpty())
        for (int i = 0; i < rows.Count(); ++i)
            fonts << rows[i];
    if (fonts.isEmpty())
        return;
    TOrvelFontSetting &s = *OFSetting;
    TOVPrintSettings print{s.pLeft,
                           s.pRight,
                           s.pTop,
                           s.pBottom,
                           OVColorFromInt(s.pNameColor),
                           OVColorFromInt(s.pFontColor),
                           OVColorFromInt(s.pTitleColor)};
    if (!OVShowPrint(this, fonts, print, mSampleText->toPlainText(),
                     mSampleText->document()->blockCount(), cbFontSize->currentText()))
        return;
    s.pLeft = print.Left;
    s.pRight = print.Right;
    s.pTop = print.Top;
    s.pBottom = print.Bottom;
    s.pNameColor = OVColorToInt(print.NameColor);
    s.pFontColor = OVColorToInt(print.FontColor);
    s.pTitleColor = OVColorToInt(print.TitleColor);
}

void TfMain::acExportAsImageExecute() {
    if (GatherSelectedFonts() == 0)
        return;
    QList<TOVFontInfo *> fonts;
    for (const TOVMarkedFont &mark : SelectedFiles)
        if (TOVFontInfo *record = SelectedRecord(mark))
            fonts << record;
    OVShowExportAsImage(
        this, fonts, FontListView->Text(),
        {FontListView->FontSize(), FontListView->BackColor(), FontListView->FontColor(), Qt::blue});
}
