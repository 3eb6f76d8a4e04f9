/*
 * Builds the main screen of an open shop project and keeps it in step with the project, its
 * synchronisation thread and the server. The constructor connects the signals and lays out the
 * title block, the warning banner and a grid of tiles whose clicks land on slots here. The editing
 * slots first check that no operation is running, then run a frame titled after the clicked tile.
 * Server codes, errors and synchronisation results share the one banner, where a later message
 * replaces an earlier one. The last server code is also stored, because it decides the
 * synchronisation tile's label. Project may be null, so it is tested before use.
 */
#include "DashboardWidget.h"

#include "ApplicationUtils.h"
#include "BaseThreadSynchroGlobal.h"
#include "Button.h"
#include "ButtonStyle.h"
#include "ConnexionWalletDialog.h"
#include "CustomWidgetSynchronizer.h"
#include "DashBoardGrid.h"
#include "DrawUtils.h"
#include "ErrorableCode.h"
#include "FileIndexApplication.h"
#include "FileIndexTestUnit.h"
#include "FrameDashboard.h"
#include "FrameEditionClientsCommandes.h"
#include "FrameEditionPayments.h"
#include "FrameEditionPersonalisation.h"
#include "FrameEditionProducts.h"
#include "FrameEditionReglesFraisPort.h"
#include "FrameEditionReglesPromotion.h"
#include "FrameEditionTaxes.h"
#include "FrameExportStatistics.h"
#include "FrameGeneral.h"
#include "FrameGlobalParameters.h"
#include "FrameTraductionMessages.h"
#include "GlobalNexaDBEventDispatcher.h"
#include "GuiObjectHandler.h"
#include "LocalDatabaseGuiThread.h"
#include "LocalizedMessage.h"
#include "LogUtils.h"
#include "MenuDeveloper.h"
#include "MessageBoxDravo.h"
#include "PauseWidget.h"
#include "Project.h"
#include "ProjectManagerDialog.h"
#include "ProjectSettings.h"
#include "SqlSynchronizer.h"
#include "SyncVariableConstant.h"
#include "TuileBoardWidget.h"
#include "TuileItemWidget.h"
#include "WidgetGlobalWarning.h"
#include "WizardInstallDialog.h"
#include "WizardJoinDialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char* const ICON_SYNC = ":/dashboard/synchronize.png";
const char* const ICON_SYNC_PENDING = ":/dashboard/synchronize_modif_pending.png";

} // namespace

DashboardWidget::DashboardWidget(QWidget* parent)
    : QWidget(parent)
{
    // Without a project these two connections are left out; the dispatcher's signals below still
    // reach the banner.
    if (Project* project = Project::instance()) {
        connect(project, &Project::stateNexaDBChanged, this, &DashboardWidget::onStateNexaDBChanged);
        connect(project, &Project::datasToSynchronizeChanged, this,
                &DashboardWidget::updateNexaDBInfoDisplay);
    }
    GlobalNexaDBEventDispatcher* dispatcher = GlobalNexaDBEventDispatcher::instance();
    connect(dispatcher, &GlobalNexaDBEventDispatcher::serverCodeSended, this,
            &DashboardWidget::onServerCodeSended);
    connect(dispatcher, &GlobalNexaDBEventDispatcher::serverErrorSended, this,
            &DashboardWidget::onServerErrorSended);
    connect(dispatcher, &GlobalNexaDBEventDispatcher::errorIncoherentPackHash, this,
            &DashboardWidget::onErrorIncoherentPackHash);
    // Changes another program made now wait to be sent: the tile counts them.
    connect(dispatcher, &GlobalNexaDBEventDispatcher::outsideChangesRecorded, this, &DashboardWidget::onOutsideChangesRecorded);
    connect(dispatcher, &GlobalNexaDBEventDispatcher::outsideChangesNotRecorded, this,
            &DashboardWidget::onOutsideChangesNotRecorded);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The board has to exist before buildGrid(), which fills it and then looks a tile up in it.
    // Its font is set before it receives the grid.
    mTuileBoard = new TuileBoardWidget(this);
    mTuileBoard->setDefaultFont(defaultFontFamily());

    layout->addLayout(createTitleBlock());
    mWarning = new WidgetGlobalWarning(this);
    // The action gets a text only for ERROR_JOIN_AGAIN (see onServerCodeSended), which is why its
    // single handler can be the join wizard.
    connect(mWarning, &WidgetGlobalWarning::actionClicked, this, &DashboardWidget::joinShopAgain);
    layout->addWidget(mWarning);
    layout->addSpacing(30);
    layout->addWidget(mTuileBoard);
    layout->addSpacing(30);

    // buildGrid() gives the synchronisation tile its first label and icon itself. The title and
    // state labels stay empty until updateNexaDBInfoDisplay() runs with an open database.
    buildGrid();
    connectSyncResult();
}

