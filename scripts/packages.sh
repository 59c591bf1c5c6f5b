# Sourced by scripts/quick-start and scripts/test: the Debian packages that building and
# testing need, and an install of those that this machine lacks.

# Building asc2grp and grpview: CMake, make for CMake's default generator, a C++ compiler.
build_packages=(cmake make g++)
# Everything scripts/test runs needs as well: clang for the sanitizer build and the fuzzer,
# GoogleTest, Python for the end-to-end and terminal runners, setpriv and mount for the
# cases run as user nobody or on a small file system, strace, valgrind and time for the
# benchmark, mandoc for the man page lint, tmux for the terminal, and lintian, Debian's
# package checker; for the Windows build the mingw-w64 cross compiler, GoogleTest's source
# to build it with, and wine to run the .exe files. The clang runtime comes after, once
# clang is there: see clang_runtime.
test_packages=(clang libgtest-dev python3 util-linux mount strace valgrind time mandoc tmux
  lintian g++-mingw-w64-x86-64-posix googletest wine64)

# The page: emscripten builds it; its suites run under node and drive Debian's chromium and
# firefox-esr headless through the npm driver in web/package-lock.json. A node and npm of
# another origin serve as well, so those two are named only where their commands are missing
# (see node_packages).
web_packages=(emscripten chromium firefox-esr)

# The DOS build: clang (above) with Debian's 32-bit C++ and C headers (gcc-multilib brings
# the kernel's asm/ headers for them), GNU ld and objcopy from binutils, which g++ brings;
# DOSBox runs its tests, mtools makes the small FAT disk of its full-disk case, and zip
# packs its .zip.
dos_packages=(lib32stdc++-12-dev libc6-dev-i386 gcc-multilib dosbox mtools zip)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# Prints those of the named packages that are not installed, one a line.
missing_packages() {
  local package
  for package; do installed "$package" || echo "$package"; done
}

# The package with the sanitizer and libFuzzer runtime of the clang that clang++ runs: the
# two are built together and work only as a pair, so follow clang++'s own version.
clang_runtime() { echo "libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev"; }

# Installs with apt-get those of the named packages that this machine lacks, through sudo
# when not root, and says which. Stops the script when it cannot.
install_missing() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  ((${#missing[@]})) || return 0
  local as_root=()
  if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
      echo "$0: this machine lacks ${missing[*]}: run this as root, or install them" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "$0: installing ${missing[*]} with ${as_root[*]:+sudo }apt-get"
  apt_get "${as_root[@]}" update
  apt_get "${as_root[@]}" install -y --no-install-recommends "${missing[@]}"
}

# apt-get with its arguments (after sudo, where given), waiting up to ten minutes in all
# for the package lock that another apt-get or dpkg holds: a fresh machine often runs its
# own upgrades at first boot. apt-get itself waits for dpkg's lock, for the time left, and
# says so; the lock of the package lists, which update takes, it does not wait for: that
# wait is here. Its messages are in English, so that a lock is told from another failure.
apt_get() {
  local as_root=() errors status said=0 deadline=$((SECONDS + 600))
  if [ "$1" = sudo ]; then
    as_root=(sudo)
    shift
  fi
  while :; do
    status=0
    # Standard output goes on as it comes; standard error is kept to read.
    { errors=$("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive LC_ALL=C \
      apt-get -o DPkg::Lock::Timeout=$((deadline > SECONDS ? deadline - SECONDS : 0)) \
      "$@" 2>&1 1>&3 3>&-); } 3>&1 || status=$?
    if ((status == 0 || SECONDS >= deadline)) || [[ $errors != *"Could not get lock"* ]]; then
      [ -z "$errors" ] || echo "$errors" >&2
      return "$status"
    fi
    if ((!said)); then
      echo "$0: another apt-get or dpkg holds the package lock: waiting for it," \
        "up to 10 minutes" >&2
      said=1
    fi
    sleep 5
  done
}

# Debian's nodejs and npm, where this machine has no node or npm command of any origin.
node_packages() {
  command -v node >/dev/null || echo nodejs
  command -v npm >/dev/null || echo npm
}
