/*
 * A modal dialog that asks for a pause as minutes and seconds. Each keystroke in either box is
 * copied into the PauseEntry `m_entry`, which decides what the boxes may hold. Leaving a box calls
 * its `leave`, and Continue calls its `finish`. `showEntry` then writes any rewritten text back
 * into the boxes. A refusal shows a hint, takes the focus back to the refused box and rings the
 * bell twice, a second apart. `askPause` runs `exec`, and only an accepted Continue fills the
 * result it returns. Esc and the window manager cannot cancel; only `dismiss` or Continue ends the
 * `exec`.
 */
#include "pausedialog.h"

#include "platform/gui/usermessages.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Box = PauseEntry::Box;

// The gap between the first and second bell of one refusal.
constexpr int kSecondBeepMs = 1000;
// Put back at each `askPause`, because a click hint or a refusal hint replaces it.
const QString kHint = QStringLiteral("This is the time from the command you just created until the NEXT command!");

} // namespace

// `m_beep` starts as the application's bell; `setBeep` may swap it for another function.
PauseDialog::PauseDialog(UserMessages &messages, QWidget *parent)
    : QDialog(parent)
    , m_messages(messages)
    , m_beep(&QApplication::beep)
{
    setObjectName(QStringLiteral("frmMDelay"));
    setWindowTitle(QStringLiteral(" Pause Time"));
    // No close box: Continue is the only way back.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    build();

    // Single-shot, so each refusal rings at most one extra bell.
    m_secondBeep.setSingleShot(true);
    // A coarse timer may ring up to 5% early.
    m_secondBeep.setTimerType(Qt::PreciseTimer);
    m_secondBeep.setInterval(kSecondBeepMs);
    // An empty function given to `setBeep` leaves the second bell silent instead of calling
    // nothing.
    connect(&m_secondBeep, &QTimer::timeout, this, [this] {
        if (m_beep)
            m_beep();
    });
}

void PauseDialog::build()
{
    auto *columns = new QLabel(QStringLiteral("Min.  Sec."), this);
    columns->setObjectName(QStringLiteral("lblMinSec"));
    auto *description = new QLabel(QStringLiteral("Enter Pause Time "), this);
    description->setObjectName(QStringLiteral("lblDesc"));

    // The boxes start from `m_entry`'s text, so the first showing offers PauseEntry's starting
    // values.
    m_minutes = new QLineEdit(m_entry.minutes(), this);
    m_minutes->setObjectName(QStringLiteral("txtMin"));
    m_minutes->setMaxLength(PauseEntry::MinutesMaxLength);
    m_seconds = new QLineEdit(m_entry.seconds(), this);
    m_seconds->setObjectName(QStringLiteral("txtSec"));
    m_seconds->setMaxLength(PauseEntry::SecondsMaxLength);
    for (QLineEdit *box : {m_minutes, m_seconds}) {
        // Room for four zero digits plus 12 pixels of frame and margin.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        // Routes focus, click and key events of both boxes through `eventFilter`.
        box->installEventFilter(this);
    }
    // `showEntry`'s `setText` also fires these, but only with the text `m_entry` already holds.
    connect(m_minutes, &QLineEdit::textChanged, this, [this](const QString &text) { m_entry.setMinutes(text); });
    connect(m_seconds, &QLineEdit::textChanged, this, [this](const QString &text) { m_entry.setSeconds(text); });

    m_continue = new QPushButton(QStringLiteral("Continue"), this);
    m_continue->setObjectName(QStringLiteral("cmdContinue"));
    // The default button answers Enter when it has the focus; inside the boxes, `eventFilter`
    // takes Enter first.
    m_continue->setDefault(true);
    // A fixed tip, shown whatever the tooltip preference says.
    m_continue->setToolTip(QStringLiteral("\"Enter\" key to continue"));
    connect(m_continue, &QPushButton::clicked, this, &PauseDialog::continueClicked);

    m_hint = new QLabel(kHint, this);
    m_hint->setObjectName(QStringLiteral("Label2"));
    m_hint->setWordWrap(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(columns, 0, 1, 1, 2);
    grid->addWidget(description, 1, 0);
    grid->addWidget(m_minutes, 1, 1);
    grid->addWidget(m_seconds, 1, 2);
    grid->addWidget(m_continue, 1, 3);
    grid->addWidget(m_hint, 2, 0, 1, 4);
    // The width is the layout's preferred width plus 40 pixels, and it stays fixed so the hint
    // wraps instead of widening the dialog.
    setFixedWidth(sizeHint().width() + 40);
}

// Any value other than Minutes gives the seconds box.
QLineEdit *PauseDialog::boxOf(Box box) const
{
    return box == Box::Minutes ? m_minutes : m_seconds;
}

std::optional<QString> PauseDialog::askPause()
{
    // A call made while the dialog is already showing gets no answer and no nested `exec`.
    if (isVisible())
        return std::nullopt;
    // Cleared so that only this run's Continue can fill it.
    m_result.reset();
    m_hint->setText(kHint);
    // The previous entry is offered selected, so typing replaces it.
    m_minutes->setFocus();
    m_minutes->selectAll();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_result;
}

void PauseDialog::dismiss()
{
    // Lets `reject` through just once, and keeps the focus loss caused by hiding from checking a
    // box.
    m_dismissing = true;
    reject();
    m_dismissing = false;
}

void PauseDialog::reject()
{
    // Outside `dismiss`, Esc and the close request do nothing.
    if (m_dismissing)
        QDialog::reject();
}

bool PauseDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Any watched object that is not a line edit casts to null and so matches neither box.
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box != m_minutes && box != m_seconds)
        return QDialog::eventFilter(watched, event);
    const Box which = box == m_minutes ? Box::Minutes : Box::Seconds;

    switch (event->type()) {
    case QEvent::FocusIn:
        // After the line edit has placed its cursor, or the selection would not stay.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
        break;
    case QEvent::MouseButtonPress:
        // A click in a box replaces the hint with that box's own hint.
        m_hint->setText(PauseEntry::clickHint(which));
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter moves from minutes to seconds, and from seconds to Continue. Consuming it keeps
        // the default button from firing from a box. The tab reason makes the box's FocusOut count
        // as leaving, so the box just left is checked.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            (box == m_minutes ? static_cast<QWidget *>(m_seconds) : m_continue)->setFocus(Qt::TabFocusReason);
            return true;
        }
        break;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching windows or opening the box's menu is not leaving it.
        const bool leaving = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        // Hiding after an answer, the focus being taken back, and `dismiss` all move the focus
        // without being a user leaving the box.
        if (leaving && isVisible() && !m_reclaiming && !m_dismissing)
            boxLeft(which);
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void PauseDialog::boxLeft(Box box)
{
    // The entry is shown even when refused, so any rewrite of the box text appears along with the
    // hint.
    const bool number = m_entry.leave(box);
    showEntry();
    if (!number)
        refuse(box);
}

