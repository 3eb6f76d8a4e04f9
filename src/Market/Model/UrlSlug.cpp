#include "UrlSlug.h"

#include "Document.h"
#include "InputValidator.h"

namespace {

// The slug form of one character: empty when it is dropped.
QString foldCharacter(QChar c)
{
    const QChar lower = c.toLower();
    if ((lower >= QLatin1Char('a') && lower <= QLatin1Char('z')) || (lower >= QLatin1Char('0') && lower <= QLatin1Char('9'))
        || lower == QLatin1Char('-'))
        return QString(lower);
    if (lower.unicode() < 0x80)
        return QString();
    // Letters that no decomposition turns into ASCII.
    switch (lower.unicode()) {
    case 0x00DF: return QStringLiteral("ss"); // ß
    case 0x00E6: return QStringLiteral("ae"); // æ
    case 0x0153: return QStringLiteral("oe"); // œ
    case 0x00F8: return QStringLiteral("o");  // ø
    case 0x0111: return QStringLiteral("d");  // đ
    case 0x0142: return QStringLiteral("l");  // ł
    case 0x00F0: return QStringLiteral("d");  // ð
    case 0x00FE: return QStringLiteral("th"); // þ
    default: break;
    }
    QString folded;
    for (const QChar part : QString(lower).normalized(QString::NormalizationForm_KD)) {
        const QChar p = part.toLower();
        if ((p >= QLatin1Char('a') && p <= QLatin1Char('z')) || (p >= QLatin1Char('0') && p <= QLatin1Char('9')))
            folded += p;
    }
    return folded;
}

} // namespace

QString UrlSlug::normalized(const QString& text, int maxLength)
{
    QString slug;
    slug.reserve(text.size());
    for (const QChar c : text)
        slug += foldCharacter(c);
    return slug.left(qMax(0, maxLength));
}

bool UrlSlug::isNormalized(const QString& text, int maxLength)
{
    return normalized(text, maxLength) == text;
}

InputValidator* UrlSlug::fieldValidator(int maxLength)
{
    auto* validator = new InputValidator;
    validator->setLiveValidator(new UrlSlugValidator(maxLength));
    validator->setFixupMethod([maxLength](QString& text) { text = normalized(text, maxLength); });
    return validator;
}

bool UrlSlug::normalizeEveryLanguage(Document* document, const QString& fieldName, int maxLength)
{
    if (!document)
        return false;
    bool changed = false;
    const long long current = document->id_lang();
    for (const long long langId : document->loadedLangIds()) {
        const QVariant value = document->localizedValue(fieldName, langId);
        if (value.isNull())
            continue;
        const QString slug = normalized(value.toString(), maxLength);
        if (slug == value.toString())
            continue;
        document->setIdLang(langId);
        document->setValue(fieldName, slug);
        changed = true;
    }
    if (document->id_lang() != current)
        document->setIdLang(current);
    return changed;
}

UrlSlugValidator::UrlSlugValidator(int maxLength, QObject* parent) : QValidator(parent), mMaxLength(maxLength) {}

QValidator::State UrlSlugValidator::validate(QString& input, int& pos) const
{
    // Each character folds on its own: the part before the cursor gives the new cursor.
    const QString before = UrlSlug::normalized(input.left(qBound(0, pos, input.size())), mMaxLength);
    input = UrlSlug::normalized(input, mMaxLength);
    pos = before.size();
    return Acceptable;
}

void UrlSlugValidator::fixup(QString& input) const
{
    input = UrlSlug::normalized(input, mMaxLength);
}
