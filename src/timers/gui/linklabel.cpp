/*
 * Shows the link state through the palette's WindowText colour and the font weight, all changes
 * going through paint(), and emits clicked() only on a left-button release inside the label. The
 * pressed colour is used only once it has been set.
 */
#include "linklabel.h"

#include <QMouseEvent>

LinkLabel::LinkLabel(const char *name, const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setObjectName(QLatin1String(name));
    setCursor(Qt::PointingHandCursor);
    reset();
}

void LinkLabel::reset()
{
    paint(Normal, false);
}

QColor LinkLabel::colour() const
{
    return palette().color(QPalette::WindowText);
}

void LinkLabel::paint(const QColor &colour, bool bold)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
    QFont f = font();
    if (f.bold() != bold) {
        f.setBold(bold);
        setFont(f);
    }
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    paint(m_hover, m_boldOnHover);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    reset();
    QLabel::leaveEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed.isValid())
        paint(m_pressed, m_boldOnHover);
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The position is in widget coordinates, so a press dragged off the label and released there
    // does not click.
    const bool inside = rect().contains(event->position().toPoint());
    if (m_pressed.isValid())
        paint(inside ? m_hover : Normal, inside && m_boldOnHover);
    if (inside)
        Q_EMIT clicked();
}
