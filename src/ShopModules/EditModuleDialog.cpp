/*
 * Builds the settings form of an icon item's row: the processor reads the stored settings, the
 * module supplies the widget, and the widget is filled from the settings. On OK, the values travel
 * from the form to the processor's settings, then to a copy of the row, and last to the item's
 * row. If the settings can't be read or the module gives no form, the dialog holds only its
 * buttons, which callers can tell from settingsRead() and isValidModuleWidget().
 */
#include "EditModuleDialog.h"

#include "DrawGuiElement.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "LogUtils.h"
#include "MainIconItem.h"
#include "ModuleSettingsWidget.h"
#include "ModuleShop.h"
#include "SystemTables.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

EditModuleDialog::EditModuleDialog(QWidget* parent, MainIconItem* item)
    : Dialog(parent)
    , mItem(item)
{
    auto* layout = new QVBoxLayout(this);
    setMinimumWidth(500);
    Document* row = item->document();
    // The order matters: the module has to be bound before the row's settings can be read, and the
    // second call is skipped when the first fails.
    mSettingsRead = mProcessor.initializeModule(row->valueString(TableGeneratedCode::F_KEYFILE))
                    && mProcessor.initializeModuleFromDoc(row);
    if (!mSettingsRead) {
        LOG_STREAM(2) << "settings of the module row " << row->sqlId() << " can't be read";
    } else {
        const ModuleShop* module = mProcessor.module();
        mModuleWidget = module->newInstanceOfModuleSettingsWidget(this);
        if (!mModuleWidget) {
            LOG_STREAM(4) << "(mPaymentSettingsWidget==0)";
        } else {
            const QSize fixed = mModuleWidget->dialogFixedSize();
            // A negative width or height means that the form has no fixed size. The geometry is
            // then saved under the form's class name, which keeps different forms apart.
            if (fixed.width() < 0 || fixed.height() < 0)
                enableAutoSaveGeometry(QString::fromLatin1(mModuleWidget->metaObject()->className()));
            if (module->hasLocalizedName()) {
                layout->addWidget(new QLabel(tr("Label module"), this));
                auto* nameRow = new QHBoxLayout();
                nameRow->setSpacing(5);
                nameRow->setContentsMargins(0, 0, 0, 0);
                mNameEdit = new QLineEdit(this);
                mNameEdit->setObjectName(QStringLiteral("edit_module_name"));
                mNameEdit->setPlaceholderText(tr("Default module localized label"));
                mNameEdit->setText(row->valueString(TableGeneratedCodeLocalized::F_LOC_NAME));
                nameRow->addWidget(mNameEdit);
                auto* multilang = new QLabel(this);
                if (GlobalNexaDBEventDispatcher::isShopMultiLang(row->activeSqlDatabase()))
                    DrawGuiElement::putMultilangIcon(multilang);
                // The label joins the row in either case; it stays empty when the shop has one
                // language.
                nameRow->addWidget(multilang);
                layout->addLayout(nameRow);
                layout->addSpacing(10);
            }
            mModuleWidget->retrieveValues(mProcessor.moduleSettings());
            layout->addWidget(mModuleWidget);
            setWindowTitle(tr("%1 settings").arg(module->label(ModuleShop::LABEL_NAME)));
        }
    }
    addDialogBox_OkCancel(layout);
    if (mModuleWidget) {
        const QSize fixed = mModuleWidget->dialogFixedSize();
        // Both sides must be given: 600 by 400 fixes the dialog, while 600 by -1 leaves it
        // resizable. This comes after the buttons are added, since the size is that of the whole
        // dialog.
        if (fixed.width() >= 0 && fixed.height() >= 0)
            setFixedSize(fixed);
    }
}

EditModuleDialog::~EditModuleDialog() = default;

bool EditModuleDialog::saveProperties()
{
    // The form writes into the dialog's own processor, so a refusal here leaves the item's row
    // untouched. With no form the result is false too, and accept() keeps the dialog open.
    if (!mModuleWidget || !mModuleWidget->saveValues(mProcessor.moduleSettings()))
        return false;
    // Written on a copy first, so that a failure leaves the item's row as it was.
    Document row;
    row.copyDoc(*mItem->document());
    // The field exists only for modules with a localized name; for others the stored name is kept.
    // simplified() turns "  My   card " into "My card", and blanks alone into an empty name.
    if (mNameEdit)
        row.setValue(TableGeneratedCodeLocalized::F_LOC_NAME, mNameEdit->text().simplified());
    if (!mProcessor.saveProcessorValues(&row)) {
        LOG_STREAM(2) << "module settings can't be written into the row " << row.sqlId();
        return false;
    }
    // Reached only once the form and the processor have both succeeded, so the item's row receives
    // the name and the settings together.
    mItem->document()->copyDoc(row);
    return true;
}

void EditModuleDialog::accept()
{
    if (saveProperties())
        Dialog::accept();
}
