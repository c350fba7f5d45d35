#include "convert/textsearch.h"

#include <algorithm>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// The place in the needle, after its first, whose character the search
// compares along with the first to find candidates: the last, which rules
// out more places by chance than the second ("&#", "</" are common pairs in
// markup), but for the ";" that ends a character reference, which pages
// are full of ("&#978;" is looked for by its "&" and its "8").
inline int probePlace(const ushort *wanted, int length)
{
    return length > 2 && wanted[length - 1] == ';' ? length - 2 : length - 1;
}

// Whether a candidate place, whose first character agrees with the
// needle's, holds the rest of the needle too.
inline bool holdsRest(const ushort *place, const ushort *wanted, int length)
{
    for (int k = 1; k < length; ++k) {
        if (place[k] != wanted[k])
            return false;
    }
    return true;
}

// The first match among the places from place that a byte mask marks, or -1.
inline int matchAmong(const ushort *chars, const ushort *wanted, int length, int place, uint mask)
{
    for (; mask != 0; mask &= mask - 1) {
        const int candidate = place + __builtin_ctz(mask) / 2;
        if (holdsRest(chars + candidate, wanted, length))
            return candidate;
        mask &= mask - 1; // both bytes of the character
    }
    return -1;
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

// The places among the sixteen from place whose characters there and at
// the probe agree with the needle's first and probe characters, as a
// vector mask.
__attribute__((target("avx2"), always_inline)) inline __m256i wideCandidates(const ushort *chars, int place, int probe,
                                                                               __m256i first, __m256i probed)
{
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(chars + place));
    const __m256i there = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(chars + place + probe));
    return _mm256_and_si256(_mm256_cmpeq_epi16(here, first), _mm256_cmpeq_epi16(there, probed));
}

// Thirty-two places a round, then sixteen, for a needle of two characters
// or more, from *at while all places of the round are places where a match
// can begin (at most last); the first match, or -1 with *at at the first
// place not looked at. The probed characters of a round's places lie at
// most at last + probe, within the text.
__attribute__((target("avx2"))) int findWide(const ushort *chars, const ushort *wanted, int length, int probe, int last,
                                             int *at)
{
    const __m256i first = _mm256_set1_epi16(short(wanted[0]));
    const __m256i probed = _mm256_set1_epi16(short(wanted[probe]));
    int place = *at;
    int found = -1;
    for (; place + 31 <= last; place += 32) {
        const __m256i low = wideCandidates(chars, place, probe, first, probed);
        const __m256i high = wideCandidates(chars, place + 16, probe, first, probed);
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
                           uint(_mm256_movemask_epi8(wideCandidates(chars, place, probe, first, probed))));
    *at = place;
    return found;
}

// The places among the sixteen from place that hold one of four characters,
// as a vector mask.
__attribute__((target("avx2"), always_inline)) inline __m256i wideAnyOf(const ushort *chars, int place,
                                                                          const __m256i wanted[4])
{
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(chars + place));
    return _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi16(here, wanted[0]), _mm256_cmpeq_epi16(here, wanted[1])),
                           _mm256_or_si256(_mm256_cmpeq_epi16(here, wanted[2]), _mm256_cmpeq_epi16(here, wanted[3])));
}

// Thirty-two places a round, then sixteen, from *at while the round lies
// within the text; the first place that holds one of the four characters,
// or -1 with *at at the first place not looked at.
__attribute__((target("avx2"))) int findAnyWide(const ushort *chars, int size, const ushort characters[4], int *at)
{
    __m256i wanted[4];
    for (int k = 0; k < 4; ++k)
        wanted[k] = _mm256_set1_epi16(short(characters[k]));
    int place = *at;
    int found = -1;
    for (; place + 32 <= size; place += 32) {
        const __m256i low = wideAnyOf(chars, place, wanted);
        const __m256i high = wideAnyOf(chars, place + 16, wanted);
        const __m256i either = _mm256_or_si256(low, high);
        if (_mm256_testz_si256(either, either))
            continue;
        const uint lowMask = uint(_mm256_movemask_epi8(low));
        found = lowMask != 0 ? place + __builtin_ctz(lowMask) / 2
                             : place + 16 + __builtin_ctz(uint(_mm256_movemask_epi8(high))) / 2;
        break;
    }
    for (; found < 0 && place + 16 <= size; place += 16) {
        const uint mask = uint(_mm256_movemask_epi8(wideAnyOf(chars, place, wanted)));
        if (mask != 0)
            found = place + __builtin_ctz(mask) / 2;
    }
    *at = place;
    return found;
}

// Sixteen places a round from *at while the round and the character behind
// it lie within the text; the first place that holds one of the four first
// characters with one of the four second characters behind it, or -1 with
// *at at the first place not looked at. Places with a first character are
// few enough to look at the second one by one.
__attribute__((target("avx2"))) int findPairWide(const ushort *chars, int size, const ushort firstCharacters[4],
                                                 const ushort secondCharacters[4], int *at)
{
    __m256i firsts[4];
    for (int k = 0; k < 4; ++k)
        firsts[k] = _mm256_set1_epi16(short(firstCharacters[k]));
    const auto second = [&](ushort c) {
        return c == secondCharacters[0] || c == secondCharacters[1] || c == secondCharacters[2]
               || c == secondCharacters[3];
    };
    // One first character, as in rows of references, takes one comparison.
    const bool one = firstCharacters[1] == firstCharacters[0] && firstCharacters[2] == firstCharacters[0]
                     && firstCharacters[3] == firstCharacters[0];
    int place = *at;
    for (; place + 17 <= size; place += 16) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(chars + place));
        const __m256i hits = one ? _mm256_cmpeq_epi16(here, firsts[0]) : wideAnyOf(chars, place, firsts);
        for (uint mask = uint(_mm256_movemask_epi8(hits)); mask != 0; mask &= mask - 1) {
            const int candidate = place + __builtin_ctz(mask) / 2;
            if (second(chars[candidate + 1])) {
                *at = place;
                return candidate;
            }
            mask &= mask - 1; // both bytes of the character
        }
    }
    *at = place;
    return -1;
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
    if (at > last)
        return -1;
    const int probe = probePlace(wanted, length);
