/*
 * Edits text in a QTextEdit and turns its document into a small HTML subset: p, ul, ol, li, br, b,
 * i, u and a. Setting a value fills the document with mFilling on, so that the change signals this
 * causes are not taken for user edits, and keeps the HTML to return in mOriginalHtml. The first
 * real edit sets mEdited; from then on html() builds its result from the document instead of
 * returning the kept string. Toolbar actions change the document or the typing format, and cursor
 * moves in turn update the buttons' checked state.
 */
#include "TextEditorCMS.h"

#include <QAction>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Escaping comes first, so that the tags added afterwards stay tags. Wrapping goes from the inside
// out: bold italic text gets its i element inside the b element, and a link encloses both.
QString fragmentHtml(const QTextFragment& fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    QString text = fragment.text().toHtmlEscaped();
    text.replace(QChar(QChar::LineSeparator), QStringLiteral("<br/>"));
    // Qt puts this character in the text where an embedded object such as an image stands; the
    // object is left out of the result.
    text.replace(QChar(QChar::ObjectReplacementCharacter), QString());
    if (format.fontUnderline())
        text = QStringLiteral("<u>") + text + QStringLiteral("</u>");
    if (format.fontItalic())
        text = QStringLiteral("<i>") + text + QStringLiteral("</i>");
    if (format.fontWeight() > QFont::Normal)
        text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
    if (format.isAnchor() && !format.anchorHref().isEmpty())
        text = QStringLiteral("<a href=\"") + format.anchorHref().toHtmlEscaped() + QStringLiteral("\">") + text
               + QStringLiteral("</a>");
    return text;
}

QString blockHtml(const QTextBlock& block)
{
    QString html;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid())
            html += fragmentHtml(fragment);
    }
    return html;
}

// Tests the same formats that fragmentHtml() writes tags for. A format added there must be added
// here too, or compactHtml() would drop it by returning the bare text.
bool isPlainFragment(const QTextFragment& fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    return !format.fontUnderline() && !format.fontItalic() && format.fontWeight() <= QFont::Normal
           && !(format.isAnchor() && !format.anchorHref().isEmpty());
}

} // namespace

TextEditorCMS::TextEditorCMS(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    mToolBar = new QToolBar(this);
    mToolBar->setIconSize(QSize(16, 16));
    mToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    mActionBold = mToolBar->addAction(tr("B"));
    mActionBold->setToolTip(tr("Bold"));
    mActionBold->setCheckable(true);
    QFont bold = mActionBold->font();
    bold.setBold(true);
    mActionBold->setFont(bold);
    mActionItalic = mToolBar->addAction(tr("I"));
    mActionItalic->setToolTip(tr("Italic"));
    mActionItalic->setCheckable(true);
    QFont italic = mActionItalic->font();
    italic.setItalic(true);
    mActionItalic->setFont(italic);
    mActionUnderline = mToolBar->addAction(tr("U"));
    mActionUnderline->setToolTip(tr("Underline"));
    mActionUnderline->setCheckable(true);
    QFont underline = mActionUnderline->font();
    underline.setUnderline(true);
    mActionUnderline->setFont(underline);
    mActionList = mToolBar->addAction(tr("List"));
    mActionList->setToolTip(tr("Bulleted list"));
    mActionList->setCheckable(true);
    mActionLink = mToolBar->addAction(tr("Link"));
    mActionLink->setToolTip(tr("Link to an address"));
    top->addWidget(mToolBar);
    top->addStretch();
    mMarker = new QLabel(tr("Text per language"), this);
    mMarker->setToolTip(tr("This text is kept for each language of the shop"));
    mMarker->setVisible(false);
    top->addWidget(mMarker);
    layout->addLayout(top);

    mEdit = new QTextEdit(this);
    mEdit->setAcceptRichText(true);
    // Tab moves to the next field, as it does from every other field of a form.
    mEdit->setTabChangesFocus(true);
    layout->addWidget(mEdit);
    setFocusProxy(mEdit);

    // triggered() comes from a user's action and not from setChecked(), so onCursorFormatChanged()
    // can update the buttons without applying a format to the text.
    connect(mActionBold, &QAction::triggered, this, &TextEditorCMS::toggleBold);
    connect(mActionItalic, &QAction::triggered, this, &TextEditorCMS::toggleItalic);
    connect(mActionUnderline, &QAction::triggered, this, &TextEditorCMS::toggleUnderline);
    connect(mActionList, &QAction::triggered, this, &TextEditorCMS::toggleList);
    connect(mActionLink, &QAction::triggered, this, &TextEditorCMS::onLinkAction);
    connect(mEdit, &QTextEdit::textChanged, this, &TextEditorCMS::onContentsChanged);
    connect(mEdit, &QTextEdit::currentCharFormatChanged, this, &TextEditorCMS::onCursorFormatChanged);
    connect(mEdit, &QTextEdit::cursorPositionChanged, this, &TextEditorCMS::onCursorFormatChanged);
}

