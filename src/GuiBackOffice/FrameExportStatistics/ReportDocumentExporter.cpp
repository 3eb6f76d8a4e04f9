#include "ReportDocumentExporter.h"

#include "CurrencyUtils.h"
#include "Field.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "NetSqlDatabase.h"
#include "NetSqlTable.h"
#include "Project.h"
#include "SqlRowReader.h"
#include "SqliteFailure.h"
#include "SqliteQueryMultiThread.h"
#include "TableCustomerAddress.h"
#include "TableOrder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDevice>
#include <QHash>
#include <QIODevice>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

const QString ReportDocumentExporter::KEYWORD_BILLING_ADDRESS = QStringLiteral("@address_billing");
const QString ReportDocumentExporter::KEYWORD_DELIVERY_ADDRESS = QStringLiteral("@address_delivery");

QString ItemFieldExport::name() const
{
    return mField ? mField->name() : mName;
}

QString ItemFieldExport::friendLyName() const
{
    return mField ? mField->name() : QString(mName).remove(QStringLiteral("@address_"));
}

QString ReportDocumentExporter::fieldTitle(const NetSqlTable* table, const QString& name)
{
    const QString label = table ? table->labelField(name) : name;
    if (label != name)
        return label;
    QString readable = QString(name).replace(QLatin1Char('_'), QLatin1Char(' ')).simplified();
    if (!readable.isEmpty())
        readable[0] = readable.at(0).toUpper();
    return readable;
}

QString ReportDocumentExporter::keywordTitle(const QString& keyword)
{
    if (keyword == KEYWORD_BILLING_ADDRESS)
        return QCoreApplication::translate("WidgetEditionOrder", "Billing address");
    if (keyword == KEYWORD_DELIVERY_ADDRESS)
        return QCoreApplication::translate("WidgetEditionOrder", "Delivery address");
    return fieldTitle(nullptr, QString(keyword).remove(QLatin1Char('@')));
}

QString ReportDocumentExporter::addressFieldTitle(const QString& keyword, const QString& field)
{
    // The address editor's own titles, where it has one.
    static const struct
    {
        const char* field;
        const char* context;
        const char* text;
    } titles[] = {{"fullname", "EditionAddressDialog", QT_TRANSLATE_NOOP("EditionAddressDialog", "Fullname")},
                  {"street1", "EditionAddressDialog", QT_TRANSLATE_NOOP("EditionAddressDialog", "Street")},
                  {"street2", "ReportDocumentExporter", QT_TRANSLATE_NOOP("ReportDocumentExporter", "Street (second line)")},
                  {"city", "EditionAddressDialog", QT_TRANSLATE_NOOP("EditionAddressDialog", "City")},
                  {"state", "EditionAddressDialog", QT_TRANSLATE_NOOP("EditionAddressDialog", "State")},
                  {"zipcode", "EditionAddressDialog", QT_TRANSLATE_NOOP("EditionAddressDialog", "Zip code")},
                  {"country", "ReportDocumentExporter", QT_TRANSLATE_NOOP("ReportDocumentExporter", "Country")},
                  {"phone", "EditionAddressDialog", QT_TRANSLATE_NOOP("EditionAddressDialog", "Phone")}};
    QString title = fieldTitle(nullptr, field);
    for (const auto& known : titles) {
        if (field == QLatin1String(known.field))
            title = QCoreApplication::translate(known.context, known.text);
    }
    return QCoreApplication::translate("ReportDocumentExporter", "%1: %2").arg(keywordTitle(keyword), title);
}

namespace {

QString statusWords(const QVariant& code)
{
    return TableOrder::orderStatusTranlation(TableOrder::OrderStatus(code.toInt()));
}

QString paymentWords(const QVariant& code)
{
    return TableOrder::orderTypePaymentTranlation(code.toString());
}

} // namespace

