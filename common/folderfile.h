#ifndef KESTROW_COMMON_FOLDERFILE_H
#define KESTROW_COMMON_FOLDERFILE_H

#include <QString>

// The files that a paper names inside a folder by a relative name: a
// picture of its text, a figure beside the CIF, a figure copied into a
// submission. The folder may be a received archive whose links lead
// anywhere, and the name's text may climb out of it: a file is the
// folder's only when its real path, every link followed, lies inside the
// folder's real path.
namespace folderFile
{

// The real path of the plain file that reference names inside folder, or
// "" when the folder holds none: an empty or absolute reference, a file
// that is missing or no plain file, or one whose real path leads out of
// the folder's.
QString inside(const QString &folder, const QString &reference);

// Whether path (a relative one taken inside folder) leads nowhere out of
// the folder's real path, for a name that a file written beside the paper
// gives to its reader: the part of it that exists lies inside by its real
// path, and the rest, not there yet, holds no link. A path that names ".."
// is never taken: its reader may step up through a link.
bool leadsInside(const QString &folder, const QString &path);

} // namespace folderFile

#endif
