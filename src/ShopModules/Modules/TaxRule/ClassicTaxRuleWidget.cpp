/*
 * Builds the form of a tax rule and moves its values between the widgets and the settings. Each
 * customer type has a page with its own table and buttons, and the type's number serves as combo
 * box data, table key and page index alike. retrieveValues() fills the name and every table;
 * saveValues() works on a copy and assigns it to the settings once all checks have passed.
 */
#include "ClassicTaxRuleWidget.h"

#include "ClassicTaxRule.h"
#include "ClassicTaxRuleSettings.h"
#include "DocumentGlobalShopParameters.h"
#include "InputValidatorUtils.h"
#include "LineEdit.h"
#include "MessageBoxDravo.h"
#include "Project.h"
#include "RuleTaxItem.h"
#include "TableWidgetTaxRule.h"
#include "ViewButtonBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The fiscal zone of the open shop (undefined without a project).
DeliveryZoneIdentifier shopFiscalZone()
{
    // Both the project and its database may be absent, so each is tested before the parameters are
    // read.
    const Project* project = Project::instance();
    const LocalSqlDatabase* db = project ? project->activeLocalDB() : nullptr;
    if (!db)
        return DeliveryZoneIdentifier();
    return DocumentGlobalShopParameters(db, -1).shopFiscalZone();
}

} // namespace

ModuleSettingsWidget* ClassicTaxRule::newInstanceOfModuleSettingsWidget(QWidget* parent) const
{
    return new ClassicTaxRuleWidget(parent);
}

ClassicTaxRuleWidget::ClassicTaxRuleWidget(QWidget* parent)
    : ModuleSettingsWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const DeliveryZoneIdentifier fiscalZone = shopFiscalZone();

    layout->addWidget(new QLabel(tr("Rule name"), this));
    mEditName = new LineEdit(this);
    mEditName->setObjectName(QStringLiteral("edit_rule_name"));
    layout->addWidget(mEditName);
    layout->addWidget(new QLabel(tr("Tax definition"), this));

    auto* typeRow = new QHBoxLayout;
    typeRow->setContentsMargins(0, 0, 0, 0);
    mComboTypeCustomer = new QComboBox(this);
    // The type travels as item data, so onTypeCustomerChange() does not depend on the translated
    // text.
    for (const int type : listTypeCustomers())
        mComboTypeCustomer->addItem(RuleTaxItem::typeCustomerToString(RuleTaxItem::TypeCustomer(type)), type);
    // Merchants edit the private customers' rules only; the professionals' stay as stored.
    mComboTypeCustomer->hide();
    // activated() is emitted for a user's choice only, not when code changes the current entry.
    connect(mComboTypeCustomer, QOverload<int>::of(&QComboBox::activated), this,
            &ClassicTaxRuleWidget::onTypeCustomerChange);
    typeRow->addWidget(mComboTypeCustomer);
    typeRow->addStretch();
    layout->addLayout(typeRow);

    mStackedWidget = new QStackedWidget(this);
    for (const int type : listTypeCustomers()) {
        auto* page = new QWidget(mStackedWidget);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        auto* table = new TableWidgetTaxRule(page);
        // The type ends the name, which keeps the tables apart: "table_tax_rules_0" for private
        // customers and "table_tax_rules_1" for professionals.
        table->setObjectName(QStringLiteral("table_tax_rules_%1").arg(type));
        table->setShopFiscalZone(fiscalZone);
        mTables.insert(type, table);

        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(table, 1);
        auto* buttonBox = new ViewButtonBox(page);
        auto* buttonsPanel = new QWidget(page);
        auto* buttonsLayout = new QVBoxLayout(buttonsPanel);
        buttonsLayout->setContentsMargins(0, 0, 0, 0);
        const QList<QPair<int, QString>> roles = { { ViewButtonBox::ROLE_ADD, tr("Add") },
                                                   { ViewButtonBox::ROLE_REMOVE, tr("Remove") },
                                                   { ViewButtonBox::ROLE_EDIT, tr("Edit") } };
        // The role number ties each button to its action in the button box and also ends its
        // object name, so neither depends on the translated caption.
        for (const auto& role : roles) {
            auto* button = new QPushButton(role.second, buttonsPanel);
            button->setObjectName(QStringLiteral("button_role_%1").arg(role.first));
            buttonsLayout->addWidget(button);
            buttonBox->addButton(role.first, button);
        }
        buttonsLayout->addStretch();
        buttonBox->connectWidgetSelection(table);
        // A double click edits the line.
        connect(table, &QTableWidget::itemDoubleClicked, table, &TableWidgetTaxRule::editSelectedElements);
        row->addWidget(buttonsPanel);
        pageLayout->addLayout(row);
        // The page index must equal the customer type, because onTypeCustomerChange() and
        // saveValues() use one for the other. This holds while the types run 0, 1 in list order:
        // an index beyond the end would simply append the page. The first page inserted becomes
        // the current one, here that of the private customers.
        mStackedWidget->insertWidget(type, page);
    }
    layout->addWidget(mStackedWidget);
}

