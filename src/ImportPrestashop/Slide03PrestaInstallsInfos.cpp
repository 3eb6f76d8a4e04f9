/*
 * Lists the installations kept in the wizard's shared state and writes the selected one back there
 * as the chosen install. Each showing rebuilds the list and drops the earlier choice, and each
 * selection change goes through onPrestaSelectedChange(), which updates the label and the Next
 * button. Going on wakes the import thread, which then reads the choice.
 */
#include "Slide03PrestaInstallsInfos.h"
#include "ui_Slide03PrestaInstallsInfos.h"

#include "WizardImportPrestashopDialog.h"

Slide03PrestaInstallsInfos::Slide03PrestaInstallsInfos(QWidget* parent)
    : SlideImport(parent)
    , ui(new Ui::Slide03PrestaInstallsInfos)
{
    ui->setupUi(this);
    ui->label_install_detected->clear();
    ui->label_selected_install->clear();
    ui->label_unreadable->hide();
    connect(ui->listWidget, &QListWidget::itemSelectionChanged, this, &Slide03PrestaInstallsInfos::onPrestaSelectedChange);
}

Slide03PrestaInstallsInfos::~Slide03PrestaInstallsInfos()
{
    delete ui;
}

void Slide03PrestaInstallsInfos::onSlideShow()
{
    ImportWizardInfos* infos = wizardInfos();
    if (!infos)
        return;
    ui->label_install_detected->setText(tr("%1 prestashop install detected on server !").arg(infos->mInstalls.size()));
    {
        // Muted so that clearing the list does not run onPrestaSelectedChange() on a half-built
        // slide; the choice is therefore reset by hand in this block.
        const QSignalBlocker blocker(ui->listWidget);
        ui->listWidget->clear();
        infos->mChosenInstall = PrestaInstallInfo();
    }
    for (int index = 0; index < infos->mInstalls.size(); ++index) {
        const PrestaInstallInfo& install = infos->mInstalls.at(index);
        // The folder tells apart two installations of one version.
        QString text = install.friendlyLabel();
        if (!install.folder().isEmpty())
            text += QStringLiteral(" - /") + install.folder();
        if (!install.sqlSettingsValidated())
            text += QStringLiteral(" - ") + tr("its database does not answer");
        auto* item = new QListWidgetItem(text, ui->listWidget);
        // The row's position in mInstalls, which onPrestaSelectedChange() uses to find the install
        // again: the list must keep its order while these items are shown.
        item->setData(Qt::UserRole, index);
    }
    // No null check is needed: wizardInfos() gave a state, so the wizard exists.
    const QStringList unreadable = wizardDialog()->unreadableInstalls();
    ui->label_unreadable->setText(unreadable.isEmpty() ? QString()
                                                       : tr("These shops could not be read:\n%1").arg(unreadable.join(QLatin1Char('\n'))));
    ui->label_unreadable->setVisible(!unreadable.isEmpty());
    if (infos->mInstalls.isEmpty())
        setErrorOccured();
    updateSelectedLabelInstall();
}

void Slide03PrestaInstallsInfos::onPrestaSelectedChange()
{
    ImportWizardInfos* infos = wizardInfos();
    if (!infos)
        return;
    // Reset first, so that an empty selection or a bad index leaves an invalid choice, which
    // readyToGoNext() refuses.
    infos->mChosenInstall = PrestaInstallInfo();
    const QList<QListWidgetItem*> selected = ui->listWidget->selectedItems();
    if (selected.size() == 1) {
        bool valid = false;
        const int index = selected.first()->data(Qt::UserRole).toInt(&valid);
        // With 3 installs, only the indexes 0 to 2 pass.
        if (valid && index >= 0 && index < infos->mInstalls.size())
            infos->mChosenInstall = infos->mInstalls.at(index);
    }
    updateSelectedLabelInstall();
}

void Slide03PrestaInstallsInfos::updateSelectedLabelInstall()
{
    const ImportWizardInfos* infos = wizardInfos();
    if (infos && infos->mChosenInstall.isValid())
        ui->label_selected_install->setText(infos->mChosenInstall.friendlyLabel());
    else
        ui->label_selected_install->setText(tr("Select a valid prestashop install to import"));
    if (parentWizard())
        parentWizard()->refreshButtonNext();
}

bool Slide03PrestaInstallsInfos::readyToGoNext()
{
    const ImportWizardInfos* infos = wizardInfos();
    return infos && infos->mChosenInstall.isValid();
}

void Slide03PrestaInstallsInfos::onSlideGoNext()
{
    // ThreadImportPresta::importShop() sleeps until this call and then copies mChosenInstall, so
    // the choice must be complete before it.
    if (ThreadImportPresta* worker = thread())
        worker->mainWake();
}
