// Writes the icons of the installed programs as PNG files of the freedesktop
// icon theme layout: <folder>/<size>x<size>/apps/<name>.png. TRB's is the
// picture its windows show; Quillmark's is a macro sheet on the same tile.
//
//   rendericons <folder> <TRB icon name> <Quillmark icon name> <size>...

#include "pictures.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using Painter = std::function<void(QPainter &, const QRectF &)>;

void paintQuillmark(QPainter &p, const QRectF &rect)
{
    // The tile of TRB's icon, so the two read as one suite.
    const qreal margin = rect.width() * 0.04;
    const QRectF r = rect.adjusted(margin, margin, -margin, -margin);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(40, 70, 140));
    sky.setColorAt(1, QColor(20, 30, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(r, r.width() / 5, r.width() / 5);

    // A sheet of macro lines.
    const qreal u = r.width() / 10;
    const QRectF sheet(r.left() + 1.8 * u, r.top() + 1.6 * u, 5.0 * u, 6.8 * u);
    p.setBrush(QColor(235, 235, 245));
    p.drawRect(sheet);
    p.setBrush(QColor(40, 70, 140));
    for (int line = 0; line < 4; ++line)
        p.drawRect(QRectF(sheet.left() + 0.8 * u, sheet.top() + (1.1 + 1.4 * line) * u,
                          (line % 2 ? 2.2 : 3.4) * u, 0.55 * u));

    // A yellow pen writing the last line, the colour of TRB's lit window.
    p.save();
    p.translate(r.left() + 5.0 * u, r.top() + 7.0 * u);
    p.rotate(-45);
    p.setBrush(QColor(255, 205, 40));
    p.drawRect(QRectF(0.9 * u, -0.6 * u, 4.2 * u, 1.2 * u));
    QPainterPath tip;
    tip.moveTo(0, 0);
    tip.lineTo(0.9 * u, -0.6 * u);
    tip.lineTo(0.9 * u, 0.6 * u);
    tip.closeSubpath();
    p.setBrush(QColor(20, 30, 70));
    p.drawPath(tip);
    p.restore();
}

bool writeIcon(const QString &folder, const QString &name, int size, const Painter &paint)
{
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
    if (!QDir().mkpath(dir))
        return false;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, QRectF(0, 0, size, size));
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
    const Painter paintTrb = [&trb](QPainter &p, const QRectF &r) { trb.paint(&p, r.toRect()); };
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || !writeIcon(folder, QString::fromLocal8Bit(argv[2]), size, paintTrb)
            || !writeIcon(folder, QString::fromLocal8Bit(argv[3]), size, paintQuillmark)) {
            std::fprintf(stderr, "%s: cannot write the %s px icons into %s\n", argv[0], argv[i], argv[1]);
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}
