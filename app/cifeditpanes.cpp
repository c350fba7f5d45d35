/*
 * Builds the two panes of the window, the CIF text with its line-number gutter and the preprint
 * preview, and changes their arrangement and fonts afterwards. createCentralWidgets has to run
 * first, as the other methods use its widgets without testing them. The font members hold the
 * current families and sizes: zooming changes a size and then brings the documents into line with
 * it, while the two font slots take a new family and combine it with the stored size. Changes to
 * the text formats are bracketed by updatesSuspended, which is lowered again before
 * documentWasModified is called.
 */
#include "app/cifedit.h"

#include "dialogs/ciftextedit.h"
#include "dialogs/htmtextedit.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QIcon>
#include <QSplitter>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QWhatsThis>

namespace
{

QFont paneFont(const QString &family, int size)
{
    QFont font(family, size, QFont::Normal, false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

// A selection stays visible in a pane that has lost the focus.
QPalette blueInactiveSelection(QPalette palette)
{
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::blue);
    return palette;
}

// Gives every character of the document the font size, and the family
// unless it is empty. A change of the view is no edit of the text: the
// document keeps its modified state.
void applyToAll(QTextDocument *document, const QString &family, int size)
{
    // Only the properties set here are merged, so colours, bold and other formatting of the
    // characters survive. With an empty family the size alone changes, which is what zooming
    // needs.
    QTextCharFormat format;
    if (!family.isEmpty())
        format.setFontFamily(family);
    format.setFontPointSize(size);
    // Read before the merge, since changing the format marks the document as modified.
    const bool modified = document->isModified();
    QTextCursor all(document);
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
    document->setModified(modified);
}

} // namespace

void cifedit::createCentralWidgets()
{
    setObjectName(QStringLiteral("cifedit"));
    setWindowIcon(QIcon(QStringLiteral(":/images/scheme.xpm")));
    resize(QSize(635, 466).expandedTo(minimumSizeHint()));

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    auto *outer = new QHBoxLayout(central);
    outer->setObjectName(QStringLiteral("hboxLayout"));
    outer->setSpacing(6);
    outer->setContentsMargins(8, 8, 8, 8);
    splitter = new QSplitter(central);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setOrientation(Qt::Horizontal);
    outer->addWidget(splitter);

    // Gutter and editor share this one widget, so the splitter moves and sizes them as a unit.
    // Being created with the splitter as parent also places it there, ahead of the preview created
    // later.
    cifSide = new QWidget(splitter);
    cifSide->setObjectName(QStringLiteral("widget"));
    auto *cifRow = new QHBoxLayout(cifSide);
    cifRow->setObjectName(QStringLiteral("hboxLayout1"));
    cifRow->setSpacing(6);
    cifRow->setContentsMargins(0, 0, 0, 0);

    const QFont cifFont = paneFont(cifFontFamily, cifFontSize);
    lineNos = new QTextEdit(cifSide);
    lineNos->setObjectName(QStringLiteral("lineNos"));
    QSizePolicy gutterPolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    gutterPolicy.setHeightForWidth(lineNos->sizePolicy().hasHeightForWidth());
    lineNos->setSizePolicy(gutterPolicy);
    // Equal minimum and maximum widths pin the gutter at 42 pixels, whatever room the splitter
    // gives this side.
    lineNos->setMinimumSize(42, 0);
    lineNos->setMaximumSize(42, 16777215);
    lineNos->setFocusPolicy(Qt::NoFocus);
    lineNos->setContextMenuPolicy(Qt::NoContextMenu);
    lineNos->setFrameShape(QFrame::NoFrame);
    lineNos->setFrameShadow(QFrame::Plain);
    lineNos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lineNos->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lineNos->setLineWrapMode(QTextEdit::NoWrap);
    lineNos->setReadOnly(true);
    lineNos->setFont(cifFont);
    QPalette gutterPalette = QApplication::palette();
    // All three colour groups are set, so the gutter keeps the window's background when it is
    // inactive or disabled too.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        gutterPalette.setColor(group, QPalette::Base, palette().color(QPalette::Window));
    lineNos->setPalette(gutterPalette);
    // The numbers are joined without a final line break, so the gutter has exactly 4999 lines and
    // line n shows n.
    QStringList numbers;
    numbers.reserve(4999);
    for (int line = 1; line <= 4999; ++line)
        numbers.append(QString::number(line));
    lineNos->setPlainText(numbers.join(QLatin1Char('\n')));
    cifRow->addWidget(lineNos);

    textEdit = new cifTextEdit(cifSide);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setFont(cifFont);
    textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    textEdit->setFocusPolicy(Qt::WheelFocus);
    textEdit->setPalette(blueInactiveSelection(textEdit->palette()));
    cifRow->addWidget(textEdit);

    textEditV = new htmTextEdit(splitter);
    textEditV->setObjectName(QStringLiteral("textEditV"));
    textEditV->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    textEditV->setFocusPolicy(Qt::WheelFocus);
    textEditV->setFont(paneFont(previewFontFamily, htmFontSize));
    textEditV->setPalette(blueInactiveSelection(QApplication::palette()));

    setCentralWidget(central);
}

void cifedit::splitActionActivated()
{
    struct Layout {
        bool preprintFirst;
        Qt::Orientation orientation;
        const char *one;
        const char *four;
        const char *five;
    };
    // Listed in the order in which the action steps through them; the names are those of the icons
    // that match each arrangement.
    static const Layout layouts[] = {
        {true, Qt::Horizontal, "modeone", "modefour", "modefiver"},
        {true, Qt::Vertical, "modeonev", "modefourv", "modefivev"},
        {false, Qt::Vertical, "modeonev", "modefourv", "modefivevt"},
        {false, Qt::Horizontal, "modeone", "modefour", "modefive"},
    };
    const int read = splitState;
    // splitState names the arrangement to show now, not the one on screen. 1 to 3 pick the first
    // three rows and any other value the last: 3 shows layouts[2] and leaves 4, then 4 shows
    // layouts[3] and leaves 1.
    const Layout &layout = layouts[read >= 1 && read <= 3 ? read - 1 : 3];
    // The preview is already in the splitter, so inserting or adding it again only moves it to the
    // front or the end.
    if (layout.preprintFirst)
        splitter->insertWidget(0, textEditV);
    else
        splitter->addWidget(textEditV);
    splitter->setOrientation(layout.orientation);
    const auto icon = [](const char *name) { return QIcon(QStringLiteral(":/images/%1.png").arg(name)); };
    modeOneAction->setIcon(icon(layout.one));
    modeFourAction->setIcon(icon(layout.four));
    modeFiveAction->setIcon(icon(layout.five));
    splitState = read >= 1 && read <= 3 ? read + 1 : 1;
}

void cifedit::zoomPane(int step, const QString &explanation)
{
    if (currentFile.isEmpty()) {
        explain(explanation);
        return;
    }
    updatesSuspended = true;
    // Tests the size before the step, which keeps the result between 7 and 24 for sizes that start
    // there: 23 may grow to 24 but 24 stays, and 8 may shrink to 7 but 7 stays.
    const auto within = [step](int size) { return step > 0 ? size <= 23 : size > 7; };
    // Only the pane with the focus is zoomed. At its limit nothing changes, as the other branch
    // needs the focus in the preview.
    if (textEdit->hasFocus() && within(cifFontSize)) {
        cifFontSize += step;
        applyToAll(textEdit->document(), QString(), cifFontSize);
        applyToAll(lineNos->document(), QString(), cifFontSize);
        // The merge reaches only characters that exist; the default font covers text without a
        // size of its own.
        QFont font = textEdit->document()->defaultFont();
        font.setPointSize(cifFontSize);
        textEdit->document()->setDefaultFont(font);
    } else if (textEditV->hasFocus() && within(htmFontSize)) {
        htmFontSize += step;
        if (step > 0)
            textEditV->zoomIn(1);
        else
            textEditV->zoomOut(1);
    }
    updatesSuspended = false;
    documentWasModified();
}

void cifedit::zoomInActionActivated()
{
    zoomPane(1, tr("Increase font size of CIF or Preprint (whichever has the cursor)"));
}

void cifedit::zoomOutActionActivated()
{
    zoomPane(-1, tr("Decrease font size of CIF or Preprint (whichever has the cursor)"));
}

void cifedit::updateCifFontSettings(const QString &family)
{
    textEdit->document()->setDefaultFont(QFont(family, cifFontSize));
    applyToAll(lineNos->document(), family, cifFontSize);
    // With no file open only the default font and the gutter change; the characters of an open CIF
    // need the merge as well.
    if (!currentFile.isEmpty()) {
        updatesSuspended = true;
        applyToAll(textEdit->document(), family, cifFontSize);
        updatesSuspended = false;
        documentWasModified();
    }
}

void cifedit::updateHtmFontSettings(const QString &family)
{
    updatesSuspended = true;
    textEditV->document()->setDefaultFont(QFont(family, htmFontSize));
    updatesSuspended = false;
}

void cifedit::explain(const QString &text)
{
    QWhatsThis::showText(QCursor::pos(), text);
}
