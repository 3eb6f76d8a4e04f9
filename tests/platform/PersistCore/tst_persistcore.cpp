// Serializable member forms, round trips, files, and SmartList ownership.
#include "LogUtils.h"
#include "Serializable.h"
#include "SmartList.h"
#include "TestMain.h"
#include "UnprivilegedFiles.h"

#include <QtTest>
#include <QDomDocument>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>

namespace {

// Checks how records turn into XML text and files and back, and how SmartList owns, moves and
// copies its items. The small record types name their members in sync(), which serves writing as
// well as reading, and stand for different cases of class lookup and copying. AllTypes gathers a
// Zone and a list of Shapes with the plain member types; the tests change it, send it through
// toString() and fromString() or write() and read(), and compare the result with sameAs().
// Shape::alive is shared by both test classes and has to be back at zero after each test.
class Zone : public Serializable
{
public:
    QStringList codes;
    int type = -1;

    void sync() override
    {
        SContext::syncMember(context(), "codes", codes);
        SContext::syncMember(context(), "type", type);
    }
    // QList<Zone> needs this operator for the comparison of zones in AllTypes::sameAs().
    bool operator==(const Zone& other) const { return codes == other.codes && type == other.type; }
};

// Items of a SmartList; counts live instances so that every test can check for leaks.
class Shape : public Serializable
{
public:
    // Derived shapes are counted through the base constructors and destructor, so they must not
    // touch the counter themselves.
    static int alive;
    QString label;

    Shape() : Serializable(true) { ++alive; }
    // Written out because an implicit copy constructor would not count the new object while the
    // destructor still would, and the total would end below zero.
    Shape(const Shape& other) : Serializable(other), label(other.label) { ++alive; }
    ~Shape() override { --alive; }
    void sync() override { SContext::syncMember<QString>(context(), "label", label); }
    // Overrides call this version first: it compares the class names, so that they read members of
    // their own class only when both objects are of that class.
    virtual bool sameAs(const Shape& other) const
    {
        return classNameForInstMap() == other.classNameForInstMap() && label == other.label;
    }
};
int Shape::alive = 0;

// Relies on the base copy().
class Circle : public Shape
{
public:
    double radius = 1.0;

    QString className() const override { return QStringLiteral("Circle"); }
    void sync() override
    {
        Shape::sync();
        SContext::syncMember(context(), "radius", radius);
    }
    bool sameAs(const Shape& other) const override
    {
        // The base check stands on the left of && so that the cast is reached only when the class
        // names match.
        return Shape::sameAs(other) && radius == static_cast<const Circle&>(other).radius;
    }
    // The factory gives a new object that belongs to the caller; classRegistry() shows this by
    // putting one in a unique_ptr.
    static Serializable* newInstance() { return new Circle(); }
    static bool mClassCanBeDynamicalyLoaded;
};
PERSIST_REGISTER_CLASS(Circle, "Circle");

// Copies its members itself; holds a nested record and a list of its own.
class Square : public Shape
{
public:
    int side = 2;
    Zone zone;
    SmartList<Circle> holes;

