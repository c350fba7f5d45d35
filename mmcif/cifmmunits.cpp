#include "mmcif/cifmmids.h"

#include <QRegExp>

namespace
{

// The rewrites of a unit code, applied in this order to the whole text as
// the rows before left it. A row with a pattern is a regular expression
// (captured groups as \1, \2 ... in its replacement), one without a literal
// text. The "per" rows come before the powers, so "mg_per_ml_squared" reads
// "mg ml^-2^"; a pattern ending in (_|$) consumes the underscore after its
// match, so the second "per" of "a_per_b_per_c" stays a word.
const struct {
    bool pattern;
    const char *from;
    const char *to;
} unitRewrites[] = {
    {false, "electron_volts", "eV"},
    {true, "percent_([vw])(?:eight|olume)_by_([vw])(?:eight|olume)", "%(<i>\\1</i>/<i>\\2</i>)"},
    {false, "8pi2", "8\\p^2^"},
    {true, "_per_cubic(_[^_]+)(_|$)", "\\1^-3^\\2"},
    {true, "_per_cubic(_[^_]+)(_|$)", "\\1^-3^\\2"},
    {true, "_per(_[^_]+)_cubed(_|$)", "\\1^-3^\\2"},
    {true, "_per(_[^_]+)_squared(_|$)", "\\1^-2^\\2"},
    {true, "_per(_[^_]+)(_|$)", "\\1^-1^\\2"},
    {true, "_squared(_|$)", "^2^\\1"},
    {true, "_cubed(_|$)", "^3^\\1"},
    {true, "reciprocal(_[^_]+)(_|$)", "\\1^-1^\\2"},
    {true, "(^|_)cubic(_[^_]+)(_|$)", "\\1\\2^3^\\3"},
    {true, "(^|_)square(_[^_]+)(_|$)", "\\1\\2^2^\\3"},
    {true, "daltons?(\\^|_|$)", "Da\\1"},
    {true, "microns?(\\^|_|$)", "\\mm\\1"},
    {true, "molar(\\^|_|$)", "<i>M</i>\\1"},
    {true, "angstroms?(\\^|_|$)", "\\%A\\1"},
    {true, "degrees?(\\^|_|$)", "\\%\\1"},
    {true, "metres?(\\^|_|$)", "m\\1"},
    {true, "pascals?(\\^|_|$)", "Pa\\1"},
    {true, "electrons?(\\^|_|$)", "e\\1"},
    {true, "watts?(\\^|_|$)", "W\\1"},
    {true, "amperes?(\\^|_|$)", "A\\1"},
    {true, "volts?(\\^|_|$)", "V\\1"},
    {true, "kelvins?(\\^|_|$)", "K\\1"},
    {true, "celsius(\\^|_|$)", "\\%C\\1"},
    {true, "hours?(\\^|_|$)", "h\\1"},
    {true, "minutes?(\\^|_|$)", "min\\1"},
    {true, "seconds?(\\^|_|$)", "s\\1"},
    {true, "grams?(\\^|_|$)", "g\\1"},
    {true, "liters?(\\^|_|$)", "l\\1"},
    {true, "litres?(\\^|_|$)", "l\\1"},
    {true, "arbitrary(\\^|_|$)(?!unit)", "(arbitrary units)\\1"},
    {true, "(^|_)milli", "\\1m"},
    {true, "(^|_)centi", "\\1c"},
    {true, "(^|_)nano", "\\1n"},
    {true, "(^|_)pico", "\\1p"},
    {true, "(^|_)femto", "\\1f"},
    {true, "(^|_)micro", "\\1\\m"},
    {true, "(^|_)kilo", "\\1k"},
    {true, "(^|_)mega", "\\1M"},
    {true, "(^|_)giga", "\\1G"},
    {false, "_", " "},
};

} // namespace

QString cifMMids::translateUnitCode(const QString &code)
{
    QString text = code;
    for (const auto &rewrite : unitRewrites) {
        const QString to = QLatin1String(rewrite.to);
        if (rewrite.pattern)
            text.replace(QRegExp(QLatin1String(rewrite.from), Qt::CaseSensitive, QRegExp::RegExp), to);
        else
            text.replace(QLatin1String(rewrite.from), to);
    }
    return text;
}
