// The English translation file against the sources: lupdate lists every source text (code and
// Designer forms) as scripts/update-translations.sh does, and each needs a finished English text.
#include "TestMain.h"
#include "TranslationFile.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

QString sourceRoot()
{
    return qEnvironmentVariable("TM_SOURCE_DIR");
}

QString translationFile()
{
    return sourceRoot() + QStringLiteral("/resources/translations/tessaline_en.ts");
}

// The %1..%99 and %n markers of a text, sorted.
QStringList placeholders(const QString& text)
{
    // A marker is % followed by n or by one or two digits, so "%123" counts as "%12". The
    // expression is built once, at the first call.
    static const QRegularExpression marker(QStringLiteral("%(\\d{1,2}|n)"));
    QStringList found;
    QRegularExpressionMatchIterator it = marker.globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(0);
    // A translation may put its markers in another order or repeat one: "%2 of %1, %2" and "%1:
    // %2" both give "%1" and "%2".
    found.sort();
    found.removeDuplicates();
    return found;
}

} // namespace

class TestTranslationCoverage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everySourceTextTranslated();
    void translationsKeepMarkersAndPunctuation();

private:
    // Filled once by initTestCase and then left unchanged: everySourceTextTranslated keeps
    // pointers to its elements.
    QList<TsMessage> mTranslated;
};

// A check that fails here makes Qt Test skip the test functions, so neither can pass on a list
// that was not read.
void TestTranslationCoverage::initTestCase()
{
    QVERIFY2(!sourceRoot().isEmpty(), "TM_SOURCE_DIR is not set");
    QString error;
    mTranslated = readTsFile(translationFile(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!mTranslated.isEmpty());
}

void TestTranslationCoverage::everySourceTextTranslated()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString listed = folder.filePath(QStringLiteral("tessaline_en.ts"));
    QProcess lupdate;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // TM_LUPDATE has to be a string literal set at build time, as QStringLiteral accepts nothing
    // else.
    environment.insert(QStringLiteral("LUPDATE"), QStringLiteral(TM_LUPDATE));
    lupdate.setProcessEnvironment(environment);
    lupdate.start(QStringLiteral("bash"), {sourceRoot() + QStringLiteral("/scripts/update-translations.sh"), listed});
    // The wait has no time limit. It gives false when bash could not be started, and errorString()
    // then tells why.
    QVERIFY2(lupdate.waitForFinished(-1), qPrintable(lupdate.errorString()));
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             lupdate.readAllStandardError().constData());

    QString error;
    const QList<TsMessage> sources = readTsFile(listed, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // With an empty list nothing would be missing and the test would pass without comparing
    // anything. 100 messages still fail, 101 are enough.
    QVERIFY2(sources.size() > 100, "lupdate found almost no source text");

    // The pointers lead into mTranslated, which outlives this table. When two messages share a
    // key, the later one replaces the earlier.
    QHash<QString, const TsMessage*> translated;
    for (const TsMessage& message : qAsConst(mTranslated))
        translated.insert(message.key(), &message);
    QStringList missing;
    for (const TsMessage& source : sources) {
        // A key the file lacks gives a null pointer, which is tested first below, before anything
        // is read through it.
        const TsMessage* found = translated.value(source.key());
        // One blank form is enough to refuse a message: a plural with "one item" and " " is
        // reported as missing.
        const bool done = found && found->finished
                          && std::none_of(found->translations.begin(), found->translations.end(),
                                          [](const QString& text) { return text.trimmed().isEmpty(); });
        if (!done)
            missing << source.where();
    }
    // The whole list is written before the check, because a failing QVERIFY2 leaves the function
    // at once.
    for (const QString& text : qAsConst(missing))
        qWarning().noquote() << "not translated:" << text;
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 source text(s) without a finished English translation in "
                                                          "resources/translations/tessaline_en.ts, listed above")
                                               .arg(missing.size())));
}

void TestTranslationCoverage::translationsKeepMarkersAndPunctuation()
{
    static const QRegularExpression blankBeforeMark(QStringLiteral("\\s[!?]"));
    QStringList faults;
    for (const TsMessage& message : qAsConst(mTranslated)) {
        if (!message.finished)
            continue;
        // Plural forms may show their number or not ("one item", "%n items").
        const bool plural = message.translations.size() > 1;
        // For "%1: %n items" with two forms, only "%1" is required of each. With a single form,
        // "%n" is required too.
        QStringList expected = placeholders(message.source);
        if (plural)
            expected.removeAll(QStringLiteral("%n"));
        for (const QString& text : message.translations) {
            QStringList shown = placeholders(text);
            if (plural)
                shown.removeAll(QStringLiteral("%n"));
            // arg() with three texts fills them in one pass, so a "%2" inside the translation
            // itself is shown as it stands and not filled.
            if (shown != expected)
                faults << message.where() + QStringLiteral(" -> \"%1\": markers %2 instead of %3")
                                                .arg(text, shown.join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
            if (text.contains(blankBeforeMark))
                faults << message.where() + QStringLiteral(" -> \"%1\": blank before ! or ?").arg(text);
        }
    }
    for (const QString& fault : qAsConst(faults))
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 translation(s) to correct, listed above").arg(faults.size())));
}

TM_REGISTER_TEST(TestTranslationCoverage);
#include "tst_translation_coverage.moc"
