#pragma once
// The forms of the payment modules with sandbox and production credentials: a page of line
// edits for one credentials record (secret fields masked, each with a button that shows it),
// and the module's form with its two mode buttons over a sandbox page and a production page.

#include "ModuleSettingsWidget.h"
#include "PaymentCredentials.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QStackedLayout;
class QVBoxLayout;

class PaymentCredentialsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentCredentialsWidget(QWidget* parent);

    void retrieveValues(const PaymentCredentialsSettings* credentials);
    // The typed values by key, simplified.
    QMap<QString, QString> typedValues() const;
    // Writes typedValues() into the record; false when a secret cannot be sealed (the record
    // is then partly written: callers write into a copy).
    bool saveValues(PaymentCredentialsSettings* credentials) const;
    QLineEdit* edit(const QString& key) const { return mEdits.value(key); }
    QString fieldLabel(const QString& key) const { return mLabels.value(key); }

protected:
    // Adds the fields of `prototype` in order, each under its label; subclasses call it from
    // their constructor with their record and their translated labels.
    void setFields(const PaymentCredentialsSettings& prototype, const QStringList& labels);
    QVBoxLayout* pageLayout() const { return mLayout; }

private:
    QVBoxLayout* mLayout;
    QMap<QString, QLineEdit*> mEdits;
    QMap<QString, QString> mLabels;
};

class PaymentModeSettingsWidget : public ModuleSettingsWidget
{
    Q_OBJECT
public:
    enum Mode { MODE_SANDBOX = 0, MODE_PRODUCTION = 1 };

    explicit PaymentModeSettingsWidget(QWidget* parent);

    void retrieveValues(ModuleSettings* settings) override;
    // Refuses, with a message and nothing written, an incomplete record of the chosen mode or
    // one with a key of a form its field or the mode does not take (the field named); the other
    // mode's record is stored as typed.
    bool saveValues(ModuleSettings* settings) override;

    int checkedMode() const;
    PaymentCredentialsWidget* page(Mode mode) const;

public slots:
    void onModeChanged(int id);

protected:
    // Builds the form around the two pages; `header` (may be null) goes above the buttons.
    void setPages(PaymentCredentialsWidget* sandboxPage, PaymentCredentialsWidget* productionPage,
                  bool productionFirst = false, QWidget* header = nullptr);

private:
    bool refuse(Mode mode, const QString& key, const QString& text);

    QButtonGroup* mGroup;
    QStackedLayout* mStack = nullptr;
    PaymentCredentialsWidget* mPages[2] = {nullptr, nullptr};
};

// A word-wrapped, selectable label: rich text whose links open in the browser (the providers'
// pages, its line breaks shown), or with `openLinks` false the text as it is.
QLabel* newLinkLabel(const QString& html, QWidget* parent, bool openLinks = true);
