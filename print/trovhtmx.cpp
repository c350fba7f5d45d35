// The print-preview dialog: its documents, fonts, style sheets, printer,
// toolbar and actions.
#include "print/trovhtmx.h"

#include "common/fileread.h"
#include "common/textescape.h"
#include "convert/markupbounds.h"
#include "print/countingprinter.h"
#include "print/printdocument.h"
#include "print/printworkers.h"
#include "print/trovhtmxready.h"
#include "services/commandicons.h"

#include "services/lineedit.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleValidator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegExp>
#include <QScreen>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Holds the toolbar and the preview; offers no context menu, so the toolbar
// cannot be hidden by accident.
class QPrintPreviewMainWindow : public QMainWindow
{
public:
    explicit QPrintPreviewMainWindow(QWidget *parent) : QMainWindow(parent) {}
    QMenu *createPopupMenu() override { return nullptr; }
};

// Accepts zoom entries such as "150%" or "12.5": a trailing "%" is allowed,
// and no more than four digits before the decimal point.
class ZoomFactorValidator : public QDoubleValidator
{
public:
    ZoomFactorValidator(double bottom, double top, int decimals, QObject *parent)
        : QDoubleValidator(bottom, top, decimals, parent)
    {
    }

    State validate(QString &input, int &pos) const override
    {
        bool replacePercent = false;
        if (input.endsWith(QLatin1Char('%'))) {
            input.chop(1);
            replacePercent = true;
        }
        State state = QDoubleValidator::validate(input, pos);
        if (replacePercent)
            input += QLatin1Char('%');
        const int maxDigits = 4;
        if (state == Intermediate) {
            const int point = input.indexOf(QLocale::system().decimalPoint());
            if ((point >= 0 && point > maxDigits) || (point < 0 && input.length() > maxDigits))
                return Invalid;
        }
        return state;
    }
};

const char *const fontFiles[] = {"cosmeticab.ttf", "cosmeticabi.ttf", "cosmeticai.ttf", "cosmeticar.ttf",
                                 "timesbd.ttf",    "timesbi.ttf",     "timesi.ttf",     "times.ttf",
                                 "opbi____.ttf",   "opcb____.ttf",    "opcr____.ttf",   "opi_____.ttf"};

// The sheets used when "py/printa.css" or "py/printb.css" is missing. The
// first column is the one-column value, the second the two-column one.
QString builtInSheet(bool twoColumns)
{
    const auto pick = [twoColumns](const char *one, const char *two) {
        return QLatin1String(twoColumns ? two : one);
    };
    return QStringList{
               QStringLiteral("p {font-family: \"Times New Roman\", Times, Serif; font-size: ") + pick("12pt}", "10pt}"),
               // No text size for cells here: the rich-text import gives an
               // italic or subscript run in a cell the first size that any
               // rule names for the cell, not the last, and the run then
               // stands taller than its row and off the line of its column.
               QStringLiteral("td, .tabledata {font-family: \"Times New Roman\", Times, Serif}"),
               QStringLiteral("p {text-align:justify}"),
               QStringLiteral("td, .tabledata, .tabledatax {padding:1px; font-size: ") + pick("9pt}", "8pt}"),
               QStringLiteral(".tabledatax {vertical-align:middle}"),
               QStringLiteral("h1, h2, h3, .heading1, .heading2 {font-family: cosmetica; font-size: ")
                   + pick("12pt}", "9pt}"),
               QStringLiteral("h1 {font-size: 12pt}"),
               QStringLiteral(".heading1, .heading2 {font-weight:bold; margin-top:6px}"),
               // What a heading paragraph holds in spans (an accented letter
               // of a name, an affiliation mark) would take the serif of the
               // paragraphs otherwise.
               QStringLiteral(".heading1 *, .heading2 * {font-family: cosmetica}"),
               QStringLiteral("h4, .heading3, .heading4 {font-family: \"Times New Roman\"; font-size: ")
                   + pick("12pt", "10pt") + QStringLiteral("; font-weight:normal; font-style:italic}"),
               // Marks the headings that the paginator keeps with the first
               // lines of what follows them: a table's number and caption
               // among them, so that neither stands alone at a page foot
               // with its table on the next page.
               QStringLiteral("h1, h2, h3, h4, .heading1, .heading2, .heading3, .heading4, .figureheading, "
                              ".tablehead, .tableheading, .tableheadingtext {page-break-before:always}"),
               // The supporting information's tables head their division with
               // a heading span, and the division's first line is that heading.
               QStringLiteral(".tablewrapcoords, .tablewrapadps, .tablewrapgeomlong, .tablewraphbondslong "
                              "{page-break-before:always}"),
               // And the notes under a table, which the paginator keeps with
               // the table's last rows.
               QStringLiteral(".tablefootnote, table.noborder {page-break-after:always}"),
               QStringLiteral("a {text-decoration:none; color:black}"),
               QStringLiteral(".trovaffiliations, .auemail {font-family: cosmetica; font-size: ")
                   + pick("10pt}", "8pt}"),
               QStringLiteral("p.trovref {text-indent:-12px}"),
               QStringLiteral(".fignum, .tablenum {font-family: cosmetica}"),
           }
               .join(QLatin1Char('\n'));
}