ReportDocumentExporter::ReportDocumentExporter(QIODevice* device, const NetSqlDatabase* model,
                                               ExportGlobalSettings::TypeReport type, const QStringList& fields,
                                               const NetSqlTable* mainTable, const QString& separator,
                                               const QString& decimalSeparator)
    : mSeparator(separator.toUtf8()), mDecimalSeparator(decimalSeparator.toUtf8()), mDevice(device), mMainTable(mainTable), mType(type),
      mDatabase(Project::instance() ? Project::instance()->activeLocalDB() : nullptr)
{
    const NetSqlTable* addresses = model ? model->getNsTable(TableCustomerAddress::TABLE_NAME) : nullptr;
    for (const QString& name : fields) {
        ItemFieldExport item;
        item.mName = name;
        item.mField = mainTable ? mainTable->getField(name) : nullptr;
        if (item.mField && item.mField->isSecret())
            continue;
        // An order's codes are written as the orders list shows them.
        if (item.mField && mainTable->name() == TableOrder::TABLE_NAME) {
            if (name == TableOrder::F_STATUT_ORDER)
                item.mWords = statusWords;
            else if (name == TableOrder::F_TYPE_PAYMENT)
                item.mWords = paymentWords;
        }
        const bool billing = name == KEYWORD_BILLING_ADDRESS;
        if (!item.mField && (billing || name == KEYWORD_DELIVERY_ADDRESS)) {
            // The customer's addresses: a keyword means nothing for another report.
            if (!addresses || !mainTable || !addresses->foreignKeyOnTable(mainTable->name()))
                continue;
            item.mAddressType = billing ? TablePostalAddress::TYPE_ADRESS_BILLING : TablePostalAddress::TYPE_ADRESS_DELIVERY;
            for (const QString& field : TablePostalAddress::listAddressFieldName())
                item.mAddressFields << addresses->getField(field);
        }
        if (item.mField || !item.mAddressFields.isEmpty())
            mItems << item;
    }
}

ReportDocumentExporter::~ReportDocumentExporter() = default;

void ReportDocumentExporter::setFiltering_settings(const ExportDocumentSettings& settings)
{
    mSettings = settings;
}

bool ReportDocumentExporter::fail(const QString& message, const ErrorableCode& cause)
{
    mError = message;
    mCause = cause;
    LOG_STREAM(2) << message;
    return false;
}

bool ReportDocumentExporter::failQuery(const QString& step, const QSqlQuery& query)
{
    const QString message = step + QStringLiteral(": ") + query.lastError().text();
    return fail(message, SqliteFailure::error(query.lastError().nativeErrorCode().toInt(), message));
}

qint64 ReportDocumentExporter::startBound() const
{
    const QDate start = mSettings.mFiltering.mStart.isValid() ? mSettings.mFiltering.mStart : QDate(1970, 1, 1);
    return QDateTime(start, QTime(0, 0)).toMSecsSinceEpoch();
}

qint64 ReportDocumentExporter::endBound() const
{
    const QDate end = mSettings.mFiltering.mEnd.isValid() ? mSettings.mFiltering.mEnd : QDate::currentDate().addDays(1);
    // The whole last day: up to the next midnight, excluded.
    return QDateTime(end.addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
}

QString ReportDocumentExporter::mainSql(bool count) const
{
    QStringList columns;
    for (const ItemFieldExport& item : mItems) {
        if (item.mField)
            columns << item.mField->sqlNameWithTable();
    }
    // An order's currency, last, for the decimals of its amounts.
    if (const Field* currency = mMainTable->getField(TableOrder::F_CURRENCY))
        columns << currency->sqlNameWithTable();
    const QString created = mMainTable->fieldTimeCreation()->sqlNameWithTable();
    const QString id = mMainTable->syncId()->sqlNameWithTable();
    return QStringLiteral("SELECT ") + (count ? QStringLiteral("COUNT(*)") : id + QStringLiteral(", ") + columns.join(QStringLiteral(", ")))
        + QStringLiteral(" FROM ") + mMainTable->sqlName() + QStringLiteral(" WHERE ") + created + QStringLiteral(" >= ? AND ")
        + created + QStringLiteral(" < ?") + (count ? QString() : QStringLiteral(" ORDER BY ") + id);
}

bool ReportDocumentExporter::readRecords()
{
    mCount = 0;
    mError.clear();
    mCause = ErrorableCode();
    if (!mMainTable || !mDatabase)
        return fail(QStringLiteral("readRecords: no project database"));
    if (!mSettings.mFiltering.mStart.isValid())
        mSettings.mFiltering.mStart = QDate(1970, 1, 1);
    if (!mSettings.mFiltering.mEnd.isValid())
        mSettings.mFiltering.mEnd = QDate::currentDate().addDays(1);
    bool hasId = false;
    for (const ItemFieldExport& item : qAsConst(mItems))
        hasId = hasId || item.name() == NetSqlTable::ID_MAIN_NAME;
    if (!hasId) {
        ItemFieldExport id;
        id.mField = mMainTable->syncId();
        mItems << id;
    }
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, mDatabase);
    query.setForwardOnly(true);
    if (!query.prepare(mainSql(true)))
        return failQuery(QStringLiteral("readRecords"), query);
    query.addBindValue(startBound());
    query.addBindValue(endBound());
    if (!query.exec() || !query.next())
        return failQuery(QStringLiteral("readRecords"), query);
    mCount = query.value(0).toInt();
    return true;
}

