/*
 * Shows every message key in a table, one row each, and edits the texts of one language at a time.
 * loaded() builds the rows from mData, fillTexts() writes the texts of the language picked in the
 * box, and applyFilters() hides the rows that the filter or the search rules out. An edit goes
 * from the cell's editor through the table's itemChanged signal to onItemChanged(), which stores
 * it in mData; base files are written only by saveBase(). mFilling is set while the code itself
 * changes cells, so that these changes don't count as edits. loadBase() has to come before
 * loaded(), which reads the keys and languages once.
 */
#include "LocalizerToolWidget.h"

#include "LangChooserDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The text column's editor: a plain-text editor for the messages written on several lines
// (e-mail bodies), the usual line edit for the others.
class MessageTextDelegate : public QStyledItemDelegate
{
public:
    explicit MessageTextDelegate(LocalizerToolWidget* tool) : QStyledItemDelegate(tool), mTool(tool) {}

    // Asks isMultiLine() each time an editor opens, so a message that has gained a line break gets
    // the larger editor next time. The methods below don't ask again: they tell the two cases
    // apart by the editor's type, which therefore has to stay QPlainTextEdit here and there.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!isMultiLine(index))
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* editor = new QPlainTextEdit(parent);
        editor->setObjectName(QStringLiteral("edit_message_lines"));
        // The delegate leaves Tab to a plain-text editor, which would otherwise insert a tab
        // character. With this the focus moves on instead, which ends the edit and commits it.
        editor->setTabChangesFocus(true);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* lines = qobject_cast<QPlainTextEdit*>(editor)) {
            lines->setPlainText(index.data(Qt::EditRole).toString());
            // A freshly set text leaves the cursor at its start; typing should continue after the
            // last line.
            lines->moveCursor(QTextCursor::End);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* lines = qobject_cast<QPlainTextEdit*>(editor)) {
            // Writing to the model makes the table emit itemChanged, and that is how the text
            // reaches onItemChanged().
            model->setData(index, lines->toPlainText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!qobject_cast<QPlainTextEdit*>(editor)) {
            QStyledItemDelegate::updateEditorGeometry(editor, option, index);
            return;
        }
        // Room for a few lines more than the cell shows, over the rows below.
        QRect rect = option.rect;
        // The height is nine text lines plus 8 pixels, or the cell's own height when that is
        // larger. With a line spacing of 16, 16 * 9 + 8 gives 152: a cell 40 high gets an editor
        // of 152, a cell 200 high keeps 200.
        rect.setHeight(qMax(rect.height(), option.fontMetrics.lineSpacing() * 9 + 8));
        editor->setGeometry(rect);
    }

private:
    bool isMultiLine(const QModelIndex& index) const
    {
        // The index is that of the text cell, so the key is taken from the key column of the same
        // row. Without a key item the message counts as single-line.
        const QTableWidgetItem* key = mTool->table()->item(index.row(), LocalizerToolWidget::COLUMN_KEY);
        return key && mTool->isMultiLineMessage(key->text());
    }

    LocalizerToolWidget* mTool;
};

} // namespace

