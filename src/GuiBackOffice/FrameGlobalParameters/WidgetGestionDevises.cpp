/*
 * Holds the shop's parameters in memory and shows their currency. They are loaded once, in the
 * constructor; onChangeDevise() changes them, saves them and sets the display from them again. The
 * value in memory therefore has to match the stored one after each attempt, failed ones included.
 */
#include "WidgetGestionDevises.h"

#include "CurrencyChooserDialog.h"
#include "CurrencyUtils.h"
#include "DeviseDisplayWidget.h"
#include "FormProduct.h"
#include "MessageBoxDravo.h"
#include "Project.h"

#include <QPushButton>
#include <QVBoxLayout>

WidgetGestionDevises::WidgetGestionDevises(QWidget* parent)
    : QWidget(parent), mParameters(nullptr, -1)
{
    // Without an open project, load() is given a null database.
    mParameters.load(Project::instance() ? Project::instance()->activeLocalDB() : nullptr);
    auto* layout = new QVBoxLayout(this);
    mDisplay = new DeviseDisplayWidget(this);
    mDisplay->setFixedWidth(400);
    mDisplay->setCodeIso(mParameters.currency());
    layout->addWidget(mDisplay);
    mChange = new QPushButton(tr("Change devise"), this);
    mChange->setObjectName(QStringLiteral("bt_change_currency"));
    mChange->setAutoDefault(false);
    // Maximum keeps the button from growing past its size hint, so it doesn't stretch across the
    // panel.
    mChange->setSizePolicy(QSizePolicy::Maximum, mChange->sizePolicy().verticalPolicy());
    layout->addWidget(mChange);
    layout->addStretch();
    connect(mChange, &QPushButton::clicked, this, &WidgetGestionDevises::onChangeDevise);
}

void WidgetGestionDevises::onChangeDevise()
{
    CurrencyChooserDialog chooser(this, {mDisplay->codeIso()}, CodeChooserDialog::PreselectCodes);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedCode().isEmpty())
        return;
    const QString former = mParameters.currency();
    // Choosing the present currency again asks nothing and writes nothing.
    if (chooser.selectedCode() == former)
        return;
    // Amounts are stored as plain numbers: a new currency relabels them, it converts nothing.
    const QString code = chooser.selectedCode();
    // The same number, 75, is formatted in both currencies, so the user sees that only the label
    // changes: from EUR to USD, 75 euros become 75 dollars.
    QString question = tr("Change the shop's currency from %1 to %2?").arg(former, code) + QStringLiteral("\n\n")
        + tr("Nothing is converted: prices and promotion amounts keep their numbers (%1 becomes %2).")
              .arg(CurrencyUtils::formatPrice(75, former), CurrencyUtils::formatPrice(75, code));
    // Typed in the new currency's decimals; a stored amount is kept as it is, shown rounded to
    // them in lists, as stored in its cell's tooltip and its field.
    const int decimals = CurrencyUtils::currencyDecimals(code);
    // Said only when the number of decimals differs. EUR to USD, both with two, adds nothing; EUR
    // to JPY takes the text for no decimals, and JPY to EUR the one that names two.
    if (decimals != CurrencyUtils::currencyDecimals(former)) {
        question += QLatin1Char(' ')
            + (decimals == 0 ? tr("%1 has no decimals: prices with tax and amounts are typed without them; a stored "
                                  "amount keeps its decimals until it is changed: lists show it in whole units, its "
                                  "field and the list's tooltip as stored.")
                                   .arg(code)
                             : tr("%1 has %n decimal(s): prices with tax and amounts are typed with as many at most; a "
                                  "stored amount keeps its own until it is changed: lists show it rounded to %n decimal(s), its "
                                  "field and the list's tooltip as stored.",
                                  nullptr, decimals)
                                   .arg(code));
    }
    if (MessageBoxDravo::question(this, QString(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    mParameters.setCurrency(chooser.selectedCode());
    // Product forms get the new currency only once it is stored.
    if (mParameters.saveAndMarkAsUpdated()) {
        FormProduct::setDefaultCurrency(chooser.selectedCode());
    } else {
        // Puts the former code back in memory, as the database still has it; otherwise the display
        // and the next question would start from a currency that was not saved.
        mParameters.setCurrency(former);
        MessageBoxDravo::warning(this, QString(), tr("The currency could not be changed: the database refused it."));
    }
    // Serves both outcomes: the new code after a save, the former one after a failure.
    mDisplay->setCodeIso(mParameters.currency());
}
