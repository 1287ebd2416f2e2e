#pragma once
// The main program's side of the update check: the release it is, where the maker
// publishes the newest one, and the start of freshpoll, which does the checking on its
// own and reports nothing back.
//
//   StartVersionCheck(false, OFSetting->Language);   // Help > Check Update: always answers
//   StartVersionCheck(true, OFSetting->Language);    // at start-up: speaks only of news

#include <QString>
#include <QStringList>

// The running release.
inline constexpr char OVProductName[] = "OrvelFont";
inline constexpr char OVBuildStamp[] = "201005161430"; // year, month, day, hour, minute
inline constexpr char OVVersionText[] = "2.5.2.1120";

// The update file on the maker's web host, and the environment variable that replaces it
// (tests and CI point it at a server on 127.0.0.1, so nothing leaves the machine).
inline constexpr char OVUpdateFileAddress[] = "https://orvelfont.org/update/orvelfont.update";
inline constexpr char OVUpdateUrlVariable[] = "OV_UPDATE_URL";

// OV_UPDATE_URL when it is set and not empty, else the built-in address.
QString OVUpdateAddress();

// freshpoll beside the running program.
QString OVFreshpollPath();

// freshpoll's five arguments (product, build stamp, version, update address, Language),
// and "showupdatemsg" when not Silent, so that an up-to-date release is reported too.
QStringList VersionCheckArguments(bool Silent, const QString &Language);

// Starts Program (empty: OVFreshpollPath) with those arguments and does not wait for it.
// Returns whether it started; callers do not look, a missing freshpoll is no error.
bool StartVersionCheck(bool Silent, const QString &Language, const QString &Program = {});