// Creates the widgets first and connects them last, because the slots use the boxes, the search
// line, the table and the information box together. The table has no rows until loaded() runs.
LocalizerToolWidget::LocalizerToolWidget(QWidget* parent, DataLocalizer::ModeLocalizer mode,
                                         const LocalizerToolInput& input)
    : QWidget(parent), mData(mode, input)
{
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(tr("Language"), this));
    mLangBox = new QComboBox(this);
    mLangBox->setObjectName(QStringLiteral("combo_lang"));
    bar->addWidget(mLangBox);
    bar->addSpacing(15);
    bar->addWidget(new QLabel(tr("Messages"), this));
    mFilterBox = new QComboBox(this);
    mFilterBox->setObjectName(QStringLiteral("combo_filter"));
    bar->addWidget(mFilterBox);
    bar->addSpacing(15);
    mSearch = new QLineEdit(this);
    mSearch->setObjectName(QStringLiteral("edit_search"));
    mSearch->setPlaceholderText(tr("Search a message"));
    mSearch->setClearButtonEnabled(true);
    bar->addWidget(mSearch, 1);
    layout->addLayout(bar);

    mTable = new QTableWidget(0, 3, this);
    mTable->setObjectName(QStringLiteral("table_messages"));
    mTable->setHorizontalHeaderLabels({tr("Message"),
                                       mode == DataLocalizer::MODE_APPLICATION ? tr("Default text") : tr("Reference text"),
                                       mode == DataLocalizer::MODE_APPLICATION ? tr("Your text") : tr("Text")});
    mTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    mTable->verticalHeader()->hide();
    // Rows follow their wrapped texts as the columns are laid out and resized.
    mTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    mTable->setSelectionMode(QAbstractItemView::SingleSelection);
    mTable->setWordWrap(true);
    // The table doesn't take ownership of a delegate; this one is deleted through its parent, the
    // tool.
    mTable->setItemDelegateForColumn(COLUMN_TEXT, new MessageTextDelegate(this));
    layout->addWidget(mTable, 1);

    mInfoBox = new QGroupBox(this);
    auto* infoLayout = new QVBoxLayout(mInfoBox);
    mInfoText = new QLabel(mInfoBox);
    mInfoText->setObjectName(QStringLiteral("label_filter_info"));
    mInfoText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    infoLayout->addWidget(mInfoText);
    mInfoBox->hide();
    layout->addWidget(mInfoBox);

    connect(mLangBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &LocalizerToolWidget::fillTexts);
    connect(mFilterBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &LocalizerToolWidget::applyFilters);
    connect(mSearch, &QLineEdit::textChanged, this, &LocalizerToolWidget::applyFilters);
    connect(mTable, &QTableWidget::itemChanged, this, &LocalizerToolWidget::onItemChanged);
}

LocalizerToolWidget::~LocalizerToolWidget() = default;

QString LocalizerToolWidget::saveButtonLabel()
{
    return QCoreApplication::translate("LocalizerToolWidget", "Save");
}

// Clears the previous error first, so errorString() speaks of the latest load or save only.
bool LocalizerToolWidget::loadBase(const QStringList& keys)
{
    mError.clear();
    return mData.loadBase(keys, &mError);
}

bool LocalizerToolWidget::saveBase()
{
    mError.clear();
    return mData.saveBase(&mError);
}

void LocalizerToolWidget::loadLangDatas(const QString& lang)
{
    mData.addLang(lang);
}

QList<FilteringMessageItemInfos> LocalizerToolWidget::searchMessageFiltering() const
{
    return {};
}

// Compares against the same reference language as fillTexts(): English in administration mode,
// otherwise the current one. A line break on either side is enough, so an English text of two
// lines opens the large editor even while the translation is still empty.
bool LocalizerToolWidget::isMultiLineMessage(const QString& key) const
{
    const QString lang = currentLang();
    const QString referenceLang = mode() == DataLocalizer::MODE_ADMIN ? QStringLiteral("en") : lang;
    return mData.baseText(referenceLang, key).contains(QLatin1Char('\n'))
        || mData.editedText(lang, key).contains(QLatin1Char('\n'));
}

// Returns the code stored as the entry's data, not its visible label; empty when the box has no
// current entry.
QString LocalizerToolWidget::currentLang() const
{
    return mLangBox->currentData().toString();
}

// Compares the keys exactly, case included, and also finds rows hidden by applyFilters().
int LocalizerToolWidget::rowOfKey(const QString& key) const
{
    for (int row = 0; row < mTable->rowCount(); ++row) {
        if (mTable->item(row, COLUMN_KEY)->text() == key)
            return row;
    }
    return -1;
}

