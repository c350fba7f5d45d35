// The viewer server's request handling: one HTTP request per connection,
// answered with a viewer page, a file, a rendered figure, or the figure page
// after a posted form has been stored.
#include "net/jmolserver.h"

#include "common/cifencoding.h"
#include "common/fileread.h"
#include "common/filewrite.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QRegExp>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

const char notFoundAnswer[] = "HTTP/1.1 404 NOT FOUND\r\n\r\n";
const char timedOutAnswer[] = "HTTP/1.1 408 REQUEST TIMEOUT\r\n\r\n";

// Text of the lines of a request: one byte one character.
QString latin1Line(const QByteArray &line)
{
    QString text = QString::fromLatin1(line);
    // Both line ends go, so a blank header line comes out empty whether it was sent as "\r\n" or
    // "\n"; readFrom takes that empty text as the end of the headers.
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

// Whether a path names a parent folder anywhere.
bool climbs(const QString &path)
{
    // Both slashes separate segments. A segment must be exactly two dots: "a/../b" climbs,
    // "a..b/c" does not.
    const QStringList segments = path.split(QRegExp(QStringLiteral("[/\\\\]")));
    return segments.contains(QStringLiteral(".."));
}

// Request text as the log shows it: the start of a long line. A line of
// megabytes in the message view would hold the window for minutes.
QString logged(const QString &text)
{
    // The cut comes before the escaping, so an entity such as "&lt;" is never split; the escaped
    // text may therefore be longer than 200 characters.
    const int shown = 200;
    return text.size() <= shown ? text.toHtmlEscaped() : text.left(shown).toHtmlEscaped() + QStringLiteral("...");
}

// Whether given is key, compared in a time that does not depend on where
// they differ, so that no answer's time tells how much of a guess was right.
bool sameKey(const QString &given, const QString &key)
{
    // The loop below indexes both strings by the key's length, so it needs equal sizes.
    if (given.size() != key.size())
        return false;
    // Gathers the differing bits of all pairs: 'a' against 'c' adds 2, equal characters add 0, and
    // one set bit is enough to keep the result from zero.
    ushort differ = 0;
    for (int i = 0; i < key.size(); ++i)
        differ |= given.at(i).unicode() ^ key.at(i).unicode();
    return differ == 0;
}

// Posted text: a page sends UTF-8; anything else is taken byte for byte.
QString postedText(const QByteArray &bytes)
{
    return CifEncoding::decode(bytes);
}

} // namespace

// Works only as a slot: the connection is found through sender(), and a direct call would find
// none and do nothing.
void jmolServer::readClient()
{
    if (auto *socket = qobject_cast<QTcpSocket *>(sender()))
        readFrom(socket);
}

