/*
 * Tests the utility classes: PHP code generation, application folders and modes, file operations,
 * error stacks, text helpers and threads. A global object redirects folders and log to a temporary
 * place before the tests start. The PHP tests write constants, let the php program read them, and
 * compare its JSON description with one made from the original QVariant. Tests that change
 * environment variables put them back before their first check on the results, since a failed
 * check leaves the function at once.
 */
#include "ConditionWait.h"
#include "MissingPart.h"
#include "ApplicationUtils.h"
#include "CoreApplicationUtils.h"
#include "Errorable.h"
#include "FileUtils.h"
#include "LogUtils.h"
#include "PhpCodeHelpers.h"
#include "StringUtils.h"
#include "Thread.h"

#include "TestMain.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace {

// Every folder and the log point into a temporary folder before anything runs, so no test
// can reach the user's own files.
struct IsolatedEnvironment
{
    // Removed with its contents when the object is destroyed, which for the global instance is at
    // the end of the program.
    QTemporaryDir root;
    IsolatedEnvironment()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("TM_DATA_DIR", root.filePath("data").toUtf8());
        qputenv("TM_DOCUMENTS_DIR", root.filePath("documents").toUtf8());
        qputenv("TM_SETTINGS_DIR", root.filePath("settings").toUtf8());
        qputenv("TM_LOG_FILE", root.filePath("test.log").toUtf8());
        // Modes inherited from the developer's shell would change results such as the "default
        // off" row of developerMode(), so they are cleared.
        qunsetenv("TM_DEVELOPER_MODE");
        qunsetenv("TM_QUALIF_MODE");
        qunsetenv("TM_DEVELOPER_MACHINE");
        LogUtils::setEchoToStderr(false);
    }
};
// Being a global, it is constructed before main() runs, and so before any test reads a folder.
IsolatedEnvironment isolatedEnvironment;

// Gives an empty string when php is not on the search path; initTestCase() relies on that.
QString phpProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("php"));
}

struct PhpRun
{
    // Stays -1 when the process does not finish in time or crashes, so callers need only test for
    // a value other than 0.
    int exitCode = -1;
    QByteArray output;
};

PhpRun runPhp(const QStringList& arguments)
{
    QProcess process;
    // The -n option makes php ignore php.ini, so local settings can't change the results.
    process.start(phpProgram(), QStringList{"-n"} + arguments);
    PhpRun run;
    // After 30 seconds the default result is returned, and the QProcess destructor kills a process
    // that is still running.
    if (!process.waitForFinished(30000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput() + process.readAllStandardError();
    return run;
}

// Describes a PHP value as JSON the same way describeVariant does a QVariant:
// strings and keys as hex bytes, doubles as the hex of their IEEE bytes.
const char* const DESCRIBE_SCRIPT = R"PHP(<?php
require $argv[1];
function d($v) {
    if (is_array($v)) { $o = []; foreach ($v as $k => $x) { $o[] = [bin2hex((string)$k), d($x)]; } return ['a', $o]; }
    if (is_float($v)) return ['d', bin2hex(pack('E', $v))];
    if (is_int($v)) return ['i', (string)$v];
    if (is_string($v)) return ['s', bin2hex($v)];
    if (is_bool($v)) return ['b', $v ? 1 : 0];
    if (is_null($v)) return ['n'];
    return ['?'];
}
$r = new ReflectionClass($argv[2]);
echo json_encode(d($r->getConstants()));
)PHP";

// Declared ahead because describeEntries() and describeVariant() call each other for nested
// values.
QJsonArray describeVariant(const QVariant& value);

// Entries are kept as a list of pairs, not as a JSON object, so that their order takes part in the
// comparison. Example: {"k": 1} becomes ["a", [["6b", ["i", "1"]]]]. Keys are written as text on
// both sides because PHP turns a key such as "5" into an integer.
QJsonArray describeEntries(const QList<QPair<QString, QVariant>>& entries)
{
    QJsonArray items;
    for (const auto& entry : entries)
        items.append(QJsonArray{QString::fromLatin1(entry.first.toUtf8().toHex()),
                                describeVariant(entry.second)});
    return QJsonArray{"a", items};
}

// Gives each value a type tag, so that an int 5, a double 5.0 and a text "5" all differ. A change
// here needs the same change in the PHP function d(), or equal values will no longer match.
QJsonArray describeVariant(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
        return QJsonArray{"n"};
    case QMetaType::Bool:
        return QJsonArray{"b", value.toBool() ? 1 : 0};
    case QMetaType::Int:
    case QMetaType::LongLong:
        // Integers travel as text, because a JSON number may be read as a double, which loses
        // exactness above 2^53.
        return QJsonArray{"i", QString::number(value.toLongLong())};
    case QMetaType::Double: {
        const double number = value.toDouble();
        quint64 bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        // PHP's pack('E') writes big-endian bytes, so the bits are put in that order here: 5.0
        // gives "4014000000000000" on both sides. Comparing bytes also tells -0.0 from 0.0.
        bits = qToBigEndian(bits);
        return QJsonArray{"d", QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(&bits), 8).toHex())};
    }
    case QMetaType::QString:
        return QJsonArray{"s", QString::fromLatin1(value.toString().toUtf8().toHex())};
    case QMetaType::QVariantMap: {
        QList<QPair<QString, QVariant>> entries;
        const QVariantMap map = value.toMap();
        // QVariantMap runs in key order, so the PHP code has to list its entries sorted by key to
        // match.
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            entries << qMakePair(it.key(), it.value());
        return describeEntries(entries);
    }
    // Lists get the keys "0", "1" and so on, as PHP numbers them. An empty list and an empty map
    // therefore have the same description, just as they are the same empty array in PHP.
    default: {
        QList<QPair<QString, QVariant>> entries;
        const QVariantList list = value.toList();
        for (int i = 0; i < list.size(); ++i)
            entries << qMakePair(QString::number(i), list.at(i));
        return describeEntries(entries);
    }
    }
}

