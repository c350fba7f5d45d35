#include "dialogs/dicform.h"

#include "services/prompter.h"
#include "dialogs/ciftreewidget.h"
#include "dialogs/dicformsettings.h"
#include "common/cifencoding.h"
#include "services/windowwork.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegExp>
#include <QShowEvent>
#include <QSpacerItem>
#include <QSplitter>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextStream>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <algorithm>
#include <memory>

namespace
{

// The dictionary file's bytes, and the stamp of what was read for the
// dictionary cache.
bool readDictionaryBytes(const QString &path, QByteArray *bytes, ZCifDictionaryCache::Stamp *stamp, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    *bytes = file.readAll();
    // Without every carriage return, as a read in text mode gives them (the
    // cache's stamps are of these bytes); text mode drops them a byte at a
    // time, which costs more than the check of a large CIF's loop.
    if (bytes->contains('\r'))
        bytes->resize(int(std::remove(bytes->begin(), bytes->end(), '\r') - bytes->begin()));
    *stamp = ZCifDictionaryCache::stampOf(path, *bytes);
    return true;
}

// The dictionary's text with its line ends made line feeds. Bytes that are
// not UTF-8 are read as Latin-1, so no character is lost.
QString dictionaryText(const QByteArray &bytes)
{
    QString text = CifEncoding::decode(bytes);
    if (text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return text;
}

// Where each line of the text starts: after each character at which a text
// document begins a new block.
QVector<int> lineStartsOf(const QString &text)
{
    QVector<int> starts{0};
    // Most dictionaries end their lines with line feeds only; those are
    // found with the library's fast search.
    if (!text.contains(QChar::ParagraphSeparator) && !text.contains(QChar(0xFDD0)) && !text.contains(QChar(0xFDD1))
        && !text.contains(QLatin1Char('\r'))) {
        for (int at = text.indexOf(QLatin1Char('\n')); at >= 0; at = text.indexOf(QLatin1Char('\n'), at + 1))
            starts.append(at + 1);
        return starts;
    }
    const QChar *characters = text.constData();
    for (int k = 0; k < text.size(); ++k) {
        const ushort c = characters[k].unicode();
        // One comparison passes nearly every character.
        if (c > '\r' && c < QChar::ParagraphSeparator)
            continue;
        if (c == '\n' || c == '\r' || c == QChar::ParagraphSeparator || c == 0xFDD0 || c == 0xFDD1)
            starts.append(k + 1);
    }
    return starts;
}

// A header line of the index, trimmed: "data_" or "save_" and at least one
// more character before the first white space, and after that nothing but
// a comment.
bool isHeaderLine(const QStringRef &line)
{
    if (!line.startsWith(QLatin1String("data_")) && !line.startsWith(QLatin1String("save_")))
        return false;
    int end = 5;
    while (end < line.size() && !line.at(end).isSpace())
        ++end;
    if (end == 5)
        return false;
    int next = end;
    while (next < line.size() && line.at(next).isSpace())
        ++next;
    return next == line.size() || (next > end && line.at(next) == QLatin1Char('#'));
}

// The button's icon is set when the browser is first shown (see setIcons).
QPushButton *flatIconButton(QWidget *parent, const char *objectName, const QString &tip)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setFlat(true);
    button->setToolTip(tip);
    return button;
}

} // namespace

dicForm::dicForm(QWidget *parent, const QString &path) : QDialog(parent), cifStringF(nullptr, &unusedLog)
{
    setObjectName(QStringLiteral("dictionaryForm"));
    resize(QSize(628, 352).expandedTo(minimumSizeHint()));
    buildWindow();
    readsettings();
    dicTreeWidget->setHeaderLabel(QStringLiteral("Dictionary items"));

    connect(openDicButton, &QPushButton::clicked, this, &dicForm::openDic);
    connect(dicTreeWidget, &QTreeWidget::itemClicked, this, &dicForm::treeClicked);
    connect(fwdButton, &QPushButton::clicked, this, &dicForm::fwdClicked);
    connect(backButton, &QPushButton::clicked, this, &dicForm::backClicked);
    connect(dicEdit, &QTextEdit::cursorPositionChanged, this, &dicForm::dicClicked);
    connect(helpButton, &QPushButton::clicked, this, &dicForm::showHelp);

    dicFileName = path.isEmpty() ? QString() : QFileInfo(path).fileName();
    if (!path.isEmpty()) {
        loadDic(path);
        // Notes are the program's own and may exist for a dictionary that
        // could not be read.
        loadKestrowInfo(path);
    }
    historyIndex = -1;
    setWindowFlags(Qt::Tool);
}

