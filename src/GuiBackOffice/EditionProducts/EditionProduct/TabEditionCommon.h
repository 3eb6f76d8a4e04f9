#pragma once
#include "FormProduct.h"

#include <QWidget>

#include <functional>

class Document;
class FrameEditOneProduct;
class LocalSqlDatabase;

// Base of every page of the product editor. The editor loads, validates and saves its pages
// in page order through the virtual slots; a page reports changes only through the editor's
// form.
//
// saveProperties() runs inside the editor's save transaction: a page reports a failed write
// with reportSaveError() (the editor then rolls the whole save back) and restores, through
// whenSaveRolledBack(), whatever it changed in memory as if written.
class TabEditionCommon : public QWidget
{
    Q_OBJECT
public:
    // `parent` is the owning FrameEditOneProduct (frameEdit() is null when it is not one).
    TabEditionCommon(QWidget* parent, Document* product);
    ~TabEditionCommon() override;

    // The edited product's database.
    const LocalSqlDatabase* activeSqlDatabase() const;
    // The owning editor's product type; requires an editor parent.
    FormProduct::TypeProduct typeProduct() const;
    // The current edition language.
    qlonglong idLang() const;
    Document* document() const { return mDocument; }
    FrameEditOneProduct* frameEdit() const { return mFrameEdit; }
    // The editor's form over the product (null when the parent is not an editor).
    FormProduct* form() const;
    // The product's price excluding tax as the editor shows it: the prices page's field, or the
    // document's price when no field is bound. False when the field holds no number.
    static bool shownProductPrice(const FormProduct* form, double* price);

public slots:
    virtual void retrieveProperties() {}
    virtual void saveProperties() {}
    // After a save has committed: the page shows what was stored, as a reopening shows it.
    virtual void showSavedProperties() {}
    virtual bool validate() { return true; }
    virtual QString titleTab() const { return QString(); }
    virtual bool computeTabVisibility() { return true; }
    // Sets this page's text in the editor's tab widget to titleTab(); a hidden tab is left alone.
    void updateTabTitle();

protected:
    // Tells the editor that a write of this page failed (ignored without an editor).
    void reportSaveError(const QString& message);
    // `restore` runs if the transaction of the save in progress is rolled back.
    void whenSaveRolledBack(std::function<void()> restore);

    FrameEditOneProduct* mFrameEdit;
    Document* mDocument;
};
