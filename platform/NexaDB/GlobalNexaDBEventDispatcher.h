#pragma once
#include "ErrorableCode.h"
#include "ServerErrorCode.h"

#include <QObject>
#include <QStack>
#include <QStringList>
#include <QVector>

class LocalSqlDatabase;

// Process-wide events of the framework, on the GUI thread (the object lives there whichever thread
// asks for it first; workers only emit through it): the current edition language and
// its changes, the project's languages, the project opening and closing, and data changes.
class GlobalNexaDBEventDispatcher : public QObject
{
    Q_OBJECT
public:
    static GlobalNexaDBEventDispatcher* instance();

    // The most rows a change notice names; a change of more is told as one of unknown rows.
    static constexpr int NOTICED_ROWS_MAX = 5000;

    // The current edition language (SQL id of a language row); -1 when unset. Readable from
    // any thread.
    static long long currentIdLang();
    // Changes it without any signal; emit_currentLangChange() tells the listeners.
    static void setCurrentIdLang(long long idLang);
    // True when `database` holds more than one language (false without a database).
    static bool isShopMultiLang(const LocalSqlDatabase* database);

    void emit_currentLangChange() { emit currentLangChanged(); }
    void emit_langUpdated() { emit langUpdated(); }
    void emit_projectOpened() { emit projectOpened(); }
    void emit_projectClosed() { emit projectClosed(); }
    // A change of unknown rows of the table: everything that shows them reads them again.
    void emit_tableDatasChanged(const QString& tableName) { emit tableDatasChanged(tableName, QVector<long long>()); }
    // A change of the rows `ids` of the table (removed, or written); told as one of unknown rows
    // when they are none or more than NOTICED_ROWS_MAX.
    void emit_tableDatasChanged(const QString& tableName, const QVector<long long>& ids);
    void emit_databaseClosing(const LocalSqlDatabase* database) { emit databaseClosing(database); }

signals:
    void currentLangChanged();
    // The project's languages were added, removed or changed.
    void langUpdated();
    void projectOpened();
    void projectClosed();
    // `database` is about to close and go: whatever holds it (a list's rows and statements, the
    // lists' reading threads) lets it go now. Emitted on the closing thread (the GUI's when the
    // program closes a project): a listener that must let go before the close returns connects
    // directly, or lives on that thread.
    void databaseClosing(const LocalSqlDatabase* database);
    // Rows of a table (logical name) were written or removed outside the editor that shows
    // them: the rows `ids` (their SQL ids), or, when empty, rows not known. Emitted on any
    // thread (a synchronisation's), queued to the listeners of another.
    void tableDatasChanged(const QString& tableName, const QVector<long long>& ids);
    // Changes another program made to the open project's file were recorded for the next
    // synchronisation (ChangeMarks). Emitted on a worker, queued to the listeners.
    void outsideChangesRecorded();
    // Those changes could not be recorded (`message`, in words): tried again, nothing lost.
    void outsideChangesNotRecorded(const QString& message);
    // The errors of a synchronisation that failed (BaseThreadSynchroGlobal), oldest at the bottom.
    void serverErrorSended(const QStack<ErrorableCode>& errors);
    // The code a synchronisation ended with: 0, or the server's refusal (BaseThreadSynchroGlobal).
    void serverCodeSended(ServerErrorCode::ErrorCode code);
    // Server files that the host holds in another version than the desktop sent last (changed
    // there by other hands): the packs that hold them, or the files outside every pack.
    void errorIncoherentPackHash(const QStringList& packs);
    // How far a long step of a synchronisation is, 0 to 1 (the server files' sending, the stock
    // push's parts); 0: no bar.
    void progressUpdatePack(qreal progress);

private:
    GlobalNexaDBEventDispatcher() = default;
};