namespace {

// Whether a text's first character makes a spreadsheet read the cell as a formula.
bool startsFormula(char first)
{
    return first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' || first == '\r';
}

// A text cell from its UTF-8 bytes.
void appendText(QByteArray& line, const char* text, int size)
{
    line += '"';
    // A cell a spreadsheet would read as a formula stays text.
    if (size > 0 && startsFormula(text[0]))
        line += '\'';
    const char* end = text + size;
    for (const char* quote; (quote = static_cast<const char*>(memchr(text, '"', size_t(end - text)))); text = quote + 1) {
        line.append(text, int(quote + 1 - text));
        line += '"';
    }
    line.append(text, int(end - text));
    line += '"';
}

void appendText(QByteArray& line, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    appendText(line, bytes.constData(), bytes.size());
}

void appendInteger(QByteArray& line, qint64 number)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof(digits), number).ptr;
    line.append(digits, int(end - digits));
}

// The shortest text that reads back as `number`, as QString::number(number, 'g',
// QLocale::FloatingPointShortest) gives it. std::to_chars writes the same digits without
// allocating for every number below 1e15 that it doesn't write with an exponent; Qt writes the
// others (and zero, "-0" included, as "0").
void appendDecimal(QByteArray& line, double number, const QByteArray& decimalSeparator)
{
    if (number == 0) {
        line += '0';
        return;
    }
    char digits[32];
    const char* end = nullptr;
    if (std::fabs(number) < 1e15) {
        const auto result = std::to_chars(digits, digits + sizeof(digits), number);
        if (result.ec == std::errc() && std::find(digits, result.ptr, 'e') == result.ptr)
            end = result.ptr;
    }
    if (!end) {
        line += QString::number(number, 'g', QLocale::FloatingPointShortest).toLatin1().replace('.', decimalSeparator);
        return;
    }
    const char* point = std::find(static_cast<const char*>(digits), end, '.');
    line.append(digits, int(point - digits));
    if (point != end) {
        line += decimalSeparator;
        line.append(point + 1, int(end - point - 1));
    }
}

// The text of `scaled` / 10^`decimals` (an amount rounded to its currency's decimals) that
// appendDecimal would give, written from the integer's digits; false, and nothing written, for
// zero, for an integer ending in a zero (which Qt may write with an exponent) and for an amount
// too large for its digits to be exact.
bool appendScaled(QByteArray& line, double scaled, int decimals, const QByteArray& decimalSeparator)
{
    if (!(std::fabs(scaled) < 1e14) || scaled == 0)
        return false;
    const qint64 integer = qint64(scaled);
    quint64 rest = integer < 0 ? quint64(-integer) : quint64(integer);
    char reversed[24];
    int size = 0;
    for (; rest; rest /= 10)
        reversed[size++] = char('0' + rest % 10);
    while (size <= decimals)
        reversed[size++] = '0';
    // reversed[0, decimals) holds the fraction's digits, the last first.
    int fraction = 0;
    while (fraction < decimals && reversed[fraction] == '0')
        ++fraction;
    if (fraction == decimals && reversed[decimals] == '0' && size > decimals + 1)
        return false;
    char text[24];
    int length = 0;
    if (integer < 0)
        text[length++] = '-';
    for (int i = size - 1; i >= decimals; --i)
        text[length++] = reversed[i];
    line.append(text, length);
    if (fraction < decimals) {
        line += decimalSeparator;
        length = 0;
        for (int i = decimals - 1; i >= fraction; --i)
            text[length++] = reversed[i];
        line.append(text, length);
    }
    return true;
}

// value.toLongLong(), read in place for the integers the database gives.
qint64 integerOf(const QVariant& value)
{
    return value.userType() == QMetaType::LongLong ? *static_cast<const qlonglong*>(value.constData())
                                                   : value.toLongLong();
}

