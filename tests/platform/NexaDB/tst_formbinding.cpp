/*
 * Tests the path of a value between bound widgets, a form, a Document and a database, and the path
 * of a chosen file from a button into the project folder. FormbindingFixture supplies a fresh
 * database with two languages, and its open() must succeed before documents can be made. Editor
 * then binds widgets to a FormItem over one Document. The form tests type into the widgets,
 * validate or save through the form, and read the result back through a second Document. The
 * button tests save files for a stored item and compare the copies, paths and rows. The project
 * folder is static state, which the fixture sets and resets.
 */
#include "TestMain.h"
#include "ModelDatabase.h"

#include "Document.h"
#include "DocumentDef.h"
#include "DocumentInfos.h"
#include "Errorable.h"
#include "FormDocument.h"
#include "ImageResourceButton.h"
#include "InputValidator.h"
#include "IntValueFormBinder.h"
#include "LineEdit.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlRecordFile.h"
#include "NetSqlTable.h"
#include "NetSqlTableLocalized.h"
#include "SystemTables.h"
#include "TableResourceFile.h"
#include "UnprivilegedFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

const int DOC_BOUND_ITEM = 101;

// Items with a localized name and description, a price, a flag, a choice and files.
class FormModel : public NetSqlDatabase
{
public:
    FormModel()
    {
        // The column names here are the contract with FormItem and Editor: "price" must be spelled
        // alike in the table, in the FormField and in bind(). Both tables are built under the name
        // "item"; the localized one holds the two texts that exist once per language.
        auto* item = new NetSqlTable("item", this);
        new Field(item, "reference", FieldTypeDef::TypeVarchar, 32);
        new Field(item, "price", FieldTypeDef::TypeDouble);
        new Field(item, "offline", FieldTypeDef::TypeBool);
        new Field(item, "availability", FieldTypeDef::TypeInt);
        auto* localized = new NetSqlTableLocalized("item", this);
        new Field(localized, "loc_name", FieldTypeDef::TypeVarchar, 128);
        new Field(localized, "description", FieldTypeDef::TypeText);
        // This gives the item its file rows, which the button tests count in the table
        // "item_res_file".
        new TableResourceFile(this, "item");
    }

    bool initializeDocuments() override
    {
        // Registers the system document types and then ties DOC_BOUND_ITEM to the "item" table.
        // Document objects made with that number depend on this entry to reach the columns
        // declared in the constructor.
        DocumentInfos::initSystemDocumentDefs(this);
        documentInfos() << DocumentDef(DOC_BOUND_ITEM, getNsTable("item"));
        return true;
    }
};

// The field declarations of an item, as an application form declares them.
class FormItem : public FormDocument
{
public:
    explicit FormItem(Document* item) : FormDocument(item)
    {
        // The pointer is reused for one field after another, so a field has to be configured and
        // streamed into the form before the next one is assigned. The limit of 32 matches the size
        // of the column.
        auto* field = new FormField("reference", FormFieldType::TypeLineText, 32);
        field->setLabelLong("Reference");
        // The minimum length of 0 lets an empty reference pass, which roundTrip relies on since it
        // types none. The last argument lists the punctuation accepted besides letters and digits;
        // "$" is not in it, so "REF$1" is refused.
        field->setFieldValidator(InputValidator::alphaNumValidator(0, 32, " :._-#/"));
        *this << field;
        field = new FormField("price", FormFieldType::TypeDouble);
        field->setLabelLong("Price");
        // Accepts 0 to 100,000,000 with up to six decimals. The extreme prices in roundTrip_data,
        // 0.000001 and 99999999.999999, sit just inside these limits, while -1 falls below them.
        field->setFieldValidator(InputValidator::doubleValidator(0.0, 1e8, 6));
        // A new item shows this default as "0" once the editor is loaded. It does not make the
        // field optional: a price emptied by hand is still refused by validation.
        field->setDefaultValue(0);
        *this << field;
        *this << new FormField("offline", FormFieldType::TypeBool);
        field = new FormField("availability", FormFieldType::TypeInt);
        field->setDefaultValue(3);
        *this << field;
        field = new FormField("loc_name", FormFieldType::TypeLineText, 128, FormFieldType::MultiLang);
        field->setLabelLong("Name");
        // The limit is repeated in the validator so that a text of 129 characters is refused
        // before it reaches a column of 128. Keep the column, the field and the validator at the
        // same number.
        field->setFieldValidator(InputValidator::lengthValidator(128));
        *this << field;
        field = new FormField("description", FormFieldType::TypeText, 6000, FormFieldType::MultiLang);
        // The column itself is declared without a size, so the limit of 6000 characters is set by
        // the form alone.
        field->setFieldValidator(InputValidator::lengthValidator(6000));
        *this << field;
    }
};

