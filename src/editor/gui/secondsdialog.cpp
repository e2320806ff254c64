/*
 * Builds the pause dialog and runs it modally, handing every user edit of either box to a
 * PauseCalculation, which keeps the last accepted sum of seconds as text. A refused box is
 * reported, emptied and given the focus again. Continue takes that sum as the answer, while Cancel
 * and Esc leave the answer empty. The calculation is a member that nothing here resets, so a later
 * ask() with nothing typed answers the previous sum.
 */
#include "secondsdialog.h"

#include "platform/gui/namedcontrols.h"
#include "platform/gui/usermessages.h"
#include "sounds/eventsounds.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

SecondsDialog::SecondsDialog(EventSounds &sounds, UserMessages &messages, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_sounds(sounds)
    , m_messages(messages)
{
    setObjectName(QStringLiteral("frmDelay"));
    setWindowTitle(tr("Delay Time"));
    auto *grid = new QGridLayout(this);
    auto *description = new QLabel(tr("Enter Delay Time "), this);
    description->setObjectName(QStringLiteral("lblDesc"));
    grid->addWidget(description, 0, 0, 2, 1);
    auto *headings = new QLabel(tr("Min.  Sec."), this);
    headings->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(headings, 0, 1, 1, 2);
    m_minutes = new QLineEdit(this);
    m_minutes->setObjectName(QStringLiteral("txtMin"));
    m_seconds = new QLineEdit(this);
    m_seconds->setObjectName(QStringLiteral("txtSec"));
    // Both boxes take at most three characters, select their text on focus or click through the
    // event filter, and recompute on each edit the user makes.
    for (QLineEdit *box : {m_minutes, m_seconds}) {
        box->setMaxLength(3);
        box->setMaximumWidth(40);
        box->setAlignment(Qt::AlignCenter);
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, &SecondsDialog::recompute);
    }
    grid->addWidget(m_minutes, 1, 1);
    grid->addWidget(m_seconds, 1, 2);
    auto *continueButton = namedButton(this, "cmdContinue", tr("Continue"), tr("Click or Press Enter to Continue"));
    continueButton->setDefault(true);
    auto *cancel = namedButton(this, "Command1", tr("Cancel"), tr("Click or Press Esc to Cancel"));
    grid->addWidget(continueButton, 0, 3);
    grid->addWidget(cancel, 1, 3);
    auto *hint = new QLabel(tr("Press Esc to Cancel, Enter to continue."), this);
    hint->setObjectName(QStringLiteral("Label2"));
    grid->addWidget(hint, 2, 0, 1, 4);

    connect(continueButton, &QPushButton::clicked, this, [this] {
        m_sounds.playIfEnabled(QuillmarkSound::ButtonClick);
        // The last accepted sum, which is "1" when nothing has been accepted since the dialog was
        // built.
        m_answer = m_calculation.result();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &SecondsDialog::reject);
}

QString SecondsDialog::ask()
{
    m_answer.clear();
    adjustSize();
    // Centres the dialog on the usable area of the primary screen; with no screen it stays where
    // it was.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_minutes->setFocus();
    exec();
    return m_answer;
}

void SecondsDialog::recompute()
{
    const PauseCalculation::Refusal refusal = m_calculation.update(m_minutes->text(), m_seconds->text());
    if (refusal == PauseCalculation::Refusal::None)
        return;
    const bool minutes = refusal == PauseCalculation::Refusal::Minutes;
    m_messages.inform(this, minutes ? tr("You must enter a valid number")
                                    : tr("You must enter a valid number from .5 to 99"));
    QLineEdit *box = minutes ? m_minutes : m_seconds;
    box->clear();
    box->setFocus();
    // textEdited is not emitted for clear(), so the emptied box is fed in here to make the sum
    // match the boxes as they now read, the empty one counting 0.
    m_calculation.update(m_minutes->text(), m_seconds->text());
}

bool SecondsDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    // Queued, so the selection is made after the box has handled the event itself.
    if (box && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease))
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

void SecondsDialog::reject()
{
    m_answer.clear();
    m_sounds.playIfEnabled(QuillmarkSound::ButtonClick);
    QDialog::reject();
}
