#pragma once

#include <QString>

class EventSounds;
class FireCrackerPort;
class SettingsRowKeeper;
class SettingsStore;
class UserMessages;

// What TRB's windows share for the whole run.
struct TrbServices
{
    SettingsStore &settings;
    SettingsRowKeeper &row;
    FireCrackerPort &port;
    EventSounds &sounds;
    UserMessages &messages;
    QString programFolder;
};