// Takes in whatever lines have come and returns; the entry in requests holds the progress, so the
// next call goes on where this one stopped. Lines pass through three stages: the request line, the
// headers up to a blank line, and for a POST the body up to its closing delimiter.
void jmolServer::readFrom(QTcpSocket *socket)
{
    // Checked before any requests[socket], which would make an entry for a connection that has
    // none.
    if (!requests.contains(socket))
        return;
    if (!requests[socket].complete) {
        // Each arrival starts the quiet time anew, but not once the request is complete: from then
        // on it measures how long the answer takes to go out.
        requests[socket].idle->start();
        // The sum runs over all connections, so the one refused is whichever has data arriving
        // while the total is too high, not necessarily the largest.
        if (heldBytes() > maxHeldBytes)
            return reply(socket, "HTTP/1.1 503 SERVICE UNAVAILABLE\r\n\r\n");
    }
    while (socket->state() == QAbstractSocket::ConnectedState) {
        request &state = requests[socket];
        if (state.complete)
            return;
        if (!socket->canReadLine()) {
            // The key is read as soon as it has come, before the rest of
            // its line.
            if (state.lineCount == 0 && !state.keyed && keyAtStart(socket->peek(key.size() + 64))) {
                // Marked before takePlace, which leaves this socket out of its count and takes the
                // mark back if there is no room. The bytes were only peeked at, so the whole line
                // is still read and checked later.
                state.keyed = true;
                if (!takePlace(socket))
                    return;
            }
            // The connection's buffer holds at most one longest line: full
            // without a line end, the line is too long.
            if (socket->bytesAvailable() >= socket->readBufferSize() ||
                state.size + socket->bytesAvailable() > maxRequestLength)
                return reply(socket, "HTTP/1.1 413 REQUEST TOO LARGE\r\n\r\n");
            // Nothing is lost by leaving here: the partial line stays in the socket's buffer until
            // its end has come.
            return;
        }
        // The line as long as it is: a limit given to readLine would be the
        // size of the buffer it makes for every line.
        const QByteArray line = socket->readLine();
        // Counts the request line and headers as well as the body; heldBytes adds the bytes still
        // unread to it.
        state.size += line.size();
        ++state.lineCount;
        // The two extra bytes are room for "\r\n", so the limit applies to the text of the line.
        if (state.size > maxRequestLength || line.size() > maxLineLength + 2)
            return reply(socket, "HTTP/1.1 413 REQUEST TOO LARGE\r\n\r\n");
        if (state.lineCount == 1) {
            // The request line: method, target, version, and nothing else.
            QRegExp requestLine(QStringLiteral("^([A-Z]+) +/(\\S*) +HTTP/\\d\\.\\d *$"));
            // The slash before the target is left out of the capture: "GET /abc/tmp/x.htm
            // HTTP/1.1" gives "GET" and "abc/tmp/x.htm". A target holding a blank does not match
            // and is refused.
            if (!requestLine.exactMatch(latin1Line(line)) ||
                (requestLine.cap(1) != QLatin1String("GET") && requestLine.cap(1) != QLatin1String("POST")))
                return reply(socket, "HTTP/1.1 400 BAD REQUEST\r\n\r\n");
            state.method = requestLine.cap(1);
            state.target = requestLine.cap(2).trimmed();
            // Remembers whether the early look at the partial line already won a place, because
            // the next statement overwrites keyed.
            const bool placed = state.keyed;
            // From here on target is the path without the key, which is the form the answering
            // methods expect.
            state.keyed = takeKey(&state.target);
            // Logged, cut, once the headers are in, without the key
            // wherever it stands.
            state.line = latin1Line(line).remove(QLatin1Char('/') + key).remove(key);
            // A request without the key is no page's: it is refused at
            // once, and holds no place meanwhile.
            if (!state.keyed) {
                // Logged here because this request never gets to the end of the headers, where the
                // others are logged.
                messageView->append(logged(state.line));
                state.line.clear();
                return reply(socket, "HTTP/1.1 403 FORBIDDEN\r\n\r\n");
            }
            if (!placed && !takePlace(socket))
                return;
            continue;
        }
        if (!state.headersDone) {
            const QString header = latin1Line(line);
            if (!header.isEmpty()) {
                // Without a colon indexOf gives -1; left(-1) then returns the whole line as the
                // field name, and the value is set to empty.
                const int colon = header.indexOf(QLatin1Char(':'));
                const QString field = header.left(colon).trimmed().toLower();
                const QString value = colon < 0 ? QString() : header.mid(colon + 1).trimmed();
                if (field == QLatin1String("host")) {
                    // A repeated field overwrites the value, so hosts counts them and the check
                    // after the headers can refuse more than one.
                    state.host = value;
                    ++state.hosts;
                } else if (field == QLatin1String("origin"))
                    state.origin = value;
                else if (field == QLatin1String("content-type")) {
                    QRegExp boundary(QStringLiteral("boundary=\"?([^\";]+)\"?"));
                    // Takes the value with or without quotes and stops at a quote or semicolon:
                    // boundary="XY"; charset=utf-8 gives XY.
                    if (boundary.indexIn(value) != -1)
                        state.boundary = boundary.cap(1).trimmed();
                }
                continue;
            }
            state.headersDone = true;
            // A refused request is logged too: the log shows who asked.
            messageView->append(logged(state.line));
            state.line.clear();
            // Readers differ on which of two hosts counts: such a request
            // is no page's.
            if (state.hosts > 1)
                return reply(socket, "HTTP/1.1 400 BAD REQUEST\r\n\r\n");
            // Has to wait for the end of the headers, since Host and Origin may come in any order.
            if (!ownPeer(state))
                return reply(socket, "HTTP/1.1 403 FORBIDDEN\r\n\r\n");
            if (state.method == QLatin1String("GET")) {
                // Set before the answer is made: readFrom, arrivalOver and keyOver leave a
                // complete request alone, so none of them can reply a second time. The quiet timer
                // rests meanwhile, and reply starts it again.
                state.complete = true;
                state.idle->stop();
                return answerGet(socket, state);
            }
            // Without a boundary the end of the posted body could not be recognised, nor the body
            // split into fields.
            if (state.boundary.isEmpty())
                return reply(socket, "HTTP/1.1 400 BAD REQUEST\r\n\r\n");
            continue;
        }
        state.body += line;
        // The closing delimiter ends a post: with boundary "XY" that is a line starting with
        // "--XY--". It is looked for at the start of a line, so the same text in the middle of a
        // field's line does not end the request.
        if (line.startsWith("--" + state.boundary.toLatin1() + "--")) {
            state.complete = true;
            state.idle->stop();
            messageView->append(QStringLiteral("ft=") + logged(state.target));
            // A copy, because reply clears the body in the entry, and the entry itself may go
            // while the pages are being written.
            const request posted = state;
            if (posted.target.contains(QLatin1String("tmp/sendfig")))
                return answerFigureDownload(socket, posted);
            return answerForm(socket, posted);
        }
    }
}

