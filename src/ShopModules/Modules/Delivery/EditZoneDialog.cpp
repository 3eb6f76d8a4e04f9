/*
 * Lets the user compose a zone on a working copy and hands it to the caller when OK is accepted.
 * The type combo decides which page is shown: updateTypeZone() reads it and fills the matching
 * list from the working copy. Additions, removals and ticks then live in the list widgets alone,
 * until accept() reads them back, checks them and writes the zone.
 */
#include "EditZoneDialog.h"
#include "ui_EditZoneDialog.h"

#include "CountryChooserDialog.h"
#include "MessageBoxDravo.h"
#include "MondialZoneDefinition.h"
#include "ViewButtonBox.h"
#include "WidgetKitFileResources.h"

#include <QIcon>
#include <QListWidgetItem>
#include <QPixmap>
#include <QSet>

namespace {

// Data of a country entry: its code, and the type of zone it belongs to.
const int ROLE_COUNTRY_CODE = Qt::UserRole + 1;
const int ROLE_COUNTRY_TYPE = Qt::UserRole + 2;

} // namespace

// `zone` may be null: the dialog then starts on the whole world and writes nothing back. Otherwise
// it must outlive the dialog, which keeps the pointer until accept().
EditZoneDialog::EditZoneDialog(QWidget* parent, bool lockType, DeliveryZoneIdentifier* zone)
    : Dialog(parent)
    , ui(new Ui::EditZoneDialog)
    , mZone(zone)
    , mLockType(lockType)
{
    ui->setupUi(this);
    enableAutoSaveGeometry(QString());
    setMinimumWidth(300);

    if (mZone)
        mWorkingZone = *mZone;
    // The combo has no entry for the undefined type, so such a zone starts as the whole world.
    if (mWorkingZone.typeZone() == DeliveryZoneIdentifier::TYPE_ZONE_UNDEFINED)
        mWorkingZone.setTypeZone(DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD);

    ui->list_simple->setAttribute(Qt::WA_MacShowFocusRect, false);
    ui->list_elements_checkable->setAttribute(Qt::WA_MacShowFocusRect, false);
    ui->list_simple->setFocusPolicy(Qt::StrongFocus);
    buildListMondialRegions();

    connectDialogBox_OkCancel(ui->buttonBox);
    for (const DeliveryZoneIdentifier::TypeZone type :
         {DeliveryZoneIdentifier::TYPE_ZONE_ALL_WORLD, DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY,
          DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION})
        ui->cb_type_zone->addItem(DeliveryZoneIdentifier::typeZoneToString(type), type);
    // A type the combo doesn't list gives -1, and the combo stays on its first entry, the whole
    // world.
    const int current = ui->cb_type_zone->findData(mWorkingZone.typeZone());
    if (current >= 0)
        ui->cb_type_zone->setCurrentIndex(current);
    // activated() answers the user's choices, not setCurrentIndex(), which is why the constructor
    // calls updateTypeZone() itself at its end.
    connect(ui->cb_type_zone, QOverload<int>::of(&QComboBox::activated), this, &EditZoneDialog::updateTypeZone);
    ui->cb_type_zone->setEnabled(!mLockType);

    ui->button_add_country->setIcon(QIcon(WidgetKitFileResources::iconMiscPath() + QStringLiteral("add.png")));
    ui->button_add_country->setToolTip(tr("Add a country"));
    ui->button_remove_country->setIcon(QIcon(WidgetKitFileResources::iconMiscPath() + QStringLiteral("delete.png")));
    ui->button_remove_country->setToolTip(tr("Remove the selected country"));
    mButtonBox = new ViewButtonBox(this);
    mButtonBox->addButton(ViewButtonBox::ROLE_ADD, ui->button_add_country);
    mButtonBox->addButton(ViewButtonBox::ROLE_REMOVE, ui->button_remove_country);
    mButtonBox->connectWidgetSelection(this);
    connect(ui->list_simple, &QListWidget::itemSelectionChanged, this,
            [this]() { emit selectionCountChanged(ui->list_simple->selectedItems().size()); });

    // Comes after the button box is connected, so that the count of 0 sent by refreshList() can
    // reach it.
    updateTypeZone();
}

EditZoneDialog::~EditZoneDialog()
{
    delete ui;
}

// Reads the type stored with the combo entry, so neither the translated text nor the position
// matters.
DeliveryZoneIdentifier::TypeZone EditZoneDialog::typeZone() const
{
    return ui->cb_type_zone->currentData().toInt();
}

