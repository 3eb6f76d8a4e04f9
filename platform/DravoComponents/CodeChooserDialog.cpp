/*
 * Offers a filtered list from which one code is taken. A derived constructor adds its entries with
 * addEntry() and then calls fillDone(), which removes or preselects codes and sorts the rest. From
 * then on typing and selecting both lead to updateOkButton(), and accept() asks the same
 * chosenItem(), so the button and the acceptance follow one rule. An entry's code travels in its
 * UserRole data, apart from the text shown.
 */
#include "CodeChooserDialog.h"

#include <QCollator>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

CodeChooserDialog::CodeChooserDialog(QWidget* parent, const QString& title, const QString& filterPlaceholder)
    : Dialog(parent)
{
    setWindowTitle(title);
    enableAutoSaveGeometry();
    setMinimumSize(300, 400);

    auto* layout = new QVBoxLayout(this);
    mFilter = new QLineEdit(this);
    mFilter->setObjectName(QStringLiteral("edit_filter"));
    mFilter->setPlaceholderText(filterPlaceholder);
    mFilter->setClearButtonEnabled(true);
    layout->addWidget(mFilter);
    mList = new QListWidget(this);
    mList->setObjectName(QStringLiteral("list_codes"));
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(mList, 1);
    QDialogButtonBox* box = addDialogBox_OkCancel(layout);
    mOkButton = box->button(QDialogButtonBox::Ok);

    connect(mFilter, &QLineEdit::textChanged, this, &CodeChooserDialog::applyFilter);
    connect(mList, &QListWidget::itemSelectionChanged, this, &CodeChooserDialog::updateOkButton);
    // The clicks have already selected the entry by then, so accept() finds it through
    // chosenItem().
    connect(mList, &QListWidget::itemDoubleClicked, this, &CodeChooserDialog::accept);
    updateOkButton();
    mFilter->setFocus();
}

QString CodeChooserDialog::normalized(const QString& code) const
{
    return code.trimmed().toLower();
}

void CodeChooserDialog::addEntry(const QString& code, const QString& text, const QIcon& icon)
{
    auto* item = new QListWidgetItem(icon, text, mList);
    item->setData(Qt::UserRole, code);
}

// When called from a constructor, this reaches the normalized() of the class being constructed,
// not an override in a class derived further.
void CodeChooserDialog::fillDone(const QStringList& codes, CodesUse use)
{
    QSet<QString> given;
    for (const QString& code : codes) {
        // Blank codes are left out, so a caller without a current value can pass an empty string
        // and preselect nothing.
        if (!code.trimmed().isEmpty())
            given.insert(normalized(code));
    }
    QList<QListWidgetItem*> items;
    while (mList->count() > 0) {
        // takeItem() hands over ownership, so an item taken must be deleted or added back below.
        QListWidgetItem* item = mList->takeItem(0);
        if (use == ExcludeCodes && given.contains(normalized(item->data(Qt::UserRole).toString())))
            delete item;
        else
            items << item;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(items.begin(), items.end(), [&collator](const QListWidgetItem* a, const QListWidgetItem* b) {
        return collator.compare(a->text(), b->text()) < 0;
    });
    for (QListWidgetItem* item : qAsConst(items)) {
        mList->addItem(item);
        // The first match in text order becomes current; later matches find a current item and are
        // passed over.
        if (use == PreselectCodes && !mList->currentItem() && given.contains(normalized(item->data(Qt::UserRole).toString())))
            mList->setCurrentItem(item);
    }
    if (mList->currentItem())
        mList->scrollToItem(mList->currentItem());
    updateOkButton();
}

void CodeChooserDialog::applyFilter(const QString& text)
{
    const QString filter = text.trimmed();
    for (int row = 0; row < mList->count(); ++row) {
        QListWidgetItem* item = mList->item(row);
        // The text matches by any part, the code only as a whole: "de" shows the entry coded "DE"
        // even if its name lacks those letters, but a code such as "DEX" doesn't match by itself.
        const bool shown = filter.isEmpty() || item->text().contains(filter, Qt::CaseInsensitive)
                || item->data(Qt::UserRole).toString().compare(filter, Qt::CaseInsensitive) == 0;
        item->setHidden(!shown);
    }
    // A picked entry that the filter hides is no longer picked; no other one is picked for it.
    QListWidgetItem* current = mList->currentItem();
    if (current && current->isHidden()) {
        mList->clearSelection();
        mList->setCurrentItem(nullptr);
    }
    updateOkButton();
}

QListWidgetItem* CodeChooserDialog::chosenItem() const
{
    // The entry the merchant selected, else the only one the filter shows.
    for (QListWidgetItem* item : mList->selectedItems()) {
        if (!item->isHidden())
            return item;
    }
    QListWidgetItem* onlyShown = nullptr;
    for (int row = 0; row < mList->count(); ++row) {
        QListWidgetItem* item = mList->item(row);
        if (item->isHidden())
            continue;
        // A second visible entry makes the choice ambiguous, so nothing is chosen unless one is
        // selected.
        if (onlyShown)
            return nullptr;
        onlyShown = item;
    }
    return onlyShown;
}

void CodeChooserDialog::updateOkButton()
{
    mOkButton->setEnabled(chosenItem() != nullptr);
}

void CodeChooserDialog::accept()
{
    QListWidgetItem* chosen = chosenItem();
    if (!chosen)
        return;
    // Stored before the dialog closes, so whatever the acceptance triggers can already read
    // selectedCode().
    mSelectedCode = chosen->data(Qt::UserRole).toString();
    Dialog::accept();
}
