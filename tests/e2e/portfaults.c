/* Preloaded into a program under test: makes a serial device fail the way
 * users meet it.
 *   TORLUND_LINES_FAIL=N       the changes of RTS and DTR after the first N
 *                              fail with EIO, as on a USB adapter pulled out
 *                              (N = 0: from the start).
 *   TORLUND_LINES_PRETEND=1    changes of RTS and DTR succeed also where the
 *                              device has no modem lines (a pseudo-terminal).
 *   TORLUND_REFUSE_OPEN=PATH   opening PATH fails with EACCES, as for a user
 *                              outside the device's group (also for root). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>

static int isLineChange(unsigned long request)
{
    return request == TIOCMBIS || request == TIOCMBIC || request == TIOCMSET;
}

/* Counts the line changes made so far; true from the first one that must fail. */
static int lineChangeFails(void)
{
    static long made;
    const char *after = getenv("TORLUND_LINES_FAIL");
    return after && made++ >= atol(after);
}

int ioctl(int fd, unsigned long request, ...)
{
    static int (*real)(int, unsigned long, void *);
    if (!real)
        real = (int (*)(int, unsigned long, void *))dlsym(RTLD_NEXT, "ioctl");
    va_list arguments;
    va_start(arguments, request);
    void *argument = va_arg(arguments, void *);
    va_end(arguments);

    if (isLineChange(request) && lineChangeFails()) {
        errno = EIO;
        return -1;
    }
    if (getenv("TORLUND_LINES_PRETEND") && (isLineChange(request) || request == TIOCMGET)) {
        if (request == TIOCMGET && argument)
            *(int *)argument = TIOCM_RTS | TIOCM_DTR;
        return 0;
    }
    return real(fd, request, argument);
}

static int refused(const char *path)
{
    const char *refuse = getenv("TORLUND_REFUSE_OPEN");
    return refuse && path && strcmp(path, refuse) == 0;
}

typedef int (*OpenFunction)(const char *, int, ...);
typedef int (*OpenAtFunction)(int, const char *, int, ...);

/* The mode argument is there only when the call may create a file. */
#define MODE_OF(flags, mode)                                                                                           \
    do {                                                                                                               \
        va_list arguments;                                                                                             \
        va_start(arguments, flags);                                                                                    \
        mode = (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(arguments, int) : 0;                                   \
        va_end(arguments);                                                                                             \
    } while (0)

static int refuse(void)
{
    errno = EACCES;
    return -1;
}

int open(const char *path, int flags, ...)
{
    static OpenFunction real;
    if (!real)
        real = (OpenFunction)dlsym(RTLD_NEXT, "open");
    mode_t mode;
    MODE_OF(flags, mode);
    return refused(path) ? refuse() : real(path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    static OpenFunction real;
    if (!real)
        real = (OpenFunction)dlsym(RTLD_NEXT, "open64");
    mode_t mode;
    MODE_OF(flags, mode);
    return refused(path) ? refuse() : real(path, flags, mode);
}

int openat(int folder, const char *path, int flags, ...)
{
    static OpenAtFunction real;
    if (!real)
        real = (OpenAtFunction)dlsym(RTLD_NEXT, "openat");
    mode_t mode;
    MODE_OF(flags, mode);
    return refused(path) ? refuse() : real(folder, path, flags, mode);
}

int openat64(int folder, const char *path, int flags, ...)
{
    static OpenAtFunction real;
    if (!real)
        real = (OpenAtFunction)dlsym(RTLD_NEXT, "openat64");
    mode_t mode;
    MODE_OF(flags, mode);
    return refused(path) ? refuse() : real(folder, path, flags, mode);
}