// An item editor: two tab pages of bound widgets over one form.
struct Editor
{
    // Member order matters here. Members are destroyed in reverse, so the form goes first, then
    // the availability binder, and the window with its child widgets last; the form therefore does
    // not outlive what it is bound to. The Document passed in is not owned and has to outlive the
    // editor.
    QWidget window;
    QTabWidget* tabs;
    LineEdit* name;
    QPlainTextEdit* description;
    LineEdit* reference;
    LineEdit* price;
    QCheckBox* offline;
    IntValueFormBinder availability;
    std::unique_ptr<FormItem> form;

    explicit Editor(Document* item)
    {
        // The widgets are created without a parent and get one from the layouts and from addTab,
        // so the window deletes them. Page 0 holds the name and description, page 1 the reference,
        // price and check box; the tests rely on these indexes.
        auto* layout = new QVBoxLayout(&window);
        tabs = new QTabWidget(&window);
        layout->addWidget(tabs);
        auto* general = new QWidget;
        auto* generalLayout = new QVBoxLayout(general);
        name = new LineEdit;
        description = new QPlainTextEdit;
        generalLayout->addWidget(name);
        generalLayout->addWidget(description);
        auto* prices = new QWidget;
        auto* pricesLayout = new QVBoxLayout(prices);
        reference = new LineEdit;
        price = new LineEdit;
        offline = new QCheckBox;
        pricesLayout->addWidget(reference);
        pricesLayout->addWidget(price);
        pricesLayout->addWidget(offline);
        tabs->addTab(general, "General");
        tabs->addTab(prices, "Prices");

        form.reset(new FormItem(item));
        form->bind("loc_name", name);
        form->bind("description", description);
        form->bind("reference", reference);
        form->bind("price", price);
        form->bind("offline", offline);
        // Availability has no widget: the binder is a plain member bound by address, and the tests
        // set its value directly as a control would.
        form->bind("availability", &availability);
        // The suffix is not part of the text: the tests expect text() to give "0" or "12,5"
        // without the sign.
        price->setSuffix("€");
    }

    // As the product editor loads: fill the widgets, then count as unmodified.
    void load()
    {
        // The order matters: the values go into the widgets first, and the state reached is then
        // declared unmodified. Called the other way round, the reset could not cover anything that
        // the filling changed.
        form->retrieveValues();
        form->setDocumentUnmodified();
    }
};

// An open database of the model in a temporary folder, with two languages.
struct FormbindingFixture
{
    // The folder is declared first so that it is destroyed last, after the database object that
    // has its file open inside it.
    QTemporaryDir dir;
    FormModel model;
    std::unique_ptr<LocalSqlDatabase> db;
    long long lang1 = -1;
    long long lang2 = -1;

    bool open()
    {
        // The database has to be open before languages can be added to it. An id of -1 means that
        // a language was not added, and the final test turns that into a failed open().
        if (!openModelDatabase(model, dir.filePath("shop.sqlite"), db))
            return false;
        lang1 = addLang("fr-fr");
        lang2 = addLang("en-gb");
        // Stored file paths such as "resources/a_1.png" are relative to this folder. The setting
        // is static, so two fixtures alive at the same time would share it.
        NetSqlRecordFile::setProjectDirForTests(dir.path() + "/");
        return lang1 >= 0 && lang2 >= 0;
    }

    // Runs also when a QVERIFY fails, since that returns from the test function and destroys the
    // local fixture. The next test thus does not inherit a project folder that has been deleted.
    ~FormbindingFixture() { NetSqlRecordFile::setProjectDirForTests(QString()); }

