/*
 * Runs a settings page that saves itself: an edit of the duration, the check box or a rules table
 * ends in onModified(), which has saveProperties() write the whole page into one settings record
 * and save it. The constructor loads that record, fills the fields and only then connects their
 * change signals. A refused duration takes a side path: saving goes on without it, and
 * eventFilter() leads to refuseTypedDuration() when the field is left. mDurationBeforeEdit keeps
 * the value that dropTypedDuration() can put back.
 */
#include "WidgetGlobalPromotion.h"
#include "ui_WidgetGlobalPromotion.h"

#include "Form.h"
#include "InputValidator.h"
#include "LogUtils.h"
#include "MessageBoxDravo.h"
#include "ModulePromotionSerializableSettings.h"
#include "Project.h"
#include "TablePromoRulesWidget.h"
#include "ViewButtonBox.h"
#include "TransactionSqlToken.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

WidgetGlobalPromotion::WidgetGlobalPromotion(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_WidgetGlobalPromotion)
{
    ui->setupUi(this);
    const Project* project = Project::instance();
    mWrapper.initializeSingle(project ? project->activeLocalDB() : nullptr);
    ModulePromotionSerializableSettings* settings = mWrapper.settings();

    // 1 to 9999 days. What is typed stays as typed: a number out of range is never saved, and
    // is refused with a message when the field is left (eventFilter) or the frame closed.
    mDurationValidator = InputValidator::numberValidator(ui->label_2->text(), 1, 9999, 0);
    mDurationValidator->setParent(this);
    mDurationValidator->setErrorMessage(messageDurationRange());
    ui->edit_duration_new_product->setValidator(mDurationValidator->liveValidator());
    ui->edit_duration_new_product->installEventFilter(this);
    ui->edit_duration_new_product->setPlaceholderText(QStringLiteral("%1").arg(defaultDurationNewProduct()));
    ui->edit_duration_new_product->setFixedWidth(Form::preferedMaximumWidthNumericLineEditInteger());
    // Both tables are built even when there are no settings, so tableCartRules() and
    // tableCatalogRules() give real widgets on a disabled page too.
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
        // Returning here leaves the change signals unconnected, so no field or table of the
        // disabled page triggers a save.
        return;
    }
    // Every value is shown before its changes are followed: opening the page writes nothing.
    const int duration = settings->durationForNewProducts();
    mDurationBeforeEdit = duration;
    // A negative duration means none is set: the field stays empty and its placeholder shows the
    // default of 7.
    ui->edit_duration_new_product->setText(duration >= 0 ? QString::number(duration) : QString());
    // textEdited comes from typing and not from setText(), so filling the field in code saves
    // nothing.
    connect(ui->edit_duration_new_product, &QLineEdit::textEdited, this, &WidgetGlobalPromotion::onModified);
    ui->cb_display_promo_code_input->setChecked(settings->displayPromoCodeBox());
    connect(ui->cb_display_promo_code_input, &QCheckBox::toggled, this, &WidgetGlobalPromotion::onModified);
    connect(mTableCart, &TablePromoRulesWidget::modified, this, &WidgetGlobalPromotion::onModified);
    connect(mTableCatalog, &TablePromoRulesWidget::modified, this, &WidgetGlobalPromotion::onModified);
}

WidgetGlobalPromotion::~WidgetGlobalPromotion()
{
    // The Ui object is a plain class without a parent, so it is deleted by hand; the widgets it
    // set up go with the page.
    delete ui;
}

QString WidgetGlobalPromotion::messageDurationRange()
{
    return tr("A product counts as new for 1 to 9999 days.");
}

bool WidgetGlobalPromotion::typedDuration(int* days) const
{
    QString text = ui->edit_duration_new_product->text().trimmed();
    // An empty field is taken as the default, so the next save of the page stores 7 rather than
    // leaving the duration unset.
    if (text.isEmpty()) {
        *days = defaultDurationNewProduct();
        return true;
    }
    // `days` is left untouched when the text is refused, so callers look at the result before
    // using it.
    if (!mDurationValidator->validate(text))
        return false;
    *days = qRound(QLocale::c().toDouble(text));
    return true;
}

