/*
 * Keeps translation files by language in two sets: base texts read from disk and customised texts.
 * The mode decides which set is edited: MODE_ADMIN changes base files, which saveBase() writes to
 * the writable folder, while MODE_APPLICATION changes customised files, which the caller collects
 * with allCustomizedLocalizerd(). Call loadBase() before editing base texts, since it starts them
 * afresh.
 */
#include "DataLocalizer.h"

#include "MessagesLocalizerFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

DataLocalizer::DataLocalizer(ModeLocalizer mode, const LocalizerToolInput& input)
    : mMode(mode), mInput(input)
{
}

DataLocalizer::~DataLocalizer()
{
    qDeleteAll(mBase);
    qDeleteAll(mCustomized);
}

QFileInfoList DataLocalizer::listTranslationFiles(const QString& folder, const QString& prefix)
{
    return QDir(folder).entryInfoList({prefix + QStringLiteral("_*.xml")}, QDir::Files, QDir::Name);
}

QString DataLocalizer::langFromFilename(const QString& path)
{
    // The region must be lower case and joined by a hyphen: "app_pt-br.xml" gives "pt-br", while
    // "app_pt_BR.xml" gives an empty string and is passed over by loadBase().
    static const QRegularExpression LANG(QStringLiteral("_([a-z]{2,3}(?:-[a-z0-9]{2,8})?)$"));
    const QFileInfo info(path);
    if (info.suffix() != QLatin1String("xml"))
        return QString();
    const QRegularExpressionMatch match = LANG.match(info.completeBaseName());
    return match.hasMatch() ? match.captured(1) : QString();
}

bool DataLocalizer::loadBase(const QStringList& excludedKeys, QString* error)
{
    // Reloading drops unsaved base edits and invalidates pointers to the old files; customised
    // files and added languages stay.
    qDeleteAll(mBase);
    mBase.clear();
    mBaseFileNames.clear();
    mChangedBase.clear();
    mExcludedKeys = QSet<QString>(excludedKeys.begin(), excludedKeys.end());

    QMap<QString, QString> paths; // by file name; the writable folder's copy wins
    for (const QFileInfo& info : listTranslationFiles(mInput.messagesFolder, mInput.filePrefix))
        paths.insert(info.fileName(), info.filePath());
    if (!mInput.writableFolder.isEmpty()) {
        for (const QFileInfo& info : listTranslationFiles(mInput.writableFolder, mInput.filePrefix))
            paths.insert(info.fileName(), info.filePath());
    }
    bool ok = true;
    for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
        const QString lang = langFromFilename(it.key());
        // Two names can give one language, as "app_fr.xml" and "app_old_fr.xml" do; the first in
        // name order is kept.
        if (lang.isEmpty() || mBase.contains(lang))
            continue;
        auto* file = new MessagesLocalizerFile;
        QString why;
        // A failed file still takes its language's place, and loading goes on with the next one;
        // the error text tells of the first failure only.
        if (!file->load(it.value(), &why)) {
            if (ok && error)
                *error = it.value() + QStringLiteral(": ") + why;
            ok = false;
        }
        file->setLang(lang);
        mBase.insert(lang, file);
        mBaseFileNames.insert(lang, it.key());
    }
    return ok;
}

bool DataLocalizer::saveBase(QString* error)
{
    if (mMode != MODE_ADMIN || mChangedBase.isEmpty())
        return true;
    if (!QDir().mkpath(mInput.writableFolder)) {
        if (error)
            *error = QStringLiteral("can't make ") + mInput.writableFolder;
        return false;
    }
    for (const QString& lang : mChangedBase) {
        MessagesLocalizerFile* file = mBase.value(lang);
        QString why;
        // Folder and name are joined as they are, so writableFolder must end with a slash.
        const QString path = mInput.writableFolder + mBaseFileNames.value(lang);
        if (!file || !file->write(path, &why)) {
            if (error)
                *error = path + QStringLiteral(": ") + why;
            // The set of changed languages is left whole, so the next call writes all of them
            // again, including those that succeeded.
            return false;
        }
    }
    mChangedBase.clear();
    return true;
}

