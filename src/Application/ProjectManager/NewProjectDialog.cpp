/*
 * Gathers a name, a location and a starting shop, and touches the disk only once accept() has
 * checked them. The folder's path is mLocation + mProjectName, joined without a separator, so
 * mLocation has to end with a slash. An empty shop gets a bare folder, while a demo goes through
 * copyDemoProject(), which builds it in a hidden work folder and renames that into place. The lock
 * file in the work folder links the copy to removeAbandonedCopies(): held, it means a copy is
 * running; left by a program that ended, it means the folder can go.
 */
#include "NewProjectDialog.h"

#include "ui_NewProjectDialog.h"

#include "UserApplicationSettings.h"
#include "ApplicationUtils.h"
#include "DemoDatas.h"
#include "DemoProjectDelegate.h"
#include "DrawUtils.h"
#include "Errorable.h"
#include "FileUtils.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "MessageBoxDravo.h"
#include "Project.h"
#include "ProjectLock.h"
#include "StringUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTimer>

const char* const NewProjectDialog::DEMO_PROJECTS_FOLDER = "demo_projects/";
const char* const NewProjectDialog::DEMO_PREVIEW_FILE = "screen.jpg";
// Written by copyDemoProject() and looked for by removeAbandonedCopies(): under a changed name,
// work folders left before the change would no longer be recognised.
const char* const NewProjectDialog::WORK_LOCK_FILE = ".tessaline-copy.lock";

namespace {

// The work folder of a copy made beside its target: "." + name + ".part", or ".part-<n>".
bool isWorkFolderName(const QString& name)
{
    // ".Shop.part" and ".Shop.part-2" match; "Shop.part", without the leading dot, and ".part",
    // without a name, don't.
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.part(-\\d+)?$"));
    return pattern.match(name).hasMatch();
}

// The folders where projects are made: the documents folders and those of the recent projects.
QStringList projectLocations()
{
    UserApplicationSettings* settings = UserApplicationSettings::settings();
    QStringList folders{ApplicationUtils::pathDocuments(), settings->documentsPath()};
    // cleanPath() drops the trailing slash, so that "/home/u/Shops/A/" gives "/home/u/Shops"; with
    // the slash kept, absolutePath() would give the project's own folder.
    for (const QString& project : settings->listOpenedProjects())
        folders << QFileInfo(QDir::cleanPath(project)).absolutePath();
    QStringList locations;
    for (const QString& folder : qAsConst(folders)) {
        const QString cleaned = QDir::cleanPath(folder);
        // An empty path is left out because QDir would take it for the current directory.
        // Comparing cleaned paths keeps a folder from being scanned twice.
        if (!folder.isEmpty() && !locations.contains(cleaned))
            locations << cleaned;
    }
    return locations;
}

// Removes a work folder whose mark `lock` holds: its content first, the mark last, so that
// the folder stays marked as ours until it is empty.
bool removeWorkFolder(const QString& folder, QLockFile& lock)
{
    const QString mark = QLatin1String(NewProjectDialog::WORK_LOCK_FILE);
    // Hidden and system entries (broken links among them) are listed too: one left behind would
    // make the final rmdir() fail.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == mark)
            continue;
        // isDir() follows links, so a link to a folder is removed as a file; what it points to
        // stays untouched.
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.absoluteFilePath()).removeRecursively()
                                                                 : QFile::remove(entry.absoluteFilePath());
        if (!removed)
            return false;
    }
    // Unlocking deletes the lock file, the last entry, and rmdir() takes only an empty folder.
    lock.unlock();
    return QDir().rmdir(folder);
}

} // namespace

