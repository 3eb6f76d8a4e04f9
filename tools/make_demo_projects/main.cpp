// Builds the demo projects offered by the new-project dialog: each one a complete project
// folder made through the shop model (languages, a category tree, products in their category
// with prices, stock and descriptions, the shop's tax rule) with its preview picture "screen.jpg".
//
// Usage: make_demo_projects <output folder>   (the data folder's "demo_projects/")

#include "CategoryManager.h"
#include "DemoDeliveryWays.h"
#include "DemoPromotions.h"
#include "DemoTaxRules.h"
#include "DocumentCategory.h"
#include "DocumentGlobalShopParameters.h"
#include "DocumentInfos.h"
#include "DocumentProduct.h"
#include "FormProduct.h"
#include "LangManager.h"
#include "LangRecord.h"
#include "LocalSqlDatabase.h"
#include "LogUtils.h"
#include "MarketDatabaseModel.h"
#include "ModulePayment.h"
#include "ProjectShop.h"
#include "RelationRecord.h"
#include "StockDataRecord.h"
#include "TableCategoryLocalized.h"
#include "TableProduct.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A text in the demo's two languages.
struct Texts
{
    // Both strings are UTF-8 bytes: readers go through QString::fromUtf8, so the accented French
    // letters survive as long as the source file stays in UTF-8.
    const char* fr;
    const char* en;
};

// One node of a demo's category tree. The tree is written as a flat list in which children refer
// to their parent by position, so inserting or removing an entry shifts the numbers used by the
// later children and by the products.
struct CategoryEntry
{
    Texts name;
    // A parent must stand earlier in the list than its children, because fillShop looks up the
    // parent's database id among the categories it has already saved. In the fashion demo "Shirts"
    // is entry 4 with parent 3, "Men".
    int parent; // index of the parent in the demo's list; -1: under the root category
};

// One product as plain data; fillShop turns it into a product document, a category link and a
// stock record, and drawPreview paints it from the same values.
struct ProductEntry
{
    // Plain ASCII, since it is read as Latin-1. It also names the product in error messages.
    const char* reference;
    Texts name;
    Texts summary;
    Texts description;
    double price;
    int stock;
    // Counts from 0 over the whole list, subcategories included, and must be a valid position, as
    // it is used unchecked to pick the saved category's id.
    int category; // index in the demo's category list
    // Used by the preview alone, as a "#rrggbb" fill standing in for a product photo; it isn't
    // stored in the shop.
    const char* color;
};

// Everything that differs between two demos. Adding a demo means writing another function that
// returns one of these and naming it in the loop of main.
struct DemoShop
{
    // Becomes the name of the finished folder, and with a leading dot and ".part" that of the
    // working folder, so it must be unique among the demos and valid as a file name.
    const char* key;
    Texts shopName;
    // The preview derives its whole colour scheme from this one colour: the header as it is, the
    // menu strip lighter and its text darker.
    const char* accent;
    // Applies to all the demo's products, and also decides whether delivery ways are created.
    FormProduct::TypeProduct productType;
    QList<CategoryEntry> categories;
    QList<ProductEntry> products;
    // A sale on the first three products and a welcome code (DemoPromotions).
    bool promotions = false;
};

