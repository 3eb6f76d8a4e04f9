// The product requests written for the shop's server, run where they run: a demo shop's rows
// copied into a private MariaDB with the server schema of the model, each text filled by the
// server's own PHP helper (platform/NexaDB/php/PrecompiledSql.php), and compared with the same
// request written in the local dialect and run on the project's SQLite database.
#include "MissingPart.h"
#include "ShopDocumentTypes.h"
#include "TestMain.h"

#include "DocumentDef.h"
#include "DocumentProductRequester.h"
#include "FileUtils.h"
#include "FullTextIndexerRequester.h"
#include "GenericDocumentManager.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "MariaDbDialect.h"
#include "MariaDbServer.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "ProjectShop.h"
#include "SqlSynchroContext.h"
#include "SqliteQueryMultiThread.h"
#include "TabDematResource.h"
#include "TableDeclinaison.h"
#include "TableProduct.h"
#include "TableRelation.h"
#include "TableResourceFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Only the stem of the name: each data row adds a counter to it, so the first row works in "shop1"
// and the second in "shop2".
const QString SERVER_DB = QStringLiteral("shop");
// Written into the match rows of both databases and handed to the requests as "id_search", so the
// keyword requests look up exactly the products the test marked as found.
const int SEARCH_NUMBER = 1;

// One request in both dialects, with the values the server fills in.
struct Request
{
    // Used in failure messages. Requests made per product or combination carry the suffix " of
    // <id>", which is cut off again when the test notes which requests found rows.
    QString name;
    QString server;
    QString local;
    // Keyed by placeholder name. The same values fill both texts, so a difference in the rows
    // can't come from different input.
    QJsonObject values;
};

// The precompiled product requests of one dialect, by name.
QMap<QString, QString> buildTexts(DocumentProductRequester& requester, const SqlSynchroContext* context)
{
    // The map sorts by name, so the key lists of two dialects compare equal whatever order the
    // requester lists them in. A name given twice keeps its last text.
    QMap<QString, QString> texts;
    for (const auto& request : requester.precompiledRequests(context))
        texts.insert(request.first, request.second);
    return texts;
}

// The local rows of every table the server holds, as INSERT statements of the server dialect.
// Row ids are kept: the server's ids of the rows are the local ones.
bool serverInserts(const LocalSqlDatabase* db, const SqlSynchroContext* context, QStringList& statements,
                   QString& problem)
{
    // Appends one INSERT per table that has rows. On failure the statements of the tables already
    // read stay in the list, so the caller must drop it when this returns false.
    const MariaDbDialect dialect;
    for (const Table* table : db->base_modele()->tables()) {
        if (!dialect.holdsTable(table))
            continue;
        // One list of columns serves both the SELECT and the INSERT, so value i of a row always
        // belongs to column i.
        QStringList columns;
        for (const Field* field : table->fields())
            columns << field->sqlName();
        QSqlQuery query;
        if (!SqliteQueryMultiThread::initQuery(query, db)
            || !query.exec(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(','), table->sqlName()))) {
            problem = table->name() + QStringLiteral(": ") + query.lastError().text();
            return false;
        }
        // All rows of a table go into a single VALUES list, for example "(1,'a'),(2,'b')".
        QStringList rows;
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < columns.size(); ++i)
                values << dialect.literal(query.value(i));
            rows << QLatin1Char('(') + values.join(',') + QLatin1Char(')');
        }
        // An empty table gets no statement, since VALUES with nothing after it is a syntax error.
        // The three texts are passed to one arg() call, which replaces in a single pass: a "%1"
        // inside a row's data stays as it is.
        if (!rows.isEmpty())
            statements << QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                              .arg(dialect.tableName(table, context), columns.join(','), rows.join(','));
    }
    return true;
}