int NewProjectDialog::removeAbandonedCopies()
{
    int removed = 0;
    for (const QString& location : projectLocations()) {
        // Work folders start with a dot, hence Hidden. Links are left out, so a link with a
        // fitting name is not followed to a folder elsewhere.
        const QFileInfoList entries =
            QDir(location).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        for (const QFileInfo& entry : entries) {
            const QString mark = entry.absoluteFilePath() + QLatin1Char('/') + QLatin1String(WORK_LOCK_FILE);
            // Not ours without the mark.
            if (!isWorkFolderName(entry.fileName()) || !QFileInfo(mark).isFile())
                continue;
            // Reached only when the lock file already exists: tryLock() creates a missing one,
            // which would put our mark into a foreign folder.
            QLockFile lock(mark);
            // Taken only from a program that has ended, however long ago it began.
            lock.setStaleLockTime(0);
            // Doesn't wait: a mark held by a running copy, in this program or another, makes the
            // scan go on to the next folder.
            if (!lock.tryLock(0))
                continue;
            if (removeWorkFolder(entry.absoluteFilePath(), lock)) {
                LOG_STREAM(1) << "removed the work folder of an interrupted demo copy " << entry.absoluteFilePath();
                ++removed;
            } else {
                LOG_STREAM(2) << "the work folder of an interrupted demo copy can't be removed " << entry.absoluteFilePath();
            }
        }
    }
    return removed;
}

NewProjectDialog::NewProjectDialog(QWidget* parent)
    : Dialog(parent)
    , ui(new Ui_NewProjectDialog)
    , mProjectName(tr("Untitled project"))
{
    ui->setupUi(this);
    enableAutoSaveGeometry(QString());

    ui->listWidget->setAttribute(Qt::WA_MacShowFocusRect, false);
    ui->listWidget->setItemDelegate(new DemoProjectDelegate(ui->listWidget));
    ui->listWidget->setMouseTracking(true);
    ui->listWidget->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    refreshListDemos();

    DrawUtils::setWidgetColorText(ui->edit_location, QColor(0, 0, 0, 128));

    connect(ui->bt_open_location, &QToolButton::clicked, this, &NewProjectDialog::openLocation);
    connect(ui->edit_project_name, &QLineEdit::textChanged, this, &NewProjectDialog::onProjectNameChange);

    // The documents folder is the fallback; the folder holding the last opened project replaces it
    // when that path ends with a slash. For "/home/u/Shops/A/" the search starts before the final
    // slash, finds the one before "A" and gives "/home/u/Shops/".
    mLocation = ApplicationUtils::pathDocuments();
    QString last = UserApplicationSettings::settings()->lastOpenedProject();
    if (last.endsWith(QLatin1Char('/'))) {
        const int slash = last.lastIndexOf(QLatin1Char('/'), last.size() - 2);
        if (slash >= 0)
            last = last.left(slash + 1);
        if (!last.isEmpty() && !QDir::cleanPath(last).isEmpty())
            mLocation = last;
    }

    // Needs mLocation, since it looks there for a folder that already has the default name.
    checkProjectName();
    updateEditLocation();

    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &NewProjectDialog::reject);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &NewProjectDialog::accept);

    setMinimumSize(550, 530);
    // Shortened again once the event loop runs: the text is cut to the field's width, which the
    // layout has not settled during construction.
    QTimer::singleShot(0, this, &NewProjectDialog::updateEditLocation);
}

NewProjectDialog::~NewProjectDialog()
{
    delete ui;
}

// The blank and dot tests use the trimmed name, so " .. " is refused like "..". The length test
// takes the name as typed, because accept() builds the path from it untrimmed.
QString NewProjectDialog::projectNameError(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return tr("Please type a name for the project.");
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return tr("A project name can't contain \"/\" or \"\\\": the project folder must stay in the chosen location.");
    if (trimmed == QLatin1String(".") || trimmed == QLatin1String(".."))
        return tr("\"%1\" can't be used as a project name: the project folder must stay in the chosen location.").arg(trimmed);
    // A folder's name holds at most 255 bytes; a demo is first copied into "." + name + ".part-<n>".
    const int maxBytes = 255 - 12;
    // The 12 bytes kept free are 1 for the dot, 5 for ".part" and 6 for a dash with up to five
    // digits, which leaves 243. Bytes are counted, not characters: in UTF-8 "€" takes 3, so 81 of
    // them fit and 82 (246 bytes) are refused. The loop then finds the 81 to tell the user; it
    // ends because the whole name is known to be too long.
    if (QFile::encodeName(name).size() > maxBytes) {
        int fitting = 0;
        while (QFile::encodeName(name.left(fitting + 1)).size() <= maxBytes)
            ++fitting;
        return tr("The project name is %1 characters long; the folder of a project can take at most %2 of them. "
                  "Please type a shorter name.")
            .arg(name.size())
            .arg(fitting);
    }
    return QString();
}