// Downloads only, so this shop gets no delivery ways, and promotions stay off by default.
DemoShop numericDemo()
{
    DemoShop demo;
    demo.key = "demo_numeric_products";
    demo.shopName = { "Boutique numérique", "Digital shop" };
    demo.accent = "#0b868f";
    demo.productType = FormProduct::TYPE_PRODUCT_DEMATERIALIZED;
    // Positions used below: 0 E-books, 1 Novels, 2 Practical guides, 3 Music, 4 Software, 5 Online
    // courses. Product EB-001, with category 1, therefore lands in Novels, under E-books.
    demo.categories = {
        { { "Livres numériques", "E-books" }, -1 },
        { { "Romans", "Novels" }, 0 },
        { { "Guides pratiques", "Practical guides" }, 0 },
        { { "Musique", "Music" }, -1 },
        { { "Logiciels", "Software" }, -1 },
        { { "Formations en ligne", "Online courses" }, -1 },
    };
    demo.products = {
        { "EB-001", { "Le phare des brumes", "The Lighthouse in the Mist" },
          { "Roman d'aventure, format EPUB.", "Adventure novel, EPUB format." },
          { "Un gardien de phare découvre un carnet oublié.\nFormats EPUB et PDF.",
            "A lighthouse keeper finds a forgotten notebook.\nEPUB and PDF formats." },
          7.99, 500, 1, "#5b7db1" },
        { "EB-002", { "Les jardins suspendus", "The Hanging Gardens" },
          { "Saga familiale en trois parties.", "A family saga in three parts." },
          { "Trois générations autour d'un jardin en terrasses.", "Three generations around a terraced garden." },
          9.49, 500, 1, "#7aa95c" },
        { "EB-003", { "Cuisiner de saison", "Seasonal Cooking" },
          { "120 recettes au fil des saisons.", "120 recipes through the seasons." },
          { "Des recettes simples classées par saison, avec listes de courses.",
            "Simple recipes sorted by season, with shopping lists." },
          12.90, 300, 2, "#d9822b" },
        { "EB-004", { "Débuter la photographie", "Photography for Beginners" },
          { "Guide illustré pour bien démarrer.", "An illustrated guide to get started." },
          { "Exposition, cadrage et lumière expliqués pas à pas.",
            "Exposure, framing and light explained step by step." },
          14.50, 300, 2, "#c94c4c" },
        { "MU-001", { "Album « Marées »", "Album \"Tides\"" },
          { "12 titres, qualité FLAC et MP3.", "12 tracks, FLAC and MP3 quality." },
          { "Musique instrumentale inspirée par l'océan.", "Instrumental music inspired by the ocean." },
          9.99, 1000, 3, "#2f6690" },
        { "MU-002", { "Album « Lumières de ville »", "Album \"City Lights\"" },
          { "10 titres électro-jazz.", "10 electro-jazz tracks." },
          { "Un voyage nocturne entre jazz et électronique.", "A night journey between jazz and electronics." },
          8.99, 1000, 3, "#3a3e59" },
        { "MU-003", { "Pack de sons pour vidéos", "Sound Pack for Videos" },
          { "200 effets sonores libres de droits.", "200 royalty-free sound effects." },
          { "Ambiances, transitions et bruitages pour vos montages.",
            "Ambiences, transitions and sound effects for your edits." },
          19.00, 800, 3, "#8e5572" },
        { "SW-001", { "Agenda Pro – licence 1 an", "Agenda Pro – 1-year licence" },
          { "Agenda partagé pour petites équipes.", "A shared calendar for small teams." },
          { "Licence annuelle pour un poste, mises à jour comprises.",
            "Yearly licence for one computer, updates included." },
          49.00, 200, 4, "#1b998b" },
        { "SW-002", { "Retouche Photo Express", "Photo Retouch Express" },
          { "Retouche rapide et filtres.", "Quick retouching and filters." },
          { "Corrigez, recadrez et partagez vos photos en quelques clics.",
            "Fix, crop and share your photos in a few clicks." },
          29.90, 200, 4, "#ed6a5a" },
        { "SW-003", { "Comptabilité Facile", "Easy Bookkeeping" },
          { "Tenue de comptes pour indépendants.", "Bookkeeping for freelancers." },
          { "Factures, dépenses et tableaux de bord, sans jargon.",
            "Invoices, expenses and dashboards, without jargon." },
          59.00, 150, 4, "#5d576b" },
        { "CO-001", { "Cours d'anglais – niveau 1", "English Course – Level 1" },
          { "30 leçons vidéo et exercices.", "30 video lessons and exercises." },
          { "Apprenez les bases à votre rythme, avec corrigés.",
            "Learn the basics at your own pace, with answers." },
          39.00, 100, 5, "#f4a259" },
        { "CO-002", { "Atelier aquarelle en ligne", "Online Watercolour Workshop" },
          { "8 séances filmées.", "8 filmed sessions." },
          { "Techniques de base et projets guidés pour débutants.",
            "Basic techniques and guided projects for beginners." },
          45.00, 100, 5, "#5b8e7d" },
    };
    return demo;
}

