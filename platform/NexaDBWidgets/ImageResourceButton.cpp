/*
 * Edits a list of attached files in memory and writes it to the database on request. reload()
 * fills two lists: the stored records, and copies of them that the user's changes act on.
 * saveFileResources() compares both by SQL id to find removed files, saves the rest in list order,
 * then makes the result the new stored list. setIdMainDocument() or setKeyGlobalDocument() has to
 * come first, because without a resource-file table setFilePath() adds nothing.
 */
#include "ImageResourceButton.h"
#include "Document.h"
#include "LocalSqlDatabase.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "Project.h"
#include "TableResourceFile.h"
#include "TransactionSqlToken.h"

#include "LogUtils.h"
#include "MessageBoxDravo.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>

ImageResourceButton::ImageResourceButton(QWidget* parent) : QPushButton(parent)
{
    setIconSize(QSize(64, 64));
    connect(this, &QPushButton::clicked, this, &ImageResourceButton::onClicked);
    refreshDisplay();
}

ImageResourceButton::~ImageResourceButton()
{
    clearFiles();
}

void ImageResourceButton::clearFiles()
{
    // Both lists own their records, so pointers obtained from list_files() are invalid after this.
    qDeleteAll(mFiles);
    mFiles.clear();
    qDeleteAll(mStoredFiles);
    mStoredFiles.clear();
}

void ImageResourceButton::setModeSelection(ModeSelection mode)
{
    mMode = mode;
    refreshDisplay();
}

const NetSqlTable* ImageResourceButton::table() const
{
    // Global files hang on the database's model, the others on the document's main table. The
    // result is null until a source is set, so callers test it.
    if (mGlobal) {
        const NetSqlDatabase* model = mDatabase ? mDatabase->base_modele() : nullptr;
        return model ? TableResourceFileGlobal::tableAttachGlobalFile(model) : nullptr;
    }
    return mDocument ? TableResourceFile::tableAttachFile(mDocument->mainTable()) : nullptr;
}

bool ImageResourceButton::setIdMainDocument(Document* document, const QString& key, bool protectedFiles)
{
    mDocument = document;
    // saveFileResources() opens its transaction on this database, whatever document it is given.
    mDatabase = document ? document->activeSqlDatabase() : nullptr;
    mKey = key;
    mProtected = protectedFiles;
    mGlobal = false;
    return reload();
}

bool ImageResourceButton::setKeyGlobalDocument(const QString& key, const LocalSqlDatabase* database)
{
    mDocument = nullptr;
    mDatabase = database;
    if (!mDatabase && Project::instance())
        mDatabase = Project::instance()->activeLocalDB();
    mKey = key;
    mGlobal = true;
    return reload();
}

bool ImageResourceButton::reload()
{
    clearFiles();
    bool ok = true;
    const NetSqlTable* files = table();
    const long long owner = mGlobal ? -1 : (mDocument ? mDocument->sqlId() : -1);
    // A document without an id has no stored files, so both lists stay empty and the call
    // succeeds.
    if (files && (mGlobal || owner >= 0)) {
        ok = NetSqlRecordFile::loadFiles(files, mDatabase, owner, mKey, mStoredFiles);
        if (!ok)
            LOG_STREAM(2) << "ImageResourceButton: the files of " << files->name() << " could not be read";
    } else if (!files && (mDocument || mGlobal)) {
        LOG_STREAM(4) << "ImageResourceButton: no resource-file table";
    }
    // Copies keep edits away from the stored list. They carry the same SQL ids, which the save
    // relies on to tell kept files from removed ones.
    for (NetSqlRecordFile* file : mStoredFiles)
        mFiles.append(new NetSqlRecordFile(*file));
    refreshDisplay();
    return ok;
}

QList<NetSqlRecordFile*> ImageResourceButton::list_files() const
{
    return mFiles;
}

NetSqlRecordFile* ImageResourceButton::newRecord() const
{
    // The caller takes ownership; the record is not in a list yet.
    auto* record = new NetSqlRecordFile(table(), mDatabase);
    record->setKey(mKey);
    return record;
}

