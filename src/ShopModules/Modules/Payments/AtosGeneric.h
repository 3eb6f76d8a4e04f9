#pragma once
// Payment by card through the Atos gateway of one of the banks of AtosBankDefinition's table:
// one set of credentials, always live.

#include "ModulePayment.h"
#include "ModuleSettings.h"
#include "ModuleSettingsWidget.h"

#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTextStream;

class AtosBankDefinition
{
public:
    typedef int BankIdentifier;

    AtosBankDefinition() = default;
    AtosBankDefinition(BankIdentifier identifier, const QString& name, const QString& solutionName,
                       const QString& logo);

    BankIdentifier identifier() const { return mIdentifier; }
    QString name() const { return mName; }
    QString getSolutionName() const { return mSolutionName; }
    QString logo() const { return mLogo; }

    // Fills the table once.
    static void init();
    // The bank with that identifier; a default definition (-1, empty texts) when none.
    static AtosBankDefinition get(BankIdentifier identifier);
    // Every bank, in ascending order of identifier.
    static QList<AtosBankDefinition> list();

    static QMap<BankIdentifier, AtosBankDefinition> mDefinitions;

private:
    BankIdentifier mIdentifier = -1;
    QString mName;
    QString mSolutionName;
    QString mLogo;
};

class AtosGenericCredentialsSettings : public Serializable
{
public:
    // The bank's files allow no longer folder path.
    static const int MAX_SERVER_FOLDER_LENGTH = 76;

    AtosGenericCredentialsSettings();
    void sync() override;
    // A bank chosen, a merchant id and a server folder; the template is optional.
    bool settingsAreCorrectlyFilled() const;

    AtosBankDefinition::BankIdentifier bankIdentifier() const { return mBankIdentifier; }
    void setBankIdentifier(AtosBankDefinition::BankIdentifier identifier) { mBankIdentifier = identifier; }
    QString merchantId() const { return mMerchantId; }
    void setMerchantId(const QString& id) { mMerchantId = id; }
    QString serverFolderConfig() const { return mServerFolderConfig; }
    void setServerFolderConfig(const QString& folder) { mServerFolderConfig = folder; }
    QString merchantTemplate() const { return mMerchantTemplate; }
    void setMerchantTemplate(const QString& name) { mMerchantTemplate = name; }

    // The folder as the server gets it: cleaned as a path, with one trailing "/" (empty stays
    // empty).
    static QString serverFolderForServer(const QString& folder);

private:
    AtosBankDefinition::BankIdentifier mBankIdentifier = -1;
    QString mMerchantId;
    QString mServerFolderConfig;
    QString mMerchantTemplate;
};

class AtosGenericSettings : public ModuleSettings
{
public:
    void sync() override;
    bool settingsAreCorrectlyFilled() const override { return mCredentials.settingsAreCorrectlyFilled(); }

    AtosGenericCredentialsSettings& credentials() { return mCredentials; }
    const AtosGenericCredentialsSettings& credentials() const { return mCredentials; }

private:
    AtosGenericCredentialsSettings mCredentials;
};

class AtosGenericCredentialsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AtosGenericCredentialsWidget(QWidget* parent);

    void retrieveValues(AtosGenericCredentialsSettings* credentials);
    // Refuses, with a message and nothing written, a folder that would reach the server
    // longer than the bank allows.
    bool saveValues(AtosGenericCredentialsSettings* credentials);
    void changeBankLogo(AtosBankDefinition::BankIdentifier identifier);

public slots:
    void onBankChange();

private:
    QComboBox* mBank;
    QLabel* mLogo;
    QLineEdit* mMerchantId;
    QLineEdit* mServerFolder;
    QLineEdit* mTemplate;
};

class AtosGenericSettingsWidget : public ModuleSettingsWidget
{
    Q_OBJECT
public:
    explicit AtosGenericSettingsWidget(QWidget* parent);

    void retrieveValues(ModuleSettings* settings) override;
    bool saveValues(ModuleSettings* settings) override;
    QSize dialogFixedSize() const override { return QSize(500, 600); }

private:
    AtosGenericCredentialsWidget* mCredentials;
};

class AtosGeneric : public ModulePayment
{
public:
    // The bank logos, relative to the shop's common web folder.
    static const QString SUB_FOLDER_LOGO_BANK; // "third_party/img/payment_icons/atos_generic/banks/"

    QString idModule() const override { return QStringLiteral("atos_generic"); }
    QString label(TypeLabel kind) const override;
    QString iconFilePath() const override;
    QString computePhpFile(const Document* doc, const Serializable* settings) const override;
    ModuleSettings* newInstanceOfModuleSettings() const override { return new AtosGenericSettings(); }
    ModuleSettingsWidget* newInstanceOfModuleSettingsWidget(QWidget* parent) const override;

    void writePhpCredential(QTextStream* stream, const QString& mapName, const QString& mode,
                            const AtosGenericCredentialsSettings* credentials) const;
};
