/*
 * Makes text usable as a literal piece of a pattern: "a.b" becomes "a\.b", or "a\.?b" with
 * optional set.
 */
#include "refs/refpatterns.h"

QString refpatterns::escaped(QString text, bool optional)
{
    // Done later, this would double the backslashes that the loop adds.
    text.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    // The question mark leads the list because, with optional, the later steps add question marks
    // that must stay unescaped.
    for (const char *special : {"?", ".", "^", "(", ")", "[", "]", "{", "}", "*", "+"}) {
        text.replace(QLatin1String(special),
                     QLatin1String("\\") + QLatin1String(special) + (optional ? QLatin1String("?") : QString()));
    }
    return text;
}
