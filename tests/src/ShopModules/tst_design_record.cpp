// The storefront design record and its presets: the record's colours, its stored form and the
// SHOP_DESIGN map the server reads; the seven presets, the fill-in rule and the preset match.
#include "TestRegistry.h"

#include "ColorUtils.h"
#include "CustomizationPreset.h"
#include "ShopDesignCustomization.h"

#include <QtTest>

// Checks the storefront design record through its defaults and colour list, the map made by
// toVariant, the stored text and the presets. The helpers below flatten a colour list into one
// string, so a single comparison covers keys, values, count and order, and a reordered list fails
// like a wrong colour. Table-driven tests fetch whole records by value, which needs the metatype
// declared here; a test may then change its record without touching the table. No test relies on
// what another leaves behind, so they can run alone.
Q_DECLARE_METATYPE(ShopDesignCustomization)

namespace {

using Cp = CustomizationPreset;

// Keeps list order and repeated keys, so the result shows more than which keys are present. A
// record without colours gives an empty string.
QString designKeys(const ShopDesignCustomization& design)
{
    QStringList keys;
    for (const ShopDesignCustomColor* item : design.colors)
        keys << item->key;
    return keys.join(QLatin1Char(','));
}

// QColor::name() gives #rrggbb and drops the alpha, so two colours that differ in transparency
// alone look equal here; storedFormRoundTrip checks the alpha apart for that reason. An invalid
// colour prints as #000000, which is why addNewColor compares QColor values instead.
QString designColors(const ShopDesignCustomization& design)
{
    QStringList colors;
    for (const ShopDesignCustomColor* item : design.colors)
        colors << item->key + QLatin1Char('=') + item->color.name();
    return colors.join(QLatin1Char(','));
}

// Lets the toVariant rows say which colour belongs under a key without spelling out its CSS text.
// The half-transparent placeholder colours are written out as literal rgba() strings instead.
QString css(const char* color)
{
    return ColorUtils::colorToCss(QColor(QLatin1String(color)));
}

// A record holding only these items, in order.
ShopDesignCustomization designOf(const QList<QPair<QString, QColor>>& items)
{
    ShopDesignCustomization design;
    // A new record already holds the twelve default colours; without this they would stand before
    // the given items, and no row could start from a missing key.
    design.colors.clear();
    // Appending straight to the list goes around addNewColor, which refuses a key already present.
    // That is how the duplicated key row of toVariant_data gets two items with one key.
    for (const auto& item : items)
        design.colors.append(new ShopDesignCustomColor(item.first, item.second));
    return design;
}

} // namespace

class TstDesignRecord : public QObject
{
    Q_OBJECT
private slots:
    void newRecordHoldsTheDefaults();
    void addNewColor_data();
    void addNewColor();
    void colorGivesItsOwnObject();
    void toVariant_data();
    void toVariant();
    void storedFormRoundTrip();
    void storedFormWithoutColorsOrWithDuplicates();
    void preset_data();
    void preset();
    void checkColors_data();
    void checkColors();
    void defaultPresetKeepsSettings();
    void matchPreset_data();
    void matchPreset();
};

