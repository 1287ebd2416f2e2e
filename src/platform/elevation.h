#pragma once
// How the main program starts glyphdrop with an administrator's rights: through pkexec,
// which asks for the password.
//
// When the program's polkit action is installed, glyphdrop is started by the path that
// action names: pkexec then finds the action, so the prompt says that fonts are being
// installed or removed for all users, and keeps the display for glyphdrop's window.
// Without it (a build tree, a portable copy, an install under a prefix whose actions
// polkit does not read) pkexec starts the glyphdrop it is given, through env carrying
// DISPLAY and XAUTHORITY over as the action would, since pkexec clears them otherwise.
//
//   const TOVElevatedCommand c = OVElevatedGlyphdropCommand(besideGlyphdrop, arguments);
//   process.start(c.Program, c.Arguments);

#include "ovdesktopid.h"

#include <QString>
#include <QStringList>

struct TOVElevatedCommand {
    QString Program;
    QStringList Arguments;
    bool operator==(const TOVElevatedCommand &) const = default;
};

// The program that asks; polkit reads the actions from OVPolkitActionsFolder (ovdesktopid.h).
inline constexpr char OVPkexecPath[] = "/usr/bin/pkexec";

// The polkit action that lets glyphdrop run elevated, and the file it is installed in:
// "<desktop id>.install-fonts" in "<desktop id>.policy".
QString OVInstallFontsActionId();
QString OVPolicyFileName();

// The program the installed action allows (its "org.freedesktop.policykit.exec.path"),
// read from ActionsFolder. Empty when the file, the action or the annotation is missing,
// the file is not well-formed, or the path is not an absolute path of an executable file.
QString OVInstalledGlyphdrop(const QString &ActionsFolder = QLatin1String(OVPolkitActionsFolder));

// The command line that runs glyphdrop with Arguments elevated: Pkexec, the installed
// glyphdrop and Arguments when the action is installed for this very Glyphdrop; else
// Pkexec, env with the display variables that are set, the absolute path of Glyphdrop and
// Arguments.
TOVElevatedCommand
OVElevatedGlyphdropCommand(const QString &Glyphdrop, const QStringList &Arguments,
                           const QString &ActionsFolder = QLatin1String(OVPolkitActionsFolder),
                           const QString &Pkexec = QLatin1String(OVPkexecPath));
