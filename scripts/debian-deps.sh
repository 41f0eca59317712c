# Sourced by scripts/native-deps and scripts/web-deps: libraries built once from Debian's source
# packages into one folder. The caller sets
#   deps               the folder: sources in $deps/src, builds in $deps/b, the result in $deps/prefix
#   jobs               build parallelism
#   deps_configure     the command that runs cmake's configure (empty for the machine's own
#                      compiler, emcmake for the browser)
#   deps_cmake_args    arguments every library's configure gets
#   deps_ar            the archiver of the libraries built (empty for the machine's own ar)
# and a say() for its messages. A stamp per library skips it next time.
prefix=$deps/prefix

deps_stamped() { [ -f "$deps/stamps/$1" ]; }
deps_mark() { mkdir -p "$deps/stamps"; touch "$deps/stamps/$1"; }

# The unpacked source folder of a package (its name, a dash and a version).
deps_src() { find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" 2>/dev/null | sort | head -1; }

# Fetches those of the named source packages not yet unpacked, through an apt source list of our
# own beside the build: the system's apt set-up is left as it is.
deps_fetch() {
  local missing=() p
  for p in "$@"; do [ -n "$(deps_src "$p")" ] || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "fetching Debian source packages: ${missing[*]}"
  mkdir -p "$deps/apt/parts" "$deps/apt/lists/partial" "$deps/apt/cache/archives/partial" "$deps/src"
  # The machine's Debian sources, as source (deb-src) entries: Debian 12's deb822 file, else the
  # Debian lines of one-line lists (other vendors' archives may have no sources to list).
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$deps/apt/parts/src.sources"
  else
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | sed -n '/debian/s/^deb /deb-src /p' > "$deps/apt/parts/src.list" || true
  fi
  local A=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$deps/apt/parts"
           -o Dir::State::Lists="$deps/apt/lists" -o Dir::Cache="$deps/apt/cache")
  apt-get "${A[@]}" -qq update
  (cd "$deps/src" && apt-get "${A[@]}" -qq source "${missing[@]}" >/dev/null)
}

# Configures, builds and installs a CMake project once: name, source folder, its own arguments.
# With --target T (repeatable) before the arguments only those targets are built, and nothing is
# installed (the caller copies what it needs).
deps_cmake() {
  local name=$1 dir=$2; shift 2
  local targets=()
  while [ "${1:-}" = --target ]; do targets+=(--target "$2"); shift 2; done
  deps_stamped "$name" && return 0
  say "building $name"
  local start=$SECONDS log="$deps/b-$name.log"
  rm -rf "$deps/b/$name"
  ${deps_configure:-} cmake -S "$dir" -B "$deps/b/$name" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "${deps_cmake_args[@]}" "$@" >"$log" 2>&1 ||
    { tail -30 "$log"; exit 1; }
  cmake --build "$deps/b/$name" -j "$jobs" "${targets[@]}" >>"$log" 2>&1 || { tail -30 "$log"; exit 1; }
  [ ${#targets[@]} -gt 0 ] || cmake --install "$deps/b/$name" >>"$log" 2>&1
  say "  $name done in $((SECONDS - start)) s"
  deps_mark "$name"
}

# Box2D for the 2D physics, without its profiling timer: the engine has one that reads no clock
# (engine/physics/PhysicsWorld.cpp), and the archive keeps none of its own, so the program's link
# can take no other.
deps_box2d() {
  deps_stamped box2d-timerless && return 0
  deps_cmake box2d "$(deps_src box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  local member
  member=$(${deps_ar:-ar} t "$prefix/lib/libbox2d.a" | grep '^b2_timer\.' || true)
  [ -z "$member" ] || ${deps_ar:-ar} d "$prefix/lib/libbox2d.a" "$member"
  deps_mark box2d-timerless
}

# Bullet for the 3D physics: only the three libraries the engine uses (LinearMath,
# BulletCollision, BulletDynamics), single precision, no demos, extras or tests; the libraries in
# $prefix/lib and their headers in $prefix/include/bullet.
deps_bullet() {
  deps_stamped bullet && return 0
  local bsrc
  bsrc=$(deps_src bullet)
  deps_cmake bullet-build "$bsrc" --target LinearMath --target BulletCollision --target BulletDynamics \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=OFF
  mkdir -p "$prefix/lib" "$prefix/include/bullet"
  local lib
  for lib in LinearMath BulletCollision BulletDynamics; do
    cp "$(find "$deps/b/bullet-build" -name "lib$lib.a" | head -1)" "$prefix/lib/"
  done
  (cd "$bsrc/src" && cp btBulletCollisionCommon.h btBulletDynamicsCommon.h "$prefix/include/bullet/" &&
    find LinearMath BulletCollision BulletDynamics -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  deps_mark bullet
}

# SQLite's amalgamation (one sqlite3.c beside its sqlite3.h) generated once from the source
# package into $deps/b/sqlite: its configure and a Tcl script write it.
deps_sqlite_source() {
  deps_stamped sqlite-source && return 0
  say "generating sqlite3.c"
  rm -rf "$deps/b/sqlite"; mkdir -p "$deps/b/sqlite"
  (cd "$deps/b/sqlite" && "$(deps_src sqlite3)/configure" >/dev/null 2>&1 && make sqlite3.c >/dev/null 2>&1) ||
    { say "sqlite3.c could not be generated (is tclsh installed?)"; exit 1; }
  deps_mark sqlite-source
}
