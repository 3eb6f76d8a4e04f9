#pragma once
// Where a test's own secret lands once stored in a project: only in the generated server file,
// never in the project's files, a backup zip of the project or the log.
#include "TestFiles.h"

#include "Errorable.h"
#include "GeneratedResourceFileManager.h"
#include "InstallContextForGeneratedFile.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"

#include <JlCompress.h>

#include <QDirIterator>
#include <QtTest>

// Files below `dir` whose bytes contain `needle`.
inline QStringList filesContaining(const QString& dir, const QByteArray& needle)
{
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (readFile(path).contains(needle))
            found << path;
    }
    return found;
}

// Generates the shop of `db` (the project in `project`) under `work` and checks that `secret`
// is written in exactly one generated file and nowhere in the project, its backup zip or the
// log, while `visible`, a value stored beside it, is found in the project and the backup (so
// the search looks at the right files).
inline void verifySecretOnlyInGeneration(const LocalSqlDatabase* db, const QString& work, const QString& project,
                                         const QString& logFile, const QString& secret, const QByteArray& visible)
{
    const QByteArray needle = secret.toUtf8();
    const QString www = work + QStringLiteral("/www-secret");
    Errorable error;
    const InstallContextForGeneratedFile context(db, QStringLiteral("https://shop.example/"), false);
    QVERIFY2(GeneratedResourceFileManager::instance()->generate(*db->base_modele(), context, www, &error),
             qPrintable(error.errorMessage()));
    QCOMPARE(filesContaining(www, needle).size(), 1);

    QVERIFY(QFileInfo(db->filePath()).absoluteFilePath().startsWith(project));
    QVERIFY(!filesContaining(project, visible).isEmpty());
    QCOMPARE(filesContaining(project, needle), QStringList());

    const QString zip = work + QStringLiteral("/backup.zip");
    QVERIFY(JlCompress::compressDir(zip, project, true));
    const QString unzipped = work + QStringLiteral("/unzipped");
    QVERIFY(!JlCompress::extractDir(zip, unzipped).isEmpty());
    QVERIFY(!filesContaining(unzipped, visible).isEmpty());
    QCOMPARE(filesContaining(unzipped, needle), QStringList());

    QVERIFY(QFileInfo::exists(logFile));
    QVERIFY(!readFile(logFile).contains(needle));
    QVERIFY(!LogUtils::recentLines().join(QLatin1Char('\n')).contains(secret));
}