// The text is remembered as well as shown, so that onOutsideChangesRecorded() can later recognise
// its own message on the banner and take away that one only.
void DashboardWidget::onOutsideChangesNotRecorded(const QString& message)
{
    mNotRecordedMessage = message;
    if (mWarning)
        mWarning->setMessage(message);
}

void DashboardWidget::onOutsideChangesRecorded()
{
    requestSyncCounts();
    // The banner is cleared only if it still shows the remembered text. If a server code has put
    // "Server is locked" there in the meantime, that message stays.
    if (mWarning && !mNotRecordedMessage.isEmpty() && mWarning->message() == mNotRecordedMessage)
        mWarning->setMessage(QString());
    // Forgotten in both cases, so a later call cannot clear a banner on the strength of an old
    // message.
    mNotRecordedMessage.clear();
}

QString DashboardWidget::defaultFontFamily()
{
    return QStringLiteral("Open Sans");
}

// Returns a layout without a parent: the caller must add it to its own layout, which then owns it.
// The widgets are children of the dashboard from the start. It also creates mTitleLabel,
// mStateLabel and mPauseWidget, which updateNexaDBInfoDisplay() uses without a null test.
QVBoxLayout* DashboardWidget::createTitleBlock()
{
    auto* outer = new QVBoxLayout;
    outer->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto* border = new QWidget(this);
    border->setFixedWidth(1);
    DrawUtils::setWidgetColorBackground(border, mBorderColor);
    row->addWidget(border);
    row->addSpacing(20);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(0, 0, 0, 0);
    row->addLayout(inner);

    mTitleLabel = new QLabel(this);
    // The project's name and the shop's address as the merchant typed them.
    mTitleLabel->setTextFormat(Qt::PlainText);
    QFont titleFont = mTitleLabel->font();
    titleFont.setFamily(defaultFontFamily());
    titleFont.setPixelSize(30);
    titleFont.setWeight(25);
    mTitleLabel->setFont(titleFont);

    mStateLabel = new QLabel(this);
    mStateLabel->setTextFormat(Qt::PlainText);
    QFont stateFont = mStateLabel->font();
    stateFont.setFamily(defaultFontFamily());
    stateFont.setPixelSize(15);
    stateFont.setWeight(50);
    mStateLabel->setFont(stateFont);
    // Lets the user select the shop's address with the mouse and copy it.
    mStateLabel->setTextInteractionFlags(Qt::TextBrowserInteraction);

    auto* projectManager = new Button(QStringLiteral("  ") + tr("Project manager") + QStringLiteral(" >"), this);
    projectManager->setObjectName(QStringLiteral("buttonProjectManager"));
    ButtonStyle style;
    style.mIconPath = QStringLiteral(":/dashboard/back_projects.png");
    style.mFontPixelSize = 14;
    style.mColorText = Qt::black;
    QColor background(Qt::white);
    background.setAlphaF(0.8);
    style.mColorBackground = background;
    style.mColorBackgroundHover = QColor(QStringLiteral("#ecf0f1"));
    style.mColorBackgroundPressed = QColor(QStringLiteral("#a3cfd2"));
    style.mFontFamily = defaultFontFamily();
    style.mPaddingHorizontal = 16;
    style.mPaddingVertical = 6;
    projectManager->applyStyle(style);
    projectManager->setIconSize(QSize(25, 25));
    connect(projectManager, &QAbstractButton::clicked, this, &DashboardWidget::openProjectManager);

    auto* first = new QHBoxLayout;
    first->setContentsMargins(0, 0, 0, 0);
    first->addWidget(mTitleLabel);
    first->addStretch();
    first->addWidget(projectManager);

    mPauseWidget = new PauseWidget(this);
    auto* second = new QHBoxLayout;
    second->setContentsMargins(0, 0, 0, 0);
    second->addWidget(mStateLabel);
    second->addStretch();
    second->addWidget(mPauseWidget);

    inner->addLayout(first);
    inner->addLayout(second);
    outer->addLayout(row);
    // The stretch takes up spare height, so the title rows keep their place at the top of the
    // block.
    outer->addStretch();
    return outer;
}

