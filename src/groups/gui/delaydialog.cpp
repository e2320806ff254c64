/*
 * Builds the group delay dialog and feeds its boxes to a DelayEntry. Seconds are applied on every
 * user edit and on leaving the box; minutes are applied on leaving the box and again on Continue.
 * A refused box gets a message, is emptied and takes the focus back. Continue stores the entry's
 * delay as the result and accepts, while Cancel and Esc reject with an empty result and ask for
 * the main window's focus. The entry lives as long as the dialog, so it carries over between asks.
 */
#include "delaydialog.h"

#include "platform/gui/namedcontrols.h"
#include "platform/gui/tooltips.h"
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

namespace {

constexpr int kBoxLength = 3;

} // namespace

DelayDialog::DelayDialog(EventSounds &sounds, UserMessages &messages, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_sounds(sounds)
    , m_messages(messages)
{
    setObjectName(QStringLiteral("frmDelay"));
    setWindowTitle(tr("Delay Time"));
    build();
}

void DelayDialog::build()
{
    auto *grid = new QGridLayout(this);
    auto *description = new QLabel(tr("Enter Delay Time "), this);
    description->setObjectName(QStringLiteral("lblDesc"));
    grid->addWidget(description, 0, 0, 1, 2);
    m_minutes = new QLineEdit(this);
    m_minutes->setObjectName(QStringLiteral("txtMin"));
    m_seconds = new QLineEdit(this);
    m_seconds->setObjectName(QStringLiteral("txtSec"));
    // The headings stand over the two boxes, side by side.
    auto *boxes = new QGridLayout;
    boxes->addWidget(new QLabel(tr("Min.  Sec."), this), 0, 0, 1, 2);
    for (QLineEdit *box : {m_minutes, m_seconds}) {
        box->setMaxLength(kBoxLength);
        box->setFixedWidth(40);
        box->setAlignment(Qt::AlignCenter);
        box->installEventFilter(this);
    }
    boxes->addWidget(m_minutes, 1, 0);
    boxes->addWidget(m_seconds, 1, 1);
    boxes->setColumnStretch(2, 1);
    grid->addLayout(boxes, 1, 0, 2, 2);
    auto *continueButton = namedButton(this, "cmdContinue", tr("Continue"), tr("Click or Press Enter to Continue"));
    continueButton->setDefault(true);
    auto *cancel = namedButton(this, "Command1", tr("Cancel"), tr("Click or Press Esc to Cancel"));
    grid->addWidget(continueButton, 3, 0);
    grid->addWidget(cancel, 3, 1);
    grid->addWidget(new QLabel(tr("Press Esc to Cancel, Enter to continue."), this), 4, 0, 1, 2);

    // Only the seconds react to typing; the minutes wait for the box to be left or for Continue.
    connect(m_seconds, &QLineEdit::textEdited, this, &DelayDialog::secondsChanged);
    connect(continueButton, &QPushButton::clicked, this, &DelayDialog::continueClicked);
    connect(cancel, &QPushButton::clicked, this, &DelayDialog::reject);
}

QString DelayDialog::ask()
{
    // Cleared first, so only Continue gives a non-empty answer.
    m_result.clear();
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_minutes->setFocus();
    exec();
    return m_result;
}

bool DelayDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    // Queued, so the selection follows the box's own handling of the event.
    if (box && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease))
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    // Skipped while the dialog is not visible, so a hidden dialog raises no check or message.
    if (box && event->type() == QEvent::FocusOut && isVisible()) {
        // After the focus has settled, so a refusal can give it back to the box.
        QTimer::singleShot(0, this, box == m_minutes ? &DelayDialog::minutesLeft : &DelayDialog::secondsChanged);
    }
    return QDialog::eventFilter(watched, event);
}

void DelayDialog::minutesLeft()
{
    if (!m_entry.setMinutes(m_minutes->text()))
        refuse(m_minutes);
}

void DelayDialog::secondsChanged()
{
    // A refused seconds box has already set the seconds to 0 before the message.
    if (!m_entry.setSeconds(m_seconds->text()))
        refuse(m_seconds);
}

void DelayDialog::refuse(QLineEdit *box)
{
    m_messages.inform(this, tr("You must enter a valid number"));
    box->clear();
    box->setFocus();
}

void DelayDialog::continueClicked()
{
    m_sounds.playIfEnabled(TrbSound::ButtonClick);
    // Minutes typed just before Enter count too, not only once the box is left.
    if (!m_entry.setMinutes(m_minutes->text())) {
        refuse(m_minutes);
        return;
    }
    // Seconds were already applied on each edit, so the delay holds both boxes.
    m_result = m_entry.delay();
    accept();
}

void DelayDialog::reject()
{
    // Also reached by Esc, since QDialog's Escape handling calls reject().
    m_sounds.playIfEnabled(TrbSound::ButtonClick);
    m_result.clear();
    QDialog::reject();
    Q_EMIT focusMainWindowRequested();
}