// Writes "<?php class <className> {...}" with body, checks it with php -l, and returns the
// description of the class's constants as PHP reads them.
QJsonArray phpConstants(const QString& folder, const QString& className, const QString& body,
                        bool wrapInClass = true)
{
    // On failure the result starts with "cannot write", "lint" or "run" instead of the "a" of a
    // described array. It can't equal the wanted value, and the test prints it as the reason.
    const QString file = folder + "/" + className + ".php";
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return QJsonArray{"cannot write"};
    // The wrapper is left out when the body already holds a whole class, as with
    // writePhpMapAsClassOfConstants().
    const QString text = wrapInClass ? "<?php \nclass " + className + "\n{\n" + body + "}\n"
                                     : "<?php \n" + body;
    out.write(text.toUtf8());
    out.close();

    // A syntax check first: its failure returns php's message together with the generated text.
    const PhpRun lint = runPhp({"-l", file});
    if (lint.exitCode != 0)
        return QJsonArray{"lint", QString::fromUtf8(lint.output), text};
    const QString script = folder + "/describe.php";
    QFile scriptFile(script);
    // The script is the same for every class, so it is written once per folder and reused.
    if (!scriptFile.exists()) {
        scriptFile.open(QIODevice::WriteOnly);
        scriptFile.write(DESCRIBE_SCRIPT);
        scriptFile.close();
    }
    // The script reads the file as $argv[1] and the class name as $argv[2].
    const PhpRun run = runPhp({script, file, className});
    if (run.exitCode != 0)
        return QJsonArray{"run", QString::fromUtf8(run.output)};
    // Output that is not a JSON array, such as a PHP warning, becomes an empty array and so fails
    // the comparison.
    return QJsonDocument::fromJson(run.output).array();
}

} // namespace

class TestPhpCodeHelpers : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;

