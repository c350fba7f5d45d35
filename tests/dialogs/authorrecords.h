#ifndef KESTROW_TESTS_DIALOGS_AUTHORRECORDS_H
#define KESTROW_TESTS_DIALOGS_AUTHORRECORDS_H

#include "paper/cifauthor.h"

// An author of the paper as the author readers give it: the full name is
// the forenames and the surname.
inline Cifauthor author(const QString &forenames, const QString &surname, const QString &address,
                        const QString &email = QString())
{
    Cifauthor record;
    record.name = forenames + QLatin1Char(' ') + surname;
    record.forename = forenames;
    record.surname = surname;
    record.addressText = address;
    record.email = email;
    return record;
}

#endif