    long long addLang(const QString& code) { return addModelLang(model, db.get(), code); }

    // A stored item in lang1.
    long long storedItem(const QString& name, double price)
    {
        // Goes through a Document and not through a form, so the tests start from a row that the
        // code under test did not write. It needs lang1, hence a successful open(), and returns -1
        // when the save fails.
        Document item(db.get(), DOC_BOUND_ITEM, lang1);
        item.setValue("loc_name", name);
        item.setValue("price", price);
        return item.saveAndMarkAsUpdated() ? item.sqlId() : -1;
    }

    Document loaded(long long id, long long lang)
    {
        // Builds a new Document from the database, so a comparison sees what was stored and not
        // what the edited object still holds in memory. The language chooses which name and
        // description are read.
        Document item(db.get(), DOC_BOUND_ITEM, lang);
        item.load(id);
        return item;
    }

    QVariant scalar(const QString& sql) const
    {
        QSqlQuery query(db->database());
        // A query that fails and one without rows both give an invalid QVariant. Otherwise the
        // result is the first column of the first row.
        if (!query.exec(sql) || !query.next())
            return QVariant();
        return query.value(0);
    }
};

// Answers the next modal message box with Ok and keeps its text.
void closeNextMessageBox(QString* text)
{
    // A modal box blocks its caller in an event loop of its own, so the answer has to be scheduled
    // beforehand; the timer then fires inside that loop. Call this just before the action that
    // opens the box, and keep the string alive until then. If no box is open when the timer fires,
    // the text stays empty, which the callers check.
    QTimer::singleShot(0, [text] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *text = box->text();
            box->done(QMessageBox::Ok);
        }
    });
}

QString writePng(const QString& path, const QColor& color)
{
    // The size is arbitrary but the colour is not: different colours give different file bytes,
    // which lets a test tell copies apart by content. An empty result reports that the image could
    // not be written.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path, "PNG") ? path : QString();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it fills the table from which the slot of the same name runs once per row.
class TestFormBinding : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void loadingIsNoEdit();
    void userEditMarksModified();
    void refusedFieldStopsWithMessageAndFocus_data();
    void refusedFieldStopsWithMessageAndFocus();
    void languagesKeepTheirTexts();
    void cancelRestoresTheDocument();
};

void TestFormBinding::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("typedPrice");
    QTest::addColumn<double>("price");

    QTest::newRow("plain") << "Chair" << "Oak chair" << "12.5" << 12.5;
    // The comma is accepted as a decimal separator, so "12,5" and "12.5" must both store 12.5. The
    // empty description checks that an empty text survives the trip too.
    QTest::newRow("decimal comma") << "Table" << "" << "12,5" << 12.5;
    QTest::newRow("non-ASCII") << QString::fromUtf8("Café — 茶 🍵 Größe") << QString::fromUtf8("½ m²\nZeile 2\n\tété")
                               << "0,000001" << 0.000001;
    // Both texts are exactly at their limits: 128 characters for the name, and 8 characters
    // repeated 750 times, that is 6000, for the description.
    QTest::newRow("longest") << QString(128, QChar(0x00E9)) << QString::fromUtf8("Ünïcødé ").repeated(750)
                             << "99999999,999999" << 99999999.999999;
}