// The whole content of a style-sheet file and a line feed; false when it
// cannot be read. Read as the program reads a file that may not be what
// its name promises: a FIFO, a device or a file larger than a record is
// passed over, never waited on or read into memory.
bool readSheet(const QString &path, QString *sheet)
{
    QByteArray bytes;
    if (!fileRead::whole(path, &bytes, fileRead::recordLimit).isEmpty())
        return false;
    *sheet = QString::fromUtf8(bytes.replace("\r\n", "\n")) + QLatin1Char('\n');
    return true;
}

// The class names that the class attributes of html give, in lower case;
// false when a class attribute holds a character reference, whose names
// only the reader of the page knows.
bool classNames(const QString &html, QSet<QString> *names)
{
    const QLatin1String attribute("class");
    for (int at = html.indexOf(attribute, 0, Qt::CaseInsensitive); at >= 0;
         at = html.indexOf(attribute, at + attribute.size(), Qt::CaseInsensitive)) {
        int i = at + attribute.size();
        while (i < html.size() && html.at(i).isSpace())
            ++i;
        if (i >= html.size() || html.at(i) != QLatin1Char('='))
            continue;
        ++i;
        while (i < html.size() && html.at(i).isSpace())
            ++i;
        int end = i;
        if (i < html.size() && (html.at(i) == QLatin1Char('"') || html.at(i) == QLatin1Char('\''))) {
            const QChar quote = html.at(i++);
            end = html.indexOf(quote, i);
            if (end < 0)
                end = html.size();
        } else {
            while (end < html.size() && !html.at(end).isSpace() && html.at(end) != QLatin1Char('>'))
                ++end;
        }
        const QStringRef value = html.midRef(i, end - i);
        if (value.contains(QLatin1Char('&')))
            return false;
        for (const QStringRef &name : value.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            names->insert(name.trimmed().toString().toLower());
    }
    return true;
}

// The sheet without the selectors that name a class no class attribute of
// the document has: they match nothing in it, and matching each of them
// against every element is most of the time that reading a long
// supplement takes. The rules keep their order, and every rule that can
// match keeps all its declarations. A sheet that is not a plain list of
// rules of simple selectors (comments, at-rules, escapes) is taken whole;
// so is a long one, whose rules are weighed by their place in it.
QString sheetFor(const QString &sheet, const QSet<QString> &classes)
{
    if (sheet.contains(QLatin1Char('@')) || sheet.contains(QLatin1String("/*")) || sheet.contains(QLatin1String("<!--")) ||
        sheet.contains(QLatin1Char('\\')) || sheet.count(QLatin1Char('}')) > 200)
        return sheet;
    static const QRegExp classSelector(QStringLiteral("^[A-Za-z0-9]*\\.([A-Za-z_][A-Za-z0-9_-]*)$"));
    QString pruned;
    int from = 0;
    for (;;) {
        const int open = sheet.indexOf(QLatin1Char('{'), from);
        if (open < 0)
            break;
        const int close = sheet.indexOf(QLatin1Char('}'), open);
        const QString selectors = sheet.mid(from, open - from);
        if (close < 0 || selectors.contains(QLatin1Char('}')) || selectors.contains(QLatin1Char('"')) ||
            selectors.contains(QLatin1Char('\'')) || sheet.midRef(open + 1, close - open - 1).contains(QLatin1Char('{')))
            return sheet;
        QStringList kept;
        for (const QString &selector : selectors.split(QLatin1Char(','))) {
            const QString simple = selector.trimmed();
            if (simple.isEmpty())
                return sheet;
            QRegExp match = classSelector;
            if (match.exactMatch(simple) && !classes.contains(match.cap(1).toLower()))
                continue;
            kept << simple;
        }
        if (!kept.isEmpty())
            pruned += kept.join(QLatin1String(", ")) + QLatin1Char(' ') + sheet.midRef(open, close - open + 1) +
                      QLatin1Char('\n');
        from = close + 1;
    }
    if (!sheet.midRef(from).trimmed().isEmpty())
        return sheet;
    return pruned;
}

// Where the marker comment "<!-- NAME: TEXT /NAME -->" that the program
// writes begins (at its "<!--"), found by a literal search: the first
// "NAME:" with white space on both sides and "<!--" before it; -1 when
// there is none. *textFrom is where TEXT may begin.
int markerStart(const QString &html, const QString &name, int *textFrom)
{
    const QString opening = name + QLatin1Char(':');
    for (int at = html.indexOf(opening); at >= 0; at = html.indexOf(opening, at + opening.size())) {
        int open = at;
        while (open > 0 && html.at(open - 1).isSpace())
            --open;
        const int after = at + opening.size();
        if (open == at || open < 4 || html.midRef(open - 4, 4) != QLatin1String("<!--") || after >= html.size() ||
            !html.at(after).isSpace())
            continue;
        *textFrom = after;
        return open - 4;
    }
    return -1;
}

// Whether "/NAME" at at ends a marker: white space before it (after from)
// and after it, then "-->".
bool markerEndAt(const QString &html, int at, int size, int from)
{
    if (at - 1 <= from || !html.at(at - 1).isSpace())
        return false;
    int close = at + size;
    while (close < html.size() && html.at(close).isSpace())
        ++close;
    return close > at + size && html.midRef(close, 3) == QLatin1String("-->");
}

// The text of a marker comment, or a null string: with first, that of its
// first end, else that of its last. Each marker is found once, whatever
// the page holds of starts without their end.
QString marker(const QString &html, const char *name, bool first)
{
    int from = 0;
    if (markerStart(html, QLatin1String(name), &from) < 0)
        return QString();
    const QString ending = QLatin1Char('/') + QLatin1String(name);
    int end = -1;
    if (first) {
        for (int at = html.indexOf(ending, from + 1); at >= 0 && end < 0; at = html.indexOf(ending, at + 1))
            end = markerEndAt(html, at, ending.size(), from) ? at : -1;
    } else {
        for (int at = html.lastIndexOf(ending); at > from && end < 0;
             at = at == 0 ? -1 : html.lastIndexOf(ending, at - 1))
            end = markerEndAt(html, at, ending.size(), from) ? at : -1;
    }
    if (end < 0)
        return QString();
    return textEscape::commentText(html.mid(from, end - from).trimmed());
}

QString documentType(const QString &html, int index)
{
    for (const char *type : {"art", "sup", "supx"}) {
        if (html.contains(QStringLiteral("<!-- vexadoctype:%1 -->").arg(QLatin1String(type))))
            return QLatin1String(type);
    }
    if (index == 0)
        return QStringLiteral("art");
    if (index == 2)
        return QStringLiteral("sup");
    return QString();
}

} // namespace