// Describes all the tiles in a local grid, then hands it to the board in one call. Only tiles that
// are looked up later carry an identifier: "synchronize", "general" and "payments". Renaming one
// here breaks the matching getTuile() call, and the lookup strings are not shared constants.
void DashboardWidget::buildGrid()
{
    DashBoardGrid grid;
    // Columns 1 and 2 add up to 320, as do columns 3 and 4, so the tiles that span either pair
    // match in width, leaving out any gap between cells. The synchronisation tile spans rows 0 and
    // 1 of column 3: 160 wide, 100 + 75 = 175 high.
    for (int width : {350, 150, 170, 160, 160})
        grid.addColumn(width);
    for (int height : {100, 75, 55, 55, 55, 55})
        grid.addRow(height);

    // Adds one tile and returns its definition by reference, so a caller can go on to set what few
    // tiles need, such as a second colour or a custom widget. The slot is a member of this class
    // and runs on this dashboard.
    auto tile = [&grid, this](int column, int row, int columnSpan, int rowSpan, const QColor& color,
                              const QString& icon, const QString& label, const QString& identifier,
                              void (DashboardWidget::*slot)()) -> GridButtonDef& {
        GridButtonDef& def = grid.addButton(column, row, columnSpan, rowSpan);
        def.setBackgroundColor(color);
        def.setIconPath(icon);
        def.setLabel(label);
        def.setIdentifier(identifier);
        def.connect(this, slot);
        return def;
    };

    // The colours are dark enough for the white labels to read (contrast of 4.5:1 at least).
    tile(0, 0, 1, 1, QColor("#b34700"), ":/dashboard/edition_products.png", tr("Products edition"), QString(),
         &DashboardWidget::editAllProducts);
    tile(1, 0, 2, 1, QColor("#1f6fa3"), ":/dashboard/design_shop.png", tr("Design shop"), QString(),
         &DashboardWidget::editPersonalisation);
    // The first face of the tile comes from the same two functions that updateNexaDBInfoDisplay()
    // uses, so the tile follows the same rules from the start.
    QString syncIcon;
    int toReceive = 0;
    int toSend = 0;
    syncCounts(toReceive, toSend);
    const QString syncLabel = synchronizeTileLabel(projectConnectedToCloud(), mLastServerCode, toReceive, toSend, &syncIcon);
    GridButtonDef& sync = tile(3, 0, 1, 2, QColor("#8e44ad"), syncIcon, syncLabel, QStringLiteral("synchronize"),
                               &DashboardWidget::syncServer);
    // The custom widget is a second face for the tile. It is given the thread, or null when there
    // is no project, and the tile's own background colour so that the two faces match.
    mWidgetSynchronizer = new CustomWidgetSynchronizer(this);
    mWidgetSynchronizer->connectThreadSync(Project::instance() ? Project::instance()->threadSync() : nullptr);
    mWidgetSynchronizer->onColorBackgroundChanged(sync.backgroundColor());
    sync.setWidgetCustom(mWidgetSynchronizer);
    // The tile does not highlight itself; its hover state is passed to the custom widget by the
    // connection made after setGrid().
    sync.setHoverHighlight(false);
    tile(4, 0, 1, 2, QColor("#8e44ad"), ":/dashboard/boutique.png", tr("My shop"), QString(),
         &DashboardWidget::visitShop);
    tile(0, 2, 1, 1, QColor("#34495e"), ":/dashboard/general_shop.png", tr("General"), QStringLiteral("general"),
         &DashboardWidget::editGeneralSettings);
    tile(0, 3, 1, 1, QColor("#34495e"), ":/dashboard/localisation.png", tr("Localization and currencies"),
         QString(), &DashboardWidget::editShopLangs);
    // Rows 4 and 5 of column 0 hold tiles only in developer or qualification mode; otherwise these
    // cells stay free.
    if (ApplicationUtils::detectDeveloperModeOrQualifMode()) {
        QColor grey(Qt::lightGray);
        grey.setAlphaF(0.3);
        GridButtonDef& developer = tile(0, 4, 1, 1, grey, QString(), ApplicationUtils::labelDeveloperMode_QualifMode(),
                                        QString(), &DashboardWidget::openDeveloperMenu);
        developer.setSecondColor(Qt::black);
        tile(0, 5, 1, 1, QColor("#2471a3"), ":/dashboard/translation.png", QStringLiteral("ADMIN messages"),
             QString(), &DashboardWidget::openAdminApplicationMessages);
    }
    tile(1, 2, 2, 1, QColor("#34495e"), ":/dashboard/payments.png", tr("Payments"), QStringLiteral("payments"),
         &DashboardWidget::editPayments);
    tile(1, 3, 2, 1, QColor("#34495e"), ":/dashboard/livraison.png", tr("Delivery"), QString(),
         &DashboardWidget::editReglesFraisPort);
    tile(1, 4, 2, 1, QColor("#34495e"), ":/dashboard/taxes.png", tr("Tax rules"), QString(),
         &DashboardWidget::editTaxeRules);
    tile(1, 5, 2, 1, QColor("#34495e"), ":/dashboard/promotions.png", tr("Discount management"), QString(),
         &DashboardWidget::editReglesPromotions);
    tile(3, 2, 2, 1, QColor("#117a65"), ":/dashboard/orders.png", tr("Orders and customers"), QString(),
         &DashboardWidget::editCommandesAndCustomers);
    tile(3, 3, 2, 1, QColor("#117a65"), ":/dashboard/statistics.png", tr("Export / Statistics"), QString(),
         &DashboardWidget::editExportStatics);
    tile(3, 4, 2, 1, QColor("#2471a3"), ":/dashboard/translation.png", tr("Application messages"), QString(),
         &DashboardWidget::customizeMessages);
    if (ApplicationUtils::detectDeveloperModeOrQualifMode()) {
        GridButtonDef& testUnit = tile(4, 5, 1, 1, QColor(Qt::lightGray), QString(), QStringLiteral("Launch testunit"),
                                       QString(), &DashboardWidget::launchTestUnit);
        testUnit.setSecondColor(Qt::black);
    }

    // The grid is local to this method, so every tile must be fully described before this call.
    // Tiles can be looked up by identifier only from here on.
    mTuileBoard->setGrid(grid);
    // The tile shows its face when it takes it: the face's own rule decides.
    if (TuileItemWidget* syncTile = mTuileBoard->getTuile(QStringLiteral("synchronize")))
        connect(syncTile, &TuileItemWidget::hoverChanged, mWidgetSynchronizer, &CustomWidgetSynchronizer::onOverChanged);
    // Has to follow setGrid(), since the widget decides on its visibility once the tile has
    // received it.
    mWidgetSynchronizer->updateVisibilityCustomWidget();
}

