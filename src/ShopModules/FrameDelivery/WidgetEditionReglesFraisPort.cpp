/*
 * Loads the global settings record as the page is built, shows it beside the delivery listing and
 * writes it back in saveProperties(). The countries widget works on that record through a pointer,
 * while the phone checkbox is copied into it just before the save. The listing is filled once at
 * construction and again on each language change.
 */
#include "WidgetEditionReglesFraisPort.h"

#include "GlobalNexaDBEventDispatcher.h"
#include "LogUtils.h"
#include "ModuleGlobalSerializableSettings.h"
#include "Project.h"
#include "WidgetListingDelivery.h"
#include "WidgetSelectableCountries.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const LocalSqlDatabase* activeDatabase()
{
    // Null when there is no project, so the settings member can be initialised without checking
    // first.
    return Project::instance() ? Project::instance()->activeLocalDB() : nullptr;
}

} // namespace

WidgetEditionReglesFraisPort::WidgetEditionReglesFraisPort(QWidget* parent)
    : QWidget(parent)
    , mGlobalSettings(activeDatabase())
{
    if (!mGlobalSettings.settings())
        LOG_STREAM(2) << "delivery page: the global settings record can't be opened";

    // The child gets the address of a member of this page, so both work on one record. Members are
    // destroyed before QWidget deletes its children, so the child's destructor must not touch it.
    mSelectableCountries = new WidgetSelectableCountries(this, &mGlobalSettings);
    mSelectableCountries->setSizePolicy(mSelectableCountries->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Description delivery list"), this));
    mListing = new WidgetListingDelivery(this);
    // The view takes the new language first, then reloads its rows in it.
    connect(GlobalNexaDBEventDispatcher::instance(), &GlobalNexaDBEventDispatcher::currentLangChanged, mListing,
            [this] {
                mListing->view()->refreshLangs();
                mListing->refreshList();
            });
    layout->addWidget(mListing);
    mListing->refreshList();
    auto* countriesLabel = new QLabel(tr("Description Selectable countries"), this);
    countriesLabel->setWordWrap(true);
    layout->addWidget(countriesLabel);
    layout->addWidget(mSelectableCountries);
    mPhoneMandatory = new QCheckBox(tr("Phone mandatory in delivery form"), this);
    if (ModuleGlobalSerializableSettings* settings = mGlobalSettings.settings())
        mPhoneMandatory->setChecked(settings->deliverySettings().phoneMandatory());
    // Without the record nothing typed here could be kept.
    mSelectableCountries->setEnabled(mGlobalSettings.settings() != nullptr);
    mPhoneMandatory->setEnabled(mGlobalSettings.settings() != nullptr);
    layout->addWidget(mPhoneMandatory);
}

WidgetEditionReglesFraisPort::~WidgetEditionReglesFraisPort() = default;

bool WidgetEditionReglesFraisPort::saveProperties()
{
    ModuleGlobalSerializableSettings* settings = mGlobalSettings.settings();
    if (!settings)
        return true;
    // The checkbox reaches the record only here; until then a click changes nothing but the
    // widget.
    settings->deliverySettings().setPhoneMandatory(mPhoneMandatory->isChecked());
    if (!mGlobalSettings.save()) {
        LOG_STREAM(2) << "delivery page: the global settings record can't be saved";
        return false;
    }
    return true;
}
