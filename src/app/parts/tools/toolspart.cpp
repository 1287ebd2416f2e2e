#include "app/parts/tools/toolspart.h"

#include "app/parts/display/displaypart.h"
#include "app/parts/preview/previewpart.h"
#include "app/settings/setting.h"
#include "fontview/ovfontlistview.h"
#include "tools/formcharmap.h"
#include "tools/formexportasimage.h"
#include "tools/formprint.h"
#include "tools/formproperties.h"
#include "ui/actiontable.h"
#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/message.h"
#include "ui/ovpngbutton.h"
#include "ui/ovskin.h"
#include "ui/settingcolor.h"
#include "ui/skinpaint.h"
#include "ui/skinxml.h"
#include "ui/windowcontrols.h"

#include <QAction>

namespace X = OVSkinXml;

TOVToolsPart::TOVToolsPart(QWidget &Window, QWidget &Toolbar, TOVPreviewPart &Preview,
                           TOVDisplayPart &Display)
    : QObject(&Window)
    , FWindow(Window)
    , FPreview(Preview)
    , FDisplay(Display) {
    setObjectName(QStringLiteral("ToolsPart"));
    using K = QKeySequence;
    OVCreateActions(
        Window, *this,
        {
            {&acCharMap,
             "acCharMap",
             "&Charmap",
             {K(Qt::ALT | Qt::Key_C)},
             [this] {
                 if (TOVFontInfo *record = FPreview.CurrentFont())
                     OVShowCharMap(&FWindow, *record);
             }},
            {&acProperties,
             "acProperties",
             "P&roperties",
             {K(Qt::ALT | Qt::Key_Return)},
             [this] {
                 if (TOVFontInfo *record = FPreview.CurrentFont())
                     OVShowProperties(&FWindow, *record);
             }},
            {&acPrint,
             "acPrint",
             "&Print...",
             {K(Qt::CTRL | Qt::Key_P)},
             [this] {
                 acPrintExecute();
             }},
            {&acExportAsImage,
             "acExportAsImage",
             "Export a&s Image...",
             {K(Qt::CTRL | Qt::Key_S)},
             [this] {
                 acExportAsImageExecute();
             }},
            {&acPreview, "acPreview", "Pre&view", {K(Qt::ALT | Qt::Key_P)}},
            {&acExportAsHtml, "acExportAsHtml", "Export as &Html...", {K(Qt::CTRL | Qt::Key_H)}},
            {&acWindowsCharMap,
             "acWindowsCharMap",
             "Windows &Charmap",
             {K(Qt::CTRL | Qt::ALT | Qt::Key_A)},
             [this] {
                 if (!OVStartSystemCharMap())
                     ShowWindowNotice(FWindow, LangStr(QString::fromLatin1(LK_NO_SYSTEM_CHARMAP)));
             }},
        });
    btnPrint =
        OVNewToolbarButton(&Toolbar, "btnPrint", 8, acPrint, QStyle::SP_FileDialogDetailedView,
                           "document-print", "P", QStringLiteral("Print"));
    btnCharMap =
        OVNewToolbarButton(&Toolbar, "btnCharMap", 143, acCharMap, QStyle::SP_CustomBase,
                           "accessories-character-map", "\u03a9", QStringLiteral("Character Map"));
    btnProperties = OVNewToolbarButton(&Toolbar, "btnProperties", 188, acProperties,
                                       QStyle::SP_FileDialogInfoView, "document-properties", "i",
                                       QStringLiteral("Properties"));
}

TOVToolsPart::~TOVToolsPart() = default;

void TOVToolsPart::acPrintExecute() {
    // The marked fonts in marking order, else the whole list in its order.
    QList<TOVFontInfo *> fonts;
    const TOVFontListView &view = FPreview.View();
    const TOVFontList &rows = view.Fonts();
    for (const TOVMarkedFont &mark : view.Selection())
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
    if (!OVShowPrint(&FWindow, fonts, print, FDisplay.SampleText(), FDisplay.SampleLines(),
                     FDisplay.SizeText()))
        return;
    s.pLeft = print.Left;
    s.pRight = print.Right;
    s.pTop = print.Top;
    s.pBottom = print.Bottom;
    s.pNameColor = OVColorToInt(print.NameColor);
    s.pFontColor = OVColorToInt(print.FontColor);
    s.pTitleColor = OVColorToInt(print.TitleColor);
}

void TOVToolsPart::acExportAsImageExecute() {
    if (FPreview.GatherSelectedFonts() == 0)
        return;
    QList<TOVFontInfo *> fonts;
    for (const TOVMarkedFont &mark : FPreview.SelectedFiles())
        if (TOVFontInfo *record = FPreview.SelectedRecord(mark))
            fonts << record;
    const TOVFontListView &view = FPreview.View();
    OVShowExportAsImage(&FWindow, fonts, view.Text(),
                        {view.FontSize(), view.BackColor(), view.FontColor(), Qt::blue});
}

void TOVToolsPart::ApplySkin(const TOVSkin &Skin, qreal Ratio) {
    const std::pair<TOVPngButton *, QLatin1StringView> buttons[] = {
        {btnPrint, X::ToolBtnPrint},
        {btnCharMap, X::ToolBtnCharMap},
        {btnProperties, X::ToolBtnProperties}};
    for (const auto &[button, name] : buttons)
        OVSkinControlButton(*button, Skin.FindElement(name), Ratio);
}
