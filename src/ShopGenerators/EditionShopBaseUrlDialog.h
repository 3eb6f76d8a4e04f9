#pragma once
// Edits the shop's internet address: a scheme ("https://" or "http://") and the host with its
// path. On OK the address is normalised (blanks simplified, doubled "/" reduced, a "/" right
// after the scheme dropped, a final "/" added), checked, and given at once to the project as
// its web-service address (kept in the project's server information when the shop is
// installed); the caller then stores shopAddress() as the shop's custom address. OK on an
// unchanged address ends the dialog as rejected.
#include "Dialog.h"

#include <QString>

namespace Ui {
class EditionShopBaseUrlDialog;
}

class EditionShopBaseUrlDialog : public Dialog
{
    Q_OBJECT
public:
    // `currentAddress` is shown, or `defaultAddress` when it is empty.
    EditionShopBaseUrlDialog(QWidget* parent, const QString& currentAddress, const QString& defaultAddress);
    ~EditionShopBaseUrlDialog() override;

    // The address as rebuilt by the last acceptance (before one, the address shown).
    QString shopAddress() const { return mAddress; }

    // The address made of a scheme and the typed host and path, as accept() builds it.
    static QString normalizedAddress(const QString& scheme, const QString& hostAndPath);

public slots:
    void accept() override;

private:
    QString mAddress;
    Ui::EditionShopBaseUrlDialog* mUi;
};