// Cuts the key off the front of the target. With the key "abc", "abc/tmp/x.htm" becomes
// "tmp/x.htm" and "abc" becomes empty; "abcd/x" fails and stays as it was, because the whole first
// segment is compared.
bool jmolServer::takeKey(QString *target) const
{
    const int slash = target->indexOf(QLatin1Char('/'));
    if (!sameKey(slash < 0 ? *target : target->left(slash), key))
        return false;
    *target = slash < 0 ? QString() : target->mid(slash + 1);
    return true;
}

// Accepts a request only with the key, a Host naming this machine and this server's port, and an
// Origin that is either absent or this server's own. A page from another site carries that site's
// name in its Origin.
bool jmolServer::ownPeer(const request &state) const
{
    if (!state.keyed)
        return false;
    const QString own = QStringLiteral("127.0.0.1:%1").arg(port());
    const QString named = QStringLiteral("localhost:%1").arg(port());
    // Compared as exact text, port included: on port 8080 "localhost:8080" passes, while
    // "localhost" alone does not.
    if (state.host != own && state.host != named)
        return false;
    // Browsers leave Origin out when a page is simply opened, so an empty one has to pass.
    return state.origin.isEmpty() || state.origin == QLatin1String("http://") + own ||
           state.origin == QLatin1String("http://") + named;
}

// What the connections take up: bytes already read into requests plus bytes waiting in socket
// buffers. An answered request has size 0, so it stops weighing on the others as soon as reply has
// run.
qint64 jmolServer::heldBytes() const
{
    qint64 held = 0;
    for (auto connection = requests.cbegin(); connection != requests.cend(); ++connection)
        held += connection.value().size + connection.key()->bytesAvailable();
    return held;
}

// Acts in two stages. An unfinished request gets the timeout answer, and reply marks it complete
// and restarts the quiet time; if that runs out as well, the answer was not taken and the
// connection is cut.
void jmolServer::idleConnection(QTcpSocket *socket)
{
    if (!requests.contains(socket))
        return;
    if (!requests[socket].complete)
        return reply(socket, timedOutAnswer);
    socket->abort();
}

// Ends a request that has not wholly arrived, however recently it sent something; a complete one
// is left to its answer.
void jmolServer::arrivalOver(QTcpSocket *socket)
{
    if (requests.contains(socket) && !requests[socket].complete)
        reply(socket, timedOutAnswer);
}

void jmolServer::keyOver(QTcpSocket *socket)
{
    if (!requests.contains(socket) || requests[socket].complete || requests[socket].keyed)
        return;
    // What has come meanwhile counts: a busy window reads late.
    readFrom(socket);
    // Everything is asked again, since readFrom may have found the key, answered the request or
    // led to the entry's removal.
    if (requests.contains(socket) && !requests[socket].complete && !requests[socket].keyed)
        reply(socket, timedOutAnswer);
}

