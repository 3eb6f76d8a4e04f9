#pragma once
#include "FormProduct.h"
#include "FrameMarketBaseDialog.h"

#include "VolatilTempID.h"

#include <QList>
#include <QMap>
#include <QVector>

class AttrCombination;
class Document;
class NetSqlRecordFile;
class RelationRecord;
class QAbstractButton;
class QLabel;
class QTabWidget;
class TabEditionCommon;
class TabCombinationWidget;
class TabGeneralWidget;
class TabQuantity;

// What the editor shows for its product: computed afresh each time it is needed.
struct VisibilityProductsGuiObjects
{
    bool combinationsTabVisible = false;
    bool attributesButtonVisible = false;
    // A tab missing from the map counts as hidden.
    QMap<TabEditionCommon*, bool> tabsVisibility;
};

// The product editor: one product Document edited through a FormProduct and a row of tabs,
// run modally over the products list. Every write of the product goes through saveProperties(),
// in one transaction.
class FrameEditOneProduct : public FrameMarketBaseDialog
{
    Q_OBJECT
public:
    // `type` is used only when `product` has no valid id yet; otherwise the stored
    // "type_product" is. `parent` is normally the products list view (Previous/Next).
    FrameEditOneProduct(QWidget* parent, FormProduct::TypeProduct type, Document* product);
    ~FrameEditOneProduct() override;

    QTabWidget* tabWidget() const { return mTabWidget; }
    FormProduct::TypeProduct typeProduct() const { return mTypeProduct; }
    // -1 after Previous, +1 after Next, 0 otherwise.
    int relativeIndexProductToOpen() const { return mRelativeIndexProductToOpen; }
    Document* document() const { return mDocument; }
    FormProduct* form() const { return mForm; }
    bool isNewProduct() const { return mIsNewProduct; }

    // The product's attached-file records (images and files of the general tab).
    QList<NetSqlRecordFile*> list_product_attached_files() const;
    // The attached-file index, rebuilt by updateMapAttachedFiles().
    const QMap<qint64, NetSqlRecordFile*>& mapAttachedFilesBySqlId() const { return mMapAttachedFilesBySqlId; }
    const QMap<qint64, NetSqlRecordFile*>& mapAttachedFilesByTempId() const { return mMapAttachedFilesByTempId; }
    void updateMapAttachedFiles();

    // Appends the tab as a page titled titleTab() and records it in the switchable tabs.
    TabEditionCommon* addProductTab(TabEditionCommon* tab);
    // Inserts `tab` at `index` (keeping the current page) when visible and not a page;
    // removes it (page 0 first made current if it was current) when hidden and a page.
    void setTabVisible(QWidget* tab, int index, const QString& title, bool visible);
    void computeVisibilityProductsObjects(VisibilityProductsGuiObjects* vis);
    void updateTab(VisibilityProductsGuiObjects* vis, TabEditionCommon* tab);
    void updateTitleWindowProduct();

    // The switchable tabs, in the order they were added.
    const QList<TabEditionCommon*>& productTabs() const { return mTabs; }
    QAbstractButton* buttonPrevious() const { return mButtonPrevious; }
    QAbstractButton* buttonNext() const { return mButtonNext; }
    QAbstractButton* buttonSave() const { return mButtonSave; }
    QAbstractButton* buttonCombinations() const { return mButtonCombinations; }

    // The links of `relations` by relation key (combination and file temporary ids), for the
    // records whose combination (link 1, by SQL id) and file (link 2) are known. The pointers
    // point into `relations`.
    QMap<QString, RelationRecord*> computeMapRelations(QList<RelationRecord>& relations,
                                                       const QMap<qint64, AttrCombination*>& combinationsBySqlId);
    static QString relationKey(qint64 combinationTempId, qint64 fileTempId);

    // Switches the product's stock management as the quantity page's box does (the product is
    // marked modified and quantityActivated emitted); written by the next save.
    void setStockManaged(bool on);

    // Human-readable failures of the last save's tabs (failed commits); empty when none.
    QStringList lastSaveErrors() const { return mSaveErrors; }
    // A tab reports a failed write of its related records; the save then warns.
    void reportSaveError(const QString& message);

signals:
    void quantityActivated(bool on);

public slots:
    virtual void retrieveProperties();
    virtual bool saveProperties();
    void goPreviousProduct();
    void goNextProduct();
    void editAttributes();
    void onCurrentLangChanged();
    void onSetProductAttributeGroups();
    void updateAttributeButton();
    void updateAllTabs();
    void updateInfosListDeclinaison();
    // Rows of `table` written outside the editor (another program, a synchronisation): the
    // product, when among them, is read again unless edited; edited, the editor says so.
    void onWrittenElsewhere(const QString& table, const QVector<long long>& ids);
    void accept() override;
    void reject() override;

protected:
    // The product, by its id and stored name.
    QString editedWorkName() const override;

private:
    // The first insert of a new product, the tabs' records and the product's values, in one
    // transaction. False, all rolled back, when any write failed.
    bool writeProduct(const QList<TabEditionCommon*>& pages);
    // Writes the links between the combinations and the product's files after the tabs saved:
    // new links, every link's position, removed links trashed. `oldPairs` are the stored
    // combinations' (combination, file) temporary id pairs taken before the tabs saved.
    void saveCombinationFileLinks(const QList<PairTempID>& oldPairs);
    // Whether the stored product (its row and texts) is no longer what the editor read.
    bool storedDiffers() const;

    QMap<qint64, NetSqlRecordFile*> mMapAttachedFilesBySqlId;
    QMap<qint64, NetSqlRecordFile*> mMapAttachedFilesByTempId;
    QAbstractButton* mButtonCombinations = nullptr;
    QAbstractButton* mButtonSave = nullptr;
    QAbstractButton* mButtonPrevious = nullptr;
    QAbstractButton* mButtonNext = nullptr;
    QTabWidget* mTabWidget = nullptr;
    // Says the product was changed outside the editor while it was edited.
    QLabel* mChangedElsewhere = nullptr;
    TabGeneralWidget* mTabGeneral = nullptr;
    TabQuantity* mTabQuantity = nullptr;
    TabCombinationWidget* mTabCombination = nullptr;
    Document* mDocument = nullptr;
    FormProduct::TypeProduct mTypeProduct = FormProduct::TYPE_PRODUCT_STANDARD;
    QList<TabEditionCommon*> mTabs;
    bool mIsNewProduct = false;
    // Inside writeProduct(): the combinations table is refreshed once, after the save.
    bool mWriting = false;
    int mRelativeIndexProductToOpen = 0;
    FormProduct* mForm = nullptr;
    QStringList mSaveErrors;
};