// Each request's text filled by the PHP helper; false with PHP's message when it fails.
bool fillThroughPhp(QList<Request>& requests, QString& problem)
{
    const QString helper = QStringLiteral(TM_PRECOMPILED_SQL_PHP);
    // PHP reads a JSON array of requests from its standard input and writes back an array of
    // [server, local] pairs in the same order, which is how the answers find their requests again.
    const QString code = QStringLiteral(
        "require '%1'; $in = json_decode(stream_get_contents(STDIN), true); $out = [];"
        "foreach ($in as $r) { $out[] = [\\NexaDB\\PrecompiledSql::fill($r['server'], $r['values']),"
        " \\NexaDB\\PrecompiledSql::fill($r['local'], $r['values'])]; } echo json_encode($out);")
                             .arg(helper);
    QJsonArray input;
    for (const Request& request : qAsConst(requests))
        input << QJsonObject {{"server", request.server}, {"local", request.local}, {"values", request.values}};
    QProcess php;
    php.start(QStringLiteral("php"), {QStringLiteral("-r"), code});
    php.write(QJsonDocument(input).toJson());
    // The script reads its input up to the end of the stream. Without this close it would wait for
    // more, and the run would last until the timeout below.
    php.closeWriteChannel();
    php.waitForFinished(60000);
    const QByteArray output = php.readAllStandardOutput();
    const QJsonArray filled = QJsonDocument::fromJson(output).array();
    // The exit code alone is not enough. If php doesn't start, or prints a warning in front of the
    // JSON, the output doesn't parse and the array is empty, so the size check catches it and the
    // raw output becomes the message.
    if (php.exitCode() != 0 || filled.size() != requests.size()) {
        problem = QString::fromUtf8(output + php.readAllStandardError());
        return false;
    }
    // The filled texts replace the templates in place, so from here on the requests can run as
    // they are.
    for (int i = 0; i < requests.size(); ++i) {
        requests[i].server = filled.at(i).toArray().at(0).toString();
        requests[i].local = filled.at(i).toArray().at(1).toString();
    }
    return true;
}

// A value as the mariadb client prints it in batch mode, numbers written alike in both
// databases (the server's DECIMAL(20,6) "12.500000" and SQLite's "12.5"), also inside the
// lists that GROUP_CONCAT and CONCAT make.
QString normalized(const QString& value)
{
    if (value == QLatin1String("NULL"))
        return value;
    QString result;
    QString token;
    // Ends the current token: a number is rewritten with up to 15 significant digits, anything
    // else, an empty token included, is copied unchanged. "12.500000" becomes "12.5"; a text such
    // as "007" becomes "7", on both sides alike.
    auto flush = [&] {
        bool number = false;
        const double parsed = token.toDouble(&number);
        result += number ? QString::number(parsed, 'g', 15) : token;
        token.clear();
    };
    // Commas and bars split the value and are kept, so each list entry is judged alone:
    // "12.500000,3|red" becomes "12.5,3|red".
    for (const QChar c : value) {
        if (c == QLatin1Char(',') || c == QLatin1Char('|')) {
            flush();
            result += c;
        } else {
            token += c;
        }
    }
    // The last token has no separator after it; without this call "a,b" would come out as "a,".
    flush();
    return result;
}

// Gives a local value the escaped form of the client's batch output, so that both sides can be
// compared as text. NULL becomes the word "NULL", while an empty text stays empty.
QString batchText(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    QString text = value.toString();
    // Backslashes must be doubled first. Done after the newlines, the replacement would also
    // double the backslash just written for a newline, giving "\\n" where the client prints "\n".
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\t'), QStringLiteral("\\t")).replace(QChar(0), QStringLiteral("\\0"));
    return text;
}

// Both sides go through here column by column, after the server's line is split at its tabs. A tab
// inside a value is already escaped by then and doesn't split it.
QStringList normalizedRow(const QStringList& values)
{
    QStringList row;
    for (const QString& value : values)
        row << normalized(value);
    return row;
}

// Returns an empty list both for no rows and for a failure. The difference is in the problem text,
// which is set on failure and never cleared here, so it must be empty before the call.
QStringList localRows(const LocalSqlDatabase* db, const QString& sql, QString& problem)
{
    QSqlQuery query;
    QStringList rows;
    if (!SqliteQueryMultiThread::initQuery(query, db) || !query.exec(sql)) {
        problem = query.lastError().text();
        return rows;
    }
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << batchText(query.value(i));
        rows << normalizedRow(values).join('\t');
    }
    // Sorted here and in serverRows, so the comparison is about which rows come back and how
    // often, not about their order.
    rows.sort();
    return rows;
}

