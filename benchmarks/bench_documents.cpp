// Saves documents (a main row and two localized rows each) through Document inside one
// TransactionSqlToken, and the same rows with plain bound QSqlQuery inserts, and prints
// both rates. Usage: bench_documents [count] (100000 by default).
#include "Document.h"
#include "Errorable.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecord.h"
#include "NetSqlTableLocalized.h"
#include "SystemTables.h"
#include "TransactionSqlToken.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <memory>

namespace {

const int DOC_PRODUCT = 101;

class BenchModel : public NetSqlDatabase
{
public:
    BenchModel()
    {
        auto* product = new NetSqlTable("product", this);
        new Field(product, "reference", FieldTypeDef::TypeVarchar, 32);
        new Field(product, "price", FieldTypeDef::TypeDouble);
        new Field(product, "stock_physical", FieldTypeDef::TypeInt);
        new Field(product, "stock_enabled", FieldTypeDef::TypeBool);
        new Field(product, "description", FieldTypeDef::TypeText);
        auto* localized = new NetSqlTableLocalized("product", this);
        new Field(localized, "loc_name", FieldTypeDef::TypeVarchar, 128);
        new Field(localized, "summary", FieldTypeDef::TypeText);
        documentInfos() << DocumentDef(DOC_PRODUCT, product);
    }
};

struct Bench
{
    QTemporaryDir dir;
    BenchModel model;
    std::unique_ptr<LocalSqlDatabase> db;
    long long langs[2] = {-1, -1};

    bool open(const QString& name)
    {
        db.reset(new LocalSqlDatabase(dir.filePath(name), &model));
        Errorable error;
        if (!db->open(true, &error) || !db->updateSchema(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error.errorMessage()));
            return false;
        }
        const char* codes[2] = {"fr-fr", "en-gb"};
        for (int i = 0; i < 2; ++i) {
            NetSqlRecord lang(model.getNsTable(TableLang::TABLE_NAME), db.get());
            lang.setValue(TableLang::F_LANG_CODE, QString::fromLatin1(codes[i]));
            if (!lang.saveAndMarkAsUpdated())
                return false;
            langs[i] = lang.sqlId();
        }
        // Count only the documents' changes.
        QSqlQuery clear(db->database());
        return clear.exec("DELETE FROM system_change_log");
    }
};

QString reference(int i) { return QStringLiteral("REF-%1").arg(i); }
QString description(int i) { return QStringLiteral("Description of product %1, a little longer text.").arg(i); }
QString name(int i, int lang) { return (lang ? QStringLiteral("Product %1") : QStringLiteral("Produit %1")).arg(i); }

double runFramework(Bench& bench, int count)
{
    QElapsedTimer timer;
    timer.start();
    TransactionSqlToken token(bench.db.get());
    for (int i = 0; i < count; ++i) {
        Document doc(bench.db.get(), DOC_PRODUCT, bench.langs[0]);
        doc.setValue("reference", reference(i));
        doc.setValue("price", 10.0 + i % 100);
        doc.setValue("stock_physical", i % 50);
        doc.setValue("stock_enabled", (i % 2) == 0);
        doc.setValue("description", description(i));
        for (int l = 0; l < 2; ++l) {
            doc.setIdLang(bench.langs[l]);
            doc.setValue("loc_name", name(i, l));
            doc.setValue("summary", description(i));
        }
        if (!doc.saveAndMarkAsUpdated()) {
            std::fprintf(stderr, "framework save failed at %d\n", i);
            return 0;
        }
    }
    if (!token.commit())
        return 0;
    return timer.nsecsElapsed() / 1e9;
}

bool exec(QSqlQuery& query)
{
    if (query.exec())
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(query.lastQuery()), qPrintable(query.lastError().text()));
    return false;
}

