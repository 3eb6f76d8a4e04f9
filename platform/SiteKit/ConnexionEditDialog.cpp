/*
 * Shows one connection's settings in a form and stores them when the user confirms. The
 * constructor fills the fields; accept() gathers them with fromFields(), has inputError() judge
 * the result and passes it to the wallet only if no message came back. A message keeps the dialog
 * open and appears in a label whose hidden state means that there is no error. The object names of
 * the fields tie these steps together: inputError() returns one, and accept() uses it to find the
 * widget to focus.
 */
#include "ConnexionEditDialog.h"

#include "ConnexionWalletManager.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QSpinBox* portBox(QWidget* parent, const QString& name, int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    // The range must come before the value: a new QSpinBox allows 0 to 99, so 3306 would be cut to
    // 99. A stored port outside 1 to 65535 is shown as the nearest bound, 0 as 1.
    box->setRange(1, 65535);
    box->setValue(value);
    return box;
}

bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

// A host name or an IP address, as typed for FTP or the database.
bool isHostName(const QString& host)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    static const QRegularExpression ipv6(QStringLiteral("^\\[?[0-9A-Fa-f:.]+\\]?$"));
    // The second pattern needs the colon test, as it would otherwise take a bare "..." for an
    // address. "::1" and "[::1]" pass; "db.local:3306" fails both patterns, since the port has its
    // own field.
    return name.match(host).hasMatch() || (host.contains(QLatin1Char(':')) && ipv6.match(host).hasMatch());
}

// The shop's address: http(s) and a host, then (badPath) a plain path without "..", query or
// fragment.
bool isShopAddress(const QString& address, bool* badPath)
{
    *badPath = false;
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return false;
    static const QRegularExpression pathCharacters(QStringLiteral("^[A-Za-z0-9._~/-]*$"));
    // Full encoding turns a space into %20 and non-ASCII letters into percent codes, and "%" is
    // not among the allowed characters, so such paths are refused.
    const QString path = url.path(QUrl::FullyEncoded);
    // Whole segments are compared, so "/a..b/" passes while "/a/../b" does not.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    *badPath = !QUrl(address, QUrl::StrictMode).isValid() || !url.userInfo().isEmpty() || url.hasQuery()
        || url.hasFragment() || !pathCharacters.match(path).hasMatch() || parts.contains(QLatin1String(".."))
        || parts.contains(QLatin1String("."));
    return !*badPath;
}

} // namespace