private slots:
    void initTestCase()
    {
        // The read-back tests need the php program itself, so its absence is reported once here,
        // before they run.
        if (phpProgram().isEmpty())
            TM_MISSING("php is not installed: the generated PHP can't be checked");
        QVERIFY(mDir.isValid());
    }

    void hostileTextReadsBackUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QString("Hello shop");
        QTest::newRow("empty") << QString("");
        // A null QString is still of type text for describeVariant(), so PHP has to read an empty
        // string here, not null.
        QTest::newRow("null") << QString();
        QTest::newRow("single quotes") << QString("l'été d'Anne ''");
        QTest::newRow("backslashes") << QString("C:\\path\\ and \\\\ double");
        // In a single-quoted PHP string, a lone backslash at the end would escape the closing
        // quote and run the text into the code after it.
        QTest::newRow("trailing backslash") << QString("ends with \\");
        QTest::newRow("escaped quote sequence") << QString("\\' and \\\\' and '\\");
        QTest::newRow("php close tag") << QString("?> <?php echo 'pwned'; ?>");
        QTest::newRow("interpolation") << QString("$var {$x} ${y} \\$z");
        QTest::newRow("double quotes and escapes") << QString("\"\\n\\t\\x41\\u{41}\"");
        QTest::newRow("new lines") << QString("line1\nline2\r\nline3\r");
        // The length is given because the text holds a NUL, at which a plain C string would end:
        // six bytes make six characters.
        QTest::newRow("nul and controls") << QString::fromUtf8("a\0b\x01\x1f\x7f", 6);
        QTest::newRow("comments and heredoc") << QString("*/ // # /* <<<EOT\nEOT;\n");
        QTest::newRow("non-ASCII") << QString::fromUtf8("é ß 中文 العربية 😀 \xe2\x80\xae");
        QTest::newRow("php code") << QString("'; system('rm -rf /'); $a = '");
        QString everyAscii;
        for (int c = 0; c < 128; ++c)
            everyAscii += QChar(c);
        QTest::newRow("every ASCII character") << everyAscii;
    }

    // The same text as a constant, inside a list, and as both key and value of a map.
    void hostileTextReadsBackUnchanged()
    {
        QFETCH(QString, text);
        QString body;
        QTextStream stream(&body);
        QVERIFY(PhpCodeHelpers::writeConstant(&stream, "VALUE", text, ""));
        QVERIFY(PhpCodeHelpers::writePhpArray(&stream, "LIST", {text, text}));
        // The text serves as key too, since keys need the same escaping as values. The second key
        // "k" keeps the map from being a single entry.
        QVERIFY(PhpCodeHelpers::writePhpMap(&stream, "MAP", {{text, text}, {"k", text}}));
        stream.flush();

        // Characters not allowed in a PHP name become "_", so the row "single quotes" gives the
        // class and file name Hostile_single_quotes.
        const QString className = QString("Hostile_%1").arg(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9_]"), "_");
        // PHP lists the constants in declaration order.
        const QJsonArray wanted = describeEntries({{"VALUE", text},
                                                   {"LIST", QVariantList{text, text}},
                                                   {"MAP", QVariantMap{{text, text}, {"k", text}}}});
        const QJsonArray actual = phpConstants(mDir.path(), className, body);
        QVERIFY2(actual == wanted, QJsonDocument(actual).toJson().constData());
    }

    void valuesReadBackWithTheirTypes_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected"); // as PHP reads it; invalid: same as value
        QTest::newRow("int") << QVariant(42) << QVariant();
        QTest::newRow("minus one") << QVariant(qint64(-1)) << QVariant();
        QTest::newRow("int64 max") << QVariant(std::numeric_limits<qint64>::max()) << QVariant();
        // PHP reads a literal -9223372036854775808 as minus applied to a number too big for an
        // integer, which makes it a float. The writer needs another form for this value to come
        // back as an integer.
        QTest::newRow("int64 min") << QVariant(std::numeric_limits<qint64>::min()) << QVariant();
        QTest::newRow("bools") << QVariant(QVariantList{true, false}) << QVariant();
        // Both columns are invalid here, so the wanted description is made from the invalid value
        // itself and is PHP's null.
        QTest::newRow("null") << QVariant() << QVariant();
        // Written as plain 5 it would come back as the integer ["i", "5"]; the number needs a form
        // that PHP reads as a float.
        QTest::newRow("whole double stays float") << QVariant(5.0) << QVariant();
        // These are compared bit by bit, so the digits written must be enough to give back the
        // very same double, from the smallest one above zero (5e-324) to the largest.
        QTest::newRow("doubles") << QVariant(QVariantList{0.1, 19.6, 1.0 / 3, -0.0, 1e20, 1e-7, 5e-324,
                                                           std::numeric_limits<double>::max(), -123456.789})
                                 << QVariant();
        // 0.5 is exact in binary, so widening the float to the double PHP uses changes nothing.
        QTest::newRow("float") << QVariant(0.5f) << QVariant(0.5);
        QTest::newRow("string list") << QVariant(QStringList{"FR", "DE", ""})
                                     << QVariant(QVariantList{"FR", "DE", ""});
        QTest::newRow("empty list") << QVariant(QVariantList()) << QVariant();
        QTest::newRow("empty map") << QVariant(QVariantMap()) << QVariant();
        // A typed list is expected to come out like a QVariantList of the same numbers.
        QTest::newRow("list of qint64") << QVariant::fromValue(QList<qint64>{3, -1})
                                        << QVariant(QVariantList{qint64(3), qint64(-1)});
        QTest::newRow("nested")
            << QVariant(QVariantList{QVariantMap{{"type", 1},
                                                 {"countries", QStringList{"FR"}},
                                                 {"states", QVariantList()},
                                                 {"extra_range_value", 2.5},
                                                 {"ranges", QVariantList{1.0, 10.0}},
                                                 {"deep", QVariantMap{{"x", QVariantList{QVariantMap{{"y", true}}}}}}}})
            << QVariant(QVariantList{QVariantMap{{"type", 1},
                                                 {"countries", QVariantList{"FR"}},
                                                 {"states", QVariantList()},
                                                 {"extra_range_value", 2.5},
                                                 {"ranges", QVariantList{1.0, 10.0}},
                                                 {"deep", QVariantMap{{"x", QVariantList{QVariantMap{{"y", true}}}}}}}});
        // A QVariantHash has no fixed order; sorting its keys makes the generated file the same on
        // every run.
        QTest::newRow("hash keys sorted") << QVariant(QVariantHash{{"b", 2}, {"a", 1}})
                                          << QVariant(QVariantMap{{"a", 1}, {"b", 2}});
        // PHP has no literal for a date, so it is expected as text in ISO form.
        QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << QVariant("2024-02-29");
    }

    void valuesReadBackWithTheirTypes()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        QString body;
        QTextStream stream(&body);
        QVERIFY(PhpCodeHelpers::writeConstant(&stream, "V", value, ""));
        stream.flush();
        const QString className = QString("Values_%1").arg(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9_]"), "_");
        const QJsonArray wanted = describeEntries({{"V", expected.isValid() ? expected : value}});
        const QJsonArray actual = phpConstants(mDir.path(), className, body);
        QVERIFY2(actual == wanted, (QJsonDocument(actual).toJson() + "\n" + body.toUtf8()).constData());
    }

    void classOfConstantsSkipsInvalidNames()
    {
        QString body;
        QTextStream stream(&body);
        const QVariantMap map{{"TABLE_NAME", "product"},
                              {"F_ID", "id_product"},
                              {"PRODUCTS_PER_PAGE", 20},
                              {"bad name = 1; } echo 1; class X {", "x"}};
        // False reports the refused name, yet the class is still written with the three valid
        // constants. The bad key would otherwise close the class and add code of its own.
        QVERIFY(!PhpCodeHelpers::writePhpMapAsClassOfConstants(&stream, "TableProduct", map));
        stream.flush();
        // The body already contains the class declaration, so it must not be wrapped in a second
        // one.
        const QJsonArray actual = phpConstants(mDir.path(), "TableProduct", body, false);
        const QJsonArray wanted = describeEntries(
            {{"F_ID", "id_product"}, {"PRODUCTS_PER_PAGE", 20}, {"TABLE_NAME", "product"}});
        QVERIFY2(actual == wanted, (QJsonDocument(actual).toJson() + "\n" + body.toUtf8()).constData());
    }

    void invalidNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString("");
        QTest::newRow("leading digit") << QString("1ABC");
        QTest::newRow("blank") << QString("A B");
        QTest::newRow("dash") << QString("A-B");
        QTest::newRow("non-ASCII") << QString::fromUtf8("CLÉ");
        // PHP keeps "class" for Name::class and refuses a constant of that name in any case, so
        // "Class" is turned down as well.
        QTest::newRow("class keyword") << QString("Class");
        QTest::newRow("injection") << QString("A = 1; } system('id'); class B { const C");
        QTest::newRow("new line") << QString("A\nB");
    }

    void invalidNamesAreRefused()
    {
        QFETCH(QString, name);
        QString body;
        QTextStream stream(&body);
        QVERIFY(!PhpCodeHelpers::writeConstant(&stream, name, 1, ""));
        QVERIFY(!PhpCodeHelpers::writePhpArray(&stream, name, {1}));
        QVERIFY(!PhpCodeHelpers::writePhpMap(&stream, name, {{"a", 1}}));
        QVERIFY(!PhpCodeHelpers::writePhpMapAsClassOfConstants(&stream, name, {{"A", 1}}));
        stream.flush();
        // Names are checked before the first character goes out: a refused call must leave nothing
        // behind, not even the start of a class.
        QCOMPARE(body, QString());
    }

    void reservedClassNamesAreRefused()
    {
        QVERIFY(PhpCodeHelpers::isValidClassName("Class_5f3a"));
        // PHP compares keywords without regard to case, so "List" is as reserved as "list".
        QVERIFY(!PhpCodeHelpers::isValidClassName("List"));
        QVERIFY(!PhpCodeHelpers::isValidClassName("static"));
        // Keywords are fine as class constant names ("const LIST = ...").
        QVERIFY(PhpCodeHelpers::isValidConstantName("list"));
    }
};

