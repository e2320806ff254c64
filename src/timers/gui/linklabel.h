#pragma once

#include <QColor>
#include <QLabel>

// A text link: red, in its hover colour while the mouse is over it, and
// clicked by a press and release on it.
class LinkLabel final : public QLabel
{
    Q_OBJECT

public:
    static inline const QColor Normal = QColor(0xFF, 0x00, 0x00);
    static inline const QColor Hover = QColor(0x00, 0xFF, 0x00);
    static inline const QColor Pressed = QColor(0xFF, 0xFF, 0x00);

    LinkLabel(const char *name, const QString &text, QWidget *parent);

    void setHoverColour(const QColor &colour) { m_hover = colour; }
    // The colour while the button is held; the hover colour when not set.
    void setPressedColour(const QColor &colour) { m_pressed = colour; }
    void setBoldOnHover(bool on) { m_boldOnHover = on; }

    // Back to red and normal weight.
    void reset();
    QColor colour() const;

Q_SIGNALS:
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paint(const QColor &colour, bool bold);

    QColor m_hover = Hover;
    QColor m_pressed;
    bool m_boldOnHover = false;
};