dicForm::~dicForm()
{
    keepDefinitions();
    delete dicHolder;
}

void dicForm::buildWindow()
{
    vboxLayout = new QVBoxLayout(this);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(8, 8, 8, 8);
    vboxLayout1 = new QVBoxLayout;
    vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    vboxLayout1->setSpacing(6);
    vboxLayout1->setContentsMargins(0, 0, 0, 0);
    vboxLayout->addLayout(vboxLayout1);

    splitter_2 = new QSplitter(Qt::Horizontal, this);
    splitter_2->setObjectName(QStringLiteral("splitter_2"));
    dicTreeWidget = new cifTreeWidget(splitter_2);
    dicTreeWidget->setObjectName(QStringLiteral("dicTreeWidget"));
    dicTreeWidget->setColumnCount(1);
    dicTreeWidget->setDragEnabled(false);
    dicEdit = new QTextEdit(splitter_2);
    dicEdit->setObjectName(QStringLiteral("dicEdit"));
    dicEdit->setContextMenuPolicy(Qt::NoContextMenu);
    vboxLayout1->addWidget(splitter_2);

    hboxLayout1 = new QHBoxLayout;
    hboxLayout1->setObjectName(QStringLiteral("hboxLayout1"));
    hboxLayout1->setSpacing(6);
    hboxLayout1->setContentsMargins(0, 0, 0, 0);
    openDicButton = new QPushButton(QStringLiteral("Open dictionary..."), this);
    openDicButton->setObjectName(QStringLiteral("openDicButton"));
    hboxLayout1->addWidget(openDicButton);
    hboxLayout1->addItem(new QSpacerItem(161, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    backButton = flatIconButton(this, "backButton", QStringLiteral("Previous item in 'history'"));
    fwdButton = flatIconButton(this, "fwdButton", QStringLiteral("Next item in 'history'"));
    for (QPushButton *button : {backButton, fwdButton}) {
        button->setFixedSize(20, 26);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    helpButton = flatIconButton(this, "helpButton", QStringLiteral("Help"));
    hboxLayout1->addWidget(backButton);
    hboxLayout1->addWidget(fwdButton);
    hboxLayout1->addWidget(helpButton);
    vboxLayout1->addLayout(hboxLayout1);
}

void dicForm::readsettings()
{
    dicDir = dicFormSettings::dicdir();
    splitter_2->restoreState(dicFormSettings::splitterSizes());
    move(dicFormSettings::pos());
    resize(dicFormSettings::size());
}

void dicForm::writesettings()
{
    dicFormSettings::setSplitterSizes(splitter_2->saveState());
    dicFormSettings::setSize(size());
    dicFormSettings::setPos(pos());
    if (!dicDir.isEmpty())
        dicFormSettings::setDicdir(dicDir);
}

void dicForm::closeEvent(QCloseEvent *event)
{
    writesettings();
    event->accept();
}

bool dicForm::loadDic(const QString &path)
{
    QByteArray bytes;
    ZCifDictionaryCache::Stamp stamp;
    // A dictionary the CIF names is loaded on every CIF load: the window
    // logs a file it cannot read once, so no box is shown here; the
    // browser's own open command shows one. With a cache, the file is only
    // stamped now: the definitions a check asks for usually come from the
    // cache, and a copy of a large dictionary costs more than that check.
    const bool stampOnly = !ZCifDictionaryCache::folder().isEmpty();
    if (stampOnly ? !ZCifDictionaryCache::stampOfFile(path, &stamp, &readErrorText)
                  : !readDictionaryBytes(path, &bytes, &stamp, &readErrorText))
        return false;
    keepDefinitions();
    cacheStamp = stamp;
    readErrorText.clear();
    delete dicHolder;
    dicHolder = nullptr;
    dicDir = QFileInfo(path).canonicalPath();

    const QString fileName = QFileInfo(path).fileName();
    const QRegExp shortForm(QStringLiteral("cif_.*\\.dic$"));
    dicShortName = shortForm.indexIn(fileName) == 0 ? fileName.mid(4, fileName.length() - 8) : QString();

    writesettings();
    forgetDefinitions();
    // Decoding and indexing a large dictionary costs more than a whole
    // check whose definitions the cache holds: the text waits for the first
    // look-up that needs it, or for the browser to be shown.
    pendingBytes = bytes;
    textPending = true;
    textDeclined = false;
    textFromFile = stampOnly;
    dicPath = QFileInfo(path).absoluteFilePath();
    if (isVisible())
        readText(true);
    setWindowTitle(QStringLiteral("Kestrow dictionary - ") + dicFileName);
    return true;
}

void dicForm::textNeeded() const
{
    if (textPending)
        const_cast<dicForm *>(this)->readText(false);
}

void dicForm::setIcons()
{
    iconsSet = true;
    setWindowIcon(QIcon(QStringLiteral(":/images/scheme.xpm")));
    backButton->setIcon(QIcon(QStringLiteral(":/images/xtll.png")));
    fwdButton->setIcon(QIcon(QStringLiteral(":/images/xtl.png")));
    helpButton->setIcon(QIcon(QStringLiteral(":/images/infowiz.png")));
}

void dicForm::showEvent(QShowEvent *event)
{
    if (!iconsSet)
        setIcons();
    // Shown right after its read was cancelled, the browser stays as it
    // was; a page asked for reads the text.
    if (!textDeclined)
        readText(true);
    QDialog::showEvent(event);
}

QProgressDialog *dicForm::readingProgress(bool cancellable)
{
    // The core and powder dictionaries are read in a moment; a browser of a
    // job without a window has nobody to show a dialog to.
    if (dicPath.endsWith(QLatin1String("core.dic")) || dicPath.endsWith(QLatin1String("pd.dic")))
        return nullptr;
    const QWidget *owner = parentWidget();
    if (!isVisible() && !(owner && owner->window()->isVisible()))
        return nullptr;
    // A read the program's look-ups wait for cannot be cancelled: without
    // the definitions, what asked for them would take every name for one
    // the dictionary lacks.
    auto *dialog = new QProgressDialog(QStringLiteral("Loading dictionary...please wait"),
                                       cancellable ? QStringLiteral("Cancel") : QString(), 0, 100, this);
    // Nothing else is asked of the browser or its window meanwhile.
    dialog->setWindowModality(Qt::WindowModal);
    // A hidden browser's read is shown over the window that waits for it.
    if (!isVisible()) {
        dialog->adjustSize();
        dialog->move(owner->window()->frameGeometry().center() - dialog->rect().center());
    }
    prompter::instance()->showProgress(dialog);
    dialog->setValue(0);
    return dialog;
}

void dicForm::readText(bool cancellable)
{
    if (!textPending || readingText)
        return;
    // Events run while a large dictionary is read, so that its progress
    // shows: a look-up they lead to finds no text yet. Cancel leaves the
    // browser as it was, its text still to be read.
    readingText = true;
    textDeclined = false;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const std::unique_ptr<QProgressDialog> progress(readingProgress(cancellable));
    const auto goOn = [&progress, cancellable](int step) {
        if (!progress)
            return true;
        if (cancellable && progress->wasCanceled())
            return false;
        if (progress->value() + step <= 99)
            progress->setValue(progress->value() + step);
        windowWork::letEventsRun();
        return !cancellable || !progress->wasCanceled();
    };
    QByteArray bytes = pendingBytes;
    ZCifDictionaryCache::Stamp stamp = cacheStamp;
    QString error;
    // A file that can no longer be read leaves an empty dictionary.
    const bool unreadable = textFromFile && !readDictionaryBytes(dicPath, &bytes, &stamp, &error);
    const QString textBefore = dicText;
    const QVector<int> linesBefore = lineStarts;
    const int entriesBefore = dicTreeWidget->topLevelItemCount();
    const QString headerBefore = dicTreeWidget->headerItem()->text(0);
    bool stopped = !goOn(0);
    QList<dicDataItemBlock> index;
    if (!stopped) {
        dicText = dictionaryText(bytes);
        lineStarts = lineStartsOf(dicText);
        stopped = !goOn(0);
    }
    if (!stopped)
        index = getItemList([&goOn]() { return goOn(5); }, &stopped);
    if (stopped) {
        dicText = textBefore;
        lineStarts = linesBefore;
        while (dicTreeWidget->topLevelItemCount() > entriesBefore)
            delete dicTreeWidget->takeTopLevelItem(entriesBefore);
        dicTreeWidget->setHeaderLabel(headerBefore);
        textDeclined = true;
    } else {
        textPending = false;
        textFromFile = false;
        pendingBytes = QByteArray();
        if (unreadable) {
            readErrorText = error;
        } else if (!(stamp == cacheStamp)) {
            // Changed since it was loaded: the definitions taken from the
            // cache were of the old file (none has been read from its text
            // yet), the cache is kept by the new one from here on.
            cacheStamp = stamp;
            forgetDefinitions();
        }
        categoryRecords.clear();
        blockIndex = index;
        headerPositions.clear();
        headerPositions.reserve(blockIndex.size());
        for (const dicDataItemBlock &record : qAsConst(blockIndex)) {
            // The first header of a name answers for it.
            const QString key = record.blockName.toCaseFolded();
            if (!headerPositions.contains(key))
                headerPositions.insert(key, record.blockPosition);
        }
        if (progress) {
            progress->setValue(100);
            windowWork::letEventsRun();
        }
    }
    QApplication::restoreOverrideCursor();
    readingText = false;
}

QTextDocument *dicForm::document() const
{
    textNeeded();
    if (lineStarts.isEmpty())
        return nullptr;
    if (!dicHolder) {
        dicHolder = new QTextEdit;
        dicHolder->setPlainText(dicText);
    }
    return dicHolder->document();
}

int dicForm::lineAt(int position) const
{
    if (lineStarts.isEmpty() || position < 0 || position > dicText.size())
        return -1;
    return int(std::upper_bound(lineStarts.cbegin(), lineStarts.cend(), position) - lineStarts.cbegin()) - 1;
}

QStringRef dicForm::lineRef(int line) const
{
    const int start = lineStarts.at(line);
    const int end = line + 1 < lineStarts.size() ? lineStarts.at(line + 1) - 1 : dicText.size();
    return QStringRef(&dicText, start, end - start);
}

void dicForm::loadKestrowInfo(const QString &path)
{
    keepDefinitions();
    infoEntries.clear();
    forgetDefinitions(); // they carry the notes
    QFile file(path + QStringLiteral(".info"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QString name;
    QString text;
    const auto store = [&]() {
        if (!text.simplified().isEmpty())
            infoEntries.append(name + QStringLiteral(" <br>") + text);
    };
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('_'))) {
            store();
            name = line.trimmed();
            text.clear();
            continue;
        }
        text += QLatin1Char(' ') + line;
    }
    store();
}

QList<dicDataItemBlock> dicForm::getItemList(const std::function<bool()> &goOn, bool *stopped)
{
    QList<dicDataItemBlock> index;
    if (lineStarts.isEmpty()) {
        dicTreeWidget->setHeaderLabel(QStringLiteral("0 dictionary items"));
        return index;
    }
    const QString shortSuffix = QLatin1Char('[') + dicShortName + QLatin1Char(']');
    QTreeWidgetItem *category = nullptr;
    // The first category record of each name, case folded, for the item
    // frames whose category is not the current one.
    QHash<QString, int> categoryFrames;
    bool firstBlockSeen = false;
    bool inTextField = false;
    int ddl2Headers = 0;

    for (int lineNumber = 0; lineNumber < lineStarts.size(); ++lineNumber) {
        if (goOn && lineNumber > 0 && lineNumber % 2001 == 0 && !goOn()) {
            *stopped = true;
            return index;
        }
        const QStringRef raw = lineRef(lineNumber);
        if (raw.startsWith(QLatin1Char(';'))) {
            inTextField = !inTextField;
            continue;
        }
        if (inTextField)
            continue;
        // A header begins with "d" or "s": most lines are passed over on
        // their first character.
        const QChar *first = std::find_if(raw.cbegin(), raw.cend(), [](QChar c) { return !c.isSpace(); });
        if (first == raw.cend() || (*first != QLatin1Char('d') && *first != QLatin1Char('s')))
            continue;
        const QStringRef line = raw.trimmed();
        if (!isHeaderLine(line))
            continue;
        const int blank = std::find_if(line.cbegin(), line.cend(), [](QChar c) { return c.isSpace(); }) - line.cbegin();
        const QString token = line.left(blank).toString();
        const int position = linePosition(lineNumber);
        const QString lower = token.toLower();

        dicDataItemBlock record;
        record.blockName = token;
        QTreeWidgetItem *parent = nullptr; // none: at the top of the tree
        bool newCategory = false;
        QString shown;
        if (lower.startsWith(QLatin1String("data_")) &&
            (token.endsWith(QLatin1String("_[]")) || token.endsWith(shortSuffix))) {
            record.blockKind = QStringLiteral("cat");
            newCategory = true;
            shown = token.mid(5);
        } else if (lower.startsWith(QLatin1String("save__"))) {
            ++ddl2Headers;
            record.blockKind = QStringLiteral("kitten");
            const int dot = token.indexOf(QLatin1Char('.'));
            shown = dot >= 0 ? token.mid(dot) : token.mid(5);
            const QString categoryName = dot >= 0 ? token.mid(6, dot - 6) : token.mid(6);
            if (category && category->text(0).compare(categoryName, Qt::CaseInsensitive) == 0) {
                parent = category;
                record.parentName = category->text(2);
            } else {
                const QString frame = QStringLiteral("save_") + categoryName;
                const int earlier = categoryFrames.value(frame.toCaseFolded(), -1);
                if (earlier >= 0) {
                    parent = index.at(earlier).treeItem;
                    record.parentName = index.at(earlier).blockName;
                }
                if (!parent)
                    record.parentName = categoryName;
            }
        } else if (lower.startsWith(QLatin1String("save_"))) {
            ++ddl2Headers;
            record.blockKind = QStringLiteral("cat");
            newCategory = true;
            shown = token.mid(5);
        } else if (firstBlockSeen && category) {
            record.blockKind = QStringLiteral("kitten");
            parent = category;
            record.parentName = category->text(2);
            shown = token.mid(4);
        } else {
            record.blockKind = QStringLiteral("cat");
            newCategory = true;
            firstBlockSeen = true;
            shown = token;
        }
        // Made with its texts and then placed: setting texts on an entry in
        // the tree tells the tree of every one.
        auto *entry = new QTreeWidgetItem(QStringList{shown, QString::number(position), token});
        if (parent)
            parent->addChild(entry);
        else
            dicTreeWidget->addTopLevelItem(entry);
        if (newCategory)
            category = entry;
        record.blockPosition = position;
        record.treeItem = entry;
        if (record.blockKind == QLatin1String("cat") && !categoryFrames.contains(token.toCaseFolded()))
            categoryFrames.insert(token.toCaseFolded(), index.size());
        index.append(record);
    }
    ddlVersion = ddl2Headers >= 1 ? 2 : 1;
    dicTreeWidget->setHeaderLabel(QString::number(index.size()) + QStringLiteral(" dictionary items"));
    return index;
}

void dicForm::openDic()
{
    const QString path = prompter::instance()->openFileName(this, QStringLiteral("Kestrow"), dicDir,
                                                             QStringLiteral("CIF dictionaries (*.dic)"));
    if (path.isEmpty())
        return;
    if (!dicFileName.isEmpty()) {
        auto *another = new dicForm(this, path);
        another->move(pos() + QPoint(40, 40));
        another->show();
        if (!another->readError().isEmpty())
            warnUnreadable(path, another->readError());
        return;
    }
    dicFileName = QFileInfo(path).fileName();
    if (!loadDic(path))
        warnUnreadable(path, readErrorText);
    loadKestrowInfo(path);
}

void dicForm::warnUnreadable(const QString &path, const QString &error)
{
    prompter::instance()->warning(this, QStringLiteral("Kestrow"),
                                  QStringLiteral("Cannot read file %1:\n%2.").arg(path, error));
}

void dicForm::showHelp()
{
    QWhatsThis::showText(
        QCursor::pos(),
        QStringLiteral("<b>The dictionary browser</b> loads CIF dictionaries from standard ASCII dictionary files "
                       "(e.g. cif_core.dic) and lists the categories and data names in a 'tree view'.") +
            QStringLiteral("<br><br>Selected data of individual dictionary items are extracted and rendered as "
                           "html, hyperlinks being created for any text that appears to refer to another data "
                           "item. Clicking such a hyperlink will display that item if it can be found in the "
                           "dictionary ") +
            QStringLiteral("(i.e. the hyperlink is not validated before it is created).") +
            QStringLiteral("<br><br>Note: although this browser was designed to be generic, it has only been tested "
                           "with the following dictionaries: cif_core.dic, cif_pd.dic, cif_mm.dic.") +
            QStringLiteral("<br>Furthermore, it only opens dictionaries with file names of the type cif_xxxx.dic, "
                           "where cif_xxxx is the dictionary name. Such restrictions will be removed in later "
                           "versions."),
        this);
}
