#include "platform/elevation.h"

#include "ovdesktopid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

// The annotation by which pkexec maps a program path to the action that authorises it.
constexpr QLatin1String ExecPathKey("org.freedesktop.policykit.exec.path");

// What pkexec would clear and a window needs; the installed action keeps just these
// (org.freedesktop.policykit.exec.allow_gui).
constexpr const char *DisplayVariables[] = {"DISPLAY", "XAUTHORITY"};

QString ExecPathOfAction(QFile &Policy, const QString &ActionId) {
    QXmlStreamReader xml(&Policy);
    QString found;
    bool inAction = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == QLatin1String("action"))
                inAction = xml.attributes().value(QLatin1String("id")) == ActionId;
            else if (inAction && xml.name() == QLatin1String("annotate") &&
                     xml.attributes().value(QLatin1String("key")) == ExecPathKey)
                found = xml.readElementText().trimmed();
            break;
        case QXmlStreamReader::EndElement:
            if (xml.name() == QLatin1String("action"))
                inAction = false;
            break;
        default:
            break;
        }
    }
    // A file cut short or garbled names nothing, even where its first part did.
    return xml.hasError() ? QString() : found;
}

} // namespace

QString OVInstallFontsActionId() {
    return QLatin1String(OVDesktopId) + QLatin1String(".install-fonts");
}

QString OVPolicyFileName() {
    return QLatin1String(OVDesktopId) + QLatin1String(".policy");
}

QString OVInstalledGlyphdrop(const QString &ActionsFolder) {
    QFile policy(QDir(ActionsFolder).filePath(OVPolicyFileName()));
    if (!policy.open(QIODevice::ReadOnly))
        return {};
    const QString path = ExecPathOfAction(policy, OVInstallFontsActionId());
    // pkexec matches the action only for this very path, and runs nothing relative.
    const QFileInfo program(path);
    if (path.isEmpty() || !program.isAbsolute() || !program.isFile() || !program.isExecutable())
        return {};
    return path;
}

TOVElevatedCommand OVElevatedGlyphdropCommand(const QString &Glyphdrop,
                                              const QStringList &Arguments,
                                              const QString &ActionsFolder, const QString &Pkexec) {
    // The action's program only when it is the glyphdrop of this copy: a build tree or a
    // portable copy beside an installed package runs its own.
    const QString installed = OVInstalledGlyphdrop(ActionsFolder);
    const QString own = QFileInfo(Glyphdrop).canonicalFilePath();
    if (!installed.isEmpty() && !own.isEmpty() && QFileInfo(installed).canonicalFilePath() == own)
        return {Pkexec, QStringList{installed} + Arguments};

    QStringList arguments;
    for (const char *name : DisplayVariables)
        if (qEnvironmentVariableIsSet(name))
            arguments << QLatin1String(name) + u'=' + qEnvironmentVariable(name);
    if (!arguments.isEmpty())
        arguments.prepend(QStringLiteral("/usr/bin/env"));
    // pkexec runs only programs named by an absolute path.
    arguments << QFileInfo(Glyphdrop).absoluteFilePath() << Arguments;
    return {Pkexec, arguments};
}
