/*
 * Stores the address cheques are sent to and the name they are made out to, checks both, and
 * writes them into the module's PHP file. One helper judges either field, and its verdict serves
 * the settings as a whole as well as the markers under the form's fields, so the form and the
 * record apply the same rules. The form cleans what was typed before storing it, and its markers
 * clean it the same way before judging.
 */
#include "Cheque.h"

#include "DemoDatas.h"
#include "DemoPlaceholderMarker.h"
#include "PaymentModuleHelpers.h"
#include "PhpCodeHelpers.h"
#include "PlainTextEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextStream>
#include <QVBoxLayout>

const QString Cheque::ID_MODULE = QStringLiteral("check");

void ChequeSettings::sync()
{
    SContext::syncMember<QString>(context(), QStringLiteral("postal_address"), mPostalAddress);
    SContext::syncMember<QString>(context(), QStringLiteral("beneficiaire"), mBeneficiaire);
}

bool ChequeSettings::settingsAreCorrectlyFilled() const
{
    return problem().isEmpty();
}

QString ChequeSettings::problem() const
{
    const QString address = addressProblem();
    // One problem is told at a time: the payee's shows only once the address has none.
    return address.isEmpty() ? payeeProblem() : address;
}

namespace {

// Why `value` can't stand in the field labelled `field` (its form's text): the demo's made-up
// detail, or shorter than `minimum`, when `need` (%1: the field) says what it takes.
QString fieldProblem(const QString& value, const char* field, int minimum, const QString& need)
{
    // The label is looked up in the form's translation context, so the message names the field as
    // the form does. The texts passed as `field` must therefore stay identical to those the form
    // gives to tr().
    const QString label = QCoreApplication::translate("ChequeSettingsWidget", field);
    // Tested before the length, since a made-up detail can be long enough to pass that test.
    if (DemoDatas::isPlaceholder(value))
        return DemoPlaceholderMarker::message(label);
    // Outer blanks do not count: with a minimum of 3, "  Al  " measures 2 and is refused.
    return value.trimmed().size() < minimum ? need.arg(label) : QString();
}

} // namespace

QString ChequeSettings::addressProblem() const
{
    return fieldProblem(mPostalAddress, "Check address", 8, tr("\"%1\" needs the full address, at least 8 characters."));
}

QString ChequeSettings::payeeProblem() const
{
    return fieldProblem(mBeneficiaire, "Check ordre", 3,
                        tr("\"%1\" needs the name cheques are made out to, at least 3 characters."));
}

ChequeSettingsWidget::ChequeSettingsWidget(QWidget* parent)
    : ModuleSettingsWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("Check address"), this));
    mAddress = new PlainTextEdit(this);
    mAddress->setObjectName(QStringLiteral("edit_address"));
    mAddress->setMaximumHeight(100);
    layout->addWidget(mAddress);
    auto* addressMarker = new DemoPlaceholderMarker(mAddress, tr("Check address"));
    // A throwaway record runs the typed text through the record's own rule. The trimming must
    // match that of saveValues, or the marker could judge a text other than the one stored.
    addressMarker->setCheck([](const QString& text) {
        ChequeSettings typed;
        typed.setPostalAddress(text.trimmed());
        return typed.addressProblem();
    });
    layout->addWidget(addressMarker);
    layout->addWidget(new QLabel(tr("Check ordre"), this));
    auto* row = new QHBoxLayout;
    mPayee = new QLineEdit(this);
    mPayee->setObjectName(QStringLiteral("edit_beneficiaire"));
    row->addWidget(mPayee);
    row->addStretch();
    layout->addLayout(row);
    auto* payeeMarker = new DemoPlaceholderMarker(mPayee, tr("Check ordre"));
    payeeMarker->setCheck([](const QString& text) {
        ChequeSettings typed;
        // Same cleaning as saveValues gives the payee: inner runs of blanks shrink to one space
        // before the length is measured.
        typed.setBeneficiaire(text.simplified());
        return typed.payeeProblem();
    });
    layout->addWidget(payeeMarker);
    layout->addStretch();
}

void ChequeSettingsWidget::retrieveValues(ModuleSettings* settings)
{
    if (auto* cheque = dynamic_cast<ChequeSettings*>(settings)) {
        mAddress->setPlainText(cheque->postalAddress());
        mPayee->setText(cheque->beneficiaire());
    }
}

bool ChequeSettingsWidget::saveValues(ModuleSettings* settings)
{
    if (auto* cheque = dynamic_cast<ChequeSettings*>(settings)) {
        // The address is only trimmed, because simplified() would also turn its line breaks into
        // spaces; the payee is a single line and can take it.
        cheque->setPostalAddress(mAddress->toPlainText().trimmed());
        cheque->setBeneficiaire(mPayee->text().simplified());
    }
    // A field with a problem is stored all the same and does not hold up the save;
    // settingsAreCorrectlyFilled reports it afterwards.
    return true;
}

QString Cheque::label(TypeLabel kind) const
{
    // Any kind other than the description gets the module's name.
    if (kind == LABEL_DESCRIPTION)
        return QCoreApplication::translate("PaymentModule", "Description check");
    return QCoreApplication::translate("PaymentModule", "Check");
}

QString Cheque::iconFilePath() const
{
    return QStringLiteral(":/modules/payments/cheque.png");
}

QString Cheque::computePhpFile(const Document* doc, const Serializable* settings) const
{
    const auto* cheque = dynamic_cast<const ChequeSettings*>(settings);
    if (!cheque)
        return QString();
    // The callback reads the settings through a bare pointer, so they must outlive its run.
    return paymentPhpFile(*this, doc, [cheque](QTextStream* stream) {
        QMap<QString, QVariant> map;
        map.insert(QStringLiteral("check_postal_address"), cheque->postalAddress());
        map.insert(QStringLiteral("check_account_owner"), cheque->beneficiaire());
        PhpCodeHelpers::writePhpMap(stream, QStringLiteral("INFOS"), map);
    });
}

ModuleSettings* Cheque::newInstanceOfModuleSettings() const
{
    return new ChequeSettings();
}

ModuleSettingsWidget* Cheque::newInstanceOfModuleSettingsWidget(QWidget* parent) const
{
    return new ChequeSettingsWidget(parent);
}

bool Cheque::createDemoPaymentCheck(const LocalSqlDatabase* db, long long idLang)
{
    return createPaymentRow(db, ID_MODULE, idLang, [](ModuleSettings* settings) {
        auto* cheque = dynamic_cast<ChequeSettings*>(settings);
        // False tells createPaymentRow that the settings were not of the cheque type and nothing
        // was filled in.
        if (!cheque)
            return false;
        // These details come from DemoDatas, the same class that fieldProblem asks whether a text
        // is a placeholder.
        cheque->setBeneficiaire(DemoDatas::fullName());
        cheque->setPostalAddress(DemoDatas::address1());
        return true;
    });
}
