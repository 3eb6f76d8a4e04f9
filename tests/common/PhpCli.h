#pragma once
// The PHP command line (php-cli, installed by scripts/install-deps.sh) for tests of generated
// PHP files: syntax checks and values read back by PHP itself.
#include <QByteArray>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QtTest>

// Runs php with `arguments`; false when it can't start or exits non-zero. `output` gets
// stdout, with stderr after it.
inline bool runPhp(const QStringList& arguments, QByteArray* output)
{
    QProcess php;
    php.start(QStringLiteral("php"), QStringList{QStringLiteral("-n")} + arguments);
    if (!php.waitForStarted() || !php.waitForFinished(120000)) {
        if (output)
            *output = "php can't run: install php-cli (scripts/install-deps.sh)";
        return false;
    }
    if (output)
        *output = php.readAllStandardOutput() + php.readAllStandardError();
    return php.exitStatus() == QProcess::NormalExit && php.exitCode() == 0;
}

// `php -l` on every .php file below `dir`: the number of files checked, or -1 with the
// first refusal in `problem`.
inline int phpLintAll(const QString& dir, QString* problem)
{
    int count = 0;
    QDirIterator it(dir, QStringList{QStringLiteral("*.php")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QByteArray output;
        if (!runPhp({QStringLiteral("-l"), path}, &output)) {
            if (problem)
                *problem = QStringLiteral("php -l refused %1: %2").arg(path, QString::fromUtf8(output));
            return -1;
        }
        ++count;
    }
    return count;
}

// The same, failing the running test on the first refusal (-1 then).
inline int checkPhpLintAll(const QString& dir)
{
    QString problem;
    const int count = phpLintAll(dir, &problem);
    if (count < 0)
        QTest::qFail(qPrintable(problem), __FILE__, __LINE__);
    return count;
}

// Checks every .php file below `dir` with php -l and compares the count, in a test function.
#define TM_CHECK_PHP_LINT(dir, expectedCount)                                   \
    do {                                                                        \
        QString phpProblem;                                                     \
        const int phpCount = phpLintAll((dir), &phpProblem);                    \
        QVERIFY2(phpCount >= 0, qPrintable(phpProblem));                        \
        QCOMPARE(phpCount, (expectedCount));                                    \
    } while (false)

// The bytes `code` prints under `php -r` (after including `includes`, in order).
inline QByteArray phpEval(const QStringList& includes, const QString& code, bool* ok = nullptr)
{
    QString script;
    for (const QString& file : includes)
        script += QStringLiteral("require_once %1;").arg(QStringLiteral("'%1'").arg(QString(file).replace('\\', "\\\\").replace('\'', "\\'")));
    script += code;
    QByteArray output;
    const bool ran = runPhp({QStringLiteral("-r"), script}, &output);
    if (ok)
        *ok = ran;
    return output;
}
