#pragma once
#include "ServerEntryFile.h"

#include <QCoreApplication>

// ".htaccess" at the top of the shop's web folder: the web server's rewrite rules, sending every
// request for a path that is not an existing file, folder or link to the storefront's entry
// page. The path of the shop's web address becomes the RewriteBase.
//
// The address comes from the merchant: its path may hold only URL path characters (ASCII
// letters and digits, "-", "_", ".", "~", "/"), never "..", and the address no blank or line
// break. Otherwise the file is refused (the generation fails with the reason) rather than
// written with a line the web server would read differently.
class FileHtaccessRoot : public ServerEntryFile
{
    Q_DECLARE_TR_FUNCTIONS(FileHtaccessRoot)
public:
    static const QString FILE_HTACCESS; // ".htaccess"
    static const QByteArray TLSHOP_COMMENT_TAG; // "###tlshop###", the file's first line

    FileHtaccessRoot();
    ~FileHtaccessRoot() override;

    static QString htacceessFilename() { return FILE_HTACCESS; }

    // The template with "{{TLSHOP_COMMENT_TAG}}", "{{INDEX_PATH}}" and "{{SHOP_ENTRY}}" filled
    // in, for the shop's web address of the generation under way.
    QByteArray toFileData() const override;

    // The path part of a web address ("https://host/shop/" gives "shop"), cleaned as a path
    // (doubled "/" collapse, "." and ".." resolved, no final "/"); empty when the address has no
    // http(s) scheme or no "/" after the host.
    QString URLSubPath(const QString& address) const;

    // The RewriteBase path of `address` (URLSubPath without a leading "/" or a lone "."); false,
    // with the reason in `error`, when the address can't be used (see above).
    bool indexPath(const QString& address, QString* path, QString* error) const;
};
