#pragma once
// Categories removed as a merchant removes them: the categories window opened, each category
// clicked in its tree and its Remove button pressed, the question answered from the keyboard
// (Y for Yes, Escape to cancel), then OK; and the products and categories such tests name. The
// test target links MarketApp.
#include "ConditionWait.h"
#include "MerchantClicks.h"
#include "MerchantTyping.h"
#include "ModalWidgets.h"

#include "CategoryManager.h"
#include "DocumentCategory.h"
#include "DocumentInfos.h"
#include "GenericDocumentManager.h"
#include "LocalSqlDatabase.h"
#include "ManagementCategoriesDialog.h"
#include "MarketDatabaseModel.h"
#include "NetSqlDatabase.h"
#include "Project.h"
#include "RelationRecord.h"
#include "TableCategory.h"
#include "TableProduct.h"
#include "TableRelation.h"
#include "TreeCategoriesWidget.h"
#include "TreeCategoryItem.h"

#include <QDialogButtonBox>
#include <QSqlQuery>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// The name that stands for the root category in the helpers below.
inline QString rootCategoryName()
{
    return QStringLiteral("<root>");
}

inline const TableProduct* productTableOf(const LocalSqlDatabase* database)
{
    return dynamic_cast<const TableProduct*>(database->base_modele()->getNsTable(TableProduct::TABLE_NAME));
}

// The links between products and categories.
inline const TableRelation* categoryLinkTableOf(const LocalSqlDatabase* database)
{
    const NetSqlDatabase* model = database->base_modele();
    return GenericDocumentManager::searchTableRelation(model, model->getNsTable(TableProduct::TABLE_NAME),
                                                       model->getNsTable(TableCategory::TABLE_NAME));
}

// The category of that name in any of the project's languages (rootCategoryName(): the root);
// -1 when none.
inline long long categoryNamed(const LocalSqlDatabase* database, const QString& name)
{
    long long id = -1;
    if (name == rootCategoryName()) {
        CategoryManager(database).retrieveRootCategoryItemId(id);
        return id;
    }
    for (long long lang : Project::instance()->langIds()) {
        QList<DocumentCategory> all;
        CategoryManager(database).getAllCategories(all, lang);
        for (const DocumentCategory& category : qAsConst(all)) {
            if (category.localizedName() == name)
                return category.sqlId();
        }
    }
    return id;
}

// The product of that reference; -1 when none.
inline long long productWithReference(const LocalSqlDatabase* database, const QString& reference)
{
    const TableProduct* products = productTableOf(database);
    QSqlQuery query(database->database());
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(products->fieldId()->sqlName(), products->sqlName(),
                           products->getField(TableProduct::F_REFERENCE)->sqlName()));
    query.addBindValue(reference);
    return query.exec() && query.next() ? query.value(0).toLongLong() : -1;
}

// Links a product to one more category, as the product editor saves a link.
inline bool linkProductToCategory(const LocalSqlDatabase* database, long long product, long long category)
{
    RelationRecord link(categoryLinkTableOf(database), database);
    return link.linkDocToDoc(MarketDatabaseModel::DOCUMENT_PRODUCT, product, DocumentInfos::DOCUMENT_CATEGORY, category)
        && link.saveAndMarkAsUpdated();
}

// What the removal came to: the questions asked, one text each, and the window's result.
struct CategoryRemovalRun
{
    QStringList questions;
    int result = -1;
    // Why the run could not go on (a control missing, a question unanswered).
    QString problem;
};

// Removes the categories `ids`, in that order, answering each question with `answer`
// (Qt::Key_Y or Qt::Key_Escape), then presses OK. With `warnings`, a message shown after OK is
// kept there and answered with its OK button.
inline CategoryRemovalRun removeCategoriesAsMerchant(const QList<long long>& ids, Qt::Key answer,
                                                     QStringList* warnings = nullptr)
{
    CategoryRemovalRun run;
    ManagementCategoriesDialog dialog;
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) {
        run.problem = QStringLiteral("the categories window does not show");
        return run;
    }
    TreeCategoriesWidget* tree = dialog.tree();
    auto* remove = dialog.findChild<QPushButton*>(QStringLiteral("bt_remove"));
    for (long long id : ids) {
        QTreeWidgetItem* item = tree->findItem(id);
        if (!item || !remove) {
            run.problem = QStringLiteral("category %1 or the Remove button is not shown").arg(id);
            return run;
        }
        tree->doItemsLayout();
        tree->scrollToItem(item);
        merchantClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        bool missed = false;
        onNextModal<QMessageBox>(
            [&run, answer](QMessageBox* box) {
                run.questions << box->text();
                if (!QTest::qWaitFor([box] { return QGuiApplication::focusWindow() == box->windowHandle(); }, CONDITION_WAIT_MS))
                    run.problem = QStringLiteral("the question does not take the keyboard");
                else
                    merchantKey(answer);
                // Never left open: the run would wait for ever.
                if (!QTest::qWaitFor([box] { return !box->isVisible(); }, CONDITION_WAIT_MS)) {
                    run.problem = QStringLiteral("the question stays open after the key");
                    box->reject();
                }
            },
            &missed);
        const int asked = run.questions.size();
        merchantClick(remove, Qt::LeftButton);
        if (run.questions.size() == asked) {
            // The watch ends before the run does.
            const bool ended = QTest::qWaitFor([&missed] { return missed; }, 6000);
            Q_UNUSED(ended);
            run.problem = QStringLiteral("no question asked");
        }
        if (!run.problem.isEmpty())
            return run;
    }
    QPushButton* ok = nullptr;
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
        ok = ok ? ok : box->button(QDialogButtonBox::Ok);
    if (!ok) {
        run.problem = QStringLiteral("no OK button");
        return run;
    }
    bool unwarned = false;
    if (warnings) {
        onNextModal<QMessageBox>(
            [warnings](QMessageBox* box) {
                *warnings << box->text();
                merchantClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            },
            &unwarned);
    }
    merchantClick(ok, Qt::LeftButton);
    if (warnings && warnings->isEmpty()) {
        const bool ended = QTest::qWaitFor([&unwarned] { return unwarned; }, 6000);
        Q_UNUSED(ended);
    }
    run.result = dialog.isVisible() ? QDialog::Rejected : dialog.result();
    return run;
}
