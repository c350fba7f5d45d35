#ifndef KESTROW_NET_JMOLSCRIPTCHECK_H
#define KESTROW_NET_JMOLSCRIPTCHECK_H

#include <QString>

// Viewer scripts come from CIFs that others wrote, and the headless viewer
// runs them with the author's rights. A script is run only when it does
// nothing beyond showing the structure: no command that writes files, runs
// other scripts or programs, or loads anything from the network.
namespace jmolScriptCheck
{

// Why the script may not run (the first offending statement named), or an
// empty text when it may.
QString refusal(const QString &script);

} // namespace jmolScriptCheck

#endif
