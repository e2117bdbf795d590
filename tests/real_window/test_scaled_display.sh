#!/usr/bin/env bash
# Under a scale factor (QT_SCALE_FACTOR 1.5 and 2) each pixel of the two pictures is shown as a
# crisp block of screen pixels, without smoothing, and the pictures and the export are those of
# the windows' logical size: the same bytes as the program draws without scaling at that size.
source "$(dirname "$0")/lib.sh"
exe=$1
command -v import >/dev/null && command -v convert >/dev/null || fail "ImageMagick (import, convert) is not installed"
work=$(mktemp -d)
cp "$exe" "$work/quelm"
start_desktop
trap 'stop_desktop; rm -rf "$work"' EXIT
display_title="The Geometry is Out There"
printf '[screen layout]\nmain_top=0\nmain_left=0\ndisplay_width=460\ndisplay_height=320\n' >"$work/quelm.ini"
cp "$work/quelm.ini" "$work/start.ini"
passed=0

exists() { [ -e "$1" ]; }

# Width and height of a PNG, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }

# Types the name $2 into the dialog titled $1 and waits until the file $3 exists.
save_in_dialog() {
    type_file_name "$1" "$2" || fail "the dialog '$1' did not close"
    wait_until 600 exists "$3" || fail "'$3' was not written"
}
save_picture() {
    open_picture_menu "$1" 30 30
    xdotool key Down Return
    save_in_dialog "Save Picture" "$2" "$2"
}
export_data() {
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    xdotool mousemove --window "$1" 30 30 click 1
    xdotool key s
    save_in_dialog "Save As" "$2" "$2.pla"
    wait_until 600 exists "$2.epi" || fail "'$2.epi' was not written"
}

framed() { local w c; read -r _ _ w _ <<<"$(outer_rect "$1")"; read -r _ _ c _ <<<"$(client_rect "$1")"; [ "$w" -gt "$c" ]; }

start() {
    cp "$work/start.ini" "$work/quelm.ini"
    LC_ALL=C "$@" "$work/quelm" >"$work/log" 2>&1 &
    APP_PID=$!
    main=$(wait_window "Quelm")
    display=$(wait_window "$display_title")
    eyes=$(wait_window "Eye Spy")
    # The windows framed and placed by the program (the display right of the control window),
    # before the test moves them.
    local id
    for id in "$main" "$display" "$eyes"; do wait_until 600 framed "$id" || fail "window $id was not framed"; done
    right_of_main() {
        local mx mw dx
        read -r mx _ mw _ <<<"$(outer_rect "$main")"
        read -r dx _ _ _ <<<"$(outer_rect "$display")"
        [ "$dx" -gt $((mx + mw)) ]
    }
    wait_until 600 right_of_main || fail "the display was not placed: $(outer_rect "$display")"
    # Screen pixels: both pictures fully on the screen, apart from each other.
    # The eye view a little larger than its minimum, so that the unscaled program can take the
    # same logical size.
    # (Where the frame goes around a moved client is the window manager's choice.)
    moved() {
        local dx ex ey ew eh
        read -r dx _ _ _ <<<"$(client_rect "$display")"
        read -r ex ey ew eh <<<"$(client_rect "$eyes")"
        [ "$dx" -ge 620 ] && [ "$ex" -ge 620 ] && [ "$ey" -ge 700 ] && [ "$ew $eh" = "630 330" ]
    }
    # The program may still be placing its windows when the moves come, and put them back once; the
    # user then moves them again.
    local attempt
    for attempt in 1 2 3; do
        xdotool windowmove "$display" 620 0
        xdotool windowmove "$eyes" 620 700
        xdotool windowsize "$eyes" 630 330
        wait_until 600 moved && stays 10 moved && break
    done
    moved || fail "the picture windows did not move: display $(outer_rect "$display"), eye view $(outer_rect "$eyes") (client $(client_rect "$eyes"))"
}
stop() { close_program "$main" "$work/log"; }

