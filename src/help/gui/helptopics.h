#pragma once

#include <QString>
#include <QUrl>

// The help pages and topics that windows ask for: a page of the program
// folder with an optional anchor, "trbHelp.html#RecordGroup".
namespace HelpTopics {

inline constexpr char Contents[] = "trbHelp.html";
inline constexpr char MainWindow[] = "trbHelp.html#MainFormWindow";
inline constexpr char MacroSetup[] = "trbHelp.html#MacroMnu";
inline constexpr char GroupSetup[] = "trbHelp.html#RecordGroup";
inline constexpr char Timers[] = "trbHelp.html#TimersMnu";
inline constexpr char TimerInformation[] = "trbHelp.html#TimerSetup";
inline constexpr char Editor[] = "editorhelp.html";

// A button of the help viewer's quick-topic row.
struct QuickTopic
{
    const char *caption;
    const char *page;
};

inline constexpr QuickTopic QuickTopics[] = {
    {"Main Window", "trbHelp.html#MainFormWindow"},
    {"Com Port Setup", "trbHelp.html#CommunicationPortSetup"},
    {"Record Group", "trbHelp.html#GroupRecorder"},
    {"Record Macro", "trbHelp.html#MacroRecorder"},
    {"Timers", "trbHelp.html#Timer"},
    {"Macro Editor", Editor},
};
// Shown only when its page is in the program folder.
inline constexpr int EditorTopic = 5;

// The address of a page in the program folder.
QUrl address(const QString &programFolder, const QString &page);

} // namespace HelpTopics
