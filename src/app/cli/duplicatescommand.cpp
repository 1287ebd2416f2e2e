#include "app/cli/duplicatescommand.h"

#include "app/cli/cli.h"
#include "app/cli/jsonwriter.h"
#include "ops/duplicatesearch.h"
#include "platform/fileops.h"

#include <QDir>
#include <QFileInfo>

QString OVDuplicatesCommandHelp() {
    return QStringLiteral(
        "  duplicates [--recursive] FOLDER...\n"
        "                      Find duplicate TrueType files (.ttf) in the folders (and\n"
        "                      their subfolders with --recursive) as Find Duplicates does:\n"
        "                      same size, full name, unique identifier and version. Prints\n"
        "                      one JSON object: \"groups\", one per header in list order with\n"
        "                      its \"name\", \"fileSize\", \"version\" and \"files\" (paths in\n"
        "                      list order), and \"unreadable\", the .ttf files the font\n"
        "                      reader rejected, which go to standard error too, as do\n"
        "                      folders that are missing or cannot be read.\n");
}

int OVRunDuplicatesCommand(const QStringList &Args, QTextStream &Out, QTextStream &Err) {
    bool recursive = false;
    QStringList folders;
    for (const QString &arg : Args) {
        if (arg == u"--recursive" || arg == u"-r") {
            recursive = true;
        } else if (OVIsCommandOption(arg)) {
            Err << "orvelfont duplicates: unknown option " << arg << '\n';
            return 2;
        } else {
            folders << QDir::cleanPath(QFileInfo(arg).absoluteFilePath());
        }
    }
    if (folders.isEmpty()) {
        Err << "orvelfont duplicates: no folder given\n";
        return 2;
    }
    bool failed = false;
    for (const QString &folder : std::as_const(folders)) {
        if (!OVIsFolder(folder)) {
            Err << "orvelfont duplicates: no such folder: " << folder << '\n';
            failed = true;
        }
    }

    QStringList unreadableFolders;
    TOVDuplicateSearch search;
    search.Run(OVScanFolders(folders, recursive, &unreadableFolders));
    for (const QString &folder : std::as_const(unreadableFolders))
        Err << "orvelfont duplicates: cannot read folder: " << folder << '\n';
    for (const QString &file : search.Unreadable())
        Err << file << "\tcannot be read\n";
    failed = failed || !unreadableFolders.isEmpty() || !search.Unreadable().isEmpty();

    TJsonWriter json(Out);
    json.BeginObject();
    json.Key("groups");
    json.BeginArray();
    for (const TOVDuplicateGroup &group : search.Groups()) {
        json.BeginObject();
        json.Field("name", group.Header.Name);
        json.Field("fileSize", qint64(group.Header.FileSize));
        json.Field("version", group.Header.Version);
        json.Key("files");
        json.BeginArray();
        for (const QString &file : group.Files)
            json.Value(file);
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.Key("unreadable");
    json.BeginArray();
    for (const QString &file : search.Unreadable())
        json.Value(file);
    json.EndArray();
    json.EndObject();
    Out << '\n';
    return failed ? 1 : 0;
}