class TestApplicationUtils : public QObject
{
    Q_OBJECT

private slots:
    void foldersFollowTheEnvironment()
    {
        QTemporaryDir dir;
        const QByteArray saved = qgetenv("TM_DOCUMENTS_DIR");
        // The path is cleaned and ends in a slash: "docs/../my docs" becomes "/my docs/" under the
        // temporary folder, with its blank kept.
        qputenv("TM_DOCUMENTS_DIR", dir.filePath("docs/../my docs").toUtf8());
        const QString path = ApplicationUtils::pathDocuments();
        // Put back before the checks, because a failing QCOMPARE returns from the function and
        // would leave later tests with this folder.
        qputenv("TM_DOCUMENTS_DIR", saved);
        QCOMPARE(path, dir.path() + "/my docs/");
        // Nothing in the test created this folder, so asking for the path must have done it.
        QVERIFY(QFileInfo(path).isDir());

        const QString root = isolatedEnvironment.root.path();
        QCOMPARE(ApplicationUtils::pathDatas(), root + "/data/");
        QCOMPARE(ApplicationUtils::pathApplicationSettings(), root + "/settings/");
        QCOMPARE(ApplicationUtils::pathDocuments(), root + "/documents/");
    }

    void developerMode_data()
    {
        QTest::addColumn<QVariant>("environment"); // invalid: unset
        QTest::addColumn<QString>("setting");      // empty: no settings file
        QTest::addColumn<bool>("expected");
        QTest::newRow("default off") << QVariant() << QString() << false;
        QTest::newRow("env 1") << QVariant("1") << QString() << true;
        QTest::newRow("env true") << QVariant("TRUE") << QString() << true;
        QTest::newRow("env 0") << QVariant("0") << QString() << false;
        // A value that is not understood counts as off, so a typing mistake can't switch the mode
        // on.
        QTest::newRow("env garbage") << QVariant("maybe") << QString() << false;
        QTest::newRow("setting on") << QVariant() << QString("true") << true;
        QTest::newRow("setting off") << QVariant() << QString("false") << false;
        // A variable that is set decides alone, even when it says off; the settings file is read
        // only when it is unset.
        QTest::newRow("env off beats setting") << QVariant("off") << QString("true") << false;
    }

