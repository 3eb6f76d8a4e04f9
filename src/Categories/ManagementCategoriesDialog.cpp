/*
 * Builds the window around the category tree: a language toolbar, a description, the tree with its
 * buttons, and OK/Cancel. The buttons reach the tree through a button box that knows them by role.
 * Edits stay in the tree until acceptance, which runs the save and closes the window only if it
 * succeeds. A language switch goes through the tree twice, first to collect what is typed, then to
 * show the new language.
 */
#include "ManagementCategoriesDialog.h"

#include "GlobalNexaDBEventDispatcher.h"
#include "MessageBoxDravo.h"
#include "MiniToolbarDialog.h"
#include "TreeCategoriesWidget.h"
#include "ViewButtonBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ManagementCategoriesDialog::ManagementCategoriesDialog(QWidget* parent)
    : Dialog(parent)
{
    setWindowTitle(tr("Title management categories"));
    enableAutoSaveGeometry();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* toolbar = new MiniToolbarDialog(this);
    toolbar->enableMultilang();
    layout->addWidget(toolbar);

    auto* content = new QVBoxLayout();
    content->setContentsMargins(11, 11, 11, 11);
    layout->addLayout(content);
    mLabelDescription = new QLabel(this);
    // Plain text, so that markup in a description is shown as it is and not interpreted.
    mLabelDescription->setTextFormat(Qt::PlainText);
    mLabelDescription->setWordWrap(true);
    content->addWidget(mLabelDescription);
    content->addSpacing(15);

    auto* row = new QHBoxLayout();
    mTree = new TreeCategoriesWidget(this);
    mTree->setEditable(true);
    mTree->setAttribute(Qt::WA_MacShowFocusRect, false);
    row->addWidget(mTree);

    // The common view buttons: add, remove, edit, in a panel of their own (the box that ties
    // them to the tree's selection is never shown).
    mButtonBox = new ViewButtonBox(this);
    auto* buttonsPanel = new QWidget(this);
    auto* buttons = new QVBoxLayout(buttonsPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    const struct
    {
        int role;
        QString text;
        const char* name;
    } roles[] = {
        {ViewButtonBox::ROLE_ADD, tr("Add"), "bt_add"},
        {ViewButtonBox::ROLE_REMOVE, tr("Remove"), "bt_remove"},
        {ViewButtonBox::ROLE_EDIT, tr("Edit"), "bt_edit"},
    };
    for (const auto& role : roles) {
        auto* button = new QPushButton(role.text, buttonsPanel);
        button->setObjectName(QLatin1String(role.name));
        buttons->addWidget(button);
        // The role, not the label or object name, tells the box what the button stands for.
        mButtonBox->addButton(role.role, button);
    }
    buttons->addStretch();
    row->addWidget(buttonsPanel);
    content->addLayout(row);

    // Done once the box has its buttons; it also connects the tree's central add button.
    mTree->connectToolbar(mButtonBox);
    mTree->refresh();
    addDialogBox_OkCancel(content);
    setMinimumSize(450, 400);
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::currentLangChanged, this,
            &ManagementCategoriesDialog::refreshLangs);
}

void ManagementCategoriesDialog::setDescription(const QString& description)
{
    mLabelDescription->setText(description);
}

void ManagementCategoriesDialog::refreshLangs()
{
    // The typed names must reach the documents first, because the refresh after it replaces the
    // texts shown.
    mTree->retrieveveAllDatas();
    mTree->refreshLangs();
}

void ManagementCategoriesDialog::accept()
{
    // Each failure path returns without calling QDialog::accept(), so the tree and its edits stay
    // open for another try.
    if (!mTree->saveCategoriesInDB()) {
        // A stop asked for by the user is told apart from an error and gets a plain notice.
        if (mTree->saveStopped()) {
            MessageBoxDravo::information(this, QString(), tr("The removal was stopped; nothing was changed."),
                                         QMessageBox::Ok);
            return;
        }
        const QStringList failures = mTree->saveFailures();
        QString text = tr("The categories could not be saved; nothing was changed.");
        // The list may be empty, for instance when the commit itself fails; the message then goes
        // without names.
        if (!failures.isEmpty())
            text += QLatin1Char('\n') + tr("Categories concerned: %1").arg(failures.join(QStringLiteral(", ")));
        MessageBoxDravo::warning(this, QString(), text, QMessageBox::Ok);
        return;
    }
    QDialog::accept();
}