QWidget* DashboardWidget::buttonGeneral() const
{
    return mTuileBoard->getTuile(QStringLiteral("general"));
}

QWidget* DashboardWidget::buttonPayments() const
{
    return mTuileBoard->getTuile(QStringLiteral("payments"));
}

// False without a project too, so callers may treat "no project" and "not on the cloud" alike. A
// true result also tells them that Project::instance() is not null.
bool DashboardWidget::projectConnectedToCloud()
{
    return Project::instance() && Project::instance()->isConnectedToCloud();
}

void DashboardWidget::onFrameRaise()
{
    // The banner stays: coming back from a frame is no answer to its message.
    requestSyncCounts();
}

// The cases are tested in order of weight: not connected comes before an outdated server, which
// comes before any other server code, and the counts matter only when the code is 0. A
// disconnected project with 5 changes to send therefore reads "Put on Cloud", without the 5. The
// function uses its arguments, the translations and the default locale, and no state of the
// widget.
QString DashboardWidget::synchronizeTileLabel(bool connected, int lastCode, int toReceive, int toSend,
                                              QString* iconPath)
{
    QString icon = QString::fromLatin1(ICON_SYNC);
    QString label;
    if (!connected) {
        label = tr("Put on Cloud");
        icon = QString::fromLatin1(ICON_SYNC_PENDING);
    } else if (lastCode == ServerErrorCode::ERROR_SERVER_OUTDATED) {
        label = tr("Update server");
        icon = QString::fromLatin1(ICON_SYNC_PENDING);
    } else if (lastCode != 0) {
        // For any other server code the label is empty and the icon stays the plain one; the
        // explanation is on the banner.
        label.clear();
    } else {
        // How many changes wait, each way, as the synchronisation's progress counts them (counted
        // on the synchronisation's thread).
        const QLocale locale;
        // With 3 to receive and 12 to send this gives "&darr; 3 &uarr; 12"; with 0 and 12, just
        // "&uarr; 12". The separating space is added only when both parts are there. The arrows
        // are HTML entities, so they read as arrows only where the label is shown as rich text.
        QString arrows;
        if (toReceive > 0)
            arrows += QStringLiteral("&darr; ") + locale.toString(toReceive);
        if (toReceive > 0 && toSend > 0)
            arrows += QStringLiteral(" ");
        if (toSend > 0)
            arrows += QStringLiteral("&uarr; ") + locale.toString(toSend);
        label = tr("Synchronize") + QStringLiteral(" ") + arrows;
        if (toReceive > 0 || toSend > 0)
            icon = QString::fromLatin1(ICON_SYNC_PENDING);
    }
    // The icon is optional: a caller that wants only the label passes no pointer.
    if (iconPath)
        *iconPath = icon;
    return label;
}

