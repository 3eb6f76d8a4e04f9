/*
 * Turns one language's reworded messages into a PHP class with a single constant. The file name
 * and the class name both derive from the settings' language through fileLangCode(), so they stay
 * in step. Settings of another class give an empty text.
 */
#include "ModuleCustomLangSerializable.h"

#include "ModuleCustomLangSerializableSettings.h"
#include "PhpCodeHelpers.h"

#include <QMap>
#include <QTextStream>

const QString ModuleCustomLangSerializable::ID_MODULE_CUSTOM_LANG_SERIALIZABLE = QStringLiteral("custom_lang_");

ModuleSettings* ModuleCustomLangSerializable::newInstanceOfModuleSettings() const
{
    return new ModuleCustomLangSerializableSettings();
}

QString ModuleCustomLangSerializable::fileLangCode(const QString& lang)
{
    QString code = lang.toLower();
    for (QChar& c : code) {
        // Tested after lower-casing, so capitals survive as small letters: "pt.BR" becomes
        // "pt_br". Letters outside a-z, accented ones included, become "_".
        if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
              || c == QLatin1Char('-')))
            c = QLatin1Char('_');
    }
    return code;
}

QString ModuleCustomLangSerializable::classLangCode(const QString& lang)
{
    // A PHP class name can't contain "-", so "pt-br" and "pt_br" share the class name "pt_br"
    // while their file names differ.
    return fileLangCode(lang).replace(QLatin1Char('-'), QLatin1Char('_'));
}

QString ModuleCustomLangSerializable::patternFilename(const ModuleSettings* settings) const
{
    const auto* custom = dynamic_cast<const ModuleCustomLangSerializableSettings*>(settings);
    return QStringLiteral("CustomLang_") + fileLangCode(custom ? custom->lang() : QString()) + QStringLiteral(".php");
}

QString ModuleCustomLangSerializable::computePhpFile(const Document* doc, const Serializable* settings) const
{
    Q_UNUSED(doc);
    const auto* custom = dynamic_cast<const ModuleCustomLangSerializableSettings*>(settings);
    if (!custom)
        return QString();
    const MessagesLocalizerFile& file = custom->messagesLocalizerFile();
    // A QMap iterates in key order, so the same messages give the same output whatever order they
    // were added in.
    QMap<QString, QVariant> keys;
    for (const QString& key : file.keys()) {
        const QString lowered = key.toLower();
        const MessagesLocalizerItem* item = file.item(lowered);
        const QString translation = item ? item->translation() : QString();
        // Messages without a translation are left out of the constant, not written as empty texts.
        if (!translation.isEmpty())
            keys.insert(lowered, translation);
    }
    QString result;
    QTextStream stream(&result);
    stream.setCodec("UTF-8");
    stream << "<?php \n";
    stream << "class Class_CustomLang_" << classLangCode(custom->lang()) << " {\n";
    PhpCodeHelpers::writeConstant(&stream, QStringLiteral("TR_KEYS"), keys, QString());
    stream << "}\n";
    stream.flush();
    return result;
}
