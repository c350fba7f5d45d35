/*
 * Works out the name forms of one author and turns the name into a search link. authorNameForms
 * settles forename, surname, displayed name and initials and writes them back to the record.
 * authorSearchLink builds its key from that surname and those initials, so they must be set first,
 * and it replaces the name with HTML.
 */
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
        // "Surname, Forenames" shows as "Forenames Surname", parted only by a
        // comma with a blank behind it; a name in that order already shows as
        // it stands.
        const QLatin1String separator(", ");
        authorText::splitName(display, &surname, &forenames, separator);
        if (nameComma(display.trimmed(), separator) >= 1)
            display = forenames + QLatin1Char(' ') + surname;
    }
    // The displayed name is already settled here, so moving particles between surname and
    // forenames does not change it; the initials come from the forenames after the move.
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