// The single place that refreshes the title, the state line, the pause switch and the
// synchronisation tile. Signal handlers call it after changing what it reads, so it can be called
// at any time and as often as needed.
void DashboardWidget::updateNexaDBInfoDisplay()
{
    Project* project = Project::instance();
    // With no open database nothing is touched, and the labels keep what they showed before.
    if (!LocalDatabaseGuiThread::instance() || !project || !project->activeLocalDB())
        return;
    mTitleLabel->setText(tr("Shop dashboard") + QStringLiteral(" (") + project->currentProjectName()
                         + QStringLiteral(")"));
    const QString url = project->activeWebAppUrl();
    // The suffix is empty outside developer mode. In it, a shop not yet installed can read "Shop
    // no cloudified (@sync 0)" if the stored version is 0.
    mStateLabel->setText((url.isEmpty() ? tr("Shop no cloudified") : url) + syncIndexSuffix());
    const bool connected = projectConnectedToCloud();
    mPauseWidget->setVisible(connected);

    TuileItemWidget* tile = mTuileBoard->getTuile(QStringLiteral("synchronize"));
    if (!tile)
        return;
    QString icon;
    int toReceive = 0;
    int toSend = 0;
    syncCounts(toReceive, toSend);
    // The stored server code takes part here, so an error keeps the counts off the tile until
    // another code arrives.
    const QString label = synchronizeTileLabel(connected, mLastServerCode, toReceive, toSend, &icon);
    tile->updateIcon(icon);
    tile->setLabel(label);
}

QString DashboardWidget::syncIndexSuffix()
{
    if (!ApplicationUtils::detectDeveloperMode() || !Project::instance())
        return QString();
    Errorable error;
    const long long index = SqlSynchronizer::receivedVersion(Project::instance()->activeLocalDB(), &error);
    // A failed read or a negative version shows nothing rather than a misleading number; 0 is a
    // valid version and is shown.
    if (error.hasError() || index < 0)
        return QString();
    return QStringLiteral(" (@sync %1)").arg(index);
}

// Turns a code into banner text in two steps: the switch words the known codes, then the fallback
// names by number whatever is still empty. Some texts hold HTML tags, so the result is to be shown
// as rich text and not escaped.
QString DashboardWidget::messageForServerCode(ServerErrorCode::ErrorCode code)
{
    QString message;
    // The switch works on the plain number because the cases mix enumerators with literal values.
    // A new enumerator must not have the value of a literal already listed, or the duplicate case
    // will not compile.
    switch (int(code)) {
    case 1:
    case 2:
    case 14:
    case 16:
    case ServerErrorCode::ERROR_DATABASE_UNAVAILABLE:
    case ServerErrorCode::ERROR_JOIN_AGAIN:
        message = ServerErrorCode::errorToString(code);
        break;
    case 7:
        // Quotes the same translated text that synchronizeTileLabel() puts on the tile for an
        // outdated server, so the user finds the words on the button. Change both together.
        message = tr("Server have to be updated ! click on '%1'").arg(tr("Update server"));
        break;
    case 9:
        message = QStringLiteral("PHP_VERSION_FAILED_ON_SERVER  PHP have to be > %1")
                      .arg(ConnexionWalletDialog::defaultServerTesterConfig().minPhpVersion());
        break;
    case 15:
        message = QStringLiteral("<b>(BETA)</b> ") + tr("Can't communicate with server reinstall may necessary!");
        break;
    case 17:
        message = tr("Server is locked, please retry later !");
        break;
    case 18:
        message = tr("Server update error. Please try to repair your shop");
        break;
    case 19:
        message = tr("Server communication failed. Please try to repair your shop");
        break;
    default:
        break;
    }
    // This also covers a listed code for which errorToString() gives an empty text. Code 0 is left
    // out, so it returns an empty string, which clears the banner in onServerCodeSended().
    if (code != 0 && message.isEmpty())
        message = QStringLiteral("ServerErrorCode #%1").arg(int(code));
    return message;
}