// Looks for the key in a request line that is still incomplete. It needs one character beyond the
// key to know that the segment ends there: with the key "abc", "GET /abc" is not yet enough, "GET
// /abc/" is accepted and "GET /abcd" is refused.
bool jmolServer::keyAtStart(const QByteArray &start) const
{
    static const QRegExp method(QStringLiteral("^[A-Z]+ +/"));
    const QString text = QString::fromLatin1(start);
    if (method.indexIn(text) != 0)
        return false;
    // The length of the last match, so it must be read after indexIn; for "GET /" it is 5, the
    // index where the key should start.
    const int at = method.matchedLength();
    if (text.size() <= at + key.size())
        return false;
    const QChar after = text.at(at + key.size());
    return sameKey(text.mid(at, key.size()), key) && (after == QLatin1Char('/') || after == QLatin1Char(' '));
}

// A place is nothing more than an entry with keyed set. The others are counted, this socket left
// out, so it makes no difference whether its own mark is already set. An answered connection keeps
// its place until its entry is gone.
bool jmolServer::takePlace(QTcpSocket *socket)
{
    int held = 0;
    for (auto connection = requests.cbegin(); connection != requests.cend(); ++connection)
        held += connection.key() != socket && connection.value().keyed;
    if (held < maxConnections)
        return true;
    // Without this the refused connection would count as holding a place while its answer goes
    // out, and could keep others away.
    requests[socket].keyed = false;
    reply(socket, "HTTP/1.1 503 SERVICE UNAVAILABLE\r\n\r\n");
    return false;
}

// Counts connections that have neither shown the key nor completed a first line. Past that line a
// request is either keyed or already answered, so it no longer waits in this sense.
int jmolServer::waitingConnections() const
{
    int waiting = 0;
    for (auto connection = requests.cbegin(); connection != requests.cend(); ++connection) {
        const request &state = connection.value();
        waiting += !state.complete && !state.keyed && state.lineCount == 0;
    }
    return waiting;
}

void jmolServer::reply(QTcpSocket *socket, const QByteArray &bytes)
{
    if (requests.contains(socket)) {
        // The request is done with: what it held, and what came after it,
        // is let go, and the answer must be taken within the quiet time.
        request &state = requests[socket];
        // Also ends the loop in readFrom and keeps later data from being read as part of this
        // request.
        state.complete = true;
        state.size = 0;
        state.body.clear();
        state.idle->start();
    }
    // Drops unread input, so that it no longer counts in heldBytes.
    socket->readAll();
    socket->write(bytes);
    // Closes only after the written bytes have gone out, so the answer is not cut short; the quiet
    // timer started above limits how long that may take.
    socket->disconnectFromHost();
}

void jmolServer::notFound(QTcpSocket *socket)
{
    messageView->append(tr("File not found"));
    reply(socket, notFoundAnswer);
}

// Joins folder and path as text only, without looking at the disk; openServed checks the real
// place. An empty result means refused, and openServed takes it as a failure, so callers may pass
// it straight on.
QString jmolServer::fileIn(const QString &folder, const QString &path)
{
    if (climbs(path))
        return QString();
    const QString file = QDir::cleanPath(folder + QLatin1Char('/') + path);
    const QString root = QDir::cleanPath(folder);
    // The slash after root matters: without it "/w/tmp2/a" would pass as lying inside "/w/tmp".
    // The folder itself, which an empty path gives, is refused too.
    return file.startsWith(root + QLatin1Char('/')) ? file : QString();
}

bool jmolServer::openServed(QFile *source, const QString &folder, const QString &file)
{
    // A name inside the folder may be a link to anywhere, or a pipe or a
    // device, and another program may swap one for a file at any time: the
    // name is opened first, and what was opened is served only when it is
    // a plain file whose real place is inside the folder.
    return !file.isEmpty() && fileRead::open(source, file, fileRead::cifLimit, folder).isEmpty();
}