    QString className() const override { return QStringLiteral("Square"); }
    void sync() override
    {
        Shape::sync();
        SContext::syncMember(context(), "side", side);
        SContext::syncMember(context(), "zone", zone);
        SContext::syncMember(context(), "holes", holes);
    }
    // Copies member by member instead of through the stored form. A member added to this class has
    // to be added here as well as in sync() and sameAs(), or copies lose it without notice.
    void copy(const Serializable* other) override
    {
        const auto* square = dynamic_cast<const Square*>(other);
        // The cast gives null for a null pointer and for an object of another class, so both leave
        // this object as it was, as does copying onto itself.
        if (!square || square == this)
            return;
        // Assigns the Serializable part only, so label, which belongs to Shape, has to be copied
        // by hand too.
        Serializable::operator=(*square);
        label = square->label;
        side = square->side;
        zone = square->zone;
        holes = square->holes;
        clearSmartListParent();
    }
    bool sameAs(const Shape& other) const override
    {
        const auto& square = static_cast<const Square&>(other);
        // Unequal hole counts end the comparison here, which keeps the index valid for both lists
        // in the loop below. Holes are matched by position, so the same holes in another order
        // count as different.
        if (!Shape::sameAs(other) || side != square.side || !(zone == square.zone) || holes.count() != square.holes.count())
            return false;
        for (int i = 0; i < holes.count(); ++i)
            if (!holes.at(i)->sameAs(*square.holes.at(i)))
                return false;
        return true;
    }
    static Serializable* newInstance() { return new Square(); }
    static bool mClassCanBeDynamicalyLoaded;
};
PERSIST_REGISTER_CLASS(Square, "Square");

// Registered, but refuses to stand in a list.
class Fixed : public Shape
{
public:
    QString className() const override { return QStringLiteral("Fixed"); }
    // Having a factory is not enough to be stored in a list: with false here the item is dropped
    // on reading and skipped on writing, with a log line each time.
    bool isPolyUse() const override { return false; }
    static Serializable* newInstance() { return new Fixed(); }
    static bool mClassCanBeDynamicalyLoaded;
};
PERSIST_REGISTER_CLASS(Fixed, "Fixed");

// Registered and poly-use, but not a Shape.
class Plain : public Serializable
{
public:
    Plain() : Serializable(true) { }
    QString className() const override { return QStringLiteral("Plain"); }
    static Serializable* newInstance() { return new Plain(); }
    static bool mClassCanBeDynamicalyLoaded;
};
PERSIST_REGISTER_CLASS(Plain, "Plain");

// Never registered.
class Stray : public Shape
{
public:
    // Reports a name that no factory is registered for, so a list copy cannot create such an item
    // and leaves it out.
    QString className() const override { return QStringLiteral("Stray"); }
};

// The gap between 0 and 3 keeps value and position apart: KIND_THIRD is the second enumerator but
// must come back as 3.
enum Kind { KIND_NONE = 0, KIND_THIRD = 3 };

// Every supported member type, each with a non-empty default.
class AllTypes : public Serializable
{
public:
    // The defaults let a test tell a member that was kept from one that was emptied: number stays
    // 7 when its element is missing but becomes 0 when val is empty.
    QString text = QStringLiteral("default");
    bool flag = true;
    int number = 7;
    qint64 big = 1;
    double real = 2.5;
    QByteArray bytes = "b";
    QDate date { 2000, 1, 1 };
    QDateTime stamp { QDate(2000, 1, 1), QTime(1, 2, 3) };
    QColor color = Qt::red;
    QStringList strings { QStringLiteral("s") };
    QList<int> ints { 1 };
    QList<double> reals { 1.5 };
    QList<qint64> ids { 9 };
    Kind kind = KIND_THIRD;
    Zone zone;
    QList<Zone> zones;
    SmartList<Shape> shapes;

