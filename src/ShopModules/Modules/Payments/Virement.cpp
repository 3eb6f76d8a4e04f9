/*
 * Keeps a merchant's bank transfer details, lets them be edited in a form and writes them out as
 * PHP data for the shop. The form is filled from a settings record by retrieveValues();
 * saveValues() builds a second record from the typed text and passes it on to the real one only if
 * problem() has nothing to report. The identifier type decides both which fields are checked and
 * which page of the form is shown. A demo payment starts with its toFillIn mark set, and problem()
 * rejects the record for as long as that mark stays.
 */
#include "Virement.h"

#include "BankAccountCodes.h"
#include "DemoDatas.h"
#include "DemoPlaceholderMarker.h"
#include "MessageBoxDravo.h"
#include "PaymentModuleHelpers.h"
#include "PhpCodeHelpers.h"
#include "PlainTextEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTextStream>
#include <QVBoxLayout>

const QString Virement::ID_MODULE = QStringLiteral("wire");

void VirementSettings::sync()
{
    // The strings are the names of the members in the stored record: after renaming one, values
    // stored under the old name would no longer be found.
    SContext::syncMember<QString>(context(), QStringLiteral("account_owner"), mAccountOwner);
    SContext::syncMember<int>(context(), QStringLiteral("type_bank_identifier"), mTypeBankIdentifier);
    SContext::syncMember<QString>(context(), QStringLiteral("iban_code"), mIbanCode);
    SContext::syncMember<QString>(context(), QStringLiteral("swift_code"), mSwiftCode);
    SContext::syncMember<QString>(context(), QStringLiteral("bank_global_identifier"), mBankGlobalIdentifier);
    SContext::syncMember<QString>(context(), QStringLiteral("bank_address"), mBankAddress);
    SContext::syncMember<bool>(context(), QStringLiteral("to_fill_in"), mToFillIn);
}

// Gives the first problem only, so the order of the tests is the order in which the merchant is
// asked to correct things: demo details, then the owner, then the fields of the chosen identifier
// type. The bank address is compared with the demo text but has no test of its own for being
// empty.
QString VirementSettings::problem() const
{
    if (mToFillIn || DemoDatas::isPlaceholder(mAccountOwner) || DemoDatas::isPlaceholder(mBankAddress))
        return tr("The bank details are those of the demo shop: replace them with your own.");
    // simplified() makes an owner typed as blanks only count as empty.
    if (mAccountOwner.simplified().isEmpty())
        return tr("Enter the owner of the account.");
    if (mTypeBankIdentifier == TYPE_IBAN) {
        const QString iban = BankAccountCodes::ibanProblem(mIbanCode);
        // The BIC is looked at only once the IBAN has no problem, so with both wrong the merchant
        // reads about the IBAN first. The classic identifier is not checked for this type.
        return iban.isEmpty() ? BankAccountCodes::bicProblem(mSwiftCode) : iban;
    }
    if (mTypeBankIdentifier == TYPE_CLASSIC && mBankGlobalIdentifier.simplified().isEmpty())
        return tr("Enter the identifier of the account.");
    return QString();
}

bool VirementSettings::settingsAreCorrectlyFilled() const
{
    return problem().isEmpty();
}

