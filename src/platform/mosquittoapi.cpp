/*
 * Loads libmosquitto by name at run time and fills a MosquittoApi table with its functions, so the
 * library is mapped only when first needed. loadOnce loads it, resolves each function in a fixed
 * order and initialises the library. load keeps the result in a function-local static, so every
 * caller after the first shares the same table or the same failure text.
 */
#include "mosquittoapi.h"

#include <QLibrary>
#include <QMutex>

namespace {

// Outcome of the single load: the table, the reason on failure, and whether all functions were
// found.
struct Loaded
{
    MosquittoApi api;
    QString error;
    bool ok = false;
};

// Casts the untyped symbol to the field's own pointer type; on failure it records the name, such
// as "mosquitto_loop", for the error text.
template<typename Function>
bool resolve(QLibrary &library, const char *name, Function &function, QString *missing)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function)
        *missing = QString::fromLatin1(name);
    return function != nullptr;
}

Loaded loadOnce()
{
    Loaded loaded;
    // Never unloaded: its threads and handles may outlive any one client.
    static QLibrary library(QStringLiteral("mosquitto"), 1);
    // Symbols are bound when the library loads, so a library with unresolved dependencies fails
    // here rather than at a later call.
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        loaded.error = QStringLiteral("libmosquitto is not installed (the package libmosquitto1): %1")
                           .arg(library.errorString());
        return loaded;
    }
    MosquittoApi &api = loaded.api;
    QString missing;
    // The && chain stops at the first missing function, so the error names only that one and later
    // fields stay null.
    loaded.ok = resolve(library, "mosquitto_lib_init", api.libInit, &missing)
                && resolve(library, "mosquitto_strerror", api.errorText, &missing)
                && resolve(library, "mosquitto_connack_string", api.connackText, &missing)
                && resolve(library, "mosquitto_new", api.create, &missing)
                && resolve(library, "mosquitto_destroy", api.destroy, &missing)
                && resolve(library, "mosquitto_threaded_set", api.threadedSet, &missing)
                && resolve(library, "mosquitto_int_option", api.intOption, &missing)
                && resolve(library, "mosquitto_username_pw_set", api.usernamePwSet, &missing)
                && resolve(library, "mosquitto_will_set", api.willSet, &missing)
                && resolve(library, "mosquitto_tls_set", api.tlsSet, &missing)
                && resolve(library, "mosquitto_connect_callback_set", api.connectCallbackSet, &missing)
                && resolve(library, "mosquitto_disconnect_callback_set", api.disconnectCallbackSet, &missing)
                && resolve(library, "mosquitto_publish_callback_set", api.publishCallbackSet, &missing)
                && resolve(library, "mosquitto_subscribe_callback_set", api.subscribeCallbackSet, &missing)
                && resolve(library, "mosquitto_message_callback_set", api.messageCallbackSet, &missing)
                && resolve(library, "mosquitto_connect_async", api.connectAsync, &missing)
                && resolve(library, "mosquitto_loop", api.loop, &missing)
                && resolve(library, "mosquitto_publish", api.publish, &missing)
                && resolve(library, "mosquitto_subscribe", api.subscribe, &missing)
                && resolve(library, "mosquitto_disconnect", api.disconnect, &missing);
    if (!loaded.ok) {
        loaded.error = QStringLiteral("the installed libmosquitto lacks %1").arg(missing);
        return loaded;
    }
    // Initialisation runs only after every function has resolved, and once per process.
    api.libInit();
    return loaded;
}

} // namespace

const MosquittoApi *MosquittoApi::load(QString *error)
{
    // A function-local static is initialised once even with concurrent first callers; a failure is
    // kept as well and never retried.
    static const Loaded loaded = loadOnce();
    if (!loaded.ok && error)
        *error = loaded.error;
    return loaded.ok ? &loaded.api : nullptr;
}
