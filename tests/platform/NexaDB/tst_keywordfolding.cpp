// The keyword index's folding: accents and case left out in the shop languages, marks kept where
// they are letters, decomposed and precomposed texts alike, and the index's UTF-8 path giving
// exactly what the search's UTF-16 path gives.
#include "TestMain.h"

#include "KeywordFolding.h"

class TestKeywordFolding : public QObject
{
    Q_OBJECT
private slots:
    void fold_data();
    void fold();
    void utf8AsUtf16_data();
    void utf8AsUtf16();
};

namespace {

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

void TestKeywordFolding::fold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("ASCII capitals") << "CAFE Rouge" << "cafe rouge";
    QTest::newRow("French accents") << text("Écharpe à fleurs, crème brûlée, maïs") << "echarpe a fleurs, creme brulee, mais";
    QTest::newRow("French ligatures") << text("Œuvre, cœur, Ægir, æther") << "oeuvre, coeur, aegir, aether";
    QTest::newRow("German") << text("Straße GRÜẞE Äpfel Öl") << "strasse grusse apfel ol";
    QTest::newRow("Spanish") << text("Niño, AÑO, ¿Qué?") << text("nino, ano, ¿que?");
    QTest::newRow("Nordic") << text("Ålesund, Øl, Þór, Ðoði") << "alesund, ol, thor, dodi";
    QTest::newRow("Central European") << text("Łódź, Đakovo, ŠKODA, Ħamrun") << "lodz, dakovo, skoda, hamrun";
    QTest::newRow("Turkish dotted and dotless i") << text("İstanbul ılık") << "istanbul ilik";
    QTest::newRow("Greek") << text("ΆΣΤΡΟ ἄστρα") << text("αστρο αστρα");
    QTest::newRow("Cyrillic") << text("Ёлка") << text("елка");
    QTest::newRow("decomposed accents") << text("E\xcc\x81" "charpe") << "echarpe";
    QTest::newRow("ligature and full width") << text("ﬁne ＣＡＦＥ") << "fine cafe";
    QTest::newRow("unit separator") << QStringLiteral("a") + QChar(0x1f) + QStringLiteral("b") << "a b";
    // Marks that are letters stay; a decomposed form folds as its precomposed one.
    QTest::newRow("Japanese voiced mark") << text("ガラス") << text("ガラス");
    QTest::newRow("Japanese decomposed") << text("\xe3\x82\xab\xe3\x82\x99" "ラス") << text("ガラス");
    QTest::newRow("half-width Japanese") << text("ｶﾒﾗ") << text("カメラ");
    QTest::newRow("half-width voiced mark") << text("ｶﾞﾗｽ") << text("ガラス");
    QTest::newRow("Hangul conjoining jamo") << text("\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab") << text("한");
    QTest::newRow("Hindi") << text("हिन्दी") << text("हिन्दी");
    QTest::newRow("outside the BMP") << text("\xf0\x9f\x8e\x81 GIFT \xf0\x90\x90\x80")
                                     << text("\xf0\x9f\x8e\x81 gift \xf0\x90\x90\xa8");
    QTest::newRow("empty") << QString() << QString();
}

void TestKeywordFolding::fold()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(KeywordFolding::fold(text), folded);
}

// The index folds what SQLite gives (UTF-8), the search what was typed: both the same way, also
// for bytes that are not UTF-8.
void TestKeywordFolding::utf8AsUtf16_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("ASCII") << QByteArray("Produit 12 REF-12\x1f" "CAFE");
    QTest::newRow("accents and letters") << text("Écharpe rouge, GRÜẞE, Œuvre, niño, Ålesund, ΆΣΤΡΟ").toUtf8();
    QTest::newRow("decomposed accent") << QByteArray("E\xcc\x81" "charpe");
    QTest::newRow("Japanese decomposed") << QByteArray("\xe3\x82\xab\xe3\x82\x99");
    QTest::newRow("half-width voiced mark") << text("ｶﾞﾗｽ").toUtf8();
    QTest::newRow("Hangul conjoining jamo") << QByteArray("\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab");
    QTest::newRow("outside the BMP") << QByteArray("gift \xf0\x9f\x8e\x81 Box \xf0\x90\x90\x80");
    QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf" "Cafe");
    QTest::newRow("invalid lead byte") << QByteArray("caf\xe9 au lait");
    QTest::newRow("truncated sequence") << QByteArray("caf\xc3");
    QTest::newRow("overlong") << QByteArray("\xc0\xaf" "x");
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80" "x");
    QTest::newRow("noncharacter") << QByteArray("\xef\xbf\xbf" "x");
    // Folds that grow (ligatures, ß) past the room kept for the text's own size.
    QTest::newRow("long growing text") << text("ﬃ ß ﷺ Écharpe en laine tricotée à la main, ").repeated(200).toUtf8();
}

void TestKeywordFolding::utf8AsUtf16()
{
    QFETCH(QByteArray, utf8);
    QByteArray appended("kept\x1f");
    KeywordFolding::appendFoldedUtf8(utf8.constData(), utf8.size(), appended);
    QCOMPARE(appended, QByteArray("kept\x1f") + KeywordFolding::fold(QString::fromUtf8(utf8)).toUtf8());
}

TM_REGISTER_TEST(TestKeywordFolding);
#include "tst_keywordfolding.moc"
