#include "app/KeyboardLocks.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <dlfcn.h>

namespace {

// The three Xkb calls, bound from libX11 at run time so that a program run
// without X needs no X library.
struct XkbCalls {
    using InternAtom = unsigned long (*)(Display*, const char*, int);
    using GetNamedIndicator = int (*)(Display*, unsigned long, int*, int*, void*, int*);
    InternAtom internAtom = nullptr;
    GetNamedIndicator getNamedIndicator = nullptr;
    XkbCalls() {
        void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (!x11) return;
        internAtom = reinterpret_cast<InternAtom>(::dlsym(x11, "XInternAtom"));
        getNamedIndicator = reinterpret_cast<GetNamedIndicator>(::dlsym(x11, "XkbGetNamedIndicator"));
    }
};

bool ReadFromX(KeyboardLocks& locks) {
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = app ? app->display() : nullptr;
    if (!display) return false;
    static const XkbCalls calls;
    if (!calls.internAtom || !calls.getNamedIndicator) return false;
    auto on = [&](const char* name) {
        constexpr int kOnlyIfExists = 1;
        const unsigned long atom = calls.internAtom(display, name, kOnlyIfExists);
        int state = 0;
        return atom != 0 && calls.getNamedIndicator(display, atom, nullptr, &state, nullptr, nullptr) && state != 0;
    };
    locks.caps = on("Caps Lock");
    locks.num = on("Num Lock");
    locks.scroll = on("Scroll Lock");
    return true;
}

// Any keyboard whose LED of that name is lit.
bool LedOn(const QString& suffix) {
    const QDir leds(QStringLiteral("/sys/class/leds"));
    for (const QString& name : leds.entryList({QStringLiteral("*::") + suffix}, QDir::Dirs | QDir::System)) {
        QFile brightness(leds.filePath(name + QStringLiteral("/brightness")));
        if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed() != "0") return true;
    }
    return false;
}

}  // namespace

KeyboardLocks ReadKeyboardLocks() {
    KeyboardLocks locks;
    if (ReadFromX(locks)) return locks;
    locks.caps = LedOn(QStringLiteral("capslock"));
    locks.num = LedOn(QStringLiteral("numlock"));
    locks.scroll = LedOn(QStringLiteral("scrolllock"));
    return locks;
}