void NewProjectDialog::refreshListDemos()
{
    ui->listWidget->clear();

    auto* empty = new QListWidgetItem(tr("Empty shop title"));
    // The empty folder is what accept() recognises the empty shop by: it makes a bare folder
    // instead of copying.
    empty->setData(ROLE_FOLDER, QString());
    empty->setData(ROLE_DESCRIPTION, tr("Empty shop description"));
    empty->setData(ROLE_PREVIEW, QStringLiteral(":/demo_shop/empty_shop.png"));
    ui->listWidget->addItem(empty);

    const QDir demos(ApplicationUtils::pathDatas() + QLatin1String(DEMO_PROJECTS_FOLDER));
    const QFileInfoList entries = demos.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (!entry.isDir())
            continue;
        const QString folder = entry.absoluteFilePath();
        auto* item = new QListWidgetItem(DemoDatas::labelDemoShop(entry.fileName(), DemoDatas::LABEL_TITLE));
        item->setData(ROLE_FOLDER, folder);
        item->setData(ROLE_DESCRIPTION, DemoDatas::labelDemoShop(entry.fileName(), DemoDatas::LABEL_DESCRIPTION));
        item->setData(ROLE_PREVIEW, folder + QLatin1Char('/') + QLatin1String(DEMO_PREVIEW_FILE));
        ui->listWidget->addItem(item);
    }
    // Row 0 is the empty shop, added first, so it is the default whatever demos are found.
    ui->listWidget->setCurrentRow(0);
}

void NewProjectDialog::checkProjectName()
{
    if (QFileInfo::exists(mLocation + mProjectName)) {
        const QStringList folders = QDir(mLocation).entryList(QDir::Dirs, QDir::NoSort);
        mProjectName = StringUtils::findNoExistantName(folders, mProjectName, QStringLiteral(" (%1)"), QString());
    }
    // When the text changes, this calls onProjectNameChange(), which stores the same name again
    // and refreshes the location. It doesn't set the name field, so there is no loop.
    ui->edit_project_name->setText(mProjectName);
}

void NewProjectDialog::onProjectNameChange(const QString& text)
{
    mProjectName = text;
    updateEditLocation();
}

void NewProjectDialog::updateEditLocation()
{
    // Only the displayed text is shortened; mLocation keeps the full path. Cutting on the left
    // keeps the end visible, where the chosen folder's name is.
    const QFontMetrics metrics(ui->edit_location->font());
    ui->edit_location->setText(metrics.elidedText(mLocation, Qt::ElideLeft, ui->edit_location->width()));
}

