#include "WidgetCustomLevel1.h"

#include "CustomColorWidget.h"
#include "CustomizationPreset.h"
#include "EditPresetDialog.h"
#include "InputValidator.h"
#include "ShopDesignCustomization.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {
const int LISTING_STEP = 12;
const int LISTING_STEPS = 19;
// The colour keys are the source texts of the choosers' labels.
const char* const COLOR_LABELS[] = {
    QT_TRANSLATE_NOOP("WidgetCustomLevel1", "CC_COLOR_BACKGROUND"), QT_TRANSLATE_NOOP("WidgetCustomLevel1", "CC_BG_LEVEL1"),
    QT_TRANSLATE_NOOP("WidgetCustomLevel1", "CC_BG_LEVEL2"), QT_TRANSLATE_NOOP("WidgetCustomLevel1", "CC_BG_LEVEL3"),
    QT_TRANSLATE_NOOP("WidgetCustomLevel1", "CC_DOMINANT_COLOR"), QT_TRANSLATE_NOOP("WidgetCustomLevel1", "CC_DOMINANT_COLOR_DARK"),
    QT_TRANSLATE_NOOP("WidgetCustomLevel1", "CC_DOMINANT_COLOR_INVERSE"),
    QT_TRANSLATE_NOOP("WidgetCustomLevel1", "CC_BORDER_MAIN_BLOC"), QT_TRANSLATE_NOOP("WidgetCustomLevel1", "CC_BORDER_SUB_BLOC"),
    QT_TRANSLATE_NOOP("WidgetCustomLevel1", "CC_COLOR_TEXT_FONCEE"), QT_TRANSLATE_NOOP("WidgetCustomLevel1", "CC_COLOR_TEXT_MEDIUM"),
    QT_TRANSLATE_NOOP("WidgetCustomLevel1", "CC_COLOR_TEXT_CLAIR")};
} // namespace