// Parcels to ship, with promotions switched on, so this demo also goes through the delivery and
// promotion steps of fillShop.
DemoShop fashionDemo()
{
    DemoShop demo;
    demo.key = "DEMO_SHOP_FASHION";
    demo.shopName = { "Mode & Style", "Fashion & Style" };
    demo.accent = "#b23a48";
    demo.productType = FormProduct::TYPE_PRODUCT_STANDARD;
    demo.promotions = true;
    // Positions used below: 0 Women, 1 Dresses, 2 Tops, 3 Men, 4 Shirts, 5 Trousers, 6
    // Accessories.
    demo.categories = {
        { { "Femme", "Women" }, -1 },
        { { "Robes", "Dresses" }, 0 },
        { { "Hauts", "Tops" }, 0 },
        { { "Homme", "Men" }, -1 },
        { { "Chemises", "Shirts" }, 3 },
        { { "Pantalons", "Trousers" }, 3 },
        { { "Accessoires", "Accessories" }, -1 },
    };
    // Order matters twice: the first three entries, here two dresses and the crew-neck T-shirt,
    // receive the promotions, and the first eight appear in the preview.
    demo.products = {
        { "FW-DR-01", { "Robe d'été fleurie", "Floral Summer Dress" },
          { "Robe légère en coton.", "A light cotton dress." },
          { "Coupe évasée, imprimé fleuri, longueur genou.\n100 % coton.",
            "Flared cut, floral print, knee length.\n100% cotton." },
          59.90, 25, 1, "#e07a5f" },
        { "FW-DR-02", { "Robe portefeuille", "Wrap Dress" },
          { "Robe cache-cœur unie.", "A plain wrap dress." },
          { "Fluide et élégante, se porte au bureau comme en soirée.",
            "Flowing and elegant, for the office or the evening." },
          74.00, 18, 1, "#3d405b" },
        { "FW-TO-01", { "T-shirt col rond", "Crew-neck T-shirt" },
          { "Coton bio, coupe droite.", "Organic cotton, straight cut." },
          { "Le basique indispensable, du XS au XL.", "The essential basic, from XS to XL." },
          19.90, 120, 2, "#81b29a" },
        { "FW-TO-02", { "Blouse en lin", "Linen Blouse" },
          { "Blouse légère à manches longues.", "A light long-sleeved blouse." },
          { "Lin lavé, boutons nacrés.", "Washed linen, pearly buttons." },
          45.00, 40, 2, "#f2cc8f" },
        { "FW-TO-03", { "Pull en laine mérinos", "Merino Wool Jumper" },
          { "Chaud et doux.", "Warm and soft." },
          { "Maille fine en laine mérinos, col V.", "Fine merino wool knit, V-neck." },
          69.00, 30, 2, "#6d597a" },
        { "FM-SH-01", { "Chemise Oxford", "Oxford Shirt" },
          { "Chemise classique en coton Oxford.", "A classic Oxford cotton shirt." },
          { "Col boutonné, coupe ajustée.", "Button-down collar, slim fit." },
          49.00, 60, 4, "#a8dadc" },
        { "FM-SH-02", { "Chemise à carreaux", "Checked Shirt" },
          { "Flanelle douce.", "Soft flannel." },
          { "Idéale pour la mi-saison, poche poitrine.", "Ideal in spring and autumn, chest pocket." },
          42.00, 45, 4, "#c1121f" },
        { "FM-TR-01", { "Jean brut coupe droite", "Straight Raw Denim Jeans" },
          { "Denim 14 oz.", "14 oz denim." },
          { "Toile brute qui se patine avec le temps.", "Raw denim that fades with time." },
          89.00, 35, 5, "#1d3557" },
        { "FM-TR-02", { "Chino beige", "Beige Chinos" },
          { "Pantalon chino en sergé de coton.", "Cotton twill chinos." },
          { "Taille confortable, coupe fuselée.", "Comfortable waist, tapered fit." },
          55.00, 50, 5, "#ddb892" },
        { "FA-BA-01", { "Sac cabas en toile", "Canvas Tote Bag" },
          { "Grand cabas robuste.", "A large, sturdy tote." },
          { "Toile épaisse, anses en cuir, poche intérieure.",
            "Heavy canvas, leather handles, inner pocket." },
          35.00, 70, 6, "#7f5539" },
        { "FA-SC-01", { "Foulard en soie", "Silk Scarf" },
          { "Carré de soie imprimé.", "A printed silk square." },
          { "90 × 90 cm, ourlets roulottés à la main.", "90 × 90 cm, hand-rolled hems." },
          39.00, 40, 6, "#ffb703" },
        { "FA-BE-01", { "Ceinture en cuir", "Leather Belt" },
          { "Cuir pleine fleur.", "Full-grain leather." },
          { "Boucle en laiton, largeur 3,5 cm.", "Brass buckle, 3.5 cm wide." },
          29.00, 80, 6, "#6b4226" },
    };
    return demo;
}

