#ifndef KESTROW_REFS_REFSETTINGS_H
#define KESTROW_REFS_REFSETTINGS_H

#include <QString>

// The reference classes' part of the settings store (the main window's
// store, group "refs"). One accessor per key, each with its default.
namespace refSettings
{

namespace key
{
// Scheme and host of the online reference service, without a trailing "/".
inline constexpr char servicehost[] = "refs/servicehost";
// How long one request to the reference service may take, in milliseconds.
inline constexpr char timeout[] = "refs/timeout";
} // namespace key

QString servicehost();
void setServicehost(const QString &schemeAndHost);
int timeout();
void setTimeout(int milliseconds);

// Where the service publishes the journal-abbreviation files:
// servicehost() + "/kestrow/application/services/refs/".
QString updateBase();

} // namespace refSettings

#endif
