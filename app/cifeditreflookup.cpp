// Single references: the standard-reference window searched for the CIF
// selection, the reference under the CIF cursor looked up online, and the
// query of the house journals' look-up service for a parsed reference.
#include "app/cifedit.h"

#include "common/textescape.h"
#include "dialogs/ciftextedit.h"
#include "dialogs/refform.h"
#include "refs/refsettings.h"
#include "refs/trovrefs.h"

#include <QRegExp>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

// A line of a reference: not the ";" of a text field, not empty.
bool referenceLine(const QTextBlock &line)
{
    return !line.text().startsWith(QLatin1Char(';')) && !line.text().trimmed().isEmpty();
}

} // namespace

void cifedit::standardRefsAction_activated()
{
    // A few characters selected in the CIF are taken as search words.
    const QString selected =
        textEdit->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (selected.size() > 2) {
        refDialog->searchRefs(selected);
        refDialog->setSearchText(selected);
    }
    refDialog->setVisible(true);
}

QString cifedit::referenceAtCursor()
{
    const QTextCursor cursor = textEdit->textCursor();
    const QTextBlock line = cursor.block();
    if (line.text().trimmed().isEmpty())
        return QString();
    QString text;
    if (line.text().startsWith(QLatin1Char(';'))) {
        text = cursor.selectedText();
    } else {
        // The reference is the run of lines around the cursor that neither
        // are empty nor open or close a text field.
        QTextBlock first = line;
        while (first.previous().isValid() && referenceLine(first.previous()))
            first = first.previous();
        QTextBlock last = first;
        while (last.next().isValid() && referenceLine(last.next()))
            last = last.next();
        QTextCursor run(textEdit->document());
        run.setPosition(first.position());
        run.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        text = run.selectedText();
    }
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text = text.trimmed();
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

void cifedit::lookupRefAction_activated()
{
    if (currentFile.isEmpty())
        return explain(tr("Lookup reference online (place cursor in reference in the CIF window and press CTRL+R)"));
    QString reference = referenceAtCursor();
    // Citation markers of a check in the house mode are no part of it.
    if (refCheckActive)
        reference.remove(QRegExp(QStringLiteral("\\\\\\\\bb\\d+")));
    if (reference.isEmpty())
        return;
    refChecker->lookupReference(reference);
}

bool cifedit::isZunaRef(CifReference *reference)
{
    QString key = reference->journal;
    key.remove(QLatin1Char('.'));
    key.remove(QLatin1String("<i>"));
    key.remove(QLatin1String("</i>"));
    key.remove(QRegExp(QStringLiteral("\\s+")));
    key = key.trimmed().toUpper();
    // The squeezed titles of the two journals that are often written out.
    const QRegExp ostrel(QStringLiteral("JO?U?R?N?A?L?O?F?OSTRELCRYST"));
    const QRegExp ferrow(QStringLiteral("JO?U?R?N?A?L?O?F?FERROWRAD"));
    QString volume = reference->volume;
    volume.remove(QLatin1String("<b>"));
    volume.remove(QLatin1String("</b>"));
    volume = volume.trimmed();

    QString code;
    if (key == QLatin1String("VEXAJ")) {
        code = QStringLiteral("m");
    } else if (key.contains(QLatin1String("ZUNACRYST"))) {
        // The section letter stands in the volume ("E64") or ends the title.
        if (QRegExp(QStringLiteral("[ABCDEFabcdef]\\d+$")).indexIn(volume) == 0) {
            code = volume.left(1).toLower();
            volume.remove(0, 1);
        } else if (QRegExp(QStringLiteral("[ABCDEF]")).exactMatch(key.right(1))) {
            code = key.right(1).toLower();
        } else {
            code = QStringLiteral("q");
        }
    } else if (key.contains(ostrel)) {
        code = QStringLiteral("j");
    } else if (key.contains(ferrow)) {
        code = QStringLiteral("s");
    } else {
        return false;
    }

    const QString page = reference->pages.section(QLatin1Char('-'), 0, 0).trimmed().toLower();
    if (!page.contains(QRegExp(QStringLiteral("[a-z]?\\d+$"))))
        return false;
    // Volume and page come from the author's text: encoded, so that a "&"
    // or "#" in them cannot change the query.
    reference->queryPath = refSettings::journalsite() + QLatin1String("/cgi-bin/quickfind?&journal=") + code +
                           QLatin1String("&volume=") + textEscape::urlQueryValue(volume) + QLatin1String("&page=") +
                           textEscape::urlQueryValue(page) + QLatin1String("&getref=yes");
    return true;
}
