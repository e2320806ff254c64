/* Preloaded into a program under test: records every change of the serial
 * control lines (RTS, DTR) with the monotonic time before and after the
 * change, one line each, into the file named by TORLUND_LINE_LOG. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <time.h>

static long long nowNs(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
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

    const int lineChange = request == TIOCMBIS || request == TIOCMBIC || request == TIOCMSET;
    const long long before = lineChange ? nowNs() : 0;
    const int result = real(fd, request, argument);
    const char *path = getenv("TORLUND_LINE_LOG");
    if (lineChange && path && argument) {
        const long long after = nowNs();
        FILE *log = fopen(path, "a");
        if (log) {
            const char *how = request == TIOCMBIS ? "set" : request == TIOCMBIC ? "clear" : "assign";
            fprintf(log, "%lld %lld %s %d\n", before, after, how, *(const int *)argument);
            fclose(log);
        }
    }
    return result;
}
