#pragma once
// Third slide of the import wizard: the PrestaShop installations found on the server; Next
// imports the one selected (the waiting thread is woken).
#include "SlideImport.h"

namespace Ui {
class Slide03PrestaInstallsInfos;
}

class Slide03PrestaInstallsInfos : public SlideImport
{
    Q_OBJECT
public:
    explicit Slide03PrestaInstallsInfos(QWidget* parent = nullptr);
    ~Slide03PrestaInstallsInfos() override;

    void onSlideGoNext() override;
    bool readyToGoNext() override;
    void onSlideShow() override;
    // Its thread waits for this choice only once: the wizard never comes back here.
    bool canGoBack() const override { return false; }

    void updateSelectedLabelInstall();

public slots:
    void onPrestaSelectedChange();

private:
    Ui::Slide03PrestaInstallsInfos* ui;
};
