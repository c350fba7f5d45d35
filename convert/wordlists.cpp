// The word lists of journal-style formatting, read from text files of the
// resource folder, with built-in lists for the files that cannot be read.

#include "convert/ciftohtm.h"
#include "convert/formattingrules.h"

namespace {

struct WordListFormat {
    bool keepBlankLines;   // a blank line gives an empty entry
    bool firstWordOnly;    // the entry is the text before the first blank
    bool unique;           // a repeated entry is skipped
    QStringList builtIn;   // the list when the file cannot be opened
};

void readWordList(const QString &path, QStringList *list, const WordListFormat &format)
{
    list->clear();
    QStringList lines;
    if (!readResourceLines(path, &lines)) {
        *list = format.builtIn;
        return;
    }
    for (const QString &line : lines) {
        QString entry = line.trimmed();
        if (entry.startsWith(QLatin1Char('#')) || (entry.isEmpty() && !format.keepBlankLines))
            continue;
        if (format.firstWordOnly) {
            for (int i = 0; i < entry.length(); ++i) {
                if (entry.at(i).isSpace()) {
                    entry.truncate(i);
                    break;
                }
            }
        }
        if (format.unique && list->contains(entry))
            continue;
        list->append(entry);
    }
}

} // namespace

void cifToHtm::getUcAbbreviations(const QString &path)
{
    readWordList(path, &ucAbbreviations, {true, true, true, {"KJZ", "PEG", "CCD", "APS"}});
}

void cifToHtm::getProperNames(const QString &path)
{
    readWordList(path, &properNames, {true, false, true, {"Dorothy Hodgkin", "Kestrow"}});
}

void cifToHtm::getItalicNames(const QString &path)
{
    readWordList(path, &italicNames, {false, false, true, {"E. Coli"}});
}

void cifToHtm::getGenera(const QString &path)
{
    readWordList(path, &genera, {false, false, true, {"E. Coli"}});
}

void cifToHtm::getHyphenationList(const QString &path)
{
    readWordList(path, &hyphenationList, {true, false, false, {}});
}