// Typed values reach the database through saveValues and come back unchanged in a new editor.
void TestFormBinding::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, typedPrice);
    QFETCH(double, price);

    FormbindingFixture f;
    QVERIFY(f.open());
    Document item(f.db.get(), DOC_BOUND_ITEM, f.lang1);
    Editor editor(&item);
    editor.load();
    // The text field shows the form's default value, although the Document has not been stored
    // yet.
    QCOMPARE(editor.price->text(), QString("0")); // a new item shows the default

    editor.name->setText(name);
    editor.description->setPlainText(description);
    // The price is typed key by key so that the live check of the input runs on each character;
    // the comparison below fails if it swallows one. The default "0" has to be cleared first, or
    // the typed digits would be added to it.
    editor.price->clear();
    QTest::keyClicks(editor.price, typedPrice);
    QCOMPARE(editor.price->text(), typedPrice);
    editor.offline->setChecked(true);
    editor.availability.setValue(5);
    QVERIFY(editor.form->validate(&editor.window, false));
    QVERIFY(editor.form->saveValues(true));
    // The item had no row before, so a valid id shows that saveValues(true) went through to the
    // database.
    QVERIFY(item.sqlId() >= 0);
    QVERIFY(!editor.form->isModified());

    Document again = f.loaded(item.sqlId(), f.lang1);
    QCOMPARE(again.value("loc_name").toString(), name);
    QCOMPARE(again.value("description").toString(), description);
    // Near 100,000,000 neighbouring doubles lie about 0.000000015 apart, more than this tolerance,
    // so the longest price has to come back as the very same double. For 0.000001 the tolerance is
    // a thousandth of the value.
    QVERIFY(qAbs(again.value("price").toDouble() - price) < 1e-9);
    QCOMPARE(again.boolValue("offline"), true);
    QCOMPARE(again.intValue("availability"), 5LL);

    // The second editor works on the reloaded Document, so it tests the way from the database to
    // the widgets separately from the first editor's state.
    Editor reopened(&again);
    reopened.load();
    QCOMPARE(reopened.name->text(), name);
    QCOMPARE(reopened.description->toPlainText(), description);
    QVERIFY(qAbs(LineEdit::stringEditToDouble(reopened.price->text()) - price) < 1e-9);
    QVERIFY(reopened.offline->isChecked());
    QCOMPARE(reopened.availability.value(), 5);
    QVERIFY(!reopened.form->isModified());
    // Saving what was loaded writes nothing.
    QVERIFY(reopened.form->saveValues(false));
    QVERIFY(!again.modified());
}

// Filling widgets from code changes their contents just as typing does, so the form has to tell
// the two apart. This test calls retrieveValues alone, because load() would reset the modified
// state and hide a mistake.
void TestFormBinding::loadingIsNoEdit()
{
    FormbindingFixture f;
    QVERIFY(f.open());
    Document item = f.loaded(f.storedItem("Lamp", 3.25), f.lang1);
    Editor editor(&item);
    // The spy is attached before the filling, so that a signal sent while the widgets receive
    // their values is counted.
    QSignalSpy spy(editor.form.get(), &Form::modified);
    editor.form->retrieveValues();
    QCOMPARE(editor.name->text(), QString("Lamp"));
    QCOMPARE(editor.price->text(), QString("3.25"));
    QVERIFY(!editor.form->isModified());
    QCOMPARE(spy.count(), 0);
}

void TestFormBinding::userEditMarksModified()
{
    FormbindingFixture f;
    QVERIFY(f.open());
    Document item = f.loaded(f.storedItem("Lamp", 3.25), f.lang1);

    // One edit for each kind of bound control: line edit, plain text, check box and the binder
    // without a widget. The check box is on the second page, so that page is brought to the front
    // before the key is sent.
    const QList<std::function<void(Editor&)>> edits = {
        [](Editor& e) { QTest::keyClick(e.name, Qt::Key_A); },
        [](Editor& e) { QTest::keyClicks(e.description, "x"); },
        [](Editor& e) {
            e.tabs->setCurrentIndex(1);
            QTest::keyClick(e.offline, Qt::Key_Space);
        },
        [](Editor& e) { e.availability.setValue(4); },
    };
    for (int i = 0; i < edits.size(); ++i) {
        const auto& edit = edits.at(i);
        // A new editor per edit keeps the modified state of one from hiding a failure of the next.
        // The Document can be shared because no edit is saved into it.
        Editor editor(&item);
        editor.window.show();
        editor.load();
        QVERIFY(!editor.form->isModified());
        // Created after load(), so the signals it records come from the edit alone. The last one
        // must carry true as its first argument.
        QSignalSpy spy(editor.form.get(), &Form::modified);
        edit(editor);
        QVERIFY2(editor.form->isModified(), qPrintable(QString("edit %1").arg(i)));
        QVERIFY(!spy.isEmpty());
        QCOMPARE(spy.last().at(0).toBool(), true);
    }
}

