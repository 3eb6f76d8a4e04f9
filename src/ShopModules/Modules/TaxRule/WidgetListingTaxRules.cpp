/*
 * Shows the tax rules as tiles and words the questions asked before the default rule changes or
 * rules are removed. The listing builds its tiles through newInstanceOfMainItem, and a tile parses
 * its document in load, which is where the names in the questions come from. removalQuestion and
 * newDefaultQuestion both count with productsUsing, reading the database at the moment of asking,
 * and share pricesFollowing for the effect on prices. Nothing is removed or stored here: the
 * confirm methods only return the answer, and their caller acts on it.
 */
#include "WidgetListingTaxRules.h"

#include "DocumentModuleProcessor.h"
#include "DocumentMoveableIconItem.h"
#include "DrawUtils.h"
#include "LocalDatabaseGuiThread.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "LogUtils.h"
#include "MessageBoxDravo.h"
#include "ModuleShop.h"
#include "ModuleTaxRule.h"
#include "SqliteQueryMultiThread.h"
#include "SystemTables.h"
#include "TableProduct.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <climits>

WidgetTaxRuleItem::WidgetTaxRuleItem(MainItemDocView* view)
    : MainIconItem(view)
    , mColorText(QStringLiteral("#666666"))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);

    auto* upper = new QHBoxLayout;
    upper->setContentsMargins(0, 0, 0, 0);
    upper->setSpacing(20);
    auto* iconColumn = new QVBoxLayout;
    mLabelIcon = new QLabel(this);
    iconColumn->addWidget(mLabelIcon, 0, Qt::AlignTop);
    iconColumn->addStretch();
    upper->addLayout(iconColumn);
    mLabelText = new QLabel(this);
    mLabelText->setObjectName(QStringLiteral("label_tax_rule_name"));
    mLabelText->setWordWrap(true);
    mLabelText->setAlignment(Qt::AlignTop | Qt::AlignVCenter);
    upper->addWidget(mLabelText, 1);
    layout->addLayout(upper);

    auto* lower = new QHBoxLayout;
    lower->setContentsMargins(0, 0, 0, 0);
    mLabelBottomLeft = new QLabel(this);
    mLabelBottomRight = new QLabel(this);
    lower->addWidget(mLabelBottomLeft);
    lower->addWidget(mLabelBottomRight);
    lower->addStretch();
    layout->addLayout(lower);

    // Clicks go through the labels to the tile.
    for (QLabel* label : { mLabelIcon, mLabelText, mLabelBottomLeft, mLabelBottomRight })
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    DrawUtils::setWidgetColorText(mLabelText, mColorText);
    DrawUtils::setWidgetColorText(mLabelBottomRight, mColorText);
}

WidgetTaxRuleItem::~WidgetTaxRuleItem() = default;

