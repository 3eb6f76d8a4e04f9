/*
 * Builds and runs the credentials dialog: one page of line edits per mode, stacked under two radio
 * buttons. A subclass calls setPages() once from its constructor; before that, loading and saving
 * do nothing. Loading fills both pages, while saving checks only the chosen mode's page, then
 * stores both and sets the mode flag. Typed text is simplified before it is checked or stored.
 */
#include "PaymentCredentialsWidgets.h"

#include "MessageBoxDravo.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

PaymentCredentialsWidget::PaymentCredentialsWidget(QWidget* parent)
    : QWidget(parent)
    , mLayout(new QVBoxLayout(this))
{
    mLayout->setContentsMargins(0, 0, 0, 0);
}

// Builds the edits from the prototype's field list only; its values are not read. Meant to be
// called once per page, since each call appends its rows and a stretch.
void PaymentCredentialsWidget::setFields(const PaymentCredentialsSettings& prototype, const QStringList& labels)
{
    const QList<CredentialField> fields = prototype.fields();
    for (int i = 0; i < fields.size(); ++i) {
        const CredentialField& field = fields.at(i);
        // A field without a label at its position shows its key instead.
        const QString label = labels.value(i, field.key);
        mLayout->addWidget(new QLabel(label, this));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(field.key);
        mEdits.insert(field.key, edit);
        mLabels.insert(field.key, label);
        if (!field.secret) {
            mLayout->addWidget(edit);
            continue;
        }
        // Masked, with a button that shows the secret while it is down.
        edit->setEchoMode(QLineEdit::Password);
        auto* show = new QToolButton(this);
        show->setObjectName(field.key + QStringLiteral("_show"));
        show->setText(tr("Show"));
        show->setCheckable(true);
        // Using the edit as context object ends the connection when the edit is destroyed.
        connect(show, &QToolButton::toggled, edit, [edit, show](bool shown) {
            edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
            show->setText(shown ? tr("Hide") : tr("Show"));
        });
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(show);
        mLayout->addLayout(row);
    }
    mLayout->addStretch();
}

void PaymentCredentialsWidget::retrieveValues(const PaymentCredentialsSettings* credentials)
{
    for (auto it = mEdits.cbegin(); it != mEdits.cend(); ++it)
        it.value()->setText(credentials->value(it.key()));
}

// Inner runs of blanks shrink too: "  ab  c " becomes "ab c".
QMap<QString, QString> PaymentCredentialsWidget::typedValues() const
{
    QMap<QString, QString> values;
    for (auto it = mEdits.cbegin(); it != mEdits.cend(); ++it)
        values.insert(it.key(), it.value()->text().simplified());
    return values;
}

// Stops at the first secret that cannot be sealed; fields stored before it stay changed, so the
// caller has to restore the record.
bool PaymentCredentialsWidget::saveValues(PaymentCredentialsSettings* credentials) const
{
    const QMap<QString, QString> values = typedValues();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!credentials->setValue(it.key(), it.value()))
            return false;
    }
    return true;
}

PaymentModeSettingsWidget::PaymentModeSettingsWidget(QWidget* parent)
    : ModuleSettingsWidget(parent)
    , mGroup(new QButtonGroup(this))
{
}

void PaymentModeSettingsWidget::setPages(PaymentCredentialsWidget* sandboxPage,
                                         PaymentCredentialsWidget* productionPage, bool productionFirst,
                                         QWidget* header)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (header) {
        layout->addWidget(header);
        layout->addSpacing(10);
    }
    auto* sandboxButton = new QRadioButton(tr("Enabled sandbox"), this);
    auto* productionButton = new QRadioButton(tr("Enabled production mode"), this);
    sandboxButton->setObjectName(QStringLiteral("radio_sandbox"));
    productionButton->setObjectName(QStringLiteral("radio_production"));
    // The ids double as page indexes in the stack, so the mode values must match the order in
    // which the pages are added below, sandbox first.
    mGroup->addButton(sandboxButton, MODE_SANDBOX);
    mGroup->addButton(productionButton, MODE_PRODUCTION);
    if (productionFirst) {
        layout->addWidget(productionButton);
        layout->addWidget(sandboxButton);
    } else {
        layout->addWidget(sandboxButton);
        layout->addWidget(productionButton);
    }
    connect(mGroup, &QButtonGroup::idClicked, this, &PaymentModeSettingsWidget::onModeChanged);
    mStack = new QStackedLayout;
    mPages[MODE_SANDBOX] = sandboxPage;
    mPages[MODE_PRODUCTION] = productionPage;
    mStack->addWidget(sandboxPage);
    mStack->addWidget(productionPage);
    layout->addLayout(mStack);
    layout->addStretch();
}

