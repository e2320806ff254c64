// Writes the icons of the installed programs as PNG files of the freedesktop
// icon theme layout: <folder>/<size>x<size>/apps/<name>.png. TRB's is the
// picture its windows show, and so is Quillmark's.
//
//   rendericons <folder> <TRB icon name> <Quillmark icon name> <size>...

#include "shell/pictures.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

namespace {

bool writeIcon(const QString &folder, const QString &name, int size, const QIcon &icon)
{
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
    if (!QDir().mkpath(dir))
        return false;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        icon.paint(&painter, QRect(0, 0, size, size));
    }
    return image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s folder trb-name quillmark-name size...\n", argv[0]);
        return EXIT_FAILURE;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QIcon trb = Pictures::programIcon();
    const QIcon quillmark = Pictures::editorIcon();
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || !writeIcon(folder, QString::fromLocal8Bit(argv[2]), size, trb)
            || !writeIcon(folder, QString::fromLocal8Bit(argv[3]), size, quillmark)) {
            std::fprintf(stderr, "%s: cannot write the %s px icons into %s\n", argv[0], argv[i], argv[1]);
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}
