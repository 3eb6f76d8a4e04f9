#pragma once
#include "DeliveryZoneIdentifier.h"
#include "Dialog.h"

namespace Ui {
class EditZoneDialog;
}
class ViewButtonBox;

// Composes a zone: the whole world, world regions ticked in a list, or countries picked one
// by one. Edits the caller's zone in place, and only on OK.
//
//   DeliveryZoneIdentifier zone;
//   EditZoneDialog dialog(this, false, &zone);
//   if (dialog.exec() == QDialog::Accepted)
//       use(zone);
class EditZoneDialog : public Dialog
{
    Q_OBJECT
public:
    // lockType: the zone's type cannot be changed, only its countries or regions.
    EditZoneDialog(QWidget* parent, bool lockType, DeliveryZoneIdentifier* zone);
    ~EditZoneDialog() override;

    // The type chosen in the combo.
    DeliveryZoneIdentifier::TypeZone typeZone() const;

public slots:
    // Refuses an empty country list or no ticked region; otherwise writes the zone back.
    void accept() override;
    void updateTypeZone();
    void onAddElement();
    void onRemoveElement();

signals:
    // The number of selected countries (the remove button follows it).
    void selectionCountChanged(int count);

private slots:
    // What the add and remove buttons call (ViewButtonBox roles).
    void addDocument() { onAddElement(); }
    void removeSelectedDocuments() { onRemoveElement(); }

private:
    void buildListMondialRegions();
    void refreshList();
    QStringList getCurrentCountries() const;
    void addItemInCountryList(DeliveryZoneIdentifier::TypeZone type, const QString& code);

    Ui::EditZoneDialog* ui;
    ViewButtonBox* mButtonBox = nullptr;
    DeliveryZoneIdentifier* mZone;
    DeliveryZoneIdentifier mWorkingZone;
    bool mLockType;
};
