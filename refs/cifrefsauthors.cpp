/*
 * Cuts an author text into tokens, sorts them into parallel lists of surnames and initials, and
 * rebuilds the text in house style. classify gives each token a class; extractAuthors acts on that
 * class, on the separator behind the token and on the current mode, with the working state held in
 * one AuthorReader. A reading that ends in "&" or leaves the lists unequal in length stops there.
 * Otherwise a second pass over the authors moves particles and suffixes to their places and joins
 * the names, and the lists are handed out again as corrected.
 */
#include "refs/cifrefs.h"

#include "refs/refpatterns.h"

#include <QRegExp>

// Reading the author part of a reference token by token, in two modes:
// surname mode collects the words of a surname, initials mode the initials
// that follow it. A rule that does not advance leaves the token to be read
// again in the other mode.

namespace
{

#define ACCENT KESTROW_REF_ACCENT
// A bare alternation without brackets of its own: each pattern that uses it has to put it inside a
// group.
#define PARTICLES "van|den|der|de|het|van't|von|las|la|della|de|da|del|des|dos|du|el|le|la|les|ter|ten|zur|d'|l'"

// Initial, Particle and Suffix may all stand among an author's initials; Word is what remains when
// no other class fits, and in initials mode it ends the initials.
enum TokenClass { Initial, Particle, Suffix, Ampersand, Word };

// A pattern matches a token when its first match begins at the token's start.
bool matchesAtStart(const QRegExp &pattern, const QString &text)
{
    return pattern.indexIn(text) == 0;
}

TokenClass classify(const QString &token, QChar separatorStart)
{
    static const QRegExp single(QStringLiteral("\\-?(" ACCENT ")?[A-Z]$"));
    static const QRegExp twoLetters(QStringLiteral("(Th|Tm|Ch|Wm|Hk|St[A-Z])$"));
    // Only with a full stop: 'Yu.' is an initial, 'Yu,' a surname.
    static const QRegExp stopped(
        QStringLiteral("(Yu|Ya|Ae|Ai|Bh|Bi|Chr|Cl|Cm|Cs|Cz|Da|De|Dj|El|Gh|Gy|Hj|Hl|Ij|Ir|Jm|Jna|Ju|Jzn|Kh|Lj|Ll|Ma|Md|"
                       "Nb|Ng|Ph|Qi|Rh|Sh|Sp|Sz|Tj|Vos|Zh|Zs)$"));
    static const QRegExp hyphenated(QStringLiteral("(" ACCENT ")?[A-Z]\\-(" ACCENT ")?[A-Z]$"));
    static const QRegExp particle(QStringLiteral("(" PARTICLES "|Do|De)$"));
    static const QRegExp suffix(QStringLiteral("(II|III|Jr)$"));
    // The patterns end in "$" and must match from the first character, so the whole token has to
    // fit: "Linden" ends in "den" but stays a Word. The order matters for tokens in two patterns:
    // "De" before a full stop is an Initial, before a blank a Particle.
    if (matchesAtStart(single, token) || matchesAtStart(twoLetters, token) ||
        (separatorStart == QLatin1Char('.') && matchesAtStart(stopped, token)) || matchesAtStart(hyphenated, token))
        return Initial;
    if (matchesAtStart(particle, token))
        return Particle;
    if (matchesAtStart(suffix, token))
        return Suffix;
    if (token == QLatin1String("&"))
        return Ampersand;
    return Word;
}

bool startsWithParticleRun(const QString &text)
{
    // Only the beginning is tested, so both "van der" and "van der Berg" give true.
    static const QRegExp run(QStringLiteral("((" PARTICLES "|Do|De)(\\s|$))+"));
    return matchesAtStart(run, text);
}

// The working state of one reading.
struct AuthorReader {
    // The part not yet read; advancing cuts the token and its separator off the front.
    QString text;
    bool surnameMode = true;
    // True while surnameWords holds words of a surname that is not yet complete.
    bool wordsSeen = false;
    // Whether the token last handled in initials mode had a comma or semicolon behind it; this
    // decides if a suffix or particle ends the initials.
    bool afterComma = false;
    int ampersands = 0;
    QString surnameWords;
    QString initialWords;
    // Holds one problem word at a time; a later problem replaces an earlier one.
    QString problem;
    QStringList surnames;
    QStringList initials;

