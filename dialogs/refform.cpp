/*
 * Reads two reference lists into one list of entries and shows them as paragraphs with empty lines
 * between, either all of them or those a search finds. The text goes through readList, normalised
 * and splitEntries into referenceList, which the searches only read, and showEntries turns entries
 * into display text. A click moves the cursor, and the cursor handler selects and copies the
 * paragraph around it. Code that replaces the text must therefore block the view's signals, or the
 * change would count as a click.
 */
#include "dialogs/refform.h"

#include "common/filewrite.h"
#include "services/prompter.h"
#include "dialogs/helpbutton.h"
#include "common/cifencoding.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegExp>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace
{

// The citation of the refinement program's reference paper as our lists
// write it; search results that hold it come first. The full stops after
// the initials stand for any character, so "B X" and "B.X." match as well.
const char refinementCitation[] = "Refiner,\\s+B.\\s+X.\\s+\\(2008\\)";

} // namespace

refForm::refForm(QWidget *parent, const QString &userReferences, const QString &standardReferences)
    : QDialog(parent), cifStringF(this), userReferenceFile(userReferences),
      standardReferenceFile(standardReferences), refEdit(new QTextEdit(this)), findText(new QLineEdit(this)),
      abbrevBox(new QComboBox(this))
{
    setObjectName(QStringLiteral("refsForm"));
    resize(446, 371);
    setWindowTitle(tr("Kestrow - Standard references in CIF format"));

    refEdit->setObjectName(QStringLiteral("refEdit"));
    refEdit->setToolTip(tr("Copy and paste into the CIF"));
    findText->setObjectName(QStringLiteral("findText"));
    findText->setToolTip(tr("Enter search keywords here"));
    auto *findButton = new QPushButton(tr("Find"), this);
    findButton->setObjectName(QStringLiteral("findButton"));
    findButton->setToolTip(tr("Search reference list using keywords"));
    auto *showButton = new QPushButton(tr("Show all"), this);
    showButton->setObjectName(QStringLiteral("showButton"));
    showButton->setToolTip(tr("Show all references in the list"));
    QPushButton *helpButton = makeHelpButton(this);
    helpButton->setObjectName(QStringLiteral("helpButton"));
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *label = new QLabel(tr("List of journal abbreviations:"), this);
    label->setObjectName(QStringLiteral("label"));
    label->setToolTip(tr("Journal abbreviations (for reference only)"));
    abbrevBox->setObjectName(QStringLiteral("abbrevBox"));
    abbrevBox->setEditable(true);
    abbrevBox->setToolTip(tr("Journal abbreviations (for reference only)"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(refEdit);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->addWidget(findText);
    searchRow->addWidget(findButton);
    searchRow->addWidget(showButton);
    searchRow->addWidget(helpButton);
    layout->addLayout(searchRow);
    layout->addWidget(line);
    auto *abbreviationRow = new QHBoxLayout;
    abbreviationRow->setContentsMargins(0, 0, 0, 0);
    abbreviationRow->addWidget(label);
    abbreviationRow->addWidget(abbrevBox, 1);
    layout->addLayout(abbreviationRow);

    // The list must be read before it is shown, as showAllRefs takes its entries from
    // referenceList.
    getMyRefs();
    showAllRefs();
    connect(findButton, &QPushButton::clicked, this, &refForm::findrefs);
    connect(showButton, &QPushButton::clicked, this, &refForm::showAllRefs);
    connect(refEdit, &QTextEdit::cursorPositionChanged, this, &refForm::refEdit_cursorPositionChanged);
    connect(helpButton, &QPushButton::clicked, this, &refForm::showHelp);
    refEdit->setReadOnly(true);
    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
}

QString refForm::readList(const QString &path, bool *readable)
{
    QFile file(path);
    *readable = !path.isEmpty() && file.open(QIODevice::ReadOnly);
    if (!*readable)
        return QString();
    // Lists written on other systems keep their line ends as line feeds.
    QString text = CifEncoding::decode(file.readAll());
    // Pairs of carriage return and line feed are replaced before single carriage returns; the
    // other way round each pair would become two line feeds, which is the mark between entries.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Gives the separators one shape, since splitEntries cuts at two line feeds. Removing a space
// after a line feed first turns a line holding a single space into an empty one.
QString refForm::normalised(const QString &text)
{
    QString result = findreplace(text, QStringLiteral("\n "), QStringLiteral("\n"));
    // The longest runs go first. Five line feeds become two in the pass for five; seven become
    // three in the pass for six, and the pass for three brings them to two.
    for (int run = 6; run >= 3; --run)
        result = findreplace(result, QString(run, QLatin1Char('\n')), QStringLiteral("\n\n"));
    return result;
}

// Cuts between the two line feeds of a pair: a, LF, LF, b gives the entries a, LF and LF, b. Text
// without a pair, even empty text, gives one entry. Three line feeds in a row would add an entry
// holding nothing but a line feed, so normalised has to run first.
QStringList refForm::splitEntries(const QString &text)
{
    QStringList entries;
    QString rest = text;
    for (;;) {
        const int pair = rest.indexOf(QLatin1String("\n\n"));
        if (pair < 0) {
            entries.append(rest);
            return entries;
        }
        entries.append(rest.left(pair + 1));
        rest = rest.mid(pair + 1);
    }
}

// One flag serves both calls: a standard list that cannot be read just contributes empty text,
// while the flag of the second call decides whether the user's list is added.
void refForm::getMyRefs()
{
    referenceList.clear();
    bool readable = false;
    QString text = readList(standardReferenceFile, &readable);
    const QString user = readList(userReferenceFile, &readable);
    if (readable)
        text += QStringLiteral("\n\n") + user;
    userListText = readable ? normalised(user) : QString();
    referenceList = splitEntries(normalised(text));
}

// The bracket counts only at the end of the entry, with at most a full stop and white space behind
// it. The empty line before the note makes it a paragraph of its own, so a click on the reference
// does not copy it, and the leading # makes the cursor handler pass over it.
QString refForm::displayForm(const QString &entry)
{
    return findreplaceRex(entry, QStringLiteral("(\\[.*\\])(\\.?\\s*$)"), QStringLiteral("\n\n#INFO: %1#%2"), 1);
}

void refForm::showEntries(const QStringList &entries)
{
    QString shown;
    for (const QString &entry : entries)
        shown += displayForm(entry) + QStringLiteral("\n\n");
    // Showing a list moves the cursor: that is no click on a reference.
    const QSignalBlocker quiet(refEdit);
    refEdit->setPlainText(shown);
}

void refForm::showAllRefs()
{
    showEntries(referenceList);
}

// Accepts the phrase with any white space between its words, or the words in order with
// punctuation between them. Smith Acta 2008 gives
// (Smith\s+Acta\s+2008)|((Smith)\W*(Acta)?\W*(2008)\W*).
QString refForm::searchExpression(const QString &searchText)
{
    // Backslashes are doubled first; done later, this would also double those put before the
    // special characters.
    QString escaped = findreplace(searchText, QStringLiteral("\\"), QStringLiteral("\\\\"));
    for (const char special : {'.', '?', '^', '(', ')', '[', ']', '{', '}', '*', '+'}) {
        const QString character(QLatin1Char{special});
        escaped = findreplace(escaped, character, QLatin1Char('\\') + character);
    }
    const QString phrase = findreplace(escaped, QStringLiteral(" "), QStringLiteral("\\s+"));
    const QStringList parts = escaped.split(QRegExp(QStringLiteral("\\W+")));
    if (parts.size() < 2)
        return phrase;
    const QRegExp year(QStringLiteral("(18|19|20)[0-9][0-9]"));
    QString words = QLatin1Char('(') + parts.first() + QStringLiteral(")\\W*");
    for (int i = 1; i < parts.size(); ++i) {
        // A word holding a year from 1800 to 2099 must be present, as must the first word. The
        // others are optional, so Smith Jones also finds entries with Smith alone.
        const bool required = year.indexIn(parts.at(i)) >= 0;
        words += QLatin1Char('(') + parts.at(i) + (required ? QStringLiteral(")\\W*") : QStringLiteral(")?\\W*"));
    }
    return QLatin1Char('(') + phrase + QStringLiteral(")|(") + words + QLatin1Char(')');
}

// Tries the whole expression with regard to case, then each word of more than two characters
// without regard to case. Blank search text makes an empty expression, which every entry matches.
bool refForm::searchRefs(const QString &searchText)
{
    const QString collapsed = searchText.simplified();
    const QRegExp expression(searchExpression(collapsed), Qt::CaseSensitive);
    const QRegExp citation(QLatin1String(refinementCitation), Qt::CaseSensitive);

    QStringList found;
    const auto take = [&found, &citation](const QString &entry) {
        if (citation.indexIn(entry) >= 0)
            found.prepend(entry);
        else
            found.append(entry);
    };
    for (const QString &entry : qAsConst(referenceList)) {
        if (expression.indexIn(entry) >= 0)
            take(entry);
    }
    for (const QString &word : collapsed.split(QRegExp(QStringLiteral("\\W+")))) {
        if (word.size() <= 2)
            continue;
        for (const QString &entry : qAsConst(referenceList)) {
            if (entry.contains(word, Qt::CaseInsensitive))
                take(entry);
        }
    }

    if (found.isEmpty()) {
        const QSignalBlocker quiet(refEdit);
        refEdit->setPlainText(searchText + tr(" not found"));
        return false;
    }
    showEntries(found);
    return true;
}

void refForm::findrefs()
{
    searchRefs(findText->text());
}

void refForm::setSearchText(const QString &text)
{
    findText->setText(text);
}

void refForm::setJournalAbbr(const QStringList &abbreviations)
{
    abbrevBox->addItems(abbreviations);
}

void refForm::refEdit_cursorPositionChanged()
{
    QTextCursor cursor = refEdit->textCursor();
    // A selection means that the user is dragging over the text, or that setTextCursor below has
    // called this slot again; returning here ends that recursion.
    if (cursor.hasSelection())
        return;
    const QString current = cursor.block().text().trimmed();
    if (current.isEmpty() || current.startsWith(QLatin1Char('#')))
        return;

    // A reference may run over several blocks, so the search goes up, then down, to an empty block
    // or the end of the document.
    QTextBlock first = cursor.block();
    while (first.previous().isValid() && !first.previous().text().trimmed().isEmpty())
        first = first.previous();
    QTextBlock last = first;
    while (last.next().isValid() && !last.next().text().trimmed().isEmpty())
        last = last.next();
    cursor.setPosition(first.position());
    // The length of a block counts its closing separator, which the 1 leaves out: a last block at
    // 50 with length 21 ends the selection at 70.
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    refEdit->setTextCursor(cursor);

    // QTextCursor::selectedText marks line ends with the paragraph separator.
    const QString text = cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QClipboard *clipboard = QApplication::clipboard();
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        if (mode == QClipboard::Selection && !clipboard->supportsSelection())
            continue;
        // The clipboard takes ownership of the data, so each mode needs an object of its own.
        auto *data = new QMimeData;
        data->setText(text);
        data->setHtml(QStringLiteral("<html><p>") + text + QStringLiteral("</p></html>"));
        clipboard->setMimeData(data, mode);
    }
    QWhatsThis::showText(QCursor::pos(), tr("Copied to clipboard"));
}

void refForm::showHelp()
{
    QWhatsThis::showText(
        QCursor::pos(),
        tr("<p><b>The standard references</b> can be copied into the CIF.<br><br>Click on a reference to copy it - "
           "then paste into the CIF in the usual way.") +
            tr("<br><br>Type keywords into the input box then press 'Find' to search the standard references. Any "
               "references found containing the search string will be displayed.<br><br>Press 'Show all' to "
               "redisplay the entire list.") +
            tr("<br><br>Note: a personal reference list can be stored in ") + userReferenceFile +
            tr("<br><br>(references in CIF format - see ") + standardReferenceFile + tr(" for details)"));
}

bool refForm::saveRefs()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString error = fileWrite::wholeText(userReferenceFile, userListText);
    // The wait cursor has to go before the warning opens, or it would stay while the user reads
    // the message.
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty())
        prompter::instance()->warning(this, tr("Kestrow"),
                                      tr("Cannot write file %1:\n%2.").arg(userReferenceFile, error));
    return error.isEmpty();
}