    void developerMode()
    {
        QFETCH(QVariant, environment);
        QFETCH(QString, setting);
        QFETCH(bool, expected);
        const QString file = ApplicationUtils::pathApplicationSettings() + "developer.ini";
        // Removes a leftover file, so that rows without a setting really run without one.
        QFile::remove(file);
        if (!setting.isEmpty())
            QVERIFY(FileUtils::writeFileContent(file, "developer_mode=" + setting.toUtf8() + "\n"));
        if (environment.isValid())
            qputenv("TM_DEVELOPER_MODE", environment.toByteArray());
        // All three answers are taken while the variable and file are in place. The clean-up
        // follows, and only then the checks, so that a failing row can't affect the next.
        const bool developer = ApplicationUtils::detectDeveloperMode();
        const bool either = ApplicationUtils::detectDeveloperModeOrQualifMode();
        const QString label = ApplicationUtils::labelDeveloperMode_QualifMode();
        qunsetenv("TM_DEVELOPER_MODE");
        QFile::remove(file);
        QCOMPARE(developer, expected);
        QCOMPARE(either, expected);
        QCOMPARE(label.isEmpty(), !expected);
        // With this mode off, the combined answer and the label above depend on developer mode
        // alone.
        QVERIFY(!ApplicationUtils::detectQualifMode());
    }

    void identityReachesQCoreApplication()
    {
        CoreApplicationUtils::setApplicationName("Tessaline Market Test");
        CoreApplicationUtils::setApplicationVersion("1.1.17");
        CoreApplicationUtils::setApplicationRevision("a364507a#6c4fcaec");
        QCOMPARE(CoreApplicationUtils::applicationName(), QString("Tessaline Market Test"));
        // Qt itself must see the same name and version. The revision can be read back only from
        // CoreApplicationUtils, as QCoreApplication has no such property.
        QCOMPARE(QCoreApplication::applicationName(), QString("Tessaline Market Test"));
        QCOMPARE(QCoreApplication::applicationVersion(), QString("1.1.17"));
        QCOMPARE(CoreApplicationUtils::applicationRevision(), QString("a364507a#6c4fcaec"));
    }
};

