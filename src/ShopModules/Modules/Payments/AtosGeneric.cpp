/*
 * Holds the table of banks, the credentials of one shop, the form that edits them and the module
 * that writes them out as PHP. The bank identifier ties these together: the form's combo box
 * carries it as item data, the credentials store it, and the table turns it back into a logo for
 * the preview and for the PHP file. The server folder is stored nearly as typed and cleaned by one
 * shared function, both when its length is checked and when it is written. The bank table is
 * static and fills itself at the first lookup.
 */
#include "AtosGeneric.h"

#include "ApplicationUtils.h"
#include "LineEdit.h"
#include "MessageBoxDravo.h"
#include "PaymentModuleHelpers.h"
#include "PhpCodeHelpers.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QTextStream>
#include <QVBoxLayout>

QMap<AtosBankDefinition::BankIdentifier, AtosBankDefinition> AtosBankDefinition::mDefinitions;

// The final "/" is needed: the logo's file name is appended directly, here for the PHP constant
// and in changeBankLogo for the preview.
const QString AtosGeneric::SUB_FOLDER_LOGO_BANK = QStringLiteral("third_party/img/payment_icons/atos_generic/banks/");

AtosBankDefinition::AtosBankDefinition(BankIdentifier identifier, const QString& name, const QString& solutionName,
                                       const QString& logo)
    : mIdentifier(identifier)
    , mName(name)
    , mSolutionName(solutionName)
    , mLogo(logo)
{
}

void AtosBankDefinition::init()
{
    // A filled table is left alone, so get and list can call this each time at little cost.
    if (!mDefinitions.isEmpty())
        return;
    // The numbers are what saved settings keep as their bank, so an existing one must stay with
    // its bank: swapping 6 and 7 would turn stored HSBC shops into LCL ones. A new bank needs a
    // number of its own, as a repeated one would replace the earlier entry in the map.
    const QList<AtosBankDefinition> banks{
        {1, QStringLiteral("Banque postale"), QStringLiteral("Scellius Net"), QStringLiteral("banque_postale.jpg")},
        {2, QStringLiteral("BNP Paribas"), QStringLiteral("Merc@net"), QStringLiteral("bnp_paribas.jpg")},
        {3, QStringLiteral("Crédit Agricole"), QStringLiteral("e-Transactions"), QStringLiteral("credit_agricole.jpg")},
        {4, QStringLiteral("Credit Mutuel"), QStringLiteral("Citélis"), QStringLiteral("credit_mutuel.png")},
        {5, QStringLiteral("Crédit du nord"), QStringLiteral("WebAffaires,"), QStringLiteral("credit_du_nord.png")},
        {6, QStringLiteral("HSBC"), QStringLiteral("Elys Net Paiement"), QStringLiteral("hsbc.jpg")},
        {7, QStringLiteral("LCL"), QStringLiteral("Sherlock’s"), QStringLiteral("lcl.png")},
        {8, QStringLiteral("Société Générale"), QStringLiteral("Sogenactif"), QStringLiteral("socgen.jpg")},
    };
    for (const AtosBankDefinition& bank : banks)
        mDefinitions.insert(bank.identifier(), bank);
}

AtosBankDefinition AtosBankDefinition::get(BankIdentifier identifier)
{
    init();
    // value() adds no entry for an unknown identifier. With operator[], asking for -1 would leave
    // a blank bank in the table, and list() would then offer it in the combo box.
    return mDefinitions.value(identifier);
}

QList<AtosBankDefinition> AtosBankDefinition::list()
{
    init();
    return mDefinitions.values();
}

AtosGenericCredentialsSettings::AtosGenericCredentialsSettings()
    : Serializable(false)
{
}

void AtosGenericCredentialsSettings::sync()
{
    // These keys name the stored values; renaming one would cut existing settings off from what
    // they hold under the old name.
    SContext::syncMember<int>(context(), QStringLiteral("bank_identifier"), mBankIdentifier);
    SContext::syncMember<QString>(context(), QStringLiteral("merchant_id"), mMerchantId);
    SContext::syncMember<QString>(context(), QStringLiteral("server_folder_config"), mServerFolderConfig);
    SContext::syncMember<QString>(context(), QStringLiteral("merchant_template"), mMerchantTemplate);
}

bool AtosGenericCredentialsSettings::settingsAreCorrectlyFilled() const
{
    // -1 is both the default of a new record and the data of the "Choose your bank" entry, so
    // either way it means that no bank was picked.
    return mBankIdentifier != -1 && !mServerFolderConfig.isEmpty() && !mMerchantId.isEmpty();
}