// Returns false so that a caller can report and give up in one statement, "return fail(...)". The
// message is converted to the local 8-bit encoding for the console.
bool fail(const QString& message)
{
    std::fprintf(stderr, "make_demo_projects: %s\n", qPrintable(message));
    return false;
}

// Finds the language by its code, or creates it, and hands back its row id. Looking first avoids a
// second row for a language that the new project already has.
bool addLanguage(const LocalSqlDatabase* db, const QString& code, long long* id)
{
    bool exists = false;
    LangRecord record(db);
    // A false result means the lookup itself failed, which is different from a language that isn't
    // there; that case comes back through "exists".
    if (!LangManager(db).checkIsoExists(code, exists, &record))
        return false;
    if (!exists) {
        // Starts again from a blank record, so nothing the lookup may have put in it ends up in
        // the new row.
        record = LangRecord(db);
        record.setLangCode(code);
        if (!record.saveAndMarkAsUpdated())
            return false;
    }
    *id = record.idlang();
    // A negative id counts as failure even after a successful save, because the texts of the
    // categories and products are written under this id.
    return *id >= 0;
}

// Writes one localized field in both languages. The document has a current language that decides
// where setValue puts a text, so each setIdLang must come before its setValue. The document is
// left on English afterwards, and it still has to be saved by the caller.
void setTexts(Document& document, const QString& field, const Texts& texts, long long fr, long long en)
{
    document.setIdLang(fr);
    document.setValue(field, QString::fromUtf8(texts.fr));
    document.setIdLang(en);
    document.setValue(field, QString::fromUtf8(texts.en));
}

