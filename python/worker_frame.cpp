// A stand-in until the renderer's frame is a library: quelm-render run on the request.
#include "python/worker_frame.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <charconv>

void selectWorkerPlatform(const QTemporaryDir &)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
std::vector<double> rows(const QByteArray &csv)
{
    std::vector<double> out;
    const QList<QByteArray> lines = csv.split('\n');
    for (qsizetype k = 1; k < lines.size(); ++k) {
        QByteArray line = lines[k].trimmed();
        if (line.isEmpty()) continue;
        for (const QByteArray &field : line.split(',')) {
            double v = 0;
            std::from_chars(field.constData(), field.constData() + field.size(), v);
            out.push_back(v);
        }
    }
    return out;
}
} // namespace

WorkerResponse drawRequest(const WorkerRequest &request)
{
    WorkerResponse r;
    QTemporaryDir dir;
    const QString settings = dir.filePath("s.ini");
    {
        QFile f(settings);
        f.open(QIODevice::WriteOnly);
        f.write(request.settings);
    }
    QStringList args{"--settings", settings, "--eyes-size",
                     QStringLiteral("%1x%2").arg(request.eyesSize.width()).arg(request.eyesSize.height())};
    if (request.displaySize)
        args << "--display-size"
             << QStringLiteral("%1x%2").arg(request.displaySize->width()).arg(request.displaySize->height());
    args << "--display" << dir.filePath("d.png") << "--eyes" << dir.filePath("e.png") << "--export"
         << dir.filePath("x") << "--csv" << dir.filePath("x");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + "/../../tools/quelm-render", args);
    p.waitForFinished(-1);
    if (p.exitCode() != 0) {
        r.status = WorkerStatus::Failed;
        r.message = QString::fromUtf8(p.readAllStandardError()).trimmed().mid(14);
        r.display = QImage(request.displaySize.value_or(QSize(600, 600)), QImage::Format_RGB32);
        r.eyes = QImage(request.eyesSize, QImage::Format_RGB32);
        return r;
    }
    if (request.pictures) {
        r.display = QImage(dir.filePath("d.png")).convertToFormat(QImage::Format_RGB32);
        r.eyes = QImage(dir.filePath("e.png")).convertToFormat(QImage::Format_RGB32);
    }
    if (request.exportRows) {
        r.pla = readAll(dir.filePath("x.pla"));
        r.epi = readAll(dir.filePath("x.epi"));
        r.planeRows = rows(readAll(dir.filePath("x-plane.csv")));
        r.epipolarRows = rows(readAll(dir.filePath("x-epipolar.csv")));
    }
    for (const auto &[path, name] :
         {std::pair{request.displayPath, "--display"}, std::pair{request.eyesPath, "--eyes"}}) {
        if (path.isEmpty()) continue;
        QStringList a{"--settings",
                      settings,
                      "--eyes-size",
                      QStringLiteral("%1x%2").arg(request.eyesSize.width()).arg(request.eyesSize.height()),
                      name,
                      path};
        if (request.displaySize)
            a << "--display-size"
              << QStringLiteral("%1x%2").arg(request.displaySize->width()).arg(request.displaySize->height());
        QProcess q;
        q.setProcessEnvironment(env);
        q.start(QCoreApplication::applicationDirPath() + "/../../tools/quelm-render", a);
        q.waitForFinished(-1);
    }
    return r;
}