class TestFileUtils : public QObject
{
    Q_OBJECT

private slots:
    void dangerousPathsAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString("");
        QTest::newRow("blank") << QString("  ");
        QTest::newRow("relative") << QString("some/folder");
        QTest::newRow("dot") << QString(".");
        QTest::newRow("root") << QString("/");
        // Paths must be cleaned before they are judged: this one starts in /tmp but resolves to
        // the root.
        QTest::newRow("root through dots") << QString("/tmp/../");
        QTest::newRow("double slash") << QString("//");
        QTest::newRow("home") << QDir::homePath();
        QTest::newRow("home with slash") << QDir::homePath() + "/";
        // Removing the parent would take the home folder with it, so it is refused as well.
        QTest::newRow("parent of home") << QFileInfo(QDir::homePath()).absolutePath();
    }

    // Only the check itself: a broken guard here must not delete anything real.
    void dangerousPathsAreRefused()
    {
        QFETCH(QString, path);
        QString error;
        QVERIFY(!FileUtils::isRemovablePath(path, &error));
        // A refusal has to come with a reason that the caller can show.
        QVERIFY(!error.isEmpty());
    }

    // The removals themselves, on a stand-in home folder.
    void removalsKeepTheHomeFolder()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath("home/user");
        QVERIFY(FileUtils::writeFileContent(home + "/keep.txt", "precious"));
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("HOME", home.toUtf8());
        const bool content = FileUtils::removeContentDirectory(home, true);
        const bool contentSlash = FileUtils::removeContentDirectory(home + "/", true);
        const bool folder = FileUtils::old::removeDirectory(home, true, nullptr, 1);
        const bool parent = FileUtils::old::removeDirectory(dir.filePath("home"), true, nullptr, 1);
        // The results are held in variables so that the real HOME is back before any check can
        // leave the function.
        qputenv("HOME", savedHome);
        QVERIFY(!content);
        QVERIFY(!contentSlash);
        QVERIFY(!folder);
        QVERIFY(!parent);
        QCOMPARE(FileUtils::readFileContent(home + "/keep.txt"), QByteArray("precious"));
    }

    void removeContentKeepsFolderAndLinkTargets()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("outside");
        QVERIFY(FileUtils::writeFileContent(target + "/victim.txt", "x"));
        const QString folder = dir.filePath("Modules");
        QVERIFY(FileUtils::writeFileContent(folder + "/a.php", "a"));
        QVERIFY(FileUtils::writeFileContent(folder + "/sub/b.php", "b"));
        QVERIFY(FileUtils::writeFileContent(folder + "/.hidden", "h"));
        // The link must be deleted as a link; following it would empty the folder outside, where
        // victim.txt shows whether that happened.
        QVERIFY(QFile::link(target, folder + "/link"));

        QVERIFY(FileUtils::removeContentDirectory(folder + "/", true));
        QVERIFY(QFileInfo(folder).isDir());
        // Hidden and system entries are listed too, otherwise a surviving ".hidden" would go
        // unnoticed.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(QFile::exists(target + "/victim.txt"));
        // A folder that does not exist counts as already empty, so the call succeeds.
        QVERIFY(FileUtils::removeContentDirectory(dir.filePath("missing"), true));

        // Unlike removeContentDirectory(), this removes the folder itself as well.
        QVERIFY(FileUtils::old::removeDirectory(folder, true, nullptr, 1));
        QVERIFY(!QFileInfo::exists(folder));
    }

    void copyDirCopiesTheWholeTree()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("demo_projects/shop");
        QVERIFY(FileUtils::writeFileContent(source + "/db.sqlite", "db"));
        QVERIFY(FileUtils::writeFileContent(source + "/images/p/1.jpg", "jpg"));
        QVERIFY(FileUtils::writeFileContent(source + "/.hidden", "h"));
        const QString target = dir.filePath("documents/My shop/");
        QVERIFY(FileUtils::fileMkPath(target, nullptr));
        // An older file at the target tells the two copies below apart: kept when overwriting is
        // off, replaced when it is on.
        QVERIFY(FileUtils::writeFileContent(target + "db.sqlite", "old"));

        // Leaving an existing file alone is not an error: the call still returns true.
        QVERIFY(FileUtils::copyDir(source, target, false));
        QCOMPARE(FileUtils::readFileContent(target + "db.sqlite"), QByteArray("old"));
        QVERIFY(FileUtils::copyDir(source, target, true));
        QCOMPARE(FileUtils::readFileContent(target + "db.sqlite"), QByteArray("db"));
        QCOMPARE(FileUtils::readFileContent(target + "images/p/1.jpg"), QByteArray("jpg"));
        QCOMPARE(FileUtils::readFileContent(target + ".hidden"), QByteArray("h"));

        // Into itself would never end.
        QVERIFY(!FileUtils::copyDir(source, source + "/images/copy", true));
        // The refusal must come before the target folder is made, so no empty "copy" may be left.
        QVERIFY(!QFileInfo::exists(source + "/images/copy"));
    }

    void writeFileContentIsAtomic()
    {
        QTemporaryDir dir;
        // The folder "guidepost_Help" does not exist yet; writing the file has to create it.
        const QString path = dir.filePath("guidepost_Help/key");
        QVERIFY(FileUtils::writeFileContent(path, "true"));
        QCOMPARE(FileUtils::readFileContent(path, false), QByteArray("true"));

        // A folder where the file should be: the write fails and nothing is left half done.
        const QString blocked = dir.filePath("blocked");
        QVERIFY(QDir().mkpath(blocked));
        QString error;
        QVERIFY(!FileUtils::writeFileContent(blocked, "x", &error));
        QVERIFY(!error.isEmpty());
        // Both entries made here are folders, so any file in this listing would be a temporary one
        // left by the failed write.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // A missing file reads as empty content, so callers can't tell it from an empty file by
        // the result alone.
        QCOMPARE(FileUtils::readFileContent(dir.filePath("missing")), QByteArray());
    }
};