// A storefront as the shop would show it: header, categories, the first products.
QImage drawPreview(const DemoShop& demo)
{
    // Drawing text needs a running QApplication, so this is called after main has created it. The
    // layout is in fixed pixels: header 0 to 56, menu strip 56 to 84, product grid from 96 down to
    // the bottom edge.
    QImage image(480, 360, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent(QLatin1String(demo.accent));

    painter.fillRect(QRect(0, 0, 480, 56), accent);
    QFont font(QStringLiteral("Open Sans"));
    font.setBold(true);
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(20, 0, 440, 56), Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(demo.shopName.en));

    painter.fillRect(QRect(0, 56, 480, 28), accent.lighter(170));
    font.setBold(false);
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(accent.darker(150));
    // Left edge of the next menu entry; it advances by the measured width of each name plus a gap
    // of 24.
    int x = 20;
    for (const CategoryEntry& category : demo.categories) {
        // Subcategories are left out of the menu, as in the fashion demo, where Women, Men and
        // Accessories remain of seven entries.
        if (category.parent != -1)
            continue;
        const QString name = QString::fromUtf8(category.name.en);
        painter.drawText(QRect(x, 56, 140, 28), Qt::AlignVCenter | Qt::AlignLeft, name);
        // Measured with the same font that the painter uses, otherwise the names would overlap or
        // drift apart.
        x += QFontMetrics(font).horizontalAdvance(name) + 24;
    }

    const int columns = 4;
    const int cellWidth = 110;
    const int cellHeight = 130;
    // Two rows of four fill the picture exactly: the last column ends at 16 + 3 * 116 + 110 = 474
    // of 480, and the second row at 96 + 134 + 130 = 360. A ninth product would fall below the
    // image.
    for (int i = 0; i < qMin(8, demo.products.size()); ++i) {
        const ProductEntry& product = demo.products.at(i);
        // The remainder gives the column and the quotient the row. Product 5 is in column 1, row
        // 1, so its cell starts at x = 16 + 116 = 132 and y = 96 + 134 = 230.
        const QRect cell(16 + (i % columns) * (cellWidth + 6), 96 + (i / columns) * (cellHeight + 4), cellWidth, cellHeight);
        painter.setPen(QColor(QStringLiteral("#dddddd")));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(cell, 4, 4);
        // Leaves 8 pixels around the coloured block and 52 below it, enough for the two 18-pixel
        // text lines of name and price. The block is 94 by 70.
        const QRect picture = cell.adjusted(8, 8, -8, -52);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(QLatin1String(product.color)));
        painter.drawRoundedRect(picture, 3, 3);
        // Partly transparent white, so the circle takes on a paler shade of the product's colour.
        painter.setBrush(QColor(255, 255, 255, 90));
        painter.drawEllipse(picture.center(), picture.height() / 4, picture.height() / 4);
        painter.setPen(QColor(QStringLiteral("#333333")));
        font.setPixelSize(10);
        painter.setFont(font);
        // A name wider than the 98 pixels available is cut with an ellipsis. The metrics must come
        // from the 10-pixel font set just above, or the cut would be made at the wrong length.
        const QString name = QFontMetrics(font).elidedText(QString::fromUtf8(product.name.en), Qt::ElideRight, cell.width() - 12);
        painter.drawText(QRect(cell.left() + 6, picture.bottom() + 4, cell.width() - 12, 18), Qt::AlignLeft | Qt::AlignVCenter, name);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(accent);
        // Two decimals whatever the value: 12.9 is shown as "12.90 €".
        painter.drawText(QRect(cell.left() + 6, picture.bottom() + 22, cell.width() - 12, 18), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("%1 €").arg(product.price, 0, 'f', 2));
        // The font object is shared by all the cells; without this the next product's name would
        // be drawn in bold.
        font.setBold(false);
    }
    // Ends the painting before the image is handed over, as a painter must not stay active on an
    // image that is being returned.
    painter.end();
    return image;
}

