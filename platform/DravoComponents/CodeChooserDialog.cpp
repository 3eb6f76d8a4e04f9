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
    connect(mList, &QListWidget::currentItemChanged, this, &CodeChooserDialog::onCurrentChanged);
    connect(mList, &QListWidget::itemDoubleClicked, this, &CodeChooserDialog::accept);
    onCurrentChanged();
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

void CodeChooserDialog::fillDone(const QStringList& codes, CodesUse use)
{
    QSet<QString> given;
    for (const QString& code : codes) {
        if (!code.trimmed().isEmpty())
            given.insert(normalized(code));
    }
    QList<QListWidgetItem*> items;
    while (mList->count() > 0) {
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
        if (use == PreselectCodes && !mList->currentItem() && given.contains(normalized(item->data(Qt::UserRole).toString())))
            mList->setCurrentItem(item);
    }
    if (mList->currentItem())
        mList->scrollToItem(mList->currentItem());
    onCurrentChanged();
}

void CodeChooserDialog::applyFilter(const QString& text)
{
    const QString filter = text.trimmed();
    QListWidgetItem* firstShown = nullptr;
    for (int row = 0; row < mList->count(); ++row) {
        QListWidgetItem* item = mList->item(row);
        const bool shown = filter.isEmpty() || item->text().contains(filter, Qt::CaseInsensitive)
                || item->data(Qt::UserRole).toString().compare(filter, Qt::CaseInsensitive) == 0;
        item->setHidden(!shown);
        if (shown && !firstShown)
            firstShown = item;
    }
    QListWidgetItem* current = mList->currentItem();
    if (!current || current->isHidden())
        mList->setCurrentItem(firstShown);
    onCurrentChanged();
}

void CodeChooserDialog::onCurrentChanged()
{
    QListWidgetItem* current = mList->currentItem();
    mOkButton->setEnabled(current && !current->isHidden());
}

void CodeChooserDialog::accept()
{
    QListWidgetItem* current = mList->currentItem();
    if (!current || current->isHidden())
        return;
    mSelectedCode = current->data(Qt::UserRole).toString();
    Dialog::accept();
}
