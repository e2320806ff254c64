/*
 * Draws the program's icons in code instead of loading image files. Each public function hands a
 * drawing routine to `painted`, which wraps it in a `PaintedIconEngine`, so every icon is drawn
 * fresh at whatever size Qt asks for and is dimmed when disabled. The `square` and `paintTile`
 * helpers fit a drawing to a centred square. Most drawings then measure in units of a tenth of
 * that square's side, so the shapes keep their proportions at any size. Nothing is cached: each
 * paint runs the routine again.
 */
#include "pictures.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace Pictures {

namespace {

using Painter = std::function<void(QPainter &, const QRectF &)>;

// Holds one drawing routine; painting, pixmaps and clones all go through it.
class PaintedIconEngine final : public QIconEngine
{
public:
    explicit PaintedIconEngine(Painter painter)
        : m_painter(std::move(painter))
    {
    }

    // The save and restore keep the routine's pen, brush and transform changes from leaking into
    // the caller's painter. The icon state is ignored, so On and Off look alike.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        m_painter(*painter, QRectF(rect));
        painter->restore();
    }

    // A plain pixmap is the scaled case at a ratio of 1.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // The pixmap is sized in device pixels but painted in logical ones. For example, 16x16 at
    // scale 2 gives a 32x32 pixmap drawn through a 16x16 rectangle.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        // A new pixmap's contents are undefined, so without this fill the area around the drawing
        // could show stray pixels.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    // Each copy gets its own copy of the routine, so copies share no state.
    QIconEngine *clone() const override { return new PaintedIconEngine(m_painter); }

private:
    Painter m_painter;
};

// The icon takes ownership of the engine.
QIcon painted(Painter painter)
{
    return QIcon(new PaintedIconEngine(std::move(painter)));
}

// Gives the largest square centred in the rectangle, shrunk by the margin on each side. A 40x20
// rectangle with a margin of 0.1 gives a side of 20 × 0.8 = 16.
QRectF square(const QRectF &rect, qreal margin = 0.1)
{
    const qreal side = qMin(rect.width(), rect.height()) * (1 - 2 * margin);
    QRectF result(0, 0, side, side);
    result.moveCenter(rect.center());
    return result;
}

// A bulb: a glass circle over a small screw base.
void paintLamp(QPainter &p, const QRectF &rect, bool on)
{
    const QRectF r = square(rect);
    // One unit is a tenth of the square's side; a 16-pixel square gives u = 1.6.
    const qreal u = r.width() / 10;
    // The glass takes the top six units and is centred across the square, leaving the lower four
    // units for the base.
    const QRectF glass(r.left() + 2 * u, r.top(), 6 * u, 6 * u);
    QRadialGradient light(glass.center() - QPointF(u, u), 4 * u);
    light.setColorAt(0, on ? QColor(255, 253, 200) : QColor(235, 235, 235));
    light.setColorAt(1, on ? QColor(250, 200, 30) : QColor(150, 150, 150));
    // When lit, a translucent halo one unit wider than the glass is drawn first, so it sits behind
    // it.
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 220, 60, 90));
        p.drawEllipse(glass.adjusted(-u, -u, u, u));
    }
    // The pen is kept at least one pixel wide so small icons keep their outline.
    p.setPen(QPen(on ? QColor(170, 120, 0) : QColor(90, 90, 90), qMax(1.0, u / 2)));
    p.setBrush(light);
    p.drawEllipse(glass);
    p.setBrush(QColor(120, 120, 120));
    p.setPen(Qt::NoPen);
    // Three bands start at 6.4, 7.5 and 8.6 units; the last ends at 9.4, inside the square.
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(r.left() + 3.5 * u, r.top() + 6.4 * u + i * 1.1 * u, 3 * u, 0.8 * u), u / 3, u / 3);
}

void paintSun(QPainter &p, const QRectF &rect, bool bright)
{
    const QRectF r = square(rect);
    const qreal u = r.width() / 10;
    const QColor colour = bright ? QColor(245, 180, 0) : QColor(110, 110, 140);
    p.setPen(QPen(colour, qMax(1.0, 0.8 * u), Qt::SolidLine, Qt::RoundCap));
    // Bright shows 8 rays, 45 degrees apart; dim shows 4, 90 degrees apart. Each ray runs from 3.3
    // to 4.6 units out, clear of the 2.4-unit disc.
    const int rays = bright ? 8 : 4;
    for (int i = 0; i < rays; ++i) {
        // Each ray starts again from the unrotated painter, so the rotations do not add up.
        p.save();
        p.translate(r.center());
        p.rotate(i * 360.0 / rays);
        p.drawLine(QPointF(0, -3.3 * u), QPointF(0, -4.6 * u));
        p.restore();
    }
    p.setBrush(bright ? QColor(255, 220, 70) : QColor(190, 190, 210));
    p.drawEllipse(r.center(), 2.4 * u, 2.4 * u);
}

