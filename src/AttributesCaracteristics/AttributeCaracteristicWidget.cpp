/*
 * Edits the type-dependent fields of one owner document through a stack with a page per value
 * type. retrieveProperties() picks the page from the stored type and lets it load its fields;
 * saveProperties() passes to the page then shown. The numeric page ties a measure to its units: a
 * known measure fills a combo box, the custom one shows a free text field. User edits travel up as
 * modified(), from the controls to the page and from the page to the outer widget.
 */
#include "AttributeCaracteristicWidget.h"

#include "Document.h"
#include "TableCommonProductProperty.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// A page without controls.
void emptyPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
}
} // namespace

// Only the pointer is kept, so the document must outlive the page.
CaractGenericPropsWidget::CaractGenericPropsWidget(QWidget* parent, Document* doc)
    : QWidget(parent)
    , mDocument(doc)
{
}

CaractMotifPropsWidget::CaractMotifPropsWidget(QWidget* parent, Document* doc)
    : CaractGenericPropsWidget(parent, doc)
{
    emptyPage(this);
}

CaractTextPropsWidget::CaractTextPropsWidget(QWidget* parent, Document* doc)
    : CaractGenericPropsWidget(parent, doc)
{
    emptyPage(this);
}

CaractNumericPropsWidget::CaractNumericPropsWidget(QWidget* parent, Document* doc)
    : CaractGenericPropsWidget(parent, doc)
    , mMeasure(new QComboBox(this))
    , mUnit(new QComboBox(this))
    , mUnitEdit(new QLineEdit(this))
{
    using Props = AttributeCaracteristicProperties;
    auto* layout = new QVBoxLayout(this);
    auto* labelLayout = new QVBoxLayout;
    labelLayout->setContentsMargins(0, 0, 0, 0);
    labelLayout->addWidget(new QLabel(tr("Physical measure"), this));
    layout->addLayout(labelLayout);
    auto* controls = new QVBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addWidget(mMeasure);
    controls->addWidget(mUnit);
    controls->addWidget(mUnitEdit);
    layout->addLayout(controls);
    layout->addStretch();
    // The order shown is not that of the enum, so the enum number travels as item data: DISTANCE
    // is at index 1 but has the value 3.
    for (Props::TypeMeasure measure :
         {Props::MEASURE_CUSTOM, Props::DISTANCE, Props::VOLUME, Props::WEIGHT, Props::INFORMATIC_CAPACITY, Props::DURATION})
        mMeasure->addItem(Props::label(measure), int(measure));
    mUnitEdit->setMaxLength(15);
    mUnitEdit->setMaximumWidth(80);
    mUnitEdit->setPlaceholderText(tr("Physical unity"));
    // activated() comes from the user's choice only, so filling the page from the document does
    // not report a modification. This connection is made before the next one because slots run in
    // connection order: the units are already up to date when modified() goes out.
    connect(mMeasure, QOverload<int>::of(&QComboBox::activated), this,
            QOverload<int>::of(&CaractNumericPropsWidget::onChangeMeasure));
    connect(mMeasure, QOverload<int>::of(&QComboBox::activated), this, &CaractGenericPropsWidget::modified);
    connect(mUnit, QOverload<int>::of(&QComboBox::activated), this, &CaractGenericPropsWidget::modified);
    // textEdited(), unlike textChanged(), is not emitted by the setText() of retrieveProperties().
    connect(mUnitEdit, &QLineEdit::textEdited, this, &CaractGenericPropsWidget::modified);
    // Matches the measure combo box, whose first item is MEASURE_CUSTOM: the unit list starts
    // hidden and the free field shown.
    onChangeMeasure(Props::MEASURE_CUSTOM);
}

void CaractNumericPropsWidget::onChangeMeasure(int comboIndex)
{
    onChangeMeasure(AttributeCaracteristicProperties::TypeMeasure(mMeasure->itemData(comboIndex).toInt()));
}

void CaractNumericPropsWidget::onChangeMeasure(AttributeCaracteristicProperties::TypeMeasure measure)
{
    const QStringList units = AttributeCaracteristicProperties::unit(measure);
    mUnit->setVisible(!units.isEmpty());
    mUnitEdit->setVisible(units.isEmpty());
    // The hidden combo box keeps its former items; saveProperties() does not read it for the
    // custom measure.
    if (units.isEmpty())
        return;
    mUnit->clear();
    // The unit is shown as written but identified in lower case: "Kg" carries the data "kg". The
    // default is lowered the same way before the search, so for WEIGHT it is found at index 2.
    for (const QString& unit : units)
        mUnit->addItem(unit, unit.toLower());
    const int index = mUnit->findData(AttributeCaracteristicProperties::defaultUnit(measure).toLower());
    if (index >= 0)
        mUnit->setCurrentIndex(index);
}

