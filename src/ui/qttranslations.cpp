#include "ui/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

// Every Qt module the programs use (Core, Gui, Widgets, PrintSupport) is translated in
// this one catalogue.
constexpr char Catalogue[] = "qtbase";

// Owned by the application, so that it goes with it.
QPointer<QTranslator> gLoaded;

} // namespace

bool OVLoadQtTranslations(const QLocale &Locale) {
    delete gLoaded; // a translator leaves the application as it goes
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || Locale.language() == QLocale::C)
        return false;
    auto *translator = new QTranslator(app);
    if (!translator->load(Locale, QLatin1String(Catalogue), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    gLoaded = translator;
    return true;
}