void TstDesignRecord::newRecordHoldsTheDefaults()
{
    const ShopDesignCustomization design;
    // Ties the order of a new record to the order of the preset's key list; moving a key in just
    // one of them fails here.
    QCOMPARE(designKeys(design), Cp::standardKeys().join(QLatin1Char(',')));
    // Written out as a literal because preset, checkColors and defaultPresetKeepsSettings take
    // their expected defaults from a new record and would silently follow a changed default.
    QCOMPARE(designColors(design),
             QStringLiteral("CC_DOMINANT_COLOR=#f97320,CC_DOMINANT_COLOR_DARK=#db621d,CC_DOMINANT_COLOR_INVERSE=#ffffff,"
                            "CC_COLOR_BACKGROUND=#ffffff,CC_BG_LEVEL1=#ffffff,CC_BG_LEVEL2=#f6f6f6,CC_BG_LEVEL3=#ebebeb,"
                            "CC_BORDER_MAIN_BLOC=#adadad,CC_BORDER_SUB_BLOC=#d9d9d9,CC_COLOR_TEXT_CLAIR=#989898,"
                            "CC_COLOR_TEXT_MEDIUM=#65737e,CC_COLOR_TEXT_FONCEE=#5b5b61"));
    QVERIFY(design.displayTlmarketLogo && design.displayTlmarketName && design.displayFacetsBloc
            && design.displayFilteringBloc && design.cropImages);
    QCOMPARE(design.productsPerPages, 24);
    QCOMPARE(design.limitDisplayRemainingStock, 0);
    // Sorted by key, greatest first; the record keeps its own order.
    QList<QColor> sorted = design.listColors();
    QCOMPARE(sorted.size(), 12);
    QCOMPARE(sorted.first(), QColor(Qt::white));                 // CC_DOMINANT_COLOR_INVERSE
    QCOMPARE(sorted.at(1), QColor(QStringLiteral("#db621d")));   // CC_DOMINANT_COLOR_DARK
    // In descending order the three dominant keys take 0 to 2, the plain CC_DOMINANT_COLOR last of
    // them as it is a prefix of the other two. CC_COLOR_TEXT_MEDIUM follows at 3 and
    // CC_COLOR_TEXT_FONCEE at 4.
    QCOMPARE(sorted.at(4), QColor(QStringLiteral("#5b5b61")));   // CC_COLOR_TEXT_FONCEE
    // The two CC_BORDER keys sit at 7 and 8, then the levels run backwards: level 3 at 9, level 2
    // at 10, level 1 at 11.
    QCOMPARE(sorted.at(10), QColor(QStringLiteral("#f6f6f6")));  // CC_BG_LEVEL2
    QCOMPARE(designKeys(design).section(QLatin1Char(','), 0, 0), QStringLiteral("CC_DOMINANT_COLOR"));
}

void TstDesignRecord::addNewColor_data()
{
    QTest::addColumn<ShopDesignCustomization>("design");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QColor>("stored");

    // The refused call must also leave the old value alone: red is offered, false comes back and
    // #f97320 stays.
    QTest::newRow("present key kept") << ShopDesignCustomization() << "CC_DOMINANT_COLOR" << QColor(Qt::red) << false
                                      << QColor(QStringLiteral("#f97320"));
    QTest::newRow("new key") << designOf({}) << "CC_DOMINANT_COLOR" << QColor(Qt::red) << true << QColor(Qt::red);
    // An invalid colour for CC_BG_LEVEL1 means "same as the background": QColor() goes in and the
    // #6b037e of CC_COLOR_BACKGROUND is stored.
    QTest::newRow("level 1 takes the background")
        << designOf({{"CC_COLOR_BACKGROUND", QColor(QStringLiteral("#6b037e"))}}) << "CC_BG_LEVEL1" << QColor() << true
        << QColor(QStringLiteral("#6b037e"));
    // With no background to borrow from, the item is still added and the call still returns true;
    // the result tells that the key was new, not that its colour is usable.
    QTest::newRow("level 1 without background stays invalid") << designOf({}) << "CC_BG_LEVEL1" << QColor() << true << QColor();
    // Keys are case-sensitive, so cc_bg_level1 is just another new key and gets no background.
    QTest::newRow("background taken for the exact key only")
        << designOf({{"CC_COLOR_BACKGROUND", QColor(Qt::blue)}}) << "cc_bg_level1" << QColor() << true << QColor();
    QTest::newRow("invalid colour of another key") << designOf({{"CC_COLOR_BACKGROUND", QColor(Qt::blue)}})
                                                   << "CC_BG_LEVEL2" << QColor() << true << QColor();
}

