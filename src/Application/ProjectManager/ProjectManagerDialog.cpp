#include "ProjectManagerDialog.h"

#include "ui_ProjectManagerDialog.h"

#include "ApplicationUtils.h"
#include "BackingStoreMemory.h"
#include "Button.h"
#include "CoreApplicationUtils.h"
#include "DashboardWidget.h"
#include "LogUtils.h"
#include "MessageBoxDravo.h"
#include "NewProjectDialog.h"
#include "Project.h"
#include "ProjectSettings.h"
#include "UserApplicationSettings.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <QtMath>

#include <dlfcn.h>
#include <future>
#include <system_error>

namespace {

// Where the slogan's lines start below the panel's top, and its margins.
const int SLOGAN_TOP = 45;
const int SLOGAN_MARGIN = 4;

// The banner's shown width.
const int BANNER_WIDTH = 230;

// The panel's picture and the banner decoded at the size they are shown (the JPEG decoder scales
// as it reads) for a screen of the given pixel ratio, rather than whole, then scaled down on every
// paint. A picture that cannot be read is null.
struct ManagerPictures
{
    qreal ratio = 0;
    QSize panelSize;
    QImage panel;
    QImage banner;
    // The program's window icon, read with them: the thread that lists the image plugins for them
    // reads it too, and the main thread need not list them before the dialog is painted.
    QImage windowIcon;
};

QImage readImageAtSize(QImageReader* reader, const QSize& size, qreal ratio)
{
    if (size.isEmpty())
        return QImage();
    const QSize pixels = size * ratio;
    reader->setScaledSize(pixels);
    // The JPEG decoder writes into the image it is given when it has the size and format it decodes
    // to: made present in one call, its pages are not faulted in one by one as the rows are written.
    QImage image;
    if (reader->format() == "jpeg") {
        image = QImage(pixels, QImage::Format_RGB32);
        BackingStoreMemory::populate(image);
    }
    return reader->read(&image) ? image : QImage();
}

// The window icon only when windowIcon is set.
ManagerPictures decodeManagerPictures(qreal ratio, bool windowIcon)
{
    ManagerPictures pictures;
    pictures.ratio = ratio;
    QImageReader panel(QStringLiteral(":/project_manager/panel_bg.jpg"));
    pictures.panelSize = panel.size().scaled(10000, ProjectManagerDialog::PANEL_HEIGHT, Qt::KeepAspectRatio);
    pictures.panel = readImageAtSize(&panel, pictures.panelSize, ratio);
    QImageReader banner(QStringLiteral(":/project_manager/banner.png"));
    pictures.banner = readImageAtSize(&banner, banner.size().scaled(BANNER_WIDTH, 10000, Qt::KeepAspectRatio), ratio);
    // Only an icon the resources hold: finding that a missing file makes no picture would load
    // every image plugin.
    const QString icon = CoreApplicationUtils::iconApplication();
    if (windowIcon && QFile::exists(icon))
        pictures.windowIcon = QImage(icon);
    return pictures;
}

// Writes the folder dir (its files and subfolders) into the zip archive file, through the archive
// library, loaded at the first call: a backup is its only use, and loaded with the program at every
// start, it binds its 500 symbols there. False when it can't be loaded or the archive written.
bool compressFolder(const QString& file, const QString& dir)
{
    using CompressDir = bool (*)(QString, QString, bool);
    static const CompressDir compressDir = []() -> CompressDir {
        void* library = dlopen(TM_ARCHIVE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            LOG_STREAM(2) << "archive library not loaded: " << dlerror();
            return nullptr;
        }
        // JlCompress::compressDir(QString, QString, bool)
        return reinterpret_cast<CompressDir>(dlsym(library, "_ZN10JlCompress11compressDirE7QStringS0_b"));
    }();
    return compressDir && compressDir(file, dir, true);
}

// The pictures being decoded on a thread for the next dialog (preparePictures()).
std::future<ManagerPictures>& preparedManagerPictures()
{
    static std::future<ManagerPictures> prepared;
    return prepared;
}

QPixmap pixmapAtRatio(const QImage& image, qreal ratio)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

ProjectManagerDialog::ProjectManagerDialog(QWidget* parent)
    : WindowSwitcherDialog(parent)
    , ui(new Ui_ProjectManagerDialog)
    , mBannerWidth(BANNER_WIDTH)
{
    ui->setupUi(this);
    setWindowTitle(CoreApplicationUtils::applicationName());

    // The pictures prepared for this screen's pixel ratio, or decoded now.
    const qreal ratio = devicePixelRatioF();
    ManagerPictures pictures;
    std::future<ManagerPictures>& prepared = preparedManagerPictures();
    if (prepared.valid())
        pictures = prepared.get();
    if (pictures.ratio != ratio)
        pictures = decodeManagerPictures(ratio, QGuiApplication::windowIcon().isNull());
    const QSize panelSize = pictures.panelSize;
    mPanelBackground = pixmapAtRatio(pictures.panel, ratio);
    mBanner = pixmapAtRatio(pictures.banner, ratio);
    // Before the first window is made, which takes the application's icon.
    if (QGuiApplication::windowIcon().isNull() && !pictures.windowIcon.isNull())
        QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(pictures.windowIcon)));

    ui->frame_panel->installEventFilter(this);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setAutoFillBackground(true);
    if (!mPanelBackground.isNull())
        ui->frame_panel->setFixedSize(panelSize);
    ui->frame_panel->setFrameShape(QFrame::NoFrame);

    ButtonStyle style;
    style.mColorText = Qt::white;
    style.mFontFamily = DashboardWidget::defaultFontFamily();
    style.mColorBackground = QColor(QStringLiteral("#0b868f"));
    style.mColorBackgroundHover = QColor(QStringLiteral("#787679"));
    style.mColorBackgroundPressed = QColor(QStringLiteral("#a3cfd2"));
    style.mBorderRadius = 13;
    style.mFontPixelSize = 16;
    style.mPaddingHorizontal = 8;
    style.mPaddingVertical = 2;
    ui->bt_open_project->applyStyle(style);
    ui->bt_create_new_project->applyStyle(style);
    ui->bt_create_backup->applyStyle(style);

    ui->listWidget->setAttribute(Qt::WA_MacShowFocusRect, false);

    connect(ui->bt_open_project, &QPushButton::clicked, this, &ProjectManagerDialog::openProject);
    connect(ui->bt_create_new_project, &QPushButton::clicked, this, &ProjectManagerDialog::createNewProject);
    connect(ui->bt_create_backup, &QPushButton::clicked, this, &ProjectManagerDialog::createProjectBackup);

    // The backup is built but not offered.
    ui->verticalSpacer_backup->changeSize(0, 0);
    ui->bt_create_backup->hide();

    connect(ui->listWidget, &ListWithRemovableItemWidget::listItemsChanged, this,
            &ProjectManagerDialog::refreshPanelListingProjects);
    ui->listWidget->refreshProjects();
    connect(ui->listWidget, &ListWithRemovableItemWidget::itemSelected, this, [this] { accept(); });

    ui->listWidget->setCurrentItem(UserApplicationSettings::settings()->lastOpenedProject());

    refreshPanelListingProjects();
    setFixedHeight(minimumSizeHint().height());
    setFixedWidth(770);
    // From the keyboard: the arrows go through the projects and Return opens the one selected;
    // Close, which quits, answers Escape and its own click, never Return.
    if (QPushButton* ok = ui->buttonBox->button(QDialogButtonBox::Ok))
        ok->setDefault(true);
    if (QPushButton* close = ui->buttonBox->button(QDialogButtonBox::Close))
        close->setAutoDefault(false);
    if (ui->listWidget->isVisibleTo(this))
        ui->listWidget->setFocus();
    else
        ui->bt_create_new_project->setFocus();
}

