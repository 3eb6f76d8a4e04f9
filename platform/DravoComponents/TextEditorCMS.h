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
    bool isEmpty() const;

    // Shows the marker saying the text is kept per language (shops with several languages).
    void setMarkerLocalization(bool visible);
    bool markerLocalization() const;

    QTextEdit* textEdit() const { return mEdit; }
    QToolBar* toolBar() const { return mToolBar; }

    QVariant bindableValue() const override { return html(); }
    void setBindableValue(const QVariant& value) override { setHtml(value.toString()); }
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
};
