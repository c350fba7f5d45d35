#include "trovauthors/trovsymbolfont.h"

#include "common/uncodedcharacters.h"

#include <QChar>

namespace trovSymbolFont
{

namespace
{

// The font's public character set, code 0x20 to 0xFF: what each code
// shows, 0 where the font holds no character of its own there (0x7F to
// 0x9F, 0xF0, 0xFF) or only the piece of a sign drawn from several (0x60,
// the radical's extender), which no character stands for.
const ushort table[0x100 - 0x20] = {
    // 0x20: blank, "!", for all, "#", there exists, "%", "&", such that,
    // "(", ")", asterisk operator, "+", ",", minus sign, ".", "/"
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B,
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
    // 0x30: the digits, ":", ";", "<", "=", ">", "?"
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    // 0x40: approximately equal, Alpha, Beta, Chi, Delta, Epsilon, Phi,
    // Gamma, Eta, Iota, theta symbol, Kappa, Lambda, Mu, Nu, Omicron
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    // 0x50: Pi, Theta, Rho, Sigma, Tau, Upsilon, final sigma, Omega, Xi,
    // Psi, Zeta, "[", therefore, "]", up tack, "_"
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
    // 0x60: (radical extender), alpha, beta, chi, delta, epsilon, phi,
    // gamma, eta, iota, phi symbol, kappa, lambda, mu, nu, omicron
    0x0000, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
    // 0x70: pi, theta, rho, sigma, tau, upsilon, pi symbol, omega, xi,
    // psi, zeta, "{", "|", "}", tilde operator
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0x0000,
    // 0x80 to 0x9F: none
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0: euro, Upsilon with hook, prime, less-than or equal, fraction
    // slash, infinity, florin, the four card suits, left-right, left, up,
    // right and down arrows
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    // 0xB0: degree, plus-minus, double prime, greater-than or equal,
    // times, proportional to, partial differential, bullet, division,
    // not equal, identical to, almost equal, ellipsis, vertical and
    // horizontal line extensions, downwards arrow with corner leftwards
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
    // 0xC0: alef, black-letter I and R, script P, circled times and plus,
    // empty set, intersection, union, superset, superset or equal, not a
    // subset, subset, subset or equal, element of, not an element of
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    // 0xD0: angle, nabla, registered, copyright, trade mark (serif),
    // n-ary product, square root, dot operator, not, logical and, logical
    // or, the double arrows left-right, left, up, right and down
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    // 0xE0: lozenge, left angle bracket, registered, copyright, trade mark
    // (sans serif), n-ary summation, the pieces of tall left parentheses,
    // brackets and braces
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
    // 0xF0: (none), right angle bracket, integral, the pieces of a tall
    // integral, of tall right parentheses, brackets and braces
    0x0000, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0x0000,
};

} // namespace

uint shown(uint written)
{
    // A word processor writes a character placed from the font's own table
    // in the private-use block at 0xF000 plus its code.
    const uint code = written >= 0xF020 && written <= 0xF0FF ? written - 0xF000 : written;
    return code >= 0x20 && code <= 0xFF ? table[code - 0x20] : 0;
}

QString read(const QString &text, QList<uint> *unnamed)
{
    QString shownText;
    shownText.reserve(text.size());
    const QVector<uint> codes = text.toUcs4();
    for (const uint code : codes) {
        const uint character = QChar::isSpace(code) ? code : shown(code);
        if (character != 0) {
            shownText += QString::fromUcs4(&character, 1);
            continue;
        }
        shownText += QString::fromUcs4(&code, 1);
        if (unnamed && uncodedCharacters::isCharacter(code) && QChar::category(code) != QChar::Other_Control &&
            !unnamed->contains(code))
            unnamed->append(code);
    }
    return shownText;
}

} // namespace trovSymbolFont