void TstDesignRecord::addNewColor()
{
    QFETCH(ShopDesignCustomization, design);
    QFETCH(QString, key);
    QFETCH(QColor, color);
    QFETCH(bool, added);
    QFETCH(QColor, stored);
    // Taken before the call, since addNewColor changes the record in place; a refused key must
    // leave the count as it was.
    const int before = design.colors.count();
    QCOMPARE(design.addNewColor(key, color), added);
    QCOMPARE(design.colors.count(), before + (added ? 1 : 0));
    // color() gives a null pointer for an absent key, so this has to pass before the next line
    // dereferences it. Two invalid QColors compare equal, which the rows expecting QColor() depend
    // on.
    QVERIFY(design.color(key));
    QCOMPARE(*design.color(key), stored);
}

void TstDesignRecord::colorGivesItsOwnObject()
{
    ShopDesignCustomization design;
    QVERIFY(!design.color(QStringLiteral("CC_NOT_A_KEY")));
    // The lookup takes the key's case as it is, unlike the lookup of module kinds by id.
    QVERIFY(!design.color(QStringLiteral("cc_dominant_color")));
    *design.color(QStringLiteral("CC_BG_LEVEL3")) = Qt::green;
    // CC_BG_LEVEL3 is the seventh default item, hence index 6. Finding green there shows that
    // color() points into the record and does not hand out a temporary value.
    QCOMPARE(design.colors.at(6)->color, QColor(Qt::green));

    // A copy owns its own colours.
    ShopDesignCustomization copy = design;
    *copy.color(QStringLiteral("CC_BG_LEVEL3")) = Qt::red;
    // Had the copy taken over the item pointers, the red written through it would show up here.
    QCOMPARE(*design.color(QStringLiteral("CC_BG_LEVEL3")), QColor(Qt::green));
    // Self-assignment: an operator that emptied its own list before reading the source would leave
    // no colours, and the count below would be 0 instead of 12.
    copy = copy;
    QCOMPARE(copy.colors.count(), 12);
}

void TstDesignRecord::toVariant_data()
{
    QTest::addColumn<ShopDesignCustomization>("design");
    QTest::addColumn<QVariantMap>("expected"); // entries that must be in the map

    // Keys the record lacks are filled in for the map alone. CC_INPUT_TEXT follows
    // CC_COLOR_TEXT_FONCEE, and the placeholder is that colour at half opacity: #5b5b61 is 91, 91,
    // 97, so rgba(91, 91, 97, 0.5).
    QTest::newRow("empty list: the defaults, the record untouched")
        << designOf({})
        << QVariantMap{{"CC_DOMINANT_COLOR", css("#f97320")},   {"CC_BG_LEVEL1", css("#ffffff")},
                       {"CC_INPUT_TEXT", css("#5b5b61")},       {"CC_INPUT_TEXT_PLACEHOLDER", "rgba(91, 91, 97, 0.5)"},
                       {"IMAGES_PER_PAGE", 24},                 {"LIMIT_DISPLAY_REMAINING_STOCK", 0},
                       {"DISPLAY_FACETS_BLOC", true}};
    // The missing level 1 follows the stored background, not its own default of white, by the same
    // rule as in addNewColor.
    QTest::newRow("level 1 from the stored background")
        << designOf({{"CC_COLOR_BACKGROUND", QColor(QStringLiteral("#6b037e"))}})
        << QVariantMap{{"CC_BG_LEVEL1", css("#6b037e")}, {"CC_COLOR_BACKGROUND", css("#6b037e")}};
    // The map holds one value per key, and the later item wins. color() finds the first one
    // instead, as storedFormWithoutColorsOrWithDuplicates shows.
    QTest::newRow("duplicated key: the last one")
        << designOf({{"CC_DOMINANT_COLOR", QColor(Qt::red)}, {"CC_DOMINANT_COLOR", QColor(Qt::blue)}})
        << QVariantMap{{"CC_DOMINANT_COLOR", css("#0000ff")}};
    // The input colours are derived from CC_COLOR_TEXT_FONCEE even when the record has items under
    // those keys: the stored red gives way to black.
    QTest::newRow("stored input colours are overwritten")
        << designOf({{"CC_COLOR_TEXT_FONCEE", QColor(Qt::black)}, {"CC_INPUT_TEXT", QColor(Qt::red)},
                     {"CC_INPUT_TEXT_PLACEHOLDER", QColor(Qt::red)}})
        << QVariantMap{{"CC_INPUT_TEXT", css("#000000")}, {"CC_INPUT_TEXT_PLACEHOLDER", "rgba(0, 0, 0, 0.5)"}};
    ShopDesignCustomization numbers;
    numbers.productsPerPages = -1;
    numbers.limitDisplayRemainingStock = -1;
    numbers.cropImages = false;
    numbers.displayTlmarketName = false;
    // The numbers pass through without clamping, so -1 must reach the map as -1 and not as 0 or
    // the default 24.
    QTest::newRow("settings unchanged, -1 included")
        << numbers
        << QVariantMap{{"IMAGES_PER_PAGE", -1}, {"LIMIT_DISPLAY_REMAINING_STOCK", -1}, {"CROP_IMAGES", false},
                       {"DISPLAY_TLMARKET_NAME_AT_TOP_PAGE", false}, {"DISPLAY_TLMARKET_LOGO_AT_TOP_PAGE", true},
                       {"DISPLAY_FILTERING_BLOC", true}};
}