void TestFormBinding::refusedFieldStopsWithMessageAndFocus_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");

    QTest::newRow("price not a number") << "price" << "12,5,3";
    QTest::newRow("price below zero") << "price" << "-1";
    QTest::newRow("price empty") << "price" << "";
    // One character more than the limit of 128.
    QTest::newRow("name too long") << "loc_name" << QString(129, QChar(0x00E9));
    QTest::newRow("reference with a forbidden character") << "reference" << "REF$1";
}

// A refused field: its validator's message is shown, the widget takes the focus on its page,
// and the document is left as it was.
void TestFormBinding::refusedFieldStopsWithMessageAndFocus()
{
    QFETCH(QString, field);
    QFETCH(QString, text);

    FormbindingFixture f;
    QVERIFY(f.open());
    const long long id = f.storedItem("Lamp", 3.25);
    Document item = f.loaded(id, f.lang1);
    Editor editor(&item);
    editor.window.show();
    QApplication::setActiveWindow(&editor.window);
    editor.load();
    auto* widget = qobject_cast<QLineEdit*>(editor.form->boundWidget(field));
    QVERIFY(widget);
    widget->setText(text); // pasted: no live check
    // Brings the page without the tested field to the front: the name is on page 0, so page 1 is
    // shown, and the reverse for price and reference. Validation then has to change the page
    // itself for the last checks to pass.
    editor.tabs->setCurrentIndex(field == "loc_name" ? 1 : 0);

    QString shown;
    closeNextMessageBox(&shown);
    QVERIFY(!editor.form->validate(&editor.window, true));
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown, editor.form->field(field)->fieldValidator()->errorMessage());
    QCOMPARE(editor.form->lastRefusedField(), field);
    QCOMPARE(editor.window.focusWidget(), widget);
    QVERIFY(editor.tabs->currentWidget()->isAncestorOf(widget));

    // Both sides are checked: the Document in memory is unmodified, and a fresh read still gives
    // the stored name and price.
    QVERIFY(!item.modified());
    Document stored = f.loaded(id, f.lang1);
    QCOMPARE(stored.value("loc_name").toString(), QString("Lamp"));
    QCOMPARE(stored.value("price").toDouble(), 3.25);
}

void TestFormBinding::languagesKeepTheirTexts()
{
    FormbindingFixture f;
    QVERIFY(f.open());
    Document item(f.db.get(), DOC_BOUND_ITEM, f.lang1);
    Editor editor(&item);
    editor.load();
    // This text is not saved before the language changes, so the form has to keep it while the
    // widgets show the other language.
    editor.name->setText("Chaise");
    editor.form->changeLang(f.lang2);
    // Changing the language must not drop the pending edit from the modified state, although the
    // name field is now empty for lang2.
    QVERIFY(editor.form->isModified());
    QCOMPARE(editor.name->text(), QString());
    QTest::keyClicks(editor.name, "Chair");
    editor.form->changeLang(f.lang1);
    QCOMPARE(editor.name->text(), QString("Chaise"));
    // A single save has to write the texts of both languages, also the one not on display. The two
    // reads below check them one by one.
    QVERIFY(editor.form->saveValues(true));

    QCOMPARE(f.loaded(item.sqlId(), f.lang1).value("loc_name").toString(), QString("Chaise"));
    QCOMPARE(f.loaded(item.sqlId(), f.lang2).value("loc_name").toString(), QString("Chair"));
}

void TestFormBinding::cancelRestoresTheDocument()
{
    FormbindingFixture f;
    QVERIFY(f.open());
    Document item = f.loaded(f.storedItem("Lamp", 3.25), f.lang1);
    Editor editor(&item);
    editor.load();
    editor.name->setText("Desk lamp");
    // With false the text reaches the Document, as the next check shows, which gives cancel()
    // something to take back. Without this step the test would cover the widgets only.
    QVERIFY(editor.form->saveValues(false));
    QCOMPARE(item.value("loc_name").toString(), QString("Desk lamp"));
    editor.form->cancel();
    QCOMPARE(item.value("loc_name").toString(), QString("Lamp"));
    QVERIFY(!item.modified());
    QVERIFY(!editor.form->isModified());
}

