# fish completion for quorvane-cli. The options are read from
# "quorvane-cli --help", so the list is always the program's own; the
# columns of --column and --sums-column from the header of the --input file.

# The header cells of a CSV file, one a line: of its first 20 lines the one
# with the most fields, split by the delimiter given (or, without one, by ";"
# or a tab when every non-blank line holds it, else by ","), quotes and
# spaces taken off.
function __quorvane_cli_columns
    set -l file
    set -l delimiter
    set -l words (commandline -opc)
    for i in (seq 2 (count $words))
        switch $words[$i]
            case '--input=*'
                set file (string replace -- '--input=' '' $words[$i])
            case --input
                set file $words[(math $i + 1)]
            case '--delimiter=*'
                set delimiter (string replace -- '--delimiter=' '' $words[$i])
            case --delimiter
                set delimiter $words[(math $i + 1)]
        end
    end
    test "$delimiter" = tab; and set delimiter \t
    test -n "$file"; and test "$file" != -; and test -r "$file"; or return
    head -n 20 -- $file 2>/dev/null | awk -v d="$delimiter" '
        { sub(/\r$/, ""); if (NR == 1) sub(/^\357\273\277/, ""); line[NR] = $0
          if ($0 !~ /^[ \t]*$/) { filled++; if (index($0, ";")) semi++; if (index($0, "\t")) tabs++ } }
        END {
            if (d == "") d = (filled && semi == filled) ? ";" : (filled && tabs == filled) ? "\t" : ","
            for (i = 1; i <= NR; i++) { n = split(line[i], f, d); if (n > most) { most = n; best = line[i] } }
            n = split(best, f, d)
            for (i = 1; i <= n; i++) { c = f[i]; gsub(/^[ "]+|[ "]+$/, "", c); if (c != "") print c }
        }'
end

# Each long option of --help, with its line of help as the description.
function __quorvane_cli_options
    set -l program (commandline -opc)[1]
    env LC_ALL=C $program --help 2>/dev/null | sed -n 's/^  \(--[a-z][a-z-]*\)=\{0,1\}[^ ]* *\(.*\)$/\1\t\2/p'
end

complete -c quorvane-cli -f
complete -c quorvane-cli -a '(__quorvane_cli_options)' -n 'string match -q -- "-*" (commandline -ct)'
complete -c quorvane-cli -l format -x -a 'text csv json'
for prefix in '' sums-
    complete -c quorvane-cli -l {$prefix}decimal -x -a '. ,'
    complete -c quorvane-cli -l {$prefix}delimiter -x -a ', ; tab'
    complete -c quorvane-cli -l {$prefix}encoding -x -a 'utf-8 latin1 cp1252 utf-16'
    complete -c quorvane-cli -l {$prefix}sheet -x
end
complete -c quorvane-cli -l input-kind -x -a 'lines csv xlsx ods camt mt940 ofx'
complete -c quorvane-cli -l input -r -F
complete -c quorvane-cli -l sums-input -r -F
complete -c quorvane-cli -l column -x -a '(__quorvane_cli_columns)'
complete -c quorvane-cli -l sums-column -x -a '(__quorvane_cli_columns)'
for column in label-column group-column date-column sums-label-column sums-group-column sums-date-column sums-reference-column
    complete -c quorvane-cli -l $column -x -a '(__quorvane_cli_columns)'
end
complete -c quorvane-cli -l prefer -x -a 'run fewest oldest'
complete -c quorvane-cli -l discount -x -d 'a cash discount in percent'
complete -c quorvane-cli -l date-format -x -a 'dmy mdy ymd'
complete -c quorvane-cli -s h -d 'show the help and exit'
complete -c quorvane-cli -s V -d 'show the version and exit'
