/*
 * Builds the taxes page and keeps the first tile of the listing and the stored default tax rule in
 * step. Opening moves the stored default's tile to the front; later a change the listing signals
 * goes through confirmMovedDefault, which may put the tiles back, and then saveProperties, which
 * writes what differs. mOrder holds the last accepted order to return to, and mGlobalParameters
 * the stored default that a new first tile is compared with. The price display is stored by the
 * same save, but choosing an entry does not start one here.
 */
#include "WidgetEditionTaxes.h"

#include "DocumentMoveableIconItem.h"
#include "LogUtils.h"
#include "MessageBoxDravo.h"
#include "ModuleGlobalSerializableSettings.h"
#include "Project.h"
#include "TransactionSqlToken.h"
#include "WidgetListingTaxRules.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const LocalSqlDatabase* activeDatabase()
{
    const Project* project = Project::instance();
    return project ? project->activeLocalDB() : nullptr;
}

} // namespace

WidgetEditionTaxes::WidgetEditionTaxes(QWidget* parent)
    : QWidget(parent)
    , mGlobalParameters(activeDatabase(), -1)
    , mGlobalSettings(activeDatabase())
{

    auto* layout = new QVBoxLayout(this);
    auto* description = new QLabel(tr("Description tax rules list"), this);
    description->setWordWrap(true);
    layout->addWidget(description);

    mListing = new WidgetListingTaxRules(this);
    mListing->setSizePolicy(mListing->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    mListing->setMinimumHeight(350);
    // Moved before the signal is connected, so that opening the page neither asks about a new
    // default nor saves one; mOrder then starts from the corrected order.
    putDefaultRuleFirst();
    mOrder = tileOrder();
    connect(mListing, &WidgetListingEditModule::modified, this, &WidgetEditionTaxes::onTaxRulesChange);
    layout->addWidget(mListing);

    auto* formatting = new QLabel(tr("Price taxes formatting"), this);
    formatting->setWordWrap(true);
    layout->addWidget(formatting);
    auto* row = new QHBoxLayout;
    mComboDisplayPrices = new QComboBox(this);
    mComboDisplayPrices->setObjectName(QStringLiteral("cb_display_prices"));
    mComboDisplayPrices->addItem(tr("DISPLAY_PRICES_PREFER_TTC_WITHOUT_SUFFIX"), int(ShopDesignPrices::DISPLAY_TTC));
    mComboDisplayPrices->addItem(tr("DISPLAY_PRICES_PREFER_TTC_WITH_SUFFIX"), int(ShopDesignPrices::DISPLAY_TTC_SUFFIX));
    mComboDisplayPrices->addItem(tr("DISPLAY_PRICES_PREFER_HT_WITH_SUFFIX"), int(ShopDesignPrices::DISPLAY_HT_SUFFIX));
    // A stored value the combo does not offer selects nothing.
    mComboDisplayPrices->setCurrentIndex(
        mGlobalSettings.settings()
            ? mComboDisplayPrices->findData(mGlobalSettings.settings()->designPrices().typeDisplayPrices())
            : -1);
    row->addWidget(mComboDisplayPrices);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
}

WidgetEditionTaxes::~WidgetEditionTaxes() = default;

QString WidgetEditionTaxes::messageSaveFailed()
{
    return tr("The default tax rule and the price display could not be saved.");
}

void WidgetEditionTaxes::putDefaultRuleFirst()
{
    const long long defaultRule = mGlobalParameters.idDefaultTaxRule();
    MoveableIconView* view = mListing->view();
    // Starts at 1 because a default already in front needs no move. When no tile has the stored
    // id, the order is left alone and the tile in front counts as the default for
    // defaultTaxRuleId.
    for (int index = 1; index < view->count(); ++index) {
        const auto* tile = qobject_cast<const DocumentMoveableIconItem*>(view->itemAt(index));
        if (tile && tile->document()->sqlId() == defaultRule) {
            view->moveItem(index, 0);
            return;
        }
    }
}

long long WidgetEditionTaxes::defaultTaxRuleId() const
{
    MoveableIconView* view = mListing->view();
    if (!view || view->count() == 0)
        return -1;
    const auto* tile = qobject_cast<const DocumentMoveableIconItem*>(view->itemAt(0));
    return tile ? tile->document()->sqlId() : -1;
}

bool WidgetEditionTaxes::saveProperties()
{
    const LocalSqlDatabase* db = activeDatabase();
    if (!db)
        return true;
    ModuleGlobalSerializableSettings* settings = mGlobalSettings.settings();
    if (!settings)
        return false;
    const long long defaultRule = defaultTaxRuleId();
    const int display = mComboDisplayPrices->currentIndex() < 0 ? 0 : mComboDisplayPrices->currentData().toInt();
    // An empty field (read as 0) and -1 both say that there is no default rule.
    const long long storedRule = mGlobalParameters.idDefaultTaxRule();
    // Both sides use -1 for no default: with 0 stored and an empty listing, -1 equals -1 and the
    // rule is not written.
    const bool defaultRuleChanged = (storedRule < 1 ? -1 : storedRule) != defaultRule;
    const bool displayChanged = settings->designPrices().typeDisplayPrices() != display;
    if (!defaultRuleChanged && !displayChanged)
        return true;

    const int formerDisplay = settings->designPrices().typeDisplayPrices();
    settings->designPrices().setTypeDisplayPrices(display);
    mGlobalParameters.setIdDefaultTaxRule(defaultRule);
    TransactionSqlToken transaction(db);
    // The order of the tests matters: a write is skipped when its value did not change, the first
    // failure skips the rest, and the commit is reached only once the needed writes succeeded.
    if ((displayChanged && !mGlobalSettings.save()) || (defaultRuleChanged && !mGlobalParameters.saveAndMarkAsUpdated())
        || !transaction.commit()) {
        transaction.rollback();
        LOG_STREAM(2) << "taxes page: the default tax rule and the price display can't be saved";
        // Both records come back to what is stored, so that a later save writes them again.
        settings->designPrices().setTypeDisplayPrices(formerDisplay);
        mGlobalParameters.load(db);
        return false;
    }
    return true;
}

QStringList WidgetEditionTaxes::tileOrder() const
{
    QStringList keys;
    for (const MoveableIconItem* tile : mListing->view()->items())
        keys << tile->key();
    return keys;
}

void WidgetEditionTaxes::restoreOrder()
{
    // Each move stores the tiles' positions as the view does for the merchant's moves.
    mRestoringOrder = true;
    MoveableIconView* view = mListing->view();
    int place = 0;
    // Filling places from the front restores the order: with A, B, C remembered and C, A, B shown,
    // A goes to 0 (A, C, B), B to 1 (A, B, C) and C stays. A key whose tile is gone takes no
    // place.
    for (const QString& key : qAsConst(mOrder)) {
        MoveableIconItem* tile = view->itemByKey(key);
        if (!tile)
            continue;
        view->moveItem(view->indexOf(tile), place);
        ++place;
    }
    mRestoringOrder = false;
}

bool WidgetEditionTaxes::confirmMovedDefault()
{
    const long long stored = mGlobalParameters.idDefaultTaxRule();
    MoveableIconView* view = mListing->view();
    // No question is needed when no default is stored yet, when fewer than two tiles remain, or
    // when the stored default is still in front.
    if (stored < 1 || view->count() < 2 || defaultTaxRuleId() == stored)
        return true;
    // The former default still listed: a tile was moved before it (a removal asked already).
    for (int index = 1; index < view->count(); ++index) {
        const auto* tile = qobject_cast<const DocumentMoveableIconItem*>(view->itemAt(index));
        if (tile && tile->document()->sqlId() == stored) {
            if (mListing->confirmNewDefault(tile, view->itemAt(0)))
                return true;
            restoreOrder();
            return false;
        }
    }
    return true;
}

void WidgetEditionTaxes::onTaxRulesChange()
{
    // The moves of restoreOrder can signal a change again; the flag stops them here, which avoids
    // a second question while the tiles are half restored.
    if (mRestoringOrder || !confirmMovedDefault())
        return;
    // The order is accepted before the save, so a failed save warns but leaves the tiles where the
    // merchant put them.
    mOrder = tileOrder();
    if (!saveProperties())
        MessageBoxDravo::warning(this, QString(), TransactionSqlToken::explained(messageSaveFailed()), QMessageBox::Ok);
}