// Serves a file from the work or viewer folder, writing it first when a viewer page is asked for.
// The state is a reference to the live entry and is used only before the pages are written, as the
// entry may be gone afterwards.
void jmolServer::answerGet(QTcpSocket *socket, const request &state)
{
    QString path = state.target.isEmpty() ? QStringLiteral("nowt") : state.target;
    // "tmp/" stands for the work folder, not for a folder of that name, so its four characters are
    // dropped before the path is joined.
    const bool working = path.toLower().startsWith(QLatin1String("tmp/"));
    const QString folder = working ? workFolder : viewerFolder;
    QString file = fileIn(folder, working ? path.mid(4) : path);
    if (file.isEmpty())
        return notFound(socket);
    // Captures the page letter, the model digit and, if there is one, the figure:
    // "jmolp.2.htm?id=fig3" gives p, 2 and fig3. Matching lower-case text makes the request's case
    // irrelevant.
    QRegExp page(QStringLiteral("jmol([imop])\\.(\\d)\\.htm(?:\\?id=(fig\\d+))?$"));
    const int at = page.indexIn(file.toLower());
    if (at != -1) {
        // "jmolp.2.htm" is 11 characters long, so this cuts off a query such as "?id=fig3", which
        // is no part of the name on disk.
        file.truncate(at + 11);
        const QString letter = page.cap(1);
        const int type = letter == QLatin1String("i") ? 0 : letter == QLatin1String("m") ? 2 : 1;
        messageView->append(QStringLiteral("boo:") + logged(page.cap(3)));
        const QPointer<QTcpSocket> connection(socket);
        // Has to come before the file is opened, so that the page served is the one just written.
        // The connection may close meanwhile, hence the check after it.
        writeJmolPages(page.cap(2).toInt(), type, page.cap(3));
        if (!connection)
            return;
    }
    QFile source;
    if (!openServed(&source, folder, file))
        return notFound(socket);
    const QByteArray bytes = source.readAll();
    const QString lower = file.toLower();
    // Text files get a closing line end; other files, pictures and archives among them, go out
    // byte for byte below.
    if (lower.contains(QRegExp(QStringLiteral("\\.(htm|html|cif|js|class|css)$"))))
        return reply(socket, "HTTP/1.0 200 OK\r\n\r\n" + bytes + "\r\n");
    const QByteArray head = lower.endsWith(QLatin1String(".jar"))
                                ? QByteArray("HTTP/1.1 200 OK\r\n Content-Type: application/x-java-archive;\r\n\r\n")
                                : QByteArray("HTTP/1.0 200 OK\r\n\r\n");
    messageView->append(QString::number(head.size() + bytes.size()));
    reply(socket, head + bytes);
}

// Splits a multipart body into named values. With the boundary "XY", a part holding name="id", a
// blank line and "fig3" gives id = fig3. The first of two fields with the same name wins, and a
// part without a name or blank line is passed over.
QHash<QString, QString> jmolServer::formFields(const QByteArray &body, const QString &boundary)
{
    QHash<QString, QString> fields;
    const QByteArray delimiter = "--" + boundary.toLatin1();
    int start = body.indexOf(delimiter);
    while (start != -1) {
        start += delimiter.size();
        if (body.mid(start, 2) == "--")
            break;
        // The newline in front makes a delimiter count only at the start of a line. The "\r"
        // before it stays in the part and goes when the value is trimmed.
        const int end = body.indexOf("\n" + delimiter, start);
        const QByteArray part = body.mid(start, end == -1 ? -1 : end - start);
        const int blank = part.indexOf("\r\n\r\n") != -1 ? part.indexOf("\r\n\r\n") : part.indexOf("\n\n");
        if (blank != -1) {
            QRegExp name(QStringLiteral("name=\"([^\"]*)\""));
            if (name.indexIn(QString::fromLatin1(part.left(blank))) != -1 && !fields.contains(name.cap(1)))
                fields.insert(name.cap(1), postedText(part.mid(blank).trimmed()));
        }
        // Steps over the newline to the first dash of the next delimiter, where the loop expects
        // to start.
        start = end == -1 ? -1 : end + 1;
    }
    return fields;
}

