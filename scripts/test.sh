#!/usr/bin/env bash
# Sets up, builds and runs every test of Quorvane, without a display.
set -euo pipefail
cd "$(dirname "$0")/.."

# --- print queue for the printing test
# The window's printing test prints through a real queue of its own,
# QuorvaneTestPDF (a cups-pdf printer), made here when it is missing and kept
# for the next run; the test is given that queue by name. The system's default
# printer and every other queue are left as they are. Without systemd (CI) the
# print service is started here; poppler-utils reads the printed PDF back.
test_printer=QuorvaneTestPDF
print_packages=(cups cups-client cups-bsd printer-driver-cups-pdf ghostscript poppler-utils)
print_missing=()
for p in "${print_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || print_missing+=("$p")
done
print_sudo=""
[ "$(id -u)" -eq 0 ] || print_sudo="sudo"
if [ ${#print_missing[@]} -gt 0 ]; then
  echo "Installing: ${print_missing[*]}"
  $print_sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $print_sudo apt-get install -y -qq --no-install-recommends "${print_missing[@]}"
fi
cups_running() { [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; }
if ! cups_running; then
  $print_sudo mkdir -p /run/cups
  $print_sudo cupsd
  for _ in $(seq 1 50); do cups_running && break; sleep 0.2; done
fi
if ! lpstat -v "$test_printer" >/dev/null 2>&1; then
  ppd=""
  for candidate in /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/*.ppd; do
    if [ -f "$candidate" ]; then ppd=$candidate; break; fi
  done
  $print_sudo lpadmin -p "$test_printer" -v cups-pdf:/ -P "$ppd" -E
fi
export QUORVANE_TEST_PRINTER=$test_printer
# --- end of print queue

# --- window manager for the tests labelled wm
# Those tests run the windows under openbox on an Xvfb display of their own;
# scripts/window-manager.sh starts both on a free display number around the
# test run and ends them afterwards. xprop (x11-utils) tells when openbox is
# up; the tests read the X server through libxcb.
wm_packages=(xvfb openbox x11-utils libxcb1-dev)
# --- end of window manager

bash scripts/setup.sh "${print_packages[@]}" "${wm_packages[@]}"
export QT_QPA_PLATFORM=offscreen
cd build
bash ../scripts/window-manager.sh ctest --output-on-failure -j2

# --- web page: built with emscripten, its tests in headless Chromium
cd ..
bash scripts/web-test.sh
# --- end of web page
