// The developer scan of PrestaShop translation information: the keys the web-app sources use,
// looked up in the program's message files, logged file by file in key order; a file whose name
// yields no language ends the scan.
#include "TestRegistry.h"
#include "TestFiles.h"

#include "FrontTranslator.h"
#include "LocalizedMessage.h"
#include "LogUtils.h"
#include "MessagesLocalizerFile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Logs a line of its own and returns its text, after which scanLines() looks.
QString markScanStart()
{
    const QString mark = QStringLiteral("scan test start %1").arg(QDateTime::currentMSecsSinceEpoch());
    LOG_STREAM(1) << mark;
    return mark;
}

// What the scan logged after the line `mark`.
QStringList scanLines(const QString& mark)
{
    const QString marker = QStringLiteral(" importTranslationPresta: ");
    QStringList lines;
    const QStringList recent = LogUtils::recentLines();
    int start = recent.size();
    while (start > 0 && !recent.at(start - 1).endsWith(mark))
        --start;
    for (int index = start; index < recent.size(); ++index) {
        const int at = recent.at(index).indexOf(marker);
        if (at >= 0 && recent.at(index).contains(QLatin1String("TranslationFront/FrontTranslator")))
            lines << recent.at(index).mid(at + marker.size());
    }
    return lines;
}

void writeMessages(const QString& path, const QList<QStringList>& items)
{
    MessagesLocalizerFile file;
    for (const QStringList& item : items)
        file.setTranslation(item.value(0), item.value(1), item.value(2));
    QVERIFY(file.write(path));
}

} // namespace

class TstTranslationScan : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void usedKeysInKeyOrderAndStopRule();
    void noFileLogsNothing();
    void webAppSourcesAreThoseTheProgramCarries();

private:
    std::unique_ptr<QTemporaryDir> mDir;
    QByteArray mDataDir;
};

void TstTranslationScan::init()
{
    mDir.reset(new QTemporaryDir);
    QVERIFY(mDir->isValid());
    mDataDir = qgetenv("TM_DATA_DIR");
    qputenv("TM_DATA_DIR", QFile::encodeName(mDir->filePath(QStringLiteral("data"))));
    QVERIFY(QDir().mkpath(mDir->filePath(QStringLiteral("webapp/app"))));
    FrontTranslator::setWebAppFolders({mDir->filePath(QStringLiteral("webapp/"))});
    QVERIFY(QDir().mkpath(mDir->filePath(QStringLiteral("messages"))));
    LocalizedMessage::setLocalizerConfig({mDir->filePath(QStringLiteral("messages/")), QStringLiteral("messages"), QString()});
}

void TstTranslationScan::cleanup()
{
    LocalizedMessage::setLocalizerConfig({});
    FrontTranslator::setWebAppFolders({});
    qputenv("TM_DATA_DIR", mDataDir);
}

void TstTranslationScan::usedKeysInKeyOrderAndStopRule()
{
    // Sources: keys in no order, one used twice, one in a twig template.
    writeFile(mDir->filePath(QStringLiteral("webapp/app/Page.php")),
              "<?php echo tr('front:b'); echo $t->tr(\"front:a\"); echo tr('front:no comment'); "
              "echo tr('front:b'); echo tr('front:plain comment'); echo retr('front:not a call');\n");
    writeFile(mDir->filePath(QStringLiteral("webapp/app/cart.twig")), "{{ __t('cart:title') }}\n");

    const QString messages = mDir->filePath(QStringLiteral("messages/"));
    writeMessages(messages + QStringLiteral("messages_de.xml"),
                  {{"front:b", "B", "presta:Shop.Theme.Catalog|Bee"},
                   {"front:a", "A", "presta:Shop.Theme.Actions|Ay"},
                   {"front:unused", "U", "presta:Shop.Theme|Unused"},
                   {"front:no comment", "N"},
                   {"front:plain comment", "P", "just a note"},
                   {"cart:title", "Warenkorb", "a note\npresta:Shop.Theme.Checkout|Shopping Cart"},
                   {"front:not a call", "X", "presta:X|Not a call"}});
    // No language in its name: the scan stops there; the French file after it is not read.
    writeMessages(messages + QStringLiteral("messages_e1.xml"), {{"front:a", "A", "presta:E1|E1"}});
    writeMessages(messages + QStringLiteral("messages_fr.xml"), {{"front:a", "A", "presta:Fr|Fr"}});

    const QString mark = markScanStart();
    FrontTranslator().importTranslationPresta();
    QCOMPARE(scanLines(mark), (QStringList{QStringLiteral("# messages_de.xml"),
                                           QStringLiteral("Shop.Theme.Checkout"), QStringLiteral("Shopping Cart"),
                                           QStringLiteral("Shop.Theme.Actions"), QStringLiteral("Ay"),
                                           QStringLiteral("Shop.Theme.Catalog"), QStringLiteral("Bee")}));
}

void TstTranslationScan::noFileLogsNothing()
{
    writeFile(mDir->filePath(QStringLiteral("webapp/app/Page.php")), "<?php echo tr('front:a');\n");
    const QString mark = markScanStart();
    FrontTranslator().importTranslationPresta();
    QCOMPARE(scanLines(mark), QStringList());
}

// By default the scan reads the web-app sources as the program carries them, whatever the data
// folder holds: every source file of the server classes and of the server entry files.
void TstTranslationScan::webAppSourcesAreThoseTheProgramCarries()
{
    FrontTranslator::setWebAppFolders({});
    const QString resources = qEnvironmentVariable("TM_SOURCE_DIR") + QStringLiteral("/resources/");
    const QList<QPair<QString, QString>> places = {{QStringLiteral("shop_webapp/app/"), QStringLiteral("app")},
                                                   {QStringLiteral("server_entry/webapp/"), QStringLiteral("webapp")},
                                                   {QStringLiteral("server_entry/shop_webapp/"), QStringLiteral("shop_webapp")}};
    const auto filesUnder = [](const QString& folder, const QString& name) {
        QStringList files;
        QDirIterator found(folder, {QStringLiteral("*.php"), QStringLiteral("*.twig"), QStringLiteral("*.js"), QStringLiteral("*.html")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext())
            files << name + QLatin1Char('/') + QDir(folder).relativeFilePath(found.next());
        return files;
    };
    QStringList expected;
    for (const auto& place : places)
        expected += filesUnder(resources + place.first, place.second);
    QStringList carried;
    const QStringList folders = FrontTranslator::webAppFolders();
    QCOMPARE(folders.size(), places.size());
    for (int index = 0; index < folders.size(); ++index)
        carried += filesUnder(folders.at(index), places.at(index).second);
    QVERIFY(expected.size() > 3);
    // The build adds the third-party libraries the server classes use.
    for (const QString& file : qAsConst(expected))
        QVERIFY2(carried.contains(file), qPrintable(file));
    // A data folder's "webapp" plays no part.
    QVERIFY(QDir().mkpath(mDir->filePath(QStringLiteral("data/webapp/app"))));
    writeFile(mDir->filePath(QStringLiteral("data/webapp/app/Page.php")), "<?php echo tr('front:a');\n");
    for (const ItemLocalizable& item : FrontTranslator::webAppItems())
        QVERIFY2(item.key() != QLatin1String("front:a"), qPrintable(item.filePath()));
}

TM_REGISTER_TEST(TstTranslationScan);
#include "tst_translation_scan.moc"
