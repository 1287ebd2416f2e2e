#pragma once
// The main window's controls and parts as the suites reach them: a control by its object
// name (the name the language files translate it by), a part by its type. A suite that
// asks for a control the window does not have stops at once, naming it.
//
//     Child<TOVPngButton>(*Main, "btnInstall")->click();
//     ListView(*Main)->SetItemIndex(0);
//     Part<TOVDisplayPart>(*Main).ChooseSample(1);

#include "app/fill/ovlibraryfill.h"
#include "app/library/ovtreepanel.h"
#include "app/parts/display/displaypart.h"
#include "app/parts/find/findpart.h"
#include "app/parts/library/librarypart.h"
#include "app/parts/preview/previewpart.h"
#include "app/parts/skin/skinpart.h"
#include "app/parts/tagbar/tagbarpart.h"
#include "app/tags/ovtagbutton.h"
#include "fontview/ovfontlistview.h"
#include "ui/ovlabel.h"
#include "ui/ovpaintpanel.h"
#include "ui/ovpngbutton.h"

#include <QAction>
#include <QObject>
#include <QString>

template <class T = QWidget> T *Child(const QObject &Main, const QString &Name) {
    T *child = Main.findChild<T *>(Name);
    if (!child)
        qFatal("the main window has no %s", qPrintable(Name));
    return child;
}

template <class TPart> TPart &Part(const QObject &Main) {
    auto *part = Main.findChild<TPart *>();
    if (!part)
        qFatal("the main window has no %s", TPart::staticMetaObject.className());
    return *part;
}

inline TOVFontListView *ListView(const QObject &Main) {
    return Child<TOVFontListView>(Main, QStringLiteral("FontListView"));
}

inline TOVTreePanel *Pane(const QObject &Main) {
    return Child<TOVTreePanel>(Main, QStringLiteral("pLibrary"));
}

// The fill of the shown item: MasterFonts, FailedFiles, Busy.
inline TOVLibraryFill &FillOf(const QObject &Main) {
    return Part<TOVPreviewPart>(Main).Fill();
}

// The window's library document and tags database.
inline TOVOrvelFontLibrary *LibraryOf(const QObject &Main) {
    return &Part<TOVLibraryPart>(Main).Library();
}

inline TOVTags *TagsOf(const QObject &Main) {
    return &Part<TOVTagBarPart>(Main).Tags();
}

// Entry Index (from 0) of the sample history menu.
inline QAction *SampleItem(const QObject &Main, int Index) {
    return Child<QAction>(Main, QStringLiteral("mSample%1").arg(Index + 1));
}

// Recent destination Index of the four menus in a row, six each: Edit > Copy To, Edit >
// Move To, the font list's Copy To and Move To.
inline QAction *FavDestItem(const QObject &Main, int Index) {
    static const char *const menus[] = {"miCopyToDest", "miMoveToDest", "pmiCopyToDest",
                                        "pmiMoveToDest"};
    return Child<QAction>(
        Main, QStringLiteral("%1%2").arg(QLatin1String(menus[Index / 6])).arg(Index % 6 + 1));
}