void jmolServer::answerFigureDownload(QTcpSocket *socket, const request &state)
{
    const QHash<QString, QString> fields = formFields(state.body, state.boundary);
    const QRegExp breaks(QStringLiteral("[\\n\\r\\t]+"));
    const QString id = QString(fields.value(QStringLiteral("id"))).remove(breaks);
    // A missing field means 1, but one that is present and not a number gives 0, because toInt
    // fails to that.
    const auto number = [&](const QString &field) {
        return fields.contains(field) ? QString(fields.value(field)).remove(breaks).toInt() : 1;
    };
    const int model = number(QStringLiteral("model"));
    const int type = number(QStringLiteral("type"));
    // The id goes into the answer's header and the script's name, so nothing but "fig" and digits
    // is let through.
    if (!QRegExp(QStringLiteral("fig\\d+")).exactMatch(id))
        return notFound(socket);
    messageView->append(QStringLiteral("%1 %2 %3").arg(model).arg(type).arg(logged(id)));
    const QPointer<QTcpSocket> connection(socket);
    const QPointer<jmolServer> self(this);
    const QString name = writePrintScript(model, type, id, QStringLiteral("1000x1000"));
    // Writing may outlast both the connection and this object, so both are checked before any
    // member is touched.
    if (!self || !connection)
        return;
    if (name.isEmpty())
        return notFound(socket);
    const QString tiff = workFolder + name + QLatin1String(".tif");
    // A picture not written now is not served: an older one may lie there.
    if (!fileWrite::image(tiff, QImage(workFolder + name), "TIFF", 100).isEmpty())
        return notFound(socket);
    QFile image;
    if (!openServed(&image, workFolder, tiff))
        return notFound(socket);
    const QByteArray bytes = "HTTP/1.1 200 OK\r\nContent-Disposition: attachment; filename=\"" + id.toLatin1() +
                             ".tif\"\r\n\r\n" + image.readAll();
    messageView->append(QString::number(bytes.size()));
    reply(socket, bytes);
}

