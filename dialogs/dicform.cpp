#include "dialogs/dicform.h"

#include "services/prompter.h"
#include "dialogs/ciftreewidget.h"
#include "dialogs/dicformsettings.h"
#include "reader/cifencoding.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegExp>
#include <QSpacerItem>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextStream>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <QWhatsThis>

namespace
{

// The dictionary file's text with its line ends made line feeds. Bytes that
// are not UTF-8 are read as Latin-1, so no character is lost.
bool readDictionaryText(const QString &path, QString *text, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = file.errorString();
        return false;
    }
    *text = CifEncoding::decode(file.readAll());
    text->replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text->replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return true;
}

QPushButton *flatIconButton(QWidget *parent, const char *objectName, const char *icon, const QString &tip)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setFlat(true);
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setToolTip(tip);
    return button;
}

} // namespace

dicForm::dicForm(QWidget *parent, const QString &path) : QDialog(parent), cifStringF(nullptr)
{
    setObjectName(QStringLiteral("dictionaryForm"));
    resize(QSize(628, 352).expandedTo(minimumSizeHint()));
    setWindowIcon(QIcon(QStringLiteral(":/images/scheme.xpm")));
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
    backButton = flatIconButton(this, "backButton", ":/images/xtll.png", QStringLiteral("Previous item in 'history'"));
    fwdButton = flatIconButton(this, "fwdButton", ":/images/xtl.png", QStringLiteral("Next item in 'history'"));
    for (QPushButton *button : {backButton, fwdButton}) {
        button->setFixedSize(20, 26);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    helpButton = flatIconButton(this, "helpButton", ":/images/infowiz.png", QStringLiteral("Help"));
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
    QString text;
    // A dictionary the CIF names is loaded on every CIF load: the window
    // logs a file it cannot read once, so no box is shown here; the
    // browser's own open command shows one.
    if (!readDictionaryText(path, &text, &readErrorText))
        return false;
    readErrorText.clear();
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    delete dicHolder;
    dicHolder = new QTextEdit;
    if (path.endsWith(QLatin1String("core.dic")) || path.endsWith(QLatin1String("pd.dic"))) {
        dicHolder->setPlainText(text);
    } else {
        // Line by line, with a progress display, so that the window stays
        // live while a large dictionary comes in; the read is never cut short.
        QProgressDialog progress(QStringLiteral("Loading dictionary...please wait"), QStringLiteral("Cancel"), 0,
                                 100, this);
        progress.setMinimumDuration(0);
        progress.setValue(0);
        QApplication::processEvents();
        QTextCursor cursor(dicHolder->document());
        const QStringList lines = text.split(QLatin1Char('\n'));
        // Lines go in 2001 at a time: one insertion makes one text block of
        // each line, as the one-step read does, at a fraction of the cost.
        const int step = 2001;
        for (int first = 0; first < lines.size(); first += step) {
            const QString chunk = lines.mid(first, step).join(QLatin1Char('\n'));
            cursor.insertText(first == 0 ? chunk : QLatin1Char('\n') + chunk);
            if (first + step < lines.size()) {
                if (progress.value() + 5 <= 99)
                    progress.setValue(progress.value() + 5);
                QApplication::processEvents();
            }
        }
        progress.setValue(100);
        QApplication::processEvents();
    }
    dicDocument = dicHolder->document();
    dicDir = QFileInfo(path).canonicalPath();

    const QString fileName = QFileInfo(path).fileName();
    const QRegExp shortForm(QStringLiteral("cif_.*\\.dic$"));
    dicShortName = shortForm.indexIn(fileName) == 0 ? fileName.mid(4, fileName.length() - 8) : QString();

    writesettings();
    blockIndex = getItemList();
    setWindowTitle(QStringLiteral("Kestrow dictionary - ") + dicFileName);
    QApplication::restoreOverrideCursor();
    return true;
}

void dicForm::loadKestrowInfo(const QString &path)
{
    infoEntries.clear();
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

QList<dicDataItemBlock> dicForm::getItemList()
{
    QList<dicDataItemBlock> index;
    if (!dicDocument) {
        dicTreeWidget->setHeaderLabel(QStringLiteral("0 dictionary items"));
        return index;
    }
    const QRegExp header(QStringLiteral("(data_|save_)[^\\s]+(\\s+#|$)"));
    const QString shortSuffix = QLatin1Char('[') + dicShortName + QLatin1Char(']');
    QTreeWidgetItem *category = nullptr;
    bool firstBlockSeen = false;
    bool inTextField = false;
    int ddl2Headers = 0;

    for (QTextBlock block = dicDocument->begin(); block.isValid(); block = block.next()) {
        const QString raw = block.text();
        if (raw.startsWith(QLatin1Char(';'))) {
            inTextField = !inTextField;
            continue;
        }
        if (inTextField)
            continue;
        const QString line = raw.trimmed();
        if (header.indexIn(line) != 0)
            continue;
        const QString token = line.section(QRegExp(QStringLiteral("\\s+")), 0, 0);
        const QString lower = token.toLower();

        dicDataItemBlock record;
        record.blockName = token;
        QTreeWidgetItem *entry = nullptr;
        QString shown;
        if (lower.startsWith(QLatin1String("data_")) &&
            (token.endsWith(QLatin1String("_[]")) || token.endsWith(shortSuffix))) {
            record.blockKind = QStringLiteral("cat");
            entry = new QTreeWidgetItem(dicTreeWidget);
            category = entry;
            shown = token.mid(5);
        } else if (lower.startsWith(QLatin1String("save__"))) {
            ++ddl2Headers;
            record.blockKind = QStringLiteral("kitten");
            const int dot = token.indexOf(QLatin1Char('.'));
            shown = dot >= 0 ? token.mid(dot) : token.mid(5);
            const QString categoryName = dot >= 0 ? token.mid(6, dot - 6) : token.mid(6);
            QTreeWidgetItem *parent = nullptr;
            if (category && category->text(0).compare(categoryName, Qt::CaseInsensitive) == 0) {
                parent = category;
                record.parentName = category->text(2);
            } else {
                const QString frame = QStringLiteral("save_") + categoryName;
                for (const dicDataItemBlock &earlier : qAsConst(index)) {
                    if (earlier.blockKind == QLatin1String("cat") &&
                        earlier.blockName.compare(frame, Qt::CaseInsensitive) == 0) {
                        parent = earlier.treeItem;
                        record.parentName = earlier.blockName;
                        break;
                    }
                }
                if (!parent)
                    record.parentName = categoryName;
            }
            entry = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(dicTreeWidget);
        } else if (lower.startsWith(QLatin1String("save_"))) {
            ++ddl2Headers;
            record.blockKind = QStringLiteral("cat");
            entry = new QTreeWidgetItem(dicTreeWidget);
            category = entry;
            shown = token.mid(5);
        } else if (firstBlockSeen && category) {
            record.blockKind = QStringLiteral("kitten");
            entry = new QTreeWidgetItem(category);
            record.parentName = category->text(2);
            shown = token.mid(4);
        } else {
            record.blockKind = QStringLiteral("cat");
            entry = new QTreeWidgetItem(dicTreeWidget);
            category = entry;
            firstBlockSeen = true;
            shown = token;
        }
        entry->setText(0, shown);
        entry->setText(1, QString::number(block.position()));
        entry->setText(2, token);
        record.blockPosition = block.position();
        record.treeItem = entry;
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
