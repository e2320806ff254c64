#pragma once

#include "store/databaselocator.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class QFileDialog;
class QLabel;
class QPushButton;

// frmDBDialog: says what is wrong with trb.tbz when start-up cannot use it,
// and asks whether to search for it, make a fresh one, or go on without.
class DatabaseDialog final : public QDialog
{
    Q_OBJECT

public:
    // Shows a file chooser starting in startFolder; the chosen path, or empty.
    using FileChooser = std::function<QString(QWidget *parent, const QString &startFolder)>;

    explicit DatabaseDialog(const QString &programFolder, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(DatabaseDialog)

    void setFileChooser(FileChooser chooser);
    // Put before the question: which file, and what is wrong with it.
    void setProblem(const QString &problem);
    // The file chosen after "Yes"; empty after "No", "Fresh" or a cancelled search.
    QString chosenPath() const { return m_chosenPath; }
    DatabaseAnswer answer() const;

    // The open-file dialog the default chooser runs, set up but not shown.
    static std::unique_ptr<QFileDialog> makeFileDialog(QWidget *parent, const QString &startFolder);
    static QString chooseWithFileDialog(QWidget *parent, const QString &startFolder);

private:
    void search();
    void makeFresh();
    void decline();
    void centreOnScreen();

    QString m_programFolder;
    QString m_chosenPath;
    bool m_freshChosen = false;
    FileChooser m_fileChooser;
    QLabel *m_message = nullptr;
    QPushButton *m_yes = nullptr;
    QPushButton *m_fresh = nullptr;
    QPushButton *m_no = nullptr;
};

// Asks through frmDBDialog, shown modally.
class DialogDatabasePrompt final : public DatabasePrompt
{
public:
    explicit DialogDatabasePrompt(const QString &programFolder, QWidget *parent = nullptr);

    void setFileChooser(DatabaseDialog::FileChooser chooser) { m_fileChooser = std::move(chooser); }
    DatabaseAnswer askAboutDatabase(const DatabaseQuestion &question) override;

private:
    QString m_programFolder;
    QPointer<QWidget> m_parent;
    DatabaseDialog::FileChooser m_fileChooser;
};
