#pragma once

#include <QString>

#include <mosquitto.h>

// libmosquitto, loaded when the first MQTT client starts: a TRB without a
// hub never maps it, nor the TLS libraries it brings, in a process that may
// run for months.
struct MosquittoApi
{
    decltype(&::mosquitto_lib_init) libInit = nullptr;
    decltype(&::mosquitto_strerror) errorText = nullptr;
    decltype(&::mosquitto_connack_string) connackText = nullptr;
    decltype(&::mosquitto_new) create = nullptr;
    decltype(&::mosquitto_destroy) destroy = nullptr;
    decltype(&::mosquitto_threaded_set) threadedSet = nullptr;
    decltype(&::mosquitto_int_option) intOption = nullptr;
    decltype(&::mosquitto_username_pw_set) usernamePwSet = nullptr;
    decltype(&::mosquitto_will_set) willSet = nullptr;
    decltype(&::mosquitto_tls_set) tlsSet = nullptr;
    decltype(&::mosquitto_connect_callback_set) connectCallbackSet = nullptr;
    decltype(&::mosquitto_disconnect_callback_set) disconnectCallbackSet = nullptr;
    decltype(&::mosquitto_publish_callback_set) publishCallbackSet = nullptr;
    decltype(&::mosquitto_subscribe_callback_set) subscribeCallbackSet = nullptr;
    decltype(&::mosquitto_message_callback_set) messageCallbackSet = nullptr;
    decltype(&::mosquitto_connect_async) connectAsync = nullptr;
    decltype(&::mosquitto_loop) loop = nullptr;
    decltype(&::mosquitto_publish) publish = nullptr;
    decltype(&::mosquitto_subscribe) subscribe = nullptr;
    decltype(&::mosquitto_disconnect) disconnect = nullptr;

    // Loaded and initialised once per process; null with the reason when
    // the library is not installed or lacks a function.
    static const MosquittoApi *load(QString *error);
};
