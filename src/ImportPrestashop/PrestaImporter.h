#pragma once
// Copies the catalogue of one PrestaShop installation into the project's local database.
//
// importShop() runs the steps in a fixed order inside one transaction of the project's
// database: either every step succeeds and the import is committed, or the project is left
// exactly as it was (a failure, an interruption or a killed process rolls everything back).
// Each table is read whole, page by page (limitRecords() rows a page), before anything
// earlier imported is replaced. A row that can't be imported as it stands (no key, a parent
// or linked id that no imported row has) is skipped and counted (droppedRows()). The
// requester script is removed from the host when the import ends, however it ends.
#include "MappingTableShopMysql.h"
#include "PrestaInstallInfo.h"
#include "RecortImportedLog.h"
#include "ServerSettings.h"
#include "Threadable.h"

#include <QJsonArray>
#include <QMap>
#include <QMultiMap>
#include <QPair>
#include <QSet>
#include <QStringList>

class LocalSqlDatabase;
class NetSqlTable;
class PrestaDBRequester;

// What an import brought and what it left behind, for the wizard's finish slide.
struct PrestaImportReport
{
    // Rows imported by local table; rows skipped by remote table.
    QMap<QString, int> importedRows;
    QMap<QString, int> droppedRows;
    // Each shop language ("<code> <name>") with the code of the project language it went to;
    // an empty project language when another shop language of the same language took it
    // (its texts are left out).
    QList<QPair<QString, QString>> languages;
    // The shop's image files that were missing on the host, as the shop names them
    // ("img/p/1/2/12.jpg").
    QStringList missingImages;
    // The shop's other images left out, each with why ("img/p/1/3/13.jpg: not an image").
    QStringList unreadableImages;
    // The names of the categories the shop has switched off.
    QStringList inactiveCategories;
};

class PrestaImporter : public Threadable
{
    Q_OBJECT
public:
    PrestaImporter(const LocalSqlDatabase* database, const ServerSettings& server, QObject* parent = nullptr);
    ~PrestaImporter() override;

    bool importShop(const PrestaInstallInfo& install);

    bool importRecords(MappingTableShopMysql* mapping);
    bool importRecords(ImportRecordsParam& param);
    // Every row of the remote table, page after page; false with errorString() naming it.
    bool readWholeTable(const QString& tablePresta, QJsonArray& rows);

    // The remote key of `row`: the log's key columns in decimal joined with "|"; empty when
    // one of them is missing, not a number or below 1.
    static QString identifierPresta(const RecortImportedLog* log, const QJsonObject& row);
    // A remote value read as a decimal 64-bit number (0 when missing or not a number).
    static qint64 prestaNumber(const QJsonObject& row, const QString& column);

    bool recordExists(const NetSqlTable* table, const QString& importId, bool* queryRan = nullptr);
    bool removeImportedRecords(const NetSqlTable* table);
    // Writes the relation rows between two imported local tables from remote id pairs; a pair
    // with an id its table's log does not know is skipped, and counted as a row left out of the
    // remote table `tablePresta` the pairs come from (only logged when it is empty: pairs
    // derived from rows counted elsewhere).
    // A value -2 stands for `localForMinusTwo` (the project's root category for PrestaShop's home).
    bool createRelation(const QString& tableSqlite1, const QString& tableSqlite2, const QMultiMap<qint64, qint64>& map,
                        const QString& tablePresta, qint64 localForMinusTwo = -1);

    void insertLogInfos(RecortImportedLog* log);
    RecortImportedLog* importByTableSqlite(const QString& tableSqlite) const { return mLogsByTableSqlite.value(tableSqlite); }
    RecortImportedLog* importByTablePresta(const QString& tablePresta) const { return mLogsByTablePresta.value(tablePresta); }

    PrestaDBRequester* prestaDBRequester() const { return mDBRequester; }
    QString errorString() const { return mError; }
    // Sets the error text and returns false, for the steps and their hooks.
    bool fail(const QString& error);
    // What the import left on the host when its scripts could not be removed ("" when none).
    QString cleanupError() const { return mCleanupError; }
    void setServerSettings(const ServerSettings& settings) { mServerSettings = settings; }
    int limitRecords() const { return mLimitRecords; }
    void setLimitRecords(int limit) { mLimitRecords = qMax(1, limit); }
    // Rows skipped by remote table: no usable key, an unknown parent or linked id.
    QMap<QString, int> droppedRows() const { return mDroppedRows; }
    // Rows imported by local table.
    QMap<QString, int> importedRows() const { return mImportedRows; }
    PrestaImportReport report() const;

    void setProgress(const QString& text) { emit progress(text); }

