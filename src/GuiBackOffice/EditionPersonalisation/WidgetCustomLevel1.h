#pragma once
// The controls of the storefront design (ShopDesignCustomization): five display switches, the
// products of a listing page (12 to 228), when the remaining stock shows, a chooser of
// predefined colour styles (EditPresetDialog) and the twelve colours in four groups
// (CustomColorWidget, each bound to its colour in the record). Every change is written into the
// record, then modified() is emitted.
//
// A stored number of products that is not a multiple of 12 is rounded up to one (30 shows 36);
// a stock threshold outside the listed ones is shown as typed (1 to 999). A threshold typed in
// the stock box is taken, or refused with its message, however the merchant leaves the box:
// Return, Tab, Shift+Tab, or the frame left (FrameEditionPersonalisation asks then).
#include <QGroupBox>
#include <QList>

class CustomColorWidget;
class InputValidator;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QPushButton;
class ShopDesignCustomization;

class WidgetCustomLevel1 : public QGroupBox
{
    Q_OBJECT
public:
    WidgetCustomLevel1(QWidget* parent, ShopDesignCustomization* design);

    // Binds every colour chooser to the record's colour of its key.
    void fillControls();
    // The switches and both numbers into the record; always true.
    bool saveProperties();
    // Why the threshold typed in the stock box, and not taken yet, can't be taken (the message
    // names the field); empty when it can, or when nothing new is typed there.
    QString typedStockProblem() const;
    // Takes the threshold typed in the stock box as Return does: a number the shop takes is
    // stored (true); another is refused with a warning that names the field, the focus back in
    // the box (false). True when nothing new is typed there.
    bool takeTypedStock();
    // Shows the stored threshold again in the stock box, dropping what was typed there.
    void showStoredStock();
    void addCustomSectionTitle(const QString& title, QBoxLayout* layout);

    QList<CustomColorWidget*> colorWidgets() const { return mColorWidgets; }
    QComboBox* listingBox() const { return mListing; }
    QComboBox* stockBox() const { return mStock; }
    QPushButton* presetButton() const { return mPresetButton; }

signals:
    void modified();

public slots:
    void onModified();
    void onEditPreset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* addCheckBox(const QString& name, const QString& text, bool checked);
    void addColorSection(const QString& title, const QList<QPair<const char*, bool>>& colors);

    QList<CustomColorWidget*> mColorWidgets;
    QPushButton* mPresetButton = nullptr;
    QCheckBox* mLogo = nullptr;
    QCheckBox* mName = nullptr;
    QCheckBox* mFacets = nullptr;
    QCheckBox* mSorting = nullptr;
    QCheckBox* mCrop = nullptr;
    QComboBox* mListing = nullptr;
    QComboBox* mStock = nullptr;
    InputValidator* mStockValidator = nullptr;
    // Set while a typed threshold is being taken, so that the warning's focus change does not
    // take it again.
    bool mTakingStock = false;
    ShopDesignCustomization* mDesign;
};
