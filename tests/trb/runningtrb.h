#pragma once

#include "platform/programfolder.h"
#include "recordingmessages.h"
#include "recordingsoundplayer.h"
#include "store/databaselocator.h"
#include "store/trbfolder.h"
#include "testenvironment.h"
#include "trbapplication.h"

#include <QSignalSpy>

#include <functional>
#include <memory>

// TRB started in this process on a fresh program folder, on the simulated
// FireCracker, with its message boxes answered and its sounds recorded.
struct RunningTrb
{
    class NoPrompt final : public DatabasePrompt
    {
    public:
        QString askForDatabase() override { return {}; }
    };

    // setUp sees the seeded program folder before TRB starts.
    explicit RunningTrb(const std::function<void(const QString &programFolder)> &setUp = {})
    {
        TrbFolder::seed(env.programFolder(), QStringLiteral("sim"));
        if (setUp)
            setUp(env.programFolder());
        trb = std::make_unique<TrbApplication>(TrbApplication::Environment{env.programFolder(), messages, prompt,
                                                                           player});
        QSignalSpy started(trb.get(), &TrbApplication::started);
        trb->start();
        if (!started.wait(10000))
            qFatal("TRB did not start");
    }

    TestEnvironment env;
    RecordingMessages messages;
    NoPrompt prompt;
    RecordingSoundPlayer player;
    std::unique_ptr<TrbApplication> trb;
};