// Stores a posted form and answers with the figure page. The order counts: old controls are reset,
// fields stored, the script loop brought up to date and announced, the pages written, and only
// then is the page read back and completed for the answer.
void jmolServer::answerForm(QTcpSocket *socket, const request &state)
{
    const QHash<QString, QString> fields = formFields(state.body, state.boundary);
    const QRegExp breaks(QStringLiteral("[\\n\\r\\t]+"));
    const QRegExp fixedLoad(QStringLiteral("load /\\*file\\*/\"[^\"]+\""));
    const auto script = [&](const QString &field) {
        return QString(fields.value(field)).replace(fixedLoad, QStringLiteral("load /*file*/\"\""));
    };
    const auto oneLine = [&](const QString &field) {
        return QString(fields.value(field)).replace(breaks, QStringLiteral(" "));
    };
    resetPostedControls();
    int type = 1;
    int model = 1;
    // -1 stands for no figure: no caption is stored, and placePreview puts the preview at the top.
    int number = -1;
    QString report;
    QRegExp page(QStringLiteral("jmol([imo])\\.(\\d)\\.htm"));
    if (page.indexIn(state.target) != -1) {
        pageModelType = page.cap(1);
        type = pageModelType == QLatin1String("m") ? 2 : pageModelType == QLatin1String("i") ? 0 : 1;
        model = page.cap(2).toInt();
    }
    const QString figure = QString(fields.value(QStringLiteral("fignum"))).remove(breaks);
    // At most five digits, so toInt cannot overflow.
    if (QRegExp(QStringLiteral("\\d+")).exactMatch(figure) && figure.size() < 6) {
        number = figure.toInt();
        // The next free number makes a new figure. The caption list grows with it, because
        // captions are stored at number - 1: with three captions held, figure 4 needs a fourth
        // entry at index 3.
        if (number == newFigureNumber) {
            ++newFigureNumber;
            figureCaptions.append(QString());
        }
        figureId = QLatin1String("fig") + QString::number(number);
        report += QLatin1String("<p>") + figureId + QLatin1String("</p>");
    }
    const QString deletion = QString(fields.value(QStringLiteral("deletefig"))).remove(breaks);
    QImage snapshot;
    bool snapshotCame = false;
    // A missing field is reported as a failure, while an empty one means that the page sent no
    // picture and passes silently.
    if (!fields.contains(QStringLiteral("img"))) {
        report += tr("<p>Failed to save image</p>\n");
    } else if (!fields.value(QStringLiteral("img")).isEmpty()) {
        snapshot = QImage::fromData(QByteArray::fromBase64(fields.value(QStringLiteral("img")).toLatin1()));
        snapshotCame = true;
    }
    // Reports whether the field came and returns the same, so that a caller stores a value only
    // when there is one and a missing field leaves its control alone.
    const auto take = [&](const QString &field, const QString &found, const QString &absent) {
        report += fields.contains(field) ? found : absent;
        return fields.contains(field);
    };
    if (take(QStringLiteral("Jmolstate"), tr("<p>Main script downloaded:</p>\n"),
             tr("<p>Failed to save main script</p>\n")))
        mainScript = script(QStringLiteral("Jmolstate"));
    if (fields.contains(QStringLiteral("Qcaption"))) {
        mainCaption = oneLine(QStringLiteral("Qcaption"));
        // Figure numbers start at 1 and the list at 0; a posted 0 is a number too, but has no
        // caption to set.
        if (number >= 1 && number <= figureCaptions.size())
            figureCaptions[number - 1] = scriptStringCaption(mainCaption);
    }
    const QStringList words{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                            QStringLiteral("four")};
    for (int k = 0; k < 4; ++k) {
        const QString button = QLatin1String("Qbutton_") + words.at(k);
        if (take(button, tr("<p>Button script downloaded:</p>\n"), tr("<p>Failed to save button script</p>\n")))
            buttonScripts[k] = script(button);
        if (take(button + QLatin1String("cap"), tr("<p>Button caption downloaded:</p>\n"),
                 tr("<p>Failed to save button caption</p>\n")))
            buttonCaptions[k] = oneLine(button + QLatin1String("cap"));
    }
    for (int k = 0; k < 4; ++k) {
        const QString on = QLatin1String("Qscript") + words.at(k) + QLatin1String("_on");
        const QString off = QLatin1String("Qscript") + words.at(k) + QLatin1String("_off");
        const QString label = QLatin1String("Qscap") + words.at(k);
        const QString found = tr("<p>Checkbox script downloaded:</p>\n");
        const QString absent = tr("<p>Failed to save checkbox script</p>\n");
        if (take(on, found, absent))
            checkboxOnScripts[k] = script(on);
        if (take(off, found, absent))
            checkboxOffScripts[k] = script(off);
        if (take(label, found, absent))
            checkboxCaptions[k] = oneLine(label);
    }
    const QString titleFound = tr("<p>Radio grp title downloaded</p>\n");
    const QString titleAbsent = tr("<p>Failed to save radio grp title</p>\n");
    if (take(QStringLiteral("Qradioone_title"), titleFound, titleAbsent))
        radioTitle1 = oneLine(QStringLiteral("Qradioone_title"));
    if (take(QStringLiteral("Qradiotwo_title"), titleFound, titleAbsent))
        radioTitle2 = oneLine(QStringLiteral("Qradiotwo_title"));
    for (int g = 0; g < 2; ++g) {
        for (int l = 0; l < 6; ++l) {
            const QString radio = QLatin1String("Qradio") + words.at(g) + QLatin1Char('_') + QChar('a' + l);
            // Both groups share one array of twelve, six to a group: "Qradiotwo_c" has g = 1 and l
            // = 2, so it lands at index 8.
            const int index = g * 6 + l;
            if (take(radio, tr("<p>Radio script downloaded:</p>\n"), tr("<p>Failed to save radio script</p>\n")))
                radioScripts[index] = script(radio);
            if (take(radio + QLatin1String("cap"), tr("<p>Radio caption downloaded:</p>\n"),
                     tr("<p>Failed to save radio caption</p>\n")))
                radioCaptions[index] = oneLine(radio + QLatin1String("cap"));
        }
    }

    if (snapshotCame) {
        // Made without a parent: placePreview puts it into the preview layout, which takes it
        // over.
        auto *preview = new QWidget;
        QPixmap image = QPixmap::fromImage(snapshot);
        createFigPreview(preview, QString(), figureId, &image);
        placePreview(preview, number);
        tabs->setCurrentWidget(figuresPage);
    }
    scriptsToLoop();
    if (deletion == QLatin1String("1")) {
        const QStringList names{QStringLiteral("_kestrow_jmolscript.group"), QStringLiteral("_kestrow_jmolscript.id"),
                                QStringLiteral("_kestrow_jmolscript.model"),
                                QStringLiteral("_kestrow_jmolscript.model_type"),
                                QStringLiteral("_kestrow_jmolscript.type"),
                                QStringLiteral("_kestrow_jmolscript.type_group"),
                                QStringLiteral("_kestrow_jmolscript.caption"),
                                QStringLiteral("_kestrow_jmolscript.script")};
        QStringList nulls;
        // One "?", the CIF mark for an unknown value, for each name; the loop keeps the two lists
        // equally long when a name is added.
        for (int i = 0; i < names.size(); ++i)
            nulls.append(QStringLiteral("?"));
        bool changed = false;
        scriptLoop = scriptLoop.replaceInRows({names.first()}, {figureId}, names, nulls, &changed, 0);
        removePreview(number);
        emit insertFigData(QString(), number, QString());
        // Keeps the part below from rendering the figure and putting back the preview just
        // removed.
        snapshotCame = false;
    }
    emit scriptsAvailable(scriptLoop);
    const QPointer<QTcpSocket> connection(socket);
    const QPointer<jmolServer> self(this);
    writeJmolPages(model, type, figureId);
    // The object is checked before the connection because the report goes to a member; it is
    // logged even when nobody is left to answer.
    if (!self)
        return;
    messageView->append(report.isEmpty() ? QStringLiteral("<p>ERROR</p>") : report);
    if (!connection)
        return;

    // The figure page as just written: a figure whose view shows another
    // model has its pages under that model's number.
    QString answerPage = state.target;
    answerPage.replace(QRegExp(QStringLiteral("jmol([imo])\\.(\\d)\\.htm")),
                       QStringLiteral("jmolp.%1.htm").arg(writtenPageNumber));
    // fileIn starts from the work folder, so "tmp/jmolp.2.htm" has to become "jmolp.2.htm".
    if (answerPage.startsWith(QLatin1String("tmp/")))
        answerPage.remove(0, 4);
    QFile source;
    if (!openServed(&source, workFolder, fileIn(workFolder, answerPage)))
        return notFound(socket);
    QString text = QString::fromUtf8(source.readAll());
    source.close();
    // A copy, since the member may change while the print script is being written.
    const QString fig = figureId;
    if (snapshotCame) {
        const QString name = writePrintScript(model, type, fig, QStringLiteral("500x500"));
        if (!self || !connection)
            return;
        // The figure as the paper shows it replaces the page's snapshot,
        // which a browser without the applet can only sketch.
        if (!name.isEmpty() && !fig.isEmpty()) {
            auto *rendered = new QWidget;
            createFigPreview(rendered, workFolder + name, fig, nullptr);
            placePreview(rendered, number);
        }
        // The hidden table row and the "nofig" source are changed in the answer's text alone; the
        // page on disk keeps them.
        text.replace(QLatin1String("<tr style=\"display:none;\">"), QLatin1String("<tr>"));
        text.replace(QLatin1String("src=\"nofig\""), QLatin1String("src=\"") + name + QLatin1Char('"'));
    }
    if (deletion == QLatin1String("1"))
        text = QLatin1String("<html><body><p>The scripts for ") + fig +
               QLatin1String(" have been deleted.</p></body></html>\n");
    reply(socket, "HTTP/1.0 200 Ok\r\nContent-Type: text/html; charset=\"utf-8\"\r\n\r\n" + text.toUtf8() + "\r\n");
}

