/*
 * Collects what the shop still lacks before a synchronisation, each piece of advice tied to the
 * widget where it can be dealt with. checkup() reads the database and builds the list;
 * checkValidity() shows its first entry in a help bubble and returns whether the synchronisation
 * may go on; FinalShopCheckupDialog lists a set it is given. The dashboard is reached by method
 * name through Qt's meta-object system, so this code doesn't depend on its class, but renaming its
 * tile methods would go unnoticed by the compiler.
 */
#include "FinalShopCheckup.h"

#include "ColorUtils.h"
#include "Document.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentModuleGlobalSerializableWrapper.h"
#include "DocumentModuleProcessor.h"
#include "GenCodeManager.h"
#include "HelpSlide.h"
#include "HelpSlideShow.h"
#include "LogUtils.h"
#include "ModuleGlobalSerializable.h"
#include "ModuleGlobalSerializableSettings.h"
#include "ModulePayment.h"
#include "ModuleShopManager.h"
#include "SystemTables.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The dashboard: `widget` when it offers the tiles, otherwise the first of its children that
// does (the main window holds the dashboard); `widget` itself when none does.
QWidget* dashboardIn(QWidget* widget)
{
    // buttonGeneral() alone marks a dashboard. buttonPayments() isn't looked for here; where it is
    // absent, dashboardButton() falls back to the dashboard. The signature must be written in Qt's
    // normalised form, without spaces, and the index is -1 when there is no such method.
    const auto offersTiles = [](const QWidget* candidate) {
        return candidate->metaObject()->indexOfMethod("buttonGeneral()") >= 0;
    };
    if (!widget || offersTiles(widget))
        return widget;
    // findChildren() goes through the whole tree below the widget, not just its direct children.
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (offersTiles(child))
            return child;
    }
    return widget;
}

// The dashboard's tile returned by its invokable `function`; the widget itself when it has none.
QWidget* dashboardButton(QWidget* dashboard, const char* function)
{
    QWidget* button = nullptr;
    // A direct call is required, since a queued one can't give back a value. The method must be
    // declared as returning QWidget*, the type named here. A method that can't be invoked and one
    // that returns null both end in the fallback below.
    if (dashboard && QMetaObject::invokeMethod(dashboard, function, Qt::DirectConnection, Q_RETURN_ARG(QWidget*, button))
        && button)
        return button;
    return dashboard;
}

} // namespace

QString FinalShopCheckupHelper::messageContactEmail()
{
    return tr("Checkup:Shop email have to be filled in order to receive email");
}

QString FinalShopCheckupHelper::messagePayments()
{
    return tr("Checkup:No payments defined !");
}

QString FinalShopCheckupHelper::messageSmtpPassword()
{
    return tr("The password of the shop's SMTP server was saved by another user or on another computer: type it again "
              "in the e-mail settings on this computer. Until then the shop's server keeps its e-mail settings as they are.");
}

QStringList FinalShopCheckupHelper::unsealedModuleSecrets(const LocalSqlDatabase* database)
{
    QStringList messages;
    QList<Document> rows;
    if (!GenCodeManager(database).getAllDocumentsGenCodes(rows, -1, false))
        return messages;
    for (Document& row : rows) {
        DocumentModuleProcessor processor;
        // A record whose module can't be set up from its key file and its data is passed over
        // without advice. The processor is created anew for each row, so nothing of one module
        // carries over to the next.
        if (!processor.initializeModule(row.valueString(TableGeneratedCode::F_KEYFILE)) || !processor.initializeModuleFromDoc(&row))
            continue;
        const QString message = processor.unsealedSecretsMessage(&row);
        if (!message.isEmpty())
            messages << message;
    }
    return messages;
}

