#include "python/worker_frame.h"

void selectWorkerPlatform(const QTemporaryDir &)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

WorkerResponse drawRequest(const WorkerRequest &)
{
    WorkerResponse r;
    r.status = WorkerStatus::Refused;
    r.message = QStringLiteral("frames are not drawn yet");
    return r;
}
