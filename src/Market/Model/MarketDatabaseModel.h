#pragma once
#include "DocumentID.h"
#include "NetSqlDatabase.h"

// The shop's database model: every table, relation and document type of a shop project, and
// the hooks the framework runs while it opens, creates and updates a project.
class MarketDatabaseModel : public NetSqlDatabase
{
    Q_OBJECT
public:
    // Document types of the shop's records (there is no type 105; categories use the
    // framework's type 4).
    static constexpr DocumentID::TypeDocument DOCUMENT_PRODUCT = 101;
    static constexpr DocumentID::TypeDocument DOCUMENT_PROD_ATTRIBUTE_GROUP = 102;
    static constexpr DocumentID::TypeDocument DOCUMENT_PROD_ATTRIBUTE = 103;
    static constexpr DocumentID::TypeDocument DOCUMENT_PROD_DECLINAISON = 104;
    static constexpr DocumentID::TypeDocument DOCUMENT_CARACTERISTIC = 106;
    static constexpr DocumentID::TypeDocument DOCUMENT_CARACTERISTIC_VALUE = 107;
    static constexpr DocumentID::TypeDocument DOCUMENT_PRODUCT_CARACTERISTIC = 108;
    static constexpr DocumentID::TypeDocument DOCUMENT_CUSTOMER_ACCOUNT = 109;
    static constexpr DocumentID::TypeDocument DOCUMENT_CUSTOMER_ADDRESS = 110;
    static constexpr DocumentID::TypeDocument DOCUMENT_ORDER = 111;
    static constexpr DocumentID::TypeDocument DOCUMENT_ORDER_ADDRESS = 112;
    static constexpr DocumentID::TypeDocument DOCUMENT_ORDER_CART_ROW = 113;
    static constexpr DocumentID::TypeDocument DOCUMENT_GLOBAL_SHOP_PARAMETERS = 114;

    explicit MarketDatabaseModel(QObject* parent = nullptr);
    ~MarketDatabaseModel() override;

    // The root category's unid in every shop.
    static const QString UNID_ROOT_CATEGORY; // "00000000-0000-4000-8000-000000000002"

    // A new project gets the language "fr-fr" when it has none and a root category when it
    // has none, with their fixed unids. False when the languages or the root category cannot be read or written.
    bool initializeBasicDatas(const LocalSqlDatabase* db) override;
    // `creating` is true only for a project being created (empty or copied folder).
    void onDatasReady(const LocalSqlDatabase* db, bool creating,
                      NetSqlProjectManager::TypeProjectInitialisation type) override;
    // The check-up before a synchronisation (FinalShopCheckupHelper): false, with one help
    // bubble on the dashboard `parent`, while the shop has no contact e-mail or no payment method.
    bool checkValidityProjectToSynchronize(QWidget* parent) const override;
    // Asks the server to clear its template, resource and image caches.
    void triggerUpdatePack(const LocalSqlDatabase* db, const QStringList& packs) const override;
    // The server's "mail" entry: how it sends the shop's e-mails (SendEmailSettings, from the
    // shop's contact address under its official name); none while the contact address is not
    // an e-mail address. False while the SMTP password doesn't open on this computer.
    bool serverConfigEntries(const LocalSqlDatabase* db, QJsonObject& entries, QString* why) const override;
    bool initializeDocuments() override;
    // Declares the shop's server files and packs for a generation (see PackagesInfos): the
    // entry files, then PackagesInfos' files and packs "langs" to "loader", then the
    // "frontend" packs. False, declaring nothing, when the context is not valid.
    bool initializeVersionInfos(const InstallContextForGeneratedFile* context) const override;
    // The framework's, the root category, the shop's settings row and the modules' global
    // settings row.
    QList<FixedUnidRow> fixedUnidRows() const override;

    // Registers the framework's system document types, then the shop's.
    void prepareDocumentRefs();

    // The shop's synchronisation settings; called before the application object exists.
    static void initSettingsNexaDBForShop();
    // The wording of the framework's server dialogs; called once the translations are loaded.
    static void initCustomTranslationNexaDBForShop();
};
