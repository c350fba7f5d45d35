/*
 * Lets the user pick or type one value for a CIF data item and sends it out by signal. The
 * constructor copies the item, shows a hint built from its dictionary definition and fills the
 * drop-down from the enumeration or, without one, from a file of values. okClicked checks the
 * text, may store it through rememberValue, emits inputWizFinished and closes. Insert, Cancel and
 * reject() all end in close(), and closeEvent emits the same signal with empty strings, so an
 * accepted value is followed by an empty one.
 */
#include "dialogs/inputwizform.h"

#include "common/filewrite.h"
#include "dialogs/dicform.h"
#include "services/prompter.h"

#include <QCloseEvent>
#include <QCursor>
#include <QLayout>
#include <QFile>
#include <QRegExp>
#include <QShowEvent>
#include <QTextStream>
#include <QWhatsThis>

namespace
{

// Definition fields without content are recognised by this word, not by an empty string.
const QString nullText = QStringLiteral("null");

// The lists of these names come with the program and are never added to.
const QStringList programLists{QStringLiteral("_exptl_crystal_colour"),
                               QStringLiteral("_symmetry_space_group_name_h-m"),
                               QStringLiteral("_space_group_name_h-m_alt")};

QString typeText(const dicDataItem &definition, const QString &note, const QString &special)
{
    QString text = QStringLiteral("<p><b>Type:</b> ") + definition.type;
    const QString type = definition.type.toUpper();
    if (type == QLatin1String("NUMB")) {
        text += definition.typeConditions == QLatin1String("esd")
                    ? QStringLiteral(" [number with standard uncertainty (s.u.) <i>e.g.</i> 1.234(5)]")
                    : QStringLiteral(" [number, optionally with standard uncertainty (s.u.) in parentheses, "
                                     "<i>e.g.</i> 1.234(5)]");
    } else if (type == QLatin1String("CHAR")) {
        text += QStringLiteral("  [character string]");
    }
    if (definition.enumerationRange != nullText) {
        // An open upper end is spelled out: "0.0:" becomes "0.0:infinity" and then "0.0 to
        // infinity", while "0:1" simply reads "0 to 1".
        QString range = definition.enumerationRange;
        if (range.endsWith(QLatin1Char(':')))
            range += QStringLiteral("infinity");
        text += QStringLiteral("<br><b>Range:</b> ") + range.replace(QLatin1Char(':'), QStringLiteral(" to "));
    }
    if (definition.enumerationDefault != nullText)
        text += QStringLiteral("<br><b>Default:</b> ") + definition.enumerationDefault;
    if (!note.isEmpty())
        text += QStringLiteral("<br>") + note;
    return text + special + QStringLiteral("</p>");
}

} // namespace

inputWizForm::inputWizForm(QWidget *parent, CifDataItem &item, const QString &userFolder, const QString &appFolder)
    : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Tool);
    inputBox->setCompleter(nullptr); // no auto-completion
    wizItem = item;
    dataName = item.dataname;
    cifBlockName = item.blockName;
    // Names from the CIF are shown as written, never read as markup.
    dnLabel->setTextFormat(Qt::PlainText);
    dnLabel->setText(cifBlockName == QLatin1String("BRELK")
                         ? dataName
                         : dataName + QStringLiteral(" (in block: ") + cifBlockName + QLatin1Char(')'));
    const dicDataItem &definition = wizItem.dicData;
    typeLabel->setText(typeText(definition, wizItem.note, specialInfo(dataName)));
    // A long hint wraps onto more lines than the form's first height holds.
    resize(width(), qMax(height(), layout()->totalHeightForWidth(width())));

    // valuesFile is set on this branch alone. okClicked calls rememberValue under the same test of
    // the enumeration, so it does not run without a path; keep the two conditions in step. A
    // missing file merely leaves the list empty.
    if (definition.enumeration == nullText) {
        const QString folder =
            listComesWithProgram() ? appFolder + QStringLiteral("user/") : userFolder;
        valuesFile = dicForm::extraValuesPath(folder, dataName);
        QFile file(valuesFile);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream stream(&file);
            stream.setCodec("UTF-8");
            while (!stream.atEnd())
                inputBox->addItem(stream.readLine());
        }
    } else {
        const QStringList values = definition.enumeration.split(QStringLiteral(",\t"));
        if (values.size() >= 2)
            inputBox->addItems(values);
    }
    // The box selects the first entry added to an empty list, so the edit text is set in either
    // case, to nothing for the placeholders.
    const QString &value = wizItem.value;
    if (value == QLatin1String("?") || value == QLatin1String(".") || value == QLatin1String("NOT FOUND"))
        inputBox->clearEditText();
    else
        inputBox->setEditText(value);

    connect(okButton, &QPushButton::clicked, this, &inputWizForm::okClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
    connect(helpButton, &QPushButton::clicked, this, &inputWizForm::showHelp);
    connect(dicButton, &QPushButton::clicked, this, &inputWizForm::showDic);
    connect(inputBox, QOverload<int>::of(&QComboBox::highlighted), this, &inputWizForm::storeValue);
    connect(inputBox, &QComboBox::textActivated, this, &inputWizForm::changeValue);
    inputBox->setFocus();
}

bool inputWizForm::listComesWithProgram() const
{
    // Only the data name is folded to lower case, so entries of programLists must be written in
    // lower case.
    return programLists.contains(dataName.toLower());
}

// Runs while the user moves through the list, before the chosen entry overwrites the box.
// changeValue combines the pick with this earlier text, so the index is not needed.
void inputWizForm::storeValue(int index)
{
    Q_UNUSED(index)
    lastText = inputBox->currentText();
}