void CaractNumericPropsWidget::retrieveProperties()
{
    bool ok = false;
    int measure = mDocument->value(TableCommonProductProperty::F_VAL_PROPERTY_GRP_UNITY).toInt(&ok);
    // A measure that is missing, not a number or 0 is taken as custom.
    if (!ok || measure == 0)
        measure = AttributeCaracteristicProperties::MEASURE_CUSTOM;
    const int index = mMeasure->findData(measure);
    if (index >= 0) {
        mMeasure->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), so the units are refilled by hand. This
        // must come before the stored unit is looked up below, as it replaces the items and
        // selects the default.
        onChangeMeasure(AttributeCaracteristicProperties::TypeMeasure(measure));
    }
    const QString unit = mDocument->valueString(TableCommonProductProperty::F_VAL_PROPERTY_UNITY);
    if (measure == AttributeCaracteristicProperties::MEASURE_CUSTOM) {
        mUnitEdit->setText(unit);
        return;
    }
    // saveProperties() stores the lower-case data, so the stored text is searched as it is. A unit
    // that is not found leaves the current selection.
    const int unitIndex = mUnit->findData(unit);
    if (unitIndex >= 0)
        mUnit->setCurrentIndex(unitIndex);
}

void CaractNumericPropsWidget::saveProperties()
{
    // With no measure selected, currentData() is invalid and gives 0: the unit is then stored
    // empty.
    const int measure = mMeasure->currentData().toInt();
    mDocument->setValue(TableCommonProductProperty::F_VAL_PROPERTY_GRP_UNITY, measure);
    // The custom unit is stored as typed, without outer spaces; a listed one is stored by its
    // data, so choosing "Kg" writes "kg".
    QString unit;
    if (measure == AttributeCaracteristicProperties::MEASURE_CUSTOM)
        unit = mUnitEdit->text().trimmed();
    else if (measure != 0)
        unit = mUnit->currentData().toString();
    mDocument->setValue(TableCommonProductProperty::F_VAL_PROPERTY_UNITY, unit);
}

AttributeCaracteristicWidget::AttributeCaracteristicWidget(QWidget* parent, Document* doc)
    : QWidget(parent)
    , mPages(new QStackedWidget(this))
    , mDocument(doc)
{
    using Props = AttributeCaracteristicProperties;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(new QHBoxLayout);
    layout->addWidget(mPages);
    // The size hint becomes the greatest height, so a taller dialog does not stretch this widget.
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    const QList<QPair<Props::TypeValue, CaractGenericPropsWidget*>> pages{
        {Props::TYPE_MOTIF_COLOR_IMAGE, new CaractMotifPropsWidget(mPages, doc)},
        {Props::TYPE_NUMERIC_VALUE, new CaractNumericPropsWidget(mPages, doc)},
        {Props::TYPE_TEXTE_VALUE, new CaractTextPropsWidget(mPages, doc)}};
    // The index given by addWidget() is kept per type, so the order of the list above is free
    // except for its first page, which onChangeType() falls back on.
    for (const auto& page : pages) {
        mPageByType.insert(page.first, mPages->addWidget(page.second));
        connect(page.second, &CaractGenericPropsWidget::modified, this, &AttributeCaracteristicWidget::modified);
    }
}

CaractGenericPropsWidget* AttributeCaracteristicWidget::currentPage() const
{
    // Not null after construction, which adds three pages; the callers rely on it.
    return qobject_cast<CaractGenericPropsWidget*>(mPages->currentWidget());
}

void AttributeCaracteristicWidget::retrieveProperties()
{
    int type = mDocument->value(TableCommonProductProperty::F_VAL_PROPERTY_TYPE).toInt();
    if (type == 0)
        type = AttributeCaracteristicProperties::TYPE_TEXTE_VALUE;
    // The page is switched first because currentPage() then decides which one loads. The other
    // pages are not filled.
    onChangeType(AttributeCaracteristicProperties::TypeValue(type));
    currentPage()->retrieveProperties();
}

void AttributeCaracteristicWidget::saveProperties()
{
    // Only the shown page writes: with a text or colour type, the measure and unit already in the
    // document stay as they are. The type itself is not written here.
    currentPage()->saveProperties();
}

void AttributeCaracteristicWidget::onChangeType(AttributeCaracteristicProperties::TypeValue type)
{
    // A type without a page, such as TYPE_CUSTOM_TEXT_VALUE, shows index 0, the colour page, which
    // has no controls.
    mPages->setCurrentIndex(mPageByType.value(type, 0));
}
