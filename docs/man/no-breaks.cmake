# Makes a man page built by scdoc keep its words whole: groff's man macros
# turn hyphenation back on at .TH (scdoc's own .nh comes before it), and a
# line may break after any "-", so "--column=Betrag" could become
# "--column=Be-" / "trag" and "--sums-" / "input=FILE", and a copied option
# would be wrong. After .TH: no hyphenation (.nh), no break after "-"
# (.cflags 0 -). Run as cmake -DINPUT=raw -DOUTPUT=page -P no-breaks.cmake.
file(READ "${INPUT}" page)
string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.nh\n.cflags 0 -\n" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