QTextDocument *trovHtmX::newDocument() const
{
    auto *doc = new printDocument(pictureFolder);
    doc->setDefaultFont(QFont(QStringLiteral("Times New Roman"), 10));
    return doc;
}

void trovHtmX::dropRepeatedHead(QTextDocument *doc)
{
    if (doc->property("doctype").toString() != QLatin1String("sup"))
        return;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text().trimmed();
        if (text.isEmpty())
            continue;
        if (text.compare(QLatin1String("supporting information"), Qt::CaseInsensitive) == 0) {
            QTextCursor line(block);
            line.select(QTextCursor::BlockUnderCursor);
            line.removeSelectedText();
        }
        return;
    }
}

// Icons of our own resource, else Qt's own print-preview icons of the same
// name; an action without either shows its text.
void qt_setupActionIcon(QAction *action, const QLatin1String &name)
{
    // Printing is a standard action: the desktop's print icon. The exports,
    // the column layouts and the line numbers have pictures of their own.
    const QString own = QLatin1String("printpreview/") + name + QLatin1String("-24.png");
    if (name == QLatin1String("print") || commandIcons::drawn(own)) {
        action->setIcon(commandIcons::icon(own));
        return;
    }
    QIcon icon;
    for (const QString &base : {QStringLiteral(":/images/printpreview/"),
                                QStringLiteral(":/qt-project.org/dialogs/qprintpreviewdialog/images/")}) {
        if (QFile::exists(base + name + QLatin1String("-24.png"))) {
            icon.addFile(base + name + QLatin1String("-24.png"), QSize(24, 24));
            if (QFile::exists(base + name + QLatin1String("-32.png")))
                icon.addFile(base + name + QLatin1String("-32.png"), QSize(32, 32));
            break;
        }
    }
    action->setIcon(icon);
}