    // The steps, in the order importShop() runs them.
    bool importLanguages();
    bool importGroupAttributs();
    bool importAttributs();
    bool importCaracteristics();
    bool importCaracteristicsValues();
    // Categories with their texts; the parents are set once all are in, so that a parent with
    // a higher id than its child is found; the children of PrestaShop's top and home
    // categories hang from the project's root category.
    bool importCategories();
    // Removes the local copies of PrestaShop's top and home categories.
    bool removeObsoleteCategories();
    // Reads the shop's settings the import follows: its default language and whether it
    // manages stock (PrestaShop's own defaults when a setting is absent).
    bool readShopConfiguration();
    // Products with their texts, default category and stock; inactive ones come in offline,
    // with stock management as the shop has it.
    bool importProducts();
    // Combinations with their impacts and stock.
    bool importDeclinaisons();
    bool createRelationProduct_AttributeGroups();
    bool createRelationDeclinaisons_Attributes();
    bool createRelationProduct_Categories();
    bool createRelationProduct_Caracteristiques();
    // The product images: each fetched from the shop and stored as a file of the project, kept
    // only when its bytes are an image, at position 0 for the cover and the shop's position + 1
    // for the others; an image that can't be fetched or is no image is skipped and counted,
    // one whose file the host lacks is also listed (report().missingImages).
    bool importImages();
    bool createRelationDeclinaison_Images();

    // For each shop language code, the index of the project language (of `projectCodes`, the
    // project's default first) that it goes to: the one of the same code, else one of the same
    // language whatever the region or case ("fr" and "fr-FR" go to "fr-fr") that no shop
    // language took before; LANGUAGE_NEW when the project has none of its language,
    // LANGUAGE_TAKEN when the project's ones of its language are taken.
    enum { LANGUAGE_NEW = -1, LANGUAGE_TAKEN = -2 };
    static QList<int> matchLanguages(const QStringList& shopCodes, const QStringList& projectCodes);

    // The plain text of an HTML description.
    static QString htmlToPlainText(const QString& html);

    // Remote product id to its (remote feature id, remote feature value id) pairs.
    QMultiMap<qint64, QPair<qint64, qint64>> mMapProductCaracteristics;
    // Remote product id to its remote category ids (the home category as -2).
    QMultiMap<qint64, qint64> mMapProductCategories;
    // Remote category id to its remote parent id.
    QMap<qint64, qint64> mCategoryParents;
    // The categories the shop has switched off, remote id to their name (the shop's default
    // language first).
    QMap<qint64, QString> mInactiveCategories;
    // The shop's settings (readShopConfiguration).
    qint64 mShopDefaultLang = -1;
    bool mShopManagesStock = true;
    qint64 mIdCategoryTopPresta = -1;
    qint64 mIdCategoryHomePresta = -1;
    qint64 mIdCategoryRootLocal = -1;
    // Remote combination id to its remote attribute ids; remote attribute id to its group;
    // remote combination id to its remote image ids; remote product id to its attribute groups.
    QMultiMap<qint64, qint64> mMapDeclinaisonAttributes;
    QMap<qint64, qint64> mMapAttributeGroup;
    QMultiMap<qint64, qint64> mMapDeclinaisonImages;
    QMultiMap<qint64, qint64> mMapProductAttributeGroups;

signals:
    void progress(qreal fraction);
    void progress(const QString& text);
    void subProgress(qreal fraction);
    void subProgress(const QString& text);
    void threadProgress(const QString& title, const QString& detail);

private:
    bool interrupted();
    // Reports `fraction` of the current table or image list done: below, and within the step
    // on the overall progress, which never goes back.
    void advance(qreal fraction);
    bool importLocalizedStep(MappingTableShopMysql& main, const QString& tablePresta, const QString& localField,
                             const QString& column, const QString& keyColumns, const QString& parents);
    void drop(const QString& tablePresta, const QString& why);
    // The records of `table` that carry an import id.
    bool countImportedRecords(const NetSqlTable* table, int& count);
    // Reads "stock_available": remote product id to its own quantity, remote combination id to
    // the combination's (the first row of each, in key order).
    bool readStock(QMap<qint64, qint64>& products, QMap<qint64, qint64>& combinations);
    // Writes the imported records' quantities as the editor shows them.
    bool writeStock(const QString& tableSqlite, int type, const QMap<qint64, qint64>& quantities);

    ServerSettings mServerSettings;
    QString mError;
    QString mCleanupError;
    const LocalSqlDatabase* mDatabase = nullptr;
    QMap<QString, RecortImportedLog*> mLogsByTableSqlite;
    QMap<QString, RecortImportedLog*> mLogsByTablePresta;
    PrestaInstallInfo mInstallInfo;
    PrestaDBRequester* mDBRequester = nullptr;
    int mLimitRecords = 10000;
    // The step running, of how many, and the fractions last reported.
    int mStep = 0;
    int mSteps = 0;
    qreal mOverall = -1;
    qreal mSubProgress = -1;
    QMap<QString, int> mDroppedRows;
    QMap<QString, int> mImportedRows;
    QMap<qint64, qint64> mStockProducts;
    QMap<qint64, qint64> mStockDeclinaisons;
    QList<QPair<QString, QString>> mLanguagePairs;
    QStringList mMissingImages;
    QStringList mUnreadableImages;
    // The remote ids of the images listed as missing or unreadable.
    QSet<qint64> mImagesLeftOut;
};
