#pragma once
// The messages a message tool (LocalizerToolWidget) edits, in every language:
//  - the base messages: one file per language, "<prefix>_<language>.xml" (MessagesLocalizerFile)
//    in the input's messages folder, a file of the same name in its writable folder taking its
//    place;
//  - the customised messages (application mode): one file per language holding only the
//    messages reworded for one shop, registered by the caller, which stores them.
// In administration mode (0) the edits change the base messages, written back by saveBase();
// in application mode (1) they change the customised messages, and the base files are never
// written. An edit to an empty text takes the message back (a customised message goes, a base
// one is emptied out of its file).
//
// A language with a region ("fr-fr") reads the base file of its own code, else of its
// language ("fr").

#include "LocalizerToolInput.h"

#include <QFileInfoList>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

class MessagesLocalizerFile;

class DataLocalizer
{
public:
    enum ModeLocalizer { MODE_ADMIN = 0, MODE_APPLICATION = 1 };

    DataLocalizer(ModeLocalizer mode, const LocalizerToolInput& input);
    ~DataLocalizer();
    DataLocalizer(const DataLocalizer&) = delete;
    DataLocalizer& operator=(const DataLocalizer&) = delete;

    ModeLocalizer mode() const { return mMode; }
    const LocalizerToolInput& input() const { return mInput; }

    // Reads every base file; `excludedKeys` are left out of keys(). False (error set) when a
    // listed file can't be read; the others are read all the same.
    bool loadBase(const QStringList& excludedKeys, QString* error = nullptr);
    // Administration mode: writes each changed base file into the writable folder (each file
    // whole or not at all). Nothing in application mode. False (error set) at the first failure.
    bool saveBase(QString* error = nullptr);

    // The base languages, then those added, then the customised ones; each once. In application
    // mode with languages added, those and the customised ones only.
    QStringList langs() const;
    void addLang(const QString& lang);
    // Every base key, sorted, less the excluded ones.
    QStringList keys() const;
    // The comment of a key in the first base file that has one.
    QString comment(const QString& key) const;
    QString baseText(const QString& lang, const QString& key) const;
    QString customText(const QString& lang, const QString& key) const;
    // The text the mode edits: the base (0) or the customised (1) one.
    QString editedText(const QString& lang, const QString& key) const;
    void setEditedText(const QString& lang, const QString& key, const QString& text);

    // Registers a copy of a language's customised messages (replacing those it had); false for
    // an empty language.
    bool addMessagesCustomizedDataLangs(const QString& lang, const MessagesLocalizerFile& file);
    // The customised files, one per language in language order, owned by the localizer. A
    // language whose customisations were all taken back keeps its file, without keys.
    QList<MessagesLocalizerFile*> allCustomizedLocalizerd() const;

    // The files "<prefix>_*.xml" of a folder, by name.
    static QFileInfoList listTranslationFiles(const QString& folder, const QString& prefix);
    // The language of a file named "<anything>_<language>.xml" ("fr", "pt-br": two or three
    // lower-case letters, then maybe "-" and a region); empty when its name holds none.
    static QString langFromFilename(const QString& path);

private:
    MessagesLocalizerFile* baseFile(const QString& lang) const;
    MessagesLocalizerFile* customFile(const QString& lang, bool create);

    ModeLocalizer mMode;
    LocalizerToolInput mInput;
    QMap<QString, MessagesLocalizerFile*> mBase;   // by language, owned
    QMap<QString, QString> mBaseFileNames;         // by language
    QSet<QString> mChangedBase;
    QMap<QString, MessagesLocalizerFile*> mCustomized; // by language, owned
    QStringList mAddedLangs;
    QSet<QString> mExcludedKeys;
};