    QString className() const override { return QStringLiteral("AllTypes"); }
    void sync() override
    {
        SContext& c = context();
        SContext::syncMember<QString>(c, "text", text);
        SContext::syncMember<bool>(c, "flag", flag);
        SContext::syncMember(c, "number", number);
        SContext::syncMember(c, "big", big);
        SContext::syncMember(c, "real", real);
        SContext::syncMember(c, "bytes", bytes);
        SContext::syncMember<QDate>(c, "date", date);
        SContext::syncMember(c, "stamp", stamp);
        SContext::syncMember<QColor>(c, "color", color);
        SContext::syncMember(c, "strings", strings);
        SContext::syncMember(c, "ints", ints);
        SContext::syncMember(c, "reals", reals);
        SContext::syncMember(c, "ids", ids);
        SContext::syncMember(c, "kind", kind);
        SContext::syncMember(c, "zone", zone);
        SContext::syncMember(c, "zones", zones);
        SContext::syncMember(c, "shapes", shapes);
    }
    // Compares the members directly, without the stored form, so it also notices a member that
    // sync() forgets. QDateTime compares instants, so equal moments match even if one is in UTC
    // and the other in local time.
    bool sameAs(const AllTypes& o) const
    {
        if (text != o.text || flag != o.flag || number != o.number || big != o.big || real != o.real
            || bytes != o.bytes || date != o.date || stamp != o.stamp || color != o.color
            || strings != o.strings || ints != o.ints || reals != o.reals || ids != o.ids || kind != o.kind
            || !(zone == o.zone) || zones != o.zones || shapes.count() != o.shapes.count())
            return false;
        for (int i = 0; i < shapes.count(); ++i)
            if (!shapes.at(i)->sameAs(*o.shapes.at(i)))
                return false;
        return true;
    }
    // Values different from every default, lists of several entries included.
    void fill()
    {
        text = QStringLiteral("filled");
        number = 11;
        strings = QStringList { QStringLiteral("a"), QStringLiteral("b") };
        zone.type = 2;
        zone.codes = QStringList { QStringLiteral("fr") };
        // The list stores a copy, so zone has to be complete before this line; later changes to
        // zone do not reach the entry.
        zones.append(zone);
        auto* circle = new Circle();
        circle->radius = 4.5;
        // From here on the list owns the circle and deletes it, so there is no delete in the tests
        // that call fill().
        shapes.append(circle);
        auto* square = new Square();
        square->side = 9;
        square->holes.append(new Circle());
        shapes.append(square);
    }
};

Zone makeZone(int type, const QStringList& codes)
{
    Zone zone;
    zone.type = type;
    zone.codes = codes;
    return zone;
}

// Looks for a part of a line, so callers need not know what the log puts before the message.
bool logHas(const QString& text)
{
    for (const QString& line : LogUtils::recentLines())
        if (line.contains(text))
            return true;
    return false;
}

QByteArray fileContent(const QString& path)
{
    // The marker for a file that cannot be opened differs from an empty result, so a comparison
    // with earlier content fails if the file has vanished.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

using Setter = std::function<void(AllTypes&)>;

} // namespace

// Lets QTest carry the function as a column value. It has to stand outside the unnamed namespace
// because the macro specialises a Qt template at global scope.
Q_DECLARE_METATYPE(Setter)

class TestSerializable : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests of this class. The log goes to the temporary folder, and the echo
    // is off because many tests provoke log messages on purpose.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        LogUtils::setLogFile(mDir.filePath(QStringLiteral("test.log")));
        LogUtils::setEchoToStderr(false);
    }
    // QTest calls this after each data row, when the locals of the test are gone. A positive count
    // means a leaked shape, a negative one a shape destroyed more often than it was counted.
    void cleanup() { QCOMPARE(Shape::alive, 0); }

    void memberRules_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("strings");
        QTest::addColumn<QColor>("color");

        const QStringList preset { QStringLiteral("s") };
        QTest::newRow("missing elements keep values") << "" << "default" << true << 7 << preset << QColor(Qt::red);
        // Only the val attribute counts: flag ignores the attribute named other, and number
        // ignores the element text 5 and stays 7.
        QTest::newRow("missing val keeps values")
            << "<text/><flag other='0'/><number>5</number><strings/><color/>" << "default" << true << 7 << preset
            << QColor(Qt::red);
        // An empty val is a value of its own, unlike a missing one: it gives an empty text, false,
        // 0, an empty list and an invalid colour.
        QTest::newRow("empty val empties")
            << "<text val=''/><flag val=''/><number val=''/><strings val=''/><color val=''/>" << "" << false << 0
            << QStringList() << QColor();
        // The list is decoded in two steps: XML turns a&amp;sepb into a&sepb, then the list reader
        // turns &sep into a comma, giving "a,b". The comma before the bracket leaves a third,
        // empty entry. In the colour the first pair is alpha, so 80 gives 128, and the last pair
        // ff gives blue 255.
        QTest::newRow("values") << "<text val='Zoé &amp; &lt;co&gt;'/><flag val='TRUE'/><number val='-42'/>"
                                   "<strings val='[FR,a&amp;sepb,]'/><color val='#800000ff'/>"
                                << "Zoé & <co>" << true << -42
                                << QStringList { QStringLiteral("FR"), QStringLiteral("a,b"), QString() }
                                << QColor(0, 0, 255, 128);
        QTest::newRow("first element wins") << "<text val='one'/><text val='two'/><flag val='1'/>" << "one" << true << 7
                                            << preset << QColor(Qt::red);
        // Text that does not convert replaces the old value instead of keeping it: 12abc gives 0,
        // neither 12 nor the default 7. The brackets alone mean no entries, not one empty entry.
        QTest::newRow("unconvertible texts")
            << "<flag val='yes'/><number val='12abc'/><strings val='[]'/><color val='nocolour'/>" << "default" << false
            << 0 << QStringList() << QColor();
    }
    void memberRules()
    {
        QFETCH(QString, members);
        AllTypes record;
        QVERIFY2(record.fromString("<Serializable>" + members + "</Serializable>"), qPrintable(record.errorString()));
        // QTEST compares the member with the column of that name in the current row.
        QTEST(record.text, "text");
        QTEST(record.flag, "flag");
        QTEST(record.number, "number");
        QTEST(record.strings, "strings");
        QTEST(record.color, "color");
        QCOMPARE(record.date, QDate(2000, 1, 1));   // untouched members keep their values
        QCOMPARE(record.zone.type, -1);
    }

    void listRules_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<QString>("dropped");

        // The radius 3 differs from the default 1.0, which proves that the item's own members were
        // read and not just its class.
        const QString circle = QStringLiteral("<ITEM class='Circle'><radius val='3'/></ITEM>");
        // Lists stored as child elements are emptied when their element is missing. The string
        // list is stored in a single val and keeps its entries instead, as memberRules() shows.
        QTest::newRow("missing lists are emptied") << "" << "";
        QTest::newRow("unregistered class") << "<shapes><ITEM class='Nope'/>" + circle + "</shapes>" << "Nope";
        QTest::newRow("not poly-use") << "<shapes><ITEM class='Fixed'/>" + circle + "</shapes>" << "Fixed";
        // Here the refused item comes last, in the two rows above it comes first; in both orders
        // the circle has to survive.
        QTest::newRow("not the list's type") << "<shapes>" + circle + "<ITEM class='Plain'/></shapes>" << "Plain";
        // The class attribute picks the type to create, and the tag name of an item plays no part.
        QTest::newRow("any tag") << "<shapes><OTHER class='Circle'><radius val='3'/></OTHER></shapes>" << "";
    }
    void listRules()
    {
        QFETCH(QString, members);
        QFETCH(QString, dropped);
        AllTypes record;
        // Starting from two shapes and a zone shows that reading replaces the old entries and does
        // not add to them.
        record.fill();
        // The root is called r here and Serializable elsewhere, so its name does not matter for
        // reading.
        QVERIFY(record.fromString("<r>" + members + "</r>"));
        QVERIFY(record.ints.isEmpty() && record.reals.isEmpty() && record.ids.isEmpty() && record.zones.isEmpty());
        QCOMPARE(record.shapes.count(), members.isEmpty() ? 0 : 1);
        if (!record.shapes.isEmpty()) {
            auto* circle = dynamic_cast<Circle*>(record.shapes.at(0));
            QVERIFY(circle);
            QCOMPARE(circle->radius, 3.0);
            QCOMPARE(circle->smartListParent(), &record.shapes);
        }
        // The log wording is the same for an unknown class, a class that refuses lists and one of
        // the wrong type.
        if (!dropped.isEmpty())
            QVERIFY(logHas(QStringLiteral(" %1 is not POLY_USE").arg(dropped)));
    }

    void writtenForm()
    {
        AllTypes record;
        record.fill();
        // The list accepts and owns the item like any other; it is filtered out only when the list
        // is written.
        record.shapes.append(new Fixed());   // skipped on writing
        QDomDocument document;
        QVERIFY(document.setContent(record.toString()));
        const QDomElement root = document.documentElement();

        const QDomElement text = root.firstChildElement("text");
        QCOMPARE(text.attributes().count(), 1);
        QCOMPARE(text.attribute("val"), QStringLiteral("filled"));
        QVERIFY(!text.hasChildNodes());
        QCOMPARE(root.firstChildElement("strings").attribute("val"), QStringLiteral("[a,b]"));
        QCOMPARE(root.firstChildElement("zone").firstChildElement("type").attribute("val"), QStringLiteral("2"));

        const QDomElement ids = root.firstChildElement("ids");
        // The element type is spelled as the compiler names it, so qint64 shows up as long long.
        // Reading does not depend on this attribute: the lists in listRules() have none.
        QCOMPARE(ids.attribute("type"), QStringLiteral("List[long long]"));
        QCOMPARE(ids.firstChildElement("ITEM").attribute("val"), QStringLiteral("9"));
        QCOMPARE(root.firstChildElement("zones").attribute("type"), QStringLiteral("List[(anonymous namespace)::Zone]"));

        const QDomElement shapes = root.firstChildElement("shapes");
        QVERIFY(shapes.attribute("type").startsWith("SmartList[") && shapes.attribute("type").endsWith("*]"));
        // elementsByTagName() searches all levels, so the hole inside the square counts too; a
        // written Fixed would make it four.
        QCOMPARE(shapes.elementsByTagName("ITEM").count(), 3);   // two shapes and the square's hole
        QCOMPARE(shapes.firstChildElement("ITEM").attribute("class"), QStringLiteral("Circle"));
        QCOMPARE(shapes.firstChildElement("ITEM").firstChildElement("radius").attribute("val"), QStringLiteral("4.5"));
        QVERIFY(logHas(" Fixed is not POLY_USE"));
    }

    // Each row holds a function that changes a default record, so a row names only the member it
    // is about.
    void roundTrip_data()
    {
        QTest::addColumn<Setter>("change");

        // The parameter type turns each lambda into a Setter first, since the column accepts
        // exactly that type.
        auto row = [](const char* name, Setter change) { QTest::newRow(name) << change; };
        row("defaults", [](AllTypes&) { });
        // XML parsers turn a raw line break or tab in an attribute into a space, so these come
        // back only if they were written as character references.
        row("string specials", [](AllTypes& r) { r.text = QStringLiteral(" <a href=\"x\">'&'</a>\n\tZoé \u20ac "); });
        row("empty string", [](AllTypes& r) { r.text.clear(); });
        row("bool false", [](AllTypes& r) { r.flag = false; });
        row("int limits", [](AllTypes& r) { r.number = std::numeric_limits<int>::min(); r.ints = { INT_MAX, 0, -1 }; });
        // The largest qint64 has more digits than a double can hold, so a detour through double
        // would change it.
        row("qint64 limits", [](AllTypes& r) { r.big = std::numeric_limits<qint64>::max(); r.ids = { LLONG_MIN, 12, 7 }; });
        // 0.1 and 1.0 / 3.0 come back equal only with up to 17 significant digits; 5e-324 is the
        // smallest positive double.
        row("doubles", [](AllTypes& r) { r.real = 0.1; r.reals = { -1e300, 5e-324, 1.0 / 3.0, 0.0 }; });
        row("empty lists", [](AllTypes& r) { r.ints.clear(); r.reals.clear(); r.ids.clear(); r.strings.clear(); });
        // Covers a comma inside an entry, an empty entry between others, and brackets like those
        // that enclose the whole list.
        row("string list with separators", [](AllTypes& r) { r.strings = QStringList { "a,b", "", "c", "[x]" }; });
        // Runs through each byte value from 0 to 255, many of which XML text cannot hold directly.
        // The default byte is cleared first.
        row("binary bytes", [](AllTypes& r) {
            r.bytes.clear();
            for (int i = 0; i < 256; ++i)
                r.bytes.append(char(i));
        });
        row("empty bytes", [](AllTypes& r) { r.bytes.clear(); });
        row("date", [](AllTypes& r) { r.date = QDate(2024, 2, 29); });
        row("invalid date", [](AllTypes& r) { r.date = QDate(); });
        row("local date-time", [](AllTypes& r) { r.stamp = QDateTime(QDate(2023, 12, 31), QTime(23, 59, 0)); });
        row("UTC date-time keeps its instant", [](AllTypes& r) { r.stamp = QDateTime(QDate(2021, 6, 1), QTime(8, 0), Qt::UTC); });
        row("invalid date-time", [](AllTypes& r) { r.stamp = QDateTime(); });
        row("translucent colour", [](AllTypes& r) { r.color = QColor(10, 20, 30, 40); });
        row("invalid colour", [](AllTypes& r) { r.color = QColor(); });
        row("enum", [](AllTypes& r) { r.kind = KIND_NONE; });
        row("nested record", [](AllTypes& r) { r.zone = makeZone(3, { "eu", "a,b" }); });
        row("list of records", [](AllTypes& r) { r.zones = { makeZone(1, {}), makeZone(2, { "fr", "be" }) }; });
        row("smart list of two classes", [](AllTypes& r) { r.fill(); });
    }
    void roundTrip()
    {
        QFETCH(Setter, change);
        AllTypes original;
        change(original);

        AllTypes fromText;
        QVERIFY2(fromText.fromString(original.toString()), qPrintable(fromText.errorString()));
        // sameAs() looks at the members themselves and would notice one lost on the way, while
        // equals() is the library's own comparison and is tested along with it.
        QVERIFY(fromText.sameAs(original));
        QVERIFY(fromText.equals(&original));

        const QString path = mDir.filePath(QStringLiteral("round_trip.xml"));
        QVERIFY2(original.write(path), qPrintable(original.errorString()));
        AllTypes fromFile;
        QVERIFY2(fromFile.read(path), qPrintable(fromFile.errorString()));
        QVERIFY(fromFile.sameAs(original));
        QCOMPARE(fromFile.filePath(), path);
    }

    void equalsComparesClassAndMembers()
    {
        AllTypes first;
        AllTypes second;
        QVERIFY(first.equals(&second));
        second.number = 8;
        QVERIFY(!first.equals(&second));
        QVERIFY(!first.equals(nullptr));

        Circle circle;
        Square square;
        // Calling through the base type shows that the class of the object decides, not the type
        // of the pointer.
        Shape* plainCircle = &circle;
        QVERIFY(!plainCircle->equals(&square));   // same label, other class
    }

    void saveGoesBackToTheFileLastUsed()
    {
        const QString path = mDir.filePath(QStringLiteral("settings.xml"));
        AllTypes written;
        written.fill();
        QVERIFY(written.write(path));

        AllTypes record;
        QVERIFY(record.read(path));
        record.number = 99;
        QVERIFY2(record.save(), qPrintable(record.errorString()));
        AllTypes check;
        QVERIFY(check.read(path));
        QVERIFY(check.sameAs(record));

        // This record has never been read or written, so save() has no path to go to and must
        // report an error through both channels.
        AllTypes unsaved;
        QString error;
        QVERIFY(!unsaved.save(QString(), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(unsaved.errorString(), error);

        // A file that does not exist yet is remembered: first run of a settings file.
        const QString fresh = mDir.filePath(QStringLiteral("fresh.xml"));
        AllTypes firstRun;
        // The read fails and leaves the defaults in place, yet the path is kept, so the save()
        // below can create the file.
        QVERIFY(!firstRun.read(fresh));
        QVERIFY(firstRun.sameAs(AllTypes()));
        QVERIFY(firstRun.save());
        QVERIFY(check.read(fresh));
    }

    void failedWriteKeepsTheFile_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("text XML cannot hold") << "control character";
        QTest::newRow("disk full mid-write") << "file size limit";
        QTest::newRow("read-only folder") << "read-only folder";
    }
    void failedWriteKeepsTheFile()
    {
        QFETCH(QString, failure);
        // A folder of its own for each row, because the last check expects to find kept.xml and
        // nothing else in it.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kept.xml"));
        AllTypes before;
        QVERIFY(before.write(path));
        const QByteArray content = fileContent(path);

        AllTypes record;
        record.fill();
        // 200000 characters are far beyond the limit of 4096 bytes set below, so that write breaks
        // off midway and not at the start.
        record.text = QString(200000, QLatin1Char('x'));
        rlimit savedLimit {};
        // Read before the branches because the limit is put back in every row, changed or not.
        getrlimit(RLIMIT_FSIZE, &savedLimit);
        if (failure == "control character") {
            // Character 7 is not allowed in XML 1.0, not even as a reference, so the text cannot
            // be stored.
            record.text = QStringLiteral("bell\x07");
        } else if (failure == "file size limit") {
            // Passing the size limit raises this signal, which ends the process by default; when
            // it is ignored, the write call returns an error instead.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit = savedLimit;
            // Lowers only the soft limit, since the hard one must stay high for the old value to
            // be restored without privileges.
            limit.rlim_cur = 4096;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        } else {
            QVERIFY(UnprivilegedFiles::handOver(dir.path()));
            // Without the write bit on the folder no entry can be created or replaced in it.
            QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }

        // Root is not bound by permission bits, so the read-only row has to write as another user.
        // The optional keeps the guard out of the other rows and lets it end before the cleanup
        // steps.
        std::optional<UnprivilegedFiles> asUser;
        if (failure == "read-only folder") {
            asUser.emplace();
            QVERIFY(asUser->isActive());
            // Proves that the folder really refuses new files; otherwise the row would not test
            // what its name says.
            QVERIFY2(!QFile(dir.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly),
                     "the folder stays writable");
        }
        QString error;
        // The result is stored and checked later because a failing QVERIFY returns at once, which
        // would skip the restoring of user, size limit and permissions below.
        const bool written = record.write(path, &error);
        asUser.reset();
        setrlimit(RLIMIT_FSIZE, &savedLimit);
        // The write permission has to return before dir goes out of scope, or the temporary folder
        // could not be removed.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileContent(path), content);
        // Hidden files are listed too, so that a leftover temporary file with a leading dot would
        // be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("kept.xml") });
    }

    void malformedTextLeavesRecordUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        AllTypes full;
        full.fill();
        const QString valid = full.toString();
        QTest::newRow("truncated") << valid.left(valid.size() / 2);
        // Every member is complete and only the closing root tag is missing, so a reader that
        // applied members as it went would already have changed the record.
        QTest::newRow("cut before the root closes") << valid.left(valid.lastIndexOf("</"));
        QTest::newRow("empty") << "";
        QTest::newRow("not XML") << "plain words";
        QTest::newRow("mismatched tags") << "<Serializable><text val='x'></Serializable>";
        QTest::newRow("second root") << valid + "<junk/>";
        QTest::newRow("unclosed attribute") << "<Serializable><text val='x/></Serializable>";
        // The DOM parse would overflow the stack on these.
        QTest::newRow("nested 50000 levels") << "<Serializable>" + QString("<a>").repeated(50000)
                                                    + QString("</a>").repeated(50000) + "</Serializable>";
        // 256 nested elements plus the root make 257 levels, one more than
        // deepTextWithinBoundReads() accepts.
        QTest::newRow("nested 257 levels") << "<Serializable>" + QString("<a>").repeated(256)
                                                  + QString("</a>").repeated(256) + "</Serializable>";
        // The value alone is 32 * 1024 * 1024 = 33554432 characters, so the markup around it takes
        // the text over the bound.
        QTest::newRow("over 32 MiB") << "<Serializable><text val='" + QString(32 * 1024 * 1024, 'x')
                                             + "'/></Serializable>";
    }

    // Up to the bound a deep text reads (unknown members are skipped).
    void deepTextWithinBoundReads()
    {
        // 255 nested elements plus the root make 256 levels, the deepest text that still has to be
        // read.
        const QString text = "<Serializable><number val='5'/>" + QString("<a>").repeated(255)
                             + QString("</a>").repeated(255) + "</Serializable>";
        AllTypes record;
        QVERIFY2(record.fromString(text), qPrintable(record.errorString()));
        QCOMPARE(record.number, 5);
    }
    void malformedTextLeavesRecordUnchanged()
    {
        QFETCH(QString, text);
        const QString goodPath = mDir.filePath(QStringLiteral("good.xml"));
        const QString badPath = mDir.filePath(QStringLiteral("bad.xml"));
        AllTypes record;
        record.fill();
        record.number = 3;
        // Besides creating the good file, this sets the path that the failed read further down
        // must not replace.
        QVERIFY(record.write(goodPath));
        QFile bad(badPath);
        // Comparing the byte count makes sure the whole text is on disk, so that a later failure
        // comes from the content and not from a short write.
        QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write(text.toUtf8()) == text.toUtf8().size());
        bad.close();

        const QString stored = record.toString();
        // Keeps the pointers and not the values: a failed read must leave the very same items in
        // place, not equal ones built anew.
        const QList<Shape*> items = record.shapes.toList();
        QString error;
        QVERIFY(!record.fromString(text, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!record.read(badPath, &error));
        QVERIFY(error.contains(badPath));
        QCOMPARE(record.errorString(), error);

        QCOMPARE(record.toString(), stored);
        QCOMPARE(record.shapes.toList(), items);
        QCOMPARE(record.filePath(), goodPath);   // save("") still targets the good file
    }

    void classRegistry()
    {
        QVERIFY(Circle::mClassCanBeDynamicalyLoaded);
        // Registering a name again succeeds only with the factory it already has; another factory,
        // an empty name or a null factory is refused.
        QVERIFY(Serializable::initClassId("Circle", &Circle::newInstance));    // same factory again
        QVERIFY(!Serializable::initClassId("Circle", &Square::newInstance));  // taken
        QVERIFY(!Serializable::initClassId(QString(), &Square::newInstance));
        QVERIFY(!Serializable::initClassId("Null", nullptr));
        // The caller owns what newInstance() returns; without the unique_ptr the circle would stay
        // alive and cleanup() would fail.
        std::unique_ptr<Serializable> made(SContext::newInstance("Circle"));
        QVERIFY(dynamic_cast<Circle*>(made.get()));
        QVERIFY(!Serializable::newInstance("Nope"));
        QCOMPARE(QString::fromLatin1(Zone().classNameLowLevel()), QStringLiteral("(anonymous namespace)::Zone"));
    }

