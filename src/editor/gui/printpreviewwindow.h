#pragma once

#include <QWidget>

class EventSounds;
class MacroPrinter;
class QPlainTextEdit;

// frmPreview: the macro report as it will be printed, editable before it is
// printed. Closing hides the window, so the editor keeps the one preview.
class PrintPreviewWindow final : public QWidget
{
    Q_OBJECT

public:
    PrintPreviewWindow(MacroPrinter &printer, EventSounds &sounds, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(PrintPreviewWindow)

    // Replaces the text with the report and shows the window, not modal.
    void showReport(const QString &reportText);
    QString text() const;

    // Command1: prints the text as it stands, edits included, and closes the window.
    void print();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    MacroPrinter &m_printer;
    EventSounds &m_sounds;
    QPlainTextEdit *m_text = nullptr;
};