void ProjectManagerDialog::preparePictures()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        preparePictures(screen->devicePixelRatio());
}

void ProjectManagerDialog::preparePictures(qreal pixelRatio)
{
    std::future<ManagerPictures>& prepared = preparedManagerPictures();
    if (prepared.valid())
        return;
    try {
        prepared = std::async(std::launch::async, decodeManagerPictures, pixelRatio,
                              QGuiApplication::windowIcon().isNull());
    } catch (const std::system_error&) {
        // The dialog decodes them itself.
    }
}

void ProjectManagerDialog::showEvent(QShowEvent* event)
{
    WindowSwitcherDialog::showEvent(event);
    // The first window of the program: its memory comes in at once rather than page by page.
    BackingStoreMemory::prepare(this);
}

ProjectManagerDialog::~ProjectManagerDialog()
{
    delete ui;
}

QString ProjectManagerDialog::currentSelectedProject() const
{
    return ui->listWidget->currentItemData();
}

bool ProjectManagerDialog::extractProjectNameFromFolder(const QString& path, QString& name, QString& parentFolder)
{
    QString text = path;
    if (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    parentFolder.clear();
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return false;
    name = text.mid(slash + 1);
    parentFolder = text.left(slash + 1);
    return true;
}

void ProjectManagerDialog::refreshPanelListingProjects()
{
    const bool hasProjects = !UserApplicationSettings::settings()->listOpenedProjects().isEmpty();
    ui->listWidget->setVisible(hasProjects);
    if (QPushButton* ok = ui->buttonBox->button(QDialogButtonBox::Ok))
        ok->setVisible(hasProjects);
    if (hasProjects) {
        ui->widget_buttons->setFixedHeight(250);
    } else {
        ui->widget_buttons->setMinimumHeight(250);
        ui->widget_buttons->setMaximumHeight(10000);
    }
}

bool ProjectManagerDialog::openProjectDir(const QString& dir, bool newProject)
{
    // The framework gives the reason it refuses the folder (kept in the project singleton too)
    // and tells the user why an opening fails.
    Project* project = Project::instance();
    Errorable refusal;
    Errorable* error = project ? static_cast<Errorable*>(project) : &refusal;
    if (project)
        project->clearError();
    if (!Project::checkValidProjectDir(dir, newProject, error)) {
        QMessageBox::warning(this, QString(), error->errorMessage());
        return false;
    }

    ProjectSettings* settings = ProjectSettings::settings();
    if (!settings || !settings->openProject(dir)) {
        LOG_STREAM(2) << "project settings can't be opened on " << dir;
        MessageBoxDravo::warning(this, QString(),
                                 tr("The settings of the project %1 can't be opened.").arg(QDir::toNativeSeparators(dir)),
                                 QMessageBox::Ok);
        return false;
    }

    if (!project) {
        settings->discardProject();
        LOG_STREAM(2) << "no project object to open " << dir;
        MessageBoxDravo::warning(this, QString(), tr("The project %1 can't be opened.").arg(QDir::toNativeSeparators(dir)),
                                 QMessageBox::Ok);
        return false;
    }
    if (!project->openProject(dir, newProject, this)) {
        // Nothing is written into a folder that did not open as a project.
        settings->discardProject();
        LOG_STREAM(2) << "project can't be opened: " << dir << ": " << project->errorMessage();
        return false;
    }

    UserApplicationSettings::settings()->addOpenedProject(dir);
    WindowSwitcherDialog::accept();
    return true;
}

void ProjectManagerDialog::accept()
{
    const QString path = ui->listWidget->currentItemData();
    if (path.isEmpty())
        return;
    openProjectDir(path, false);
}

void ProjectManagerDialog::openProject()
{
    QString start = ApplicationUtils::pathDocuments();
    const QString last = UserApplicationSettings::settings()->lastOpenedProject();
    if (!last.isEmpty() && last.endsWith(QLatin1Char('/'))) {
        const int slash = last.lastIndexOf(QLatin1Char('/'), last.size() - 2);
        if (slash >= 0)
            start = last.left(slash);
    }

    QString folder = QFileDialog::getExistingDirectory(this, QString(), start, QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    openProjectDir(folder, false);
}

void ProjectManagerDialog::createNewProject()
{
    NewProjectDialog dialog(this);
    if (dialog.exec() == 0)
        return;
    openProjectDir(dialog.projectPath(), true);
}

void ProjectManagerDialog::createProjectBackup()
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh'h'mm"));
    const QString path = ui->listWidget->currentItemData();
    QString name;
    QString parentFolder;
    extractProjectNameFromFolder(path, name, parentFolder);
    const QString proposed = ApplicationUtils::pathDocuments() + name + QLatin1Char('_') + stamp + QLatin1String(".zip");

    const QString file = QFileDialog::getSaveFileName(this, tr("export a project"), proposed, tr("Zip archive (*.zip)"));
    if (file.isEmpty())
        return;
    if (!compressFolder(file, path)) {
        LOG_STREAM(2) << "can't write project archive " << file << " of " << path;
        MessageBoxDravo::warning(this, QString(), tr("Impossible to copy support archive"), QMessageBox::Ok);
    }
}

QRect ProjectManagerDialog::footerRect(const QRect& panel)
{
    return QRect(panel.left(), panel.bottom() + 1 - FOOTER_HEIGHT, panel.width(), FOOTER_HEIGHT);
}

bool ProjectManagerDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->frame_panel && event->type() == QEvent::Paint) {
        QPainter painter(ui->frame_panel);
        paintPanel(&painter, ui->frame_panel->rect());
    }
    return WindowSwitcherDialog::eventFilter(watched, event);
}

