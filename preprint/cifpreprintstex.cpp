// The TeX equations of the static preprint as PNG images beside the page:
// the TeX objects of the CIF and the images of the online equation service
// that the page refers to are rendered on this machine by the TeX engine,
// and the page points at the images.
#include "preprint/cifpreprints.h"

#include "common/textescape.h"
#include "common/cifdataitem.h"
#include "print/ciftexengine.h"
#include "services/cifeditsettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegExp>
#include <QSet>
#include <QUrl>

QString cifPreprints::texEquationImages(const QString &page, const QString &folder)
{
    unwrittenFiles.clear();
    QList<QPair<QString, QString>> objects;
    // The loop is read whole whatever its length: a lookup that gave up on
    // a long one would leave every equation without a picture or a word.
    const CifDataItem item =
        getCifData(QStringLiteral("BRELK"), QStringLiteral("_vexa_publ_object.id"), QString(), QString(), 1, 1, 2);
    if (!nullvalue(item.value)) {
        const CifLoop loop(item, QStringLiteral("nodots"));
        const QStringList names{QStringLiteral("_vexa_publ_object.id"), QStringLiteral("_vexa_publ_object.content")};
        for (const QStringList &row : loop.getRows(names, QStringList(), 0))
            objects << qMakePair(row.value(0), row.value(1));
    }
    QSet<QString> used;
    for (const auto &object : qAsConst(objects))
        used << object.first;

    // Images of the online service become local TeX objects. Their
    // identifiers count on from the current second and pass over every
    // identifier in use and every file already in the folder, so two
    // equations, of this page or of a page built in the same second, never
    // share a file.
    QString text = page;
    QRegExp service(QStringLiteral("src=\"") + QRegExp::escape(cifeditSettings::equationservice() + QStringLiteral("?tex=")) +
                    QStringLiteral("(.+)&type=\\.png\""));
    service.setMinimal(true);
    const qint64 seconds = QDateTime::currentSecsSinceEpoch();
    qint64 counter = 0;
    // The service's address of each equation taken from it: one TeX makes
    // no picture of keeps it, since the page would point at nothing else.
    QHash<QString, QString> served;
    // Those of them TeX made no picture of.
    QSet<QString> unserved;
    for (int position = 0; (position = service.indexIn(text, position)) >= 0;) {
        // The TeX text is the tex value alone: the interactive page's
        // addresses carry the equation's identifier ("&id=7") before the
        // type, and TeX fails on an "&" in a formula. The text's own "&"
        // is encoded.
        const QString tex = QUrl::fromPercentEncoding(service.cap(1).section(QLatin1Char('&'), 0, 0).toLatin1());
        QString id;
        do {
            id = QString::number(seconds + ++counter);
        } while (used.contains(id) || QFile::exists(QDir(folder).filePath(QStringLiteral("texobject") + id + ".tex")) ||
                 QFile::exists(QDir(folder).filePath(QStringLiteral("texobject") + id + ".png")));
        used << id;
        objects << qMakePair(id, tex);
        const QString replacement = QStringLiteral("src=\"tex://object_") + id + QStringLiteral("_tex.png\"");
        served.insert(replacement, service.cap(0));
        text.replace(position, service.matchedLength(), replacement);
        position += replacement.size();
    }

    CifTexEngine engine;
    engine.workDir = folder;
    followTexEngine(&engine);
    // The page's equations render within one bound of time.
    engine.startBudget(texBudget);
    for (const auto &object : qAsConst(objects)) {
        const QString &id = object.first;
        const QString job = QStringLiteral("texobject") + id;
        // The identifiers that every page can picture, and no other: one the
        // other pages keep as text (a digit of another script, U+0663)
        // pictured here would leave its file beside the CIF, under a name
        // made of whatever the CIF wrote.
        if (!CifTexEngine::fileableIdentifier(id)) {
            nameEquationWithoutFile(id, object.second);
            continue;
        }
        // The engine runs TeX with shell escape off, in a private folder
        // inside the job folder.
        const QImage image = engine.getimg(object.second, job, texPolls);
        if (!engine.lastUnwritten.isEmpty())
            unwrittenFiles.append(engine.lastUnwritten);
        // An equation TeX made no picture of (it is named) keeps its marker,
        // or the service's address it came with: the page points at no
        // picture that is not there.
        if (image.isNull()) {
            unserved.insert(QStringLiteral("src=\"tex://object_") + id + QStringLiteral("_tex.png\""));
            continue;
        }
        const QString size =
            QStringLiteral("style=\"width:%1px;height:%2px;\"").arg(image.width()).arg(image.height());
        const QString element = QStringLiteral("<img class=\"equationobject\" ") + size +
                                QStringLiteral(" border=\"0\" align=\"middle\" src=\"./") + textEscape::htmlAttribute(job) +
                                QStringLiteral(".png\" />");
        // The identifier is CIF text: it enters the patterns escaped.
        const QString escaped = QRegExp::escape(id);
        text.replace(QRegExp(QStringLiteral("<img\\s+[^>]+object_") + escaped + QStringLiteral("_tex\\.[^>]+>")), element);
        text.replace(QRegExp(QStringLiteral("(\\\\|&#92;)object_") + escaped + QStringLiteral("_tex")), element);
    }
    engine.endBudget();
    // The service's addresses back, in one pass, where TeX made no picture.
    if (unserved.isEmpty())
        return text;
    QString restored;
    const QLatin1String start("src=\"tex://object_");
    int from = 0;
    for (int at; (at = text.indexOf(start, from)) >= 0;) {
        const int end = text.indexOf(QLatin1Char('"'), at + start.size());
        if (end < 0)
            break;
        const QString source = text.mid(at, end + 1 - at);
        restored += text.midRef(from, at - from);
        restored += unserved.contains(source) ? served.value(source, source) : source;
        from = end + 1;
    }
    return restored + text.midRef(from);
}