void PauseDialog::refuse(Box box)
{
    m_hint->setText(PauseEntry::notANumberHint(box));
    QLineEdit *edit = boxOf(box);
    // The focus is still moving away; take it back once it has arrived, and
    // keep the box it arrives at from refusing in turn.
    QTimer::singleShot(0, edit, [this, edit] {
        m_reclaiming = true;
        edit->setFocus(Qt::OtherFocusReason);
        m_reclaiming = false;
    });
    // One bell now and one a second later, without blocking the dialog.
    if (m_secondBeep.isActive())
        return;
    if (m_beep)
        m_beep();
    // A second refusal while the timer runs rings nothing and does not restart the timer.
    m_secondBeep.start();
}

void PauseDialog::continueClicked()
{
    // Checks both boxes and the total. The refusals name the box that failed, minutes before
    // seconds.
    const PauseEntry::Outcome outcome = m_entry.finish();
    showEntry();
    switch (outcome) {
    case PauseEntry::Outcome::MinutesNotANumber:
        refuse(Box::Minutes);
        return;
    case PauseEntry::Outcome::SecondsNotANumber:
        refuse(Box::Seconds);
        return;
    case PauseEntry::Outcome::TooShort:
        // A total below the allowed minimum is told in a message box, and the focus goes to
        // seconds for a longer value.
        m_messages.inform(this, PauseEntry::tooShortMessage());
        m_seconds->setFocus(Qt::OtherFocusReason);
        return;
    case PauseEntry::Outcome::Accepted:
        // Stored before `accept`, because `askPause` reads it once `exec` returns Accepted.
        m_result = m_entry.pauseText();
        accept();
        return;
    }
}

void PauseDialog::showEntry()
{
    // Text already equal is left alone, which keeps the cursor and selection and fires no
    // `textChanged`.
    if (m_minutes->text() != m_entry.minutes())
        m_minutes->setText(m_entry.minutes());
    if (m_seconds->text() != m_entry.seconds())
        m_seconds->setText(m_entry.seconds());
}