QString AtosGenericCredentialsSettings::serverFolderForServer(const QString& folder)
{
    // cleanPath drops doubled and final slashes and resolves "." and "..": "/home/shop//bank/"
    // becomes "/home/shop/bank", and the "/" is then put back. The root "/" keeps its slash
    // through the cleaning, hence the endsWith test, which stops it from becoming "//".
    QString cleaned = QDir::cleanPath(folder);
    if (!cleaned.isEmpty() && !cleaned.endsWith(QLatin1Char('/')))
        cleaned += QLatin1Char('/');
    return cleaned;
}

void AtosGenericSettings::sync()
{
    SContext::syncMember(context(), QStringLiteral("credentials"), mCredentials);
}

AtosGenericCredentialsWidget::AtosGenericCredentialsWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* warning = new QLabel(tr("Warning no technical support for Atos v1 module"), this);
    warning->setMargin(10);
    warning->setWordWrap(true);
    layout->addWidget(warning);
    layout->addWidget(new QLabel(tr("bank identifier"), this));
    mBank = new QComboBox(this);
    mBank->setObjectName(QStringLiteral("cb_bank"));
    mBank->addItem(tr("Choose your bank"), -1);
    for (const AtosBankDefinition& bank : AtosBankDefinition::list())
        mBank->addItem(bank.name(), bank.identifier());
    // activated fires on the user's choice but not on setCurrentIndex, which is why retrieveValues
    // has to refresh the logo itself.
    connect(mBank, QOverload<int>::of(&QComboBox::activated), this, &AtosGenericCredentialsWidget::onBankChange);
    layout->addWidget(mBank);
    auto* logoRow = new QHBoxLayout;
    mLogo = new QLabel(this);
    mLogo->setObjectName(QStringLiteral("label_logo"));
    // changeBankLogo reads this height back to scale the picture, so changing it here resizes the
    // logos too.
    mLogo->setFixedHeight(60);
    logoRow->addStretch();
    logoRow->addWidget(mLogo);
    logoRow->addStretch();
    layout->addLayout(logoRow);
    layout->addSpacing(10);
    layout->addWidget(new QLabel(tr("AtosGeneric merchant id"), this));
    mMerchantId = new LineEdit(this);
    mMerchantId->setObjectName(QStringLiteral("edit_merchant_id"));
    mMerchantId->setMaxLength(30);
    layout->addWidget(mMerchantId);
    layout->addSpacing(10);
    layout->addWidget(new QLabel(tr("Server folder config"), this));
    mServerFolder = new LineEdit(this);
    mServerFolder->setObjectName(QStringLiteral("edit_server_folder"));
    mServerFolder->setPlaceholderText(QStringLiteral("/home/mydomain/config_bank/"));
    // Longer than the 76 characters saveValues accepts, since that limit applies to the cleaned
    // path: a text with doubled slashes may exceed 76 as typed and still fit.
    mServerFolder->setMaxLength(100);
    layout->addWidget(mServerFolder);
    layout->addSpacing(20);
    layout->addWidget(new QLabel(tr("Customized Merchant payment template"), this));
    mTemplate = new LineEdit(this);
    mTemplate->setObjectName(QStringLiteral("edit_template"));
    layout->addWidget(mTemplate);
    layout->addStretch();
}

void AtosGenericCredentialsWidget::onBankChange()
{
    changeBankLogo(mBank->currentData().toInt());
}

void AtosGenericCredentialsWidget::changeBankLogo(AtosBankDefinition::BankIdentifier identifier)
{
    const AtosBankDefinition bank = AtosBankDefinition::get(identifier);
    // An identifier without a bank, such as -1, yields an empty logo name; the label is then
    // cleared so that the previous bank's picture does not stay.
    if (bank.logo().isEmpty()) {
        mLogo->setPixmap(QPixmap());
        return;
    }
    const QPixmap logo(ApplicationUtils::pathDatas() + QStringLiteral("webapp/app_folder/WebCommon/")
                       + AtosGeneric::SUB_FOLDER_LOGO_BANK + bank.logo());
    // The huge width never binds, so the label's height alone sets the scale: a 200 by 100 picture
    // becomes 120 by 60. A picture that could not be loaded is null and skips the scaling, leaving
    // the label empty.
    mLogo->setPixmap(logo.isNull() ? QPixmap()
                                   : logo.scaled(10000000, mLogo->height(), Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation));
}

void AtosGenericCredentialsWidget::retrieveValues(AtosGenericCredentialsSettings* credentials)
{
    // The search is by item data, not by position. An identifier that no entry carries gives -1,
    // and the combo box then keeps its current entry.
    const int index = mBank->findData(credentials->bankIdentifier());
    if (index >= 0)
        mBank->setCurrentIndex(index);
    changeBankLogo(credentials->bankIdentifier());
    mMerchantId->setText(credentials->merchantId());
    mServerFolder->setText(credentials->serverFolderConfig());
    mTemplate->setText(credentials->merchantTemplate());
}