QString WidgetGlobalPromotion::durationProblem() const
{
    int days = 0;
    return typedDuration(&days) ? QString() : messageDurationRange();
}

void WidgetGlobalPromotion::dropTypedDuration()
{
    // setText() sends no textEdited, so the save has to be asked for below. With -1 the field is
    // emptied, which that save reads as the default.
    ui->edit_duration_new_product->setText(mDurationBeforeEdit >= 0 ? QString::number(mDurationBeforeEdit) : QString());
    onModified();
}

void WidgetGlobalPromotion::refuseTypedDuration()
{
    // A question of its own already up (the frame closing asks about it) says it.
    const QWidget* modal = QApplication::activeModalWidget();
    // Nothing is said while a check is already running, when the text has become acceptable since
    // this call was queued, or when a modal window other than the page's own is up.
    if (mCheckingDuration || durationProblem().isEmpty() || (modal && modal != window()))
        return;
    // Raised while checkEdit() runs, so that focus changes on the way do not make eventFilter()
    // start a second refusal.
    mCheckingDuration = true;
    mDurationValidator->checkEdit(ui->edit_duration_new_product, this);
    mCheckingDuration = false;
}

bool WidgetGlobalPromotion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ui->edit_duration_new_product)
        return QWidget::eventFilter(watched, event);
    bool leaving = false;
    // Only a field holding an acceptable duration renews the remembered value. Coming back to
    // "99999" must not replace a good 30 with the 9999 that was saved while typing.
    if (event->type() == QEvent::FocusIn && durationProblem().isEmpty()) {
        const ModulePromotionSerializableSettings* settings = mWrapper.settings();
        mDurationBeforeEdit = settings ? settings->durationForNewProducts() : -1;
    } else if (event->type() == QEvent::FocusOut) {
        // Left by the keyboard or a click; a question or another window taking the focus is not leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        leaving = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
            || reason == Qt::ShortcutFocusReason;
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        leaving = key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    if (!leaving || mCheckingDuration || durationProblem().isEmpty())
        return false;
    if (event->type() == QEvent::KeyPress) {
        refuseTypedDuration();
        // The key is swallowed, so Return on a refused duration has no further effect in the field
        // or the window around it.
        return true;
    }
    // Once the focus has moved: taken back before then, the move would take it again.
    QMetaObject::invokeMethod(this, &WidgetGlobalPromotion::refuseTypedDuration, Qt::QueuedConnection);
    return false;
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
        // The rule kind is part of the name because the cart and catalogue buttons share the same
        // roles and would otherwise have equal names.
        button->setObjectName(QStringLiteral("button_%1_%2").arg(rules).arg(role.first));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    buttonBox->connectWidgetSelection(table);
    table->retrieveDatas(settings);
}

void WidgetGlobalPromotion::onModified()
{
    // Each save writes the whole page, so one success also covers the changes of earlier failed
    // attempts and the flag can be cleared.
    if (saveProperties()) {
        mUnsaved = false;
        return;
    }
    mUnsaved = true;
    MessageBoxDravo::warning(this, QString(), TransactionSqlToken::explained(messageSaveFailed()), QMessageBox::Ok);
}

bool WidgetGlobalPromotion::saveProperties()
{
    ModulePromotionSerializableSettings* settings = mWrapper.settings();
    if (!settings)
        return false;
    // A refused duration is not saved: the stored one stays until the field holds one that is taken.
    int duration = 0;
    if (typedDuration(&duration))
        settings->setDurationForNewProducts(duration);
    settings->setDisplayPromoCodeBox(ui->cb_display_promo_code_input->isChecked());
    QString error;
    // The first table with an unreadable row ends the attempt: the error goes to the log and
    // mWrapper.save() is not reached.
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
