// quiet_stderr.cpp - the file descriptor of standard error duplicated, /dev/null put in its
// place, and the duplicate put back.
#include "platform/hosts/window/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int MuteStderr() {
  std::fflush(stderr);
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return -1;
  int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved >= 0) dup2(null, STDERR_FILENO);
  close(null);
  return saved;
}

void RestoreStderr(int saved) {
  if (saved < 0) return;
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
}