void DashboardWidget::onServerCodeSended(ServerErrorCode::ErrorCode code)
{
    // Stored before the refresh at the end, which reads it to choose the tile's label.
    mLastServerCode = code;
    const QString message = messageForServerCode(code);
    if (mWarning) {
        mWarning->setMessage(message);
        // Any code other than ERROR_JOIN_AGAIN removes the action, so an offer to join does not
        // outlive the code that called for it.
        mWarning->setAction(code == ServerErrorCode::ERROR_JOIN_AGAIN ? tr("Join the shop again") : QString());
    }
    updateNexaDBInfoDisplay();
}

// Each pass overwrites the message, so the banner shows the last error of the stack, the one
// pushed most recently. With a connection error pushed first and an authentication error after it,
// only the authentication text appears. The stored server code is left as it was.
void DashboardWidget::onServerErrorSended(const QStack<ErrorableCode>& errors)
{
    QString message;
    for (const ErrorableCode& error : errors) {
        // The error's own text is the default; the pairs of domain and number below replace it
        // with a translated one.
        message = error.errorMessage();
        if (error.matches(QStringLiteral("CURLcode"), 7))
            message = QCoreApplication::translate("ServerErrorCode", "Error ERROR_HTTP_COULDNT_CONNECT_TO_SERVER");
        else if (error.matches(QStringLiteral("ApiUpdater::Error"), 1))
            message = QCoreApplication::translate("ServerErrorCode", "Error AUTHENTICATION_FAILED");
        else if (error.matches(QStringLiteral("WebServiceRequest::Error"), 0))
            message = QStringLiteral("#") + QCoreApplication::translate("ServerErrorCode", "ERROR_UNID_PROJECT_MISMATCH");
        else if (error.matches(QStringLiteral("WebServiceRequest::Error"), 1))
            message = QStringLiteral("#")
                      + QCoreApplication::translate("ServerErrorCode", "CHECK_VERSION_FAILED_ON_SOFTWARE");
    }
    // An empty stack, or a last error without text, leaves the banner as it is.
    if (message.isEmpty())
        return;
    if (mWarning)
        mWarning->setMessage(message);
    updateNexaDBInfoDisplay();
}

void DashboardWidget::onErrorIncoherentPackHash(const QStringList& packs)
{
    // Static, so the message box appears once per run of the program, even if the dashboard is
    // built again. The banner is updated on every call.
    static bool shown = false;
    const QString message = QStringLiteral("Version pack server incoherent, contact admin!") + QStringLiteral(" <b>(")
                            + packs.join(QStringLiteral(", ")) + QStringLiteral(")</b>");
    if (mWarning)
        mWarning->setMessage(message);
    if (!shown) {
        // Set before the box opens: the box runs its own event loop, in which the same signal
        // could arrive again and open a second one.
        shown = true;
        MessageBoxDravo::warning(this, QString(), message, QMessageBox::Ok);
    }
}

void DashboardWidget::onStateNexaDBChanged()
{
    updateNexaDBInfoDisplay();
}

// Called first by the slots that open a frame, a shop page or the join wizard. It tells the user
// itself when an operation is running, so callers just return on false.
bool DashboardWidget::checkAutorizationUserCanWork()
{
    if (Project::instance() && Project::instance()->operationThreadRunning()) {
        MessageBoxDravo::warning(this, QString(), tr("Opération is running plese wait !"), QMessageBox::Ok);
        return false;
    }
    return true;
}

// sender() is valid only while a slot runs in answer to a signal. A slot called directly from code
// gets an empty title.
QString DashboardWidget::senderTileLabel() const
{
    auto* tile = qobject_cast<TuileItemWidget*>(sender());
    return tile ? tile->label() : QString();
}

// Shared body of the editing slots. The frame lives on the stack: exec() returns when it is
// closed, and it is then destroyed. Frame must be constructible from a parent widget alone, which
// is why openlocalizationTool() repeats these steps for a frame that takes more arguments.
template <typename Frame>
void DashboardWidget::openFrame()
{
    if (!checkAutorizationUserCanWork())
        return;
    Frame frame(this);
    frame.setWindowTitle(senderTileLabel());
    frame.exec();
}

