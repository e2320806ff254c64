/*
 * DatabaseDialog shows the problem and the question with Yes, Fresh and No buttons. Each button
 * records its outcome in m_chosenPath and m_freshChosen and closes the dialog, and answer() turns
 * those fields into a DatabaseAnswer. Yes runs the file chooser, which by default is a non-native
 * open dialog listing only trb.tbz files; callers may replace it. DialogDatabasePrompt builds a
 * new dialog for each question, hands on its own chooser when one is set, runs the dialog modally
 * and returns its answer.
 */
#include "databasedialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

DatabaseDialog::DatabaseDialog(const QString &programFolder, QWidget *parent)
    : QDialog(parent)
    , m_programFolder(programFolder)
    , m_fileChooser(&DatabaseDialog::chooseWithFileDialog)
{
    setObjectName(QStringLiteral("frmDBDialog"));
    setWindowTitle(tr("Torlund"));
    // A title but no close box; a tool window stays out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setWordWrap(true);
    // A path may be long and the user may want to copy it.
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With an empty problem only the question is shown.
    setProblem(QString());

    m_yes = new QPushButton(tr("&Yes"), this);
    m_yes->setObjectName(QStringLiteral("cmdYes"));
    m_yes->setAccessibleName(tr("Yes, search for the database"));
    // Enter presses Yes.
    m_yes->setDefault(true);
    m_fresh = new QPushButton(tr("Make a &Fresh One"), this);
    m_fresh->setObjectName(QStringLiteral("cmdFresh"));
    m_fresh->setAccessibleName(tr("Make a fresh database"));
    m_fresh->setToolTip(tr("Makes a new trb.tbz with first settings in the program folder; a file already "
                           "there is kept under another name."));
    m_no = new QPushButton(tr("&No"), this);
    m_no->setObjectName(QStringLiteral("cmdNo"));
    m_no->setAccessibleName(tr("No, go on without a database"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_yes);
    buttons->addWidget(m_fresh);
    buttons->addWidget(m_no);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addLayout(buttons);

    connect(m_yes, &QPushButton::clicked, this, &DatabaseDialog::search);
    connect(m_fresh, &QPushButton::clicked, this, &DatabaseDialog::makeFresh);
    connect(m_no, &QPushButton::clicked, this, &DatabaseDialog::decline);

    adjustSize();
    // Centred after adjustSize, so the frame has its final size.
    centreOnScreen();
}

void DatabaseDialog::setFileChooser(FileChooser chooser)
{
    m_fileChooser = std::move(chooser);
}

void DatabaseDialog::setProblem(const QString &problem)
{
    const QString question = tr("Please confirm the location of Torlund's database 'trb.tbz'.") + QStringLiteral("\n\n")
        + tr("Search for Database ? ");
    m_message->setText(problem.isEmpty() ? question : problem + QStringLiteral("\n\n") + question);
    m_message->setAccessibleName(m_message->text());
    // The text's length changes the dialog's size, so it is resized and centred again each time.
    adjustSize();
    centreOnScreen();
}

DatabaseAnswer DatabaseDialog::answer() const
{
    // Fresh is checked before a path. No, a cancelled search or a dialog that was never answered
    // leaves both fields empty and gives a default answer.
    if (m_freshChosen)
        return {DatabaseAnswer::Choice::MakeFresh};
    if (!m_chosenPath.isEmpty())
        return {DatabaseAnswer::Choice::UseFile, m_chosenPath};
    return {};
}

std::unique_ptr<QFileDialog> DatabaseDialog::makeFileDialog(QWidget *parent, const QString &startFolder)
{
    auto dialog = std::make_unique<QFileDialog>(parent, tr("Torlund Database"), startFolder);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Only files named trb.tbz are listed.
    dialog->setNameFilter(QStringLiteral("trb.tbz (trb.tbz)"));
    return dialog;
}

QString DatabaseDialog::chooseWithFileDialog(QWidget *parent, const QString &startFolder)
{
    const std::unique_ptr<QFileDialog> dialog = makeFileDialog(parent, startFolder);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string when nothing was selected, which counts as cancelled.
    return dialog->selectedFiles().value(0);
}

void DatabaseDialog::search()
{
    // Clears any earlier choice, so a cancelled search leaves no stale path behind.
    m_chosenPath.clear();
    m_freshChosen = false;
    // With no chooser set, the search counts as cancelled.
    const QString chosen = m_fileChooser ? m_fileChooser(this, m_programFolder) : QString();
    hide();
    if (chosen.isEmpty()) {
        reject();
        return;
    }
    // A relative path is made absolute against the working folder: "trb.tbz" chosen while the
    // working folder is /home/u/data becomes /home/u/data/trb.tbz.
    m_chosenPath = QFileInfo(chosen).absoluteFilePath();
    accept();
}

void DatabaseDialog::makeFresh()
{
    m_chosenPath.clear();
    m_freshChosen = true;
    accept();
}

void DatabaseDialog::decline()
{
    m_chosenPath.clear();
    m_freshChosen = false;
    reject();
}

void DatabaseDialog::centreOnScreen()
{
    const QScreen *current = screen();
    // Without a screen the position is left as it is.
    if (!current)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(current->availableGeometry().center());
    move(frame.topLeft());
}

DialogDatabasePrompt::DialogDatabasePrompt(const QString &programFolder, QWidget *parent)
    : m_programFolder(programFolder)
    , m_parent(parent)
{
}

DatabaseAnswer DialogDatabasePrompt::askAboutDatabase(const DatabaseQuestion &question)
{
    DatabaseDialog dialog(m_programFolder, m_parent);
    // Only a chooser that was set is passed on; otherwise the dialog keeps its file dialog.
    if (m_fileChooser)
        dialog.setFileChooser(m_fileChooser);
    dialog.setProblem(question.problem);
    // The result of exec is not used; the answer comes from the fields the buttons set.
    dialog.exec();
    return dialog.answer();
}