void TstDesignRecord::toVariant()
{
    QFETCH(ShopDesignCustomization, design);
    QFETCH(QVariantMap, expected);
    // The stored text serves as a snapshot: if the fill-in for missing keys worked on the record
    // itself, the text after the call would have gained items.
    const QString before = design.toString();
    const QVariantMap map = design.toVariant().toMap();
    QCOMPARE(design.toString(), before);
    // Holds for the rows that start from an empty or one-colour record too, so a reader of the map
    // need not handle an absent standard colour.
    for (const QString& key : Cp::standardKeys())
        QVERIFY2(map.contains(key), qPrintable(key));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(map.value(it.key()), it.value());
    // Twelve colours, two input colours, five switches, two numbers; more only for odd keys.
    QVERIFY(map.size() >= 21);
}

void TstDesignRecord::storedFormRoundTrip()
{
    // Preset 6 and the settings below differ from what a new record holds, so a value that
    // fromString failed to read would be noticed and not hidden by an equal default.
    ShopDesignCustomization design = Cp::preset(6);
    design.displayFacetsBloc = false;
    design.productsPerPages = 36;
    design.limitDisplayRemainingStock = 15;
    *design.color(QStringLiteral("CC_BG_LEVEL2")) = QColor(10, 20, 30, 40);
    const QString text = design.toString();
    // The text is matched up to the bracket alone, leaving the rest of the type attribute open.
    QVERIFY(text.contains(QStringLiteral("<colors type=\"SmartList[")));
    QVERIFY(text.contains(QStringLiteral("<ITEM class=\"ShopDesignCustomColor\">")));

    ShopDesignCustomization read;
    QVERIFY(read.fromString(text));
    // The target began with twelve default items; an equal list afterwards means that reading
    // replaces the colours instead of appending to them.
    QCOMPARE(designColors(read), designColors(design));
    QCOMPARE(read.color(QStringLiteral("CC_BG_LEVEL2"))->alpha(), 40);
    QVERIFY(!read.displayFacetsBloc);
    QCOMPARE(read.productsPerPages, 36);
    QCOMPARE(read.limitDisplayRemainingStock, 15);
    QVERIFY(read.equals(&design));
}