ClassicTaxRuleWidget::~ClassicTaxRuleWidget() = default;

QList<int> ClassicTaxRuleWidget::listTypeCustomers() const
{
    return { RuleTaxItem::TYPE_CUSTOMER_PARTICULIER, RuleTaxItem::TYPE_CUSTOMER_PRO };
}

void ClassicTaxRuleWidget::onTypeCustomerChange()
{
    mStackedWidget->setCurrentIndex(mComboTypeCustomer->currentData().toInt());
}

// The result points into `settings` and is valid only as long as that object lives. An unknown
// type gives null.
EntityRuleTaxSettings* ClassicTaxRuleWidget::ruleSet(ClassicTaxRuleSettings* settings, int typeCustomer)
{
    if (!settings)
        return nullptr;
    if (typeCustomer == RuleTaxItem::TYPE_CUSTOMER_PARTICULIER)
        return &settings->taxDefParticuliers;
    if (typeCustomer == RuleTaxItem::TYPE_CUSTOMER_PRO)
        return &settings->taxDefPros;
    return nullptr;
}

void ClassicTaxRuleWidget::retrieveValues(ModuleSettings* settings)
{
    // Settings of another class leave the form as it is.
    auto* classic = dynamic_cast<ClassicTaxRuleSettings*>(settings);
    if (!classic)
        return;
    mEditName->setText(classic->ruleName());
    for (const int type : listTypeCustomers())
        mTables.value(type)->retrieveValues(ruleSet(classic, type));
}

bool ClassicTaxRuleWidget::saveValues(ModuleSettings* settings)
{
    auto* classic = dynamic_cast<ClassicTaxRuleSettings*>(settings);
    // The type and the name are checked before any table is read.
    if (!classic || !InputValidatorUtils::validateNoEmpty(mEditName, QString()))
        return false;
    // Read again here, so validation uses the shop's zone at the time of saving, while the tables
    // keep the one given when the form was built.
    const DeliveryZoneIdentifier fiscalZone = shopFiscalZone();

    // Everything is checked on copies first: a refused form leaves the settings as they were.
    ClassicTaxRuleSettings edited(*classic);
    // simplified() trims the ends and reduces inner runs of white space to one space: "  Standard
    // VAT " becomes "Standard VAT".
    edited.setRuleName(mEditName->text().simplified());
    for (const int type : listTypeCustomers()) {
        // Points into the copy, so what the table writes is dropped if a later check refuses the
        // form.
        EntityRuleTaxSettings* set = ruleSet(&edited, type);
        QString message;
        // Every table is read, the hidden one included, so a line that cannot be read there also
        // refuses the form.
        if (!mTables.value(type)->saveValues(set, &message)) {
            MessageBoxDravo::warning(this, QString(), message, QMessageBox::Ok);
            return false;
        }
        // A set the merchant cannot see can't be mended here: it is kept as it was stored.
        const bool shown = !mComboTypeCustomer->isHidden() || mStackedWidget->currentIndex() == type;
        // isHidden() tells whether the combo box itself was hidden; isVisible() would also be
        // false while the whole form is not on screen. With the combo box hidden and page 0
        // current, type 0 is validated and type 1 is not.
        if (shown && !set->validate(fiscalZone, &message)) {
            MessageBoxDravo::warning(this, QString(), message, QMessageBox::Ok);
            return false;
        }
    }
    *classic = edited;
    return true;
}
