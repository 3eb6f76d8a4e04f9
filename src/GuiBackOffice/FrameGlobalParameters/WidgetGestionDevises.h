#pragma once
// The shop's currency: its name, symbol and ISO code, and a button to change it (through the
// currency chooser). A change is asked first, saying that no amount is converted (prices and
// promotion amounts keep their numbers); a new currency is stored at once and then used for
// every price shown; a store the database refuses is said and changes nothing.
#include "DocumentGlobalShopParameters.h"

#include <QWidget>

class DeviseDisplayWidget;
class QPushButton;

class WidgetGestionDevises : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetGestionDevises(QWidget* parent = nullptr);

    DeviseDisplayWidget* display() const { return mDisplay; }
    QPushButton* changeButton() const { return mChange; }

public slots:
    void onChangeDevise();

private:
    DocumentGlobalShopParameters mParameters;
    DeviseDisplayWidget* mDisplay;
    QPushButton* mChange;
};