// Every request in one client session, each announced by a marker row; the rows of each.
bool serverRows(const MariaDbServer& server, const QString& database, const QList<Request>& requests,
                QList<QStringList>& rows, QString& problem)
{
    // Before each request the script selects a marker such as "@@@ 3", which lets the single
    // output be cut back into one list per request.
    QString script;
    for (int i = 0; i < requests.size(); ++i)
        script += QStringLiteral("SELECT '@@@ %1';\n").arg(i) + requests.at(i).server + QStringLiteral(";\n");
    QString output;
    const bool ok = server.run(script, database, &output);
    rows = QList<QStringList>();
    for (const QString& line : output.split('\n')) {
        // A marker opens a new list even if no row follows, so list i stays with request i when a
        // request finds nothing. Lines ahead of the first marker are dropped, as are empty ones
        // such as the end of the output.
        if (line.startsWith(QLatin1String("@@@ ")))
            rows << QStringList();
        else if (!rows.isEmpty() && !line.isEmpty())
            rows.last() << normalizedRow(line.split('\t')).join('\t');
    }
    if (!ok) {
        // The last marker printed belongs to the request that was running when the script stopped:
        // with markers 0, 1 and 2 in the output, request 2 is named. With no marker at all the
        // index is -1 and no request is named.
        const int failed = rows.size() - 1;
        problem = output.section('\n', -1) + QStringLiteral("\n  in ")
            + (failed >= 0 && failed < requests.size() ? requests.at(failed).name + ": " + requests.at(failed).server
                                                       : QString());
        return false;
    }
    for (QStringList& list : rows)
        list.sort();
    // Callers index these lists by request number, so a count that doesn't match is a failure too.
    return rows.size() == requests.size();
}

// Reads the first column as ids. A failing request gives an empty list just as an empty table
// does, so callers that need rows check the list themselves.
QList<long long> ids(const LocalSqlDatabase* db, const QString& sql)
{
    QList<long long> list;
    QSqlQuery query;
    if (SqliteQueryMultiThread::initQuery(query, db) && query.exec(sql)) {
        while (query.next())
            list << query.value(0).toLongLong();
    }
    return list;
}

} // namespace

// Two separate checks share this class: subRequestTexts looks only at the wording of the requests
// and needs no server, while requestsGiveTheLocalRows runs them on both databases, once per demo
// shop. The server is started once, serves each of the demos and is stopped at the end.
class TestServerProductRequests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { mServer.stop(); }
    void subRequestTexts();
    void requestsGiveTheLocalRows_data();
    void requestsGiveTheLocalRows();

private:
    MariaDbServer mServer;
    // Why the server can't be used; empty means it is running. Only the test that compares rows
    // reads it.
    QString mNoServer;
    // Holds the copies of the demo projects, each in its own subfolder, so that opening them and
    // writing match rows leaves the originals untouched.
    QTemporaryDir mFolder;
    // Raised before each use, so every data row creates a database that doesn't exist yet on the
    // shared server.
    int mDatabases = 0;
};

void TestServerProductRequests::initTestCase()
{
    // Sends the standard locations to test folders, so the run doesn't touch the user's own
    // settings and data.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(mFolder.isValid());
    QString why;
    // The reason is kept instead of failing here: a failure in initTestCase would make Qt Test
    // skip every test, including the one that needs no server.
    if (QStandardPaths::findExecutable(QStringLiteral("php")).isEmpty())
        mNoServer = QStringLiteral("php is not installed (package php-cli)");
    else if (!mServer.start(&why))
        mNoServer = QStringLiteral("MariaDB server can't start: ") + why;
}