#if defined(__SSE2__) && defined(__GNUC__)
    if (at + 15 <= last && wideRounds()) {
        const int found = findWide(chars, wanted, length, probe, last, &at);
        if (found >= 0)
            return found;
    }
#endif
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi16(short(wanted[0]));
    const __m128i probed = _mm_set1_epi16(short(wanted[probe]));
    // Eight places a round, all of them places where a match can begin.
    for (; at + 7 <= last; at += 8) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + at));
        const __m128i there = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + at + probe));
        const uint mask = uint(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(here, first), _mm_cmpeq_epi16(there, probed))));
        const int found = matchAmong(chars, wanted, length, at, mask);
        if (found >= 0)
            return found;
    }
#endif
    for (; at <= last; ++at) {
        if (chars[at] == wanted[0] && chars[at + probe] == wanted[probe] && holdsRest(chars + at, wanted, length))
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
#if defined(__SSE2__) && defined(__GNUC__)
    if (at + 16 <= size && wideRounds()) {
        const int found = findAnyWide(chars, size, wanted, &at);
        if (found >= 0)
            return found;
    }
#endif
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

// Up to four characters, the first repeated to fill the places left.
struct FourCharacters
{
    explicit FourCharacters(const QString &characters)
    {
        for (int k = 0; k < 4; ++k)
            at[k] = characters.at(std::min<int>(k, int(characters.size()) - 1)).unicode();
    }
    bool holds(ushort c) const { return c == at[0] || c == at[1] || c == at[2] || c == at[3]; }
    ushort at[4];
};

// The first place at or after from that holds one of the first characters
// with one of the second characters behind it, or -1.
int findPair(QStringView text, const FourCharacters &firsts, const FourCharacters &seconds, int from)
{
    const int size = int(text.size());
    const ushort *chars = reinterpret_cast<const ushort *>(text.data());
    int at = std::max(from, 0);
#if defined(__SSE2__) && defined(__GNUC__)
    if (at + 17 <= size && wideRounds()) {
        const int found = findPairWide(chars, size, firsts.at, seconds.at, &at);
        if (found >= 0)
            return found;
    }
#endif
#if defined(__SSE2__)
    __m128i first[4];
    __m128i second[4];
    for (int k = 0; k < 4; ++k) {
        first[k] = _mm_set1_epi16(short(firsts.at[k]));
        second[k] = _mm_set1_epi16(short(seconds.at[k]));
    }
    const auto anyOf = [](const ushort *place, const __m128i wanted[4]) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(place));
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(here, wanted[0]), _mm_cmpeq_epi16(here, wanted[1])),
                            _mm_or_si128(_mm_cmpeq_epi16(here, wanted[2]), _mm_cmpeq_epi16(here, wanted[3])));
    };
    for (; at + 9 <= size; at += 8) {
        const int mask = _mm_movemask_epi8(_mm_and_si128(anyOf(chars + at, first), anyOf(chars + at + 1, second)));
        if (mask != 0)
            return at + __builtin_ctz(uint(mask)) / 2;
    }
#endif
    for (; at + 1 < size; ++at) {
        if (firsts.holds(chars[at]) && seconds.holds(chars[at + 1]))
            return at;
    }
    return -1;
}

} // namespace

void textSearch::replaceEach(QString &text, std::initializer_list<Row> rows)
{
    if (rows.size() == 0)
        return;
    QString starts;
    QString seconds;
    bool pairs = true; // every search has a second character
    for (const Row &row : rows) {
        Q_ASSERT(!row.search.isEmpty());
        if (!starts.contains(row.search.front()))
            starts += row.search.front();
        pairs = pairs && row.search.size() >= 2;
        if (pairs && !seconds.contains(row.search.at(1)))
            seconds += row.search.at(1);
    }
    // Candidates are places with a first character and, where every search
    // has one, a second character of a search behind it; with more
    // characters than the filters take every place is one.
    const bool filtered = starts.size() <= 4;
    pairs = pairs && filtered && seconds.size() <= 4;
    const FourCharacters firstFour(starts);
    const FourCharacters secondFour(pairs ? seconds : starts);
    const auto next = [&](int from) {
        if (pairs)
            return findPair(text, firstFour, secondFour, from);
        return filtered ? findAnyOf(text, starts, from) : from;
    };
    const int size = text.size();
    const QChar *chars = text.constData();
    QString out;
    bool replaced = false;
    int copied = 0;
    for (int at = next(0); at >= 0 && at < size; at = next(at)) {
        const Row *hit = nullptr;
        for (const Row &row : rows) {
            if (row.search.size() <= size - at && std::equal(row.search.begin(), row.search.end(), chars + at)) {
                hit = &row;
                break;
            }
        }
        if (hit == nullptr) {
            ++at;
            continue;
        }
        if (!replaced)
            out.reserve(size + 64);
        replaced = true;
        out.append(chars + copied, at - copied);
        out.append(hit->replacement.data(), int(hit->replacement.size()));
        at += int(hit->search.size());
        copied = at;
    }
    if (!replaced)
        return;
    out.append(chars + copied, size - copied);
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
