#include "convert/textsearch.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

int textSearch::find(QStringView text, QStringView needle, int from)
{
    const int size = int(text.size());
    const int length = int(needle.size());
    if (length == 0)
        return from <= size ? from : -1;
    if (length == 1)
        return int(text.indexOf(needle.front(), from));
    const ushort *chars = reinterpret_cast<const ushort *>(text.data());
    const ushort *wanted = reinterpret_cast<const ushort *>(needle.data());
    const auto holdsAt = [&](int at) { return std::equal(wanted + 2, wanted + length, chars + at + 2); };
    const int last = size - length; // the last place a match can begin
    int at = std::max(from, 0);
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi16(short(wanted[0]));
    const __m128i second = _mm_set1_epi16(short(wanted[1]));
    // Eight places a round, all of them places where a match can begin; the
    // pairs there take the characters up to at + 8, which exist.
    for (; at + 7 <= last; at += 8) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + at + 1));
        int mask = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(here, first), _mm_cmpeq_epi16(next, second)));
        while (mask != 0) {
            const int place = at + __builtin_ctz(uint(mask)) / 2;
            if (holdsAt(place))
                return place;
            mask &= mask - 1;
            mask &= mask - 1; // both bytes of the character
        }
    }
#endif
    for (; at <= last; ++at) {
        if (chars[at] == wanted[0] && chars[at + 1] == wanted[1] && holdsAt(at))
            return at;
    }
    return -1;
}

int textSearch::findAnyOf(QStringView text, QStringView characters, int from)
{
    Q_ASSERT(characters.size() >= 1 && characters.size() <= 4);
    const int size = int(text.size());
    const ushort *chars = reinterpret_cast<const ushort *>(text.data());
    ushort wanted[4];
    for (int k = 0; k < 4; ++k)
        wanted[k] = characters.at(std::min<int>(k, int(characters.size()) - 1)).unicode();
    int at = std::max(from, 0);
#if defined(__SSE2__)
    const __m128i w0 = _mm_set1_epi16(short(wanted[0]));
    const __m128i w1 = _mm_set1_epi16(short(wanted[1]));
    const __m128i w2 = _mm_set1_epi16(short(wanted[2]));
    const __m128i w3 = _mm_set1_epi16(short(wanted[3]));
    for (; at + 8 <= size; at += 8) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + at));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(here, w0), _mm_cmpeq_epi16(here, w1)),
                                          _mm_or_si128(_mm_cmpeq_epi16(here, w2), _mm_cmpeq_epi16(here, w3)));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0)
            return at + __builtin_ctz(uint(mask)) / 2;
    }
#endif
    for (; at < size; ++at) {
        const ushort c = chars[at];
        if (c == wanted[0] || c == wanted[1] || c == wanted[2] || c == wanted[3])
            return at;
    }
    return -1;
}

void textSearch::replaceAll(QString &text, QStringView search, QStringView replacement)
{
    int at = find(text, search);
    if (at < 0)
        return;
    QString out;
    out.reserve(text.size() + (replacement.size() > search.size() ? 64 : 0));
    int copied = 0;
    for (; at >= 0; at = find(text, search, copied)) {
        out.append(text.constData() + copied, at - copied);
        out.append(replacement.data(), int(replacement.size()));
        copied = at + int(search.size());
    }
    out.append(text.constData() + copied, text.size() - copied);
    text = out;
}

namespace {

// The number of three small ASCII letters, or -1 for other characters.
int tripleIndex(const QChar *three)
{
    int key = 0;
    for (int k = 0; k < 3; ++k) {
        const ushort c = three[k].unicode();
        if (c < 'a' || c > 'z')
            return -1;
        key = key * 26 + (c - 'a');
    }
    return key;
}

} // namespace

textSearch::LetterTriples::LetterTriples(QStringView text)
{
    for (int i = 0; i + 2 < int(text.size()); ++i) {
        const int key = tripleIndex(text.data() + i);
        if (key >= 0)
            present.set(key);
    }
}

bool textSearch::LetterTriples::mayHold(QStringView letters) const
{
    for (int i = 0; i + 2 < int(letters.size()); ++i) {
        const int key = tripleIndex(letters.data() + i);
        if (key >= 0 && !present.test(key))
            return false;
    }
    return true;
}