// Ids are pasted as they stand, limits and orderings only where asked, and each text is the
// requester's current request.
void TestServerProductRequests::subRequestTexts()
{
#ifndef TM_DEMO_PROJECTS_DIR
    TM_MISSING("the build makes no demo projects");
#else
    const QString folder = mFolder.filePath(QStringLiteral("texts"));
    QVERIFY(FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/DEMO_SHOP_FASHION"), folder));
    ProjectShop* project = ProjectShop::instance();
    QVERIFY2(project->openProject(folder, false, nullptr), qPrintable(project->errorMessage()));
    // No database id is set, so the texts keep the placeholder of the id in their table names,
    // which is checked further down.
    SqlSynchroContext context;
    DocumentProductRequester requester(SynchroConstant::SQL_FORMAT_SERVER);
    requester.initRequest(project->activeLocalDB(), &context, nullptr, {});
    const QString id = QStringLiteral("42");

    // Both -1 and 0 mean no limit; only a positive number adds the clause.
    for (int limit : {-1, 0})
        QVERIFY(!requester.buildRequestGetAttachFilesDeclinaison(&context, id, true, limit).contains("LIMIT"));
    QVERIFY(requester.buildRequestGetAttachFilesDeclinaison(&context, id, true, 1).endsWith(" ASC LIMIT 1"));
    // The id is the end of the text when no ordering is asked, so the check also shows that
    // nothing follows it.
    QVERIFY(requester.buildRequestGetDeclinaisonsProduct(&context, id, false, -1).endsWith("=42"));
    QVERIFY(requester.buildRequestGetDeclinaisonsProduct(&context, id, true, -1).endsWith("=42 ORDER BY sqlid_reserved_id ASC"));
    // The id need not be a number. A pattern passed in its place is pasted the same way and stays
    // in the text to be filled in later.
    const QString placeholder = requester.buildRequestGetProductCategoryIds(&context, FullTextIndexerRequester::PATTERN_IdDoc);
    QVERIFY(placeholder.endsWith("=" + FullTextIndexerRequester::PATTERN_IdDoc));
    QVERIFY(placeholder.contains(SqlSynchroContext::PLACEHOLDER_DATABASE_ID + "_rel_product_category"));

    // The calls are wrapped so that each one runs inside the loop, after the requester's current
    // request has been cleared.
    const QList<std::function<QString()>> builders {
        [&] { return requester.buildRequestGetDeclinaisonsProduct(&context, id, true, -1); },
        [&] { return requester.buildRequestGetAttachFilesDeclinaison(&context, id, true, -1); },
        [&] { return requester.buildRequestGetAttributesValuesDeclinaison(&context, id); },
        [&] { return requester.buildRequestGetCaracteristicsValuesProduct(id); },
        [&] { return requester.buildRequestGetDeliverWaysOfProduct(id); },
        [&] { return requester.buildRequestGetProductCategoryIds(&context, id); },
        [&] { return requester.buildRequestGetAttributeGroupsAssociatedWithProduct(&context, id); },
        [&] { return requester.buildRequestGetAllNoEmptyCategories(); },
    };
    QSet<QString> texts;
    for (const auto& build : builders) {
        // Cleared first, so a builder that returns a text without storing it is caught instead of
        // being compared with what an earlier call left behind.
        requester.setCurrentSqlRequest(QString());
        const QString text = build();
        QVERIFY(!text.isEmpty());
        QCOMPARE(requester.currentSqlRequest(), text);
        texts << text;
    }
    // The set drops equal texts, so a smaller size means that two builders wrote the same request.
    QCOMPARE(texts.size(), builders.size());
    // The categories: one join, of the per-language table, on the main id and the language.
    const QString categories = requester.buildRequestGetAllNoEmptyCategories();
    QCOMPARE(categories.count("LEFT JOIN"), 1);
    QVERIFY(categories.contains(DocumentRequester::PATTERN_LANG + " OR "));
    QVERIFY(!categories.contains(" WHERE "));
    // The project object is one shared instance, so it is closed before another test or data row
    // opens its own copy.
    QVERIFY(project->closeProject());
#endif
}

void TestServerProductRequests::requestsGiveTheLocalRows_data()
{
    // The value is a folder name, used both below the demo projects and for the copy in the
    // temporary folder.
    QTest::addColumn<QString>("demo");
    QTest::newRow("fashion") << "DEMO_SHOP_FASHION";
    QTest::newRow("digital") << "demo_numeric_products";
}

void TestServerProductRequests::requestsGiveTheLocalRows()
{
    QFETCH(QString, demo);
    if (!mNoServer.isEmpty())
        TM_MISSING(qPrintable(mNoServer));
#ifndef TM_DEMO_PROJECTS_DIR
    TM_MISSING("the build makes no demo projects");
#else
    const QString folder = mFolder.filePath(demo);
    QVERIFY(FileUtils::copyDir(QStringLiteral(TM_DEMO_PROJECTS_DIR "/") + demo, folder));
    ProjectShop* project = ProjectShop::instance();
    QVERIFY2(project->openProject(folder, false, nullptr), qPrintable(project->errorMessage()));
    const LocalSqlDatabase* db = project->activeLocalDB();
    const NetSqlDatabase* model = db->base_modele();

    // The server: the model's schema (its match table included), the project's rows.
    const QString database = SERVER_DB + QString::number(++mDatabases);
    const SqlSynchroContext context(database);
    const MariaDbDialect dialect;
    QString problem;
    // Run with no database selected, because the one to select doesn't exist before this
    // statement.
    QVERIFY2(mServer.runStatements({QStringLiteral("CREATE DATABASE ") + database}, QString(), &problem),
             qPrintable(problem));
    // The order of this list matters: tables first, then the shop's rows, then the match rows. It
    // is later joined into one script.
    QStringList statements = dialect.schemaStatements(model, &context);
    const TableFTS_Match match;
    QStringList inserts;
    QVERIFY2(serverInserts(db, &context, inserts, problem), qPrintable(problem));
    // The inserts follow the model's order of tables, which need not put a referenced table before
    // the one that refers to it. The setting belongs to the session, so it has to travel in the
    // same script as the inserts.
    statements << QStringLiteral("SET FOREIGN_KEY_CHECKS=0") << inserts << QStringLiteral("SET FOREIGN_KEY_CHECKS=1");

    // The same few products found by a keyword search, on both sides.
    const NetSqlTable* product = model->documentDef(PRODUCT)->mainTable();
    // Sorted, so the two products marked as found are the same on each run. At least three are
    // needed: two match, and one or more remain that the keyword requests have to leave out.
    const QList<long long> productIds = ids(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(product->syncId()->sqlName(), product->sqlName()));
    QVERIFY(productIds.size() >= 3);
    // The local match table must exist before the insert below writes to it.
    QVERIFY(match.ensureCreated(db));
    QStringList matchRows;
    for (long long id : productIds.mid(0, 2))
        matchRows << QStringLiteral("(%1,%2,%3)").arg(SEARCH_NUMBER).arg(id).arg(PRODUCT);
    // The first argument is "%1" itself. The call replaces in one pass, so this marker survives
    // and the finished text still has a place for the table name, which differs between the server
    // and SQLite.
    const QString fillMatch = QStringLiteral("INSERT INTO %1 (%2,%3,%4) VALUES ")
                                  .arg(QStringLiteral("%1"), match.fieldIdSearch()->sqlName(), match.fieldIdDoc()->sqlName(),
                                       match.fieldTypeDoc()->sqlName())
        + matchRows.join(',');
    statements << fillMatch.arg(match.sqlName(SynchroConstant::SQL_FORMAT_SERVER, &context));
    {
        QSqlQuery query;
        QVERIFY(SqliteQueryMultiThread::initQuery(query, db));
        QVERIFY2(query.exec(fillMatch.arg(match.sqlName())), qPrintable(query.lastError().text()));
    }
    // The script runs on the database named by the context.
    {
        QString output;
        QVERIFY2(mServer.run(statements.join(";\n") + ";\n", database, &output), qPrintable(output.right(3000)));
    }

    // Both dialects of every request.
    SqlSynchroContext serverContext;
    // A pattern instead of the real name such as "shop1": the table names in the texts then hold a
    // placeholder, which the PHP helper fills from "database_id".
    serverContext.setIdNexaDB(DocumentRequester::PATTERN_NEXADBID);
    DocumentProductRequester serverRequester(SynchroConstant::SQL_FORMAT_SERVER);
    serverRequester.initRequest(db, &serverContext, nullptr, {});
    DocumentProductRequester localRequester(SynchroConstant::SQL_FORMAT_LOCAL);
    localRequester.initRequest(db, nullptr, nullptr, {});
    const QMap<QString, QString> server = buildTexts(serverRequester, &serverContext);
    const QMap<QString, QString> local = buildTexts(localRequester, nullptr);
    // The maps are sorted, so this compares the names alone: each request must exist in both
    // dialects.
    QCOMPARE(server.keys(), local.keys());
    // The requests below use all 18 names, some only as parts of a larger text. A request added to
    // the requester fails here until it is taken into the comparison as well.
    QCOMPARE(server.size(), 18);
    for (const QString& text : server)
        QVERIFY2(!text.isEmpty(), "a builder wrote no text");
    QVERIFY(server.value("CLAUSE_CATEGORIES").contains(DocumentProductRequester::PATTERN_WHERE_IN_CATEGORIES));

    long long langId = 0;
    project->loadLangObjects();
    for (const LangRecord& lang : project->langObjects()) {
        // The first language is the fallback and "en-gb" wins wherever it stands: with ids 1
        // (other), 2 (en-gb) and 3 (other) the result is 2.
        if (langId == 0 || lang.langCode() == QStringLiteral("en-gb"))
            langId = lang.idlang();
    }
    const TableRelation* productCategories = GenericDocumentManager::searchTableRelation(db, CATEGORY, PRODUCT);
    // The ids are taken from the relation table, not from the categories, so each of these at most
    // two categories is linked to something and the filter has rows to find.
    const QList<long long> categoryIds = ids(db, QStringLiteral("SELECT DISTINCT %1 FROM %2 ORDER BY 1 LIMIT 2")
                                                     .arg(productCategories->fieldLinkTable(model->documentDef(CATEGORY)->mainTable())->sqlName(),
                                                          productCategories->sqlName()));
    QVERIFY(!categoryIds.isEmpty());
    const NetSqlTable* combination = model->getNsTable(TableDeclinaison::TABLE_NAME);
    const QList<long long> combinationIds = ids(db, QStringLiteral("SELECT %1 FROM %2").arg(combination->syncId()->sqlName(), combination->sqlName()));

    // Each request receives these values, whether or not its text mentions them.
    const QJsonObject common {{"database_id", database}, {"id_lang", langId}, {"id_search", SEARCH_NUMBER},
                              {"key_res_file", TableResourceFileGlobal::IMG_KEY_LOGO_SHOP}};
    QList<Request> requests;
    // The shared values are inserted last, so they replace a value of the same name given by the
    // caller.
    auto add = [&](const QString& name, const QString& serverText, const QString& localText, QJsonObject values) {
        for (auto it = common.begin(); it != common.end(); ++it)
            values.insert(it.key(), it.value());
        requests << Request {name, serverText, localText, values};
    };
    const QString productList = QStringLiteral("SQL_PRODUCT");
    // Both maps are const, so a misspelled name gives an empty text instead of adding an entry.
    add(productList, server[productList] + server["CLAUSE_ORDER_BY"], local[productList] + local["CLAUSE_ORDER_BY"], {});
    // The server's category filter: the relation table before the product table, the clause as WHERE.
    auto inCategories = [&](const QMap<QString, QString>& texts, const QString& productTable) {
        // The spaces around the table name keep the replacement from hitting a longer name that
        // starts the same way. The added text is put directly in front of the product table, so it
        // must bring its own separator.
        QString sql = texts[productList];
        sql.replace(QStringLiteral(" FROM ") + productTable + QStringLiteral(" "),
                    QStringLiteral(" FROM ") + texts["ADDITIONAL_TABLE_CATEGORIES"] + productTable + QStringLiteral(" "));
        // This works only while the base request has no WHERE of its own.
        return sql + QStringLiteral(" WHERE ") + texts["CLAUSE_CATEGORIES"] + texts["CLAUSE_ORDER_BY"];
    };
    QJsonArray categories;
    for (long long id : categoryIds)
        categories << id;
    // The table name must be spelled as in the text to be found there, so the server side uses the
    // context with the pattern, not the one with the real database name.
    add(QStringLiteral("SQL_PRODUCT in categories"), inCategories(server, product->sqlName(SynchroConstant::SQL_FORMAT_SERVER, &serverContext)),
        inCategories(local, product->sqlName()), {{"categories", categories}});
    for (const QString& name : {"SQL_PRODUCT_WITH_KEYWORDS_1", "SQL_PRODUCT_WITH_KEYWORDS_2", "SQL_GLOBAL_FILES_MAIN_IMAGE",
                                "buildRequestGetAllNoEmptyCategories"})
        add(name, server[name], local[name], {});
    // This text is an expression for the id and not a whole request, so it is wrapped into one
    // that returns a single row.
    add(QStringLiteral("SQL_FIELD_ID_PRODUCT"), QStringLiteral("SELECT MAX(%1) FROM %2").arg(server["SQL_FIELD_ID_PRODUCT"], product->sqlName(SynchroConstant::SQL_FORMAT_SERVER, &serverContext)),
        QStringLiteral("SELECT MAX(%1) FROM %2").arg(local["SQL_FIELD_ID_PRODUCT"], product->sqlName()), {});
    // All products take part, not only the two in the match table.
    for (long long id : productIds) {
        for (const QString& name : {"SQL_PRODUCT_MAIN_IMAGE", "SQL_PRODUCT_SECURIZED_DEMAT_FILES", "SQL_PRODUCT_DECLINAISONS",
                                    "getCaracteristicsValuesProduct", "buildRequestGetDeliverWaysOfProduct",
                                    "getProductCategoryIds", "getAttributeGroupsAssociatedWithProduct"})
            add(name + QStringLiteral(" of %1").arg(id), server[name], local[name], {{"id_doc", id}});
    }
    // A shop without combinations adds nothing here.
    for (long long id : combinationIds) {
        for (const QString& name : {"SQL_DECLINAISON_IMAGES", "SQL_ATTRIB_VALUES_BY_DECLINAISON"})
            add(name + QStringLiteral(" of %1").arg(id), server[name], local[name], {{"id_doc", id}});
    }
    QVERIFY2(fillThroughPhp(requests, problem), qPrintable(problem));
    // Placeholders still in a text mean that a value is missing or its name is wrong. Stopping
    // here names the cause, where the server would report only a syntax error or give wrong rows.
    for (const Request& request : qAsConst(requests))
        QVERIFY2(!request.server.contains("{{") && !request.server.contains("%key"), qPrintable(request.server));

    QList<QStringList> onServer;
    QVERIFY2(serverRows(mServer, database, requests, onServer, problem), qPrintable(problem));
    QSet<QString> withRows;
    for (int i = 0; i < requests.size(); ++i) {
        // The local text runs only now, one request at a time, while the server has already
        // answered all of them; index i joins the two results.
        const QStringList expected = localRows(db, requests.at(i).local, problem);
        QVERIFY2(problem.isEmpty(), qPrintable(requests.at(i).name + ": " + problem + "\n" + requests.at(i).local));
        if (onServer.at(i) != expected) {
            qWarning().noquote() << "server:" << onServer.at(i).join("\n") << "\nlocal:" << expected.join("\n");
            QFAIL(qPrintable(requests.at(i).name + QStringLiteral(" differs on the server: ") + requests.at(i).server));
        }
        // "getProductCategoryIds of 7" is noted as "getProductCategoryIds", and a name without "
        // of " stays whole. One product with rows is therefore enough for a request to count as
        // having found some.
        if (!expected.isEmpty())
            withRows << requests.at(i).name.section(QStringLiteral(" of "), 0, 0);
    }
    // The comparison is not of empty results only.
    for (const QString& name : {"SQL_PRODUCT", "SQL_PRODUCT in categories", "SQL_PRODUCT_WITH_KEYWORDS_1",
                                "SQL_PRODUCT_WITH_KEYWORDS_2", "buildRequestGetAllNoEmptyCategories", "getProductCategoryIds"})
        QVERIFY2(withRows.contains(name), qPrintable(name + QStringLiteral(" found no row")));
    QVERIFY(project->closeProject());
#endif
}

TM_REGISTER_TEST(TestServerProductRequests);
#include "tst_server_product_requests.moc"
