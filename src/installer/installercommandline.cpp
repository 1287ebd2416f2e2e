#include "installer/installercommandline.h"

#include "fontlib/common.h"

#include <algorithm>
#include <climits>

TOVInstallerCommandLine TOVInstallerCommandLine::Parse(const QStringList &Args) {
    TOVInstallerCommandLine line;
    if (Args.size() != 7)
        return line;
    // The verb is compared exactly: "Install" is not a verb.
    const QString &verb = Args[1];
    if (verb == u"install")
        line.Mode = TOVInstallMode::imInstall;
    else if (verb == u"uninstall")
        line.Mode = TOVInstallMode::imUninstall;
    line.Invalid = verb != u"install" && verb != u"uninstall";
    line.BlockName = Args[2];
    line.Folder = Args[3];
    line.Caption = Args[4];
    line.CancelCaption = Args[5];
    line.Placement = Args[6];
    return line;
}

QPoint TOVInstallerCommandLine::PlaceWindow(const QString &Placement, QSize Size) {
    const QStringList items = Placement.split(u',');
    if (items.size() < 4)
        return {100, 100};
    const qint64 left = StrToIntDefault(items[0], 20);
    const qint64 top = StrToIntDefault(items[1], 20);
    const qint64 width = StrToIntDefault(items[2], 500);
    const qint64 height = StrToIntDefault(items[3], 400);
    // Integer division truncates towards zero, as the caller's arithmetic does; 64 bits
    // so that extreme numbers cannot overflow.
    const auto place = [](qint64 Extent, int Own, qint64 Start) {
        return int(std::clamp<qint64>((Extent - Own) / 2 + Start, INT_MIN, INT_MAX));
    };
    return {place(width, Size.width(), left), place(height, Size.height(), top)};
}
