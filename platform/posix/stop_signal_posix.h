#pragma once

namespace plitvane {

/// Whether a request to stop (SIGINT, SIGTERM or SIGHUP) came while an InterruptWatch lives;
/// safe to ask from anywhere, as the signal handler sets it.
bool stopSignalCame();

/// A descriptor that turns readable once a request to stop came, and stays so; -1 while no
/// InterruptWatch lives.
int stopWakeDescriptor();

}  // namespace plitvane
