#include "paper/cifzunaau.h"

#include "common/cifencoding.h"

#include <QFile>
#include <QTextStream>

// Lines of "py/country.map": "#" first is a comment; otherwise, after the
// white space is simplified, two characters of code, one separator and the
// name. Read as every text file we read: UTF-8 when valid, else Latin-1.
void cifZunaAu::getCountries()
{
    countryNames.clear();
    countryCodes.clear();
    QFile file(QStringLiteral("%1py/country.map").arg(appDir));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        logmsg(QStringLiteral("Unable to open resource country.map"), 2);
        return;
    }
    QTextStream stream(&file);
    CifEncoding::prepareStream(&stream, &file);
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QString simple = line.simplified();
        // A line of one or two characters is its own code and name; one of three
        // has no name.
        const QString name = (simple.size() < 3 ? simple : simple.mid(3)).trimmed();
        if (name.isEmpty())
            continue;
        countryNames << name;
        countryCodes << simple.left(2);
    }
}