double runPlain(Bench& bench, int count)
{
    QSqlDatabase db = bench.db->database();
    QSqlQuery main(db);
    QSqlQuery localized(db);
    QSqlQuery log(db);
    main.setForwardOnly(true);
    localized.setForwardOnly(true);
    log.setForwardOnly(true);
    if (!main.prepare("INSERT INTO product (vc_64_reserved_unid, int_reserved_sync_id, int_reserved_version_server, "
                      "dt_reserved_time_creation, dt_reserved_time_modification, vc_32_reference, dbl_price, "
                      "int_stock_physical, bool_stock_enabled, txt_description) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        || !localized.prepare("INSERT INTO product_loc (vc_64_reserved_unid, int_reserved_sync_id, "
                              "int_reserved_version_server, dt_reserved_time_creation, dt_reserved_time_modification, "
                              "sqlid_fk_product_id, sqlid_fk_system_lang_id, vc_128_loc_name, txt_summary) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
        || !log.prepare("INSERT INTO system_change_log (vc_128_table_name, int_row_id, vc_64_unid, int_operation, "
                        "dt_time) VALUES (?, ?, ?, ?, ?)")) {
        std::fprintf(stderr, "prepare failed\n");
        return 0;
    }
    QElapsedTimer timer;
    timer.start();
    QSqlQuery begin(db);
    if (!begin.exec("BEGIN IMMEDIATE"))
        return 0;
    auto logRow = [&](const QString& table, const QVariant& id, const QString& unid, qint64 now) {
        log.bindValue(0, table);
        log.bindValue(1, id);
        log.bindValue(2, unid);
        log.bindValue(3, 1);
        log.bindValue(4, now);
        return exec(log);
    };
    for (int i = 0; i < count; ++i) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QString unid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        main.bindValue(0, unid);
        main.bindValue(1, QVariant());
        main.bindValue(2, QVariant());
        main.bindValue(3, now);
        main.bindValue(4, now);
        main.bindValue(5, reference(i));
        main.bindValue(6, 10.0 + i % 100);
        main.bindValue(7, i % 50);
        main.bindValue(8, (i % 2) == 0 ? 1 : 0);
        main.bindValue(9, description(i));
        if (!exec(main))
            return 0;
        const QVariant id = main.lastInsertId();
        if (!logRow(QStringLiteral("product"), id, unid, now))
            return 0;
        for (int l = 0; l < 2; ++l) {
            const QString localizedUnid = QUuid::createUuid().toString(QUuid::WithoutBraces);
            localized.bindValue(0, localizedUnid);
            localized.bindValue(1, QVariant());
            localized.bindValue(2, QVariant());
            localized.bindValue(3, now);
            localized.bindValue(4, now);
            localized.bindValue(5, id);
            localized.bindValue(6, bench.langs[l]);
            localized.bindValue(7, name(i, l));
            localized.bindValue(8, description(i));
            if (!exec(localized) || !logRow(QStringLiteral("product_loc"), localized.lastInsertId(), localizedUnid, now))
                return 0;
        }
    }
    QSqlQuery commit(db);
    if (!commit.exec("COMMIT"))
        return 0;
    return timer.nsecsElapsed() / 1e9;
}

int countRows(Bench& bench, const QString& table)
{
    QSqlQuery query(bench.db->database());
    return query.exec("SELECT COUNT(*) FROM " + table) && query.next() ? query.value(0).toInt() : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    if (count <= 0)
        return 1;
    Bench plain;
    Bench framework;
    if (!plain.open("plain.db") || !framework.open("framework.db"))
        return 1;
    const double plainSeconds = runPlain(plain, count);
    const double frameworkSeconds = runFramework(framework, count);
    if (plainSeconds <= 0 || frameworkSeconds <= 0)
        return 1;
    for (Bench* bench : {&plain, &framework}) {
        if (countRows(*bench, "product") != count || countRows(*bench, "product_loc") != 2 * count
            || countRows(*bench, "system_change_log") != 3 * count) {
            std::fprintf(stderr, "unexpected row counts\n");
            return 1;
        }
    }
    const double plainRate = count / plainSeconds;
    const double frameworkRate = count / frameworkSeconds;
    std::printf("documents: %d (1 main row + 2 localized rows + 3 change-log rows each)\n", count);
    std::printf("plain QSqlQuery : %10.0f documents/s (%.2f s)\n", plainRate, plainSeconds);
    std::printf("Document save   : %10.0f documents/s (%.2f s)\n", frameworkRate, frameworkSeconds);
    std::printf("ratio           : %10.2f of the plain rate\n", frameworkRate / plainRate);
    return 0;
}