trovHtmX::trovHtmX(const QStringList &htmlTexts, const QString &file, const QString &exportText, QWidget *parent,
                   const QString &pictureFolder)
    : QDialog(parent), lineNumbering(-1), layoutColumns(1), htmlTexts(htmlTexts), pictureFolder(pictureFolder)
{
    const QFileInfo fileInfo(file);
    // A file that does not exist has no canonical folder.
    basePath = (fileInfo.exists() ? fileInfo.canonicalPath() : QString()) + QLatin1Char('/') + fileInfo.completeBaseName();
    runningFoot = fileInfo.fileName();

    const QString programFolder = QCoreApplication::applicationDirPath();
    for (const char *font : fontFiles)
        QFontDatabase::addApplicationFont(programFolder + QLatin1String("/fonts/") + QLatin1String(font));
    if (!readSheet(programFolder + QLatin1String("/py/printa.css"), &oneColumnSheet))
        oneColumnSheet = builtInSheet(false);
    if (!readSheet(programFolder + QLatin1String("/py/printb.css"), &twoColumnSheet))
        twoColumnSheet = builtInSheet(true);

    htmlExportText = !exportText.isEmpty() ? exportText : htmlTexts.value(0);
    workers = std::make_unique<PrintWorkers>();
    for (int i = 0; i < htmlTexts.size(); ++i)
        addDocuments(htmlTexts.at(i), i);
    // The two-column documents are read when they are first printed.
    readDocuments(oneColumnDocs);

    for (int i = 0; i < oneColumnDocs.size(); ++i) {
        if (oneColumnDocs.at(i)->property("doctype").toString() != QLatin1String("art"))
            continue;
        paperTitle = oneColumnDocs.at(i)->metaInformation(QTextDocument::DocumentTitle).simplified();
        QRegExp author(QStringLiteral("<meta\\s+name=\"author\"\\s+content=\"([^\"]*)\""));
        if (author.indexIn(htmlTexts.at(i)) >= 0)
            paperAuthor = QTextDocumentFragment::fromHtml(author.cap(1)).toPlainText().simplified();
        break;
    }

    // It counts the text each print brings onto the page (printX).
    printer = new CountingPrinter(QPrinter::HighResolution);
    // The print job and the PDF are named after the paper.
    printer->setDocName(paperTitle);
    // Exactly this size: left to match, it is taken for US letter.
    printer->setPageSize(QPageSize(QSizeF(609.7, 793.7), QPageSize::Point, QString(), QPageSize::ExactMatch));
    printer->setPageMargins(QMarginsF(60, 72, 60, 72), QPageLayout::Point);
    // The log names what the page cuts of the documents read.
    for (const QTextDocument *doc : qAsConst(oneColumnDocs)) {
        const QRect page = printer->pageRect();
        const QString cuts = preformattedCuts(doc, printer, page.right() - page.left() + 1);
        if (!cuts.isEmpty())
            markupBounds::note(&boundedNotes, cuts);
    }
    // The caller logs boundedNotes now; those of documents read later are
    // said by boundedNote.
    notesHandedOn = true;
    ownPrinter = true;
    initialized = false;

    preview = new QPrintPreviewWidget(printer, this);
    connect(preview, &QPrintPreviewWidget::paintRequested, this, &trovHtmX::printPreview);
    connect(preview, &QPrintPreviewWidget::previewChanged, this, &trovHtmX::_q_previewChanged);
    setupActions();

    pageNumEdit = new LineEdit;
    pageNumEdit->setAlignment(Qt::AlignRight);
    pageNumEdit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pageNumLabel = new QLabel;
    connect(pageNumEdit, &QLineEdit::editingFinished, this, &trovHtmX::_q_pageNumEdited);

    zoomFactor = new QComboBox;
    zoomFactor->setEditable(true);
    zoomFactor->setMinimumContentsLength(7);
    zoomFactor->setInsertPolicy(QComboBox::NoInsert);
    auto *zoomEditor = new LineEdit;
    zoomEditor->setValidator(new ZoomFactorValidator(1, 1000, 1, zoomEditor));
    zoomFactor->setLineEdit(zoomEditor);
    for (double factor : {12.5, 25.0, 50.0, 100.0, 125.0, 150.0, 200.0, 400.0, 800.0})
        zoomFactor->addItem(QCoreApplication::translate("QPrintPreviewDialog", "%1%").arg(factor));
    connect(zoomFactor->lineEdit(), &QLineEdit::editingFinished, this, &trovHtmX::_q_zoomFactorChanged);
    connect(zoomFactor, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &trovHtmX::_q_zoomFactorChanged);

    auto *mw = new QPrintPreviewMainWindow(this);
    auto *toolbar = new QToolBar(mw);
    toolbar->addAction(fitWidthAction);
    toolbar->addAction(fitPageAction);
    toolbar->addSeparator();
    toolbar->addWidget(zoomFactor);
    toolbar->addAction(zoomOutAction);
    toolbar->addAction(zoomInAction);
    // The layout choice only matters when some text has a two-column form.
    if (hasTwoColumnText) {
        toolbar->addSeparator();
        toolbar->addAction(singleColumnAction);
        toolbar->addAction(twoColumnAction);
    }
    toolbar->addAction(lineNumbersAction);
    toolbar->addSeparator();
    toolbar->addAction(firstPageAction);
    toolbar->addAction(prevPageAction);
    auto *pageEdit = new QWidget(toolbar);
    auto *vboxLayout = new QVBoxLayout;
    vboxLayout->setContentsMargins(0, 0, 0, 0);
    auto *formLayout = new QFormLayout;
    formLayout->setWidget(0, QFormLayout::LabelRole, pageNumEdit);
    formLayout->setWidget(0, QFormLayout::FieldRole, pageNumLabel);
    vboxLayout->addLayout(formLayout);
    vboxLayout->setAlignment(Qt::AlignVCenter);
    pageEdit->setLayout(vboxLayout);
    toolbar->addWidget(pageEdit);
    toolbar->addAction(nextPageAction);
    toolbar->addAction(lastPageAction);
    toolbar->addSeparator();
    toolbar->addAction(singleModeAction);
    toolbar->addAction(facingModeAction);
    toolbar->addAction(overviewModeAction);
    // Printing and the exports stand on a toolbar of their own, so that
    // they can take a row of their own where one row is too short.
    auto *output = new QToolBar(mw);
    output->addAction(pageSetupAction);
    output->addAction(printAction);
    output->addSeparator();
    output->addAction(exportPdfAction);
    output->addAction(exportPsAction);
    output->addAction(exportRtfAction);
    output->addAction(exportHtmlAction);
    for (QToolBar *bar : {toolbar, output}) {
        bar->setMovable(false);
        bar->setFloatable(false);
    }

    for (QAction *zoom : {zoomInAction, zoomOutAction}) {
        auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(zoom));
        button->setAutoRepeat(true);
        button->setAutoRepeatInterval(200);
        button->setAutoRepeatDelay(200);
        connect(button, &QAbstractButton::clicked, this,
                zoom == zoomInAction ? &trovHtmX::_q_zoomIn : &trovHtmX::_q_zoomOut);
    }

    mw->addToolBar(toolbar);
    mw->addToolBar(output);
    mw->setCentralWidget(preview);
    mw->setParent(this, Qt::Widget);
    auto *topLayout = new QVBoxLayout;
    topLayout->addWidget(mw);
    topLayout->setContentsMargins(0, 0, 0, 0);
    setLayout(topLayout);

    QString caption = QStringLiteral("Print Preview");
    if (!printer->docName().isEmpty())
        caption += QLatin1String(": ") + printer->docName();
    setWindowTitle(caption);

    if (!printer->isValid() || printer->outputFormat() != QPrinter::NativeFormat)
        pageSetupAction->setEnabled(false);
    preview->setFocus();
    layoutColumns = 1;
    printDialog = new QPrintDialog(printer, this);
    setWindowFlags(Qt::Tool);
    // As large as the page wants it, on the screen the window opens on.
    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() : QSize(1200, 850);
    resize(qMin(1200, room.width()), qMin(850, room.height()));
    layToolbars(mw, toolbar, output);
}