bool isAscii(const char* text, int size)
{
    for (int i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

// "yyyy-MM-dd hh:mm" in local time. The system's offset from UTC is asked once per UTC day and
// reused for the whole day when it is the same at both of its ends.
class ReportDocumentExporter::LocalTimeFormatter
{
public:
    void append(QByteArray& line, qint64 msecs)
    {
        static const qint64 DAY = 86400000;
        if (msecs >= 0 && msecs / DAY != mDay) {
            mDay = msecs / DAY;
            mOffset = offset(mDay * DAY);
            mSteady = offset(mDay * DAY + DAY - 1) == mOffset;
        }
        const qint64 local = msecs + mOffset;
        if (msecs < 0 || !mSteady || local < 0) {
            line += QDateTime::fromMSecsSinceEpoch(msecs).toString(QStringLiteral("yyyy-MM-dd hh:mm")).toUtf8();
            return;
        }
        int year = 0;
        int month = 0;
        int day = 0;
        QDate::fromJulianDay(local / DAY + JULIAN_DAY_1970).getDate(&year, &month, &day);
        if (year > 9999) {
            line += QDateTime::fromMSecsSinceEpoch(msecs).toString(QStringLiteral("yyyy-MM-dd hh:mm")).toUtf8();
            return;
        }
        const int minutes = int(local % DAY / 60000);
        const char text[16] = {char('0' + year / 1000),       char('0' + year / 100 % 10), char('0' + year / 10 % 10),
                               char('0' + year % 10),         '-',
                               char('0' + month / 10),        char('0' + month % 10),      '-',
                               char('0' + day / 10),          char('0' + day % 10),        ' ',
                               char('0' + minutes / 600),     char('0' + minutes / 60 % 10), ':',
                               char('0' + minutes % 60 / 10), char('0' + minutes % 10)};
        line.append(text, 16);
    }

private:
    static const qint64 JULIAN_DAY_1970 = 2440588;
    static qint64 offset(qint64 msecs) { return QDateTime::fromMSecsSinceEpoch(msecs).offsetFromUtc() * qint64(1000); }

    qint64 mDay = -1;
    qint64 mOffset = 0;
    bool mSteady = false;
};

void ReportDocumentExporter::appendValue(QByteArray& line, const QVariant& value, FieldTypeDef::FieldType type,
                                         int decimals, LocalTimeFormatter& times) const
{
    switch (type) {
    case FieldTypeDef::TypeText:
    case FieldTypeDef::TypeVarchar:
        if (value.userType() == QMetaType::QString)
            appendText(line, *static_cast<const QString*>(value.constData()));
        else
            appendText(line, value.isNull() ? QString() : value.toString());
        return;
    case FieldTypeDef::TypeBool:
        line += !value.isNull() && integerOf(value) != 0 ? "true" : "false";
        return;
    default:
        break;
    }
    if (value.isNull() || !value.isValid())
        return;
    switch (type) {
    case FieldTypeDef::TypeDateTime:
        line += '"';
        times.append(line, integerOf(value));
        line += '"';
        return;
    case FieldTypeDef::TypeDouble:
        appendAmount(line, value.userType() == QMetaType::Double ? *static_cast<const double*>(value.constData())
                                                                 : value.toDouble(),
                     decimals);
        return;
    case FieldTypeDef::TypeId:
    case FieldTypeDef::TypeInt:
    case FieldTypeDef::TypeTimestamp:
        appendInteger(line, integerOf(value));
        return;
    default:
        line += value.toString().toUtf8();
    }
}

void ReportDocumentExporter::appendAmount(QByteArray& line, double number, int decimals) const
{
    if (decimals >= 0) {
        static const double SCALES[] = {1, 10, 100, 1000};
        const double scale = decimals < 4 ? SCALES[decimals] : std::pow(10.0, decimals);
        // Rounded on its decimal value, as the lists show it (1.005 gives 1.01, where the double
        // 1.00499.. would give 1.00); the product is then a whole number, which std::round
        // takes exactly.
        const double scaled = std::round(CurrencyUtils::roundAmount(number, decimals) * scale);
        if (decimals < 4 && appendScaled(line, scaled, decimals, mDecimalSeparator))
            return;
        number = scaled / scale;
    }
    appendDecimal(line, number, mDecimalSeparator);
}

void ReportDocumentExporter::appendCell(QByteArray& line, const SqlRowReader& row, int column,
                                        FieldTypeDef::FieldType type, int decimals, LocalTimeFormatter& times) const
{
    // What SQLite holds as the field's type wants it is written from its bytes; anything else
    // (a NULL text, a text in a number's column) as Qt's driver would have read it.
    const SqlRowReader::Kind kind = row.kind(column);
    switch (type) {
    case FieldTypeDef::TypeText:
    case FieldTypeDef::TypeVarchar:
        if (kind == SqlRowReader::Text) {
            int size = 0;
            const char* text = row.utf8(column, &size);
            // Other than ASCII, the text goes through UTF-16 as SQLite and Qt turn it.
            if (isAscii(text, size)) {
                appendText(line, text, size);
                return;
            }
        }
        break;
    case FieldTypeDef::TypeBool:
        if (kind == SqlRowReader::Integer) {
            line += row.integer(column) != 0 ? "true" : "false";
            return;
        }
        break;
    case FieldTypeDef::TypeDateTime:
        if (kind == SqlRowReader::Integer) {
            line += '"';
            times.append(line, row.integer(column));
            line += '"';
            return;
        }
        break;
    case FieldTypeDef::TypeDouble:
        if (kind == SqlRowReader::Real || kind == SqlRowReader::Integer) {
            appendAmount(line, row.real(column), decimals);
            return;
        }
        break;
    case FieldTypeDef::TypeId:
    case FieldTypeDef::TypeInt:
    case FieldTypeDef::TypeTimestamp:
        if (kind == SqlRowReader::Integer) {
            appendInteger(line, row.integer(column));
            return;
        }
        break;
    default:
        break;
    }
    if (kind == SqlRowReader::Null && type != FieldTypeDef::TypeText && type != FieldTypeDef::TypeVarchar
        && type != FieldTypeDef::TypeBool)
        return;
    appendValue(line, row.value(column), type, decimals, times);
}

QString ReportDocumentExporter::formatValue(const QVariant& value, FieldTypeDef::FieldType type, int decimals) const
{
    QByteArray text;
    LocalTimeFormatter times;
    appendValue(text, value, type, decimals, times);
    return QString::fromUtf8(text);
}

bool ReportDocumentExporter::write()
{
    mError.clear();
    mCause = ErrorableCode();
    if (!mMainTable || !mDatabase || !mDevice)
        return fail(QStringLiteral("write: no project database or file"));

    // The file is UTF-8 without a byte order mark: the lines are written in it as they are made.
    LocalTimeFormatter times;
    QByteArray line;
    // Each cell is followed by the separator but the last (a spreadsheet reads one after the last
    // as an empty column).
    const auto endLine = [this](QByteArray& text) {
        if (!mItems.isEmpty())
            text.chop(mSeparator.size());
        text += '\n';
    };
    for (const ItemFieldExport& item : qAsConst(mItems)) {
        if (item.mField) {
            appendText(line, fieldTitle(mMainTable, item.name()));
            line += mSeparator;
            continue;
        }
        for (const Field* field : item.mAddressFields) {
            appendText(line, addressFieldTitle(item.mName, field->name()));
            line += mSeparator;
        }
    }
    endLine(line);

    // One prepared request per address column group.
    std::vector<std::unique_ptr<QSqlQuery>> addressQueries;
    for (const ItemFieldExport& item : qAsConst(mItems)) {
        addressQueries.emplace_back();
        if (item.mAddressFields.isEmpty())
            continue;
        const auto* addresses = static_cast<const NetSqlTable*>(item.mAddressFields.first()->table());
        QStringList columns;
        for (const Field* field : item.mAddressFields)
            columns << field->sqlNameWithTable();
        auto query = std::make_unique<QSqlQuery>();
        SqliteQueryMultiThread::initQuery(*query, mDatabase);
        query->setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(" , ")) + QStringLiteral(" FROM ")
            + addresses->sqlName() + QStringLiteral(" WHERE ")
            + addresses->foreignKeyOnTable(mMainTable->name())->sqlNameWithTable() + QStringLiteral(" = ? AND ")
            + addresses->getField(TablePostalAddress::F_TYPE_ADDRESS)->sqlNameWithTable() + QStringLiteral(" = ? ORDER BY ")
            + addresses->syncId()->sqlNameWithTable() + QStringLiteral(" DESC LIMIT 1");
        if (!query->prepare(sql))
            return failQuery(QStringLiteral("writeLine"), *query);
        addressQueries.back() = std::move(query);
    }

    // The rows are read through SQLite's handle: their cells are written from its bytes.
    QSqlQuery query;
    SqliteQueryMultiThread::initQuery(query, mDatabase);
    query.setForwardOnly(true);
    if (!query.prepare(mainSql(false)))
        return failQuery(QStringLiteral("write"), query);
    SqlRowReader rows(&query);
    if (!rows.exec({startBound(), endBound()}))
        return fail(QStringLiteral("write: ") + rows.errorMessage());
    // The columns' types, and the currency's column after the fields' ones.
    std::vector<FieldTypeDef::FieldType> types;
    for (const ItemFieldExport& item : qAsConst(mItems))
        types.push_back(item.mField ? item.mField->type() : FieldTypeDef::TypeUndefined);
    const int currencyColumn = mMainTable->getField(TableOrder::F_CURRENCY) ? rows.columnCount() - 1 : -1;
    QByteArray currency;
    int decimals = -1;
    bool currencyRead = false;
    // A one-character separator is appended as a character.
    const bool singleSeparator = mSeparator.size() == 1;
    const char separator = singleSeparator ? mSeparator.at(0) : '\0';
    const auto appendSeparator = [&](QByteArray& text) {
        if (singleSeparator)
            text += separator;
        else
            text += mSeparator;
    };
    // A file is flushed at each chunk, so that a full disk fails the write itself.
    auto* file = qobject_cast<QFileDevice*>(mDevice);
    const auto flush = [this, file](QByteArray& text) {
        const bool written = mDevice->write(text) == text.size() && (!file || file->flush());
        text.resize(0);
        return written;
    };
    mCount = 0;
    // The cells of the codes written in words, by column and code.
    QHash<QPair<int, QString>, QByteArray> wordCells;
    // The lines go to the file by chunks, the chunk's buffer kept from one to the next.
    static const int CHUNK = 32768;
    line.reserve(CHUNK + 4096);
    while (rows.next()) {
        int column = 1;
        if (currencyColumn >= 0) {
            // Orders mostly share one currency: its decimals are looked up when it changes.
            int size = 0;
            const bool text = rows.kind(currencyColumn) == SqlRowReader::Text;
            const char* code = text ? rows.utf8(currencyColumn, &size) : nullptr;
            if (!currencyRead || !text || currency.size() != size || memcmp(currency.constData(), code, size_t(size)) != 0) {
                // Copied before value(), which reads the text again as UTF-16 over these bytes. A
                // code that is not a text is looked up again at every row.
                currency = text ? QByteArray(code, size) : QByteArray();
                currencyRead = text;
                decimals = CurrencyUtils::currencyDecimals(rows.value(currencyColumn).toString());
            }
        }
        for (int i = 0; i < mItems.size(); ++i) {
            const ItemFieldExport& item = mItems.at(i);
            if (item.mWords) {
                // A few codes over many rows: each one's cell made once.
                const QVariant code = rows.value(column++);
                const QPair<int, QString> key(i, code.isNull() ? QString() : code.toString());
                auto cell = wordCells.constFind(key);
                if (cell == wordCells.constEnd()) {
                    QByteArray text;
                    appendText(text, code.isNull() ? QString() : item.mWords(code));
                    cell = wordCells.insert(key, text);
                }
                line += cell.value();
                appendSeparator(line);
                continue;
            }
            if (item.mField) {
                appendCell(line, rows, column++, types[size_t(i)], decimals, times);
                appendSeparator(line);
                continue;
            }
            SqlRowReader address(addressQueries.at(size_t(i)).get());
            if (!address.exec({rows.value(0), item.mAddressType}))
                return fail(QStringLiteral("writeLine: ") + address.errorMessage());
            const bool found = address.next();
            if (address.failed())
                return fail(QStringLiteral("writeLine: ") + address.errorMessage());
            for (int f = 0; f < item.mAddressFields.size(); ++f) {
                if (found)
                    appendCell(line, address, f, FieldTypeDef::TypeText, decimals, times);
                else
                    appendText(line, "", 0);
                appendSeparator(line);
            }
        }
        endLine(line);
        ++mCount;
        if (line.size() >= CHUNK && !flush(line))
            return fail(QStringLiteral("write: ") + mDevice->errorString());
    }
    if (rows.failed())
        return fail(QStringLiteral("write: ") + rows.errorMessage());
    if (!flush(line))
        return fail(QStringLiteral("write: ") + mDevice->errorString());
    return true;
}
