// Times a program from its start to its first drawn frame, from outside the program: it needs
// no hook in the program and measures any X11 client the same way.
//
//   first_frame_probe [--timeout SEC] [--keep] [--save FILE.ppm] -- PROGRAM [ARGS...]
//
// The probe watches the root window for new top-level windows and puts a DAMAGE monitor on
// each as soon as it is created, so no drawing can be missed. A frame counts as drawn when a
// window of the started process (by _NET_WM_PID) is mapped, has been drawn into, and then
// holds more than one colour: a bare background fill does not count. The time from just
// before exec to that moment is printed in milliseconds on stdout. The program is then killed
// (SIGKILL, so its shut-down is not timed) and the CPU time it used (user + system, ms) follows
// on the same line. With --keep it is left running and its pid is printed on a second line;
// its own output then goes to the probe's stderr.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Window ids may be reused after a window goes away; a failed request on one must not end the
// probe.
double CpuMs(const rusage& u) {
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

long WindowPid(Display* dpy, Window w) {
  static const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      data && type == XA_CARDINAL && format == 32 && count == 1)
    pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return pid;
}

// Whether the window shows more than one colour; optionally writes what it shows as a PPM.
bool HoldsAPicture(Display* dpy, Window w, const char* savePath) {
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(dpy, w, &attrs) || attrs.map_state != IsViewable) return false;
  XImage* image = XGetImage(dpy, w, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
  if (!image) return false;
  const unsigned long first = XGetPixel(image, 0, 0);
  bool varied = false;
  for (int y = 0; y < image->height && !varied; ++y)
    for (int x = 0; x < image->width; ++x)
      if (XGetPixel(image, x, y) != first) {
        varied = true;
        break;
      }
  if (varied && savePath) {
    if (FILE* out = std::fopen(savePath, "wb")) {
      std::fprintf(out, "P6\n%d %d\n255\n", image->width, image->height);
      for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
          const unsigned long p = XGetPixel(image, x, y);
          const unsigned char rgb[3] = {static_cast<unsigned char>((p & image->red_mask) >> 16),
                                        static_cast<unsigned char>((p & image->green_mask) >> 8),
                                        static_cast<unsigned char>(p & image->blue_mask)};
          std::fwrite(rgb, 1, 3, out);
        }
      std::fclose(out);
    }
  }
  XDestroyImage(image);
  return varied;
}

int Usage(const char* self) {
  std::fprintf(stderr,
               "usage: %s [--timeout SEC] [--keep] [--save FILE.ppm] -- PROGRAM [ARGS...]\n", self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double timeoutMs = 30000;
  bool keep = false;
  const char* savePath = nullptr;
  int i = 1;
  for (; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--")) {
      ++i;
      break;
    }
    if (!std::strcmp(argv[i], "--timeout") && i + 1 < argc) {
      timeoutMs = std::atof(argv[++i]) * 1000;
    } else if (!std::strcmp(argv[i], "--keep")) {
      keep = true;
    } else if (!std::strcmp(argv[i], "--save") && i + 1 < argc) {
      savePath = argv[++i];
    } else {
      return Usage(argv[0]);
    }
  }
  if (i >= argc) return Usage(argv[0]);

  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "first_frame_probe: cannot open display\n");
    return 3;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
    std::fprintf(stderr, "first_frame_probe: the X server has no DAMAGE extension\n");
    return 3;
  }
  XSetErrorHandler(IgnoreXErrors);
  const Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);  // watching before the program exists

  const double start = NowMs();
  const pid_t child = fork();
  if (child < 0) return 3;
  if (child == 0) {
    close(ConnectionNumber(dpy));
    // A program left running must not hold the probe's output open: whoever reads it (a
    // shell's $(...)) would wait for the program's end.
    if (keep) dup2(STDERR_FILENO, STDOUT_FILENO);
    execvp(argv[i], argv + i);
    std::perror("first_frame_probe: exec");
    _exit(127);
  }

  std::map<Window, Damage> damages;
  std::set<Window> mapped;
  const int fd = ConnectionNumber(dpy);
  int result = 1;
  for (;;) {
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == CreateNotify) {
        const Window w = ev.xcreatewindow.window;
        damages[w] = XDamageCreate(dpy, w, XDamageReportNonEmpty);
      } else if (ev.type == MapNotify) {
        mapped.insert(ev.xmap.window);
      } else if (ev.type == UnmapNotify) {
        mapped.erase(ev.xunmap.window);
      } else if (ev.type == DestroyNotify) {
        damages.erase(ev.xdestroywindow.window);
        mapped.erase(ev.xdestroywindow.window);
      } else if (ev.type == damageEvent + XDamageNotify) {
        const double drawnAt = NowMs();  // before the check, which reads the whole window
        const auto* de = reinterpret_cast<XDamageNotifyEvent*>(&ev);
        // Take the damage away so that the next drawing reports again.
        XDamageSubtract(dpy, de->damage, None, None);
        const Window w = de->drawable;
        if (mapped.count(w) && WindowPid(dpy, w) == child && HoldsAPicture(dpy, w, savePath)) {
          if (keep) {
            std::printf("%.1f\n%d\n", drawnAt - start, static_cast<int>(child));
          } else {
            kill(child, SIGKILL);
            rusage usage{};
            wait4(child, nullptr, 0, &usage);
            std::printf("%.1f %.1f\n", drawnAt - start, CpuMs(usage));
          }
          std::fflush(stdout);
          XCloseDisplay(dpy);
          return 0;
        }
      }
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "first_frame_probe: the program ended before drawing a frame\n");
      break;
    }
    const double left = timeoutMs - (NowMs() - start);
    if (left <= 0) {
      std::fprintf(stderr, "first_frame_probe: no frame within the time limit\n");
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      break;
    }
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, left < 20 ? static_cast<int>(left) + 1 : 20);
  }
  XCloseDisplay(dpy);
  return result;
}