void trovHtmX::layToolbars(QMainWindow *window, QToolBar *view, QToolBar *output)
{
    // Every command stands on the toolbars at every width the dialog may
    // take: the toolbar's overflow button cannot open a toolbar that lies
    // in a dialog. The page number box is as wide as a one-digit count
    // here; the slack is room for a longer count and the spacing of the
    // toolbar area.
    updatePageNumLabel();
    const int slack = 48;
    const int oneRow = view->sizeHint().width() + output->sizeHint().width() + slack;
    int needed = oneRow;
    if (oneRow > width()) {
        window->insertToolBarBreak(output);
        needed = qMax(view->sizeHint().width(), output->sizeHint().width()) + slack;
    }
    setMinimumWidth(needed);
}

trovHtmX::~trovHtmX()
{
    // The editors hand over what they hold when they lose the focus, as the
    // dialog is taken down: the preview they would act on goes first.
    disconnect(zoomFactor->lineEdit(), nullptr, this, nullptr);
    disconnect(zoomFactor, nullptr, this, nullptr);
    disconnect(pageNumEdit, nullptr, this, nullptr);
    // The print dialog and the preview use the printer: they go first.
    delete printDialog;
    delete preview;
    if (ownPrinter)
        delete printer;
    // A one-column document may stand in both lists: free each once.
    QSet<QTextDocument *> docs;
    for (QTextDocument *doc : oneColumnDocs + twoColumnDocs)
        docs.insert(doc);
    readiedDocs.clear();
    pieces.clear();
    qDeleteAll(docs);
    // Last: what the threads laid out is gone.
    workers.reset();
}