private:
    // Shared by all tests of this class and removed with its files at the end. Tests therefore use
    // different file names, while the rows of one test overwrite their own file.
    QTemporaryDir mDir;
};

class TestSmartList : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QCOMPARE(Shape::alive, 0); }

    void ownershipAndParentLinks()
    {
        SmartList<Shape> list;
        auto* circle = new Circle();
        auto* square = new Square();
        list.append(circle);
        list.insert(0, square);
        // The extra parentheses keep the comma inside the braces from splitting the macro
        // argument.
        QCOMPARE(list.toList(), (QList<Shape*> { square, circle }));
        QCOMPARE(circle->smartListParent(), &list);

        delete circle;   // deleted from outside: the list lets it go
        QCOMPARE(list.count(), 1);

        SmartList<Shape> other;
        // The square leaves the first list as it enters the second, so two lists never both own it
        // and it is deleted only once.
        other.append(square);   // moves between lists
        QVERIFY(list.isEmpty());
        QCOMPARE(square->smartListParent(), &other);

        // takeAt() hands the item over without deleting it, and it belongs to the caller until the
        // append() below.
        Shape* taken = other.takeAt(0);
        QVERIFY(!taken->smartListParent());
        list.append(taken);
        list.append(new Circle());
        // Unlike takeAt(), this deletes the item: the circle at index 1 goes and only the square
        // remains, hence the count of 1.
        list.removeAt(1);
        QCOMPARE(Shape::alive, 1);
        list.clear();
        QCOMPARE(Shape::alive, 0);
    }

    void copyIsDeepAndByClassId()
    {
        AllTypes original;
        original.fill();
        // Appended last so that the items that do get copied keep their index, which the loop
        // below relies on when it compares the two lists by position.
        original.shapes.append(new Stray());   // no factory: left out of copies
        const int strays = 1;

        AllTypes copied(original);
        QCOMPARE(copied.shapes.count(), original.shapes.count() - strays);
        QVERIFY(logHas(" Stray is not POLY_USE"));
        for (int i = 0; i < copied.shapes.count(); ++i) {
            QVERIFY(copied.shapes.at(i) != original.shapes.at(i));
            QVERIFY(copied.shapes.at(i)->sameAs(*original.shapes.at(i)));
            QCOMPARE(copied.shapes.at(i)->smartListParent(), &copied.shapes);
        }
        // The cast relies on fill() appending the circle first and the square second.
        auto* square = static_cast<Square*>(copied.shapes.at(1));
        QCOMPARE(square->holes.count(), 1);
        QVERIFY(square->holes.at(0) != static_cast<Square*>(original.shapes.at(1))->holes.at(0));

        // The circle's label is empty by default, so a label shared by both lists would show up in
        // the original at once.
        copied.shapes.at(0)->label = QStringLiteral("changed");
        QVERIFY(original.shapes.at(0)->label.isEmpty());

        copied = copied;   // self-assignment keeps the items
        QCOMPARE(copied.shapes.count(), 2);

        // The source is copied and not original, because the stray item in original has no factory
        // and the counts would differ.
        AllTypes byCopy;   // base copy(): through the stored form
        byCopy.copy(&copied);
        QVERIFY(byCopy.sameAs(copied));
    }
};

// The moc include below is needed because classes with Q_OBJECT are defined in this source file
// and not in a header.
TM_TEST_MAIN(TestSerializable, TestSmartList)

#include "tst_persistcore.moc"