TextEditorCMS::~TextEditorCMS() = default;

QString TextEditorCMS::html() const
{
    return mEdited ? compactHtml(mEdit->document()) : mOriginalHtml;
}

void TextEditorCMS::setHtml(const QString& html)
{
    // The former value is put back at the end, so that a fill running inside another one does not
    // switch edit tracking on too early.
    const bool wasFilling = mFilling;
    mFilling = true;
    // Plain text keeps its line breaks and blanks; HTML parsing would fold them.
    if (Qt::mightBeRichText(html))
        mEdit->setHtml(html);
    else
        mEdit->setPlainText(html);
    mOriginalHtml = html;
    mEdited = false;
    mFilling = wasFilling;
}

QString TextEditorCMS::plainText() const
{
    return mEdit->toPlainText();
}

void TextEditorCMS::setText(const QString& text)
{
    const bool wasFilling = mFilling;
    mFilling = true;
    mEdit->setPlainText(plainTextOf(text));
    // Keeps the compact HTML of the shown text, not the given string: after setText("a & b"),
    // html() returns a p element with the ampersand escaped, while toText() still gives "a & b".
    mOriginalHtml = compactHtml(mEdit->document());
    mEdited = false;
    mFilling = wasFilling;
}

void TextEditorCMS::setPlainTextOnly(bool on)
{
    // Text already shown is not converted, so the mode has to be chosen before the value is set.
    mPlainTextOnly = on;
    mToolBar->setVisible(!on);
    mEdit->setAcceptRichText(!on);
}

