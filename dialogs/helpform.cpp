/*
 * Fills two read-only text panes from HTML files and turns cursor moves in them into navigation. A
 * click on a link puts the text cursor into it; the pane's slot reads the target from the
 * character format there and scrolls, prints or opens the address. Scrolling goes through
 * followAnchor, which stores the one position scrollBack returns to. Printing starts again from
 * the file, not the pane: printableHtml rewrites the markup and printHelpDoc prints the result.
 */
#include "dialogs/helpform.h"

#include "services/prompter.h"
#include "net/urlthread.h"
#include "print/printedfile.h"

#include <QCursor>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegExp>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace
{

// Every font-family declaration, up to its ";", '"' or ">", becomes the
// given family, so the help reads in the user's preprint font.
QString withFontFamily(QString text, const QString &family)
{
    // The closing character is captured so that it can be put back after the new family. With the
    // family Times, "font-family:Arial;" becomes "font-family:Times;". The search resumes behind
    // the replacement, so a declaration just written is not found again and the loop ends.
    const QRegExp declaration(QStringLiteral("font-family:[^;\">]+([;\">])"));
    int position = 0;
    while ((position = declaration.indexIn(text, position)) >= 0) {
        const QString replacement = QLatin1String("font-family:") + family + declaration.cap(1);
        text.replace(position, declaration.matchedLength(), replacement);
        position += replacement.size();
    }
    return text;
}

// Links show without an underline; the help is read, not browsed.
void removeLinkUnderlines(QTextDocument *document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (!fragment.fragment().charFormat().isAnchor())
                continue;
            QTextCursor cursor(document);
            cursor.setPosition(fragment.fragment().position());
            cursor.setPosition(fragment.fragment().position() + fragment.fragment().length(), QTextCursor::KeepAnchor);
            // Merging sets just these two properties, so the link keeps its target, which the
            // slots read later.
            QTextCharFormat plain;
            plain.setFontUnderline(false);
            plain.setUnderlineStyle(QTextCharFormat::NoUnderline);
            cursor.mergeCharFormat(plain);
        }
    }
}

QPushButton *iconButton(QWidget *parent, const char *icon, const QString &tip)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setIconSize(QSize(16, 16));
    button->setFixedWidth(22);
    button->setToolTip(tip);
    return button;
}

} // namespace

helpForm::helpForm(QWidget *parent, const QString &folder, const QString &page, const QString &family,
                   const int &fontSize)
    : QDialog(parent), indexEdit(new QTextEdit(this)), textBrowser(new QTextEdit(this)),
      backButton(iconButton(this, ":/images/xtll.png", tr("Back to last hyperlink"))),
      zoominButton(iconButton(this, ":/images/zoomin.png", tr("Zoom in"))),
      zoomoutButton(iconButton(this, ":/images/zoomouts.png", tr("Zoom out"))), helpFolder(folder), pageName(page),
      fontFamily(family)
{
    setObjectName(QStringLiteral("helpForm"));
    resize(581, 595);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    auto *panes = new QHBoxLayout;
    indexEdit->setFixedWidth(150);
    panes->addWidget(indexEdit);
    panes->addWidget(textBrowser);
    outer->addLayout(panes);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    backButton->setFocusPolicy(Qt::ClickFocus);
    buttons->addWidget(backButton);
    buttons->addWidget(zoominButton);
    buttons->addWidget(zoomoutButton);
    outer->addLayout(buttons);
    setWindowTitle(tr("Kestrow help"));

    const QFont font(family, fontSize);
    indexEdit->document()->setDefaultFont(font);
    textBrowser->document()->setDefaultFont(font);
    const QString index = readPage(pageName + QLatin1String(".idx.htm"), family);
    if (!index.isEmpty())
        indexEdit->setHtml(QString(index).replace(QLatin1String("APPDIR"), helpFolder));
    removeLinkUnderlines(indexEdit->document());
    const QString text = readPage(pageName, family);
    if (!text.isEmpty())
        textBrowser->setHtml(QString(text).replace(QLatin1String("../"), helpFolder));
    removeLinkUnderlines(textBrowser->document());
    for (QTextEdit *pane : {indexEdit, textBrowser}) {
        pane->setReadOnly(true);
        pane->viewport()->setCursor(Qt::ArrowCursor);
    }

    // Connected only after both panes are filled, so cursor changes during loading are not taken
    // for a followed link.
    connect(indexEdit, &QTextEdit::cursorPositionChanged, this, &helpForm::indexEdit_cursorPositionChanged);
    connect(textBrowser, &QTextEdit::cursorPositionChanged, this, &helpForm::textBrowser_cursorPositionChanged);
    connect(backButton, &QPushButton::clicked, this, &helpForm::scrollBack);
    connect(zoominButton, &QPushButton::clicked, textBrowser, [this]() { textBrowser->zoomIn(); });
    connect(zoomoutButton, &QPushButton::clicked, textBrowser, [this]() { textBrowser->zoomOut(); });

    setWindowFlags(Qt::Dialog);
    setWindowFlags(Qt::Tool);
    indexEdit->setFocus();
    backButton->setDefault(false);
    backButton->setAutoDefault(false);
}