class TestImageResourceButton : public QObject
{
    Q_OBJECT
private slots:
    void chosenFilesAreCopiedAtSave();
    void refusedFiles_data();
    void refusedFiles();
    void storedPathsStayInTheProject_data();
    void storedPathsStayInTheProject();
};

void TestImageResourceButton::chosenFilesAreCopiedAtSave()
{
    FormbindingFixture f;
    QVERIFY(f.open());
    Document item = f.loaded(f.storedItem("Lamp", 1), f.lang1);
    QTemporaryDir sources;
    // In UTF-8 the name takes 19 + 200 + 4 = 223 bytes, although it has only 118 characters.
    const QString longName = QString::fromUtf8("Prodüit été 茶 ") + QString(100, QChar(0x00E9)) + ".png"; // near the 255-byte limit of a name;
    const QString first = writePng(sources.filePath(longName), Qt::red);
    const QString second = writePng(sources.filePath("photo.png"), Qt::blue);
    // The same file name in another folder and another colour. The folder has to be created before
    // writePng can save into it.
    const QString sameName = QDir(sources.filePath("other")).filePath("photo.png");
    QVERIFY(QDir().mkpath(sources.filePath("other")));
    QVERIFY(!first.isEmpty() && !second.isEmpty() && !writePng(sameName, Qt::green).isEmpty());

    ImageResourceButton button;
    button.setIdMainDocument(&item, "", false);
    QSignalSpy modified(&button, &ImageResourceButton::modified);
    QVERIFY(button.setFilePath(first));
    QVERIFY(button.setFilePath(second));
    QVERIFY(button.setFilePath(sameName));
    QCOMPARE(modified.count(), 3);
    QVERIFY(!QDir(f.dir.filePath("resources")).exists()); // nothing copied before the save
    // Until the save, an entry refers to the file where the user chose it, so the sources have to
    // stay in place until then.
    QCOMPARE(button.list_files().at(0)->currentValidAbsoluteAttachFile(), QFileInfo(first).absoluteFilePath());
    // Moves the third file to the front: first, second, sameName becomes sameName, first, second,
    // the order expected after reopening.
    button.moveFile(2, 0);

    QVERIFY(button.saveFileResources(&item));
    const QStringList stored = QDir(f.dir.filePath("resources")).entryList(QDir::Files);
    QCOMPARE(stored.size(), 3);
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM item_res_file").toInt(), 3);

    // A fresh button on the stored item finds the files in order, with their original names.
    ImageResourceButton reopened;
    QVERIFY(reopened.setIdMainDocument(&item, "", false));
    const QList<NetSqlRecordFile*> files = reopened.list_files();
    QCOMPARE(files.size(), 3);
    const QStringList sourcesInOrder = {sameName, first, second};
    QSet<QString> paths;
    for (int i = 0; i < files.size(); ++i) {
        QVERIFY(files.at(i)->relativePath().startsWith("resources/"));
        // The contents are compared because two of the names are equal; the colours show that each
        // row leads to its own copy, in the moved order.
        QCOMPARE(fileBytes(files.at(i)->currentValidAbsoluteAttachFile()), fileBytes(sourcesInOrder.at(i)));
        QCOMPARE(files.at(i)->fileName(), QFileInfo(sourcesInOrder.at(i)).fileName());
        paths.insert(files.at(i)->relativePath());
    }
    QCOMPARE(paths.size(), 3); // two "photo.png" never share a stored file

    // Removing a file trashes its row at the next save only.
    reopened.removeFile(1);
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM item_res_file").toInt(), 3);
    QVERIFY(reopened.saveFileResources(&item));
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM item_res_file").toInt(), 2);
}

void TestImageResourceButton::refusedFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("mode");
    QTest::newRow("missing") << "missing" << int(ImageResourceButton::ModeImages);
    QTest::newRow("not an image") << "text" << int(ImageResourceButton::ModeImages);
    QTest::newRow("folder") << "folder" << int(ImageResourceButton::ModeFiles);
    QTest::newRow("missing file") << "missing" << int(ImageResourceButton::ModeFiles);
    QTest::newRow("unreadable") << "unreadable" << int(ImageResourceButton::ModeFiles);
}

