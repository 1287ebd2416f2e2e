#include "ui/languagemenu.h"

#include "ui/langkeys.h"
#include "ui/langmanager.h"
#include "ui/qttranslations.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>

QActionGroup *OVBuildLanguageMenu(QMenu *Menu, const TOVLangManager &Lang, const QString &Current,
                                  std::function<void(const QString &Name)> OnChosen) {
    auto *group = new QActionGroup(Menu);
    group->setExclusive(true);
    for (const QString &name : Lang.Languages) {
        // A "&" in a file name is shown, not taken as an access key.
        QAction *item = Menu->addAction(QString(name).replace(u'&', u"&&"_qs));
        item->setData(name);
        item->setCheckable(true);
        item->setChecked(name.compare(Current, Qt::CaseInsensitive) == 0);
        group->addAction(item);
        QObject::connect(item, &QAction::triggered, Menu, [item, name, OnChosen] {
            item->setChecked(true);
            if (OnChosen)
                OnChosen(name);
        });
    }
    return group;
}

void OVFollowLanguage(const TOVLangManager &Lang) {
    OVLoadQtTranslations(Lang.Locale());
    // After the catalogue: Qt's own choice asks it.
    QGuiApplication::setLayoutDirection(Lang.Direction());
}

void OVApplyLanguage(QWidget *MainWindow, const QString &Name) {
    if (!OFLang)
        return;
    OFLang->LoadLanguage(Name);
    OVFollowLanguage(*OFLang);
    OFLang->TranslateForm(QString::fromLatin1(LF_formMain), MainWindow);
    QMessageBox box(QMessageBox::Information, MainWindow ? MainWindow->windowTitle() : QString(),
                    LangStr(QString::fromLatin1(LK_OVSTR_APPLY_LANG)), QMessageBox::Ok, MainWindow);
    box.exec();
}
