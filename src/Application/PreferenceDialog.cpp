/*
 * Stacks two settings widgets above an OK and Cancel row; each widget saves its own values when
 * accept() asks it to.
 */
#include "PreferenceDialog.h"

#include "AppUpdateSettingsWidget.h"
#include "ApplicationLanguageWidget.h"
#include "LocalisationTools.h"

#include <QVBoxLayout>

PreferenceDialog::PreferenceDialog(QWidget* parent)
    : Dialog(parent)
{
    setWindowTitle(LocalisationTools::trQtMessages(LocalisationTools::QT_MSG_PREFERENCES));
    auto* layout = new QVBoxLayout(this);

    mApplicationLanguageWidget = new ApplicationLanguageWidget(this);
    layout->addWidget(mApplicationLanguageWidget);
    mAppUpdateSettingsWidget = new AppUpdateSettingsWidget(this);
    layout->addWidget(mAppUpdateSettingsWidget);

    layout->addStretch();
    addDialogBox_OkCancel(layout);
    setFixedSize(650, 500);
    fixCenterPositionIfParentIsNotVisible();
}

void PreferenceDialog::accept()
{
    // The QPointer reads null if the widget has been destroyed, and its save is then skipped.
    if (mApplicationLanguageWidget)
        mApplicationLanguageWidget->save();
    if (mAppUpdateSettingsWidget)
        mAppUpdateSettingsWidget->save();
    // Comes last, since it hides the dialog and ends exec() with Accepted.
    QDialog::accept();
}