void DashboardWidget::editShopLangs() { openFrame<FrameGlobalParameters>(); }
void DashboardWidget::editAllProducts() { openFrame<FrameEditionProducts>(); }
void DashboardWidget::editReglesFraisPort() { openFrame<FrameEditionReglesFraisPort>(); }
void DashboardWidget::editReglesPromotions() { openFrame<FrameEditionReglesPromotion>(); }
void DashboardWidget::editTaxeRules() { openFrame<FrameEditionTaxes>(); }
void DashboardWidget::editGeneralSettings() { openFrame<FrameGeneral>(); }
void DashboardWidget::editCommandesAndCustomers() { openFrame<FrameEditionClientsCommandes>(); }
void DashboardWidget::editPersonalisation() { openFrame<FrameEditionPersonalisation>(); }
void DashboardWidget::editExportStatics() { openFrame<FrameExportStatistics>(); }
void DashboardWidget::editPayments() { openFrame<FrameEditionPayments>(); }

// The mode is the number of a DataLocalizer::ModeLocalizer value and is cast unchecked, so callers
// must pass a valid one. The two callers pass 1 for the application messages and 0 for the ADMIN
// messages.
void DashboardWidget::openlocalizationTool(int mode)
{
    if (!checkAutorizationUserCanWork())
        return;
    FrameTraductionMessages frame(this, static_cast<DataLocalizer::ModeLocalizer>(mode), LocalizedMessage::localizerConfig());
    frame.setWindowTitle(senderTileLabel());
    frame.exec();
}

void DashboardWidget::customizeMessages()
{
    openlocalizationTool(1);
}

void DashboardWidget::openAdminApplicationMessages()
{
    openlocalizationTool(0);
}

void DashboardWidget::launchSyncServer(bool repeat)
{
    Q_UNUSED(repeat)
    Project* project = Project::instance();
    if (!project)
        return;
    // Comes before the choice below, so the check also guards the installation of a shop not yet
    // on the cloud. It gets this widget as its argument, and a false result ends the action
    // without a message from here.
    if (!project->checkValidityProjectToSynchronize(this))
        return;
    if (projectConnectedToCloud()) {
        project->syncServer();
        return;
    }
    WizardInstallDialog wizard(this);
    wizard.exec();
}

// Static, and it writes both outputs in every case, so callers never read an old count.
void DashboardWidget::syncCounts(int& toReceive, int& toSend)
{
    const BaseThreadSynchroGlobal* thread = Project::instance() ? Project::instance()->threadSync() : nullptr;
    toReceive = thread ? thread->countElementsToReceive() : 0;
    toSend = thread ? thread->countElementsToSend() : 0;
}

// Asks the thread for a new count and changes nothing on the tile itself. The tile is redrawn when
// datasToSynchronizeChanged reaches updateNexaDBInfoDisplay(). A project without a database, a
// connection or a thread is passed over.
void DashboardWidget::requestSyncCounts()
{
    Project* project = Project::instance();
    if (project && project->base_modele() && project->isConnectedToCloud() && project->threadSync())
        project->threadSync()->computeDatasToSynchronize();
}

// Runs once, from the constructor, and connects the thread that exists then. The project and its
// thread must be there before the dashboard is created for results to reach the banner.
void DashboardWidget::connectSyncResult()
{
    BaseThreadSynchroGlobal* thread = Project::instance() ? Project::instance()->threadSync() : nullptr;
    if (!thread)
        return;
    // A new synchronisation replaces the message of the previous one.
    connect(thread, &BaseThreadSynchroGlobal::syncStarted, this, [this]() {
        if (mWarning)
            mWarning->setMessage(QString());
    });
    connect(thread, &BaseThreadSynchroGlobal::syncFinished, this, &DashboardWidget::showSyncResult);
}

// Reads the outcome from the thread after syncFinished and builds the banner text from two
// sources: the run's own result and the server's wording of its last code.
void DashboardWidget::showSyncResult()
{
    const BaseThreadSynchroGlobal* thread = Project::instance() ? Project::instance()->threadSync() : nullptr;
    if (!thread || !mWarning)
        return;
    QString message = syncResultMessage(thread->lastRunSucceeded(), thread->lastRunInterrupted(),
                                        thread->runFailedSteps(), thread->errorMessage());
    // The server's own message for the code the run ended with comes first (a stopped request
    // is no answer of the server's).
    const QString server = thread->lastRunInterrupted() ? QString() : messageForServerCode(thread->lastRunServerCode());
    // The server's text is added only to a run that has something to report, and not when the
    // error already contains it. For code 17 the banner reads "Server is locked, please retry
    // later !", then the run's message on the next line. The break makes the whole text HTML, so
    // the run's part is escaped, while the server's part keeps its own tags.
    if (!message.isEmpty() && !server.isEmpty() && !message.contains(server))
        message = server + QStringLiteral("<br>") + message.toHtmlEscaped();
    // A complete run leaves the banner alone: syncStarted has emptied it already, and a message
    // that arrived during the run stays visible.
    if (!message.isEmpty())
        mWarning->setMessage(message);
}

