#include "app/ovaccessibility.h"

#include "app/library/ovtreepanel.h"
#include "app/library/ovtreepanelaccessible.h"
#include "app/tags/ovtagbuttonaccessible.h"
#include "fontview/ovfontlistaccessible.h"
#include "fontview/ovfontlistview.h"
#include "ui/ovaccessible.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface *ProgramAccessibleFactory(const QString &ClassName, QObject *Object) {
    // The main window is a plain widget, which Qt reads as a filler: it is the program's frame.
    if (ClassName == u"TfMain")
        return new QAccessibleWidget(static_cast<QWidget *>(Object), QAccessible::Window);
    if (ClassName == u"TOVFontListView")
        return new TOVAccessibleFontList(static_cast<TOVFontListView *>(Object));
    if (ClassName == u"TOVTreePanel")
        return new TOVAccessibleTreePanel(static_cast<TOVTreePanel *>(Object));
    if (QAccessibleInterface *tag = OVTagButtonAccessibleFactory(ClassName, Object))
        return tag;
    return OVUiAccessibleFactory(ClassName, Object);
}

} // namespace

void OVInstallAccessibility() {
    QAccessible::installFactory(ProgramAccessibleFactory); // once, however often called
}