// Writes the whole content of one demo into an open project. The order follows the references:
// languages before texts, the root before categories, categories before products, and products
// before the delivery ways and promotions that take their ids. It stops at the first failure and
// leaves what was already written, which makeDemo then doesn't publish.
bool fillShop(const LocalSqlDatabase* db, const DemoShop& demo)
{
    // Stays -1 until addLanguage has found or created the row.
    long long fr = -1;
    long long en = -1;
    if (!addLanguage(db, QStringLiteral("fr-fr"), &fr) || !addLanguage(db, QStringLiteral("en-gb"), &en))
        return fail(QStringLiteral("the languages can't be written"));

    // French shops: their VAT is France's, and their products take the shop's default tax rule.
    DocumentGlobalShopParameters parameters(db, -1);
    parameters.setShopZoneFiscal(DeliveryZoneIdentifier(DeliveryZoneIdentifier::TYPE_ZONE_COUNTRY, QStringLiteral("fr")));
    // The short circuit keeps the order: the tax rule is created after the shop's fiscal zone has
    // been saved, and not at all if that save failed.
    if (!parameters.saveAndMarkAsUpdated() || !DemoTaxRules::create(db, fr))
        return fail(QStringLiteral("the tax rule can't be written"));
    if (!ModulePayment::createDemoPayments(db))
        return fail(QStringLiteral("the demo payments can't be written"));

    // Top-level categories hang under the project's existing root category, so a project without
    // one can't be filled.
    long long root = -1;
    if (!CategoryManager(db).retrieveRootCategoryItemId(root) || root < 0)
        return fail(QStringLiteral("no root category"));
    // Database ids in the order of demo.categories. This parallel order is what turns the list
    // positions in CategoryEntry::parent and ProductEntry::category into real ids.
    QList<long long> categoryIds;
    for (int i = 0; i < demo.categories.size(); ++i) {
        const CategoryEntry& entry = demo.categories.at(i);
        DocumentCategory category(db, fr);
        category.setParentCategoryId(entry.parent < 0 ? root : categoryIds.at(entry.parent));
        // The position runs over the whole list rather than restarting under each parent. Siblings
        // still keep their order: Women, Men and Accessories get 0, 3 and 6.
        category.setPosition(i);
        setTexts(category, TableCategoryLocalized::F_LOC_NAME, entry.name, fr, en);
        if (!category.saveAndMarkAsUpdated())
            return fail(QStringLiteral("category %1 can't be written").arg(QString::fromUtf8(entry.name.en)));
        // The id is taken after the save, which is when the row exists, and before the next entry,
        // which may be a child of this one.
        categoryIds << category.sqlId();
    }

    QList<long long> productIds;
    for (const ProductEntry& entry : demo.products) {
        DocumentProduct product(db, fr);
        product.setValue(TableProduct::F_REFERENCE, QString::fromLatin1(entry.reference));
        product.setValue(FormProduct::F_TYPE_PRODUCT, int(demo.productType));
        product.setValue(FormProduct::F_PRICE, entry.price);
        // Switches on stock handling for the product; the quantity itself is written further down,
        // in a separate record.
        product.setValue(TableProduct::F_VAL_STOCK_ENABLED, true);
        // Sets the default category; the relation saved after the product repeats it as a link
        // row.
        product.setIdToForeignKey(DocumentInfos::DOCUMENT_CATEGORY, categoryIds.at(entry.category));
        setTexts(product, FormProduct::F_LOC_NAME, entry.name, fr, en);
        setTexts(product, QStringLiteral("summary"), entry.summary, fr, en);
        setTexts(product, QStringLiteral("description"), entry.description, fr, en);
        // Must succeed before the link and the stock are written, since both refer to the saved
        // product through its id.
        if (!product.saveAndMarkAsUpdated())
            return fail(QStringLiteral("product %1 can't be written").arg(QLatin1String(entry.reference)));
        // The default category is one of the product's categories: the link rows say so.
        RelationRecord link(db);
        if (!link.linkDocToDoc(DocumentID(DocumentInfos::DOCUMENT_CATEGORY, categoryIds.at(entry.category)), product.id())
            || !link.saveAndMarkAsUpdated())
            return fail(QStringLiteral("category of %1 can't be written").arg(QLatin1String(entry.reference)));

        // The quantity in stock goes to the shop's server at its first synchronisation.
        StockDataRecord stock;
        stock.init(db, StockDataRecord::TYPE_STOCK_PRODUCT);
        // The record is loaded for this product before the quantity is applied, because
        // computeDeltaStock works out a difference, and it is then saved under the same record id.
        stock.retrieveValues(product.mainRecordId());
        stock.computeDeltaStock(entry.stock);
        if (!stock.saveAndMarkAsUpdated(product.mainRecordId()))
            return fail(QStringLiteral("stock of %1 can't be written").arg(QLatin1String(entry.reference)));
        // Kept in the order of demo.products, so the first ids are those of the first products
        // listed.
        productIds << product.sqlId();
    }

    // Only parcels are shipped: downloads need no delivery way.
    if (demo.productType == FormProduct::TYPE_PRODUCT_STANDARD && !DemoDeliveryWays::create(db, fr, en, productIds))
        return fail(QStringLiteral("the delivery ways can't be written"));
    // Passes the first three ids; a demo with fewer products would simply pass those it has.
    if (demo.promotions && !DemoPromotions::create(db, productIds.mid(0, 3)))
        return fail(QStringLiteral("the promotions can't be written"));
    return true;
}

