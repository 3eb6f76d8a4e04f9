#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QValidator>

#include <functional>

class QLineEdit;
class QValidator;
class QWidget;

// The checks of one form field:
// - a live validator, run on each keystroke of the bound editor;
// - a final validator, run when the form is validated (the live one when none is set);
// - a fix-up function, applied to the text before the final check;
// - a pre-format function, applied to a value before it is shown;
// - the message shown when the final check refuses the text.
// Owns its validators (they are reparented to it).
class InputValidator : public QObject
{
    Q_OBJECT
public:
    using TextFunction = std::function<void(QString&)>;

    explicit InputValidator(QObject* parent = nullptr);
    ~InputValidator() override;

    void setLiveValidator(QValidator* validator);
    QValidator* liveValidator() const { return mLive; }
    void setFinalValidator(QValidator* validator);
    QValidator* finalValidator() const { return mFinal; }

    void setFixupMethod(const TextFunction& fixup) { mFixup = fixup; }
    TextFunction fixupMethod() const { return mFixup; }
    void setPreformatMethod(const TextFunction& preformat) { mPreformat = preformat; }
    TextFunction preformatMethod() const { return mPreformat; }

    // Shown when the final check fails; a generic message when none was given.
    void setErrorMessage(const QString& message) { mErrorMessage = message; }
    QString errorMessage() const;

    // Fix-up then final check of `text` (changed in place by both). False when refused,
    // with errorMessage() in *error, or invalidTextMessage() for text that is not valid UTF-16.
    bool validate(QString& text, QString* error = nullptr) const;
    void fixup(QString& text) const;
    void preformat(QString& text) const;

    // False when `text` holds an unpaired UTF-16 surrogate: it has no faithful form in UTF-8
    // (storage, files) and would be refused or garbled there.
    static bool isValidText(const QString& text) { return text.isValidUtf16(); }
    static QString invalidTextMessage();

    // Text of at most maxLength characters (any character, line breaks included).
    static InputValidator* lengthValidator(int maxLength, const QString& message = QString());
    // Text of minLength to maxLength characters.
    static InputValidator* lengthValidator(int minLength, int maxLength, const QString& message = QString());
    // DoubleValidator in [bottom, top] with `decimals` decimals: live, strict final, its
    // fix-up and pre-format functions.
    static InputValidator* doubleValidator(double bottom, double top, int decimals,
                                           const QString& message = QString());
    // A number field named `fieldLabel`: what is typed always goes in as typed (no character is
    // dropped, no sign or exponent lost: the live validator never says Invalid), and the final
    // check refuses what is not a number in [bottom, top] with at most `decimals` decimals (a
    // whole number for 0) with a message that names the field and the range.
    static InputValidator* numberValidator(const QString& fieldLabel, double bottom, double top, int decimals);
    // A live validator that lets every text in: `inner` (owned) only tells what is finished.
    static QValidator* typingValidator(QValidator* inner);
    static QString numberMessage(const QString& fieldLabel, double bottom, double top, int decimals);

    // The final check of `edit`'s text, for an edit that no Form checks. Accepted: the edit shows
    // the fixed-up text and *value (may be null) is the number it holds. Refused: the edit is brought
    // into view and takes the focus, a warning on `parent` gives the message, false.
    bool checkEdit(QLineEdit* edit, QWidget* parent, double* value = nullptr) const;

    // minLength to maxLength characters among ASCII letters, digits and extraCharacters.
    static InputValidator* alphaNumValidator(int minLength, int maxLength, const QString& extraCharacters,
                                             const QString& message = QString());

private:
    QPointer<QValidator> mLive;
    QPointer<QValidator> mFinal;
    TextFunction mFixup;
    TextFunction mPreformat;
    QString mErrorMessage;
};
