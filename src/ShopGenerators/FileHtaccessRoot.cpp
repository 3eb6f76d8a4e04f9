/*
 * Fills the .htaccess template with the path of the shop's address, after checking that address.
 * toFileData() relies on indexPath(), which tests the raw address first and cleans the path only
 * afterwards. A refusal is reported through setBuildError() together with empty data.
 */
#include "FileHtaccessRoot.h"

#include "FileIndexApplication.h"

#include <QDir>
#include <QRegularExpression>

const QString FileHtaccessRoot::FILE_HTACCESS = QStringLiteral(".htaccess");
const QByteArray FileHtaccessRoot::TLSHOP_COMMENT_TAG = QByteArrayLiteral("###tlshop###");

namespace {

const QRegularExpression& addressPattern()
{
    static const QRegularExpression pattern(QStringLiteral("https?://[^/]+/(?<data>.*)$"));
    return pattern;
}

QString rawSubPath(const QString& address)
{
    const QRegularExpressionMatch match = addressPattern().match(address);
    return match.hasMatch() ? match.captured(QStringLiteral("data")) : QString();
}

bool isUrlPathCharacter(QChar c)
{
    // Compares ASCII ranges because QChar::isLetter() would also accept accented and non-Latin
    // letters.
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_'
           || u == '.' || u == '~' || u == '/';
}

} // namespace

FileHtaccessRoot::FileHtaccessRoot() : ServerEntryFile(FILE_HTACCESS, QStringLiteral(":/shop_webapp/.htaccess"))
{
}

FileHtaccessRoot::~FileHtaccessRoot() = default;

QString FileHtaccessRoot::URLSubPath(const QString& address) const
{
    // cleanPath() resolves "..", so a caller that must refuse it has to look at the raw path, as
    // indexPath() does.
    return QDir::cleanPath(rawSubPath(address));
}

bool FileHtaccessRoot::indexPath(const QString& address, QString* path, QString* error) const
{
    // Covers the whole address, host included, whereas the later checks see only the path.
    for (const QChar c : address) {
        if (c.isSpace() || c.category() == QChar::Other_Control) {
            if (error)
                *error = tr("The shop's internet address holds a space or a line break: correct it before "
                            "generating the server files.");
            return false;
        }
    }
    const QString raw = rawSubPath(address);
    // Tested before cleaning, which would turn "a/../b" into "b" and hide the "..". A name such as
    // "a..b" is refused as well.
    if (raw.contains(QLatin1String(".."))) {
        if (error)
            *error = tr("The path of the shop's internet address \"%1\" holds \"..\": correct it before "
                        "generating the server files.").arg(address);
        return false;
    }
    for (const QChar c : raw) {
        if (!isUrlPathCharacter(c)) {
            if (error)
                *error = tr("The path of the shop's internet address \"%1\" holds \"%2\": only letters, digits, "
                            "\"-\", \"_\", \".\", \"~\" and \"/\" are allowed.").arg(address, QString(c));
            return false;
        }
    }
    QString result = URLSubPath(address);
    while (result.startsWith(QLatin1Char('/')))
        result.remove(0, 1);
    if (result == QLatin1String("."))
        result.clear();
    // Written only on success; both output pointers may be null.
    if (path)
        *path = result;
    return true;
}

QByteArray FileHtaccessRoot::toFileData() const
{
    QString path;
    QString error;
    if (!indexPath(applicationBaseUrl(), &path, &error)) {
        setBuildError(error);
        return QByteArray();
    }
    QByteArray data = readResourceContent(resourcePath());
    data.replace("{{TLSHOP_COMMENT_TAG}}", TLSHOP_COMMENT_TAG);
    // The accepted characters exclude braces, so the path can't bring in a placeholder that the
    // next replacement would fill.
    data.replace("{{INDEX_PATH}}", path.toUtf8());
    data.replace("{{SHOP_ENTRY}}", FileIndexApplication::FILE_INDEX_APP.toUtf8());
    return data;
}
