#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>

class EventSounds;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class UnitPanel;

// The left half of the main window: house code, eight unit rows with their
// descriptions, the bank slider, the all-unit, Bright and Dim buttons and the
// indicator light. The rules live in UnitPanel; this shows them.
class UnitPanelWidget final : public QWidget
{
    Q_OBJECT

public:
    UnitPanelWidget(UnitPanel &panel, EventSounds &sounds, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(UnitPanelWidget)

    // The button that takes the keyboard focus after a button action.
    void setFocusSink(QWidget *sink) { m_focusSink = sink; }
    // While the group recorder records, a unit On click makes no sound.
    void setUnitOnClickSilent(bool silent) { m_unitOnSilent = silent; }
    // The indicator flashes until flashOff.
    void startFlashing();
    // Stops the flashing and shows the unlit indicator.
    void flashOff();
    // The players light the indicator while they send.
    void showIndicator(bool lit);
    // Labels that drag the whole window, as the background does.
    QList<QWidget *> dragHandles() const;

Q_SIGNALS:
    // A right-button press on a description asks for the popup menu.
    void menuRequested(const QPoint &globalPosition);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    QToolButton *makeButton(const QString &name, const QIcon &icon, const QString &tip);
    void showHouse(int houseIndex);
    void showBank(bool bank);
    void showDescriptions(const QStringList &descriptions);
    void pressed(QToolButton *button, Qt::MouseButton mouseButton);
    void activated(QToolButton *button);
    void released(QToolButton *button);
    void clicked(QToolButton *button);
    bool sendsAtPress(const QToolButton *button) const;
    void switchBank();
    void editDescription(int row);
    void saveDescription();
    void clickSound();
    void afterAction();
    bool windowVisible() const;

    UnitPanel &m_panel;
    EventSounds &m_sounds;
    QPointer<QWidget> m_focusSink;
    bool m_unitOnSilent = false;
    // The button a left mouse press holds down: its press has sent already.
    QPointer<QToolButton> m_mouseHeld;
    // The last click came from the mouse, not the keyboard or an assistive tool.
    bool m_clickByMouse = false;

    QComboBox *m_house = nullptr;
    QLabel *m_houseLabel = nullptr;
    std::array<QToolButton *, 8> m_on{};
    std::array<QToolButton *, 8> m_off{};
    std::array<QLabel *, 8> m_cell{};
    std::array<QLabel *, 8> m_description{};
    QLineEdit *m_descriptionEdit = nullptr;
    int m_editedRow = -1;
    QLabel *m_slide = nullptr;
    QLabel *m_sliderLabel = nullptr;
    QToolButton *m_allOn = nullptr;
    QToolButton *m_allOff = nullptr;
    QToolButton *m_allUnitsOff = nullptr;
    QToolButton *m_bright = nullptr;
    QToolButton *m_dim = nullptr;
    QLabel *m_light = nullptr;
    QList<QWidget *> m_dragHandles;
    QTimer m_flash;
    bool m_flashPhase = false;
};
