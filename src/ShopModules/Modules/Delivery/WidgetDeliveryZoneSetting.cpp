/*
 * Surrounds the price table with buttons to add zones and ranges and with two boxes, one for the
 * selected range and one for the selected zone. The table owns the data: the boxes send it
 * signals, and its selection signal decides which box is shown and with which bounds. A typed
 * bound is judged against the limits given by setRange() and goes to the table as soon as it is
 * valid. Before saving, the caller is expected to run validate(), since saveProperties() checks
 * nothing itself.
 */
#include "WidgetDeliveryZoneSetting.h"

#include "ColorUtils.h"
#include "CurrencyUtils.h"
#include "DoubleValidator.h"
#include "DeliveryRangeSettings.h"
#include "LineEdit.h"
#include "MessageBoxDravo.h"
#include "TableWidgetDeliveryDelegate.h"
#include "TableWidgetDeliveryRanges.h"
#include "WidgetEditionZone.h"
#include "WidgetKitFileResources.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace {
// Longest zone text in the box title, in characters, before "..." is added.
const int ZONE_TITLE_MAX = 35;
}

WidgetEditionRange::WidgetEditionRange(QWidget* parent)
    : QGroupBox(parent)
    , mLowerLabel(new QLabel(this))
    , mUpper(new LineEdit(this))
    , mDelete(new QToolButton(this))
{
    setTitle(tr("Selected range"));
    setMinimumWidth(WidgetEditionZone::minimumEditionWidgetWidth());
    auto* layout = new QHBoxLayout(this);
    mLowerLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(mLowerLabel);
    layout->addWidget(new QLabel(QStringLiteral(" - "), this));
    mUpper->setMaximumWidth(100);
    layout->addWidget(mUpper);
    layout->addSpacing(15);
    mDelete->setFixedSize(WidgetEditionZone::sizeButtons());
    mDelete->setIconSize(WidgetEditionZone::iconSizeButtons());
    mDelete->setIcon(QIcon(WidgetKitFileResources::iconMiscPath() + QStringLiteral("delete.png")));
    mDelete->setToolTip(tr("Delete range"));
    mDelete->setAutoRaise(true);
    layout->addWidget(mDelete);
    // textEdited fires for the user's typing but not for setText(), so filling the field in
    // setRange() does not send a bound back to the table.
    connect(mUpper, &QLineEdit::textEdited, this, &WidgetEditionRange::onRangeChange);
    connect(mDelete, &QToolButton::clicked, this, &WidgetEditionRange::requestSuppression);
    mUpper->installEventFilter(this);
}