void NewProjectDialog::openLocation()
{
    QString folder = QFileDialog::getExistingDirectory(this, QString(), mLocation, QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    // Without the slash, "/home/u" and "Shop" would join into "/home/uShop".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    mLocation = folder;
    // The name may be free in the old location and taken in the new one.
    checkProjectName();
    updateEditLocation();
}

// On a refused name, a taken folder or a failed creation it returns without calling
// QDialog::accept(), so the dialog stays open with the user's entries and mProjectPath unchanged.
void NewProjectDialog::accept()
{
    if (!ui->listWidget->currentItem())
        ui->listWidget->setCurrentRow(0);
    const QListWidgetItem* current = ui->listWidget->currentItem();
    const QString source = current ? current->data(ROLE_FOLDER).toString() : QString();

    // The folder is made from the typed name: it must name one folder inside the location.
    const QString nameError = projectNameError(mProjectName);
    if (!nameError.isEmpty()) {
        MessageBoxDravo::warning(this, QString(), nameError, QMessageBox::Ok);
        return;
    }
    // Tested again here because the name may have been typed since checkProjectName() ran. A plain
    // file of that name blocks it as well.
    if (QFileInfo::exists(mLocation + mProjectName)) {
        MessageBoxDravo::warning(this, QString(), tr("The folder %1 already exists !").arg(mProjectName),
                                 QMessageBox::Ok);
        return;
    }

    const QString target = mLocation + mProjectName + QLatin1Char('/');
    QString error;
    const bool made = source.isEmpty() ? FileUtils::fileMkPath(target, &error) : copyDemoProject(source, target, &error);
    if (!made) {
        LOG_STREAM(2) << "can't make project folder " << target << " from " << source << ": " << error;
        MessageBoxDravo::warning(this, QString(),
                                 tr("The project %1 could not be made:\n%2").arg(QDir::toNativeSeparators(target), error),
                                 QMessageBox::Ok);
        return;
    }
    // Set before closing, as the caller reads projectPath() once exec() has returned.
    mProjectPath = target;
    QDialog::accept();
}

bool NewProjectDialog::copyDemoProject(const QString& source, const QString& target, QString* error)
{
    const QDir sourceDir(source);
    // Cleaned of its trailing slash, without which fileName() would be empty.
    const QFileInfo targetInfo(QDir::cleanPath(target));
    if (!sourceDir.exists()) {
        *error = tr("The demo folder %1 is missing.").arg(QDir::toNativeSeparators(source));
        return false;
    }
    // Built in a hidden folder beside the target: a stop half-way never leaves a partial project.
    const QString stem = targetInfo.absolutePath() + QLatin1String("/.") + targetInfo.fileName() + QLatin1String(".part");
    QString work = stem;
    // A work folder already there, from a running copy or an interrupted one, is not reused: after
    // ".A.part" comes ".A.part-2", then ".A.part-3".
    for (int index = 2; QFileInfo::exists(work); ++index)
        work = stem + QLatin1Char('-') + QString::number(index);
    if (!QDir().mkpath(work)) {
        *error = tr("No folder can be made in %1.").arg(QDir::toNativeSeparators(targetInfo.absolutePath()));
        return false;
    }
    // Marks the folder as ours while the copy runs: a crash leaves it to removeAbandonedCopies().
    QLockFile mark(work + QLatin1Char('/') + QLatin1String(WORK_LOCK_FILE));
    mark.setStaleLockTime(0);
    // The way out for failures once the work folder exists: it releases the lock before deleting
    // the tree that holds it, and returns false so that callers can return its result directly.
    const auto fail = [&work, &mark, error](const QString& reason) {
        *error = reason;
        mark.unlock();
        QDir(work).removeRecursively();
        return false;
    };
    if (!mark.tryLock(0))
        return fail(tr("No folder can be made in %1.").arg(QDir::toNativeSeparators(targetInfo.absolutePath())));

    // Also serves as a prefix in the loop: SQLite names side files by adding to the database's
    // name, as in "-wal" or "-journal", so one test skips them with the database.
    const QString database = sourceDir.absoluteFilePath(Project::DATABASE_FILE_NAME);
    QDirIterator it(sourceDir.absolutePath(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The database is copied through SQLite below, without its side files; the lock of a
        // program that had the demo open holds nothing in the copy.
        if (path.startsWith(database) || path == sourceDir.absoluteFilePath(ProjectLock::FILE_NAME))
            continue;
        // Keeps the place inside the demo: "img/a.png" under the source becomes "img/a.png" under
        // the work folder.
        const QString copy = work + QLatin1Char('/') + sourceDir.relativeFilePath(path);
        const bool isDir = it.fileInfo().isDir();
        // QFile::copy() doesn't make missing folders, so a file's parent is made first, whatever
        // order the iterator gives.
        if (!QDir().mkpath(isDir ? copy : QFileInfo(copy).path()) || (!isDir && !QFile::copy(path, copy)))
            return fail(tr("%1 could not be copied.").arg(QDir::toNativeSeparators(path)));
    }
    Errorable copyError;
    // A demo without a database skips this step and still succeeds. Otherwise the pending mark is
    // set only after copyFile() has succeeded, and the first failure leaves its reason in
    // copyError.
    const QString copiedDatabase = work + QLatin1Char('/') + Project::DATABASE_FILE_NAME;
    // Goes into place marked as a copy to make: a first opening stopped at any point is finished at the next.
    if (QFileInfo::exists(database)
        && (!LocalSqlDatabase::copyFile(database, copiedDatabase, &copyError)
            || !LocalSqlDatabase::markMakingPending(copiedDatabase, &copyError)))
        return fail(copyError.errorMessage());
    // The project goes into place without the mark.
    mark.unlock();
    // Both folders have the same parent, so the finished tree is moved by a rename rather than
    // copied again. fail() still works here: a second unlock does nothing, and only the work
    // folder is deleted.
    if (!QDir().rename(work, targetInfo.absoluteFilePath()))
        return fail(tr("The new project could not be moved to %1.").arg(QDir::toNativeSeparators(targetInfo.absoluteFilePath())));
    return true;
}
