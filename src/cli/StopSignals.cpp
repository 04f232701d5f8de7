#include "StopSignals.h"

#include <csignal>

namespace orvane::cli {
namespace {

volatile std::sig_atomic_t raised = 0;  // the signal's number, 0 while none came

extern "C" void AskToStop(int signal) { raised = signal; }

// The signals asked for: SIGHUP (the terminal went away) is POSIX only.
constexpr int kSignals[] = {
    SIGINT,
    SIGTERM,
#ifdef SIGHUP
    SIGHUP,
#endif
};

using Handler = void (*)(int);
Handler earlier[sizeof kSignals / sizeof kSignals[0]];

}  // namespace

StopSignals::StopSignals() {
  raised = 0;
  for (std::size_t k = 0; k < sizeof kSignals / sizeof kSignals[0]; ++k) {
    earlier[k] = std::signal(kSignals[k], AskToStop);
  }
}

StopSignals::~StopSignals() {
  for (std::size_t k = 0; k < sizeof kSignals / sizeof kSignals[0]; ++k) {
    std::signal(kSignals[k], earlier[k] == SIG_ERR ? SIG_DFL : earlier[k]);
  }
}

const char* StopSignals::Raised() {
  switch (raised) {
    case 0:
      return nullptr;
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
#ifdef SIGHUP
    case SIGHUP:
      return "SIGHUP";
#endif
    default:
      return "a signal";
  }
}

}  // namespace orvane::cli
