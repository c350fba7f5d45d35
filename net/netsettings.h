#ifndef KESTROW_NET_NETSETTINGS_H
#define KESTROW_NET_NETSETTINGS_H

#include <QString>

// The online clients' part of the settings store (group "net"). Every
// address is scheme and host, with a port where the service is not on the
// scheme's own, and no trailing "/".
namespace netSettings
{

namespace key
{
// The validation service that answers the upload of a CIF with its report.
inline constexpr char auditrixhost[] = "net/auditrixhost";
// The older online molecular-viewer service.
inline constexpr char viewerhost[] = "net/viewerhost";
} // namespace key

QString auditrixhost();
void setAuditrixhost(const QString &address);
QString viewerhost();
void setViewerhost(const QString &address);

} // namespace netSettings

#endif
