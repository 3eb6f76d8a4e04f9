#pragma once
#include "Document.h"
#include "RelationRecord.h"
#include "TabEditionCommon.h"

#include <QList>
#include <QTimer>
#include <QVariant>

class CaracteristicsProductWidget;
class CategoryDisplayWidget;
class ImageResourceButton;
class NetSqlRecordFile;
class QLabel;
class SwitchButton2;
class TreeCategoriesWidget;
namespace Ui {
class TabGeneralWidget;
}

// First page of the product editor: active switch, images, name, summary, description,
// reference, new-product highlighting, characteristics and categories with the default one.
// The images, category links and characteristics are records this page loads and saves itself.
class TabGeneralWidget : public TabEditionCommon
{
    Q_OBJECT
public:
    TabGeneralWidget(QWidget* parent, Document* product);
    ~TabGeneralWidget() override;

    QString titleTab() const override;
    // The image button's file records (first = main image).
    QList<NetSqlRecordFile*> list_product_attached_files() const;

    // Days a new product is highlighted: the promotions' duration, or
    // WidgetGlobalPromotion::defaultDurationNewProduct() when they set none.
    static int durationNewProduct();

    ImageResourceButton* imagesButton() const { return mImagesButton; }
    TreeCategoriesWidget* treeCategories() const { return mTreeCategories; }
    CategoryDisplayWidget* categoryDisplay() const { return mCategoryDisplay; }
    CaracteristicsProductWidget* caracteristicsWidget() const { return mCaracteristicsWidget; }
    SwitchButton2* switchOffline() const { return mSwitchOffline; }
    QLabel* labelOffline() const { return mLabelOffline; }
    QVariant defaultCategory() const { return mDefaultCategory; }

public slots:
    void retrieveProperties() override;
    void saveProperties() override;
    bool validate() override;

    void onResetNewProductProperty();
    void onStopNewProductProperty();
    void updateInfosNewProductProperty();
    void updateLabelProductOffline(bool offline);
    void retrieveCaracteristics();
    void onDefaultCategoryChange(QVariant id);
    void onImagesChange();

private:
    // Refuses (shown, the field focused) a product without a name in the shop's default language.
    bool validateName();
    ImageResourceButton* mImagesButton = nullptr;
    TreeCategoriesWidget* mTreeCategories = nullptr;
    CategoryDisplayWidget* mCategoryDisplay = nullptr;
    CaracteristicsProductWidget* mCaracteristicsWidget = nullptr;
    QList<RelationRecord> mCategoryLinks;
    QList<RelationRecord> mCategoryLinksEdited;
    QList<Document> mCaracteristicDocs;
    QList<Document> mCaracteristicDocsEdited;
    Ui::TabGeneralWidget* ui = nullptr;
    QLabel* mLabelOffline = nullptr;
    SwitchButton2* mSwitchOffline = nullptr;
    QVariant mDefaultCategory;
    QTimer mTimerNewProduct;
    int mDurationNewProduct;
};
