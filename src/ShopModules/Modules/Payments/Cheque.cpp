#include "Cheque.h"

#include "DemoDatas.h"
#include "DemoPlaceholderMarker.h"
#include "PaymentModuleHelpers.h"
#include "PhpCodeHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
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
    return mPostalAddress.trimmed().size() >= 8 && mBeneficiaire.trimmed().size() >= 3
           && !DemoDatas::isPlaceholder(mPostalAddress) && !DemoDatas::isPlaceholder(mBeneficiaire);
}

ChequeSettingsWidget::ChequeSettingsWidget(QWidget* parent)
    : ModuleSettingsWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("Check address"), this));
    mAddress = new QPlainTextEdit(this);
    mAddress->setObjectName(QStringLiteral("edit_address"));
    mAddress->setMaximumHeight(100);
    layout->addWidget(mAddress);
    layout->addWidget(new DemoPlaceholderMarker(mAddress, tr("Check address")));
    layout->addWidget(new QLabel(tr("Check ordre"), this));
    auto* row = new QHBoxLayout;
    mPayee = new QLineEdit(this);
    mPayee->setObjectName(QStringLiteral("edit_beneficiaire"));
    row->addWidget(mPayee);
    row->addStretch();
    layout->addLayout(row);
    layout->addWidget(new DemoPlaceholderMarker(mPayee, tr("Check ordre")));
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
        cheque->setPostalAddress(mAddress->toPlainText().trimmed());
        cheque->setBeneficiaire(mPayee->text().simplified());
    }
    return true;
}

QString Cheque::label(TypeLabel kind) const
{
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
        if (!cheque)
            return false;
        cheque->setBeneficiaire(DemoDatas::fullName());
        cheque->setPostalAddress(DemoDatas::address1());
        return true;
    });
}