bool ImageResourceButton::acceptFile(const QString& path, QString* reason) const
{
    auto refuse = [reason](const QString& text) {
        if (reason)
            *reason = text;
        return false;
    };
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return refuse(tr("The file \"%1\" does not exist.").arg(path));
    if (!info.isFile() || !info.isReadable())
        return refuse(tr("The file \"%1\" cannot be read.").arg(path));
    QFile file(path);
    // Really opening the file catches cases the permission check above can miss.
    if (!file.open(QIODevice::ReadOnly))
        return refuse(tr("The file \"%1\" cannot be read.").arg(path));
    file.close();
    if (mMode == ModeImages) {
        QImageReader reader(path);
        // The format reported by the reader decides, not the file's suffix.
        const QByteArray format = reader.format();
        if (!reader.canRead() || format.isEmpty())
            return refuse(tr("The file \"%1\" is not an image.").arg(info.fileName()));
        if (!mPngEnabled && format == "png")
            return refuse(tr("PNG images are not accepted here: \"%1\".").arg(info.fileName()));
        // Some formats give no size before decoding; their size is invalid and they pass. A known
        // size with an empty side, such as 0 x 40, is refused.
        if (reader.size().isValid() && reader.size().isEmpty())
            return refuse(tr("The file \"%1\" is not an image.").arg(info.fileName()));
    }
    return true;
}

bool ImageResourceButton::setFilePath(const QString& path)
{
    QString reason;
    if (!acceptFile(path, &reason)) {
        MessageBoxDravo::warning(this, mDialogTitle.isEmpty() ? tr("File refused") : mDialogTitle, reason);
        return false;
    }
    if (!table()) {
        LOG_STREAM(4) << "ImageResourceButton: no resource-file table, file ignored";
        return false;
    }
    NetSqlRecordFile* record = newRecord();
    // An absolute path still points to the same file at save time, even if the working directory
    // has changed.
    record->setAttachedFile(QFileInfo(path).absoluteFilePath());
    // Only the edited list is emptied; the old file's row stays in mStoredFiles, so the next save
    // trashes it.
    if (mGlobal) {
        // One global file per key: the new one replaces the current one.
        qDeleteAll(mFiles);
        mFiles.clear();
    }
    mFiles.append(record);
    refreshDisplay();
    emit modified();
    return true;
}

bool ImageResourceButton::addFiles(const QStringList& paths)
{
    bool all = true;
    // setFilePath() is called before && so that each path is tried after a refusal, with its own
    // warning.
    for (const QString& path : paths)
        all = setFilePath(path) && all;
    return all;
}

void ImageResourceButton::removeFile(int index)
{
    if (index < 0 || index >= mFiles.size())
        return;
    // The stored row is untouched until the save finds its id missing from this list.
    delete mFiles.takeAt(index);
    refreshDisplay();
    emit modified();
}

void ImageResourceButton::moveFile(int from, int to)
{
    if (from < 0 || from >= mFiles.size() || to < 0 || to >= mFiles.size() || from == to)
        return;
    // With A, B, C, moving 2 to 0 gives C, A, B; the save turns these indexes into positions.
    mFiles.move(from, to);
    refreshDisplay();
    emit modified();
}

bool ImageResourceButton::saveFileResources(Document* document)
{
    if (!mGlobal && (!document || document->sqlId() < 0)) {
        LOG_STREAM(4) << "ImageResourceButton: files not saved, the document has no id";
        return false;
    }
    // Without a table the save succeeds only if there is nothing to write or remove.
    if (!table())
        return mFiles.isEmpty() && mStoredFiles.isEmpty();
    // Each return before commit() leaves this transaction uncommitted.
    TransactionSqlToken token(mDatabase, QStringLiteral("resource files"));
    if (!token.isActive())
        return false;
    // Copies by value, since the save changes the records and deletes the stored ones. New files
    // are captured before save() touches them, so a later attempt stores them again.
    QList<NetSqlRecordFile> filesBefore;
    for (NetSqlRecordFile* file : qAsConst(mFiles))
        filesBefore.append(*file);
    QList<NetSqlRecordFile> storedBefore;
    for (NetSqlRecordFile* file : qAsConst(mStoredFiles))
        storedBefore.append(*file);
    // Registered before the first write, so it also covers a rollback by the caller after this
    // method has returned true.
    TransactionSqlToken::whenFinished(mDatabase, this, nullptr,
                                      [this, filesBefore, storedBefore] { restoreFiles(filesBefore, storedBefore); });

    // Removed files: stored rows no longer in the list.
    QSet<long long> kept;
    // With rows 4, 7 and 9 stored and the list holding 7 and a new file, only 7 is kept; 4 and 9
    // are trashed.
    for (NetSqlRecordFile* file : qAsConst(mFiles)) {
        if (file->sqlId() >= 0)
            kept.insert(file->sqlId());
    }
    for (NetSqlRecordFile* stored : qAsConst(mStoredFiles)) {
        if (stored->sqlId() >= 0 && !kept.contains(stored->sqlId()) && !stored->removeAndMarkAsTrashed()) {
            LOG_STREAM(2) << "ImageResourceButton: a removed file could not be trashed";
            return false;
        }
    }
    // Unchanged files are saved too, since a removal or move shifts positions: dropping A from A,
    // B, C makes B 0 and C 1.
    for (int i = 0; i < mFiles.size(); ++i) {
        NetSqlRecordFile* file = mFiles.at(i);
        if (!mGlobal)
            file->linkTo(document->sqlId());
        file->setKey(mKey);
        file->setPosition(i);
        if (!file->save()) {
            LOG_STREAM(2) << "ImageResourceButton: the file " << file->fileName() << " could not be saved";
            return false;
        }
    }
    // What is stored now is the reference of the next save.
    qDeleteAll(mStoredFiles);
    mStoredFiles.clear();
    // New files now have ids, so copying them here lets the next save recognize them as stored.
    for (NetSqlRecordFile* file : qAsConst(mFiles)) {
        if (file->sqlId() >= 0)
            mStoredFiles.append(new NetSqlRecordFile(*file));
    }
    if (!token.commit())
        return false;
    refreshDisplay();
    return true;
}

