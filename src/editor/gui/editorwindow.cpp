/*
 * The macro editor window: a file list on the left, six column lists over one EditorItems model on
 * the right, entry boxes and option buttons below them, and a tips label along the bottom. It owns
 * an EditorDocument and reaches settings, sounds, message boxes, file dialogs and the desktop
 * through the EditorServices it is given. Typed text is rewritten by boxLeft when focus leaves a
 * box; addOrReplace applies those rules again, checks the item and passes it to the document with
 * the chosen option. m_currentRow drives lineUp, which lines up the selection across all columns
 * and shows the running time. The document's signals keep the Save button and the loaded-name
 * label current.
 */
#include "editorwindow.h"

#include "platform/fileassociation.h"

#include "editor/editorentry.h"
#include "editor/gui/secondsdialog.h"
#include "editor/macroreport.h"
#include "editor/runtimetext.h"
#include "macros/macrofile.h"
#include "macros/macrofilereader.h"
#include "platform/gui/desktoplauncher.h"
#include "platform/gui/namedcontrols.h"
#include "platform/gui/tooltips.h"
#include "platform/gui/twips.h"
#include "platform/gui/usermessages.h"
#include "platform/gui/windowposition.h"
#include "platform/settingsstore.h"
#include "sounds/eventsounds.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kHelpPage = QStringLiteral("editorhelp.html");
// The pause box takes the whole pause a file line can hold, so an item
// copied into it for editing is saved back as it was.
constexpr int kPauseLength = int(MacroFile::LongestCommandLine) - MacroFile::DataBitsLength;
// The longest pause a player waits, in seconds.
constexpr double kLongestPause = 6039;

// A null name leaves the object name unset.
QLabel *namedLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    return label;
}

// An empty first part gives the text a leading blank line, which several tips use to start one
// line lower.
QString lines(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(QLatin1Char('\n'));
}

} // namespace

