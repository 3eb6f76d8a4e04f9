/*
 * Shows a warning label next to a settings field and frames the field while its text is refused.
 * The public constructors connect the field's textChanged signal to refresh(), which reads the
 * text, asks the check or the placeholder test, and updates label, frame and tool tip together.
 * Replacing either function refreshes at once.
 */
#include "DemoPlaceholderMarker.h"

#include "ColorUtils.h"
#include "DemoDatas.h"

#include <QLineEdit>
#include <QPlainTextEdit>

DemoPlaceholderMarker::DemoPlaceholderMarker(QWidget* field, const QString& fieldName)
    : QLabel(message(fieldName), field->parentWidget()), mField(field), mTest(&DemoDatas::isPlaceholder)
    , mFieldName(fieldName)
{
    setObjectName(QStringLiteral("label_placeholder_") + field->objectName());
    setWordWrap(true);
    setStyleSheet(QStringLiteral("color: %1;").arg(ColorUtils::colorToCss(ColorUtils::bootstrapColorText(2))));
    hide();
}

// The cast selects the private constructor; without it this one would delegate to itself.
DemoPlaceholderMarker::DemoPlaceholderMarker(QLineEdit* field, const QString& fieldName)
    : DemoPlaceholderMarker(static_cast<QWidget*>(field), fieldName)
{
    connect(field, &QLineEdit::textChanged, this, &DemoPlaceholderMarker::refresh);
    refresh();
}

DemoPlaceholderMarker::DemoPlaceholderMarker(QPlainTextEdit* field, const QString& fieldName)
    : DemoPlaceholderMarker(static_cast<QWidget*>(field), fieldName)
{
    connect(field, &QPlainTextEdit::textChanged, this, &DemoPlaceholderMarker::refresh);
    refresh();
}

QString DemoPlaceholderMarker::message(const QString& fieldName)
{
    return tr("\"%1\" still holds the demo shop's example: replace it with your own.").arg(fieldName);
}

void DemoPlaceholderMarker::setPlaceholderTest(const PlaceholderTest& test)
{
    mTest = test;
    refresh();
}

// Once a check is set, refresh() no longer consults the placeholder test.
void DemoPlaceholderMarker::setCheck(const Check& check)
{
    mCheck = check;
    refresh();
}

QString DemoPlaceholderMarker::fieldText() const
{
    if (const auto* line = qobject_cast<const QLineEdit*>(mField))
        return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(mField))
        return plain->toPlainText();
    return QString();
}

void DemoPlaceholderMarker::refresh()
{
    // Blank text is never marked, whichever function is set: "  " trims to nothing, so neither
    // function is called.
    const QString text = fieldText();
    const QString refusal = text.trimmed().isEmpty() ? QString()
                            : mCheck                 ? mCheck(text)
                            : mTest && mTest(text)   ? message(mFieldName)
                                                     : QString();
    const bool marked = !refusal.isEmpty();
    // isHidden() tells whether the label itself was hidden, even while the dialog is not yet
    // shown. A marked field goes on when the refusal's wording has changed.
    if (marked == mMarked && isHidden() == !marked && (!marked || refusal == this->text()))
        return;
    setText(marked ? refusal : message(mFieldName));
    mMarked = marked;
    setVisible(marked);
    mField->setToolTip(marked ? this->text() : QString());
    // The type selector keeps the border off the field's child widgets, such as scroll bars.
    const char* type = mField->inherits("QPlainTextEdit") ? "QPlainTextEdit" : "QLineEdit";
    mField->setStyleSheet(marked ? QStringLiteral("%1 { border: 2px solid %2; }")
                                       .arg(QLatin1String(type), ColorUtils::colorToCss(ColorUtils::bootstrapColorText(2)))
                                 : QString());
}