// Rebuilds the boxes and all rows, so it can be called again when messages or languages have been
// added. The language chosen before is kept if it is still offered.
void LocalizerToolWidget::loaded()
{
    // Refilling the boxes and setting items below emits signals that run the slots. With the flag
    // set, onItemChanged() ignores the new cells instead of marking the tool modified.
    mFilling = true;
    // The box lists the filters in the order of mFilters, after "All messages"; applyFilters()
    // relies on this to find a filter by its position.
    mFilters = searchMessageFiltering();
    mFilterBox->clear();
    mFilterBox->addItem(tr("All messages"));
    for (const FilteringMessageItemInfos& filter : qAsConst(mFilters))
        mFilterBox->addItem(filter.label);

    // Read before clear(), which loses the selection.
    const QString previous = currentLang();
    mLangBox->clear();
    for (const QString& lang : mData.langs())
        mLangBox->addItem(LangChooserDialog::languageLabel(lang) + QStringLiteral(" (") + lang + QLatin1Char(')'), lang);
    const int index = mLangBox->findData(previous);
    mLangBox->setCurrentIndex(index >= 0 ? index : 0);

    const QStringList keys = mData.keys();
    mTable->setRowCount(keys.size());
    for (int row = 0; row < keys.size(); ++row) {
        auto* key = new QTableWidgetItem(keys.at(row));
        // Leaving out Qt::ItemIsEditable makes the key and reference cells read-only; the text
        // cell keeps the default flags and can be edited.
        key->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        key->setToolTip(mData.comment(keys.at(row)));
        mTable->setItem(row, COLUMN_KEY, key);
        auto* reference = new QTableWidgetItem;
        reference->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        mTable->setItem(row, COLUMN_REFERENCE, reference);
        mTable->setItem(row, COLUMN_TEXT, new QTableWidgetItem);
    }
    mFilling = false;
    fillTexts();
    applyFilters();
}

void LocalizerToolWidget::fillTexts()
{
    const QString lang = currentLang();
    // Administration: the English text beside the edited one; application: the shop's default.
    const QString referenceLang = mode() == DataLocalizer::MODE_ADMIN ? QStringLiteral("en") : lang;
    // loaded() triggers this slot through the language box while its own filling is under way.
    // Putting the old value back, rather than false, keeps the flag set until loaded() has
    // finished.
    const bool wasFilling = mFilling;
    mFilling = true;
    for (int row = 0; row < mTable->rowCount(); ++row) {
        const QString key = mTable->item(row, COLUMN_KEY)->text();
        mTable->item(row, COLUMN_REFERENCE)->setText(mData.baseText(referenceLang, key));
        mTable->item(row, COLUMN_TEXT)->setText(mData.editedText(lang, key));
    }
    mFilling = wasFilling;
}

// A row is shown when it passes both the filter and the search. This runs when either changes and
// at the end of loaded(), not after an edit, so a row stays in view while its text is being
// changed.
void LocalizerToolWidget::applyFilters()
{
    // Entry 0 is "All messages", so entry 3 stands for mFilters.at(2). Entry 0 gives -1 and an
    // empty box -2, both meaning no filter.
    const int filterIndex = mFilterBox->currentIndex() - 1;
    const FilteringMessageItemInfos* filter = filterIndex >= 0 && filterIndex < mFilters.size() ? &mFilters.at(filterIndex)
                                                                                               : nullptr;
    const QString search = mSearch->text().trimmed();
    for (int row = 0; row < mTable->rowCount(); ++row) {
        const QString key = mTable->item(row, COLUMN_KEY)->text();
        bool shown = !filter;
        // One matching prefix is enough, and case is ignored: "cart:" shows "Cart:title". A filter
        // without prefixes hides every row.
        if (filter) {
            for (const QString& prefix : filter->filterStrings)
                shown = shown || key.startsWith(prefix, Qt::CaseInsensitive);
        }
        // The search text may appear in the key, the reference or the edited text. It was trimmed
        // above, so a search of blanks only counts as none.
        if (shown && !search.isEmpty()) {
            shown = false;
            for (int column = COLUMN_KEY; column <= COLUMN_TEXT; ++column)
                shown = shown || mTable->item(row, column)->text().contains(search, Qt::CaseInsensitive);
        }
        mTable->setRowHidden(row, !shown);
    }
    const bool info = filter && !filter->infoText.isEmpty();
    mInfoBox->setTitle(info ? filter->infoTitle : QString());
    mInfoText->setText(info ? filter->infoText : QString());
    mInfoBox->setVisible(info);
}

void LocalizerToolWidget::onItemChanged(QTableWidgetItem* item)
{
    if (mFilling || !item || item->column() != COLUMN_TEXT)
        return;
    const QString key = mTable->item(item->row(), COLUMN_KEY)->text();
    const QString lang = currentLang();
    // A cell set to the text already stored must not mark the tool as modified.
    if (mData.editedText(lang, key) == item->text())
        return;
    // The text and the flag are set before the signal, so a slot connected to modified() already
    // finds the new state.
    mData.setEditedText(lang, key, item->text());
    mModified = true;
    emit modified();
}