WidgetCustomLevel1::WidgetCustomLevel1(QWidget* parent, ShopDesignCustomization* design)
    : QGroupBox(parent), mDesign(design)
{
    setTitle(tr("Customization level 1"));
    auto* layout = new QVBoxLayout(this);

    mLogo = addCheckBox(QStringLiteral("check_display_logo"), tr("Display logo tlmarket in header top"), design->displayTlmarketLogo);
    mName = addCheckBox(QStringLiteral("check_display_name"), tr("Display name tlmarket in header top"), design->displayTlmarketName);
    mFacets = addCheckBox(QStringLiteral("check_display_facets"), tr("Display facets in bloc left"), design->displayFacetsBloc);
    mSorting = addCheckBox(QStringLiteral("check_display_sorting"), tr("Display sorting products combobox"),
                           design->displayFilteringBloc);
    mCrop = addCheckBox(QStringLiteral("check_crop_images"), tr("Crop images in a square"), design->cropImages);

    auto* listingRow = new QHBoxLayout;
    layout->addLayout(listingRow);
    mListing = new QComboBox(this);
    mListing->setObjectName(QStringLiteral("combo_images_per_page"));
    for (int step = 1; step <= LISTING_STEPS; ++step)
        mListing->addItem(QString::number(step * LISTING_STEP), step * LISTING_STEP);
    const int remainder = design->productsPerPages % LISTING_STEP;
    if (remainder > 0)
        design->productsPerPages += LISTING_STEP - remainder;
    mListing->setCurrentIndex(qMax(0, mListing->findText(QString::number(design->productsPerPages))));
    connect(mListing, QOverload<int>::of(&QComboBox::activated), this, &WidgetCustomLevel1::onModified);
    listingRow->addWidget(new QLabel(tr("Nb images per page in listing"), this));
    listingRow->addWidget(mListing);
    listingRow->addStretch();

    auto* stockRow = new QHBoxLayout;
    layout->addLayout(stockRow);
    mStock = new QComboBox(this);
    mStock->setObjectName(QStringLiteral("combo_remaining_stock"));
    mStock->setEditable(true);
    mStock->setInsertPolicy(QComboBox::NoInsert);
    const QString stockLabel = tr("Display remaining stock before out of stock");
    mStockValidator = InputValidator::numberValidator(stockLabel, 1, 999, 0);
    mStockValidator->setParent(this);
    mStock->lineEdit()->setValidator(mStockValidator->liveValidator());
    mStock->addItem(tr("Never display stock"), 0);
    mStock->addItem(tr("Always display stock"), -1);
    for (int threshold = 1; threshold <= 9; ++threshold)
        mStock->addItem(QString::number(threshold), threshold);
    showStoredStock();
    connect(mStock, QOverload<int>::of(&QComboBox::activated), this, &WidgetCustomLevel1::onModified);
    // Return on a typed number that the box has no entry for (eventFilter). The box has the
    // focus and hands key presses to its line edit directly, past that edit's event filters.
    mStock->installEventFilter(this);
    stockRow->addWidget(new QLabel(stockLabel, this));
    stockRow->addWidget(mStock);
    stockRow->addStretch();

    layout->addSpacing(10);
    auto* buttonRow = new QHBoxLayout;
    layout->addLayout(buttonRow);
    mPresetButton = new QPushButton(tr("Choose predefined style"), this);
    mPresetButton->setObjectName(QStringLiteral("bt_choose_preset"));
    // Return in the stock box takes a typed threshold; it must not open the chooser.
    mPresetButton->setAutoDefault(false);
    buttonRow->addWidget(mPresetButton);
    buttonRow->addStretch();
    connect(mPresetButton, &QPushButton::clicked, this, &WidgetCustomLevel1::onEditPreset);

    // A record that lacks colours gets them here; they are stored with the next change.
    if (design->checkColors()) {
        saveProperties();
        emit modified();
    }

    using Cp = CustomizationPreset;
    addColorSection(tr("Background colors"),
                    {{Cp::CC_COLOR_BACKGROUND, true}, {Cp::CC_BG_LEVEL1, true}, {Cp::CC_BG_LEVEL2, true}, {Cp::CC_BG_LEVEL3, true}});
    addColorSection(tr("Dominant colors"),
                    {{Cp::CC_DOMINANT_COLOR, true}, {Cp::CC_DOMINANT_COLOR_DARK, true}, {Cp::CC_DOMINANT_COLOR_INVERSE, false}});
    addColorSection(tr("Border colors"), {{Cp::CC_BORDER_MAIN_BLOC, true}, {Cp::CC_BORDER_SUB_BLOC, true}});
    addColorSection(tr("Text colors"),
                    {{Cp::CC_COLOR_TEXT_FONCEE, false}, {Cp::CC_COLOR_TEXT_MEDIUM, false}, {Cp::CC_COLOR_TEXT_CLAIR, false}});
    layout->addStretch();
    fillControls();
}

void WidgetCustomLevel1::showStoredStock()
{
    const int stockIndex = mStock->findData(mDesign->limitDisplayRemainingStock);
    if (stockIndex >= 0)
        mStock->setCurrentIndex(stockIndex);
    else
        mStock->setEditText(QString::number(mDesign->limitDisplayRemainingStock));
}

namespace {

// Whether `text` in the stock box is a typed threshold not taken yet: no listed entry, and not
// the stored threshold shown as typed.
bool isNewTypedStock(const QComboBox* box, const QString& text, int stored)
{
    if (box->findText(text) >= 0)
        return false;
    bool number = false;
    return !(text.trimmed().toInt(&number) == stored && number);
}

} // namespace

QString WidgetCustomLevel1::typedStockProblem() const
{
    QString text = mStock->currentText();
    if (!isNewTypedStock(mStock, text, mDesign->limitDisplayRemainingStock))
        return QString();
    QString error;
    return mStockValidator->validate(text, &error) ? QString() : error;
}