bool AtosGenericCredentialsWidget::saveValues(AtosGenericCredentialsSettings* credentials)
{
    // The final "/" counts towards the limit: a clean path of 75 characters typed without it
    // measures 76 and passes, one of 76 measures 77 and is refused.
    const QString folder = mServerFolder->text().simplified();
    // The limit holds for what the server is given: the cleaned path with its final "/".
    if (AtosGenericCredentialsSettings::serverFolderForServer(folder).size()
        > AtosGenericCredentialsSettings::MAX_SERVER_FOLDER_LENGTH) {
        MessageBoxDravo::warning(this, QString(), tr("Due to ATOS limitation, path cant exced 76 characters !"));
        mServerFolder->setFocus();
        return false;
    }
    // Nothing is written before this point, so a refused folder leaves the other credentials
    // unchanged as well. The folder goes in uncleaned, so the form shows it again as the merchant
    // typed it, apart from its blanks.
    credentials->setBankIdentifier(mBank->currentData().toInt());
    credentials->setMerchantId(mMerchantId->text().simplified());
    credentials->setServerFolderConfig(folder);
    credentials->setMerchantTemplate(mTemplate->text().simplified());
    return true;
}

AtosGenericSettingsWidget::AtosGenericSettingsWidget(QWidget* parent)
    : ModuleSettingsWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mCredentials = new AtosGenericCredentialsWidget(this);
    layout->addWidget(mCredentials);
    layout->addStretch();
}

void AtosGenericSettingsWidget::retrieveValues(ModuleSettings* settings)
{
    if (auto* atos = dynamic_cast<AtosGenericSettings*>(settings))
        mCredentials->retrieveValues(&atos->credentials());
}

bool AtosGenericSettingsWidget::saveValues(ModuleSettings* settings)
{
    auto* atos = dynamic_cast<AtosGenericSettings*>(settings);
    // Settings of another module's type give false, as a refused folder does; the test on atos
    // must come first because it guards the access to the credentials.
    return atos && mCredentials->saveValues(&atos->credentials());
}

QString AtosGeneric::label(TypeLabel kind) const
{
    return paymentModuleLabel(kind, QCoreApplication::translate("PaymentModule", "Name AtosGeneric"),
                              QCoreApplication::translate("PaymentModule", "Description AtosGeneric"),
                              QStringLiteral("AtosGeneric"));
}

QString AtosGeneric::iconFilePath() const
{
    return QStringLiteral(":/modules/payments/atos_generic.png");
}

QString AtosGeneric::computePhpFile(const Document* doc, const Serializable* settings) const
{
    // Settings of another type produce an empty text instead of a file.
    const auto* atos = dynamic_cast<const AtosGenericSettings*>(settings);
    if (!atos)
        return QString();
    // The callback holds the bare settings pointer, so it must run while the settings still exist.
    return paymentPhpFile(*this, doc, [this, atos](QTextStream* stream) {
        const QString mode = QStringLiteral("live");
        const AtosBankDefinition bank = AtosBankDefinition::get(atos->credentials().bankIdentifier());
        // For bank 7 the constant is "third_party/img/payment_icons/atos_generic/banks/lcl.png".
        // With no bank chosen the logo name is empty and the folder alone is written.
        PhpCodeHelpers::writeConstant(stream, QStringLiteral("logo"), SUB_FOLDER_LOGO_BANK + bank.logo(), QString());
        writePhpCredential(stream, QStringLiteral("CREDENTIALS"), mode, &atos->credentials());
    });
}

void AtosGeneric::writePhpCredential(QTextStream* stream, const QString& mapName, const QString& mode,
                                     const AtosGenericCredentialsSettings* credentials) const
{
    // QMap sorts by key, so the entries are held in alphabetical order whatever the order of the
    // inserts.
    QMap<QString, QVariant> map;
    map.insert(QStringLiteral("mode"), mode);
    map.insert(QStringLiteral("merchant_id"), credentials->merchantId());
    map.insert(QStringLiteral("merchant_template"), credentials->merchantTemplate());
    // The stored folder may lack its final "/" or hold doubled ones, so it is cleaned here, by the
    // same function that saveValues measured it with.
    map.insert(QStringLiteral("server_folder_config"),
               AtosGenericCredentialsSettings::serverFolderForServer(credentials->serverFolderConfig()));
    PhpCodeHelpers::writePhpMap(stream, mapName, map);
}

ModuleSettingsWidget* AtosGeneric::newInstanceOfModuleSettingsWidget(QWidget* parent) const
{
    return new AtosGenericSettingsWidget(parent);
}