# Every screen pixel of the client area shows the colour of a picture pixel that it covers, and
# one that covers a single picture pixel shows exactly that one. Both images as binary PPM.
check_blocks() {
    local picture=$1 shot=$2 scale=$3
    awk -v s="$scale" '
        function take(v) {
            if (nh < 4) {
                c = sprintf("%c", v)
                if (c ~ /[ \t\r\n]/) { if (tok != "") { h[++nh] = tok + 0; tok = "" } if (nh == 4) { per = (h[4] > 255) ? 2 : 1; k = 0; part = 0 } }
                else tok = tok c
                return
            }
            part = part * 256 + v
            if (++byte < per) return
            byte = 0
            val[f, k++] = int(part * 255 / h[4] + 0.5)
            part = 0
        }
        FNR == 1 { if (f) { w[f] = h[2]; hh[f] = h[3] } f++; nh = 0; tok = ""; byte = 0 }
        { for (i = 1; i <= NF; i++) take($i) }
        function rgb(g, x, y,   b) { b = 3 * (y * w[g] + x); return val[g, b] "," val[g, b + 1] "," val[g, b + 2] }
        function lo(X) { return int(X / s) }
        function hi(X) { return int((X + 1) / s - 1e-9) }
        END {
            w[f] = h[2]; hh[f] = h[3]
            bad = 0; seen = 0
            for (Y = 0; Y < hh[2]; Y++) {
                y0 = lo(Y); y1 = hi(Y); if (y1 >= hh[1]) continue
                for (X = 0; X < w[2]; X++) {
                    x0 = lo(X); x1 = hi(X); if (x1 >= w[1]) continue
                    seen++
                    c = rgb(2, X, Y)
                    if (c == rgb(1, x0, y0) || c == rgb(1, x1, y0) || c == rgb(1, x0, y1) || c == rgb(1, x1, y1)) continue
                    if (bad++ < 3) printf "screen pixel %d,%d is %s; the picture pixel %d,%d is %s\n", X, Y, c, x0, y0, rgb(1, x0, y0) > "/dev/stderr"
                }
            }
            print bad, seen
        }' <(od -An -v -tu1 "$picture") <(od -An -v -tu1 "$shot")
}

for scale in 2 1.5; do
    start env QT_SCALE_FACTOR=$scale
    export_data "$display" "$work/scaled-$scale"
    import -window root "$work/shot-$scale.png"
    for which in display eyes; do
        id=${!which}
        png=$work/$which-$scale.png
        save_picture "$id" "$png"
        read -r pw ph <<<"$(png_size "$png")"
        read -r cx cy cw ch <<<"$(client_rect "$id")"
        echo "scale $scale, $which: client $cw x $ch screen pixels at $cx,$cy; picture $pw x $ph"
        # The picture has the logical size: the client area divided by the scale.
        awk -v p="$pw" -v q="$ph" -v w="$cw" -v h="$ch" -v s="$scale" \
            'BEGIN { exit !(p * s > w - s && p * s < w + s && q * s > h - s && q * s < h + s) }' ||
            fail "$which picture $pw x $ph is not the client area $cw x $ch divided by $scale"
        import -window root -crop "${cw}x${ch}+${cx}+${cy}" "$work/shot-$which-$scale.ppm"
        convert "$png" ppm:- >"$work/$which-$scale.ppm"
        read -r bad seen <<<"$(check_blocks "$work/$which-$scale.ppm" "$work/shot-$which-$scale.ppm" "$scale")"
        [ "$seen" -gt 10000 ] || fail "only $seen screen pixels of the $which compared"
        [ "$bad" -eq 0 ] || fail "scale $scale: $bad of $seen screen pixels of the $which are not a crisp block of the picture"
        eval "size_${which}_${scale/./_}='$pw $ph'"
    done
    stop
    passed=$((passed + 1))
done

# Without scaling, at the same sizes, the program draws and exports the same bytes.
start
for scale in 2 1.5; do
    for which in display eyes; do
        id=${!which}
        eval "read -r pw ph <<<\"\$size_${which}_${scale/./_}\""
        xdotool windowsize "$id" "$pw" "$ph"
        sized() { local w h; read -r _ _ w h <<<"$(client_rect "$id")"; [ "$w $h" = "$pw $ph" ]; }
        wait_until 600 sized || true
        read -r _ _ cw ch <<<"$(client_rect "$id")"
        [ "$cw $ch" = "$pw $ph" ] || fail "the unscaled $which took $cw x $ch, not $pw x $ph"
        save_picture "$id" "$work/$which-plain-$scale.png"
        cmp -s "$work/$which-$scale.png" "$work/$which-plain-$scale.png" ||
            fail "the $which picture at scale $scale differs from the unscaled one of $pw x $ph"
    done
    export_data "$display" "$work/plain-$scale"
    for ext in pla epi; do
        cmp -s "$work/scaled-$scale.$ext" "$work/plain-$scale.$ext" ||
            fail "the .$ext export at scale $scale differs from the unscaled one"
    done
    passed=$((passed + 1))
done
stop

echo "$passed passed, 0 failed"
