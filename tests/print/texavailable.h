#ifndef KESTROW_TESTS_PRINT_TEXAVAILABLE_H
#define KESTROW_TESTS_PRINT_TEXAVAILABLE_H

#include <QStandardPaths>
#include <QTest>

// Whether Debian's TeX and dvipng, which the equation script runs, are installed.
inline bool haveTeX()
{
    return !QStandardPaths::findExecutable(QStringLiteral("tex")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("dvipng")).isEmpty();
}

// Skips the current test cleanly where they are not.
#define REQUIRE_TEX()                                                                                                 \
    if (!haveTeX())                                                                                                   \
        QSKIP("tex or dvipng is not installed (scripts/install-deps.sh installs them)");

#endif
