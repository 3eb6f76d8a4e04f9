#include "WidgetGlobalPromotion.h"
#include "ui_WidgetGlobalPromotion.h"

#include "Form.h"
#include "LogUtils.h"
#include "MessageBoxDravo.h"
#include "ModulePromotionSerializableSettings.h"
#include "Project.h"
#include "TablePromoRulesWidget.h"
#include "ViewButtonBox.h"

#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

WidgetGlobalPromotion::WidgetGlobalPromotion(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_WidgetGlobalPromotion)
{
    ui->setupUi(this);
    const Project* project = Project::instance();
    mWrapper.initializeSingle(project ? project->activeLocalDB() : nullptr);
    ModulePromotionSerializableSettings* settings = mWrapper.settings();

    // 1 to 9999 days: a key that would make 0 (or a leading zero) is refused as it is typed,
    // and the refusal is said at the field.
    ui->edit_duration_new_product->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9][0-9]{0,3}")), this));
    connect(ui->edit_duration_new_product, &QLineEdit::inputRejected, this, [this] {
        QLineEdit* edit = ui->edit_duration_new_product;
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), messageDurationRange(), edit);
    });
    ui->edit_duration_new_product->setPlaceholderText(QStringLiteral("%1").arg(defaultDurationNewProduct()));
    ui->edit_duration_new_product->setFixedWidth(Form::preferedMaximumWidthNumericLineEditInteger());
    mTableCart = new TablePromoRulesWidget(this, PromotionRule::TYPE_RULE_CART);
    mTableCatalog = new TablePromoRulesWidget(this, PromotionRule::TYPE_RULE_CATALOG);
    createTableWidgetRules(ui->widget_promo_cart, PromotionRule::TYPE_RULE_CART, mTableCart, settings);
    createTableWidgetRules(ui->widget_promo_catalog, PromotionRule::TYPE_RULE_CATALOG, mTableCatalog, settings);
    if (!settings) {
        // Nothing to edit: the record can be neither read nor made.
        for (QWidget* group : {ui->groupBox, ui->groupBox_catalog_promo, ui->groupBox_cart_promo}) {
            group->setEnabled(false);
            group->setToolTip(tr("The promotions of this shop could not be read."));
        }
        return;
    }
    // Every value is shown before its changes are followed: opening the page writes nothing.
    const int duration = settings->durationForNewProducts();
    ui->edit_duration_new_product->setText(duration >= 0 ? QString::number(duration) : QString());
    connect(ui->edit_duration_new_product, &QLineEdit::textEdited, this, &WidgetGlobalPromotion::onModified);
    ui->cb_display_promo_code_input->setChecked(settings->displayPromoCodeBox());
    connect(ui->cb_display_promo_code_input, &QCheckBox::toggled, this, &WidgetGlobalPromotion::onModified);
    connect(mTableCart, &TablePromoRulesWidget::modified, this, &WidgetGlobalPromotion::onModified);
    connect(mTableCatalog, &TablePromoRulesWidget::modified, this, &WidgetGlobalPromotion::onModified);
}

WidgetGlobalPromotion::~WidgetGlobalPromotion()
{
    delete ui;
}

QString WidgetGlobalPromotion::messageDurationRange()
{
    return tr("A product counts as new for 1 to 9999 days.");
}

QString WidgetGlobalPromotion::messageSaveFailed()
{
    return tr("The promotions could not be saved. Your changes are kept on this page and saved with the next one.");
}

void WidgetGlobalPromotion::createTableWidgetRules(QWidget* container, PromotionRule::TypePromoRule type,
                                                   TablePromoRulesWidget* table,
                                                   ModulePromotionSerializableSettings* settings)
{
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table, 1);
    auto* buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    auto* buttonBox = new ViewButtonBox(this);
    const QString rules = type == PromotionRule::TYPE_RULE_CART ? QStringLiteral("cart") : QStringLiteral("catalog");
    const QList<QPair<int, QPair<QString, QString>>> roles = {
        {ViewButtonBox::ROLE_ADD, {QStringLiteral("add.png"), tr("Add a rule")}},
        {ViewButtonBox::ROLE_REMOVE, {QStringLiteral("delete.png"), tr("Remove the selected rule")}},
        {ViewButtonBox::ROLE_EDIT, {QStringLiteral("edit.png"), tr("Edit the selected rule")}}};
    for (const auto& role : roles) {
        QToolButton* button = buttonBox->addToolButton(role.first, role.second.first, role.second.second, container);
        button->setObjectName(QStringLiteral("button_%1_%2").arg(rules).arg(role.first));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    buttonBox->connectWidgetSelection(table);
    table->retrieveDatas(settings);
}

void WidgetGlobalPromotion::onModified()
{
    if (saveProperties()) {
        mUnsaved = false;
        return;
    }
    mUnsaved = true;
    MessageBoxDravo::warning(this, QString(), messageSaveFailed(), QMessageBox::Ok);
}

bool WidgetGlobalPromotion::saveProperties()
{
    ModulePromotionSerializableSettings* settings = mWrapper.settings();
    if (!settings)
        return false;
    bool isNumber = false;
    const int duration = ui->edit_duration_new_product->text().toInt(&isNumber);
    settings->setDurationForNewProducts(isNumber && duration >= 1 ? duration : defaultDurationNewProduct());
    settings->setDisplayPromoCodeBox(ui->cb_display_promo_code_input->isChecked());
    QString error;
    if (!mTableCart->saveDatas(settings, &error) || !mTableCatalog->saveDatas(settings, &error)) {
        LOG_STREAM(2) << "promotions page: " << error;
        return false;
    }
    if (!mWrapper.save()) {
        LOG_STREAM(2) << "promotions page: the promotions can't be saved";
        return false;
    }
    return true;
}
