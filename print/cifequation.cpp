#include "print/cifequation.h"

#include "print/ciftexengine.h"

CifEquation::CifEquation(const QString &id, const QString &tex, CifTexEngine *engine) : id(id), engine(engine)
{
    settex(tex);
}

void CifEquation::settex(const QString &source)
{
    tex = source;
    if (!engine) {
        image = QImage();
        return;
    }
    // An equation of the paper renders under a name made from its
    // identifier, so that each rebuild of the paper overwrites its file; a
    // new equation keeps the name of its first rendering. A name still in
    // use by a rendering that waits gets a fresh one.
    QString wanted = id.isEmpty() ? job : CifTexEngine::jobNameFor(id);
    if (wanted.isEmpty() || engine->isRunning(wanted))
        wanted = engine->newJobName();
    const QString earlier = job;
    job = wanted;
    const QImage rendered = engine->getimg(source, wanted, 10);
    if (job != wanted) {
        // A later source was set and rendered while this one waited: its
        // image is the current one, and this job's file is nobody's.
        engine->removeImage(wanted);
        return;
    }
    image = rendered;
    if (!earlier.isEmpty() && earlier != wanted)
        engine->removeImage(earlier);
}
