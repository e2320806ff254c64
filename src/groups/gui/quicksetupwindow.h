#pragma once

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class SettingsRowKeeper;
class UserMessages;

// frmPanic: sets the quick button's caption, group, time before Off,
// visibility and colour, kept in the settings row.
class QuickSetupWindow final : public QDialog
{
    Q_OBJECT

public:
    QuickSetupWindow(SettingsRowKeeper &row, UserMessages &messages, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(QuickSetupWindow)

    // Loads the stored settings into the window and shows it.
    void openSetup();
    // The menu entry first repairs a stored group that is not 1 to 6.
    void openFromMenu();
    void apply();

Q_SIGNALS:
    void focusMainWindowRequested();
    void helpRequested(const QString &page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Esc closes as Cancel does.
    void reject() override;

private:
    void build();
    void load();
    void groupChanged(const QString &text);

    SettingsRowKeeper &m_row;
    UserMessages &m_messages;
    QLineEdit *m_caption = nullptr;
    QLineEdit *m_group = nullptr;
    QLineEdit *m_minutes = nullptr;
    QLineEdit *m_seconds = nullptr;
    QCheckBox *m_shown = nullptr;
    QButtonGroup *m_colours = nullptr;
    QString m_colour;
};