QList<ShopCheckupMessage> FinalShopCheckupHelper::checkup(const LocalSqlDatabase* database, QWidget* widget)
{
    // `widget` may be null: the advice is then still built, with a null button.
    QWidget* dashboard = dashboardIn(widget);
    DocumentGlobalShopParameters parameters(nullptr, -1);
    parameters.load(database);
    const QString email = parameters.contactEmail();

    QList<Document> payments;
    // A failed read is logged and the check-up goes on; if the list is still empty, it yields the
    // "no payments" advice below.
    if (!ModulePayment::retrievePaymentSystems(database, payments))
        LOG_STREAM(4) << "payment methods can't be read";

    // Blocking advice is appended before the advice that doesn't block. checkValidity() shows the
    // first entry only, so this order keeps a bubble about a sealed secret from hiding a reason
    // that really stops the synchronisation.
    QList<ShopCheckupMessage> messages;
    // simplified() strips the white space, so an address made only of spaces counts as missing.
    if (email.simplified().isEmpty()) {
        ShopCheckupMessage message;
        message.setMessage(messageContactEmail());
        message.setWidgetButton(dashboardButton(dashboard, "buttonGeneral"));
        messages << message;
    }
    if (!parameters.hasFiscalCountry()) {
        ShopCheckupMessage message;
        message.setMessage(DocumentGlobalShopParameters::messageFiscalCountryUnknown());
        message.setWidgetButton(dashboardButton(dashboard, "buttonGeneral"));
        messages << message;
    }
    if (payments.isEmpty()) {
        ShopCheckupMessage message;
        message.setMessage(messagePayments());
        message.setWidgetButton(dashboardButton(dashboard, "buttonPayments"));
        messages << message;
    }
    for (const QString& text : unsealedModuleSecrets(database)) {
        ShopCheckupMessage message;
        message.setMessage(text);
        message.setWidgetButton(dashboardButton(dashboard, "buttonPayments"));
        // A message blocks by default, as the three kinds above do, so this has to be cleared
        // explicitly here and for the SMTP password.
        message.setBlocking(false);
        messages << message;
    }
    // A check-up writes nothing: the wrapper would create a missing global record.
    QList<Document> globalRows;
    // A failed lookup and an empty result are treated alike: there is no global record, hence no
    // SMTP password to check.
    const bool hasGlobal = ModuleShopManager().getDocGenCodeByKeyModule(database, ModuleShopManager::TYPE_MODULE_SINGLE_PARAMETERS,
                                                                        ModuleGlobalSerializable::ID_MODULE_GLOBAL_SERIALIZABLE, globalRows)
        && !globalRows.isEmpty();
    // The wrapper gets a null database when there is no record, so it has nowhere to create one.
    // The condition below tests hasGlobal before it uses the settings.
    DocumentModuleGlobalSerializableWrapper global(hasGlobal ? database : nullptr);
    if (hasGlobal && global.settings() && !global.settings()->emailSettings().smtpSettings().passwordOpensHere()) {
        ShopCheckupMessage message;
        message.setMessage(messageSmtpPassword());
        message.setWidgetButton(dashboardButton(dashboard, "buttonGeneral"));
        message.setBlocking(false);
        messages << message;
    }
    return messages;
}

bool FinalShopCheckupHelper::checkValidity(const LocalSqlDatabase* database, QWidget* widget)
{
    QWidget* dashboard = dashboardIn(widget);
    // checkup() looks for the dashboard again, starting from this one, and ends up with the same
    // widget.
    const QList<ShopCheckupMessage> messages = checkup(database, dashboard);
    if (messages.isEmpty())
        return true;
    // The result depends on the whole list and not on the entry shown. A sealed module secret
    // alone gives a bubble and true; with the contact e-mail missing as well, the bubble is about
    // the e-mail and the result is false.
    const bool blocked = std::any_of(messages.begin(), messages.end(),
                                     [](const ShopCheckupMessage& message) { return message.blocking(); });
    const ShopCheckupMessage& first = messages.first();
    // The slide show is laid over the dashboard's parent. A dashboard without a parent is itself a
    // top-level widget, and window() then returns the dashboard.
    QWidget* window = dashboard ? dashboard->parentWidget() : nullptr;
    if (!window && dashboard)
        window = dashboard->window();
    // Reached only with a null dashboard. The advice goes to the log, and the result is the same
    // as with a bubble.
    if (!window) {
        LOG_STREAM(4) << "no window for the check-up's advice: " << first.message();
        return !blocked;
    }
    auto* show = new HelpSlideShow(window, QString());
    show->setEnabledCloseOnClick(true);
    HelpSlide slide(QString(), first.widgetButton());
    slide.setHtml(first.message());
    show->add(slide);
    show->start();
    return !blocked;
}

FinalShopCheckupDialog::FinalShopCheckupDialog(QWidget* parent, QList<ShopCheckupMessage> const& messages)
    : Dialog(parent), mMessages(messages), mText(new QTextEdit(this))
{
    resize(400, 300);
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    auto* label = new QLabel(tr("Your shop not ready to synchronize\nPlease read following advices"), this);
    label->setWordWrap(true);
    label->setMargin(10);
    layout->addWidget(label);
    mText->setReadOnly(true);
    layout->addWidget(mText);
    // Close has the reject role, so pressing it makes the box emit rejected().
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(buttons);
    setMinimumSize(500, 300);
    enableAutoSaveGeometry(QString());
    connectDialogBox_OkCancel(buttons);

    // Advice of type 2 (a warning), each in its own paragraph.
    for (const ShopCheckupMessage& message : mMessages) {
        // Both colours change the current character format, which append() uses for the new
        // paragraph, so they have to be set before it.
        mText->setTextColor(ColorUtils::bootstrapColorText(2));
        mText->setTextBackgroundColor(ColorUtils::bootstrapColorBackground(2));
        mText->append(message.message());
    }
}
