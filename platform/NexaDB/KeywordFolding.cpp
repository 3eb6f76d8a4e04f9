#include "KeywordFolding.h"

#include <QMutex>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <atomic>
#include <memory>

// Inside the namespace: the library is built as unity sources.
namespace KeywordFolding {
namespace {

const ushort SEPARATOR = 0x1f;

// Letters with no decomposition, as typed without their key (after case folding).
const char* spelt(ushort c)
{
    switch (c) {
    case 0x00df: // ß (ẞ folds to it)
        return "ss";
    case 0x0153: // œ
        return "oe";
    case 0x00e6: // æ
        return "ae";
    case 0x00f8: // ø
        return "o";
    case 0x0111: // đ
    case 0x00f0: // ð
        return "d";
    case 0x0142: // ł
        return "l";
    case 0x00fe: // þ
        return "th";
    case 0x0127: // ħ
        return "h";
    case 0x0131: // ı
        return "i";
    case 0x0167: // ŧ
        return "t";
    default:
        return nullptr;
    }
}

// Whether the combining marks of a decomposition on this base are accents to leave out: Latin,
// Greek and Cyrillic letters, and the combining marks of those scripts standing alone.
bool dropsMarks(ushort base)
{
    return base < 0x0530 || (base >= 0x1d00 && base < 0x2000) || (base >= 0x2c60 && base < 0x2c80)
        || (base >= 0xa640 && base < 0xa6a0) || (base >= 0xa720 && base < 0xa800) || (base >= 0xab30 && base < 0xab70)
        || (base >= 0xff00 && base < 0xff5f);
}

// The fold of one character (without the NFKC of the whole text).
QString foldCodePoint(uint codePoint)
{
    if (codePoint == SEPARATOR)
        return QStringLiteral(" ");
    const QString one = QString::fromUcs4(&codePoint, 1);
    QString decomposed = one.normalized(QString::NormalizationForm_KD);
    if (!decomposed.isEmpty() && dropsMarks(decomposed.at(0).unicode())) {
        QString letters;
        for (const QChar c : qAsConst(decomposed)) {
            if (c.category() != QChar::Mark_NonSpacing)
                letters += c;
        }
        decomposed = letters;
    } else {
        decomposed = one.normalized(QString::NormalizationForm_KC);
    }
    const QString folded = decomposed.toCaseFolded();
    QString result;
    for (const QChar c : folded) {
        if (const char* letters = spelt(c.unicode()))
            result += QLatin1String(letters);
        else
            result += c;
    }
    return result;
}

// Whether a character can compose with its neighbours.
bool composing(uint codePoint)
{
    const UChar32 c = UChar32(codePoint);
    return u_getCombiningClass(c) != 0 || u_getIntPropertyValue(c, UCHAR_NFC_QUICK_CHECK) != UNORM_YES;
}

// Whether the text holding a character folded as `folded` must be put in NFKC first: the character,
// or what it folds to (a half-width voiced mark to the combining one), composes with its neighbours.
bool composes(uint codePoint, const QString& folded)
{
    if (folded.isEmpty())
        return false;
    if (composing(codePoint))
        return true;
    const QVector<uint> codePoints = folded.toUcs4();
    return std::any_of(codePoints.begin(), codePoints.end(), composing);
}

// The folds of 256 characters, in UTF-16 and in UTF-8.
struct Block
{
    struct Entry
    {
        quint16 utf16At = 0;
        quint8 utf16Size = 0;
        bool composes = false;
        quint16 utf8At = 0;
        quint8 utf8Size = 0;
    };
    Entry entries[256];
    QString utf16;
    QByteArray utf8;
};

std::atomic<const Block*> gBlocks[256];
std::unique_ptr<Block> gOwnedBlocks[256];
QBasicMutex gBlocksMutex;

const Block* makeBlock(int high)
{
    auto block = std::make_unique<Block>();
    for (int low = 0; low < 256; ++low) {
        const uint codePoint = uint(high << 8 | low);
        Block::Entry& entry = block->entries[low];
        if (QChar::isSurrogate(codePoint)) {
            // Alone (a pair is folded as one character): kept as it is.
            entry.utf16At = quint16(block->utf16.size());
            entry.utf16Size = 1;
            block->utf16 += QChar(ushort(codePoint));
            continue;
        }
        const QString folded = foldCodePoint(codePoint);
        const QByteArray utf8 = folded.toUtf8();
        entry.utf16At = quint16(block->utf16.size());
        entry.utf16Size = quint8(folded.size());
        entry.composes = composes(codePoint, folded);
        entry.utf8At = quint16(block->utf8.size());
        entry.utf8Size = quint8(utf8.size());
        block->utf16 += folded;
        block->utf8 += utf8;
    }
    gOwnedBlocks[high] = std::move(block);
    return gOwnedBlocks[high].get();
}

const Block::Entry& entryOf(ushort c, const Block*& block)
{
    const int high = c >> 8;
    block = gBlocks[high].load(std::memory_order_acquire);
    if (!block) {
        QMutexLocker locker(&gBlocksMutex);
        block = gBlocks[high].load(std::memory_order_relaxed);
        if (!block) {
            block = makeBlock(high);
            gBlocks[high].store(block, std::memory_order_release);
        }
    }
    return block->entries[c & 0xff];
}

// ASCII folded: small letters, the separator a space.
struct AsciiFold
{
    char map[128];
    AsciiFold()
    {
        for (int c = 0; c < 128; ++c)
            map[c] = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c == SEPARATOR ? ' ' : char(c);
    }
};
const AsciiFold gAscii;

QString foldUtf16(const QString& text, bool inNfkc)
{
    const int size = text.size();
    const ushort* in = text.utf16();
    QString result;
    result.resize(size + 16);
    QChar* out = result.data();
    int at = 0;
    const auto append = [&](const QChar* chars, int count, int left) {
        if (at + count + left > result.size()) {
            result.resize(qMax(at + count + left, result.size() * 2));
            out = result.data();
        }
        std::copy(chars, chars + count, out + at);
        at += count;
    };
    for (int i = 0; i < size; ++i) {
        const ushort c = in[i];
        if (c < 0x80) {
            out[at++] = QLatin1Char(gAscii.map[c]);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(in[i + 1])) {
            const uint codePoint = QChar::surrogateToUcs4(c, in[i + 1]);
            const QString folded = foldCodePoint(codePoint);
            if (!inNfkc && composes(codePoint, folded))
                return foldUtf16(text.normalized(QString::NormalizationForm_KC), true);
            ++i;
            append(folded.constData(), folded.size(), size - i - 1);
            continue;
        }
        const Block* block = nullptr;
        const Block::Entry& entry = entryOf(c, block);
        if (!inNfkc && entry.composes)
            return foldUtf16(text.normalized(QString::NormalizationForm_KC), true);
        append(block->utf16.constData() + entry.utf16At, entry.utf16Size, size - i - 1);
    }
    result.resize(at);
    return result;
}

} // namespace

QString fold(const QString& text)
{
    return foldUtf16(text, false);
}

void appendFoldedUtf8(const char* utf8, int size, QByteArray& out)
{
    const int start = out.size();
    const uchar* in = reinterpret_cast<const uchar*>(utf8);
    const uchar* const end = in + size;
    // What QString::fromUtf8 reads otherwise than as code points (a byte order mark, bytes that
    // are not UTF-8, noncharacters), characters outside the BMP and texts to put in NFKC first go
    // through UTF-16.
    const auto throughUtf16 = [&] {
        out.resize(start);
        out.append(fold(QString::fromUtf8(utf8, size)).toUtf8());
    };
    if (size >= 3 && in[0] == 0xef && in[1] == 0xbb && in[2] == 0xbf)
        return throughUtf16();
    // Room for the rest of the text as it is (ASCII folds to one byte) is always there.
    out.resize(start + size + 16);
    char* o = out.data();
    int at = start;
    while (in < end) {
        while (in < end && *in < 0x80)
            o[at++] = gAscii.map[*in++];
        if (in == end)
            break;
        const uchar lead = *in;
        uint codePoint = 0;
        int length = 0;
        if (lead >= 0xc2 && lead < 0xe0 && end - in >= 2 && (in[1] & 0xc0) == 0x80) {
            codePoint = uint(lead & 0x1f) << 6 | (in[1] & 0x3f);
            length = 2;
        } else if (lead >= 0xe0 && lead < 0xf0 && end - in >= 3 && (in[1] & 0xc0) == 0x80 && (in[2] & 0xc0) == 0x80) {
            codePoint = uint(lead & 0x0f) << 12 | uint(in[1] & 0x3f) << 6 | (in[2] & 0x3f);
            length = 3;
            if (codePoint < 0x800 || QChar::isSurrogate(codePoint) || QChar::isNonCharacter(codePoint))
                return throughUtf16();
        } else {
            return throughUtf16();
        }
        const Block* block = nullptr;
        const Block::Entry& entry = entryOf(ushort(codePoint), block);
        if (entry.composes)
            return throughUtf16();
        in += length;
        const int needed = at + entry.utf8Size + int(end - in);
        if (needed > out.size()) {
            out.resize(qMax(needed + 16, out.size() * 2));
            o = out.data();
        }
        std::copy(block->utf8.constData() + entry.utf8At, block->utf8.constData() + entry.utf8At + entry.utf8Size, o + at);
        at += entry.utf8Size;
    }
    out.resize(at);
}

} // namespace KeywordFolding
