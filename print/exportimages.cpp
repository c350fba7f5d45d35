#include "print/exportimages.h"

#include "common/fileread.h"
#include "common/filewrite.h"
#include "common/pagepicture.h"
#include "common/textescape.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QRandomGenerator>
#include <QRegExp>
#include <QSet>
#include <QSize>

#include <functional>

namespace
{

// The local file an image source names: a path or a file address.
QString localFile(const QString &source)
{
    QString path = textEscape::attributeText(source);
    if (path.startsWith(QLatin1String("file://")))
        path = path.mid(7);
    return QFileInfo(path).isAbsolute() ? QDir::cleanPath(path) : QString();
}

// The paper's own images by their clean path.
QStringList cleaned(const QStringList &paths)
{
    QStringList clean;
    for (const QString &path : paths)
        clean.append(QDir::cleanPath(path));
    return clean;
}

// Every image element of html whose source is one of images replaced by
// what make gives for it (the whole element, its source and the file), and
// every other one by what other gives for it (the element and its source),
// by default the element as it is.
QString eachImage(const QString &html, const QStringList &images,
                  const std::function<QString(const QString &, const QString &, const QString &)> &make,
                  const std::function<QString(const QString &, const QString &)> &other = nullptr)
{
    const QStringList own = cleaned(images);
    QRegExp element(QStringLiteral("<img\\b[^>]*\\ssrc=\"([^\"]*)\"[^>]*>"), Qt::CaseInsensitive);
    QString out;
    int from = 0;
    int at;
    while ((at = element.indexIn(html, from)) != -1) {
        out += html.mid(from, at - from);
        const QString file = localFile(element.cap(1));
        const QString whole = element.cap(0);
        if (!file.isEmpty() && own.contains(file))
            out += make(whole, element.cap(1), file);
        else
            out += other ? other(whole, element.cap(1)) : whole;
        from = at + element.matchedLength();
    }
    return out + html.mid(from);
}

// The size an image element asks for, in pixels, or the image's own.
double attributeSize(const QString &element, const QString &name, double own)
{
    QRegExp size(QLatin1String("\\s") + name + QLatin1String("=\"([0-9.]+)\""), Qt::CaseInsensitive);
    return size.indexIn(element) != -1 && size.cap(1).toDouble() > 0 ? size.cap(1).toDouble() : own;
}

// An image file of the paper as an RTF picture takes it: its size and its
// PNG as the lines of hexadecimal digits of a picture group; no lines when
// the file is no image.
struct RtfPictureData {
    QSize size;
    QString hexLines;
    // A digest of the picture: files that hold the same picture share it.
    QByteArray digest;
};

RtfPictureData rtfPictureData(const QString &file)
{
    // The paper's own image, read from its folder: a name of the CIF's
    // folder may have been changed into a link since it was found.
    const QImage image = pagePicture::inFolder(file, QFileInfo(file).absolutePath());
    if (image.isNull())
        return RtfPictureData();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    RtfPictureData data{image.size(), QString(), QCryptographicHash::hash(png, QCryptographicHash::Sha256)};
    const QByteArray hex = png.toHex();
    for (int i = 0; i < hex.size(); i += 128)
        data.hexLines += QString::fromLatin1(hex.mid(i, 128)) + QLatin1Char('\n');
    return data;
}

// An RTF picture group of the picture at the size the element asks for
// (twips: 15 to the pixel of a 96-dpi page).
QString rtfPicture(const QString &element, const RtfPictureData &picture)
{
    const int width = qRound(attributeSize(element, QStringLiteral("width"), picture.size.width()) * 15);
    const int height = qRound(attributeSize(element, QStringLiteral("height"), picture.size.height()) * 15);
    return QStringLiteral("{\\pict\\pngblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\n")
               .arg(picture.size.width())
               .arg(picture.size.height())
               .arg(width)
               .arg(height) +
           picture.hexLines + QLatin1Char('}');
}

// The markers behind which the pictures wait during the conversion. The
// conversion leaves markup out and decodes references, so a text can put
// a marker together that no look at the page before it finds
// ("[kestrow<span></span>-picture-0]"): each conversion's markers carry a
// token drawn afresh for it, which no text of the page can know.
class PictureMarkers
{
public:
    PictureMarkers()
    {
        QRandomGenerator *random = QRandomGenerator::system();
        token = QStringLiteral("%1%2").arg(random->generate64(), 16, 16, QLatin1Char('0'))
                    .arg(random->generate64(), 16, 16, QLatin1Char('0'));
    }
    QString of(int number) const { return start() + QString::number(number) + QLatin1Char(']'); }
    // What every marker of the conversion begins with.
    QString start() const { return QStringLiteral("[kestrow-picture-") + token + QLatin1Char('-'); }

private:
    QString token;
};

// The page with every image element that shows one of paperImages replaced
// by a marker that the RTF conversion passes on as text; pictures receives,
// for marker number i, the RTF picture group of that image. Each image is
// read once, and files that hold the same picture count as one. A place
// carries its picture while all the places' pictures take no more than
// exportImages::picturesBudget; a further place of a picture carried
// already, while the further places of all pictures also take no more than
// exportImages::repeatedPicturesBudget. Else the place shows the image's
// name: a page that places one picture a thousand times, or a thousand
// pictures, would otherwise make an RTF of gigabytes. *note then says so in
// one line, a sentence for each bound.
QString markedForRtf(const QString &html, const QStringList &paperImages, const PictureMarkers &markers,
                     QStringList *pictures, QString *note)
{
    QHash<QString, RtfPictureData> read;
    QSet<QByteArray> carried;
    qint64 repeated = 0;
    qint64 total = 0;
    // The images shown by name for each bound, in the order first met, and how often.
    struct Named {
        QStringList files;
        QHash<QString, int> places;
        void add(const QString &file)
        {
            if (!places.contains(file))
                files.append(file);
            ++places[file];
        }
    };
    Named again;
    Named past;
    const QString marked = eachImage(html, paperImages, [&](const QString &element, const QString &, const QString &file) {
        auto data = read.find(file);
        if (data == read.end())
            data = read.insert(file, rtfPictureData(file));
        if (data->hexLines.isEmpty())
            return element;
        const QString picture = rtfPicture(element, *data);
        const QString name = QLatin1Char('[') + textEscape::htmlText(QFileInfo(file).completeBaseName()) + QLatin1Char(']');
        if (total + picture.size() > exportImages::picturesBudget) {
            past.add(file);
            return name;
        }
        if (carried.contains(data->digest)) {
            if (repeated + picture.size() > exportImages::repeatedPicturesBudget) {
                again.add(file);
                return name;
            }
            repeated += picture.size();
        }
        total += picture.size();
        carried.insert(data->digest);
        pictures->append(picture);
        return markers.of(pictures->size() - 1);
    });
    if (note) {
        // A sentence for the places one bound left without their pictures:
        // text holds %1 for their count and %2 for the bound in kB.
        const auto sentence = [](const Named &named, const char *text, int budget) {
            QStringList places;
            int count = 0;
            for (const QString &file : named.files) {
                places.append(QStringLiteral("%1 (%2)").arg(QFileInfo(file).fileName()).arg(named.places.value(file)));
                count += named.places.value(file);
            }
            return QString::fromLatin1(text).arg(count).arg(budget / 1024) + places.join(QLatin1String(", "));
        };
        QStringList lines;
        if (!again.files.isEmpty())
            lines.append(sentence(again,
                                  "The RTF shows %1 further places of pictures it carries already by the picture's "
                                  "name, since carrying them again would take more than %2 kB: ",
                                  exportImages::repeatedPicturesBudget));
        if (!past.files.isEmpty())
            lines.append(sentence(past,
                                  "The RTF shows %1 places of pictures by the picture's name, since its pictures "
                                  "would take more than %2 kB: ",
                                  exportImages::picturesBudget));
        *note = lines.join(QLatin1String(". "));
    }
    return marked;
}

// The converted RTF with each marker replaced by its picture, in one pass.
QString withPictures(const QString &rtf, const PictureMarkers &markers, const QStringList &pictures)
{
    if (pictures.isEmpty())
        return rtf;
    const QString start = markers.start();
    QString out;
    int from = 0;
    for (int at; (at = rtf.indexOf(start, from)) >= 0;) {
        const int end = rtf.indexOf(QLatin1Char(']'), at + start.size());
        bool number = false;
        const int index = end < 0 ? -1 : rtf.midRef(at + start.size(), end - at - start.size()).toInt(&number);
        if (!number || index < 0 || index >= pictures.size()) {
            out += rtf.midRef(from, at + start.size() - from);
            from = at + start.size();
            continue;
        }
        out += rtf.midRef(from, at - from);
        out += pictures.at(index);
        from = end + 1;
    }
    return out + rtf.midRef(from);
}

} // namespace