void ImageResourceButton::restoreFiles(const QList<NetSqlRecordFile>& files, const QList<NetSqlRecordFile>& stored)
{
    // The arguments must be separate copies, as this deletes the records of both member lists.
    clearFiles();
    for (const NetSqlRecordFile& file : files)
        mFiles.append(new NetSqlRecordFile(file));
    for (const NetSqlRecordFile& file : stored)
        mStoredFiles.append(new NetSqlRecordFile(file));
    refreshDisplay();
}

void ImageResourceButton::refreshDisplay()
{
    if (mMode == ModeImages) {
        const QString path = mFiles.isEmpty() ? QString() : mFiles.first()->currentValidAbsoluteAttachFile();
        QImageReader reader(path);
        // Leaves 8 pixels around the picture and caps large buttons: 200 x 150 gives 192 x 142,
        // into which an 800 x 600 image is scaled as 189 x 142.
        const QSize target = size().boundedTo(QSize(512, 512)) - QSize(8, 8);
        if (!path.isEmpty() && reader.canRead()) {
            QSize scaled = reader.size();
            if (scaled.isValid() && target.isValid())
                reader.setScaledSize(scaled.scaled(target, Qt::KeepAspectRatio));
            const QImage image = reader.read();
            setIcon(QIcon(QPixmap::fromImage(image)));
            setIconSize(image.size());
            setText(mFiles.size() > 1 ? tr("%n image(s)", nullptr, mFiles.size()) : QString());
        } else {
            setIcon(QIcon());
            setText(mFiles.isEmpty() ? tr("Click to add images") : tr("%n image(s)", nullptr, mFiles.size()));
        }
    } else {
        setIcon(QIcon());
        QStringList names;
        for (NetSqlRecordFile* file : mFiles)
            names << file->fileName();
        setText(names.isEmpty() ? tr("Click to add files") : names.join(QLatin1Char('\n')));
    }
    setToolTip(mDialogDescription);
}

void ImageResourceButton::chooseFiles()
{
    // The filter only guides the dialog; acceptFile() decides, as a path may also reach
    // setFilePath() another way.
    const QString filter = mMode == ModeImages ? tr("Images (*.jpg *.jpeg *.png *.gif *.webp *.bmp)") : QString();
    const QString title = mDialogTitle.isEmpty() ? tr("Choose files") : mDialogTitle;
    // One path only, since each further global file would replace the one before.
    if (mGlobal) {
        const QString path = QFileDialog::getOpenFileName(this, title, QString(), filter);
        if (!path.isEmpty())
            setFilePath(path);
        return;
    }
    addFiles(QFileDialog::getOpenFileNames(this, title, QString(), filter));
}

void ImageResourceButton::onClicked()
{
    if (mFiles.isEmpty()) {
        chooseFiles();
        return;
    }
    QMenu menu(this);
    if (!mDialogDescription.isEmpty()) {
        // A disabled entry serves as heading. It takes the first line only; the tooltip has the
        // full description.
        QAction* description = menu.addAction(mDialogDescription.section(QLatin1Char('\n'), 0, 0));
        description->setEnabled(false);
    }
    menu.addAction(mGlobal ? tr("Replace...") : tr("Add..."), this, &ImageResourceButton::chooseFiles);
    menu.addSeparator();
    for (int i = 0; i < mFiles.size(); ++i) {
        QMenu* sub = menu.addMenu(mFiles.at(i)->fileName());
        // The first file is already the main one. Capturing the index works because exec() ends
        // with the chosen action, before the list can shift under another entry.
        if (i > 0)
            sub->addAction(mMode == ModeImages ? tr("Make main image") : tr("Move first"), this, [this, i] { moveFile(i, 0); });
        sub->addAction(tr("Remove"), this, [this, i] { removeFile(i); });
    }
    menu.exec(mapToGlobal(QPoint(0, height())));
}