// The lists are rebuilt from the working zone, which keeps its first content until OK. Choosing a
// type therefore brings back the initial codes, not the entries added or ticked since.
void EditZoneDialog::updateTypeZone()
{
    const DeliveryZoneIdentifier::TypeZone type = typeZone();
    if (type == DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION) {
        buildListMondialRegions();
        ui->label_spacer->hide();
        ui->stackedWidget->setCurrentWidget(ui->page_list_checkable);
        ui->stackedWidget->show();
    } else {
        refreshList();
        if (type == DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY) {
            ui->label_spacer->hide();
            ui->stackedWidget->setCurrentWidget(ui->page_list_simple);
            ui->stackedWidget->show();
        } else {
            ui->stackedWidget->setCurrentWidget(ui->page_empty);
            ui->stackedWidget->hide();
            ui->label_spacer->show();
        }
    }
    // The stack is hidden for the whole world and shown for the other types, so the window is
    // fitted to its content again.
    adjustSize();
}

void EditZoneDialog::buildListMondialRegions()
{
    ui->list_elements_checkable->clear();
    const QStringList codes = mWorkingZone.zoneCodes();
    // zoneCodes() returns lower-cased codes and the set compares exactly, so a region is ticked
    // when the code in the region list is lower case too.
    const QSet<QString> ticked(codes.begin(), codes.end());
    for (const QString& code : MondialZoneDefinition::listeMondialRegion()) {
        auto* item = new QListWidgetItem(MondialZoneDefinition::mondialRegionName(code), ui->list_elements_checkable);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setData(Qt::UserRole, code);
        item->setCheckState(ticked.contains(code) ? Qt::Checked : Qt::Unchecked);
    }
}

void EditZoneDialog::refreshList()
{
    ui->list_simple->clear();
    // Passes the working zone's own type, not the combo's. A zone of regions switched to countries
    // thus starts with an empty list, as addItemInCountryList() turns its codes away.
    for (const QString& code : mWorkingZone.zoneCodes())
        addItemInCountryList(mWorkingZone.typeZone(), code);
    // The list was just refilled and has no selection, so the remove button is told so.
    emit selectionCountChanged(0);
}

QStringList EditZoneDialog::getCurrentCountries() const
{
    QStringList codes;
    for (int row = 0; row < ui->list_simple->count(); ++row)
        codes.append(ui->list_simple->item(row)->data(ROLE_COUNTRY_CODE).toString());
    return codes;
}

void EditZoneDialog::addItemInCountryList(DeliveryZoneIdentifier::TypeZone type, const QString& code)
{
    if (type != DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY)
        return;
    // Giving the list as parent also appends the item to it.
    auto* item = new QListWidgetItem(CountryChooserDialog::countryName(code), ui->list_simple);
    const QPixmap flag(CountryChooserDialog::pixmapFlag(code));
    if (!flag.isNull())
        item->setIcon(QIcon(flag));
    item->setData(ROLE_COUNTRY_CODE, code);
    item->setData(ROLE_COUNTRY_TYPE, type);
}

void EditZoneDialog::onAddElement()
{
    if (typeZone() != DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY)
        return;
    CountryChooserDialog chooser(this, getCurrentCountries());
    if (chooser.exec() != QDialog::Accepted || chooser.selectedCode().isEmpty())
        return;
    // Changes the list alone; the working zone gets the new country in accept().
    addItemInCountryList(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, chooser.selectedCode());
}

void EditZoneDialog::onRemoveElement()
{
    if (typeZone() != DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY)
        return;
    // Deleting an item also takes it out of its list, so the selection is read again below for the
    // new count.
    qDeleteAll(ui->list_simple->selectedItems());
    emit selectionCountChanged(ui->list_simple->selectedItems().size());
}

void EditZoneDialog::accept()
{
    const DeliveryZoneIdentifier::TypeZone type = typeZone();
    // Stays empty for the whole world, which drops the country or region codes the zone had
    // before.
    QStringList codes;
    if (type == DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY) {
        codes = getCurrentCountries();
        if (codes.isEmpty()) {
            MessageBoxDravo::warning(this, QString(), tr("Country list is empty !"));
            return;
        }
    } else if (type == DeliveryZoneIdentifier::TYPE_ZONE_MONDIAL_REGION) {
        for (int row = 0; row < ui->list_elements_checkable->count(); ++row) {
            QListWidgetItem* item = ui->list_elements_checkable->item(row);
            if (item->checkState() == Qt::Checked)
                codes.append(item->data(Qt::UserRole).toString());
        }
        if (codes.isEmpty()) {
            MessageBoxDravo::warning(this, QString(), tr("Mondial region list is empty !"));
            return;
        }
    }
    // Reached once the codes have passed the checks: a refused OK has returned above, with the
    // dialog still open and both zones unchanged.
    mWorkingZone.setTypeZone(type);
    mWorkingZone.setZoneCodes(codes);
    if (mZone)
        *mZone = mWorkingZone;
    // Closes the dialog last, so the caller finds its zone already written when exec() returns.
    Dialog::accept();
}