QString helpForm::readPage(const QString &name, const QString &family) const
{
    // Folder and name are joined as they stand, so helpFolder must end with a slash; the same
    // holds where it replaces "../" in the page. An empty file and one that cannot be opened look
    // alike to the callers, which test isEmpty().
    QFile file(helpFolder + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    in.setCodec("UTF-8");
    return withFontFamily(in.readAll(), family);
}

void helpForm::followAnchor(const QString &name)
{
    // Read before the scroll, which changes it. There is one slot, not a history: after links from
    // 0 to 300 and on to 900, Back returns to 300 and a second Back stays there.
    rememberedScroll = textBrowser->verticalScrollBar()->value();
    textBrowser->scrollToAnchor(name);
}

void helpForm::indexEdit_cursorPositionChanged()
{
    const QTextCharFormat format = indexEdit->textCursor().charFormat();
    QString name = format.anchorHref();
    if (name.isEmpty() && !format.anchorNames().isEmpty())
        name = format.anchorNames().first();
    if (name.isEmpty())
        return;
    if (name == QLatin1String("printhelp"))
        return printHelpDoc();
    followAnchor(name);
}

void helpForm::textBrowser_cursorPositionChanged()
{
    const QString href = textBrowser->textCursor().charFormat().anchorHref();
    if (href.isEmpty())
        return;
    if (href == QLatin1String("printhelp"))
        return printHelpDoc();
    if (href.startsWith(QLatin1String("http"))) {
        // The prefix also covers https. Each such link gets a new urlThread owned by the form; the
        // QPointer follows the latest and turns null once that object is deleted.
        newestLink = new urlThread(this);
        newestLink->openurl(href);
        QWhatsThis::showText(QCursor::pos(), href);
        return;
    }
    // "#cell" is passed on as "cell", because scrollToAnchor compares bare anchor names.
    followAnchor(href.startsWith(QLatin1Char('#')) ? href.mid(1) : href);
}

void helpForm::scrollBack()
{
    textBrowser->verticalScrollBar()->setValue(rememberedScroll);
}

QString helpForm::printableHtml() const
{
    QString text = readPage(pageName, textBrowser->currentCharFormat().fontFamily());
    if (text.isEmpty())
        return QString();
    text.replace(QLatin1String("../"), helpFolder);
    // The order matters: a named anchor is matched together with its closing tag, so these go
    // before the closing tags are stripped. Done the other way round, its opening tag would
    // remain.
    text.remove(QRegExp(QStringLiteral("<[Aa] name=[^>]+></[Aa]>")));
    text.remove(QRegExp(QStringLiteral("<[Aa] href=[^>]+>")));
    text.remove(QRegExp(QStringLiteral("</[Aa]>")));
    const QString blank = helpFolder + QLatin1String("symbols/whitespace.p.png");
    text.replace(QLatin1String("&nbsp;"), QLatin1String("<img src=\"") + blank + QLatin1String("\">"));
    // A pass through QTextDocument rewrites the markup in Qt's own form, with spans around
    // formatted text, which the two replacements below look for.
    QTextDocument document;
    document.setHtml(text);
    text = document.toHtml();
    text.replace(QRegExp(QStringLiteral("(<span [^>]+>) (</span>)")),
                 QLatin1String("\\1<img height=12 src=\"") + blank + QLatin1String("\">\\2"));
    // Moves a blank that follows a span into it. Done earlier, a span of one blank followed by
    // another would hold two, and the pattern above matches exactly one.
    text.replace(QLatin1String("</span> "), QLatin1String(" </span>"));
    return text;
}

void helpForm::printHelpDoc()
{
    QPrinter printer(QPrinter::ScreenResolution);
    auto *dialog = new QPrintDialog(&printer, this);
    if (prompter::instance()->exec(dialog) != QDialog::Accepted)
        return;
    const QString text = printableHtml();
    if (text.isEmpty())
        return;
    QTextDocument document;
    document.setHtml(text);
    // The lambda refers to two locals, so it has to run before this function returns.
    printedFile::asked(&printer, this, [&document, &printer]() { document.print(&printer); });
}