void trovHtmX::addDocuments(const QString &given, int index)
{
    // What CIF text brought into the text is read within the bounds of the
    // print's layout (its comments, the program's markers, stay as they are,
    // but a pasted fragment's markers, which Qt's reader would cut it at, are
    // taken apart); the RTF export reads the text as given.
    const QString html = markupBounds::forPrint(given, &boundedNotes);
    const QString type = documentType(html, index);
    const QString runningHead = marker(html, "vexarunhead", false);
    QTextDocument *doc = newDocument();
    QSet<QString> classes;
    const bool known = classNames(html, &classes);
    const auto sheetOf = [&](const QString &sheet) { return known ? sheetFor(sheet, classes) : sheet; };

    // One-column rendering: fills doc and reads the markers a one-column
    // document takes.
    const auto makeOneColumn = [&](QTextDocument *target) {
        target->setProperty("pagecols", 1);
        if (!runningHead.isNull())
            target->setProperty("runninghead", runningHead);
        const QString foot = marker(html, "vexarunfoot", true);
        if (!foot.isNull())
            runningFoot = foot;
        const QString sheet = marker(html, "vexastylesheet", false);
        if (!sheet.isNull())
            readSheet(sheet, &oneColumnSheet);
        target->setDefaultStyleSheet(sheetOf(oneColumnSheet));
        readLater(target, html);
        target->setProperty("doctype", type);
    };

    if (!html.contains(QLatin1String("<!-- Kestrow two column output -->"))) {
        makeOneColumn(doc);
        twoColumnDocs.append(doc);
        oneColumnDocs.append(doc);
        return;
    }
    if (!runningHead.isNull())
        doc->setProperty("runninghead", runningHead);
    doc->setProperty("pagecols", 2);
    const QString sheet = marker(html, "vexastylesheet_2col", false);
    if (!sheet.isNull())
        readSheet(sheet, &twoColumnSheet);
    doc->setDefaultStyleSheet(sheetOf(twoColumnSheet));
    // Its tables within its narrower columns; what that changes is said
    // when the document is read, as it is first printed.
    QStringList twoColumnNotes;
    const QString twoColumnHtml = markupBounds::forPrint(given, &twoColumnNotes, 2);
    readLater(doc, twoColumnHtml, twoColumnNotes);
    doc->setProperty("doctype", type);
    twoColumnDocs.append(doc);

    QTextDocument *single = newDocument();
    makeOneColumn(single);
    oneColumnDocs.append(single);
    hasTwoColumnText = true;
}