// The first matching case wins, and `stopped` counts only for a run that did not succeed. An error
// "disk full" gives "The synchronisation did not complete: disk full"; a successful run with
// failed steps "a" and "b" gives "The synchronisation completed, except: a; b".
QString DashboardWidget::syncResultMessage(bool succeeded, bool stopped, const QStringList& failedSteps,
                                           const QString& error)
{
    // What was exchanged before the stop is kept on both sides.
    if (!succeeded && stopped)
        return tr("You stopped the synchronisation. The next one goes on from where it stopped.");
    if (!succeeded)
        return error.isEmpty() ? tr("The synchronisation did not complete.")
                               : tr("The synchronisation did not complete: %1").arg(error);
    if (!failedSteps.isEmpty())
        return tr("The synchronisation completed, except: %1").arg(failedSteps.join(QStringLiteral("; ")));
    return QString();
}

void DashboardWidget::syncServer()
{
    launchSyncServer(false);
}

void DashboardWidget::syncServerRepeat()
{
    launchSyncServer(true);
}

// Works as a switch: one click opens the menu, the next closes it. mDeveloperMenu is a QPointer,
// so it turns null by itself once the closed menu is deleted, and the click after that opens a new
// one.
void DashboardWidget::openDeveloperMenu()
{
    if (mDeveloperMenu) {
        mDeveloperMenu->close();
        return;
    }
    auto* menu = new MenuDeveloper(this);
    // Centres the menu: in a dashboard 990 wide, a menu of 200 starts at 395. A menu larger than
    // the dashboard would get a negative position, so it starts at 0 instead.
    menu->move(qMax(0, (width() - menu->width()) / 2), qMax(0, (height() - menu->height()) / 2));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->show();
    menu->raise();
    mDeveloperMenu = menu;
}

// Opens a page of the installed shop in the user's browser. The running operation is checked
// first, then the cloud connection, and each of these refusals shows its own message; an empty
// address ends the call silently.
void DashboardWidget::openShopPage(const QString& entryFile)
{
    if (!checkAutorizationUserCanWork())
        return;
    if (!projectConnectedToCloud()) {
        MessageBoxDravo::warning(this, QString(), tr("Your shop haven't been installed on cloud !"), QMessageBox::Ok);
        return;
    }
    // Project::instance() needs no test here, since projectConnectedToCloud() has just returned
    // true.
    QString address = Project::instance()->activeWebAppUrl();
    if (address.isEmpty())
        return;
    // The file name is joined directly to the address, with no separator added, so the address
    // must already end with one.
    address += entryFile + QStringLiteral("?%1=false").arg(SyncVariableConstant::zephIntegrationParameter);
    QDesktopServices::openUrl(QUrl(address));
}

void DashboardWidget::visitShop()
{
    openShopPage(FileIndexApplication::FILE_INDEX_APP);
}

void DashboardWidget::launchTestUnit()
{
    openShopPage(FileIndexTestUnit::FILE_INDEX_TESTUNIT_APP);
}

// The project is closed before the choice of another is offered, so cancelling the dialog does not
// bring it back.
void DashboardWidget::openProjectManager()
{
    if (Project::instance())
        Project::instance()->closeProject();
    ProjectSettings::settings()->closeProject();
    ProjectManagerDialog dialog(GuiObjectHandler::instance()->mainWindow());
    // 0 is the result of a rejected dialog: with no project chosen, the program ends. quit() only
    // asks the main event loop to stop, so this method still returns normally.
    if (dialog.exec() == 0)
        QCoreApplication::quit();
}

// Handler of the banner's action. On success it emits through the dispatcher instead of changing
// members here: onServerCodeSended() then resets the stored code, the banner, its action and the
// tile, and any other listener hears of it too.
void DashboardWidget::joinShopAgain()
{
    if (!checkAutorizationUserCanWork())
        return;
    WizardJoinDialog wizard(this);
    // Must come before exec(), which blocks until the wizard is closed.
    wizard.openOnOwnConnexion();
    wizard.exec();
    // Level with the shop again: the code it told no longer stands.
    if (wizard.succeeded())
        emit GlobalNexaDBEventDispatcher::instance()->serverCodeSended(ServerErrorCode::NO_ERROR);
}

void DashboardWidget::popupDeveloppementInProgress()
{
    FrameDashboard::popupDeveloppementInProgress(this);
}
