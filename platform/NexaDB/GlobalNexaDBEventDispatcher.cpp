#include "GlobalNexaDBEventDispatcher.h"

#include "LangManager.h"
#include "LangRecord.h"

#include <QAtomicInteger>
#include <QCoreApplication>

namespace {

QAtomicInteger<qint64>& currentLang()
{
    static QAtomicInteger<qint64> id(-1);
    return id;
}

} // namespace

GlobalNexaDBEventDispatcher* GlobalNexaDBEventDispatcher::instance()
{
    // Lives until the process ends: listeners may disconnect from it during shut-down.
    static GlobalNexaDBEventDispatcher* single = [] {
        // Its server events come from the synchronisation thread, queued to the GUI's listeners.
        qRegisterMetaType<ServerErrorCode::ErrorCode>("ServerErrorCode::ErrorCode");
        qRegisterMetaType<QStack<ErrorableCode>>("QStack<ErrorableCode>");
        qRegisterMetaType<QVector<long long>>("QVector<long long>");
        auto* made = new GlobalNexaDBEventDispatcher;
        // The GUI's: whatever thread asks first (a worker only emits through it), the events
        // are the main thread's, and a close there tells the lists before its connections go.
        if (QCoreApplication* application = QCoreApplication::instance())
            made->moveToThread(application->thread());
        return made;
    }();
    return single;
}

void GlobalNexaDBEventDispatcher::emit_tableDatasChanged(const QString& tableName, const QVector<long long>& ids)
{
    emit tableDatasChanged(tableName, ids.size() > NOTICED_ROWS_MAX ? QVector<long long>() : ids);
}

long long GlobalNexaDBEventDispatcher::currentIdLang()
{
    return currentLang().loadAcquire();
}

void GlobalNexaDBEventDispatcher::setCurrentIdLang(long long idLang)
{
    currentLang().storeRelease(idLang);
}

bool GlobalNexaDBEventDispatcher::isShopMultiLang(const LocalSqlDatabase* database)
{
    QList<LangRecord> languages;
    return database && LangManager(database).getLangRecords(languages) && languages.size() > 1;
}
