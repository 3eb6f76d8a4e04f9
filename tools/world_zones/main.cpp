// Converts the ISO 3166 codes (Debian iso-codes) and the CLDR territory containment (Debian
// unicode-cldr-core) into the world-zone data that MondialZoneDefinition reads, with the
// languages (ISO 639) and currencies (ISO 4217, CLDR symbols) that the language and currency
// choosers offer. Run by the build; see platform/DravoComponents/CMakeLists.txt.
//
// Usage: world_zones_gen <iso_3166-1.json> <iso_3166-2.json> <supplementalData.xml>
//                        <iso_639-2.json> <iso_4217.json> <CLDR main folder> <output>
//
// Output (JSON):
//   "countries":    [{"code": "AD", "name": "Andorra"}, ...]            ISO 3166-1, by code; the
//                   common name where there is one
//   "containment":  {"150": ["154", "155", ...], ...}                    CLDR, current groups
//   "groupings":    {"EU": ["AT", ...], ...}                             CLDR groupings
//   "subdivisions": {"US": [{"code": "AL", "name": "Alabama"}, ...], "CA": [...], "BR": [...]}
//   "languages":    [{"code": "fr", "name": "French"}, ...]              ISO 639 languages that
//                   have a two-letter code, by code; the first of their English names
//   "currencies":   [{"code": "EUR", "name": "Euro", "symbol": "€"}, ...]  ISO 4217, by code, the
//                   ones CLDR lists as tender in some territory today; CLDR's English name and
//                   symbol (the code when CLDR has none)
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QSaveFile>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Each country listed here must have entries in the ISO 3166-2 file, or main stops with an error.
const QStringList SUBDIVIDED_COUNTRIES = {QStringLiteral("US"), QStringLiteral("CA"), QStringLiteral("BR")};

// Returns false so that a reader can report and give up in one statement; main calls it for the
// message alone and picks the exit code itself.
bool fail(const QString& message)
{
    QTextStream(stderr) << "world_zones_gen: " << message << "\n";
    return false;
}

// Loads the array stored under one top-level key of an iso-codes file, such as "3166-1". An empty
// result is treated as an error, so a wrong file can't quietly produce empty data.
bool readJson(const QString& path, const QString& key, QJsonArray& entries)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(path));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return fail(QStringLiteral("%1: %2").arg(path, error.errorString()));
    // A missing key or a value that isn't an array gives an empty array here, and the check below
    // catches both.
    entries = document.object().value(key).toArray();
    if (entries.isEmpty())
        return fail(QStringLiteral("%1: no \"%2\" entries").arg(path, key));
    return true;
}

// Sorts objects by their "code" string, which makes the output independent of the order in the
// source files. An object without a code counts as an empty string and comes first.
QJsonArray sortedByCode(QJsonArray entries)
{
    // Sorted in a vector of values, as the iterators of QJsonArray hand out reference objects that
    // std::sort isn't made to swap.
    QVector<QJsonValue> list(entries.begin(), entries.end());
    std::sort(list.begin(), list.end(), [](const QJsonValue& a, const QJsonValue& b) {
        return a.toObject().value(QStringLiteral("code")).toString()
               < b.toObject().value(QStringLiteral("code")).toString();
    });
    QJsonArray sorted;
    for (const QJsonValue& value : list)
        sorted.append(value);
    return sorted;
}

// Streams through the CLDR supplemental file and sorts its groups into two maps, from a group's
// code to the codes it contains. Membership in a grouping such as "EU" is kept apart from the
// geographic tree, where a territory would otherwise turn up under additional parents.
bool readContainment(const QString& path, QJsonObject& containment, QJsonObject& groupings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(path));
    QXmlStreamReader xml(&file);
    // True between the start and end tags of territoryContainment, so "group" elements elsewhere
    // in the file are ignored.
    bool inside = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("territoryContainment"))
            inside = true;
        else if (xml.isEndElement() && xml.name() == QLatin1String("territoryContainment"))
            inside = false;
        else if (inside && xml.isStartElement() && xml.name() == QLatin1String("group")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const QString status = attributes.value(QLatin1String("status")).toString();
            if (status == QLatin1String("deprecated"))
                continue;
            // A grouping can be marked in either of two ways, by its status or by an attribute of
            // its own; both are accepted.
            const bool grouping = status == QLatin1String("grouping")
                    || attributes.value(QLatin1String("grouping")) == QLatin1String("true");
            QJsonObject& target = grouping ? groupings : containment;
            const QString type = attributes.value(QLatin1String("type")).toString();
            // One code may be spread over several group elements, so the new members are added to
            // those already collected. With "154 155" in one element and "151" in a second of the
            // same type, the list becomes 154, 155, 151.
            QJsonArray members = target.value(type).toArray();
            const QStringList contained = attributes.value(QLatin1String("contains")).toString()
                                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString& code : contained)
                members.append(code);
            // value() returned a copy, so the extended list has to be put back.
            target.insert(type, members);
        }
    }
    // The loop also ends when the XML is malformed or cut short; without this check a partial map
    // would pass as complete.
    if (xml.hasError())
        return fail(QStringLiteral("%1: %2").arg(path, xml.errorString()));
    // Groupings aren't checked: a file without them is accepted and gives an empty object.
    if (containment.isEmpty())
        return fail(QStringLiteral("%1: no territory containment").arg(path));
    return true;
}