// The blue tile both programs' icons stand on, so the two read as one suite.
QRectF paintTile(QPainter &p, const QRectF &rect)
{
    // The tile sets no pen, and the icons drawn on it inherit that, so their shapes have no
    // outline.
    const QRectF r = square(rect, 0.04);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(40, 70, 140));
    sky.setColorAt(1, QColor(20, 30, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(r, r.width() / 5, r.width() / 5);
    return r;
}

} // namespace

QIcon lampOn()
{
    return painted([](QPainter &p, const QRectF &r) { paintLamp(p, r, true); });
}

QIcon lampOff()
{
    return painted([](QPainter &p, const QRectF &r) { paintLamp(p, r, false); });
}

// A red lamp drawn with a 0.15 margin; its highlight sits up and to the left of the centre.
QIcon indicator(bool lit)
{
    return painted([lit](QPainter &p, const QRectF &rect) {
        const QRectF r = square(rect, 0.15);
        QRadialGradient glow(r.center() - QPointF(r.width() / 6, r.height() / 6), r.width() / 1.6);
        glow.setColorAt(0, lit ? QColor(255, 200, 200) : QColor(120, 60, 60));
        glow.setColorAt(1, lit ? QColor(230, 20, 20) : QColor(60, 20, 20));
        p.setPen(QPen(QColor(40, 40, 40), qMax(1.0, r.width() / 14)));
        p.setBrush(glow);
        p.drawEllipse(r);
    });
}

// Uses the whole rectangle, not a square, so it stretches with the button. The track is the middle
// 40% of the height.
QIcon slider(bool highBank)
{
    return painted([highBank](QPainter &p, const QRectF &rect) {
        const QRectF track = rect.adjusted(1, rect.height() * 0.3, -1, -rect.height() * 0.3);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(QColor(200, 200, 200));
        p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
        const qreal knob = rect.height() * 0.8;
        QRectF handle(0, 0, knob * 1.4, knob);
        // The handle sits one pixel in from the right end for the high bank and from the left end
        // otherwise.
        handle.moveCenter(QPointF(highBank ? rect.right() - handle.width() / 2 - 1 : rect.left() + handle.width() / 2 + 1,
                                  rect.center().y()));
        QLinearGradient face(handle.topLeft(), handle.bottomLeft());
        face.setColorAt(0, QColor(250, 250, 250));
        face.setColorAt(1, QColor(170, 180, 200));
        p.setBrush(face);
        p.drawRoundedRect(handle, knob / 4, knob / 4);
    });
}

QIcon bright()
{
    return painted([](QPainter &p, const QRectF &r) { paintSun(p, r, true); });
}

QIcon dim()
{
    return painted([](QPainter &p, const QRectF &r) { paintSun(p, r, false); });
}

QIcon editorIcon()
{
    return painted([](QPainter &p, const QRectF &rect) {
        const QRectF r = paintTile(p, rect);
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
        // The origin is the pen's tip; turning by -45 degrees makes the body run up and to the
        // right from it.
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
    });
}

QIcon programIcon()
{
    return painted([](QPainter &p, const QRectF &rect) {
        const QRectF r = paintTile(p, rect);
        // A house with a lit window.
        const qreal u = r.width() / 10;
        // The roof runs from 2 to 8 units across; the walls are inset to 2.8 units and end 1.8
        // units above the bottom.
        QPainterPath house;
        house.moveTo(r.left() + 2 * u, r.top() + 5 * u);
        house.lineTo(r.center().x(), r.top() + 2 * u);
        house.lineTo(r.right() - 2 * u, r.top() + 5 * u);
        house.lineTo(r.right() - 2.8 * u, r.top() + 5 * u);
        house.lineTo(r.right() - 2.8 * u, r.bottom() - 1.8 * u);
        house.lineTo(r.left() + 2.8 * u, r.bottom() - 1.8 * u);
        house.lineTo(r.left() + 2.8 * u, r.top() + 5 * u);
        house.closeSubpath();
        p.setBrush(QColor(235, 235, 245));
        p.drawPath(house);
        p.setBrush(QColor(255, 205, 40));
        // The window hangs from the eave line, five units down, centred and 2.2 units wide.
        p.drawRect(QRectF(r.center().x() - 1.1 * u, r.top() + 5 * u, 2.2 * u, 2 * u));
    });
}

} // namespace Pictures