QString exportImages::copiedBeside(const QString &html, const QString &target, const QStringList &paperImages,
                                   QStringList *failed, const QString &paperFolder)
{
    const QFileInfo exported(target);
    QHash<QString, QString> copies;
    const auto copied = [&](const QString &element, const QString &source, const QString &file) {
        QString name = copies.value(file);
        if (name.isEmpty()) {
            name = textEscape::pathComponent(exported.completeBaseName() + QLatin1Char('_') +
                                             QFileInfo(file).fileName());
            // The image is read from the folder it was found in, and the
            // copy's name is the program's: a link found there is replaced,
            // never written through.
            const QString copy = exported.absolutePath() + QLatin1Char('/') + name;
            QByteArray bytes;
            if (!fileRead::whole(file, &bytes, fileRead::pictureLimit, QFileInfo(file).absolutePath()).isEmpty() ||
                !fileWrite::whole(copy, bytes, fileWrite::Named::ByProgram).isEmpty()) {
                failed->append(file);
                return element;
            }
            copies.insert(file, name);
        }
        QString renamed = element;
        renamed.replace(QLatin1String("src=\"") + source + QLatin1Char('"'),
                        QLatin1String("src=\"") + textEscape::htmlAttribute(name) + QLatin1Char('"'));
        return renamed;
    };
    return eachImage(nameablePicturesOnly(html, paperFolder, paperImages), paperImages, copied);
}