PaymentCredentialsWidget* PaymentModeSettingsWidget::page(Mode mode) const
{
    return mPages[mode];
}

// Gives -1 while no button is checked.
int PaymentModeSettingsWidget::checkedMode() const
{
    return mGroup->checkedId();
}

void PaymentModeSettingsWidget::onModeChanged(int id)
{
    if (mStack && id >= 0 && id < mStack->count())
        mStack->setCurrentIndex(id);
}

void PaymentModeSettingsWidget::retrieveValues(ModuleSettings* settings)
{
    auto* modes = dynamic_cast<PaymentModeSettings*>(settings);
    if (!modes || !mStack)
        return;
    const int index = modes->sandboxEnabled() ? MODE_SANDBOX : MODE_PRODUCTION;
    mGroup->button(index)->setChecked(true);
    // Checking a button from code does not emit idClicked, so the page has to be switched here.
    onModeChanged(index);
    mPages[MODE_PRODUCTION]->retrieveValues(&modes->production());
    mPages[MODE_SANDBOX]->retrieveValues(&modes->sandbox());
}

// Always returns false, so that saveValues() can warn and refuse in one statement.
bool PaymentModeSettingsWidget::refuse(Mode mode, const QString& key, const QString& text)
{
    MessageBoxDravo::warning(this, QString(), text);
    // The chosen mode stays as the merchant left it; the field is reached when its page shows.
    if (mode == checkedMode()) {
        if (QLineEdit* edit = mPages[mode]->edit(key))
            edit->setFocus();
    }
    return false;
}

// Returns false with the settings unchanged when a check or the sealing fails. An incomplete
// record of the mode not chosen is stored without complaint.
bool PaymentModeSettingsWidget::saveValues(ModuleSettings* settings)
{
    auto* modes = dynamic_cast<PaymentModeSettings*>(settings);
    if (!modes || !mStack)
        return false;
    // With no button checked, this falls to production.
    const Mode mode = checkedMode() == MODE_SANDBOX ? MODE_SANDBOX : MODE_PRODUCTION;
    const PaymentCredentialsSettings& used = mode == MODE_SANDBOX ? modes->sandbox() : modes->production();
    // The rules run on the typed values, before anything is written. Completeness comes first
    // because the format check assumes filled fields.
    const QString missing = used.firstMissingField(mPages[mode]->typedValues());
    if (!missing.isEmpty()) {
        const QString text = mode == MODE_SANDBOX
                                 ? tr("The sandbox credentials are incomplete: fill in \"%1\".")
                                 : tr("The production credentials are incomplete: fill in \"%1\".");
        return refuse(mode, missing, text.arg(mPages[mode]->fieldLabel(missing)));
    }
    QString misplaced;
    const QString format = used.formatProblem(mPages[mode]->typedValues(), mode == MODE_PRODUCTION, &misplaced);
    if (!format.isEmpty())
        return refuse(mode, misplaced, format);
    // A secret that cannot be sealed leaves the settings as they were.
    const QString before = modes->toString();
    // Production is stored first, and a failure there skips the sandbox.
    if (!mPages[MODE_PRODUCTION]->saveValues(&modes->production())
        || !mPages[MODE_SANDBOX]->saveValues(&modes->sandbox())) {
        // If production was stored, its error is empty, so the reason comes from the sandbox
        // record.
        const QString reason = !modes->production().errorSecret().isEmpty() ? modes->production().errorSecret()
                                                                              : modes->sandbox().errorSecret();
        // Takes back the fields already stored in either record.
        modes->fromString(before);
        MessageBoxDravo::warning(this, QString(), tr("The credentials could not be stored safely: %1").arg(reason));
        return false;
    }
    modes->setSandboxEnabled(mode == MODE_SANDBOX);
    return true;
}

// With openLinks the label opens links itself; otherwise a click only emits linkActivated, which
// the caller must connect.
QLabel* newLinkLabel(const QString& html, QWidget* parent, bool openLinks)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setOpenExternalLinks(openLinks);
    if (openLinks) {
        label->setTextFormat(Qt::RichText);
        // Rich text treats a newline as a plain blank, so line breaks must become tags.
        label->setText(QString(html).replace(QLatin1String("\n"), QLatin1String("<br>")));
    } else {
        label->setText(html);
    }
    // Set for both cases, so that the text can be copied and links reached by keyboard.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                   | Qt::LinksAccessibleByKeyboard);
    return label;
}
