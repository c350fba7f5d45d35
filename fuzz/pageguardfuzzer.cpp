// libFuzzer target of the page guard (pageGuard::checked), the last wall
// before a page that holds CIF text leaves the program. The first byte
// chooses how the rest, a page in UTF-8, is taken:
// - bits 0 and 1: the exit (0 and 3 a page a browser shows, 1 the preprint
//   pane's document, 2 the print document);
// - bit 2: the page is one of the program's own, as a batch mode wrote it
//   (the seeds made by seeds.sh), with the program's folder as "/app/" and
//   the CIF's as "/paper/", in the account "author" of the macromolecular
//   pages.
// The guard is given the folders and web places that the program's pages
// name, as the batch modes give them with the settings' defaults.
//
// Findings: a crash, a hang, a sanitizer report; and
// - the guard's page, guarded again, is not that page, or is said to hold
//   markup the program does not write (what the guard made text stays
//   text, and what it let pass passes);
// - in the replay of the seeds (the fuzz_replay program of the tests), a
//   page of the program's own that the guard changes: it refuses nothing
//   the program writes. A page the fuzzer made from one is no longer the
//   program's, so the fuzzer does not ask this of it.

#include "convert/pageguard.h"
#include "services/cifeditsettings.h"
#include "fuzz/runsettings.h"

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QCoreApplication *application = nullptr;
QStringList folders;
QStringList equationServices;

[[noreturn]] void fail(const QString &what, const QString &page, const QString &checked)
{
    std::fprintf(stderr, "%s\n--- page:\n%s\n--- guarded:\n%s\n", qPrintable(what), page.toUtf8().constData(),
                 checked.toUtf8().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    application = new QCoreApplication(*argc, *argv);
    useRunSettings();
    // As the main window gives them (cifedit::guardedPage) in a batch run,
    // with the macromolecular pages' figures of any CIF of the account.
    const QString previewHost = QStringLiteral("http://") + cifeditSettings::previewhost() + QLatin1Char('/');
    folders = QStringList{QStringLiteral("/app/"), QStringLiteral("/app/user/"), QStringLiteral("/paper/"),
                          cifeditSettings::journalsite(), cifeditSettings::supstylesheet(), previewHost,
                          cifeditSettings::journalsite() + QStringLiteral("e/styles/kestrow-sub.css"),
                          QStringLiteral("../trovusers/author/")};
    equationServices = QStringList{cifeditSettings::equationservice(),
                                   previewHost + QStringLiteral("pellora/opentex.php")};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int way = data[0] & 3;
    const pageGuard::Exit exit = way == 1 ? pageGuard::Exit::Pane
                                 : way == 2 ? pageGuard::Exit::Print
                                            : pageGuard::Exit::Page;
    const QString page = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    QStringList intruders;
    const QString checked = pageGuard::checked(page, exit, folders, &intruders, equationServices);
#ifdef KESTROW_FUZZ_REPLAY
    if ((data[0] & 4) && (checked != page || !intruders.isEmpty()))
        fail(QStringLiteral("the guard refuses the program's own page:\n") + intruders.join(QLatin1Char('\n')), page,
             checked);
#endif
    if (intruders.isEmpty() != (checked == page))
        fail(QStringLiteral("the guard changes the page without naming an intruder, or names one and changes "
                            "nothing"),
             page, checked);
    QStringList again;
    const QString twice = pageGuard::checked(checked, exit, folders, &again, equationServices);
    if (twice != checked || !again.isEmpty())
        fail(QStringLiteral("guarded again, the guard's page changes:\n") + again.join(QLatin1Char('\n')) +
                 QStringLiteral("\n--- guarded twice:\n") + twice,
             page, checked);
    return 0;
}
