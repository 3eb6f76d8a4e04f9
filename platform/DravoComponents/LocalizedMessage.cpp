/*
 * Installs the Qt translators of one language for the whole program, and can also look up a single
 * text in another language. load() removes the earlier translators, tries the wanted locale
 * through installFor(), then falls back on English if nothing was installed. The installed
 * translators and the loaded language are shared state without a lock, while translate() uses
 * neither and works with translators of its own.
 */
#include "LocalizedMessage.h"

#include "ApplicationUtils.h"
#include "LogUtils.h"
#include "UserApplicationSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>

const char* const LocalizedMessage::FALLBACK_LANGUAGE = "en";

namespace {

// The application object owns these as their parent, and may delete them first; the QPointers then
// read null instead of dangling.
QList<QPointer<QTranslator>> gTranslators;
QString gLoadedLanguage;
LocalizerToolInput gLocalizerConfig;

void removeTranslators()
{
    for (const QPointer<QTranslator>& translator : gTranslators) {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    gTranslators.clear();
}

} // namespace

QStringList LocalizedMessage::translationFolders()
{
    return { QStringLiteral(":/translations"),
             QCoreApplication::applicationDirPath() + QStringLiteral("/translations") };
}

LocalizerToolInput LocalizedMessage::localizerConfig()
{
    // The messages folder alone decides whether a configuration counts as set; the other fields of
    // an input without one are ignored.
    if (!gLocalizerConfig.messagesFolder.isEmpty())
        return gLocalizerConfig;
    return {QStringLiteral(":/messages/"), QStringLiteral("messages"), ApplicationUtils::pathDatas() + QStringLiteral("messages/")};
}

void LocalizedMessage::setLocalizerConfig(const LocalizerToolInput& input)
{
    gLocalizerConfig = input;
}

int LocalizedMessage::load()
{
    return load(UserApplicationSettings::settings()->language());
}

int LocalizedMessage::load(const QString& language)
{
    // The old translators go before anything else, so even a load that finds nothing leaves none
    // of the previous language behind.
    removeTranslators();
    gLoadedLanguage.clear();
    if (!QCoreApplication::instance())
        return 0;
    const QLocale locale = language.isEmpty() ? QLocale::system() : QLocale(language);
    // The "C" locale (also that of an unknown language) names no language: no catalogue is
    // for it, so the English fall-back is loaded without trying every catalogue first.
    int count = locale.language() == QLocale::C ? 0 : installFor(locale);
    if (count > 0) {
        // A language given by the caller is kept as written, while the system's is recorded by its
        // locale name, such as "fr_FR".
        gLoadedLanguage = language.isEmpty() ? locale.name() : language;
    } else {
        count = installFor(QLocale(QLatin1String(FALLBACK_LANGUAGE)));
        if (count > 0)
            gLoadedLanguage = QLatin1String(FALLBACK_LANGUAGE);
    }
    LOG_STREAM(1) << QStringLiteral("translations: %1 installed for \"%2\"")
                         .arg(count)
                         .arg(gLoadedLanguage.isEmpty() ? locale.name() : gLoadedLanguage);
    return count;
}

QString LocalizedMessage::loadedLanguage()
{
    return gLoadedLanguage;
}

QString LocalizedMessage::translate(const QString& language, const char* context, const char* source)
{
    // "fr-fr" and "fr_FR" name the same locale.
    QStringList parts = language.trimmed().split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts);
    // Rebuilds the code in QLocale's form: "fr-fr" is split into "fr" and "fr", and joined again
    // as "fr_FR".
    if (parts.size() > 1)
        parts[1] = parts.at(1).toUpper();
    const QLocale own(parts.join(QLatin1Char('_')));
    QList<QLocale> locales;
    if (own.language() != QLocale::C)
        locales << own;
    // English comes last, so it is used only for a text that the wanted language does not supply.
    locales << QLocale(QLatin1String(FALLBACK_LANGUAGE));
    for (const QLocale& locale : qAsConst(locales)) {
        for (const QString& folder : translationFolders()) {
            const QStringList files = QDir(folder).entryList({ QStringLiteral("*_*.qm") }, QDir::Files, QDir::Name);
            QSet<QString> names;
            // Several files share a catalogue name, one per language. The set reduces "app_de.qm"
            // and "app_fr.qm" to a single "app", leaving QTranslator to pick the file for the
            // locale.
            for (const QString& file : files)
                names.insert(file.left(file.indexOf(QLatin1Char('_'))));
            for (const QString& name : qAsConst(names)) {
                // This translator is never installed, so the language the program displays does
                // not change.
                QTranslator translator;
                if (name.isEmpty() || !translator.load(locale, name, QStringLiteral("_"), folder))
                    continue;
                const QString text = translator.translate(context, source);
                // An empty result means this catalogue lacks the text, and the search goes on to
                // the next one.
                if (!text.isEmpty())
                    return text;
            }
        }
    }
    return QString::fromUtf8(source);
}

int LocalizedMessage::installFor(const QLocale& locale)
{
    // One translator per catalogue name; the first folder that has it wins.
    QSet<QString> names;
    int count = 0;
    for (const QString& folder : translationFolders()) {
        const QStringList files =
            QDir(folder).entryList({ QStringLiteral("*_*.qm") }, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            const QString name = file.left(file.indexOf(QLatin1Char('_')));
            if (name.isEmpty() || names.contains(name))
                continue;
            auto* translator = new QTranslator(QCoreApplication::instance());
            // QTranslator tries the more specific names first: for "pt_BR" it looks for
            // "app_pt_BR.qm" before "app_pt.qm". The file being listed supplies only the name, and
            // may be for another language.
            if (translator->load(locale, name, QStringLiteral("_"), folder)
                && QCoreApplication::installTranslator(translator)) {
                // The name is recorded only on success, so a catalogue without this locale in the
                // first folder can still be found in the second.
                names.insert(name);
                gTranslators << translator;
                ++count;
            } else {
                delete translator;
            }
        }
    }
    // Qt's own texts (standard buttons) in the same language, when the system has them.
    if (count > 0) {
        // Qt's own catalogue is left out of the count, which load() uses to decide on the
        // fall-back. It is still added to gTranslators, so that the next load removes it.
        auto* qtTranslator = new QTranslator(QCoreApplication::instance());
        if (qtTranslator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                               QLibraryInfo::location(QLibraryInfo::TranslationsPath))
            && QCoreApplication::installTranslator(qtTranslator))
            gTranslators << qtTranslator;
        else
            delete qtTranslator;
    }
    return count;
}