// Builds a colour from several picks instead of letting each replace the last. Starting from
// "red", picking "dark" gives "dark red", then "metallic" gives "metallic dark red", "light" gives
// "metallic light red" and "blue" gives "metallic light blue". For other data names it returns at
// once, and the pick stands as the box has set it.
void inputWizForm::changeValue(const QString &pick)
{
    if (dataName.toLower() != QLatin1String("_exptl_crystal_colour"))
        return;
    static const QRegExp modifiers(QStringLiteral(
        "(whitish|blackish|grayish|brownish|reddish|pinkish|orangish|yellowish|greenish|bluish|light|dark)"));
    static const QRegExp lustres(QStringLiteral("(metallic|dull|clear)"));
    static const QRegExp primaries(QStringLiteral(
        "(colourless$|white$|black$|gray$|brown$|red$|pink$|orange$|yellow$|green$|blue$)"));
    const auto contains = [](const QString &text, const QRegExp &expression) {
        return QRegExp(expression).indexIn(text) >= 0;
    };
    // The colour words begin in lower case, so a capital P, C or L or a dash marks a heading.
    // lastText is then left alone and written back below, which undoes the pick.
    const bool heading = !pick.isEmpty() && QStringLiteral("PCL-").contains(pick.at(0));
    if (heading) {
        // A heading of the list, not a word of a colour.
    } else if (pick.endsWith(QLatin1String("ish")) || pick == QLatin1String("dark") ||
               pick == QLatin1String("light")) {
        // A modifier replaces the one present; failing that it goes behind the lustre, so "clear
        // blue" with "dark" becomes "clear dark blue", or else to the front.
        if (contains(lastText, modifiers))
            lastText.replace(modifiers, pick);
        else if (contains(lastText, lustres))
            lastText.replace(lustres, QStringLiteral("\\1 ") + pick);
        else
            lastText = pick + QLatin1Char(' ') + lastText;
    } else if (pick == QLatin1String("metallic") || pick == QLatin1String("dull") || pick == QLatin1String("clear")) {
        if (contains(lastText, lustres))
            lastText.replace(lustres, pick);
        else
            lastText = pick + QLatin1Char(' ') + lastText;
    } else {
        // A trailing blank would keep the $ in primaries from matching the last word.
        lastText = lastText.trimmed();
        if (contains(lastText, primaries))
            lastText.replace(primaries, pick);
        else
            lastText = lastText + QLatin1Char(' ') + pick;
    }
    inputBox->setEditText(lastText.trimmed());
}

void inputWizForm::okClicked()
{
    bool accepted = true;
    // checkInput returns the value to insert or, when it clears accepted, the message to show; the
    // form then stays open for another try.
    const QString result = checkInput(wizItem.dicData, wizItem, &accepted);
    if (!accepted) {
        QWhatsThis::showText(QCursor::pos(), result, this);
        return;
    }
    if (wizItem.dicData.type.toUpper() == QLatin1String("CHAR") && wizItem.dicData.enumeration == nullText)
        rememberValue();
    emit inputWizFinished(dataName, cifBlockName, result);
    close();
}

void inputWizForm::rememberValue()
{
    // The file is rewritten as a whole from the drop-down, with a new value last: "red" and "blue"
    // plus "green" gives three lines. A value equal to an entry, case included, is not added
    // again.
    QString text;
    QStringList entries;
    for (int i = 0; i < inputBox->count(); ++i) {
        entries.append(inputBox->itemText(i));
        text += inputBox->itemText(i) + QLatin1Char('\n');
    }
    // The file holds one value a line: a value of several lines is kept as
    // one line, its lines joined by blanks.
    QString current = inputBox->currentText();
    current.replace(QRegExp(QStringLiteral("[ \\t]*[\\r\\n]+[ \\t]*")), QStringLiteral(" "));
    if (!listComesWithProgram() && !entries.contains(current))
        text += current;
    // The user's own list is the user's data; a list that comes with the
    // program may lie in a folder the user cannot write, and is only kept
    // when it can be.
    const QString error = fileWrite::wholeText(valuesFile, text);
    if (!error.isEmpty() && !listComesWithProgram())
        prompter::instance()->warning(this, tr("Kestrow"), tr("Cannot write file %1:\n%2.").arg(valuesFile, error));
}

void inputWizForm::closeEvent(QCloseEvent *event)
{
    emit inputWizFinished(QString(), QString(), QString());
    event->accept();
}

void inputWizForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A tool window is not always made active when it is shown: its keys
    // would go on to the main window.
    activateWindow();
    raise();
}

// Escape arrives here too; through close() it reaches closeEvent just as Cancel does, so the empty
// signal is still sent.
void inputWizForm::reject()
{
    // The dialog's own rejection only hides it, and the main window would
    // wait for a wizard nobody can see.
    close();
}

void inputWizForm::showDic()
{
    emit lookupDic(dataName);
}

void inputWizForm::showHelp()
{
    QWhatsThis::showText(
        QCursor::pos(),
        QStringLiteral("<p><b>The data input wizard</b> is used to enter missing values in the preprint.<br><br>") +
            QStringLiteral("Any permitted values or values used in previous CIFs are contained in the drop-down "
                           "list.<br><br>Press 'Insert' to add the value to the CIF<br><br>") +
            QStringLiteral("(Note: the <b>data input wizard</b> can be accessed for any data item in the "
                           "experimental table in the <i>preprint</i> by double-clicking the value.)"),
        this);
}