// Keeps previews in order of figure number by looking downwards for the nearest one present. With
// fig1, fig2 and fig5 shown, figure 4 finds neither fig4 nor fig3 and goes right after fig2; a
// preview with the same number is replaced where it stands.
void jmolServer::placePreview(QWidget *preview, int number)
{
    if (number >= 0) {
        for (int k = number; k >= 0; --k) {
            QWidget *found = previewContainer->findChild<QWidget *>(QStringLiteral("fig%1").arg(k),
                                                                   Qt::FindDirectChildrenOnly);
            // The new preview may already be in the container under the same name, and must not be
            // taken for the old one and deleted.
            if (!found || found == preview)
                continue;
            // Read before the old preview is removed, as afterwards its index would be lost.
            const int at = previewLayout->indexOf(found);
            if (k == number) {
                previewLayout->removeWidget(found);
                delete found;
                previewLayout->insertWidget(at, preview);
            } else {
                previewLayout->insertWidget(at + 1, preview);
            }
            return;
        }
    }
    // Reached without a figure number or when no preview with an equal or lower number exists, so
    // the top is the right place.
    previewLayout->insertWidget(0, preview);
}

void jmolServer::removePreview(int number)
{
    QWidget *found =
        previewContainer->findChild<QWidget *>(QStringLiteral("fig%1").arg(number), Qt::FindDirectChildrenOnly);
    if (!found)
        return;
    previewLayout->removeWidget(found);
    // Taking a widget out of a layout does not delete it; it would stay in the container and be
    // found by its name again.
    delete found;
}