EditorWindow::EditorWindow(const EditorServices &services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
    , m_services(services)
    , m_document(services.programFolder)
{
    // The object names match those the widgets are given below, one per control.
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(tr("Macro Editor for Torlund"));
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    // The dialog is made before build so the Seconds button can use it at once.
    m_secondsDialog = new SecondsDialog(m_services.sounds, m_services.messages, this);
    build();
    buildMenu();
    // This connection must follow build, since m_save is created in buildFilePanel.
    connect(&m_document, &EditorDocument::saveEnabledChanged, m_save, &QPushButton::setEnabled);
    connect(&m_document, &EditorDocument::loadedNameChanged, this, &EditorWindow::showLoadedName);
    WindowPosition::restoreOrDefault(this, m_services.settings, SettingKeys::QuillmarkL, SettingKeys::QuillmarkT);
    // The Help button, hidden in buildFilePanel, appears only when the help page exists in the
    // program folder.
    m_help->setVisible(QFileInfo::exists(QDir(m_services.programFolder).filePath(kHelpPage)));
    // The document's folder starts as the program folder, so that is what is listed first.
    refreshFiles();
    setTips(lines({QString(), tr("Edit or create macro files for Torlund."), tr("Look for tips in this box")}));
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::build()
{
    auto *grid = new QGridLayout(this);
    grid->addWidget(buildFilePanel(), 0, 0);
    auto *right = new QVBoxLayout;
    right->addWidget(buildItemColumns(), 1);
    right->addWidget(buildEditArea());
    grid->addLayout(right, 0, 1);

    m_tips = namedLabel(this, "lblInfo", QString());
    m_tips->setAlignment(Qt::AlignCenter);
    m_tips->setWordWrap(true);
    m_tips->setAutoFillBackground(true);
    // Three lines of height give room for the multi-line tips without the layout moving.
    m_tips->setMinimumHeight(3 * fontMetrics().height());
    QPalette tipsPalette = m_tips->palette();
    tipsPalette.setColor(QPalette::Window, Qt::white);
    tipsPalette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    m_tips->setPalette(tipsPalette);
    grid->addWidget(m_tips, 1, 0, 1, 2);
    // A right click (or the menu key) anywhere that has no menu of its own
    // reaches the window and opens its menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &position) { popupMenu(mapToGlobal(position)); });

    const QSize hint = sizeHint();
    const double dpi = logicalDpiX();
    // The window is fixed at the larger of what its layout asks for and the size given in twips,
    // so it cannot be resized.
    setFixedSize(std::max(hint.width(), Twips::toPixels(WidthTwips, dpi)),
                 std::max(hint.height(), Twips::toPixels(HeightTwips, dpi)));
}

QWidget *EditorWindow::buildFilePanel()
{
    auto *panel = new QWidget(this);
    // The left third of the window.
    panel->setFixedWidth(Twips::toPixels(WidthTwips / 3, logicalDpiX()));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // A null name leaves the caption without an object name.
    auto *caption = namedLabel(panel, nullptr, tr("Double click a macro to send it to the editor on the right."));
    caption->setWordWrap(true);
    layout->addWidget(caption);
    m_files = new QListWidget(panel);
    m_files->setObjectName(QStringLiteral("File1"));
    m_files->setAccessibleName(tr("Macro files"));
    layout->addWidget(m_files, 1);
    m_loadedLabel = namedLabel(panel, "lblFile", QString());
    m_loadedLabel->setAlignment(Qt::AlignCenter);
    m_loadedLabel->setForegroundRole(QPalette::Highlight);
    // The filter lets a left click on this label show the loaded name again after Delete Macro has
    // cleared it.
    m_loadedLabel->installEventFilter(this);
    layout->addWidget(m_loadedLabel);

    auto *selectFolderButton = namedButton(panel, "cmdCD", tr("Select Folder"));
    auto *refresh = namedButton(panel, "cmdRefresh", tr("Refresh"));
    auto *deleteButton = namedButton(panel, "cmdDelete", tr("Delete Macro"));
    auto *run = namedButton(panel, "Command3", tr("Run in TRB"), tr("Only works if macros are associated with Torlund"));
    auto *saveAsButton = namedButton(panel, "cmdSave", tr("Save &As"));
    m_save = namedButton(panel, "Command4", tr("&Save"));
    // Save stays disabled until a load or Save As enables it through the document's signal.
    m_save->setEnabled(false);
    m_help = namedButton(panel, "cmdHelp", tr("&Help"));
    m_help->hide();
    auto *buttons = new QGridLayout;
    buttons->addWidget(selectFolderButton, 0, 0);
    buttons->addWidget(refresh, 0, 1);
    buttons->addWidget(deleteButton, 1, 0);
    buttons->addWidget(run, 1, 1);
    buttons->addWidget(saveAsButton, 2, 0);
    buttons->addWidget(m_save, 2, 1);
    buttons->addWidget(m_help, 3, 0, 1, 2);
    layout->addLayout(buttons);

    // A single click only records the selection, which decides the target of Delete, Run and the
    // Save state; a double click loads.
    connect(m_files, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { fileClicked(item->text()); });
    connect(m_files, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { loadFile(item->text()); });
    connect(selectFolderButton, &QPushButton::clicked, this, &EditorWindow::selectFolder);
    connect(refresh, &QPushButton::clicked, this, [this] {
        clickSound();
        refreshFiles();
    });
    connect(deleteButton, &QPushButton::clicked, this, &EditorWindow::deleteMacro);
    connect(run, &QPushButton::clicked, this, &EditorWindow::runInTrb);
    // The SaveResult returned by saveAs is of no use to a button and is dropped.
    connect(saveAsButton, &QPushButton::clicked, this, [this] { saveAs(); });
    connect(m_save, &QPushButton::clicked, this, &EditorWindow::save);
    connect(m_help, &QPushButton::clicked, this,
            [this] { m_services.desktop.openDocument(QDir(m_services.programFolder).filePath(kHelpPage)); });
    return panel;
}

QWidget *EditorWindow::buildItemColumns()
{
    // The names follow the order of EditorItems::Column.
    static const std::array<const char *, EditorItems::ColumnCount> names{"lstNum",    "lstHouse", "lstUnit",
                                                                          "lstAction", "lstPause", "lstTotTime"};
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("fraColumns"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(1);
    for (int column = 0; column < EditorItems::ColumnCount; ++column) {
        // Headings come from the model's headerData, so columns and their titles are defined in
        // one place.
        auto *heading = new QLabel(m_document.items().headerData(column, Qt::Horizontal).toString(), panel);
        grid->addWidget(heading, 0, column);
        auto *list = new QListView(panel);
        list->setObjectName(QLatin1String(names[column]));
        list->setAccessibleName(heading->text().trimmed());
        // All six lists share the one model and each shows one column, so any change reaches all
        // of them together.
        list->setModel(&m_document.items());
        list->setModelColumn(column);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Total is the only column whose scroll bar can show, and it gets the wider margin.
        list->setFixedWidth(heading->sizeHint().width() + (column == EditorItems::TotalColumn ? 18 : 4));
        list->setVerticalScrollBarPolicy(column == EditorItems::TotalColumn ? Qt::ScrollBarAsNeeded
                                                                             : Qt::ScrollBarAlwaysOff);
        m_lists[column] = list;
        grid->addWidget(list, 1, column);
        // A click in any column lines up that row across all six.
        connect(list, &QListView::clicked, this, [this](const QModelIndex &index) { listClicked(index.row()); });
        // The list is captured so the handler knows which column was double-clicked.
        connect(list, &QListView::doubleClicked, this, [this, list] { listDoubleClicked(list); });
    }
    // Totals are for display only.
    m_lists[EditorItems::TotalColumn]->setEnabled(false);
    // The filter gives the number column its focus and key handling in eventFilter.
    m_lists[EditorItems::NumberColumn]->installEventFilter(this);
    // The columns scroll as one list.
    for (QListView *list : m_lists) {
        for (QListView *other : m_lists) {
            if (other != list)
                connect(list->verticalScrollBar(), &QScrollBar::valueChanged, other->verticalScrollBar(),
                        &QScrollBar::setValue);
        }
    }
    return panel;
}

QWidget *EditorWindow::buildEditArea()
{
    // The order follows the Box enumeration: House, Unit, Action, Pause, ItemNumber.
    static const std::array<const char *, BoxCount> names{"txtHouse", "txtUnit", "txtAction", "txtPause",
                                                          "txtItemNum"};
    // House holds one letter and Unit and Action three characters, enough for "ALL", "PRE" and
    // "OFF"; 32767 is the usual line edit limit, so the item number box is effectively unbounded.
    static const std::array<int, BoxCount> lengths{1, 3, 3, kPauseLength, 32767};
    const std::array<QString, BoxCount> spokenNames{tr("House code, A to P"), tr("Unit, 1 to 16"),
                                                    tr("Action, On or Off"), tr("Pause in seconds"),
                                                    tr("Item number")};
    auto *area = new QWidget(this);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(tr("   A-P         1-16     On/Off    Seconds          List"), area), 0, 0, 1, 6);
    for (int box = 0; box < BoxCount; ++box) {
        auto *edit = new QLineEdit(area);
        edit->setObjectName(QLatin1String(names[box]));
        edit->setAccessibleName(spokenNames[box]);
        edit->setMaxLength(lengths[box]);
        edit->setMaximumWidth(52);
        // The filter handles focus and mouse events for select-all, tips and normalising.
        edit->installEventFilter(this);
        // Return moves on through the boxes as boxReturn decides.
        connect(edit, &QLineEdit::returnPressed, this, [this, box] { boxReturn(Box(box)); });
        m_boxes[box] = edit;
        grid->addWidget(edit, 1, box);
    }
    m_boxes[House]->setAlignment(Qt::AlignCenter);
    Tooltips::setTip(m_boxes[Pause], tr("Enter number (in seconds) from .3 and 6039"));
    // The item number box is enabled only while the first option is chosen.
    m_boxes[ItemNumber]->setEnabled(false);
    grid->addWidget(new QLabel(tr("Edit Box"), area), 1, 5);

    grid->addWidget(new QLabel(tr("Time from start to selected"), area), 2, 0, 1, 3);
    m_runtime = namedLabel(area, "txtIPause", QString());
    m_runtime->setAutoFillBackground(true);
    QPalette runtimePalette = m_runtime->palette();
    runtimePalette.setColor(QPalette::Window, QColor(192, 224, 255));
    m_runtime->setPalette(runtimePalette);
    m_runtime->installEventFilter(this);
    grid->addWidget(m_runtime, 2, 3, 1, 3);

    auto *convert = new QWidget(area);
    auto *convertRow = new QHBoxLayout(convert);
    convertRow->setContentsMargins(0, 0, 0, 0);
    auto *convertTo = new QLabel(tr("Convert to"), convert);
    auto *calc = namedButton(convert, "cmdCalc", tr("Seconds"));
    auto *fromMinutes = new QLabel(tr("from minutes."), convert);
    convertRow->addWidget(convertTo);
    convertRow->addWidget(calc);
    convertRow->addWidget(fromMinutes);
    convertRow->addStretch();
    grid->addWidget(convert, 3, 0, 1, 6);

    m_options = new QButtonGroup(area);
    const std::array<QString, 3> optionTexts{tr("Add as Item Number"), tr("Add to end"), tr("Replace Item ")};
    for (int option = 0; option < int(optionTexts.size()); ++option) {
        auto *button = new QRadioButton(optionTexts[option], area);
        button->setObjectName(QStringLiteral("optAddHow(%1)").arg(option));
        button->installEventFilter(this);
        // Button ids 0 to 2 follow the texts, and addOrReplace and optionChosen read them in the
        // same order.
        m_options->addButton(button, option);
        grid->addWidget(button, 4 + option, 0, 1, 3);
    }
    m_add = namedButton(area, "cmdAdd", tr("A&dd/Replace"), tr("Adds or replaces command in macro"));
    auto *deleteButton = namedButton(area, "Command1", tr("Delete Item"));
    auto *clear = namedButton(area, "cmdClear", tr("<-- Clear All"));
    auto *exitButton = namedButton(area, "cmdExit", tr("E&xit"));
    // The Menu label works as a button through the event filter, which opens the menu on any
    // press.
    m_menuLabel = namedLabel(area, "Label10", tr("Menu"));
    m_menuLabel->setFrameShape(QFrame::Box);
    m_menuLabel->setAlignment(Qt::AlignCenter);
    m_menuLabel->installEventFilter(this);
    grid->addWidget(m_add, 4, 3, 1, 2);
    grid->addWidget(deleteButton, 5, 3, 1, 2);
    grid->addWidget(clear, 6, 3, 1, 2);
    grid->addWidget(exitButton, 4, 5);
    grid->addWidget(m_menuLabel, 5, 5);

    connect(calc, &QPushButton::clicked, this, &EditorWindow::askSeconds);
    connect(m_options, &QButtonGroup::idClicked, this, &EditorWindow::optionChosen);
    connect(m_add, &QPushButton::clicked, this, &EditorWindow::addOrReplace);
    connect(deleteButton, &QPushButton::clicked, this, &EditorWindow::deleteItem);
    connect(clear, &QPushButton::clicked, this, &EditorWindow::clearAll);
    connect(exitButton, &QPushButton::clicked, this, [this] {
        clickSound();
        // Closing goes through closeEvent, which offers to save changes.
        close();
    });
    return area;
}

void EditorWindow::buildMenu()
{
    m_menu = new QMenu(tr("&File"), this);
    m_menu->setObjectName(QStringLiteral("mnuFile"));
    connect(m_menu->addAction(tr("&Open")), &QAction::triggered, this, &EditorWindow::selectFolder);
    connect(m_menu->addAction(tr("&Print Macro in Editor")), &QAction::triggered, this, [this] {
        clickSound();
        printReport();
    });
    connect(m_menu->addAction(tr("Preview Print Data")), &QAction::triggered, this, &EditorWindow::previewReport);
    QMenu *setup = m_menu->addMenu(tr("Setup"));
    m_soundsOn = setup->addAction(tr("Sounds on button clicks"));
    m_soundsOn->setCheckable(true);
    // popupMenu sets this check again before each showing, since the sound setting can change
    // elsewhere.
    m_soundsOn->setChecked(m_services.sounds.masterOn());
    connect(m_soundsOn, &QAction::triggered, this, [this](bool on) {
        m_services.sounds.setMasterOn(on);
        // Switched on, the click is heard at once; switched off, nothing is.
        clickSound();
    });
    connect(setup->addAction(tr("Setup Sound Events")), &QAction::triggered, this,
            &EditorWindow::soundSetupRequested);
    m_menu->addSeparator();
    connect(m_menu->addAction(tr("E&xit")), &QAction::triggered, this, [this] {
        clickSound();
        close();
    });
}

QString EditorWindow::tips() const
{
    return m_tips->text();
}

void EditorWindow::setTips(const QString &text)
{
    m_tips->setText(text);
}

bool EditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // For an object that is no box, find returns the end, giving an index of BoxCount that fails
    // the test below.
    const auto boxIndex = std::find(m_boxes.begin(), m_boxes.end(), watched) - m_boxes.begin();
    if (boxIndex < BoxCount) {
        if (event->type() == QEvent::FocusIn) {
            boxFocused(Box(boxIndex));
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // Select-all is deferred to after the line edit's own click handling, which would
            // otherwise place the cursor and undo the selection.
            QTimer::singleShot(0, m_boxes[boxIndex], &QLineEdit::selectAll);
        } else if (event->type() == QEvent::FocusOut) {
            boxLeft(Box(boxIndex));
        }
    }
    if (auto *option = qobject_cast<QRadioButton *>(watched)) {
        if (event->type() == QEvent::Enter) {
            // The tips are built on entry so that the first one names the item number in the box
            // at that moment.
            const std::array<QString, 3> tips{
                tr("Adds the new command as item number %1 in the macro").arg(m_boxes[ItemNumber]->text()),
                tr("Adds the new command to the end of the macro"),
                tr("Replaces the selected command with the new command")};
            Tooltips::setTip(option, tips.at(m_options->id(option)));
        } else if (event->type() == QEvent::FocusIn && option->isChecked()) {
            setTips(tr("Select an option to activate the 'Add/Replace' button."));
        }
    }
    if (watched == m_lists[EditorItems::NumberColumn]) {
        if (event->type() == QEvent::FocusIn) {
            // With nothing selected, selectedRow is -1 and lineUp clears the selection and the
            // runtime.
            listClicked(selectedRow());
        } else if (event->type() == QEvent::KeyPress) {
            sndToEdit();
            // Every key press in the number column sends the selected item to the boxes and is
            // consumed, so the keys never move the selection.
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->globalPosition().toPoint();
        // The Menu label opens the menu for any button and consumes the press.
        if (watched == m_menuLabel) {
            clickSound();
            popupMenu(at);
            return true;
        }
        if (watched == m_runtime && mouse->button() == Qt::LeftButton)
            setTips(lines({QString(), tr("This time is approximate.  Actual time will be slightly longer due to the "
                                         "time it takes each command to execute.")}));
        // The label is filled only when a file is loaded, so a click with no loaded name leaves it
        // empty.
        if (watched == m_loadedLabel && mouse->button() == Qt::LeftButton && !m_document.loadedName().isEmpty())
            showLoadedName();
    }
    return QWidget::eventFilter(watched, event);
}

void EditorWindow::boxFocused(Box box)
{
    // Deferred for the same reason as the select-all in eventFilter.
    QTimer::singleShot(0, m_boxes[box], &QLineEdit::selectAll);
    switch (box) {
    case House:
        setTips(lines({tr("Enter the House Code"), tr("The house code must be a letter from A through P")}));
        break;
    case Unit:
        setTips(lines({tr("Enter the Unit Code"), tr("The unit code must be a number from 1 through 16,"),
                       tr("'ALL' (all lights or units), or 'PRE' (for bright or dim)")}));
        break;
    case Action:
        setTips(lines({tr("Enter 'ON', 'OFF', 'BRI' (for bright), or 'DIM'"), tr("'ALN' = All lights On"),
                       tr("'ALF' = All light Off"), tr("'AUF' = All units Off")}));
        break;
    case Pause:
        setTips(lines({tr("Enter how long to wait (.3 to 6039 seconds) before the next command sends. Time must be "
                          "in Seconds!"),
                       tr("Use caution when entering less than .75 seconds.")}));
        break;
    case ItemNumber:
        setTips(tr("Enter the item number where the new command will be placed."));
        break;
    // The BoxCount case keeps the switch over the enumeration complete.
    case BoxCount:
        break;
    }
}

// What the user typed becomes what the entry rules make of it; a refusal
// empties the box with a beep.
void EditorWindow::boxLeft(Box box)
{
    QLineEdit *edit = m_boxes[box];
    bool beep = false;
    switch (box) {
    case House: {
        const EditorEntry::Normalised house = EditorEntry::normaliseHouse(edit->text());
        edit->setText(house.text);
        beep = house.beep;
        break;
    }
    case Unit: {
        const EditorEntry::Normalised unit = EditorEntry::normaliseUnit(edit->text());
        edit->setText(unit.text);
        beep = unit.beep;
        break;
    }
    case Action: {
        const EditorEntry::NormalisedAction action =
            EditorEntry::normaliseAction(edit->text(), m_boxes[Unit]->text());
        edit->setText(action.action);
        m_boxes[Unit]->setText(action.unit);
        beep = action.beep;
        break;
    }
    case Pause:
        // The pause rule never beeps; text that is no number leaves the box empty, and checkItem
        // later gives it the default.
        edit->setText(EditorEntry::normalisePause(edit->text()));
        break;
    // The item number is not normalised here; the document parses it when an item is added.
    case ItemNumber:
    case BoxCount:
        break;
    }
    if (beep)
        QApplication::beep();
}

void EditorWindow::boxReturn(Box box)
{
    switch (box) {
    case House:
    case Unit:
    case Action:
        // box + 1 relies on the enumeration order, moving House to Unit, Unit to Action and Action
        // to Pause.
        m_boxes[box + 1]->setFocus();
        break;
    case Pause:
        // Return in the Pause box does nothing unless the first option has enabled the item number
        // box.
        if (m_boxes[ItemNumber]->isEnabled())
            m_boxes[ItemNumber]->setFocus();
        break;
    case ItemNumber:
        if (m_add->isEnabled())
            m_add->setFocus();
        else
            m_options->button(0)->setFocus();
        break;
    case BoxCount:
        break;
    }
}

void EditorWindow::optionChosen(int option)
{
    clickSound();
    // Add becomes usable once any option is chosen; nothing here disables it again.
    m_add->setEnabled(true);
    QLineEdit *itemNumber = m_boxes[ItemNumber];
    itemNumber->setEnabled(option == 0);
    switch (option) {
    case 0:
        setTips(tr("This option will insert the command into the macro as item #%1.").arg(itemNumber->text()));
        break;
    case 1:
        setTips(tr("This option will place the command into the macro as the last item."));
        break;
    default:
        setTips(tr("This option will replace the command that is selected in the macro above."));
        break;
    }
}

int EditorWindow::selectedRow() const
{
    const QModelIndexList selected = m_lists[EditorItems::NumberColumn]->selectionModel()->selectedIndexes();
    // Only the number column's selection counts, and only its first index; -1 means no selection.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void EditorWindow::listClicked(int row)
{
    // The row is kept so that later calls to lineUp, after adds and deletes, realign on it.
    m_currentRow = row;
    lineUp();
}

void EditorWindow::listDoubleClicked(QListView *list)
{
    const int column = list->modelColumn();
    if (column == EditorItems::NumberColumn) {
        sndToEdit();
        return;
    }
    if (column == EditorItems::TotalColumn)
        return;
    moveSound();
    // The text of the double-clicked cell is copied into the box of the same column; Number and
    // Total were handled above.
    const QString text = list->currentIndex().data().toString();
    const Box box = column == EditorItems::HouseColumn  ? House
                    : column == EditorItems::UnitColumn ? Unit
                    : column == EditorItems::ActionColumn ? Action
                                                          : Pause;
    m_boxes[box]->setText(text);
    // Focusing Unit or Action starts their focus handling, so leaving them afterwards normalises
    // the copied text.
    if (box == Unit || box == Action)
        m_boxes[box]->setFocus();
}

void EditorWindow::lineUp()
{
    const EditorItems &items = m_document.items();
    // The row can be outside the list, for example -1 after a focus with nothing selected, or 0 in
    // an empty macro.
    const bool exists = m_currentRow >= 0 && m_currentRow < items.rowCount();
    if (!exists)
        m_runtime->clear();
    for (QListView *list : m_lists) {
        if (!exists) {
            list->clearSelection();
            continue;
        }
        const QModelIndex index = items.index(m_currentRow, list->modelColumn());
        // In single selection this also selects the row, so selectedRow afterwards gives
        // m_currentRow.
        list->setCurrentIndex(index);
        // The entry before the current one stays in sight above it.
        list->scrollTo(items.index(std::max(0, m_currentRow - 1), list->modelColumn()),
                       QAbstractItemView::PositionAtTop);
    }
    if (!exists)
        return;
    setTips(lines({tr("Double click the Item Number in the 'Item Num' column to edit"),
                   tr("Double clicking in other columns will add that item to the edit box")}));
    // The running total includes the pause of the current row.
    m_runtime->setText(runtimeText(items.runningTotal(m_currentRow)));
}

void EditorWindow::sndToEdit()
{
    const int row = selectedRow();
    // With no selection the boxes keep their text, but the sound, the tip and the focus still
    // follow.
    if (row >= 0) {
        const EditorItem &item = m_document.items().items().at(row);
        m_boxes[House]->setText(item.house);
        // The item's own number is proposed, so the first option would insert the edited copy
        // before the original.
        m_boxes[ItemNumber]->setText(QString::number(row + 1));
        m_boxes[Unit]->setText(item.unit);
        m_boxes[Action]->setText(item.action);
        m_boxes[Pause]->setText(item.pause);
    }
    moveSound();
    setTips(tr("Use the text boxes above the 'Add/Replace' button to make any changes (use tab to move to the next "
               "text box).") + tr("  Next, select how to insert beside the 'Add/Replace' button."));
    m_boxes[House]->setFocus();
}

void EditorWindow::addOrReplace()
{
    const int option = m_options->checkedId();
    if (option < 0) {
        setTips(lines({QString(), tr("You must select how you want the command entered first!")}));
        clickSound();
        return;
    }
    // Text can reach the boxes without a focus change, by a double-click or sndToEdit, so the
    // rules run again here. Unit comes before Action because the action rule may rewrite the unit.
    for (const Box box : {House, Unit, Action, Pause})
        boxLeft(box);
    const EditorEntry::Check check = EditorEntry::checkItem(
        {m_boxes[House]->text(), m_boxes[Unit]->text(), m_boxes[Action]->text(), m_boxes[Pause]->text()});
    if (!check.accepted()) {
        m_services.messages.inform(this, check.message());
        const std::array<Box, 3> boxes{House, Unit, Action};
        // The refused values House, Unit and Action map by position onto this array.
        m_boxes[boxes.at(int(*check.refused))]->setFocus();
        return;
    }
    // The pause box shows what is stored, such as the default when it was empty.
    m_boxes[Pause]->setText(check.item.pause);
    clickSound();
    static const std::array<EditorDocument::InsertHow, 3> hows{EditorDocument::InsertHow::AtItemNumber,
                                                               EditorDocument::InsertHow::AtEnd,
                                                               EditorDocument::InsertHow::ReplaceSelected};
    // A refused position leaves the list as it was, though the document still counts as changed.
    // lineUp then realigns on m_currentRow, not on the row the item went to.
    m_document.add(check.item, hows.at(option), m_boxes[ItemNumber]->text(), selectedRow());
    lineUp();
    m_add->setFocus();
}

void EditorWindow::deleteItem()
{
    clickSound();
    // With no selection this is -1, which removeItem refuses.
    m_document.remove(selectedRow());
    lineUp();
}

void EditorWindow::clearAll()
{
    clickSound();
    m_document.clearAll();
    m_runtime->clear();
    // The row is reset for the next lineUp, but no lineUp is needed on an empty list.
    m_currentRow = 0;
}

void EditorWindow::askSeconds()
{
    clickSound();
    const QString seconds = m_secondsDialog->ask();
    // A cancelled dialog gives empty text, which reads as 0 and falls to the second branch,
    // leaving the box alone; "7000" only shows the tip.
    if (seconds.toDouble() > kLongestPause) {
        setTips(lines({QString(), tr("A pause can be at most 6039 seconds.")}));
    } else if (!seconds.isEmpty()) {
        m_boxes[Pause]->setText(seconds);
    }
    m_boxes[Pause]->setFocus();
}

void EditorWindow::refreshFiles()
{
    m_files->clear();
    m_files->addItems(m_document.fileNames());
}

void EditorWindow::fileClicked(const QString &name)
{
    setTips(tr("Double click the macro name to send it to the editor"));
    m_document.setSelectedName(name);
}

void EditorWindow::loadFile(const QString &name)
{
    moveSound();
    const QString path = m_document.pathOf(name);
    // The file may have gone since the list was filled, so the list is refreshed.
    if (!QFileInfo::exists(path)) {
        m_services.messages.inform(this, tr("File Not Found"));
        refreshFiles();
        return;
    }
    // A changed but empty editor is replaced without asking.
    const bool unsavedItems = m_document.isChanged() && m_document.items().rowCount() > 0;
    if (unsavedItems
        && m_services.messages.ask(this, tr("Load New File"),
                                   lines({tr("Are you sure you want to replace the macro in the editor"),
                                          tr("without saving the changes first?")}),
                                   QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes) {
        return;
    }
    // A failed read leaves the editor and the document's flags as they were.
    const std::optional<MacroItems::LoadedMacro> macro = m_document.load(name);
    if (!macro) {
        m_services.messages.inform(this, tr("%1 could not be read.").arg(path));
        return;
    }
    // The view starts on the first item, and the number column takes focus so a key press sends it
    // to the boxes.
    m_currentRow = 0;
    lineUp();
    m_lists[EditorItems::NumberColumn]->setFocus();
    // Line numbers 3 and 7 become "3, 7".
    const auto numbers = [](const QList<int> &lineNumbers) {
        QStringList texts;
        for (const int number : lineNumbers)
            texts << QString::number(number);
        return texts.join(QStringLiteral(", "));
    };
    // What could not be loaded is said, so a save does not drop it unnoticed.
    QStringList notes;
    if (!macro->skippedLines.isEmpty())
        notes << tr("Lines %1 hold no command and were left out.").arg(numbers(macro->skippedLines));
    if (!macro->defaultPauseLines.isEmpty())
        notes << tr("Lines %1 had a pause that is no number; they now wait 0001.").arg(numbers(macro->defaultPauseLines));
    if (!macro->cutLines.isEmpty())
        notes << tr("Lines %1 hold more than a command; only the command was kept.").arg(numbers(macro->cutLines));
    if (!notes.isEmpty())
        setTips(notes.join(QLatin1Char('\n')));
}

void EditorWindow::save()
{
    clickSound();
    // With nothing loaded there is no file for Save to write, so the user is asked for one.
    if (m_document.loadedName().isEmpty()) {
        saveAs();
        return;
    }
    QString error;
    if (!m_document.save(&error)) {
        m_services.messages.inform(
            this, tr("The macro could not be saved to %1.\n%2").arg(m_document.pathOf(m_document.loadedName()), error));
        return;
    }
    setTips(lines({QString(), m_document.loadedName() + tr(" saved successfully")}));
}

EditorWindow::SaveResult EditorWindow::saveAs()
{
    clickSound();
    // The dialog opens in the program folder and proposes the name selected in the list.
    const QString path =
        m_services.messages.chooseFileToSave(this, saveLook(), m_services.programFolder, m_document.selectedName());
    if (path.isEmpty())
        return SaveResult::Cancelled;
    // The question is asked here because saveLook turns off the dialog's own.
    if (QFileInfo::exists(path)
        && m_services.messages.ask(this, tr("Overwrite File"), tr("Are you sure you want to overwrite %1!").arg(path),
                                   QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes) {
        return SaveResult::Cancelled;
    }
    QString error;
    if (!m_document.saveAs(path, &error)) {
        m_services.messages.inform(this, tr("The macro could not be saved to %1.\n%2").arg(path, error));
        return SaveResult::Failed;
    }
    // The list is refreshed so a file saved into the listed folder appears.
    refreshFiles();
    return SaveResult::Saved;
}

void EditorWindow::selectFolder()
{
    m_services.messages.ask(this, tr("Select Drive and Folder"),
                            lines({tr("Select a drive and folder that contains macro files"),
                                   tr("that you have created. Select any one to display "), tr("all macros in that folder.")}),
                            QMessageBox::Ok);
    // Any file the user picks only names a folder; that folder becomes the one listed.
    const QString chosen = m_services.messages.chooseFileToOpen(this, folderLook(), m_services.programFolder);
    if (!chosen.isEmpty()) {
        m_document.setFolder(QFileInfo(chosen).absolutePath());
        refreshFiles();
    }
    clickSound();
    // The editor empties as Clear All does: a Save must not write the emptied
    // items over a file of the same name in the new folder.
    m_document.clearAll();
    m_runtime->clear();
    m_currentRow = 0;
}

void EditorWindow::deleteMacro()
{
    const QString name = m_document.selectedName();
    // The selected name must still be in the list, matched exactly, before anything is asked.
    if (!name.isEmpty() && !m_files->findItems(name, Qt::MatchExactly).isEmpty()
        && m_services.messages.ask(this, tr("Delete Macro?"),
                                   tr("Are you sure you want to Delete '%1' from you system?").arg(name),
                                   QMessageBox::Ok | QMessageBox::Cancel)
               == QMessageBox::Ok) {
        QFile::remove(m_document.pathOf(name));
        // The label is cleared though the document still holds the loaded name; a click on the
        // label shows it again.
        m_loadedLabel->clear();
        refreshFiles();
    }
    clickSound();
}

void EditorWindow::runInTrb()
{
    clickSound();
    // Running needs the association setting to read exactly "Yes".
    if (SettingKeys::MacroDoSet.read(m_services.settings) != u"Yes") {
        m_services.messages.inform(
            this, lines({tr("It seems you do not have the macro files associated with Torbrisk.  To"),
                         tr("associate macros, open Torbrisk, click on the 'Setup' button, then click"),
                         tr("'Prefereces', and then 'Associate Macro Files'.  Macros will then be able to "),
                         tr("run from this command.")}));
        return;
    }
    if (!m_document.selectedName().isEmpty())
        startTrb(m_document.pathOf(m_document.selectedName()));
    setTips(tr("The test button will run the selected macro in Torbrisk.  Macros must be associated with Torbrisk "
               "for this to work."));
}

// The TRB installed beside Quillmark plays the file, as the association
// would: the desktop's own opener may not know the macro type without a
// desktop session and then starts nothing.
void EditorWindow::startTrb(const QString &macroPath)
{
    // The program file trb in the application's own folder is started directly.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("trb"));
    QString error;
    // Both programs work in the program folder, which is Quillmark's working folder.
    if (m_services.desktop.startProgram(program, {QFileInfo(macroPath).absoluteFilePath()}, QDir::currentPath(),
                                        &error))
        return;
    m_services.messages.inform(this, tr("TRB could not be started to run %1.\n%2: %3").arg(macroPath, program, error));
}

void EditorWindow::showLoadedName()
{
    const QString name = m_document.loadedName();
    // The label shows the name on a second line under its caption, or nothing when none is loaded.
    m_loadedLabel->setText(name.isEmpty() ? QString() : lines({tr("Loaded macro ="), name}));
}

QString EditorWindow::buildReport()
{
    const int last = m_document.items().rowCount() - 1;
    if (last >= 0) {
        // Moving to the last row makes the runtime show the whole macro's time while the report is
        // built.
        m_currentRow = last;
        lineUp();
        m_lists[EditorItems::PauseColumn]->setFocus();
    }
    // The report is titled with the selected name, which can differ from the loaded one.
    return MacroReport::text(m_document.items(), m_document.selectedName(), QDateTime::currentDateTime());
}

void EditorWindow::printReport()
{
    Q_EMIT printRequested(buildReport());
}

void EditorWindow::previewReport()
{
    Q_EMIT previewRequested(buildReport());
}

FileDialogLook EditorWindow::saveLook()
{
    // No question from the dialog: saveAs asks before it replaces a file.
    return {QStringLiteral("CD"), tr("Save Macro As"), {tr("All Files (*)"), tr("Macro Files (*.cro)")}, {}, false};
}

FileDialogLook EditorWindow::folderLook()
{
    return {QStringLiteral("CD"), tr("Click any macro to select it's folder"),
            {tr("All Files (*)"), tr("TRB Macro Files (*.cro)")}};
}

void EditorWindow::popupMenu(const QPoint &globalPosition)
{
    // A press on "Menu" with the right button also asks for the window's menu.
    if (m_menu->isVisible())
        return;
    // The check mark is refreshed since the sound setting may have changed since the menu was
    // built.
    m_soundsOn->setChecked(m_services.sounds.masterOn());
    m_menu->popup(globalPosition);
}

void EditorWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        // The sound plays only when the window is minimised or restored from being minimised.
        if (isMinimized() != change->oldState().testFlag(Qt::WindowMinimized))
            m_services.sounds.playIfEnabled(QuillmarkSound::ResizeWindow);
    }
    QWidget::changeEvent(event);
}

void EditorWindow::closeEvent(QCloseEvent *event)
{
    // A minimised window's position is not stored, so the last normal one is kept.
    if (!isMinimized())
        WindowPosition::save(this, m_services.settings, SettingKeys::QuillmarkL, SettingKeys::QuillmarkT);
    // Declining or cancelling the save closes all the same; a save that
    // failed keeps the window, so the changes are not lost unnoticed.
    if (m_document.isChanged()
        && m_services.messages.ask(this, tr("Save Changes"), tr("Do you want to Save Changes before closing?"),
                                   QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes
        && saveAs() == SaveResult::Failed) {
        event->ignore();
        return;
    }
    event->accept();
    // Accepting the close also ends the application.
    QCoreApplication::quit();
}

void EditorWindow::clickSound()
{
    m_services.sounds.playIfEnabled(QuillmarkSound::ButtonClick);
}

void EditorWindow::moveSound()
{
    m_services.sounds.playIfEnabled(QuillmarkSound::DataMovesInEditor);
}