// The ISO 4217 codes that CLDR lists as today's tender of a territory (no end date, not marked
// tender="false": funds, metals and test codes are left out).
bool readTenderCurrencies(const QString& path, QSet<QString>& codes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(path));
    QXmlStreamReader xml(&file);
    // Currency elements count while the reader is inside a region, which lists the currencies of
    // one territory.
    bool inRegion = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("region"))
            inRegion = true;
        else if (xml.isEndElement() && xml.name() == QLatin1String("region"))
            inRegion = false;
        else if (inRegion && xml.isStartElement() && xml.name() == QLatin1String("currency")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            // Judged per region, and collected in a set: a currency that has ended in one
            // territory still counts if another lists it without an end date, and one used in many
            // territories is stored once.
            if (!attributes.hasAttribute(QLatin1String("to"))
                && attributes.value(QLatin1String("tender")) != QLatin1String("false"))
                codes.insert(attributes.value(QLatin1String("iso4217")).toString());
        }
    }
    if (xml.hasError())
        return fail(QStringLiteral("%1: %2").arg(path, xml.errorString()));
    // An empty set would filter out the whole ISO 4217 list later on, so it is reported here,
    // where the path is known.
    if (codes.isEmpty())
        return fail(QStringLiteral("%1: no currency data").arg(path));
    return true;
}

// From one CLDR locale file: the display name (without count) and the standard symbol of each
// currency it names. Values already in the maps are kept.
bool readCldrCurrencies(const QString& path, QMap<QString, QString>& names, QMap<QString, QString>& symbols)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(path));
    QXmlStreamReader xml(&file);
    // Code of the currency element being read; empty means outside of one, which also makes an
    // element without a type attribute be skipped.
    QString currency;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("currency")) {
            currency = xml.attributes().value(QLatin1String("type")).toString();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("currency")) {
            currency.clear();
        } else if (!currency.isEmpty() && xml.isStartElement()) {
            const QXmlStreamAttributes attributes = xml.attributes();
            // Leaves out the plural forms, marked with "count", and the variants marked with
            // "alt", such as a narrow symbol, so that the standard form is the one stored.
            const bool plain = !attributes.hasAttribute(QLatin1String("count")) && !attributes.hasAttribute(QLatin1String("alt"));
            // Chosen before the text is read, because reading it moves the reader on to the
            // closing tag. Other children of a currency get a null target and are read but not
            // stored.
            QMap<QString, QString>* target = xml.name() == QLatin1String("displayName") ? &names
                                                                                       : xml.name() == QLatin1String("symbol") ? &symbols
                                                                                                                               : nullptr;
            // Consumes the element up to its end tag. A nested element inside it raises an XML
            // error, which the check after the loop reports.
            const QString text = xml.readElementText();
            // The first value wins, which is why the order in which the locale files are read
            // decides between them.
            if (target && plain && !text.isEmpty() && !target->contains(currency))
                target->insert(currency, text);
        }
    }
    if (xml.hasError())
        return fail(QStringLiteral("%1: %2").arg(path, xml.errorString()));
    return true;
}

// Builds the language list from the ISO 639-2 entries, of which many have no two-letter code and
// are skipped. "Spanish; Castilian" with alpha_2 "es" becomes code "es", name "Spanish".
QJsonArray languages(const QJsonArray& iso639)
{
    QJsonArray list;
    for (const QJsonValue& value : iso639) {
        const QJsonObject entry = value.toObject();
        const QString code = entry.value(QStringLiteral("alpha_2")).toString();
        if (code.isEmpty())
            continue;
        // "Spanish; Castilian": the first name.
        const QString name = entry.value(QStringLiteral("name")).toString().section(QLatin1Char(';'), 0, 0).trimmed();
        list.append(QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("name"), name}});
    }
    return sortedByCode(list);
}

