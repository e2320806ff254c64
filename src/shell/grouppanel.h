#pragma once

#include <QWidget>

#include <array>

class EventSounds;
class QLabel;
class QPushButton;
class QToolButton;

// fraGroups: the main window's expandable panel of six groups, each with its
// On, Off and T buttons and its name, and the three setup buttons below.
class GroupPanel final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int GroupCount = 6;

    GroupPanel(EventSounds &sounds, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(GroupPanel)

    // The label under the group's buttons, and the buttons' spoken names.
    void showGroupName(int group, const QString &name);
    void setDelayButtonsShown(bool shown);
    // The captions that move the window when dragged.
    QList<QWidget *> dragHandles() const { return m_dragHandles; }

Q_SIGNALS:
    // A group's On or Off button (index 0 to 5).
    void groupRequested(int index, bool switchOn);
    // The left mouse button went down on an On or Off button, before its click.
    void groupPressed();
    // A group's T button: On, and Off after a delay to ask for.
    void groupDelayRequested(int index);
    void groupRecorderRequested();
    void macroSetupRequested();
    void timersSetupRequested();
    // The "x" in the corner.
    void hideRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *addLabel(QWidget *parent, const QString &name, const QString &text, const QString &tip = QString());
    void addGroupRow(int group);
    void hoverHideLabel(bool inside);

    EventSounds &m_sounds;
    QLabel *m_hideGroups = nullptr;
    std::array<QToolButton *, GroupCount> m_onButtons{};
    std::array<QToolButton *, GroupCount> m_offButtons{};
    std::array<QLabel *, GroupCount> m_groupNames{};
    std::array<QPushButton *, GroupCount> m_delayButtons{};
    QList<QWidget *> m_dragHandles;
};