VirementSettingsWidget::VirementSettingsWidget(QWidget* parent)
    : ModuleSettingsWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("Owner account"), this));
    mOwner = new QLineEdit(this);
    mOwner->setObjectName(QStringLiteral("edit_owner_account"));
    layout->addWidget(mOwner);
    // The marker is made without a parent; adding it to the layout makes this widget its owner.
    // The owner and address markers are not kept in members, as they get no test from
    // retrieveValues(), unlike the two code markers below.
    layout->addWidget(new DemoPlaceholderMarker(mOwner, tr("Owner account")));
    layout->addSpacing(10);
    mType = new QComboBox(this);
    mType->setObjectName(QStringLiteral("cb_type_bank_identifier"));
    // The type value travels as item data, so code reads it with currentData() and the entries
    // could be reordered or translated without changing what is stored.
    mType->addItem(tr("IBAN bank identifier"), VirementSettings::TYPE_IBAN);
    mType->addItem(tr("Classic bank identifier"), VirementSettings::TYPE_CLASSIC);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(mType);
    typeRow->addStretch();
    layout->addLayout(typeRow);

    mStack = new QStackedWidget(this);
    mStack->setObjectName(QStringLiteral("stackedWidget"));
    mPageIban = new QWidget(mStack);
    mPageIban->setObjectName(QStringLiteral("page_iban"));
    auto* ibanLayout = new QVBoxLayout(mPageIban);
    ibanLayout->setContentsMargins(0, 0, 0, 0);
    ibanLayout->addWidget(new QLabel(tr("IBAN code"), mPageIban));
    mIban = new QLineEdit(mPageIban);
    mIban->setObjectName(QStringLiteral("edit_iban_code"));
    ibanLayout->addWidget(mIban);
    mIbanMarker = new DemoPlaceholderMarker(mIban, tr("IBAN code"));
    ibanLayout->addWidget(mIbanMarker);
    ibanLayout->addWidget(new QLabel(tr("BIC - Swift"), mPageIban));
    mSwift = new QLineEdit(mPageIban);
    mSwift->setObjectName(QStringLiteral("edit_swift"));
    mSwift->setMaximumWidth(150);
    // A BIC has 8 or 11 characters, so 15 leaves room for a few blanks. The limit also cuts longer
    // text set by retrieveValues().
    mSwift->setMaxLength(15);
    ibanLayout->addWidget(mSwift);
    mSwiftMarker = new DemoPlaceholderMarker(mSwift, tr("BIC - Swift"));
    ibanLayout->addWidget(mSwiftMarker);
    mPageFree = new QWidget(mStack);
    mPageFree->setObjectName(QStringLiteral("page_free_bank_identifier"));
    auto* freeLayout = new QVBoxLayout(mPageFree);
    freeLayout->setContentsMargins(0, 0, 0, 0);
    mGlobalIdentifier = new PlainTextEdit(mPageFree);
    mGlobalIdentifier->setObjectName(QStringLiteral("edit_global_bank_identifier"));
    mGlobalIdentifier->setMaximumHeight(80);
    freeLayout->addWidget(mGlobalIdentifier);
    auto* emptyPage = new QWidget(mStack);
    emptyPage->setObjectName(QStringLiteral("page_2"));
    mStack->addWidget(mPageIban);
    mStack->addWidget(mPageFree);
    // This page is added after the two others and is not one that onChangeTypeBankIdentifier()
    // selects.
    mStack->addWidget(emptyPage);
    layout->addWidget(mStack);

    layout->addWidget(new QLabel(tr("Bank address"), this));
    mBankAddress = new PlainTextEdit(this);
    mBankAddress->setObjectName(QStringLiteral("edit_bank_address"));
    layout->addWidget(mBankAddress);
    layout->addWidget(new DemoPlaceholderMarker(mBankAddress, tr("Bank address")));
    layout->addStretch();
    // activated is emitted when the user picks an entry, not when code changes the index, which is
    // why retrieveValues() has to call the slot itself.
    connect(mType, QOverload<int>::of(&QComboBox::activated), this,
            &VirementSettingsWidget::onChangeTypeBankIdentifier);
}

void VirementSettingsWidget::onChangeTypeBankIdentifier()
{
    // The data is invalid when no entry is selected; the IBAN page is then shown, matching the
    // type that saveValues() stores in that case.
    const QVariant type = mType->currentData();
    mStack->setCurrentWidget(!type.isValid() || type.toInt() == VirementSettings::TYPE_IBAN ? mPageIban : mPageFree);
}

void VirementSettingsWidget::retrieveValues(ModuleSettings* settings)
{
    auto* wire = dynamic_cast<VirementSettings*>(settings);
    if (!wire)
        return;
    mOwner->setText(wire->accountOwner());
    mIban->setText(wire->ibanCode());
    mSwift->setText(wire->swiftCode());
    // findData() gives -1 for a stored type that has no entry, for example 2. The box then has no
    // selection, the IBAN page is shown, and a later save stores TYPE_IBAN.
    mType->setCurrentIndex(mType->findData(wire->typeBankIdentifier()));
    mBankAddress->setPlainText(wire->bankAddress());
    mGlobalIdentifier->setPlainText(wire->bankGlobalIdentifier());
    // The demo's made-up codes stay marked until they are changed.
    const bool toFillIn = wire->toFillIn();
    // Builds a test that is true while the field still holds the stored demo code, ignoring case
    // and extra blanks: with "AZERTYYY" stored, " azertyyy " still matches. Both values are
    // captured by copy because the marker uses the test after this method has returned. An empty
    // stored code never matches, so an empty field is not marked by it.
    const auto demoValue = [toFillIn](const QString& stored) {
        return DemoPlaceholderMarker::PlaceholderTest([toFillIn, stored](const QString& text) {
            return toFillIn && !stored.isEmpty() && text.simplified().toUpper() == stored.simplified().toUpper();
        });
    };
    mIbanMarker->setPlaceholderTest(demoValue(wire->ibanCode()));
    mSwiftMarker->setPlaceholderTest(demoValue(wire->swiftCode()));
    // Runs last, once the type is selected, so that the visible page agrees with it.
    onChangeTypeBankIdentifier();
}

