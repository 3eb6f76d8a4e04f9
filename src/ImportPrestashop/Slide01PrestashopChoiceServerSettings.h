#pragma once
// First slide of the import wizard: the server connection of the shop, chosen or added in the
// connection wallet, where the merchant can also test it (FTP, web access, PHP 5.4.0 at least).
// With an empty wallet the slide says how to add a connection there.
#include "SlideImport.h"

namespace Ui {
class Slide01PrestashopChoiceServerSettings;
}

class Slide01PrestashopChoiceServerSettings : public SlideImport
{
    Q_OBJECT
public:
    explicit Slide01PrestashopChoiceServerSettings(QWidget* parent = nullptr);
    ~Slide01PrestashopChoiceServerSettings() override;

    void onSlideGoNext() override {}
    bool readyToGoNext() override;
    void onSlideShow() override;

    void updateButtonNextAccordingToSettings();

public slots:
    void onChooseCloud();

private:
    Ui::Slide01PrestashopChoiceServerSettings* ui;
};
