#include "convert/textsearch.h"

#include <algorithm>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// Whether a candidate place, whose first and last characters agree with
// the needle's, holds the characters between them too.
inline bool holdsBetween(const ushort *place, const ushort *wanted, int length)
{
    for (int k = 1; k < length - 1; ++k) {
        if (place[k] != wanted[k])
            return false;
    }
    return true;
}

#if defined(__SSE2__) && defined(__GNUC__)
// Whether this processor runs the sixteen-place rounds; asked once.
bool wideRounds()
{
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return supported;
}

// The places among the sixteen from place whose first and last characters
// agree with those of a needle of the given length, as a vector mask.
__attribute__((target("avx2"), always_inline)) inline __m256i wideCandidates(const ushort *chars, int place, int length,
                                                                               __m256i first, __m256i final)
{
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(chars + place));
    const __m256i end = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(chars + place + length - 1));
    return _mm256_and_si256(_mm256_cmpeq_epi16(here, first), _mm256_cmpeq_epi16(end, final));
}

// The first match among the places from place that a byte mask marks, or -1.
inline int matchAmong(const ushort *chars, const ushort *wanted, int length, int place, uint mask)
{
    for (; mask != 0; mask &= mask - 1) {
        const int candidate = place + __builtin_ctz(mask) / 2;
        if (holdsBetween(chars + candidate, wanted, length))
            return candidate;
        mask &= mask - 1; // both bytes of the character
    }
    return -1;
}

// Thirty-two places a round, then sixteen, for a needle of two characters
// or more, from *at while all places of the round are places where a match
// can begin (at most last); the first match, or -1 with *at at the first
// place not looked at. The last characters of a round's places lie at most
// at last + length - 1, the end of the text.
__attribute__((target("avx2"))) int findWide(const ushort *chars, const ushort *wanted, int length, int last, int *at)
{
    const __m256i first = _mm256_set1_epi16(short(wanted[0]));
    const __m256i final = _mm256_set1_epi16(short(wanted[length - 1]));
    int place = *at;
    int found = -1;
    for (; place + 31 <= last; place += 32) {
        const __m256i low = wideCandidates(chars, place, length, first, final);
        const __m256i high = wideCandidates(chars, place + 16, length, first, final);
        const __m256i either = _mm256_or_si256(low, high);
        if (_mm256_testz_si256(either, either))
            continue;
        found = matchAmong(chars, wanted, length, place, uint(_mm256_movemask_epi8(low)));
        if (found < 0)
            found = matchAmong(chars, wanted, length, place + 16, uint(_mm256_movemask_epi8(high)));
        if (found >= 0)
            break;
    }
    for (; found < 0 && place + 15 <= last; place += 16)
        found = matchAmong(chars, wanted, length, place,
                           uint(_mm256_movemask_epi8(wideCandidates(chars, place, length, first, final))));
    *at = place;
    return found;
}
#endif

} // namespace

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
    const int last = size - length; // the last place a match can begin
    int at = std::max(from, 0);
    // Candidates agree with the needle in its first and its last character:
    // far fewer false ones than with the first two, as in markup a needle's
    // second character often follows its first ("&#", "</").
#if defined(__SSE2__) && defined(__GNUC__)
    if (at + 15 <= last && wideRounds()) {
        const int found = findWide(chars, wanted, length, last, &at);
        if (found >= 0)
            return found;
    }
#endif
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi16(short(wanted[0]));
    const __m128i final = _mm_set1_epi16(short(wanted[length - 1]));
    // Eight places a round, all of them places where a match can begin.
    for (; at + 7 <= last; at += 8) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + at));
        const __m128i end = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + at + length - 1));
        int mask = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(here, first), _mm_cmpeq_epi16(end, final)));
        while (mask != 0) {
            const int place = at + __builtin_ctz(uint(mask)) / 2;
            if (holdsBetween(chars + place, wanted, length))
                return place;
            mask &= mask - 1;
            mask &= mask - 1; // both bytes of the character
        }
    }
#endif
    for (; at <= last; ++at) {
        if (chars[at] == wanted[0] && chars[at + length - 1] == wanted[length - 1]
            && holdsBetween(chars + at, wanted, length))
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
