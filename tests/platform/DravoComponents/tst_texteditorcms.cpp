/*
 * Tests that the rich text editor hands back untouched text exactly as given and rewrites it as
 * compact HTML only after an edit. Edits are made through the inner QTextEdit, by cursor,
 * formatting or key clicks, and read back with html(). The last test binds the editor to a Form,
 * where loading a value must not count as a change but typing must.
 */
#include "TestMain.h"

#include "Form.h"
#include "TextEditorCMS.h"

#include <QSignalSpy>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

class TestTextEditorCMS : public QObject
{
    Q_OBJECT
private slots:
    void unchangedTextComesBackAsGiven_data();
    void unchangedTextComesBackAsGiven();
    void editedTextIsCompactHtml();
    void boundEditorMarksFormModified();
};

void TestTextEditorCMS::unchangedTextComesBackAsGiven_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain lines") << "line 1\nline 2\n\n  indented";
    QTest::newRow("html") << "<p>Hello <b>world</b></p>";
    QTest::newRow("markup characters") << "a < b & c > d";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Größe ½ m² — 茶 🍵");
    QTest::newRow("long") << QString::fromUtf8("Ünïcødé ").repeated(800);
}

void TestTextEditorCMS::unchangedTextComesBackAsGiven()
{
    QFETCH(QString, text);
    TextEditorCMS editor;
    // The spy is attached before setHtml(), so a modified signal sent while loading would be
    // counted.
    QSignalSpy modified(&editor, &TextEditorCMS::modified);
    editor.setHtml(text);
    QCOMPARE(editor.html(), text);
    QCOMPARE(modified.count(), 0);
}

// After an edit, html() is the body content only; shown again, it reads the same.
void TestTextEditorCMS::editedTextIsCompactHtml()
{
    TextEditorCMS editor;
    editor.show();
    editor.setHtml("<p>Hello world</p><p>a &lt; b</p>");
    QTextCursor cursor = editor.textEdit()->textCursor();
    // In "Hello world", position 6 is just before the "w" and 11 just after the "d", so exactly
    // "world" is selected and made bold.
    cursor.setPosition(6);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    editor.textEdit()->setTextCursor(cursor);
    editor.toggleBold(true);
    const QString html = editor.html();
    QCOMPARE(html, QString("<p>Hello <b>world</b></p><p>a &lt; b</p>"));

    TextEditorCMS again;
    again.setHtml(html);
    // Typing goes in at the cursor, so it is moved to the end first to put the "!" after the last
    // "b".
    again.textEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(again.textEdit(), "!");
    QCOMPARE(again.html(), QString("<p>Hello <b>world</b></p><p>a &lt; b!</p>"));
    QCOMPARE(again.plainText(), QString("Hello world\na < b!"));

    // One plain paragraph stays plain text, unless it holds markup characters.
    TextEditorCMS plain;
    plain.show();
    QTest::keyClicks(plain.textEdit(), "Meta &");
    QCOMPARE(plain.html(), QString("<p>Meta &amp;</p>"));
    // Loading a null text empties the editor, so the next typing starts from nothing and "Meta &"
    // does not remain.
    plain.setHtml(QString());
    QTest::keyClicks(plain.textEdit(), "Meta");
    QCOMPARE(plain.html(), QString("Meta"));
}

void TestTextEditorCMS::boundEditorMarksFormModified()
{
    Form form;
    auto* field = new FormField("summary", FormFieldType::TypeText, 800);
    form << field;
    TextEditorCMS editor;
    editor.show();
    QVERIFY(form.bind("summary", &editor));
    // Setting the value goes through the form to the bound editor and must leave the form
    // unmodified; only the key click below is a user's change.
    form.setWidgetValue("summary", "<p>Stored</p>");
    QVERIFY(!form.isModified());
    QCOMPARE(form.widgetValue("summary").toString(), QString("<p>Stored</p>"));
    QTest::keyClicks(editor.textEdit(), "x");
    QVERIFY(form.isModified());
    editor.setMarkerLocalization(true);
    QVERIFY(editor.markerLocalization());
}

TM_REGISTER_TEST(TestTextEditorCMS);

#include "tst_texteditorcms.moc"