QString exportImages::nameablePicturesOnly(const QString &html, const QString &paperFolder,
                                           const QStringList &paperImages)
{
    const QStringList own = cleaned(paperImages);
    // The source as a browser reads it: quoted either way, or bare.
    QRegExp element(QStringLiteral("<img\\b[^>]*\\ssrc\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))[^>]*>"),
                    Qt::CaseInsensitive);
    QString out;
    int from = 0;
    int at;
    while ((at = element.indexIn(html, from)) != -1) {
        out += html.mid(from, at - from);
        const QString written = element.cap(2) + element.cap(3) + element.cap(4);
        const QString source = textEscape::attributeText(written);
        const QString file = localFile(written);
        if ((!file.isEmpty() && own.contains(file)) || pagePicture::nameable(source, paperFolder))
            out += element.cap(0);
        from = at + element.matchedLength();
    }
    return out + html.mid(from);
}

QString exportImages::rtf(const QString &html, const QString &option, htmlToRtf::Source source,
                          const QStringList &paperImages, const QStringList &linkFolders, QString *note)
{
    const PictureMarkers markers;
    QStringList pictures;
    if (note)
        note->clear();
    const QString marked = markedForRtf(html, paperImages, markers, &pictures, note);
    return withPictures(htmlToRtf::convert(marked, option, source, linkFolders), markers, pictures);
}