namespace TestCodes {
// Second and OTHER_SECOND both have the value 1, so only the type can tell them apart in
// typedCodesMatchTypeAndValue().
enum class Error { First, Second };
enum Other { OTHER_FIRST, OTHER_SECOND };
} // namespace TestCodes

class TestErrorable : public QObject
{
    Q_OBJECT

private slots:
    void errorsStackAndClear()
    {
        Errorable carrier;
        QVERIFY(!carrier.hasError());
        QCOMPARE(carrier.errorMessage(), QString());
        carrier.setError("first", 3);
        carrier.setError(TestCodes::Error::Second, "second");
        QVERIFY(carrier.hasError());
        // The message is that of the newest error, while errors() keeps them all with the oldest
        // first.
        QCOMPARE(carrier.errorMessage(), QString("second"));
        QCOMPARE(carrier.errors().size(), 2);
        QCOMPARE(carrier.errors().first().code(), 3);
        carrier.clearError();
        QVERIFY(!carrier.hasError());
    }

    void typedCodesMatchTypeAndValue()
    {
        const ErrorableCode code(TestCodes::Error::Second, "x");
        QCOMPARE(code.typeName(), QString("TestCodes::Error"));
        QCOMPARE(code.code(), 1);
        QVERIFY(code.is(TestCodes::Error::Second));
        QVERIFY(!code.is(TestCodes::Error::First));
        QVERIFY(!code.is(TestCodes::OTHER_SECOND)); // same value, other type
        QVERIFY(code.matches("TestCodes::Error", 1));
        // An error made from a plain number has no enum type, so it matches no enum value even
        // though the number 1 is equal.
        QVERIFY(!ErrorableCode("plain", 1).is(TestCodes::Error::Second));
    }

    void childErrorsReachParentsTagged()
    {
        // Created on the heap so that it can be deleted in the middle of the test, while its child
        // lives on.
        auto parent = new Errorable;
        Errorable middle;
        {
            Errorable step;
            parent->_addErrorableChild(&middle, "thread.cpp", 10);
            middle._addErrorableChild(&step, "step.cpp", 20);
            middle._addErrorableChild(parent, "cycle.cpp", 30); // refused: would loop
            step.setError("upload failed", 7);
            // The copy that middle receives is tagged with the place where the step was attached,
            // not where middle itself joined its parent.
            QCOMPARE(middle.lastError().sourceFile(), QString("step.cpp"));
            QCOMPARE(middle.lastError().sourceLine(), 20);
            QCOMPARE(parent->errorMessage(), QString("upload failed"));
            QCOMPARE(parent->errorCode(), 7);
            // One error raised two levels down arrives exactly once, in spite of the attempted
            // cycle.
            QCOMPARE(parent->errors().size(), 1);
            // The tag goes only on the copy passed upwards; the step's own entry stays without a
            // source.
            QVERIFY(step.errors().top().sourceFile().isEmpty());
        }
        // The step is gone; the parent keeps its errors and goes on working.
        middle.setError("later");
        QCOMPARE(parent->errors().size(), 2);
        delete parent;
        middle.setError("after parent");
        // The three are "upload failed", "later" and "after parent". The last one shows that
        // middle no longer reaches for the deleted parent.
        QCOMPARE(middle.errors().size(), 3);
    }

    void errorStackCrossesThreadsInQueuedSignals()
    {
        // Qt can carry a type through a queued signal only if it is registered under its name, so
        // this looks the name up as the signal would.
        QVERIFY(QMetaType::type("QStack<ErrorableCode>") != QMetaType::UnknownType);
        QStack<ErrorableCode> stack;
        stack.push(ErrorableCode(TestCodes::Error::First, "m"));
        const QVariant variant = QVariant::fromValue(stack);
        QCOMPARE(variant.value<QStack<ErrorableCode>>().top().typeName(), QString("TestCodes::Error"));
    }
};

