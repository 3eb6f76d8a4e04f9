#pragma once
#include <QString>
#include <QValidator>

class Document;
class InputValidator;

// The end of a page address (a product's rewritten URL): lower-case ASCII letters, digits and
// hyphens only. Letters lose their accents and their case, every other character is dropped;
// nothing is made up from other fields.
class UrlSlug
{
public:
    static const int MAX_LENGTH = 255;

    // `text` made of slug characters only, cut to maxLength.
    static QString normalized(const QString& text, int maxLength = MAX_LENGTH);
    static bool isNormalized(const QString& text, int maxLength = MAX_LENGTH);

    // The check of a slug field: normalises as it is typed and before the final check.
    static InputValidator* fieldValidator(int maxLength = MAX_LENGTH);

    // Normalises the localized field in every language the document holds; true when a value
    // changed. The document's language is left as it was.
    static bool normalizeEveryLanguage(Document* document, const QString& fieldName, int maxLength = MAX_LENGTH);
};

// Line-edit validator that rewrites what is typed or pasted into its slug form, keeping the
// cursor after the characters that were before it.
class UrlSlugValidator : public QValidator
{
    Q_OBJECT
public:
    explicit UrlSlugValidator(int maxLength = UrlSlug::MAX_LENGTH, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    int mMaxLength;
};