void WidgetTaxRuleItem::load()
{
    const Document* record = document();
    const QString moduleId = record->valueString(TableGeneratedCode::F_KEYFILE);
    // Starts from fresh settings so that nothing of a rule read earlier stays when the tile is
    // loaded again.
    mSettings = ClassicTaxRuleSettings();
    mSettings.fromString(record->valueString(TableGeneratedCode::FIELD_SOURCE_CODE));

    DocumentModuleProcessor processor;
    mLabelIcon->clear();
    // The icon needs the module found by its id and then set up from the document; when a step
    // fails or the file gives no image, the label stays cleared and the name is still shown.
    if (processor.initializeModule(moduleId) && processor.initializeModuleFromDoc(document()) && processor.module()) {
        const QPixmap icon(processor.module()->iconFilePath());
        if (!icon.isNull())
            mLabelIcon->setPixmap(icon.scaled(70, 70, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // The name is escaped before the bold and line-break tags are added: markup typed in a name is
    // shown as text, and the tags added here still work.
    QString text = QStringLiteral("<b>") + mSettings.ruleName().toHtmlEscaped() + QStringLiteral("</b>");
    text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    mLabelText->setText(text);
}

WidgetListingTaxRules::WidgetListingTaxRules(QWidget* parent)
    : WidgetListingEditModule(parent, ModuleShopManager::TYPE_MODULE_TAX_RULE)
{
    view()->setDisplayMode(1);
    view()->setItemSizeHint(QSize(300, 110));
    if (QPushButton* add = view()->newItemCentralButton())
        add->setText(tr("Add a new tax rule"));
    setTitleNewComponentDialog(tr("Add a new tax rule"));
    setMinimumSizeDialogAddNewModule(QSize(700, 500));
    // The tiles are made by this class: the rules are read once it is built.
    refreshList();
}

MainIconItem* WidgetListingTaxRules::newInstanceOfMainItem(MainItemDocView* view)
{
    return new WidgetTaxRuleItem(view);
}

namespace {

// Prefers the name the tile itself shows; another document tile gives the delegate's name, and a
// tile without a document an empty one.
QString ruleNameOf(const MoveableIconItem* item)
{
    if (const auto* tile = qobject_cast<const WidgetTaxRuleItem*>(item))
        return tile->settings().ruleName();
    const auto* document = qobject_cast<const DocumentMoveableIconItem*>(item);
    return document ? ViewModuleItemDelegate::displayName(document->document()) : QString();
}

long long ruleIdOf(const MoveableIconItem* item)
{
    const auto* document = qobject_cast<const DocumentMoveableIconItem*>(item);
    return document ? document->document()->sqlId() : -1;
}

} // namespace

long long WidgetListingTaxRules::productsUsing(const QList<long long>& ids, bool withDefault)
{
    const LocalSqlDatabase* database = LocalDatabaseGuiThread::instance()->activeDatabase();
    const NetSqlDatabase* model = database ? database->base_modele() : nullptr;
    const auto* table = model ? dynamic_cast<const TableProduct*>(model->getNsTable(TableProduct::TABLE_NAME)) : nullptr;
    QList<Document> rules;
    // Without the table, its tax rule field or the list of rules there is no count: the result is
    // -1, which the questions word as unknown and not as no product.
    if (!table || !table->fieldTaxRule() || !ModuleTaxRule::getAllTaxRules(database, rules))
        return -1;
    QStringList named;
    for (long long id : ids)
        named << QString::number(id);
    QStringList known;
    for (const Document& rule : qAsConst(rules))
        known << QString::number(rule.sqlId());
    // Only ids read from the database enter the text.
    const QString column = table->fieldTaxRule()->sqlName();
    // For id 3 among rules 3 and 5, with the default, the condition reads: column IN (3) OR column
    // IS NULL OR column NOT IN (3,5). With no ids the list is NULL, which matches no row, so only
    // the default's products count.
    QString where = column + QStringLiteral(" IN (") + (named.isEmpty() ? QStringLiteral("NULL") : named.join(QLatin1Char(',')))
        + QLatin1Char(')');
    // IS NULL is tested apart because in SQL a NULL column makes NOT IN neither true nor false, so
    // those products would be missed. NOT IN catches products whose rule id is no longer among the
    // rules.
    if (withDefault) {
        where += QStringLiteral(" OR ") + column + QStringLiteral(" IS NULL");
        if (!known.isEmpty())
            where += QStringLiteral(" OR ") + column + QStringLiteral(" NOT IN (") + known.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    QSqlQuery query;
    if (!SqliteQueryMultiThread::initQuery(query, database)
        || !query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table->sqlName() + QStringLiteral(" WHERE ") + where)
        || !query.next()) {
        LOG_STREAM(2) << "tax rules: the products using the removed rules can't be counted";
        return -1;
    }
    return query.value(0).toLongLong();
}

// Reads the view as it stands, so it must be called while the tiles to remove are still in it.
QString WidgetListingTaxRules::removalQuestion(const QList<MoveableIconItem*>& items) const
{
    MoveableIconView* tiles = view();
    QList<long long> ids;
    for (const MoveableIconItem* item : items)
        ids << ruleIdOf(item);
    // The first tile is the default rule; once it goes, the first tile that stays takes its place.
    const bool withDefault = tiles->count() > 0 && items.contains(tiles->itemAt(0));
    // Looks for the first tile that stays. With tiles A, B, C and A and B removed, next is C. When
    // the first tile stays, next is the present default, so pricesFollowing names the rule that
    // will price the products in both cases.
    bool hasNext = false;
    QString next;
    for (int index = 0; index < tiles->count() && !hasNext; ++index) {
        hasNext = !items.contains(tiles->itemAt(index));
        if (hasNext)
            next = ruleNameOf(tiles->itemAt(index));
    }

    QStringList paragraphs;
    paragraphs << (items.size() == 1 ? tr("Remove the tax rule \"%1\"?").arg(ruleNameOf(items.first()))
                                     : tr("Remove the %n selected tax rules?", nullptr, items.size()));
    if (withDefault) {
        paragraphs << (!hasNext
                           ? tr("It is the shop's default tax rule, and no other rule is left: the shop then has no "
                                "tax rule.")
                           : tr("It is the shop's default tax rule: \"%1\" then becomes the default rule.").arg(next));
    }
    // When the default goes, the count also takes the products it prices for want of a rule of
    // their own, since their prices change too.
    const long long products = productsUsing(ids, withDefault);
    const bool one = items.size() == 1;
    if (products < 0) {
        paragraphs << (one ? tr("The products that use it can't be counted.")
                           : tr("The products that use them can't be counted."));
    } else if (products == 0) {
        paragraphs << (one ? tr("No product uses it.") : tr("No product uses them."));
    } else {
        // The plural form takes an int; a larger count is capped rather than wrapped.
        const int count = int(qMin<long long>(products, INT_MAX));
        paragraphs << (one ? tr("%n product(s) use it.", nullptr, count) : tr("%n product(s) use them.", nullptr, count));
        paragraphs << pricesFollowing(hasNext, next);
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

QString WidgetListingTaxRules::pricesFollowing(bool hasNext, const QString& next)
{
    return !hasNext ? tr("Their prices excluding tax stay as they are; they are then sold without tax, "
                         "at their price excluding tax.")
                    : tr("Their prices excluding tax stay as they are; their prices including tax then "
                         "follow the default rule, \"%1\".")
                          .arg(next);
}

// Only the tiles' names are used, so it makes no difference that next is already in front when the
// question is asked. Products with a known rule of their own keep their price and are not counted.
QString WidgetListingTaxRules::newDefaultQuestion(const MoveableIconItem* former, const MoveableIconItem* next) const
{
    const QString name = ruleNameOf(next);
    QStringList paragraphs;
    paragraphs << tr("Make \"%1\" the shop's default tax rule, in place of \"%2\"?").arg(name, ruleNameOf(former));
    // The products on no rule of their own are priced by the default rule.
    const long long products = productsUsing({}, true);
    if (products < 0) {
        paragraphs << tr("The products priced by the default rule can't be counted.");
    } else if (products == 0) {
        paragraphs << tr("No product is priced by the default rule: no price changes.");
    } else {
        paragraphs << tr("%n product(s) are priced by the default rule.", nullptr, int(qMin<long long>(products, INT_MAX)));
        paragraphs << pricesFollowing(true, name);
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

bool WidgetListingTaxRules::confirmNewDefault(const MoveableIconItem* former, const MoveableIconItem* next)
{
    return ask(newDefaultQuestion(former, next));
}

bool WidgetListingTaxRules::ask(const QString& question)
{
    // Only Yes counts as consent; another answer returns false.
    return MessageBoxDravo::question(this, QString(), question, QMessageBox::Yes | QMessageBox::Cancel,
                                     QMessageBox::Cancel)
        == QMessageBox::Yes;
}

bool WidgetListingTaxRules::confirmRemoval(const QList<MoveableIconItem*>& items)
{
    // An empty list is refused without a question.
    return !items.isEmpty() && ask(removalQuestion(items));
}
