#include "conversion/conversion_run.h"
#include "platform/posix_platform.h"

int main() {
  asc2grp::PosixPlatform platform;
  asc2grp::ConversionRun(platform);
}