void trovHtmX::printNoteOnce(const QString &note)
{
    if (printNotesSaid.contains(note))
        return;
    printNotesSaid.insert(note);
    emit printNote(note);
}

void trovHtmX::setupActions()
{
    const auto translated = [](const char *text) { return QCoreApplication::translate("QPrintPreviewDialog", text); };
    const auto make = [this](QActionGroup *group, const QString &text, const char *icon, bool checkable) {
        auto *action = group ? group->addAction(text) : new QAction(text, this);
        qt_setupActionIcon(action, QLatin1String(icon));
        action->setCheckable(checkable);
        return action;
    };

    navGroup = new QActionGroup(this);
    navGroup->setExclusive(false);
    nextPageAction = make(navGroup, translated("Next page"), "go-next", false);
    prevPageAction = make(navGroup, translated("Previous page"), "go-previous", false);
    firstPageAction = make(navGroup, translated("First page"), "go-first", false);
    lastPageAction = make(navGroup, translated("Last page"), "go-last", false);
    connect(navGroup, &QActionGroup::triggered, this, &trovHtmX::_q_navigate);

    fitGroup = new QActionGroup(this);
    fitWidthAction = make(fitGroup, translated("Fit width"), "fit-width", true);
    fitWidthAction->setObjectName(QStringLiteral("fitWidthAction"));
    fitPageAction = make(fitGroup, translated("Fit page"), "fit-page", true);
    fitPageAction->setObjectName(QStringLiteral("fitPageAction"));
    connect(fitGroup, &QActionGroup::triggered, this, &trovHtmX::_q_fit);

    zoomGroup = new QActionGroup(this);
    zoomInAction = make(zoomGroup, translated("Zoom in"), "zoom-in", false);
    zoomOutAction = make(zoomGroup, translated("Zoom out"), "zoom-out", false);

    orientationGroup = new QActionGroup(this);
    portraitAction = make(orientationGroup, translated("Portrait"), "layout-portrait", true);
    landscapeAction = make(orientationGroup, translated("Landscape"), "layout-landscape", true);
    connect(portraitAction, &QAction::triggered, preview, &QPrintPreviewWidget::setPortraitOrientation);
    connect(landscapeAction, &QAction::triggered, preview, &QPrintPreviewWidget::setLandscapeOrientation);

    layoutGroup = new QActionGroup(this);
    twoColumnAction = make(layoutGroup, QStringLiteral("Two column layout"), "layout-two", true);
    singleColumnAction = make(layoutGroup, QStringLiteral("Single column layout"), "layout-one", true);
    connect(layoutGroup, &QActionGroup::triggered, this, &trovHtmX::changeLayout);

    lineNumbersAction = make(nullptr, QStringLiteral("Line numbers"), "linenos", true);
    connect(lineNumbersAction, &QAction::toggled, preview, &QPrintPreviewWidget::updatePreview);

    modeGroup = new QActionGroup(this);
    singleModeAction = make(modeGroup, translated("Show single page"), "view-page-one", true);
    singleModeAction->setObjectName(QStringLiteral("singleModeAction"));
    facingModeAction = make(modeGroup, translated("Show facing pages"), "view-page-sided", true);
    facingModeAction->setObjectName(QStringLiteral("facingModeAction"));
    overviewModeAction = make(modeGroup, translated("Show overview of all pages"), "view-page-multi", true);
    overviewModeAction->setObjectName(QStringLiteral("overviewModeAction"));
    connect(modeGroup, &QActionGroup::triggered, this, &trovHtmX::_q_setMode);

    printerGroup = new QActionGroup(this);
    printAction = make(printerGroup, translated("Print"), "print", false);
    pageSetupAction = make(printerGroup, translated("Page setup"), "page-setup", false);
    connect(printAction, &QAction::triggered, this, &trovHtmX::_q_print);
    connect(pageSetupAction, &QAction::triggered, this, &trovHtmX::_q_pageSetup);

    exportGroup = new QActionGroup(this);
    exportPdfAction = make(exportGroup, QStringLiteral("Export PDF"), "pdf", false);
    exportPsAction = make(exportGroup, QStringLiteral("Export PostScript"), "ps", false);
    exportHtmlAction = make(exportGroup, QStringLiteral("Export HTML"), "htm", false);
    exportRtfAction = make(exportGroup, QStringLiteral("Export RTF"), "rtf", false);
    connect(exportPdfAction, &QAction::triggered, this, &trovHtmX::exportPdf);
    connect(exportPsAction, &QAction::triggered, this, &trovHtmX::exportPs);
    connect(exportHtmlAction, &QAction::triggered, this, &trovHtmX::exportHtm);
    connect(exportRtfAction, &QAction::triggered, this, &trovHtmX::exportRtf);

    fitPageAction->setChecked(true);
    singleModeAction->setChecked(true);
    if (preview->orientation() == QPrinter::Portrait)
        portraitAction->setChecked(true);
    else
        landscapeAction->setChecked(true);
    singleColumnAction->setChecked(true);
}
