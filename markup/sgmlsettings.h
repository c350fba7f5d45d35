#ifndef KESTROW_MARKUP_SGMLSETTINGS_H
#define KESTROW_MARKUP_SGMLSETTINGS_H

#include <QString>

// The article builder's settings: the production scripts it runs. Each is
// started as a program with an argument list, never through a shell.
namespace sgmlSettings
{

namespace key
{
inline constexpr char parseprogram[] = "sgml/parseprogram";
inline constexpr char depnoprogram[] = "sgml/depnoprogram";
} // namespace key

// The parse check run on a written article (one argument: the file).
QString parseprogram();
void setParseprogram(const QString &program);
// The deposition-number look-up (one argument: the paper code).
QString depnoprogram();
void setDepnoprogram(const QString &program);

} // namespace sgmlSettings

#endif
