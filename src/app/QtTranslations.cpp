#include "app/QtTranslations.h"

#include "platform/ClientLog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

bool install(QCoreApplication &app, const QLocale &locale, const QString &catalog)
{
    for (const QString &folder : { QLibraryInfo::path(QLibraryInfo::TranslationsPath),
             QCoreApplication::applicationDirPath() + QStringLiteral("/translations") }) {
        auto *translator = new QTranslator(&app);
        // The first of the locale's UI languages that has this catalog.
        if (translator->load(locale, catalog, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            qCDebug(clientLog, "Qt's texts from %s", qPrintable(translator->filePath()));
            return true;
        }
        delete translator;
    }
    return false;
}

} // namespace

void installQtTranslations(QCoreApplication &app, const QLocale &locale)
{
    const auto installForLocale = [&](const QString &catalog) {
        // The web engine speaks no traditional Chinese (Qt 6.4): the simplified Chinese of the
        // client's own texts rather than English.
        if (install(app, locale, catalog)
            || (locale.language() == QLocale::Chinese
                && install(app, QLocale(QLocale::Chinese, QLocale::China), catalog)))
            return true;
        qCDebug(clientLog, "no translation of Qt's %s for %s", qPrintable(catalog),
            qPrintable(locale.uiLanguages().join(u',')));
        return false;
    };
    const bool base = installForLocale(QStringLiteral("qtbase"));
    const bool engine = installForLocale(QStringLiteral("qtwebengine"));
    // Qt's deployment tool for Windows puts the catalogs it deploys into one of its own, "qt".
    if (!base || !engine)
        installForLocale(QStringLiteral("qt"));
}
