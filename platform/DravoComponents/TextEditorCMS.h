#pragma once
#include "FormWidgetBindable.h"

#include <QWidget>

class QAction;
class QLabel;
class QTextCharFormat;
class QTextEdit;
class QToolBar;

// Rich-text editor of shop texts: a text area under a small toolbar (bold, italic, underline,
// bulleted list, link). The text is exchanged as compact HTML (body content only, no style
// sheet): setHtml() shows it, html() returns it. A text that the user has not edited since
// setHtml() is returned exactly as it was given. modified() follows user edits only.
// Bound to a form field (FormWidgetBindable) the value is html().
//
// A plain-text field (setPlainTextOnly) has no formatting bar, takes pasted text without its
// formatting and exchanges plain text: setText() shows it, toText() returns it, and so does
// the bound value. A value that is HTML as html() writes it (a field that held rich text
// before) is shown as its plain text.
class TextEditorCMS : public QWidget, public FormWidgetBindable
{
    Q_OBJECT
public:
    explicit TextEditorCMS(QWidget* parent = nullptr);
    ~TextEditorCMS() override;

    QString html() const;
    void setHtml(const QString& html);
    // The text without formatting.
    QString plainText() const;
    // Shows `text` as plain text (see plainTextOf); toText() gives it back.
    void setText(const QString& text);
    QString toText() const { return plainText(); }
    void setPlainTextOnly(bool on);
    bool isPlainTextOnly() const { return mPlainTextOnly; }
    // `value` itself, or its text when it is HTML as html() writes it (paragraphs or lists).
    static QString plainTextOf(const QString& value);
    bool isEmpty() const;

    // Shows the marker saying the text is kept per language (shops with several languages).
    void setMarkerLocalization(bool visible);
    bool markerLocalization() const;

    QTextEdit* textEdit() const { return mEdit; }
    QToolBar* toolBar() const { return mToolBar; }

    QVariant bindableValue() const override { return mPlainTextOnly ? toText() : html(); }
    void setBindableValue(const QVariant& value) override;
    // Checked as the visible text: lengths count characters, paragraphs are line breaks.
    QString bindableText() const override { return plainText(); }
    QObject* bindableObject() override { return this; }
    QWidget* bindableFocusWidget() override;

    // Compact HTML of a document (what html() writes for edited text).
    static QString compactHtml(const class QTextDocument* document);

public slots:
    void toggleBold(bool on);
    void toggleItalic(bool on);
    void toggleUnderline(bool on);
    void toggleList(bool on);
    // Makes the selection a link to `url` (an empty url removes the link).
    void setLink(const QString& url);

signals:
    void modified();

private slots:
    void onContentsChanged();
    void onCursorFormatChanged();
    void onLinkAction();

private:
    void mergeFormat(const QTextCharFormat& format);

    QToolBar* mToolBar;
    QTextEdit* mEdit;
    QLabel* mMarker;
    QAction* mActionBold;
    QAction* mActionItalic;
    QAction* mActionUnderline;
    QAction* mActionList;
    QAction* mActionLink;
    QString mOriginalHtml;
    bool mEdited = false;
    bool mFilling = false;
    bool mPlainTextOnly = false;
};
