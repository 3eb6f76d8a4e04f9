#pragma once
// The application as a separate process running an install, for a test that kills it (kill -9)
// in the middle: `<test executable> --install-helper <project folder>`, the connection as JSON on
// its standard input (passwords included: they never reach a file or the command line).
#include "MarketDatabaseModel.h"
#include "ProjectShop.h"
#include "ServerInstallOperation.h"
#include "TestFiles.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

inline const char INSTALL_HELPER_ARGUMENT[] = "--install-helper";

inline QByteArray connectionJson(const ServerSettings& settings, const QString& adminPassword, const QString& root)
{
    const SQLSettings& sql = settings.sqlSettings();
    return QJsonDocument(QJsonObject{
        {"id", settings.connexionId()}, {"url", settings.publicFullAdress()}, {"ftp_host", settings.ftpHost()},
        {"ftp_port", settings.ftpPort()}, {"ftp_user", settings.ftpUser()}, {"ftp_password", settings.ftpPassword()},
        {"ftp_folder", settings.ftpFolder()}, {"sql_host", sql.host()}, {"sql_port", sql.port()},
        {"sql_database", sql.database()}, {"sql_user", sql.user()}, {"sql_password", sql.pwd()},
        {"admin", adminPassword}, {"root", root}}).toJson(QJsonDocument::Compact) + '\n';
}

inline int runInstallHelper(int argc, char** argv)
{
    QApplication app(argc, argv);
    QFile input;
    input.open(stdin, QIODevice::ReadOnly);
    const QJsonObject json = QJsonDocument::fromJson(input.readLine()).object();
    ServerSettings settings;
    settings.setConnexionId(json.value("id").toString());
    settings.setPublicFullAdress(json.value("url").toString());
    settings.setFtpHost(json.value("ftp_host").toString());
    settings.setFtpPort(json.value("ftp_port").toInt());
    settings.setFtpUser(json.value("ftp_user").toString());
    settings.setFtpPassword(json.value("ftp_password").toString());
    settings.setFtpFolder(json.value("ftp_folder").toString());
    SQLSettings sql;
    sql.setHost(json.value("sql_host").toString());
    sql.setPort(json.value("sql_port").toInt());
    sql.setDatabase(json.value("sql_database").toString());
    sql.setUser(json.value("sql_user").toString());
    sql.setPassword(json.value("sql_password").toString());
    settings.setSqlSettings(sql);
    useTestFolders(json.value("root").toString());
    MarketDatabaseModel::initSettingsNexaDBForShop();
    if (!ProjectShop::instance()->openProject(QString::fromLocal8Bit(argv[2]), false, nullptr))
        return 2;
    ServerInstallOperation operation(settings, ProjectShop::instance(), json.value("admin").toString());
    const bool done = operation.run();
    ProjectShop::instance()->closeProject();
    return done ? 0 : 1;
}
