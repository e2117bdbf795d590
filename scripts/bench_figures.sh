# What the benchmark's scripts share to read figures and print their ratios. Sourced, not run.

load() { uptime | sed 's/.*load average/load average/'; }
# The median of NAME in a file of "NAME median X ms" lines.
median() { sed -n "s/^$1 *median *\([0-9.]*\) ms$/\1/p" "$2" | head -n 1; }
# ratio A B NAME-A NAME-B TARGET: the line of a ratio, "not measured" without both figures.
ratio() {
    awk -v a="$1" -v b="$2" -v what="$3 / $4" -v target="$5" 'BEGIN {
        if (a == "" || b == "" || b + 0 == 0) printf "ratio %s: not measured (target %s)\n", what, target
        else printf "ratio %s: %.2f (target %s)\n", what, a / b, target }'
}