bool WidgetCustomLevel1::takeTypedStock()
{
    if (mTakingStock || !isNewTypedStock(mStock, mStock->currentText(), mDesign->limitDisplayRemainingStock))
        return true;
    mTakingStock = true;
    // A typed threshold the shop can't take is refused with the field named; the text stays.
    const bool taken = mStockValidator->checkEdit(mStock->lineEdit(), this);
    mTakingStock = false;
    if (taken)
        onModified();
    return taken;
}

bool WidgetCustomLevel1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != mStock)
        return QGroupBox::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // Left by Tab: the typed threshold is taken or refused, as on Return. A click elsewhere
        // leaves it typed (the frame's Back asks about it then); the box's own list, a question
        // or another window taking the focus leave it as it is.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            takeTypedStock();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The box takes a listed entry itself; Return ends here, never on a button of the frame.
    if (mStock->findText(mStock->currentText()) >= 0)
        return false;
    takeTypedStock();
    return true;
}

QCheckBox* WidgetCustomLevel1::addCheckBox(const QString& name, const QString& text, bool checked)
{
    auto* box = new QCheckBox(text, this);
    box->setObjectName(name);
    box->setChecked(checked);
    connect(box, &QCheckBox::toggled, this, &WidgetCustomLevel1::onModified);
    layout()->addWidget(box);
    return box;
}

void WidgetCustomLevel1::addCustomSectionTitle(const QString& title, QBoxLayout* layout)
{
    auto* label = new QLabel(title, this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

void WidgetCustomLevel1::addColorSection(const QString& title, const QList<QPair<const char*, bool>>& colors)
{
    auto* box = static_cast<QBoxLayout*>(layout());
    addCustomSectionTitle(title, box);
    for (const auto& color : colors) {
        const QString key = QLatin1String(color.first);
        Q_ASSERT(std::find_if(std::begin(COLOR_LABELS), std::end(COLOR_LABELS),
                              [&key](const char* label) { return key == QLatin1String(label); })
                 != std::end(COLOR_LABELS));
        auto* chooser = new CustomColorWidget(this, key, color.second, tr(color.first));
        mColorWidgets << chooser;
        box->addWidget(chooser);
        connect(chooser, &CustomColorWidget::modified, this, &WidgetCustomLevel1::onModified);
    }
}

void WidgetCustomLevel1::fillControls()
{
    for (CustomColorWidget* chooser : qAsConst(mColorWidgets)) {
        if (QColor* color = mDesign->color(chooser->keyColor()))
            chooser->synchronizeProperty(*color);
    }
}

bool WidgetCustomLevel1::saveProperties()
{
    mDesign->displayTlmarketLogo = mLogo->isChecked();
    mDesign->displayTlmarketName = mName->isChecked();
    mDesign->displayFacetsBloc = mFacets->isChecked();
    mDesign->displayFilteringBloc = mSorting->isChecked();
    mDesign->cropImages = mCrop->isChecked();
    mDesign->productsPerPages = mListing->currentText().toInt();
    // A listed entry gives its value; any other text is a typed threshold, taken when it is a
    // whole number from 1 to 999 (or was shown so on opening).
    const int entry = mStock->findText(mStock->currentText());
    const QVariant data = entry >= 0 ? mStock->itemData(entry) : QVariant();
    bool number = false;
    const int typed = mStock->currentText().toInt(&number);
    if (data.isValid())
        mDesign->limitDisplayRemainingStock = data.toInt();
    else if (number && (mStock->lineEdit()->hasAcceptableInput() || typed == mDesign->limitDisplayRemainingStock))
        mDesign->limitDisplayRemainingStock = typed;
    return true;
}

void WidgetCustomLevel1::onModified()
{
    saveProperties();
    emit modified();
}

void WidgetCustomLevel1::onEditPreset()
{
    EditPresetDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    *mDesign = CustomizationPreset::preset(dialog.selectedIndex());
    fillControls();
    // The switches and numbers stay as they are on screen: of the preset only its colours count.
    saveProperties();
    emit modified();
}
