#ifndef KESTROW_NET_JMOLRENDERING_H
#define KESTROW_NET_JMOLRENDERING_H

#include <QString>

// The judgement of a headless viewer run. The viewer writes a picture even
// when it cannot read the structure or stops at a script error: a black
// screen with its error message, which must never become a figure of the
// paper. Every rendering script ends by making the background white, so a
// run that got through its script leaves a white background with the
// structure drawn on it.
namespace jmolRendering
{

// Why the picture at imagePath is not a figure, from the viewer's output
// (what it printed on both channels) and the picture itself; empty when it
// is one.
QString failure(const QString &imagePath, const QString &output);

// Where a rendering run keeps the viewer's output: beside the picture.
QString outputPath(const QString &imagePath);

// The line that the rendering shell script writes into the output file once
// the viewer has ended, followed by its exit status; an output file without
// it belongs to a run still going.
extern const char endLine[];

} // namespace jmolRendering

#endif