ConnexionEditDialog::ConnexionEditDialog(QWidget* parent, const ServerSettings& settings,
                                         ConnexionWalletManager& wallet)
    : DialogBase(parent)
    , mWallet(wallet)
    , mSettings(settings)
{
    setWindowTitle(settings.connexionId().isEmpty() ? tr("New connection") : tr("Edit connection"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* shop = new QGroupBox(tr("Shop"), this);
    auto* shopForm = new QFormLayout(shop);
    mName = addLine(QStringLiteral("name"), settings.name());
    mUrl = addLine(QStringLiteral("url"), settings.publicFullAdress());
    mUrl->setPlaceholderText(QStringLiteral("https://shop.example.com/"));
    shopForm->addRow(tr("Name"), mName);
    shopForm->addRow(tr("Shop address"), mUrl);
    layout->addWidget(shop);

    auto* ftp = new QGroupBox(tr("FTP access to the shop's folder"), this);
    auto* ftpForm = new QFormLayout(ftp);
    mFtpHost = addLine(QStringLiteral("ftpHost"), settings.ftpHost());
    mFtpPort = portBox(this, QStringLiteral("ftpPort"), settings.ftpPort());
    mFtpUser = addLine(QStringLiteral("ftpUser"), settings.ftpUser());
    mFtpPassword = addPassword(QStringLiteral("ftpPassword"), settings.ftpPassword());
    mFtpFolder = addLine(QStringLiteral("ftpFolder"), settings.ftpFolder());
    mFtpFolder->setPlaceholderText(tr("empty for the FTP root"));
    ftpForm->addRow(tr("Host"), mFtpHost);
    ftpForm->addRow(tr("Port"), mFtpPort);
    ftpForm->addRow(tr("User"), mFtpUser);
    ftpForm->addRow(tr("Password"), mFtpPassword);
    ftpForm->addRow(tr("Folder"), mFtpFolder);
    // FTP and database side by side: stacked, the dialog is taller than a small screen.
    auto* access = new QHBoxLayout;
    access->addWidget(ftp);
    layout->addLayout(access);

    auto* sql = new QGroupBox(tr("Database"), this);
    auto* sqlForm = new QFormLayout(sql);
    const SQLSettings& database = settings.sqlSettings();
    mSqlHost = addLine(QStringLiteral("sqlHost"), database.host());
    mSqlPort = portBox(this, QStringLiteral("sqlPort"), database.port());
    mSqlDatabase = addLine(QStringLiteral("sqlDatabase"), database.database());
    mSqlUser = addLine(QStringLiteral("sqlUser"), database.user());
    mSqlPassword = addPassword(QStringLiteral("sqlPassword"), database.pwd());
    sqlForm->addRow(tr("Host"), mSqlHost);
    sqlForm->addRow(tr("Port"), mSqlPort);
    sqlForm->addRow(tr("Database name"), mSqlDatabase);
    sqlForm->addRow(tr("User"), mSqlUser);
    sqlForm->addRow(tr("Password"), mSqlPassword);
    access->addWidget(sql);

    auto* admin = new QGroupBox(tr("Shop administration"), this);
    auto* adminForm = new QFormLayout(admin);
    mAdminPassword = addPassword(QStringLiteral("adminPassword"), settings.adminPassword());
    adminForm->addRow(tr("Shop admin password"), mAdminPassword);
    layout->addWidget(admin);

    mShowPasswords = new QCheckBox(tr("Show passwords"), this);
    mShowPasswords->setObjectName(QStringLiteral("showPasswords"));
    // Only the echo mode changes, so what was typed stays. With the dialog as context object, the
    // connection ends when the dialog is destroyed.
    connect(mShowPasswords, &QCheckBox::toggled, this, [this](bool shown) {
        for (QLineEdit* field : {mFtpPassword, mSqlPassword, mAdminPassword})
            field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    layout->addWidget(mShowPasswords);

    mError = newErrorLabel(this);
    layout->addWidget(mError);
    addDialogBox_OkCancel(layout);
}

QLabel* ConnexionEditDialog::newErrorLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("error"));
    label->setWordWrap(true);
    // Messages can quote what the user typed, such as a host name; automatic format detection
    // could render it as markup.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: #b00020;"));
    label->hide();
    return label;
}

QLineEdit* ConnexionEditDialog::addLine(const QString& name, const QString& text)
{
    auto* line = new QLineEdit(text, this);
    // inputError() spells the same names as literals, so a rename has to be made in both places.
    line->setObjectName(name);
    return line;
}

QLineEdit* ConnexionEditDialog::addPassword(const QString& name, const QString& text)
{
    QLineEdit* line = addLine(name, text);
    line->setEchoMode(QLineEdit::Password);
    return line;
}

QString ConnexionEditDialog::errorString() const
{
    // isHidden() reports the label's own state; isVisible() would also be false while the dialog
    // itself is not on screen, and the message would be lost.
    return mError->isHidden() ? QString() : mError->text();
}

ServerSettings ConnexionEditDialog::fromFields() const
{
    // Starts from the settings the dialog already holds, so values without a field here are
    // carried over unchanged.
    ServerSettings settings = mSettings;
    settings.setName(mName->text().trimmed());
    settings.setPublicFullAdress(mUrl->text().trimmed());
    settings.setFtpHost(mFtpHost->text().trimmed());
    settings.setFtpPort(mFtpPort->value());
    settings.setFtpUser(mFtpUser->text().trimmed());
    // Passwords are taken as typed, without trimming: a space at either end may belong to them.
    settings.setFtpPassword(mFtpPassword->text());
    settings.setFtpFolder(mFtpFolder->text().trimmed());
    settings.setAdminPassword(mAdminPassword->text());
    SQLSettings sql = settings.sqlSettings();
    sql.setHost(mSqlHost->text().trimmed());
    sql.setPort(mSqlPort->value());
    sql.setDatabase(mSqlDatabase->text().trimmed());
    sql.setUser(mSqlUser->text().trimmed());
    sql.setPassword(mSqlPassword->text());
    settings.setSqlSettings(sql);
    return settings;
}

// Gives the message for the first rule that fails, or an empty string when none does. The order of
// the checks therefore decides which field the user is sent to; field may be null, and stays
// untouched on success.
QString ConnexionEditDialog::inputError(const ServerSettings& settings, QString* field)
{
    auto failOn = [field](const QString& name, const QString& message) {
        if (field)
            *field = name;
        return message;
    };
    const SQLSettings& sql = settings.sqlSettings();
    const QList<QPair<QString, QString>> texts = {
        {QStringLiteral("name"), settings.name()},           {QStringLiteral("url"), settings.publicFullAdress()},
        {QStringLiteral("ftpHost"), settings.ftpHost()},     {QStringLiteral("ftpUser"), settings.ftpUser()},
        {QStringLiteral("ftpPassword"), settings.ftpPassword()}, {QStringLiteral("sqlHost"), sql.host()},
        {QStringLiteral("sqlDatabase"), sql.database()},     {QStringLiteral("sqlUser"), sql.user()},
        {QStringLiteral("sqlPassword"), sql.pwd()},          {QStringLiteral("adminPassword"), settings.adminPassword()}};
    // Runs ahead of the pattern checks, because "$" in a regular expression also matches before a
    // final line feed.
    for (const auto& text : texts) {
        if (hasControlCharacter(text.second))
            return failOn(text.first, tr("A field holds a line break or another control character: remove it."));
    }

    bool badPath = false;
    if (!isShopAddress(settings.publicFullAdress(), &badPath)) {
        return failOn(QStringLiteral("url"),
                      badPath ? tr("After its host, the shop address may hold only letters, digits and \"-._~/\", "
                                   "without \"..\", a query or a fragment.")
                              : tr("The shop address must start with http:// or https:// and name a host, such as "
                                   "https://shop.example.com/."));
    }
    if (settings.ftpHost().isEmpty())
        return failOn(QStringLiteral("ftpHost"), tr("Give the FTP host: the name or address of the FTP server."));
    if (!isHostName(settings.ftpHost()))
        return failOn(QStringLiteral("ftpHost"), tr("The FTP host \"%1\" is not a host name or an address.").arg(settings.ftpHost()));
    if (settings.ftpUser().isEmpty())
        return failOn(QStringLiteral("ftpUser"), tr("Give the FTP user name."));
    if (!ServerSettings::isSafeFtpFolder(settings.ftpFolder()))
        return failOn(QStringLiteral("ftpFolder"),
                      tr("The FTP folder may not contain \"..\" or \".\" as a folder name, nor backslashes."));

    // Port and password are left out: a password alone does not ask for the other three. With only
    // the host filled in, anySql is true and missing becomes "sqlDatabase".
    const bool anySql = !sql.host().isEmpty() || !sql.database().isEmpty() || !sql.user().isEmpty();
    if (anySql && (sql.host().isEmpty() || sql.database().isEmpty() || sql.user().isEmpty())) {
        const QString missing = sql.host().isEmpty() ? QStringLiteral("sqlHost")
            : sql.database().isEmpty()               ? QStringLiteral("sqlDatabase")
                                                     : QStringLiteral("sqlUser");
        return failOn(missing, tr("Give the database host, name and user, or leave all three empty."));
    }
    // An empty host at this point means that all three are empty, which is allowed.
    if (!sql.host().isEmpty() && !isHostName(sql.host()))
        return failOn(QStringLiteral("sqlHost"), tr("The database host \"%1\" is not a host name or an address.").arg(sql.host()));
    // A last test by the settings class itself; it names no field, so "url" stands for the whole
    // form.
    if (!settings.isValidConnexion())
        return failOn(QStringLiteral("url"), tr("The connection is not complete."));
    return QString();
}

void ConnexionEditDialog::accept()
{
    ServerSettings settings = fromFields();
    QString field;
    QString error = inputError(settings, &field);
    if (error.isEmpty() && !mWallet.save(settings))
        error = mWallet.errorString();
    if (!error.isEmpty()) {
        mError->setText(error);
        mError->show();
        if (QWidget* widget = findChild<QWidget*>(field))
            widget->setFocus();
        return;
    }
    // Reached only after the wallet has saved; a refused attempt leaves mSettings as it was, for
    // the next fromFields().
    mSettings = settings;
    DialogBase::accept();
}
