#pragma once
#include "TabEditionCommon.h"

class ImageResourceButton;
namespace Ui {
class TabDematResource;
}

// What the buyer of a downloadable product receives: a text code or licence and a list of
// files, stored under KEY_DEMAT_FILES. Shown for downloadable products only.
class TabDematResource : public TabEditionCommon
{
    Q_OBJECT
public:
    // "demat_files": the key of a downloadable product's protected files.
    static const QString& KEY_DEMAT_FILES; // TableProduct::KEY_DEMAT_FILES

    TabDematResource(QWidget* parent, Document* product);
    ~TabDematResource() override;

    QString titleTab() const override;
    bool computeTabVisibility() override;
    ImageResourceButton* filesButton() const;

public slots:
    void retrieveProperties() override {}
    void saveProperties() override;
    void onResourcesChange();

private:
    Ui::TabDematResource* ui;
};
