#pragma once
#include "NetSqlRecordFile.h"

#include <QList>
#include <QPushButton>

class Document;
class LocalSqlDatabase;

// A button showing the files attached to a Document under a key (the product's images, a
// downloadable product's files) or one global file of the project (the shop's logo).
// Clicking offers to add files (a file dialog), remove one or make one the first (main) file.
// Every change emits modified(); nothing is written before saveFileResources().
//
// Images mode (0): only files that QImageReader can read are accepted; the button shows the
// first image. Files mode (1): any readable file; the button lists the names.
// A missing, unreadable or (images mode) non-image file is refused with a warning box and
// changes nothing.
class ImageResourceButton : public QPushButton
{
    Q_OBJECT
public:
    enum ModeSelection {
        ModeImages = 0,
        ModeFiles = 1
    };

    explicit ImageResourceButton(QWidget* parent = nullptr);
    ~ImageResourceButton() override;

    void setModeSelection(ModeSelection mode);
    void setModeSelection(int mode) { setModeSelection(ModeSelection(mode)); }
    ModeSelection modeSelection() const { return mMode; }
    void setDialogTitle(const QString& title) { mDialogTitle = title; }
    void setDialogDescription(const QString& description) { mDialogDescription = description; }
    // PNG images accepted (default true).
    void enablePngImages(bool enabled) { mPngEnabled = enabled; }

    // Attached files of `document` under `key` (may be empty), loaded at once when the
    // document is stored. `protectedFiles` marks files for buyers only (downloads); it is kept
    // with the button. The document is not owned.
    bool setIdMainDocument(Document* document, const QString& key, bool protectedFiles);
    // The project's global file of `key` (one file; a new choice replaces it).
    bool setKeyGlobalDocument(const QString& key, const LocalSqlDatabase* database = nullptr);
    // Reloads the stored files (edits are dropped).
    bool reload();

    // Current files in order (first = main); owned by the button, valid until the next change.
    QList<NetSqlRecordFile*> list_files() const;
    int fileCount() const { return mFiles.size(); }

    // Writes the edits in one transaction (nested in the caller's): new files are copied into
    // the project and stored, linked to `document` (its SQL id must be known) or global
    // without one; positions are updated; removed files are trashed. False, nothing written,
    // when any of it failed. When the transaction is rolled back, here or by the caller, the
    // button's files go back to their state before the save (to be written again).
    bool saveFileResources(Document* document);

    // Whether `path` would be accepted (the refusal's text in *reason).
    bool acceptFile(const QString& path, QString* reason = nullptr) const;

public slots:
    // Adds a chosen file (replaces the global file); refused files show a warning. The file
    // dialog calls it for each chosen file.
    bool setFilePath(const QString& path);
    bool addFiles(const QStringList& paths);
    void removeFile(int index);
    // Moves a file to position `to` (0 makes it the main file).
    void moveFile(int from, int to);
    // Runs the file dialog, then setFilePath for each file chosen.
    void chooseFiles();

signals:
    void modified();

private slots:
    void onClicked();

private:
    NetSqlRecordFile* newRecord() const;
    const NetSqlTable* table() const;
    void refreshDisplay();
    void clearFiles();
    void restoreFiles(const QList<NetSqlRecordFile>& files, const QList<NetSqlRecordFile>& stored);

    ModeSelection mMode = ModeImages;
    QString mDialogTitle;
    QString mDialogDescription;
    bool mPngEnabled = true;
    bool mProtected = false;
    Document* mDocument = nullptr;
    const LocalSqlDatabase* mDatabase = nullptr;
    QString mKey;
    bool mGlobal = false;
    QList<NetSqlRecordFile*> mFiles;
    QList<NetSqlRecordFile*> mStoredFiles; // as loaded or last saved (owned)
};