void TstDesignRecord::storedFormWithoutColorsOrWithDuplicates()
{
    ShopDesignCustomization read;
    read.productsPerPages = 48;
    // Colours and settings treat absence differently: without a colors element the list ends up
    // empty, while a setting that is not in the text keeps its present value.
    QVERIFY(read.fromString(QStringLiteral("<Serializable><crop_images val=\"false\"/></Serializable>")));
    QCOMPARE(read.colors.count(), 0);
    QVERIFY(!read.cropImages);
    QCOMPARE(read.productsPerPages, 48); // absent: kept

    QVERIFY(read.fromString(QStringLiteral(
        "<Serializable><colors>"
        "<ITEM class=\"ShopDesignCustomColor\"><key val=\"CC_DOMINANT_COLOR\"/><color val=\"#ff0000\"/></ITEM>"
        "<ITEM class=\"NoSuchClass\"><key val=\"CC_BG_LEVEL2\"/></ITEM>"
        "<ITEM class=\"ShopDesignCustomColor\"><key val=\"CC_DOMINANT_COLOR\"/><color val=\"#0000ff\"/></ITEM>"
        "</colors></Serializable>")));
    // Three items are in the text: the one of an unknown class is skipped without failing the
    // read, and the repeated key is kept, which leaves two.
    QCOMPARE(read.colors.count(), 2);
    QCOMPARE(*read.color(QStringLiteral("CC_DOMINANT_COLOR")), QColor(Qt::red));
    // Red comes first and blue last, so color() and the map disagree on purpose about the same
    // record.
    QCOMPARE(read.toVariant().toMap().value(QStringLiteral("CC_DOMINANT_COLOR")), QVariant(css("#0000ff")));
}

void TstDesignRecord::preset_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("colors");
    const QString defaults = designColors(ShopDesignCustomization());
    const QString tail = QStringLiteral(",CC_COLOR_BACKGROUND=#ffffff,CC_BG_LEVEL1=#ffffff,CC_BG_LEVEL2=#f6f6f6,"
                                        "CC_BG_LEVEL3=#ebebeb,CC_BORDER_MAIN_BLOC=#adadad,CC_BORDER_SUB_BLOC=#d9d9d9,"
                                        "CC_COLOR_TEXT_CLAIR=#989898,CC_COLOR_TEXT_MEDIUM=#65737e,CC_COLOR_TEXT_FONCEE=#5b5b61");
    // Presets 1 to 5 differ in the dominant colour alone. The inverse stands before the dark
    // colour here, the other way round than in the defaults, and the comparison sees that.
    // darker(150) divides the HSV value by 1.5: for #c0392b the highest channel goes from 192 to
    // 128.
    const auto dominant = [&tail](const char* color) {
        return QStringLiteral("CC_DOMINANT_COLOR=%1,CC_DOMINANT_COLOR_INVERSE=#ffffff,CC_DOMINANT_COLOR_DARK=%2")
                   .arg(QLatin1String(color), QColor(QLatin1String(color)).darker(150).name())
            + tail;
    };
    QTest::newRow("0") << 0 << defaults;
    // An index outside 0 to 6 falls back to the defaults on either side. 7 is also what
    // matchPreset returns for no match, so passing that result on to preset() is allowed.
    QTest::newRow("7 is the defaults") << 7 << defaults;
    QTest::newRow("-1 is the defaults") << -1 << defaults;
    QTest::newRow("1") << 1 << dominant("#2ecc71");
    QTest::newRow("2") << 2 << dominant("#2980b9");
    QTest::newRow("3") << 3 << dominant("#34495e");
    QTest::newRow("4") << 4 << dominant("#f39c12");
    QTest::newRow("5") << 5 << dominant("#c0392b");
    // This preset sets all twelve colours itself, in the default order, with level 1 equal to the
    // background.
    QTest::newRow("6") << 6
                       << QStringLiteral("CC_DOMINANT_COLOR=#fd5325,CC_DOMINANT_COLOR_DARK=#921f18,CC_DOMINANT_COLOR_INVERSE=#eeffff,"
                                         "CC_COLOR_BACKGROUND=#6b037e,CC_BG_LEVEL1=#6b037e,CC_BG_LEVEL2=#d360fd,CC_BG_LEVEL3=#ee62fc,"
                                         "CC_BORDER_MAIN_BLOC=#facbef,CC_BORDER_SUB_BLOC=#f2cffe,CC_COLOR_TEXT_CLAIR=#fdefff,"
                                         "CC_COLOR_TEXT_MEDIUM=#ffffff,CC_COLOR_TEXT_FONCEE=#ebfaff");
}

