#pragma once
// The product-type chooser run before a new product is made: one tile per offered type; a
// click on an enabled tile accepts at once.

#include "Dialog.h"

#include <memory>

class QListWidgetItem;
namespace Ui {
class NewProductDialog;
}

class NewProductDialog : public Dialog
{
    Q_OBJECT
public:
    explicit NewProductDialog(QWidget* parent = nullptr);
    ~NewProductDialog() override;

    // The type (FormProduct::TypeProduct) of the current tile; 0 when none is current.
    int selection() const;

public slots:
    // Accepts only an enabled type; otherwise tells that it is not available and stays open.
    void accept() override;

private slots:
    void onItemClicked(QListWidgetItem* item);

private:
    std::unique_ptr<Ui::NewProductDialog> mUi;
};