    // Ends the current author's initials; the next token begins a surname.
    void endInitials()
    {
        // An empty entry is appended too, which keeps the lists parallel: "Smith, Jones, A." gives
        // Smith empty initials. The token that led here is not consumed; that is left to the
        // caller.
        initials.append(initialWords.trimmed());
        initialWords.clear();
        wordsSeen = false;
        surnameMode = true;
    }

    // The trailing particles of the previous author, or a new author.
    void closeSurname(const QString &words, bool withEmptyInitials)
    {
        if (!startsWithParticleRun(words) || initials.isEmpty()) {
            surnames.append(words);
            // After a start with an initial, the initials were stored before their surname, so
            // another entry would upset the balance: "J. Smith" already has one of each.
            if (withEmptyInitials && problem != QLatin1String("STARTSWITHINITIAL"))
                initials.append(QString());
        } else {
            initials.last() += QLatin1Char(' ') + words;
        }
    }
};

const char noInitials[] =
    "<a href=\"javascript:void()\" class=\"reflistquery\" title=\"Author surname with no initials?\">";

} // namespace

bool cifRefs::extractAuthors(const QString &authorText, QStringList *surnames, QStringList *initials,
                             QString *resultText)
{
    AuthorReader r;
    r.text = authorText;
    r.text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The blank at the end gives the last token a separator too; without it the pattern would not
    // find a final word.
    r.text = r.text.simplified() + QLatin1Char(' ');
    static const QRegExp saint(QStringLiteral("\\bSt[\\.\\s]+([A-Z])\\."));
    // List numbering such as '[12] ', '3. ' or '(4) '.
    static const QRegExp numbering(QStringLiteral("^[\\[\\(\\{#\\s\\d\\.:\\-\\)\\]\\}]*"));
    // A backslash before the run keeps accent codes made with "," or "."
    // inside their names.
    static const QRegExp separatorPattern(QStringLiteral("[^\\\\]([\\.,;\\s]+)"));
    // "St. J." becomes "StJ", which classify takes as one initial instead of two tokens. The full
    // stop returns when the initial is taken, the blank in the second pass.
    r.text.replace(saint, QStringLiteral("St\\1"));
    r.text.remove(numbering);

    bool reading = true;
    // A rule that leaves its token unread must switch the mode, and the other mode must then
    // consume that token. A new rule that breaks this would keep the loop running forever on the
    // same text.
    while (reading) {
        const int p = separatorPattern.indexIn(r.text);
        if (p == -1)
            break;
        // The match starts at the token's last character, hence p + 1. In "Smith, J. " it starts
        // at 4: the token is "Smith", the separator ", " and the next token begins at 7.
        const QString token = r.text.left(p + 1).trimmed();
        const QString separator = separatorPattern.cap(1);
        const QChar separatorStart = separator.at(0);
        const bool blankSeparator = separatorStart.isSpace();
        const int next = p + 1 + separator.length();
        const bool atEnd = next >= r.text.length();
        const TokenClass kind = classify(token, separatorStart);
        const bool initialLike = kind == Initial || kind == Particle || kind == Suffix;
        auto advance = [&r, next]() { r.text = r.text.mid(next); };
        // Take an initial.
        auto takeInitial = [&]() {
            r.initialWords += QLatin1Char(' ') + token;
            // The full stop was cut off with the separator, or was never typed, so it is written
            // anew; suffixes and particles stand without one.
            if (kind != Suffix && kind != Particle)
                r.initialWords += QLatin1Char('.');
            if (atEnd) {
                r.initials.append(r.initialWords.trimmed());
                reading = false;
                return;
            }
            advance();
            r.wordsSeen = false;
        };

        if (kind == Ampersand) {
            ++r.ampersands;
            if (atEnd) {
                r.problem = QStringLiteral("AMPERSANDATEND");
                break;
            }
            // Words still open here had no comma behind them. As a name they become a surname
            // without initials, as in "Smith & Jones"; as particles, as in "Meer, J. D., van der &
            // Jones, B.", they go to the previous author's initials.
            if (r.surnameMode && r.wordsSeen) {
                const QString words = r.surnameWords.trimmed();
                if (!startsWithParticleRun(words)) {
                    r.surnames.append(words);
                    r.initials.append(QString());
                } else if (!r.initials.isEmpty()) {
                    r.initials.last() += QLatin1Char(' ') + words;
                }
                r.surnameWords.clear();
            } else if (r.surnameMode) {
                r.surnameWords.clear();
            } else {
                // Stored even when empty, so that "Smith, & Jones, B." still has an entry for
                // Smith.
                r.initials.append(r.initialWords.trimmed());
                r.initialWords.clear();
                r.afterComma = false;
            }
            advance();
            r.surnameMode = true;
            r.wordsSeen = false;
        } else if (r.surnameMode && blankSeparator) {
            // An initial is taken as a surname word only while no word has been seen; after one it
            // closes the surname. "Smith J K" therefore gives "Smith" with "J. K.".
            if (kind == Word || kind == Suffix || kind == Particle || !r.wordsSeen) {
                r.surnameWords += QLatin1Char(' ') + token;
                if (atEnd || next >= r.text.trimmed().length()) {
                    r.closeSurname(r.surnameWords.trimmed(), true);
                    break;
                }
                advance();
                r.wordsSeen = true;
            } else {
                // An initial after surname words: the surname is complete.
                r.surnames.append(r.surnameWords.trimmed());
                r.surnameWords.clear();
                r.surnameMode = false;
                r.wordsSeen = false;
            }
        } else if (r.surnameMode && initialLike) {
            if (r.wordsSeen && kind == Particle) {
                // 'Meer, J. D., van der,': particles behind a surname.
                r.surnameWords = (r.surnameWords + QLatin1Char(' ') + token).trimmed();
                // Particles can only go to a previous author; when there is none, they are kept as
                // a surname of their own.
                if (!startsWithParticleRun(r.surnameWords) || r.initials.isEmpty()) {
                    r.surnames.append(r.surnameWords);
                    r.surnameMode = false;
                } else {
                    r.initials.last() += QLatin1Char(' ') + r.surnameWords;
                }
                advance();
                r.surnameWords.clear();
                r.wordsSeen = false;
            } else if (r.wordsSeen) {
                // The token is not consumed: in "Smith Jr., A." the "Jr" closes the surname and is
                // read again as the first of the initials.
                r.surnames.append(r.surnameWords.trimmed());
                r.surnameWords.clear();
                r.surnameMode = false;
                r.wordsSeen = false;
            } else if (kind == Particle) {
                // With no author before it, the particle is itself the surname: "Do, A." gives
                // "Do" with "A.".
                if (r.initials.isEmpty()) {
                    r.surnames.append(token);
                    r.surnameMode = false;
                } else {
                    r.initials.last() += QLatin1Char(' ') + token;
                    r.surnameMode = token.at(0).isLower();
                }
                r.surnameWords.clear();
                advance();
            } else {
                reflogmsg(QStringLiteral("Initial found, but expected surname!"), 2);
                // Reading goes on in initials mode, so the lists are still filled for "J. K.
                // Smith, B. Jones", but the problem word makes the final result false.
                r.problem = QStringLiteral("STARTSWITHINITIAL");
                r.surnameMode = false;
            }
        } else if (r.surnameMode) {
            // Punctuation behind a word completes the surname, together with the words collected
            // before it: "van der Berg," is stored as one entry.
            r.surnameWords += QLatin1Char(' ') + token;
            r.surnames.append(r.surnameWords.trimmed());
            r.surnameWords.clear();
            if (atEnd) {
                if (r.problem != QLatin1String("STARTSWITHINITIAL"))
                    r.initials.append(QString());
                break;
            }
            advance();
            r.surnameMode = false;
            r.wordsSeen = false;
        } else if (kind == Word) {
            // A full word cannot be an initial, so it begins the next author and is read again in
            // surname mode.
            r.endInitials();
            r.afterComma = false;
        } else {
            if ((kind == Suffix || kind == Particle) && r.afterComma) {
                // 'Smith, J., Jr' and 'Meer, J. D., van der,' end the
                // initials with the token; a particle before a blank begins
                // the next author's surname instead.
                if (kind == Particle && blankSeparator) {
                    r.endInitials();
                } else {
                    r.initialWords += QLatin1Char(' ') + token;
                    r.endInitials();
                    advance();
                }
            } else if (kind == Particle && !blankSeparator) {
                // 'Berg, van der, A.' gives 'van der Berg'.
                const QString joined = r.initialWords.trimmed() + QLatin1Char(' ') + token.trimmed();
                // This holds only if nothing but particles was collected since the surname. In
                // "Berg, A. van der, " the joined text begins with "A.", so the particle stays
                // with the initials and the second pass places it.
                if (startsWithParticleRun(joined.trimmed()) && !r.surnames.isEmpty()) {
                    r.surnames.last() = joined + QLatin1Char(' ') + r.surnames.last();
                    r.initialWords.clear();
                    r.wordsSeen = false;
                    advance();
                } else {
                    takeInitial();
                }
            } else {
                takeInitial();
            }
            const QString trimmedSeparator = separator.trimmed();
            r.afterComma = trimmedSeparator.endsWith(QLatin1Char(',')) || trimmedSeparator.endsWith(QLatin1Char(';'));
        }
    }

    *surnames = r.surnames;
    *initials = r.initials;
    // The second pass pairs the lists by index, so unequal lengths must not get past here. The
    // result text is then the problem word alone, without a rebuilt text.
    if (r.problem == QLatin1String("AMPERSANDATEND") || r.surnames.size() != r.initials.size()) {
        if (r.problem != QLatin1String("AMPERSANDATEND"))
            r.problem = QStringLiteral("IMBALANCE");
        *resultText = r.problem;
        return false;
    }

    static const QRegExp firstParticles(
        QStringLiteral("(((\\b|^)(van\\s+den|van\\s+der|van\\s+de|van\\s+het|van't|van|von|de\\s+las|de\\s+la|della|de|"
                       "da|del|des|dos|du|el|le|la|les|ter|ten|zur|d'|l')(\\b|\\s))+)"));
    static const QRegExp trailingParticles(
        QStringLiteral("(((\\b|^)(van\\s+den|van\\s+der|van\\s+de|van\\s+het|van't|van|von|de\\s+las|de\\s+la|della|"
                       "de|da|del|des|dos|du|el|le|la|les|ter|ten|zur|d'|l'|Do|De)(\\b|\\s|$))+$)"));
    static const QRegExp accentedCapital(QStringLiteral(ACCENT "[A-Z]"));
    static const QRegExp hyphenedInitial(QStringLiteral("([A-Z])\\-"));
    static const QRegExp romanSuffix(QStringLiteral("(.*\\b|^)(I{2,3})\\s(.*)"));
    static const QRegExp juniorSuffix(QStringLiteral("(.*)(Jr)\\.?(.*)"));
    static const QRegExp blanks(QStringLiteral("\\s+"));
    static const QRegExp saintInitial(QStringLiteral("St([A-Z])"));
    bool result = r.problem != QLatin1String("STARTSWITHINITIAL");
    QString rebuilt;
    // An empty author text arrives here with no authors and no problem: the result is true, with
    // empty lists and an empty text.
    const int n = r.surnames.size();
    for (int k = 0; k < n; ++k) {
        // References into the reader's lists, so that the corrections below reach the caller when
        // the lists are handed out at the end.
        QString &surname = r.surnames[k];
        QString &initial = r.initials[k];
        // Read from "J.-K.", the initials are "J. -K." and lose the blank here; read from "J-K."
        // they are "J-K." and gain a full stop in the next step. Both end as "J.-K.".
        initial.replace(QLatin1String(" -"), QLatin1String("-"));
        initial.replace(hyphenedInitial, QStringLiteral("\\1.-"));
        initial.replace(romanSuffix, QStringLiteral("\\1\\3 \\2"));
        // A suffix read before the initials goes behind them: "Jr A." becomes "A. Jr". One already
        // at the end gets a second blank in front, which the next step reduces to one.
        initial.replace(juniorSuffix, QStringLiteral("\\1\\3 \\2"));
        initial.replace(blanks, QStringLiteral(" "));
        initial.replace(saintInitial, QStringLiteral("St \\1"));

        if (k == 0) {
            surname = surname.trimmed();
            const bool capital = !surname.isEmpty() && surname.at(0).category() == QChar::Letter_Uppercase;
            // An accented capital may be written as a code that does not begin with a letter, so
            // the category of the first character does not settle it alone.
            if (!capital && !matchesAtStart(accentedCapital, surname)) {
                // Lower-case particles of the first author go behind the initials.
                if (matchesAtStart(firstParticles, surname)) {
                    // cap reads the match made by the test above, which works because
                    // matchesAtStart takes the pattern by reference; no other match with it may
                    // come between.
                    const QString particles = firstParticles.cap(0);
                    surname.remove(particles);
                    initial += QLatin1Char(' ') + particles;
                } else {
                    r.problem = QStringLiteral("lcSURNAME");
                    result = false;
                }
            }
        }
        // For the first author, lower-case particles stay behind the initials, as in "Meer, J. D.
        // van der"; for a later author they move to the front: "van der Meer, J. D.". A
        // capitalised particle goes in front for the first author too, so "Wet, A. De" gives "De
        // Wet, A.".
        if (trailingParticles.indexIn(initial) != -1) {
            const QString particles = trailingParticles.cap(0);
            initial.remove(particles);
            // One blank between the initials and the particles behind them,
            // however many the removal left.
            if (k == 0 && !particles.isEmpty() && particles.at(0).isLower())
                initial = initial.trimmed() + QLatin1Char(' ') + particles;
            else
                surname = particles + QLatin1Char(' ') + surname;
        }
        surname = surname.trimmed();
        initial = initial.trimmed();

        if (initial.isEmpty()) {
            // Missing initials after a start with an initial mean that the pairing itself is in
            // doubt, so the word then is IMBALANCE.
            r.problem = r.problem == QLatin1String("STARTSWITHINITIAL") ? QStringLiteral("IMBALANCE")
                                                                        : QStringLiteral("INITIALS");
            result = false;
            rebuilt += QLatin1String(noInitials) + surname + QLatin1String("</a> ");
        } else {
            rebuilt += surname + QLatin1String(", ") + initial;
        }
        // The "&" is placed by position, before the last author, wherever it stood in the input.
        if (k == n - 2)
            rebuilt += QLatin1String(" & ");
        else if (k < n - 2)
            rebuilt += QLatin1String(", ");
    }

    // A missing "&" is only logged: "Smith, J., Jones, B." still returns true, with "Smith, J. &
    // Jones, B." as its text. The two cases below make the result false and overwrite any earlier
    // problem word.
    if (r.ampersands == 0 && n >= 2) {
        reflogmsg(QStringLiteral("Missing ampersand"), 2);
    } else if (r.ampersands == 1 && n == 1) {
        r.problem = QStringLiteral("AMPERSAND");
        reflogmsg(QStringLiteral("One author but with '&' ?"), 2);
        result = false;
    } else if (r.ampersands >= 2) {
        r.problem = QStringLiteral("AMPERSAND");
        reflogmsg(QStringLiteral("More than one '&' ?"), 2);
        result = false;
    }
    *surnames = r.surnames;
    *initials = r.initials;
    *resultText = result ? rebuilt : r.problem + rebuilt;
    return result;
}