// Makes the demo in a folder beside its final place, then puts it there.
bool makeDemo(const QString& output, const DemoShop& demo)
{
    // Relies on the output path ending with a slash, which main appends. With "/tmp/out/" the
    // digital demo is built in "/tmp/out/.demo_numeric_products.part/" and ends as
    // "/tmp/out/demo_numeric_products".
    const QString target = output + QLatin1String(demo.key);
    const QString work = output + QLatin1Char('.') + QLatin1String(demo.key) + QLatin1String(".part/");
    // Clears what an interrupted run may have left, so the new project starts from an empty
    // folder.
    QDir(work).removeRecursively();
    if (!QDir().mkpath(work))
        return fail(QStringLiteral("can't make %1").arg(work));

    // The project holder is one shared instance, so each demo has to be closed before the next is
    // opened.
    ProjectShop* shop = ProjectShop::instance();
    if (!shop->openProject(work, true, nullptr))
        return fail(QStringLiteral("project not created: %1").arg(shop->errorMessage()));
    // The result is kept rather than acted on at once: the project must be closed even when
    // filling it failed.
    const bool filled = fillShop(shop->activeLocalDB(), demo);
    if (!shop->closeProject())
        return fail(QStringLiteral("project not closed: %1").arg(shop->errorMessage()));
    // No message here, since fillShop has already reported the cause.
    if (!filled)
        return false;
    // A closed database stands alone in its file: nothing may be left in a journal beside it.
    for (const QString& suffix : { QStringLiteral("-wal"), QStringLiteral("-journal") }) {
        // QFileInfo gives size 0 for a file that doesn't exist, so a missing journal and an empty
        // one both pass. A journal with content would mean that the database file alone may lack
        // the latest changes.
        if (QFileInfo(work + Project::DATABASE_FILE_NAME + suffix).size() > 0)
            return fail(QStringLiteral("database of %1 not closed cleanly").arg(QLatin1String(demo.key)));
    }
    if (!drawPreview(demo).save(work + QStringLiteral("screen.jpg"), "JPG", 90))
        return fail(QStringLiteral("can't write the preview of %1").arg(QLatin1String(demo.key)));

    // The previous demo is removed as late as possible, when the new one is complete with its
    // picture; an earlier failure leaves it in place. It has to go first because the rename
    // doesn't replace an existing folder.
    if (QFileInfo::exists(target) && !QDir(target).removeRecursively())
        return fail(QStringLiteral("can't replace %1").arg(target));
    if (!QDir().rename(work, target))
        return fail(QStringLiteral("can't move %1 to %2").arg(work, target));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin. "offscreen" lets the tool run on a build machine without a display; a value already
    // set by the caller is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tool touches none of the user's folders.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    // The three folders are redirected before the settings are initialised and the first project
    // is opened, so that neither sees the user's own locations. The temporary folder is deleted
    // with "scratch" when main returns.
    qputenv("TM_SETTINGS_DIR", QFile::encodeName(scratch.filePath(QStringLiteral("settings"))));
    qputenv("TM_DATA_DIR", QFile::encodeName(scratch.filePath(QStringLiteral("data"))));
    qputenv("TM_DOCUMENTS_DIR", QFile::encodeName(scratch.filePath(QStringLiteral("documents"))));
    MarketDatabaseModel::initSettingsNexaDBForShop();

    QApplication app(argc, argv);
    // Checked after QApplication is built, because its constructor removes the options that Qt
    // itself understands, such as "-platform", from argc and argv. A wrong call exits with 2, a
    // failed run with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_projects <output folder>\n");
        return 2;
    }
    // Makes the path absolute and drops a trailing slash, so that exactly one is added next:
    // "demos" and "demos/" give the same folder.
    QString output = QDir::cleanPath(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    output += QLatin1Char('/');
    if (!QDir().mkpath(output)) {
        fail(QStringLiteral("can't make %1").arg(output));
        return 1;
    }
    // Stops at the first demo that fails; the ones finished before it stay in the output folder.
    for (const DemoShop& demo : { numericDemo(), fashionDemo() }) {
        if (!makeDemo(output, demo))
            return 1;
        LOG_STREAM(1) << "demo project made: " << output << demo.key;
    }
    return 0;
}
