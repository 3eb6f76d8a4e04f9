#pragma once
// The dashboard: the open shop's name and state, the board of tiles that open the editing
// frames, the way back to the project manager, the pause switch and the server warning banner.
// A project the shop told to join again (ServerErrorCode::ERROR_JOIN_AGAIN) is offered the join
// on the banner: the join wizard on the project's own connection (joinShopAgain).
#include "ServerErrorCode.h"
#include "WidgetGlobalWarning.h"

#include <QColor>
#include <QPointer>
#include <QStack>
#include <QStringList>
#include <QWidget>

class CustomWidgetSynchronizer;
class ErrorableCode;
class PauseWidget;
class QLabel;
class QVBoxLayout;
class TuileBoardWidget;


class DashboardWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DashboardWidget(QWidget* parent = nullptr);

    static QString defaultFontFamily();
    // The "general" and "payments" tiles; the check-up before synchronisation points its
    // advice at them.
    Q_INVOKABLE QWidget* buttonGeneral() const;
    Q_INVOKABLE QWidget* buttonPayments() const;
    void onFrameRaise();

    // The banner text of a server code (empty for 0 and codes of no message).
    static QString messageForServerCode(ServerErrorCode::ErrorCode code);
    // The synchronisation tile's label and icon for a connection state, last server code and
    // counts of records to receive and to send (each shown after its arrow).
    static QString synchronizeTileLabel(bool connected, int lastCode, int toReceive, int toSend,
                                        QString* iconPath = nullptr);
    // The banner text at the end of a synchronisation: empty when it completed, else what failed,
    // or that the merchant stopped it (`stopped`: asked to stop) and the next one goes on.
    static QString syncResultMessage(bool succeeded, bool stopped, const QStringList& failedSteps,
                                     const QString& error);

    TuileBoardWidget* tuileBoard() const { return mTuileBoard; }
    WidgetGlobalWarning* warningBanner() const { return mWarning; }
    PauseWidget* pauseWidget() const { return mPauseWidget; }
    CustomWidgetSynchronizer* widgetSynchronizer() const { return mWidgetSynchronizer; }
    QLabel* titleLabel() const { return mTitleLabel; }
    QLabel* stateLabel() const { return mStateLabel; }
    ServerErrorCode::ErrorCode lastServerCode() const { return mLastServerCode; }

public slots:
    void updateNexaDBInfoDisplay();
    void onErrorIncoherentPackHash(const QStringList& packs);
    void onServerCodeSended(ServerErrorCode::ErrorCode code);
    void onServerErrorSended(const QStack<ErrorableCode>& errors);
    void onStateNexaDBChanged();
    void editShopLangs();
    void editAllProducts();
    void editReglesFraisPort();
    void editReglesPromotions();
    void editTaxeRules();
    void editGeneralSettings();
    void editCommandesAndCustomers();
    void editPersonalisation();
    void editExportStatics();
    void editPayments();
    void syncServer();
    void syncServerRepeat();
    void openDeveloperMenu();
    void visitShop();
    void launchTestUnit();
    void customizeMessages();
    void openAdminApplicationMessages();
    void openProjectManager();
    void popupDeveloppementInProgress();
    void joinShopAgain();

private:
    QVBoxLayout* createTitleBlock();
    void buildGrid();
    bool checkAutorizationUserCanWork();
    // The label of the tile that sent the current click; empty when the sender is not a tile.
    QString senderTileLabel() const;
    template <typename Frame>
    void openFrame();
    void openlocalizationTool(int mode);
    void openShopPage(const QString& entryFile);
    // The check-up, then the synchronisation, or the install wizard when the shop is not
    // installed yet. `repeat`: asked again from the tile's repeat action; both run alike.
    void launchSyncServer(bool repeat);
    // Counts of data to receive and to send of the synchronisation thread (0 without one).
    static void syncCounts(int& toReceive, int& toSend);
    static void requestSyncCounts();
    void connectSyncResult();
    void showSyncResult();
    // The banner says why another program's changes are not recorded yet, until they are.
    void onOutsideChangesNotRecorded(const QString& message);
    void onOutsideChangesRecorded();
    static bool projectConnectedToCloud();
    // In developer mode, " (@sync N)" with the server version the project holds every row up to.
    static QString syncIndexSuffix();

    TuileBoardWidget* mTuileBoard = nullptr;
    QPointer<QWidget> mDeveloperMenu;
    QLabel* mTitleLabel = nullptr;
    QLabel* mStateLabel = nullptr;
    QColor mBorderColor = Qt::black;
    QPointer<WidgetGlobalWarning> mWarning;
    CustomWidgetSynchronizer* mWidgetSynchronizer = nullptr;
    ServerErrorCode::ErrorCode mLastServerCode = ServerErrorCode::NO_ERROR;
    PauseWidget* mPauseWidget = nullptr;
    QString mNotRecordedMessage;
};