// Joins three sources by currency code: ISO 4217 gives the candidates, the supplemental data
// decides which are in use, and the locale files supply names and symbols. The result is added to
// "list", which main passes in empty.
bool currencies(const QJsonArray& iso4217, const QString& supplemental, const QString& cldrMain, QJsonArray& list)
{
    QSet<QString> tender;
    QMap<QString, QString> names;
    QMap<QString, QString> symbols;
    // English first; root fills in the symbols English leaves out.
    if (!readTenderCurrencies(supplemental, tender) || !readCldrCurrencies(cldrMain + QStringLiteral("/en.xml"), names, symbols)
        || !readCldrCurrencies(cldrMain + QStringLiteral("/root.xml"), names, symbols))
        return false;
    for (const QJsonValue& value : iso4217) {
        const QJsonObject entry = value.toObject();
        const QString code = entry.value(QStringLiteral("alpha_3")).toString();
        if (!tender.contains(code))
            continue;
        // Each value has a fallback: the ISO name when CLDR has no display name, and the code
        // itself when it has no symbol, so neither choice leaves a field blank just because CLDR
        // lacks it.
        list.append(QJsonObject{{QStringLiteral("code"), code},
                                {QStringLiteral("name"), names.value(code, entry.value(QStringLiteral("name")).toString())},
                                {QStringLiteral("symbol"), symbols.value(code, code)}});
    }
    list = sortedByCode(list);
    // Reached when none of the ISO codes is among the tender codes, for example if the two inputs
    // don't belong together.
    if (list.isEmpty())
        return fail(QStringLiteral("no currency"));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name plus seven arguments. A wrong call exits with 2, a failure while reading or
    // writing with 1.
    if (args.size() != 8) {
        fail(QStringLiteral("usage: world_zones_gen <iso_3166-1.json> <iso_3166-2.json> <supplementalData.xml> "
                            "<iso_639-2.json> <iso_4217.json> <CLDR main folder> <output>"));
        return 2;
    }
    QJsonArray iso1, iso2, iso639, iso4217, currencyList;
    QJsonObject containment, groupings;
    // Evaluated from left to right, stopping at the first failure, which the reader has already
    // reported. The ISO 4217 entries must be loaded before currencies() uses them. The
    // supplemental file is read twice, once for the territories and once for the tender
    // currencies.
    if (!readJson(args[1], QStringLiteral("3166-1"), iso1) || !readJson(args[2], QStringLiteral("3166-2"), iso2)
        || !readContainment(args[3], containment, groupings) || !readJson(args[4], QStringLiteral("639-2"), iso639)
        || !readJson(args[5], QStringLiteral("4217"), iso4217) || !currencies(iso4217, args[3], args[6], currencyList))
        return 1;

    QJsonArray countries;
    for (const QJsonValue& value : qAsConst(iso1)) {
        const QJsonObject entry = value.toObject();
        // "Iran" rather than "Iran, Islamic Republic of": the name a customer looks for.
        const QJsonValue name = entry.contains(QStringLiteral("common_name")) ? entry.value(QStringLiteral("common_name"))
                                                                              : entry.value(QStringLiteral("name"));
        countries.append(QJsonObject{{QStringLiteral("code"), entry.value(QStringLiteral("alpha_2"))},
                                     {QStringLiteral("name"), name}});
    }
    QJsonObject subdivisions;
    for (const QString& country : SUBDIVIDED_COUNTRIES) {
        QJsonArray states;
        // The dash is part of the prefix, so "US-AL" matches "US-" and is stored as "AL".
        const QString prefix = country + QLatin1Char('-');
        for (const QJsonValue& value : qAsConst(iso2)) {
            const QJsonObject entry = value.toObject();
            const QString code = entry.value(QStringLiteral("code")).toString();
            if (code.startsWith(prefix))
                states.append(QJsonObject{{QStringLiteral("code"), code.mid(prefix.size())},
                                          {QStringLiteral("name"), entry.value(QStringLiteral("name"))}});
        }
        // A country without subdivisions points to a wrong or changed input file, so nothing is
        // written at all.
        if (states.isEmpty()) {
            fail(QStringLiteral("no subdivisions of %1").arg(country));
            return 1;
        }
        subdivisions.insert(country, sortedByCode(states));
    }

    // QJsonObject keeps its keys in sorted order and the lists are sorted by code, so the same
    // inputs give the same file; the order written here has no effect.
    const QJsonObject root{{QStringLiteral("countries"), sortedByCode(countries)},
                           {QStringLiteral("containment"), containment},
                           {QStringLiteral("groupings"), groupings},
                           {QStringLiteral("subdivisions"), subdivisions},
                           {QStringLiteral("languages"), languages(iso639)},
                           {QStringLiteral("currencies"), currencyList}};
    // Writes to a temporary file that takes the output's place on commit, so a failed run leaves
    // an earlier output untouched. It is opened after all the inputs have been read and checked.
    QSaveFile out(args[7]);
    if (!out.open(QIODevice::WriteOnly)) {
        fail(QStringLiteral("cannot write %1").arg(args[7]));
        return 1;
    }
    out.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    // commit() also returns false when an earlier write failed, so the result of write() needs no
    // check of its own.
    return out.commit() ? 0 : 1;
}
