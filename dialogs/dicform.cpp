#include "dialogs/dicform.h"

#include "reader/cifencoding.h"

#include <QFile>
#include <QFileInfo>
#include <QRegExp>

dicForm::dicForm(QWidget *parent, const QString &path) : QDialog(parent)
{
    setObjectName(QStringLiteral("dictionaryForm"));
    dicFileName = path.isEmpty() ? QString() : QFileInfo(path).fileName();
    if (!path.isEmpty())
        loadDic(path);
}

bool dicForm::loadDic(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        readErrorText = file.errorString();
        return false;
    }
    QString text = CifEncoding::decode(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    const QRegExp header(QStringLiteral("(data_|save_)[^\\s]+(\\s+#|$)"));
    bool inTextField = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        if (raw.startsWith(QLatin1Char(';'))) {
            inTextField = !inTextField;
            continue;
        }
        if (inTextField)
            continue;
        const QString line = raw.trimmed();
        if (header.indexIn(line) != 0)
            continue;
        headerNames.append(line.section(QRegExp(QStringLiteral("\\s+")), 0, 0));
    }
    return true;
}

QStringList dicForm::getDatanamesInCategory(const QString &category) const
{
    const QString prefix = category.toLower();
    QStringList names;
    for (const QString &header : headerNames) {
        const QString lower = header.toLower();
        if (!lower.startsWith(QLatin1String("save_")))
            continue;
        const QString name = lower.mid(5);
        if (name.length() > prefix.length() && name.startsWith(prefix))
            names.append(name);
    }
    return names;
}
