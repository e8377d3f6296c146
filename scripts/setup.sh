#!/usr/bin/env bash
# Installs what the build and the tests need: Debian packages, then the page's npm packages.
# Safe to run again: it installs only what is missing and says nothing when all is there.
set -euo pipefail
cd "$(dirname "$0")/.."

PACOTES=(
  build-essential cmake pkg-config ninja-build
  libssl-dev libzip-dev zipcmp zlib1g-dev libbrotli-dev nlohmann-json3-dev libicu-dev
  libjpeg62-turbo-dev libpng-dev libgif-dev libtiff-dev libwebp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libglib2.0-dev libgtk-3-dev libwebkit2gtk-4.1-dev
  nodejs npm chromium xvfb xauth openbox webkit2gtk-driver procps fonts-ipafont-gothic
  tzdata locales zip unzip python3
  fuse3 python3-fusepy strace
  e2fsprogs ntfs-3g exfat-fuse exfatprogs dosfstools fusefat
  desktop-file-utils appstream dpkg-dev file
  clang libclang-rt-14-dev llvm clang-format
)

faltam=()
for p in "${PACOTES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltam+=("$p")
done
# node and npm may come from outside Debian's packages: accept working commands.
if command -v node >/dev/null && command -v npm >/dev/null; then
  tmp=()
  for p in "${faltam[@]}"; do [[ $p == nodejs || $p == npm ]] || tmp+=("$p"); done
  faltam=("${tmp[@]+"${tmp[@]}"}")
fi

if ((${#faltam[@]})); then
  echo "instalando: ${faltam[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${faltam[@]}" >/dev/null
fi

# The page's build and test tools run on Node.js 18 (Debian 12's own nodejs) and newer.
NODE_MINIMO=18
if [[ -f ui/package.json ]]; then
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "setup: the page needs node and npm (Debian packages nodejs and npm), but $(command -v node >/dev/null && echo npm || echo node) is not on PATH" >&2
    exit 1
  fi
  versao_node=$(node -p process.versions.node)
  if ((${versao_node%%.*} < NODE_MINIMO)); then
    echo "setup: node $versao_node ($(command -v node)) is too old: the page's build and test tools need Node.js $NODE_MINIMO or newer" >&2
    exit 1
  fi
fi

if [[ -f ui/package-lock.json ]]; then
  if [[ ! -d ui/node_modules ]] || [[ ui/package-lock.json -nt ui/node_modules/.package-lock.json ]]; then
    (cd ui && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
