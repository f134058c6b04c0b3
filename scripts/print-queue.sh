# shellcheck shell=bash
# Sourced by scripts/test.sh and scripts/sanitize.sh: the print queue for the
# printing tests, named to them in QUORVANE_TEST_PRINTER. It needs
# scripts/as-root.sh sourced before it, and sets the script's EXIT trap to
# undo what it started or made.
#
# What the script started or made, undone when it ends however it ends.
print_queue_cleanups=()
print_queue_cleanup() {
  local i
  for ((i = ${#print_queue_cleanups[@]} - 1; i >= 0; i--)); do eval "${print_queue_cleanups[i]}" || true; done
}
trap print_queue_cleanup EXIT

# The window's printing test prints through a real queue of its own,
# QuorvaneTestPDF (a cups-pdf printer), made here when it is missing and kept
# for the next run; the test is given that queue by name and removes the
# PDFs it printed. The system's default printer and every other queue are
# left as they are. Without a running print service (CI, no systemd) the
# service is started here and stopped again at the end; poppler-utils reads
# the printed PDF back.
test_printer=QuorvaneTestPDF
source scripts/packages.sh
# The packages' installers try to reload a print service that does not run
# yet ("cupsd failed!", "CUPS failed to reload its configuration!"); the
# service is started below. Their messages are in apt's log, shown only when
# the installation fails.
install_missing "${print_packages[@]}"
cups_running() { [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]; }
if ! cups_running; then
  ensure_root "starting the print service for the printing tests needs root"
  as_root mkdir -p /run/cups
  # In the foreground, as a child of this script, so that it can be ended.
  if [ "$(id -u)" -eq 0 ]; then
    cupsd -f >/dev/null 2>&1 &
  else
    sudo cupsd -f >/dev/null 2>&1 &  # sudo is there: as_root has just used it
  fi
  cupsd_pid=$!
  print_queue_cleanups+=("as_root kill $cupsd_pid; wait $cupsd_pid")
  for _ in $(seq 1 50); do cups_running && break; sleep 0.2; done
fi
if ! lpstat -v "$test_printer" >/dev/null 2>&1; then
  ensure_root "adding the print queue $test_printer for the printing tests needs root"
  ppd=""
  for candidate in /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/*.ppd; do
    if [ -f "$candidate" ]; then ppd=$candidate; break; fi
  done
  # CUPS 2.4 warns "Printer drivers are deprecated and will stop working in a
  # future version of CUPS" for every queue made from a PPD file, and cups-pdf
  # comes only as one: that line is left out, any other message is shown.
  if ! lpadmin_messages=$(as_root lpadmin -p "$test_printer" -v cups-pdf:/ -P "$ppd" -E 2>&1); then
    echo "$lpadmin_messages" >&2
    exit 1
  fi
  grep -v 'Printer drivers are deprecated' <<<"$lpadmin_messages" >&2 || true
fi
export QUORVANE_TEST_PRINTER=$test_printer
# cups-pdf writes into its "Out" folder (~/PDF unless configured otherwise),
# making it on the first job: a folder made for the tests' PDFs goes again.
pdf_out=$(sed -n 's/^[[:space:]]*Out[[:space:]]\{1,\}\([^[:space:]]\{1,\}\).*/\1/p' /etc/cups/cups-pdf.conf 2>/dev/null | tail -n 1)
pdf_out=${pdf_out:-'${HOME}/PDF'}
pdf_out=${pdf_out//'${HOME}'/$(getent passwd "$(id -un)" | cut -d: -f6)}
pdf_out=${pdf_out//'${USER}'/$(id -un)}
[ -e "$pdf_out" ] || print_queue_cleanups+=("rmdir '$pdf_out' 2>/dev/null")