class TestStringUtils : public QObject
{
    Q_OBJECT

private slots:
    void findNoExistantName_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList{"Other"} << "Shop" << "" << "Shop";
        QTest::newRow("taken") << QStringList{"Shop"} << "Shop" << "" << "Shop (2)";
        // Names are compared without regard to case, so that "shop" and "Shop" can't exist side by
        // side.
        QTest::newRow("taken in other case") << QStringList{"shop"} << "Shop" << "" << "Shop (2)";
        QTest::newRow("several taken") << QStringList{"Shop", "Shop (2)", "Shop (3)"} << "Shop" << "" << "Shop (4)";
        // The lowest free number is used, not the highest plus one: with only "(3)" taken the
        // answer is "(2)".
        QTest::newRow("gap") << QStringList{"Shop", "Shop (3)"} << "Shop" << "" << "Shop (2)";
        // Taken names include the suffix, and the number goes before it, so a file keeps its
        // extension.
        QTest::newRow("suffix") << QStringList{"Shop.zip"} << "Shop" << ".zip" << "Shop (2).zip";
    }

    void findNoExistantName()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        QCOMPARE(StringUtils::findNoExistantName(existing, name, " (%1)", suffix), expected);
    }

    void smallHelpers()
    {
        // Each byte must give two digits: the second one, 0x01, appears as "01" in the result, not
        // as "1".
        QCOMPARE(StringUtils::byteArrayToString(QCryptographicHash::hash("abc", QCryptographicHash::Md5), 16),
                 QString("900150983cd24fb0d6963f7d28e17f72"));
        QCOMPARE(StringUtils::capitalize(QString::fromUtf8("été")), QString::fromUtf8("Été"));
        QCOMPARE(StringUtils::capitalize(""), QString(""));
        QString price("+-5");
        QVERIFY(StringUtils::replaceFirstOccurrence(price, "+", ""));
        // The only "+" went in the first call, so the second finds nothing, returns false and
        // leaves "-5" as it is.
        QVERIFY(!StringUtils::replaceFirstOccurrence(price, "+", ""));
        QCOMPARE(price, QString("-5"));

        QObject object;
        const QString first = StringUtils::generateUniqueId(&object);
        const QString second = StringUtils::generateUniqueId(&object);
        QVERIFY(first != second);
        // The id must also be usable as a name in generated PHP, so it may not start with a digit
        // or hold a dash.
        QVERIFY(PhpCodeHelpers::isValidConstantName(first));
    }
};

class TestThread : public QObject
{
    Q_OBJECT

    class CountingThread : public Thread
    {
    public:
        void run() override
        {
            for (int i = 0; i < 3; ++i)
                emitThreadProgress(QString("Duplicate %1 / 3").arg(i));
            // Ends the run with an error set, so self-deletion is tested on a thread that did not
            // succeed.
            setError("done with an error");
        }
    };

    class WaitingThread : public Thread
    {
    public:
        void run() override
        {
            // Runs until interruption is requested; nothing else ends this loop, so the thread's
            // destructor has to make that request.
            while (!isInterruptionRequested())
                msleep(5);
        }
    };

private slots:
    void deletesItselfAndReportsProgress()
    {
        // The QPointer turns null when the thread object is deleted, which is how the test sees a
        // deletion it does not do itself.
        QPointer<CountingThread> thread = new CountingThread;
        QSignalSpy progress(thread.data(), &Thread::threadProgress);
        // Set before start(), since a short run could be over before a later call took effect.
        thread->enableThreadDeleteOnFinished(true);
        thread->start();
        TM_TRY_VERIFY(thread.isNull());
        QCOMPARE(progress.count(), 3);
        QCOMPARE(progress.at(0).at(0).toString(), QString("Duplicate 0 / 3"));
    }

    void destroyingARunningThreadStopsIt()
    {
        auto thread = new WaitingThread;
        thread->start();
        // Deleting before the thread runs would prove nothing, so the test waits for it to be
        // running.
        TM_TRY_VERIFY(thread->isRunning());
        // A plain QThread destroyed while running brings the program down; Thread has to stop its
        // run and wait for the end first.
        delete thread; // must not abort the process
    }
};

TM_REGISTER_TEST(TestPhpCodeHelpers);
TM_REGISTER_TEST(TestApplicationUtils);
TM_REGISTER_TEST(TestFileUtils);
TM_REGISTER_TEST(TestErrorable);
TM_REGISTER_TEST(TestStringUtils);
TM_REGISTER_TEST(TestThread);

#include "tst_dravoutils.moc"