bool WidgetEditionRange::eventFilter(QObject* watched, QEvent* event)
{
    // Enter confirms the bound, and only the bound: the dialog around the grid stays open.
    if (watched == mUpper && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The bound is sent first and checked after, so a valid value is already in the table
            // when the text is selected. Returning true below keeps the key from both the field
            // and the dialog.
            onRangeChange();
            if (checkValue())
                mUpper->selectAll();
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

void WidgetEditionRange::setUnity(const QString& unit)
{
    mUnity = unit;
    mUpper->setSuffixe(unit);
}

// An empty currency means the bounds are quantities, shown exactly and free in their decimals. The
// texts on display are not rewritten; they follow at the next setRange().
void WidgetEditionRange::setDecimals(int decimals, const QString& currency)
{
    mDecimals = decimals;
    mCurrency = currency;
}

// `nextUpper` is -1 when no range follows. The limits and the shown text are stored before the
// background is updated, because isValidValue() reads them all.
void WidgetEditionRange::setRange(double lower, double upper, double nextUpper)
{
    mLower = lower;
    mNextUpper = nextUpper;
    mLowerLabel->setText(boundText(lower));
    // The field shows the bound as stored.
    mShownUpper = CurrencyUtils::formatExactAmount(upper, mDecimals);
    mUpper->setText(mShownUpper);
    updateBgLineEdit();
}

QString WidgetEditionRange::boundText(double bound) const
{
    const QString number = mCurrency.isEmpty() ? CurrencyUtils::formatExactAmount(bound, mDecimals)
                                               : CurrencyUtils::formatAmount(bound, mDecimals);
    return number + QLatin1Char(' ') + mUnity;
}

// Text left as shown is valid without parsing, so a stored bound is never refused just for having
// more decimals than its currency. Edited text must be a number strictly between the limits: with
// 100 below and 300 above, 100 and 300 fail and 250 passes. With -1 as next bound only the lower
// limit counts.
bool WidgetEditionRange::isValidValue() const
{
    if (mUpper->text() == mShownUpper)
        return true;
    bool ok = false;
    const double value = mUpper->valueDouble(&ok);
    if (!ok || value <= mLower || (mNextUpper > -1.0 && value >= mNextUpper))
        return false;
    if (mCurrency.isEmpty())
        return true;
    // An amount takes no more decimals than its currency has.
    QString typed = mUpper->text();
    // This works on a copy of the text, so what the user sees in the field is not altered by the
    // check.
    DoubleValidator::fixupMethod()(typed);
    DoubleValidator decimals(0.0, std::numeric_limits<double>::max(), mDecimals);
    decimals.setStrict(true);
    int pos = 0;
    return decimals.validate(typed, pos) == QValidator::Acceptable;
}

QString WidgetEditionRange::messageInvalidValue() const
{
    const QString lower = boundText(mLower);
    // The same -1 convention as in isValidValue(); the two tests must change together or the
    // message would name a limit that is not applied.
    QString message = mNextUpper <= -1.0
                          ? tr("Upper bound of the range: enter a number above %1.").arg(lower)
                          : tr("Upper bound of the range: enter a number above %1 and below %2.")
                                .arg(lower, boundText(mNextUpper));
    // The decimals rule is added for amounts only, since isValidValue() does not apply it to
    // quantities. tr() fills in %n, then arg() puts the currency in whichever sentence was chosen.
    if (!mCurrency.isEmpty())
        message += QLatin1Char(' ')
                   + (mDecimals == 0 ? tr("The currency %1 has no decimals.")
                                     : tr("Amounts in %1 take at most %n decimal(s).", nullptr, mDecimals))
                         .arg(mCurrency);
    return message;
}

bool WidgetEditionRange::checkValue()
{
    // A hidden box means that no range is selected, so whatever text is left in its field must not
    // block validation.
    if (isHidden() || isValidValue())
        return true;
    mUpper->setFocus(Qt::OtherFocusReason);
    MessageBoxDravo::warning(this, QString(), messageInvalidValue());
    // The message box takes the focus while it is open, so it is given back for the user to go on
    // typing in the refused field.
    mUpper->setFocus(Qt::OtherFocusReason);
    return false;
}

// Runs at each edit, not just at the end: with 0 below and no range after, typing 150 into an
// emptied field sends 1, then 15, then 150. An invalid text sends nothing and only changes the
// background, without a message.
void WidgetEditionRange::onRangeChange()
{
    // The bound as shown, rounded, is the stored one until it is edited.
    if (mUpper->text() != mShownUpper && isValidValue())
        emit rangeChanged(mUpper->valueDouble());
    updateBgLineEdit();
}

void WidgetEditionRange::updateBgLineEdit()
{
    QPalette palette = mUpper->palette();
    palette.setColor(QPalette::Base, isValidValue() ? QColor(Qt::white) : ColorUtils::bootstrapColorBackground(2));
    mUpper->setPalette(palette);
}

WidgetDeliveryZoneSetting::WidgetDeliveryZoneSetting(QWidget* parent, const QString& unity)
    : QWidget(parent)
    , mTable(new TableWidgetDeliveryRanges(this))
    , mRangeBox(new WidgetEditionRange(this))
    , mZoneBox(new WidgetEditionZone(this))
    , mAddZone(new QPushButton(tr("Add geographic zone"), this))
    , mAddRange(new QPushButton(tr("Add delivery range"), this))
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    auto* buttons = new QVBoxLayout();
    buttons->addWidget(mAddZone);
    buttons->addWidget(mAddRange);
    top->addLayout(buttons);
    top->addStretch();
    top->addWidget(mRangeBox);
    top->addWidget(mZoneBox);
    top->addSpacing(10);
    layout->addLayout(top);
    layout->addWidget(mTable);

    connect(mAddRange, &QPushButton::clicked, mTable, &TableWidgetDeliveryRanges::addRange);
    connect(mAddZone, &QPushButton::clicked, mTable, &TableWidgetDeliveryRanges::addGeographicZone);
    connect(mRangeBox, &WidgetEditionRange::rangeChanged, mTable, &TableWidgetDeliveryRanges::onCurrentRangeChange);
    connect(mRangeBox, &WidgetEditionRange::requestSuppression, mTable, &TableWidgetDeliveryRanges::removeSelectedRange);
    connect(mZoneBox, &WidgetEditionZone::requestSuppression, mTable, &TableWidgetDeliveryRanges::removeSelectedZone);
    connect(mZoneBox, &WidgetEditionZone::requestEdition, mTable, &TableWidgetDeliveryRanges::editSelectedZone);
    connect(mTable, &QTableWidget::itemSelectionChanged, this, &WidgetDeliveryZoneSetting::onSelectionChange);
    // Nothing is selected yet, so this hides both boxes from the start.
    onSelectionChange();
    setUnity(unity);
}

// The table rewrites its headers at once; the lower bound in the range box takes the unit at the
// next setRange().
void WidgetDeliveryZoneSetting::setUnity(const QString& unit)
{
    mTable->setUnity(unit);
    mRangeBox->setUnity(unit);
}

void WidgetDeliveryZoneSetting::setDecimals(int decimals, const QString& currency)
{
    mTable->setDecimals(decimals);
    mRangeBox->setDecimals(decimals, currency);
}

void WidgetDeliveryZoneSetting::retrieveProperties(DeliveryRangeSettings* grid)
{
    mTable->retrieveProperties(grid);
    // Called directly so that the boxes match the newly loaded grid even if the table sent no
    // selection signal.
    onSelectionChange();
}

// Checks in order the bound in the range box, the fee still being typed, and the presence of a
// price, and stops at the first failure with one message.
bool WidgetDeliveryZoneSetting::validate(DeliveryRangeSettings* /*grid*/)
{
    if (!mRangeBox->checkValue())
        return false;
    // Closing comes before the search for a price, so that a fee just typed into an otherwise
    // empty grid counts.
    mTable->closeEditionCell();
    // A fee refused as the open cell closed: said now, and the way stays open.
    const auto* delegate = qobject_cast<const TableWidgetDeliveryDelegate*>(mTable->itemDelegate());
    // Taking the message here also empties it for the delegate's timer, which then shows no second
    // warning.
    const QString refusal = delegate ? delegate->takeRefusal() : QString();
    if (!refusal.isEmpty()) {
        MessageBoxDravo::warning(this, QString(), refusal);
        return false;
    }
    if (mTable->hasAnyPrice())
        return true;
    MessageBoxDravo::warning(this, QString(),
                             tr("This delivery grid has no price: give a price to at least one zone."));
    return false;
}

void WidgetDeliveryZoneSetting::saveProperties(DeliveryRangeSettings* grid)
{
    mTable->saveProperties(grid);
}

void WidgetDeliveryZoneSetting::onSelectionChange()
{
    // Both boxes are hidden first, so a selection that is neither one whole row nor one whole
    // range leaves them hidden.
    mRangeBox->hide();
    mZoneBox->hide();
    const int row = mTable->selectedRow();
    const int column = mTable->selectedColumn();
    // When a whole row and a whole range column are both selected, the range box is the one shown.
    if (row >= 0 && column == -1) {
        mZoneBox->show();
        QString zones;
        if (const RowDeliveryZone* zoneRow = mTable->getZoneRow(row))
            zones = zoneRow->zone_id.labels().join(QStringLiteral(", "));
        // A text of 40 characters is cut to its first 35 plus "...", 38 in all.
        if (zones.size() > ZONE_TITLE_MAX)
            zones = zones.left(ZONE_TITLE_MAX) + QStringLiteral("...");
        mZoneBox->setTitle(tr("Selected zone : %1").arg(zones));
    }
    if (column >= 0) {
        mRangeBox->show();
        const QTableWidgetItem* header = mTable->horizontalHeaderItem(column);
        if (!header)
            return;
        const double upper = header->data(TableWidgetDeliveryRanges::ROLE_RANGE_MAX).toDouble();
        const ColumnDeliveryRange* previous = mTable->getRangeColumn(column - 1);
        const ColumnDeliveryRange* next = mTable->getRangeColumn(column + 1);
        // With bounds 100, 200 and 300, column 1 gives (100, 200, 300), column 0 gives (0, 100,
        // 200) and column 2 gives (200, 300, -1). getRangeColumn() returns null at both ends,
        // which is where 0 and -1 come from.
        mRangeBox->setRange(previous ? previous->max : 0.0, upper, next ? next->max : -1.0);
    }
}
