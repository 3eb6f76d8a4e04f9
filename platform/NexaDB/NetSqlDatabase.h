#pragma once
#include "Database.h"
#include "DocumentInfos.h"
#include "NetSqlProjectManager.h"

#include <QJsonObject>
#include <QStringList>

class Errorable;
class LocalSqlDatabase;
class NetSqlTable;
class NetSqlTableLocalized;
class QWidget;
class InstallContextForGeneratedFile;

// The model of a project database: declares its tables, relations and document types and
// supplies the hooks the framework calls while it opens, creates and updates the project.
// Its constructor creates the framework's own tables first (languages, generated code and
// its localized table, e-mail pooling, change log); a subclass then declares its own and may
// move one of the framework's tables to its own place with moveTableToEnd().
class NetSqlDatabase : public Database
{
    Q_OBJECT
public:
    explicit NetSqlDatabase(const QString& name = QString(), QObject* parent = nullptr);
    ~NetSqlDatabase() override;

    // "T_loc" for the main table T.
    static QString localizedTableName(const QString& mainTableName);

    NetSqlTable* getNsTable(const QString& name) const;
    NetSqlTableLocalized* getNsTableLocalized(const QString& mainTableName) const;
    // The synchronised tables, in declaration order.
    QList<NetSqlTable*> nsTables() const;

    DocumentInfos& documentInfos() { return mDocumentInfos; }
    const DocumentInfos& documentInfos() const { return mDocumentInfos; }
    // The registered definition of a document type (null when none).
    const DocumentDef* documentDef(DocumentID::TypeDocument type) const { return mDocumentInfos.documentDef(type); }

    // Hooks, called by Project in this order when a project is opened or created:
    // initializeDocuments(), then (schema created or updated) initializeBasicDatas(database),
    // then onDatasReady(database, creating, type); triggerUpdatePack() when server packs
    // change. `database` is the project's database (the model holds none of its own).
    // `parent` is only passed on to a GUI that asks the user.
    virtual bool checkValidityProjectToSynchronize(QWidget* parent) const;
    virtual bool initializeBasicDatas(const LocalSqlDatabase* database);
    virtual void onDatasReady(const LocalSqlDatabase* database, bool creating,
                              NetSqlProjectManager::TypeProjectInitialisation type);
    virtual void triggerUpdatePack(const LocalSqlDatabase* database, const QStringList& packs) const;
    virtual bool initializeDocuments();
    // Declares the server files and packs of a generation for `context`
    // (GeneratedResourceFileManager: init(context), add() per file, then the packs through
    // VersionNexaDBCentralizer). False, declaring nothing, when the context is not valid. The
    // framework's model has no server file of its own: it only starts an empty declaration.
    virtual bool initializeVersionInfos(const InstallContextForGeneratedFile* context) const;
    // The model's own entries of the server's configuration file ("loader/config.php", written
    // whole by the desktop at each install and repair and when these entries change), besides
    // the framework's database entries. False, with the reason for the user in `why`, when they
    // can't be given (a secret of them that can't be opened here): nothing is then written.
    // The framework's model has none.
    virtual bool serverConfigEntries(const LocalSqlDatabase* database, QJsonObject& entries, QString* why) const;

    // A row every shop has, with the same unid in every shop (so two machines joining one
    // shop hold one of it): the first row (lowest id) of `table` matching `condition`, an
    // SQL condition on local column names (empty: the table's first row).
    struct FixedUnidRow
    {
        QString table;
        QString unid;
        QString condition;
    };
    // The framework's: the "fr-fr" language (TableLang::UNID_FR_FR). A model adds its own.
    virtual QList<FixedUnidRow> fixedUnidRows() const;
    // Gives each such row its fixed unid where it holds another one, and records the change
    // for the synchronisation (a pending entry takes the new unid). Runs in the caller's
    // transaction on the calling thread's connection (the schema update's); a row whose
    // fixed unid another row already holds is left alone.
    bool applyFixedUnids(const LocalSqlDatabase* database, Errorable* error) const;

private:
    DocumentInfos mDocumentInfos;
};