bool VirementSettingsWidget::saveValues(ModuleSettings* settings)
{
    auto* wire = dynamic_cast<VirementSettings*>(settings);
    if (!wire)
        return false;
    // A scratch record, so that refused input leaves the caller's settings untouched. Its toFillIn
    // starts false, which makes problem() judge the typed text itself and not the mark of the
    // stored demo record.
    VirementSettings typed;
    typed.setAccountOwner(mOwner->text().simplified());
    // Runs of blanks become one and letters become capitals: "ab12  3456 " is kept as "AB12 3456".
    // The remaining blanks are dealt with when the PHP file is written.
    typed.setIbanCode(mIban->text().simplified().toUpper());
    typed.setSwiftCode(mSwift->text().simplified().toUpper());
    const QVariant type = mType->currentData();
    typed.setTypeBankIdentifier(type.isValid() ? type.toInt() : int(VirementSettings::TYPE_IBAN));
    // The identifier and the address can span several lines, so only their ends are trimmed;
    // simplified() would join the lines into one.
    typed.setBankGlobalIdentifier(mGlobalIdentifier->toPlainText().trimmed());
    typed.setBankAddress(mBankAddress->toPlainText().trimmed());
    const QString problem = typed.problem();
    if (!problem.isEmpty()) {
        MessageBoxDravo::warning(this, QString(), problem);
        // Moves the focus to a field to correct: the owner if it is empty, otherwise the classic
        // identifier or, for the IBAN type, the IBAN until it is valid and then the BIC.
        QWidget* field = mOwner;
        if (!typed.accountOwner().isEmpty()) {
            if (typed.typeBankIdentifier() == VirementSettings::TYPE_CLASSIC)
                field = mGlobalIdentifier;
            else
                field = BankAccountCodes::isValidIban(typed.ibanCode()) ? mSwift : mIban;
        }
        field->setFocus();
        return false;
    }
    wire->copy(&typed);
    return true;
}

QString Virement::label(TypeLabel kind) const
{
    // Every kind other than LABEL_DESCRIPTION gets the short label.
    if (kind == LABEL_DESCRIPTION)
        return QCoreApplication::translate("PaymentModule", "Description virement");
    return QCoreApplication::translate("PaymentModule", "Label Wire");
}

QString Virement::iconFilePath() const
{
    return QStringLiteral(":/modules/payments/wire_transfert.png");
}

QString Virement::computePhpFile(const Document* doc, const Serializable* settings) const
{
    // The cast also gives null for a null pointer, so missing settings and settings of another
    // module both end in an empty string.
    const auto* wire = dynamic_cast<const VirementSettings*>(settings);
    if (!wire)
        return QString();
    // The callback writes the module's own part of the file. It holds the bare pointer to the
    // settings, which therefore have to stay alive until paymentPhpFile() has run it.
    return paymentPhpFile(*this, doc, [wire](QTextStream* stream) {
        // QMap keeps its keys sorted, so the order of the insertions has no effect on the map.
        // Both kinds of identifier go in whatever the type is, and wire_type_bank_identifier tells
        // which one applies.
        QMap<QString, QVariant> map;
        map.insert(QStringLiteral("wire_account_owner"), wire->accountOwner());
        map.insert(QStringLiteral("wire_type_bank_identifier"), wire->typeBankIdentifier());
        map.insert(QStringLiteral("wire_bank_identifier"), wire->bankGlobalIdentifier().trimmed());
        // Stored codes can still have blanks between their groups, so they are compacted here and
        // not in the settings, where the merchant's grouping is kept.
        map.insert(QStringLiteral("wire_iban_code"), BankAccountCodes::compact(wire->ibanCode()));
        map.insert(QStringLiteral("wire_swift_code"), BankAccountCodes::compact(wire->swiftCode()));
        map.insert(QStringLiteral("wire_bank_address"), wire->bankAddress());
        PhpCodeHelpers::writePhpMap(stream, QStringLiteral("INFOS"), map);
    });
}

ModuleSettings* Virement::newInstanceOfModuleSettings() const
{
    return new VirementSettings();
}

ModuleSettingsWidget* Virement::newInstanceOfModuleSettingsWidget(QWidget* parent) const
{
    return new VirementSettingsWidget(parent);
}

bool Virement::createDemoPaymentWire(const LocalSqlDatabase* db, long long idLang)
{
    // The callback fills in the settings of the new row; its false return reports settings of
    // another class. The type is not set here, so a new record keeps its default, TYPE_IBAN.
    return createPaymentRow(db, ID_MODULE, idLang, [](ModuleSettings* settings) {
        auto* wire = dynamic_cast<VirementSettings*>(settings);
        if (!wire)
            return false;
        wire->setAccountOwner(DemoDatas::fullName());
        wire->setBankAddress(DemoDatas::address1());
        wire->setIbanCode(QStringLiteral("123456789123456789123456789"));
        wire->setSwiftCode(QStringLiteral("AZERTYYY"));
        // This mark alone makes problem() refuse the record, whatever the codes look like, and it
        // also turns on the markers of the IBAN and BIC fields.
        wire->setToFillIn(true);
        return true;
    });
}
