#include "app/settings/setting.h"

#include "app/settings/settingkeys.h"
#include "fontlib/textfile.h"
#include "platform/oslocale.h"

#include "ovupdatecheck.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <utility>

TOrvelFontSetting *OFSetting = nullptr;

namespace {

constexpr quint16 LangIDKorean = 0x0412;

// A value is found by its key alone, anywhere in the file: the first line whose text before
// the first "=" is the key, in any letter case.
std::optional<QString> FindValue(const QStringList &Lines, QLatin1StringView Key) {
    for (const QString &line : Lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        if (QStringView(line).left(eq).compare(Key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return std::nullopt;
}

// Plain decimal: an optional minus sign, then digits, within 32 bits.
std::optional<int> ParseDecimal(QStringView Text) {
    const qsizetype digitsFrom = Text.startsWith(u'-') ? 1 : 0;
    if (Text.size() <= digitsFrom)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < Text.size(); ++i)
        if (Text[i] < u'0' || Text[i] > u'9')
            return std::nullopt;
    bool ok = false;
    const int value = Text.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

int ReadInt(const QStringList &Lines, QLatin1StringView Key, int Fallback) {
    const std::optional<QString> value = FindValue(Lines, Key);
    if (!value)
        return Fallback;
    return ParseDecimal(*value).value_or(Fallback);
}

// Empty when the key is absent.
QString ReadString(const QStringList &Lines, QLatin1StringView Key) {
    return FindValue(Lines, Key).value_or(QString());
}

QString OrWhenEmpty(const QString &Value, const QString &Fallback) {
    return Value.isEmpty() ? Fallback : Value;
}

bool IsBlank(QChar C) {
    return C.unicode() >= 1 && C.unicode() <= u' ';
}

// A comma-separated list in which, outside double quotes, blanks separate items too, and
// the double quotes around an item are dropped ("" inside them stands for one quote).
QStringList SplitCommaText(const QString &Text) {
    QStringList items;
    const qsizetype n = Text.indexOf(QChar(0)) < 0 ? Text.size() : Text.indexOf(QChar(0));
    qsizetype p = 0;
    while (p < n && IsBlank(Text[p]))
        ++p;
    while (p < n) {
        QString item;
        if (Text[p] == u'"') {
            ++p;
            while (p < n) {
                if (Text[p] == u'"') {
                    ++p;
                    if (p >= n || Text[p] != u'"')
                        break;
                }
                item += Text[p++];
            }
        } else {
            const qsizetype start = p;
            while (p < n && Text[p].unicode() > u' ' && Text[p] != u',')
                ++p;
            item = Text.mid(start, p - start);
        }
        items.append(item);
        while (p < n && IsBlank(Text[p]))
            ++p;
        if (p < n && Text[p] == u',') {
            if (p + 1 >= n)
                items.append(QString());
            do
                ++p;
            while (p < n && IsBlank(Text[p]));
        }
    }
    return items;
}

// Bold 2, italic 4, underline 8: the sample style's own numbering.
int FontStyleToMask(TFontStyles Style) {
    return (Style.testFlag(TFontStyle::fsBold) ? 2 : 0) +
           (Style.testFlag(TFontStyle::fsItalic) ? 4 : 0) +
           (Style.testFlag(TFontStyle::fsUnderline) ? 8 : 0);
}

TFontStyles FontStyleFromMask(int Mask) {
    TFontStyles style;
    style.setFlag(TFontStyle::fsBold, Mask & 2);
    style.setFlag(TFontStyle::fsItalic, Mask & 4);
    style.setFlag(TFontStyle::fsUnderline, Mask & 8);
    return style;
}

// The entries of a list section: the lines after its header up to the next header.
QStringList ReadListSection(const QStringList &Lines, QLatin1StringView Header) {
    QStringList entries;
    qsizetype i = 0;
    while (i < Lines.size() && Lines[i].compare(Header, Qt::CaseInsensitive) != 0)
        ++i;
    for (++i; i < Lines.size(); ++i) {
        const QString &line = Lines[i];
        if (line.startsWith(u'['))
            break;
        if (!line.isEmpty())
            entries.append(line);
    }
    return entries;
}

QString IntLine(QLatin1StringView Key, int Value) {
    return Key + u'=' + QString::number(Value);
}

QString StrLine(QLatin1StringView Key, const QString &Value) {
    // A line may exceed 511 characters (a long group name in LastShowingName); it is
    // written whole rather than cut, so it reads back unchanged.
    return Key + u'=' + Value;
}

} // namespace

TOrvelFontSetting::TOrvelFontSetting() {
    SecFont.Name = u"Tahoma"_qs;
    SecFont.Size = 11;
    SetDefaults();
}

QString TOrvelFontSetting::DefaultLanguage() {
    return OVUserLangID() == LangIDKorean ? QString::fromUtf16(OVLangKorean)
                                          : QString(OVLangEnglish);
}

QString TOrvelFontSetting::SettingsPath(const QString &DataFolder) {
    return QDir(DataFolder).filePath(OVSettingsFileName);
}

QString TOrvelFontSetting::SamplesPath(const QString &SettingsFile) {
    return QFileInfo(SettingsFile).dir().filePath(OVSamplesFileName);
}

void TOrvelFontSetting::SetDefaults() {
    Top = 100;
    Left = 100;
    Width = 900;
    Height = 700;
    Maximized = 0;
    ShowLeftPane = 1;
    LeftPaneWidth = 200;
    ShowInfoBar = 1;
    HideWhenMinimized = 0;
    ShowFileName = 0;
    ShowFullPath = 0;
    ShowEngName = 0;
    Skin = OVDefaultSkin;
    Language = DefaultLanguage();
    LastShowing = OVShowingInstalled;
    LastShowingName.clear();
    Sort = 0;
    CheckUpdate = OVCheckUpdateDefault;
    LastTextIndex = 0;
    Backup = 1;
    BackupPath = u"backup"_qs;
    InstallMode = 0;
    InstallFolder.clear();
    UninstallMode = 0;
    FontSize = 16;
    FontStyle = {};
    AntiAlias = 0;
    DropShadow = 0;
    FontColor = 0;
    BackColor = 0xFFFFFF;
    pNameColor = 0;
    pFontColor = 0;
    pTitleColor = 0;
    pLeft = 12;
    pRight = 12;
    pTop = 25;
    pBottom = 15;
    Typography = {};
}

void TOrvelFontSetting::AddSample(const QString &Text) {
    Samples.append(Text);
}

void TOrvelFontSetting::AddBuiltInSamples() {
    AddSample(u"This is a sample text in English!\nThe quick brown fox jumps over the lazy dog"_qs);
    AddSample(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\n"
              u"1234567890 !@#$%^&*()-=_+<>?:;\"'"_qs);
}

void TOrvelFontSetting::Load(const QString &Path) {
    FileName = Path;
    if (!QFileInfo::exists(Path)) {
        SetDefaults();
        AddBuiltInSamples();
        Save();
        return;
    }
    ReadSettings(OVLoadTextLines(Path, TOVTextFallback::tfUtf8));
    const QString history = SamplesPath(Path);
    if (QFileInfo::exists(history))
        ReadSamples(OVLoadTextLines(history, TOVTextFallback::tfAnsi));
    if (Samples.isEmpty())
        AddBuiltInSamples();
}

void TOrvelFontSetting::LoadFromFolder(const QString &DataFolder, const QString &ProgramFolder) {
    const QString path = SettingsPath(DataFolder);
    if (!ProgramFolder.isEmpty() && !QFileInfo::exists(path)) {
        const QString portable = SettingsPath(ProgramFolder);
        // A portable copy that cannot be read is no reason not to start: this is then a
        // first run.
        if (QFileInfo::exists(portable)) {
            try {
                OVSaveFileBytes(path, OVLoadFileBytes(portable));
            } catch (const EOVFileError &) {
            }
        }
    }
    Load(path);
}

void TOrvelFontSetting::ReadSettings(const QStringList &Lines) {
    Top = ReadInt(Lines, OVKeyTop, 100);
    Left = ReadInt(Lines, OVKeyLeft, 100);
    Width = ReadInt(Lines, OVKeyWidth, 900);
    Height = ReadInt(Lines, OVKeyHeight, 700);
    Maximized = ReadInt(Lines, OVKeyMaximized, 0);
    ShowLeftPane = ReadInt(Lines, OVKeyShowLeftPane, 1);
    LeftPaneWidth = ReadInt(Lines, OVKeyLeftPaneWidth, 200);
    ShowInfoBar = ReadInt(Lines, OVKeyShowInfoBar, 1);
    HideWhenMinimized = ReadInt(Lines, OVKeyHideWhenMinimized, 0);
    ShowFileName = ReadInt(Lines, OVKeyShowFileName, 0);
    ShowFullPath = ReadInt(Lines, OVKeyShowFullPath, 0);
    ShowEngName = ReadInt(Lines, OVKeyShowEngName, 0);

    const QString secFont = ReadString(Lines, OVKeySecFont);
    if (!secFont.isEmpty()) {
        const QStringList items = SplitCommaText(secFont);
        if (items.size() == 3) {
            SecFont.Name = items[0];
            SecFont.Size = ParseDecimal(items[1]).value_or(8);
            SecFont.Style = OVFontStylesFromInt(ParseDecimal(items[2]).value_or(0));
        }
    }
    Skin = OrWhenEmpty(ReadString(Lines, OVKeySkin), OVDefaultSkin);
    Language = OrWhenEmpty(ReadString(Lines, OVKeyLanguage), DefaultLanguage());

    LastShowing = OrWhenEmpty(ReadString(Lines, OVKeyLastShowing), OVShowingInstalled);
    LastShowingName = ReadString(Lines, OVKeyLastShowingName);
    Sort = ReadInt(Lines, OVKeySort, 0);
    CheckUpdate = ReadInt(Lines, OVKeyCheckUpdate, OVCheckUpdateDefault);
    LastTextIndex = ReadInt(Lines, OVKeyLastTextIndex, 0);

    Backup = ReadInt(Lines, OVKeyBackup, 1);
    BackupPath = OrWhenEmpty(ReadString(Lines, OVKeyBackupPath), u"Uninstalled"_qs);
    InstallMode = ReadInt(Lines, OVKeyInstallMode, 0);
    InstallFolder = ReadString(Lines, OVKeyInstallFolder);
    UninstallMode = ReadInt(Lines, OVKeyUninstallMode, 0);

    FontSize = ReadInt(Lines, OVKeyFontSize, 16);
    FontStyle = FontStyleFromMask(ReadInt(Lines, OVKeyFontStyle, 0));
    AntiAlias = ReadInt(Lines, OVKeyAntiAlias, 0);
    DropShadow = ReadInt(Lines, OVKeyDropShadow, 0);
    FontColor = ReadInt(Lines, OVKeyFontColor, 0);
    BackColor = ReadInt(Lines, OVKeyBackColor, 0xFF0000);

    pNameColor = ReadInt(Lines, OVKeyPNameColor, 0);
    pFontColor = ReadInt(Lines, OVKeyPFontColor, 0);
    pTitleColor = ReadInt(Lines, OVKeyPTitleColor, 0);
    pLeft = ReadInt(Lines, OVKeyPLeft, 15);
    pRight = ReadInt(Lines, OVKeyPRight, 15);
    pTop = ReadInt(Lines, OVKeyPTop, 15);
    pBottom = ReadInt(Lines, OVKeyPBottom, 15);

    FavDests = ReadListSection(Lines, OVSecFavDests);
    FindDuplicateFolders = ReadListSection(Lines, OVSecFindDuplicate);
    LastFolders.clear();
    for (const QString &line : Lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > OVKeyLastFolderPrefix.size() &&
            line.startsWith(OVKeyLastFolderPrefix, Qt::CaseInsensitive))
            LastFolders.insert(
                line.mid(OVKeyLastFolderPrefix.size(), eq - OVKeyLastFolderPrefix.size()),
                line.mid(eq + 1));
    }
    // This section's keys are looked for in it alone: the other sections keep theirs.
    const QStringList typography = ReadListSection(Lines, OVSecTypography);
    Typography.Axes = TOVTypography::ParseAxes(ReadString(typography, OVKeyAxes));
    Typography.Features = TOVTypography::ParseFeatures(ReadString(typography, OVKeyFeatures));
}

QString OVCutText(QString Text, qsizetype Max) {
    if (Text.size() > Max) {
        Text.truncate(Max);
        if (Text.back().isHighSurrogate())
            Text.chop(1);
    }
    return Text;
}

void TOrvelFontSetting::ReadSamples(const QStringList &Lines) {
    QStringList block;
    const auto flush = [&] {
        const QString text = OVCutText(block.join(u'\n'), OVMaxHistoryEntryLength);
        if (!text.isEmpty())
            AddSample(text);
        block.clear();
    };
    for (const QString &line : Lines) {
        if (line == OVSampleSeparator)
            flush();
        else
            block.append(line);
    }
    flush();
}

QStringList TOrvelFontSetting::SettingsLines() const {
    QStringList lines;
    lines << OVSecWindow << IntLine(OVKeyTop, Top) << IntLine(OVKeyLeft, Left)
          << IntLine(OVKeyWidth, Width) << IntLine(OVKeyHeight, Height)
          << IntLine(OVKeyMaximized, Maximized) << IntLine(OVKeyShowLeftPane, ShowLeftPane)
          << IntLine(OVKeyLeftPaneWidth, LeftPaneWidth) << IntLine(OVKeyShowInfoBar, ShowInfoBar)
          << IntLine(OVKeyHideWhenMinimized, HideWhenMinimized)
          << IntLine(OVKeyShowFileName, ShowFileName) << IntLine(OVKeyShowFullPath, ShowFullPath)
          << IntLine(OVKeyShowEngName, ShowEngName);
    lines << OVSecDisplay
          << QString(OVKeySecFont) + u"=\""_qs + SecFont.Name + u"\","_qs +
                 QString::number(SecFont.Size) + u',' + QString::number(SecFont.Style.toInt())
          << StrLine(OVKeySkin, Skin) << StrLine(OVKeyLanguage, Language);
    lines << OVSecProgram << StrLine(OVKeyLastShowing, LastShowing)
          << StrLine(OVKeyLastShowingName, LastShowingName) << IntLine(OVKeySort, Sort)
          << IntLine(OVKeyCheckUpdate, CheckUpdate) << IntLine(OVKeyLastTextIndex, LastTextIndex);
    lines << OVSecOperation << IntLine(OVKeyBackup, Backup) << StrLine(OVKeyBackupPath, BackupPath)
          << IntLine(OVKeyInstallMode, InstallMode) << StrLine(OVKeyInstallFolder, InstallFolder)
          << IntLine(OVKeyUninstallMode, UninstallMode);
    lines << OVSecFontStyle << IntLine(OVKeyFontSize, FontSize)
          << IntLine(OVKeyFontStyle, FontStyleToMask(FontStyle))
          << IntLine(OVKeyAntiAlias, AntiAlias) << IntLine(OVKeyDropShadow, DropShadow)
          << IntLine(OVKeyFontColor, FontColor) << IntLine(OVKeyBackColor, BackColor);
    lines << OVSecPrint << IntLine(OVKeyPNameColor, pNameColor)
          << IntLine(OVKeyPFontColor, pFontColor) << IntLine(OVKeyPTitleColor, pTitleColor)
          << IntLine(OVKeyPLeft, pLeft) << IntLine(OVKeyPRight, pRight) << IntLine(OVKeyPTop, pTop)
          << IntLine(OVKeyPBottom, pBottom);
    lines << OVSecFavDests << FavDests;
    lines << OVSecFindDuplicate << FindDuplicateFolders;
    // Written only once a dialog was used, so a file of the older program reads the same.
    if (!LastFolders.isEmpty())
        lines << OVSecLastFolders;
    for (auto it = LastFolders.cbegin(); it != LastFolders.cend(); ++it)
        lines << QString(OVKeyLastFolderPrefix) + it.key() + u'=' + it.value();
    // Written only once something is set, so a file of the older program reads the same.
    if (!Typography.IsEmpty())
        lines << OVSecTypography << StrLine(OVKeyAxes, Typography.AxesText())
              << StrLine(OVKeyFeatures, Typography.FeaturesText());
    return lines;
}

QStringList TOrvelFontSetting::SamplesLines() const {
    QStringList lines;
    for (const QString &sample : Samples) {
        lines << sample.split(u'\n');
        lines << OVSampleSeparator;
    }
    return lines;
}

void TOrvelFontSetting::Save() const {
    // The two files do not depend on each other: what can be saved is.
    std::optional<EOVFileError> failed;
    for (const auto &[path, lines] :
         {std::pair{FileName, SettingsLines()}, std::pair{SamplesPath(FileName), SamplesLines()}}) {
        try {
            OVSaveTextLines(path, lines);
        } catch (const EOVFileError &e) {
            if (!failed)
                failed = e;
        }
    }
    if (failed)
        throw *failed;
}