QString TextEditorCMS::plainTextOf(const QString& value)
{
    // Matches a value only when it starts with a p, ul or ol tag without attributes and ends with
    // such a closing tag. Other text, "a < b" for example, comes back unchanged. The dot has to
    // match line breaks as well, because the text inside may hold some.
    static const QRegularExpression compact(QStringLiteral("^<(p|ul|ol)>.*</(p|ul|ol)>$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    if (!compact.match(value).hasMatch())
        return value;
    QTextDocument document;
    document.setHtml(value);
    return document.toPlainText();
}

void TextEditorCMS::setBindableValue(const QVariant& value)
{
    if (mPlainTextOnly)
        setText(value.toString());
    else
        setHtml(value.toString());
}

bool TextEditorCMS::isEmpty() const
{
    // Blanks count as content: a single space makes the editor not empty.
    return mEdit->document()->isEmpty();
}

void TextEditorCMS::setMarkerLocalization(bool visible)
{
    mMarker->setVisible(visible);
}

bool TextEditorCMS::markerLocalization() const
{
    // isVisible() would be false as long as the window itself is not shown; isHidden() tells what
    // was set on the label.
    return !mMarker->isHidden();
}

QWidget* TextEditorCMS::bindableFocusWidget()
{
    return mEdit;
}

QString TextEditorCMS::compactHtml(const QTextDocument* document)
{
    if (!document || document->isEmpty())
        return QString();
    // One paragraph without formatting is written as text alone.
    if (document->blockCount() == 1) {
        const QTextBlock block = document->firstBlock();
        // A single list item is not plain even without character formats: as bare text it would
        // lose its bullet.
        bool plain = !block.textList();
        for (auto it = block.begin(); plain && !it.atEnd(); ++it)
            plain = isPlainFragment(it.fragment());
        if (plain) {
            // Text with "<" or "&" could be taken for markup when read back, so it is escaped
            // inside a p element. "a + b" is returned as it stands.
            QString text = block.text();
            if (!text.contains(QLatin1Char('<')) && !text.contains(QLatin1Char('&')))
                return text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
            return QStringLiteral("<p>") + blockHtml(block) + QStringLiteral("</p>");
        }
    }
    // Tags open and close where the list changes from one block to the next. A paragraph, two
    // bullets and a paragraph give p, one ul with two li, p; two different lists in a row give two
    // list elements.
    QString html;
    QTextList* openList = nullptr;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextList* list = block.textList();
        if (list != openList) {
            if (openList)
                html += openList->format().style() == QTextListFormat::ListDecimal ? QStringLiteral("</ol>")
                                                                                    : QStringLiteral("</ul>");
            if (list)
                html += list->format().style() == QTextListFormat::ListDecimal ? QStringLiteral("<ol>")
                                                                                : QStringLiteral("<ul>");
            openList = list;
        }
        if (list)
            html += QStringLiteral("<li>") + blockHtml(block) + QStringLiteral("</li>");
        else
            html += QStringLiteral("<p>") + blockHtml(block) + QStringLiteral("</p>");
    }
    // A document that ends inside a list has no later block to close it.
    if (openList)
        html += openList->format().style() == QTextListFormat::ListDecimal ? QStringLiteral("</ol>")
                                                                            : QStringLiteral("</ul>");
    return html;
}

void TextEditorCMS::mergeFormat(const QTextCharFormat& format)
{
    // textCursor() returns a copy, but merging through it changes the document. Without a
    // selection only the format of the text typed next changes.
    QTextCursor cursor = mEdit->textCursor();
    if (cursor.hasSelection())
        cursor.mergeCharFormat(format);
    mEdit->mergeCurrentCharFormat(format);
}

void TextEditorCMS::toggleBold(bool on)
{
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(format);
}

void TextEditorCMS::toggleItalic(bool on)
{
    QTextCharFormat format;
    format.setFontItalic(on);
    mergeFormat(format);
}

void TextEditorCMS::toggleUnderline(bool on)
{
    QTextCharFormat format;
    format.setFontUnderline(on);
    mergeFormat(format);
}

void TextEditorCMS::toggleList(bool on)
{
    QTextCursor cursor = mEdit->textCursor();
    if (on) {
        // A block already in a list stays in it, so a numbered list is not turned into a bulleted
        // one.
        if (!cursor.currentList())
            cursor.createList(QTextListFormat::ListDisc);
        return;
    }
    if (QTextList* list = cursor.currentList()) {
        // Takes out only the block that holds the cursor; the other items keep their list.
        list->remove(cursor.block());
        QTextBlockFormat format = cursor.blockFormat();
        // A block leaving a list keeps the list's indent as its own, and would stay shifted to the
        // right without this.
        format.setIndent(0);
        cursor.setBlockFormat(format);
    }
}

void TextEditorCMS::setLink(const QString& url)
{
    QTextCursor cursor = mEdit->textCursor();
    QTextCharFormat format;
    format.setAnchor(!url.isEmpty());
    format.setAnchorHref(url);
    // With nothing selected, the address itself is inserted as the link's text; an empty address
    // then leaves nothing to do.
    if (!cursor.hasSelection()) {
        if (url.isEmpty())
            return;
        cursor.insertText(url, format);
        return;
    }
    cursor.mergeCharFormat(format);
}

void TextEditorCMS::onLinkAction()
{
    // The link at the cursor is offered for editing. Confirming an empty field removes the link
    // from the selection, while cancelling changes nothing.
    const QString current = mEdit->textCursor().charFormat().anchorHref();
    bool ok = false;
    const QString url = QInputDialog::getText(this, tr("Link"), tr("Address of the link"), QLineEdit::Normal,
                                              current, &ok);
    if (ok)
        setLink(url.trimmed());
}

void TextEditorCMS::onContentsChanged()
{
    if (mFilling)
        return;
    mEdited = true;
    emit modified();
}

void TextEditorCMS::onCursorFormatChanged()
{
    const QTextCharFormat format = mEdit->currentCharFormat();
    // The same limit as in fragmentHtml(), so the button is checked for the weights that are
    // written as bold.
    mActionBold->setChecked(format.fontWeight() > QFont::Normal);
    mActionItalic->setChecked(format.fontItalic());
    mActionUnderline->setChecked(format.fontUnderline());
    mActionList->setChecked(mEdit->textCursor().currentList() != nullptr);
}
