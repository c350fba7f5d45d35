#include "paper/cifzunaau.h"

#include "paper/authortext.h"

void cifZunaAu::authorNameForms(Cifauthor *author, int mode)
{
    QString display = author->name;
    QString forenames;
    QString surname;
    if (mode == 4) {
        display = author->forename + QLatin1Char(' ') + author->surname;
        if (!author->suffix.isEmpty())
            display += QLatin1Char(' ') + author->suffix;
        forenames = author->forename;
        surname = author->surname;
    } else {
        const int comma = display.indexOf(QLatin1String(", "));
        const int blank = display.lastIndexOf(QLatin1Char(' '));
        if (comma >= 1) {
            forenames = display.mid(comma + 1);
            surname = display.left(comma);
            display = forenames + QLatin1Char(' ') + surname;
        } else if (blank >= 1) {
            surname = display.mid(blank);
            forenames = display.left(blank);
        } else {
            surname = display;
        }
        display = display.trimmed();
        surname = surname.trimmed();
        forenames = forenames.trimmed();
    }
    authorText::moveParticles(&surname, &forenames);
    author->forename = forenames;
    author->surname = surname;
    author->name = display.trimmed();
    author->initials = authorText::initials(forenames, false);
}

void cifZunaAu::authorSearchLink(Cifauthor *author)
{
    bool ok = true;
    QString key =
        author->initials.isEmpty() ? author->surname : author->surname + QLatin1String(", ") + author->initials;
    key = authorText::withoutMarkup(ciftohtmEnts(key, appDir, &ok));
    key.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    const QString display = authorText::symbolSpans(ciftohtmEnts(author->name, appDir, &ok));
    if (key.isEmpty()) {
        author->name = display;
        return;
    }
    author->name = authorText::citationSearchLink(key, display);
}