// With base languages en and fr and de added, MODE_APPLICATION starts from de alone and MODE_ADMIN
// from en, fr and de; customised languages not yet listed follow.
QStringList DataLocalizer::langs() const
{
    // Application messages are reworded for the languages given (the shop's), when there are.
    QStringList langs = mMode == MODE_APPLICATION && !mAddedLangs.isEmpty() ? QStringList() : mBase.keys();
    for (const QString& lang : mAddedLangs + mCustomized.keys()) {
        if (!langs.contains(lang))
            langs << lang;
    }
    return langs;
}

void DataLocalizer::addLang(const QString& lang)
{
    if (!lang.isEmpty() && !mAddedLangs.contains(lang))
        mAddedLangs << lang;
}

// A key found in just one language is listed too, so gaps in the other languages can be filled.
QStringList DataLocalizer::keys() const
{
    QSet<QString> keys;
    for (const MessagesLocalizerFile* file : mBase) {
        for (const QString& key : file->keys()) {
            if (!mExcludedKeys.contains(key))
                keys.insert(key);
        }
    }
    QStringList sorted(keys.begin(), keys.end());
    sorted.sort();
    return sorted;
}

QString DataLocalizer::comment(const QString& key) const
{
    for (const MessagesLocalizerFile* file : mBase) {
        const MessagesLocalizerItem* item = file->item(key);
        if (item && !item->comment().isEmpty())
            return item->comment();
    }
    return QString();
}

MessagesLocalizerFile* DataLocalizer::baseFile(const QString& lang) const
{
    if (MessagesLocalizerFile* file = mBase.value(lang))
        return file;
    // A regional language without its own file falls back to the main one: "pt-br" and "pt_BR"
    // both use "pt". The result is null when that is absent too.
    return mBase.value(lang.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0));
}

MessagesLocalizerFile* DataLocalizer::customFile(const QString& lang, bool create)
{
    MessagesLocalizerFile* file = mCustomized.value(lang);
    if (!file && create && !lang.isEmpty()) {
        file = new MessagesLocalizerFile;
        file->setLang(lang);
        mCustomized.insert(lang, file);
    }
    return file;
}

QString DataLocalizer::baseText(const QString& lang, const QString& key) const
{
    const MessagesLocalizerFile* file = baseFile(lang);
    return file ? file->translation(key) : QString();
}

QString DataLocalizer::customText(const QString& lang, const QString& key) const
{
    const MessagesLocalizerFile* file = mCustomized.value(lang);
    return file ? file->translation(key) : QString();
}

QString DataLocalizer::editedText(const QString& lang, const QString& key) const
{
    return mMode == MODE_ADMIN ? baseText(lang, key) : customText(lang, key);
}

void DataLocalizer::setEditedText(const QString& lang, const QString& key, const QString& text)
{
    if (mMode == MODE_APPLICATION) {
        // Clearing a text doesn't create a file for a language that has none; there is then
        // nothing to do.
        if (MessagesLocalizerFile* file = customFile(lang, !text.isEmpty()))
            file->setTranslation(key, text);
        return;
    }
    // Looks for the exact language rather than using baseFile(): an edit of "pt-br" must not land
    // in the texts of "pt". A new language gets a file name that langFromFilename() can read back,
    // such as "app_pt-br.xml".
    MessagesLocalizerFile* file = mBase.value(lang);
    if (!file) {
        if (lang.isEmpty())
            return;
        file = new MessagesLocalizerFile;
        file->setLang(lang);
        mBase.insert(lang, file);
        mBaseFileNames.insert(lang, mInput.filePrefix + QLatin1Char('_') + lang + QStringLiteral(".xml"));
    }
    const MessagesLocalizerItem* existing = file->item(key);
    // The item's own comment is passed on; a key new to this language takes the comment found in
    // another one.
    file->setTranslation(key, text, existing ? existing->comment() : comment(key));
    mChangedBase.insert(lang);
}

bool DataLocalizer::addMessagesCustomizedDataLangs(const QString& lang, const MessagesLocalizerFile& file)
{
    if (lang.isEmpty())
        return false;
    MessagesLocalizerFile* target = customFile(lang, true);
    *target = file;
    // Set after the copy, so that the file's language agrees with its key here whatever language
    // the source carried.
    target->setLang(lang);
    return true;
}

// The files still belong to this object and are deleted with it, so callers must neither delete
// the pointers nor keep them longer.
QList<MessagesLocalizerFile*> DataLocalizer::allCustomizedLocalizerd() const
{
    return mCustomized.values();
}