void TestImageResourceButton::refusedFiles()
{
    QFETCH(QString, kind);
    QFETCH(int, mode);
    FormbindingFixture f;
    QVERIFY(f.open());
    Document item = f.loaded(f.storedItem("Lamp", 1), f.lang1);
    QTemporaryDir sources;
    // The name ends in .png for the text file as well, so refusing it as an image has to rest on
    // its content and not on its extension.
    QString path = sources.filePath("picture.png");
    if (kind == "text" || kind == "unreadable") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not an image at all");
    } else if (kind == "folder") {
        path = sources.filePath("folder");
        QVERIFY(QDir().mkpath(path));
    }
    if (kind == "unreadable") {
        QVERIFY(UnprivilegedFiles::handOver(sources.path()) && UnprivilegedFiles::handOver(path));
        // An empty permission set takes the read right from everyone. A privileged process could
        // still open the file, which is why the attempt below runs under UnprivilegedFiles.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    }

    ImageResourceButton button;
    button.setModeSelection(mode);
    button.setIdMainDocument(&item, "demat_files", true);
    QSignalSpy modified(&button, &ImageResourceButton::modified);
    QString shown;
    closeNextMessageBox(&shown);
    std::optional<UnprivilegedFiles> asUser;
    if (kind == "unreadable") {
        // Entered as late as possible, after the fixture, the item and the file exist. The two
        // checks confirm that the condition really holds, so that the refusal is not tested
        // against a readable file.
        asUser.emplace();
        QVERIFY(asUser->isActive());
        QVERIFY2(!QFile(path).open(QIODevice::ReadOnly), "the file stays readable");
    }
    QVERIFY(!button.setFilePath(path));
    // Ended before the save and the query, so that these run with the rights the test started
    // with.
    asUser.reset();
    QVERIFY(!shown.isEmpty());
    if (kind == "unreadable")
        QVERIFY2(shown.contains("cannot be read"), qPrintable(shown));
    QVERIFY(button.list_files().isEmpty());
    QCOMPARE(modified.count(), 0);
    // Saving after a refusal must succeed and add no row, which shows that the refused file left
    // nothing pending in the button.
    QVERIFY(button.saveFileResources(&item));
    QCOMPARE(f.scalar("SELECT COUNT(*) FROM item_res_file").toInt(), 0);
}

void TestImageResourceButton::storedPathsStayInTheProject_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("inside");
    QTest::newRow("resource") << "resources/a_1.png" << true;
    QTest::newRow("parent folder") << "../outside.png" << false;
    // Starts inside the project, but the first ".." cancels "resources" and the second leaves the
    // folder, so checking the beginning of the path would not be enough.
    QTest::newRow("climbing back out") << "resources/../../outside.png" << false;
    // This file exists on Unix systems, so an empty answer there cannot be explained by a missing
    // file.
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("empty") << "" << false;
}

// A path read from the database never leads out of the project folder.
void TestImageResourceButton::storedPathsStayInTheProject()
{
    QFETCH(QString, path);
    QFETCH(bool, inside);
    FormbindingFixture f;
    QVERIFY(f.open());
    QVERIFY(QDir().mkpath(f.dir.filePath("resources")));
    // The one accepted path needs a real file, since currentValidAbsoluteAttachFile() is expected
    // to return it.
    QVERIFY(!writePng(f.dir.filePath("resources/a_1.png"), Qt::red).isEmpty());
    NetSqlRecordFile record(f.model.getNsTable("item_res_file"), f.db.get());
    // The path is set directly on the record, without a button, to stand for whatever a database
    // row may contain. Both ways of asking for the absolute path must then answer with an empty
    // string unless it lies inside.
    record.setValue(TableResourceFile::F_PATH, path);
    QCOMPARE(!record.absoluteAttachFilepath().isEmpty(), inside);
    QCOMPARE(!record.currentValidAbsoluteAttachFile().isEmpty(), inside);
}

// The classes are declared in a .cpp file, so the moc output included below has to follow them; it
// supplies the meta-objects through which Qt Test finds the slots.
TM_REGISTER_TEST(TestFormBinding);
TM_REGISTER_TEST(TestImageResourceButton);

#include "tst_formbinding.moc"
