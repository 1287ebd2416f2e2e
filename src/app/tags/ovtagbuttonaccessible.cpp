#include "app/tags/ovtagbuttonaccessible.h"

#include "app/tags/ovtagbutton.h"
#include "ui/ovaccessible.h"

namespace {

class TAccessibleTagButton : public TOVAccessibleButton {
public:
    explicit TAccessibleTagButton(TOVTagButton *Button)
        : TOVAccessibleButton(Button) {}

protected:
    QString Caption() const override { return Button()->Caption(); }
    bool Toggle() const override { return true; }
    bool Checked() const override { return Button()->Checked(); }
    bool Pressed() const override { return Button()->Checked(); }
    void Click() override { Button()->Click(); }

private:
    TOVTagButton *Button() const { return static_cast<TOVTagButton *>(widget()); }
};

} // namespace

QAccessibleInterface *OVTagButtonAccessibleFactory(const QString &ClassName, QObject *Object) {
    if (ClassName == u"TOVTagButton")
        return new TAccessibleTagButton(static_cast<TOVTagButton *>(Object));
    return nullptr;
}