void TstDesignRecord::preset()
{
    QFETCH(int, index);
    QFETCH(QString, colors);
    const ShopDesignCustomization design = Cp::preset(index);
    QCOMPARE(designColors(design), colors);
    // Presets carry settings as well as colours, and these stay at the defaults; matchPreset
    // relies on both.
    QCOMPARE(design.productsPerPages, 24);
    QCOMPARE(design.limitDisplayRemainingStock, 0);
    QVERIFY(design.displayTlmarketLogo && design.cropImages);
    // The default dark colour is its own value, not derived from the dominant one.
    QVERIFY(QColor(QStringLiteral("#f97320")).darker(150) != QColor(QStringLiteral("#db621d")));
}

void TstDesignRecord::checkColors_data()
{
    QTest::addColumn<ShopDesignCustomization>("design");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("colors");
    // With nothing missing the call returns false and must leave the colours as they are.
    QTest::newRow("complete") << ShopDesignCustomization() << false << designColors(ShopDesignCustomization());
    // The eleven missing keys are appended after the existing item in standard order. Level 1
    // becomes #6b037e from the background, while level 2 gets its normal default.
    QTest::newRow("background alone")
        << designOf({{"CC_COLOR_BACKGROUND", QColor(QStringLiteral("#6b037e"))}}) << true
        << QStringLiteral("CC_COLOR_BACKGROUND=#6b037e,CC_DOMINANT_COLOR=#f97320,CC_DOMINANT_COLOR_DARK=#db621d,"
                          "CC_DOMINANT_COLOR_INVERSE=#ffffff,CC_BG_LEVEL1=#6b037e,CC_BG_LEVEL2=#f6f6f6,CC_BG_LEVEL3=#ebebeb,"
                          "CC_BORDER_MAIN_BLOC=#adadad,CC_BORDER_SUB_BLOC=#d9d9d9,CC_COLOR_TEXT_CLAIR=#989898,"
                          "CC_COLOR_TEXT_MEDIUM=#65737e,CC_COLOR_TEXT_FONCEE=#5b5b61");
}

void TstDesignRecord::checkColors()
{
    QFETCH(ShopDesignCustomization, design);
    QFETCH(bool, added);
    QFETCH(QString, colors);
    QCOMPARE(design.checkColors(), added);
    QCOMPARE(designColors(design), colors);
}

void TstDesignRecord::defaultPresetKeepsSettings()
{
    // Preset 3 has other dominant colours and another key order than the defaults, so resetting
    // values in place would not be enough: the order has to come back too.
    ShopDesignCustomization design = Cp::preset(3);
    design.productsPerPages = 60;
    design.displayFacetsBloc = false;
    // Works on the given record, and on its colours alone; preset(0) would return a new record
    // with 24 products per page instead of 60.
    Cp::defaultPreset(design);
    QCOMPARE(designColors(design), designColors(ShopDesignCustomization()));
    QCOMPARE(design.productsPerPages, 60);
    QVERIFY(!design.displayFacetsBloc);
}

void TstDesignRecord::matchPreset_data()
{
    QTest::addColumn<ShopDesignCustomization>("design");
    QTest::addColumn<int>("index");
    QTest::newRow("new design") << ShopDesignCustomization() << 0;
    QTest::newRow("preset 4") << Cp::preset(4) << 4;
    QTest::newRow("preset 6") << Cp::preset(6) << 6;
    ShopDesignCustomization changed = Cp::preset(6);
    *changed.color(QStringLiteral("CC_BG_LEVEL3")) = Qt::black;
    // One different colour out of twelve is enough to lose the match; 7 is one past the last
    // preset.
    QTest::newRow("one colour changed") << changed << 7;
    ShopDesignCustomization fewer = Cp::preset(2);
    fewer.productsPerPages = 36;
    // The colours are still those of preset 2, but 36 products per page differ from the preset's
    // 24, and the settings count in the match.
    QTest::newRow("a setting changed") << fewer << 7;
}

void TstDesignRecord::matchPreset()
{
    QFETCH(ShopDesignCustomization, design);
    QFETCH(int, index);
    QCOMPARE(Cp::matchPreset(design), index);
}

TM_REGISTER_TEST(TstDesignRecord);
#include "tst_design_record.moc"
