/*
 * Lets the user edit a category's name and SEO texts, one language at a time, on a private copy of
 * the item's document. The fields show the edition language; on a language switch or on acceptance
 * they are first written back to the copy under that language. Acceptance then copies the document
 * to the tree item, while cancelling leaves the item as it was.
 */
#include "EditionCategoryDialog.h"
#include "ui_EditionCategoryDialog.h"

#include "GlobalNexaDBEventDispatcher.h"
#include "MiniToolbarDialog.h"
#include "Project.h"
#include "TableCategoryLocalized.h"
#include "TreeCategoryItem.h"

#include <QTextCursor>
#include <QTextEdit>

namespace {

const int MAX_NAME = 128;
const int MAX_META_TITLE = 70;
const int MAX_META_DESCRIPTION = 160;

// Keeps the editor's text to `maxLength` characters, cutting what is typed beyond.
void limitTextLength(QTextEdit* edit, int maxLength)
{
    // Removing the excess emits textChanged again; that second call finds the text within the
    // limit and returns, so the recursion ends.
    QObject::connect(edit, &QTextEdit::textChanged, edit, [edit, maxLength] {
        // characterCount() includes the document's final paragraph separator, hence the minus one:
        // 161 typed characters count as 162, and the last one is cut.
        if (edit->document()->characterCount() - 1 <= maxLength)
            return;
        QTextCursor cursor(edit->document());
        cursor.setPosition(maxLength);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    });
}

// Switches a document to a language for the time of a scope.
class LanguageScope
{
public:
    LanguageScope(Document& document, long long idLang)
        : mDocument(document)
        , mIdLangBefore(document.id_lang())
    {
        // The previous language is read in the initialiser list, before this change, and comes
        // back even on an early return. The document must outlive the scope.
        mDocument.setIdLang(idLang);
    }
    ~LanguageScope() { mDocument.setIdLang(mIdLangBefore); }

private:
    Document& mDocument;
    long long mIdLangBefore;
};

} // namespace

EditionCategoryDialog::EditionCategoryDialog(QWidget* parent, TreeCategoryItem* item)
    : Dialog(parent)
    , mItem(item)
    , mDocument(nullptr, -1)
    , ui(new Ui::EditionCategoryDialog)
{
    ui->setupUi(this);
    setWindowTitle(tr("Category edition"));
    enableAutoSaveGeometry();
    if (mItem)
        mDocument.copyDoc(mItem->document());
    // Loads the shop's languages up front, so that switching shows stored texts.
    if (Project::instance())
        mDocument.loadLocalizedDatas(Project::instance()->langIds());
    mIdLangEdition = mDocument.id_lang();

    auto* layoutMultilang = new QVBoxLayout(ui->widget_multilang);
    layoutMultilang->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new MiniToolbarDialog(ui->widget_multilang);
    toolbar->enableMultilang();
    layoutMultilang->addWidget(toolbar);

    ui->label_name->setText(QCoreApplication::translate("FormDocument", "Category name long label"));
    ui->label_meta_title->setText(QCoreApplication::translate("FormDocument", "Meta title long label"));
    ui->label_meta_description->setText(QCoreApplication::translate("FormDocument", "Meta description long label"));
    ui->edit_name->setMaxLength(MAX_NAME);
    ui->edit_meta_title->setMaxLength(MAX_META_TITLE);
    ui->edit_meta_description->setPlainTextOnly(true);
    limitTextLength(ui->edit_meta_description->textEdit(), MAX_META_DESCRIPTION);
    connectDialogBox_OkCancel(ui->buttonBox);
    setMinimumSize(500, 450);

    retrieveProperties();
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::currentLangChanged, this,
            &EditionCategoryDialog::onCurrentLangChanged);
}

EditionCategoryDialog::~EditionCategoryDialog()
{
    delete ui;
}

void EditionCategoryDialog::retrieveProperties()
{
    // The document's own language is changed only while the fields are filled.
    LanguageScope scope(mDocument, mIdLangEdition);
    ui->edit_name->setText(mDocument.valueString(TableCategoryLocalized::F_LOC_NAME));
    ui->edit_meta_title->setText(mDocument.valueString(TableCategoryLocalized::F_META_TITLE));
    ui->edit_meta_description->setText(mDocument.valueString(TableCategoryLocalized::F_META_DESCRIPTION));
}

void EditionCategoryDialog::saveProperties()
{
    LanguageScope scope(mDocument, mIdLangEdition);
    // simplified() trims the ends and turns inner runs of white space, line breaks included, into
    // single spaces. The description below is kept as typed.
    mDocument.setValue(TableCategoryLocalized::F_LOC_NAME, ui->edit_name->text().simplified());
    mDocument.setValue(TableCategoryLocalized::F_META_TITLE, ui->edit_meta_title->text().simplified());
    mDocument.setValue(TableCategoryLocalized::F_META_DESCRIPTION, ui->edit_meta_description->toText());
}

void EditionCategoryDialog::onCurrentLangChanged()
{
    // Must come before the edition language changes, or the text on screen would be stored under
    // the new language.
    saveProperties();
    mIdLangEdition = GlobalNexaDBEventDispatcher::currentIdLang();
    retrieveProperties();
}

void EditionCategoryDialog::accept()
{
    saveProperties();
    if (mItem) {
        // The tree may have followed a language switch meanwhile: the item keeps its language.
        const long long idLangItem = mItem->document().id_lang();
        mItem->document().copyDoc(mDocument);
        // copyDoc() may bring in the language the dialog started with, so the one noted above is
        // put back before the item reloads.
        mItem->document().setIdLang(idLangItem);
        mItem->load();
    }
    QDialog::accept();
}