void ProjectManagerDialog::keyPressEvent(QKeyEvent* event)
{
    QDialog::keyPressEvent(event);
}

void ProjectManagerDialog::drawSlogan(QPainter* painter, const QString& text, const QRect& rect)
{
    // Laid out as a rich-text document would lay it out (4-pixel margins, lines a rounded-up
    // height apart), without building one on every paint.
    QFont sloganFont = painter->font();
    sloganFont.setPixelSize(16);
    sloganFont.setWeight(QFont::Light);
    QString slogan = text;
    slogan.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(slogan, sloganFont);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal lineTop = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rect.width() - 2 * SLOGAN_MARGIN);
        line.setPosition(QPointF(0, lineTop));
        lineTop += qCeil(line.ascent() + line.descent() + line.leading());
    }
    layout.endLayout();
    layout.draw(painter, QPointF(rect.left() + SLOGAN_MARGIN, rect.top() + SLOGAN_TOP + SLOGAN_MARGIN));
}

void ProjectManagerDialog::paintPanel(QPainter* painter, const QRect& rect)
{
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->fillRect(rect, Qt::white);
    QFont font = painter->font();
    font.setFamily(DashboardWidget::defaultFontFamily());
    painter->setFont(font);
    if (mPanelBackground.isNull())
        return;

    const QColor textColor(QStringLiteral("#687878"));
    painter->setPen(textColor);

    const QSize pictureSize = mPanelBackground.size().scaled(rect.size(), Qt::KeepAspectRatio);
    const QRect picture(rect.left() + (rect.width() - pictureSize.width()) / 2,
                        rect.bottom() + 1 - pictureSize.height(), pictureSize.width(), pictureSize.height());
    painter->drawPixmap(picture, mPanelBackground);

    drawSlogan(painter, tr("Your E-Business solution"), rect);

    // The footer: white text on a band darker than the picture's bottom, readable at 4.5:1.
    const QRect footer = footerRect(rect);
    painter->fillRect(footer, QColor(QStringLiteral("#086a70")));
    painter->setPen(Qt::white);
    QFont small = painter->font();
    small.setPixelSize(FOOTER_PIXEL_SIZE);
    painter->setFont(small);
    const QRect footerText = footer.adjusted(8, 0, -8, 0);
    painter->drawText(footerText, Qt::AlignLeft | Qt::AlignVCenter,
                      tr("© %1 %2").arg(QDate::currentDate().year()).arg(CoreApplicationUtils::applicationCompanyName()));
    painter->drawText(footerText, Qt::AlignRight | Qt::AlignVCenter,
                      QStringLiteral("version ") + CoreApplicationUtils::applicationVersion());

    if (!mBanner.isNull()) {
        const QSize bannerSize = (QSizeF(mBanner.size()) / mBanner.devicePixelRatioF()).toSize();
        const QRect banner(rect.left() + (rect.width() - bannerSize.width()) / 2, 30, bannerSize.width(),
                           bannerSize.height());
        painter->drawPixmap(banner, mBanner);
    }
}
