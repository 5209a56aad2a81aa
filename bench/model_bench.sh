#!/bin/sh
# Times the growth models SWKVR and HWKVR side by side as KVR runs them (a process in a folder
# with its own paths file) on 1 and on 1025 stands, and for each copies a file the size of its
# 1025-stand output with cp as the floor that the file system sets. Prints the best of several
# runs of each, in milliseconds (the 1025 stands and their copy taking turns), each model's
# ratio of 1025 stands to the copy, and HWKVR's 1025 stands against SWKVR's, the two taking
# turns in one loop; it fails when that ratio exceeds 2.5.
#
# usage: bench/model_bench.sh [folder of SWKVR and HWKVR, default build/bin] [runs]
set -eu

bin=$(cd "${1:-build/bin}" && pwd)
runs=${2:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 1025 softwood stands of every kind, imperial and metric, each line as KVR writes it.
awk -v n=1025 'BEGIN {
    split("WP RP BS RS WS NS BF EH", spec, " ")
    for (i = 0; i < n; i++) {
        met = (i % 2) ? "Y" : "N"; nat = (int(i / 2) % 2) ? "Y" : "N"
        lc = 1 + i % 13; t = i % 4
        freq = (nat == "Y") ? "1" : (met == "Y" ? "2500" : "1000")
        t1 = "0.0"; t2 = "0.0"; i1 = "0.0"; i2 = "0.0"; isd = "0.0"
        if (t == 1) { t1 = "30"; i1 = "30" }
        if (t == 2) { t1 = "15"; isd = (met == "Y") ? "2.4" : "8" }
        if (t == 3) { t1 = "30"; t2 = "55"; i1 = "25"; i2 = "35" }
        printf "%d\t%s\t%s\t%s\t%d\t0.0\t%s\t0.0\t0.0\t120\t0.0\t%s\t%s\t0.0\t0.0\t%s\t%s\t%s\t100\t\r\n",
            i, met, nat, spec[1 + i % 8], lc, freq, t1, t2, i1, i2, isd
    }
}' > "$work/SWKVR.in"

# 1025 hardwood stands as KVR sends them (natural, rotation and treatments by age): every
# species, imperial and metric, site classes 1 to 4, untreated, one commercial thinning, a
# precommercial one, and two commercial ones.
awk -v n=1025 'BEGIN {
    split("RO RM SM YB WB AB LA TA WA", spec, " ")
    for (i = 0; i < n; i++) {
        met = (i % 2) ? "Y" : "N"
        lc = 1 + int(i / 2) % 4; t = int(i / 8) % 4
        t1 = "0.0"; t2 = "0.0"; i1 = "0.0"; i2 = "0.0"; isd = "0.0"
        if (t == 1) { t1 = "50"; i1 = "30" }
        if (t == 2) { t1 = "20"; isd = (met == "Y") ? "2.5" : "8" }
        if (t == 3) { t1 = "45"; t2 = "70"; i1 = "25"; i2 = "30" }
        printf "%d\t%s\tY\t%s\t%d\t0.0\t1\t0.0\t0.0\t120\t0.0\t%s\t%s\t0.0\t0.0\t%s\t%s\t%s\t100\t\r\n",
            i, met, spec[1 + i % 9], lc, t1, t2, i1, i2, isd
    }
}' > "$work/HWKVR.in"

now_ns() { date +%s%N; }

# Wall time in microseconds of one run of a command.
time_us() {
    start=$(now_ns)
    "$@" > /dev/null
    end=$(now_ns)
    echo $(( (end - start) / 1000 ))
}

# Best wall time in ms of `runs` runs of a command.
best_ms() {
    best=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        t=$(time_us "$@")
        if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
        i=$((i + 1))
    done
    awk -v us="$best" 'BEGIN { printf "%.2f", us / 1000 }'
}

# The model runs in the work folder, as KVR runs it in the program folder.
cd "$work"
paths() { printf '%s\r\n%s\r\n' "$work/$1" "$work/$2" > "$work/_PATHINF.TMP"; }

for model in SWKVR HWKVR; do
    head -n 1 "$model.in" > "$model.one"
    paths "$model.one" "$model.one.out"
    one=$(best_ms "$bin/$model")
    paths "$model.in" "$model.out"
    "$bin/$model" > /dev/null
    cp "$model.out" copy.src
    # The 1025 stands and the copy take turns, so that other work on the machine weighs on
    # both alike; the best of each is kept.
    many=""
    copy=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        t=$(time_us "$bin/$model")
        if [ -z "$many" ] || [ "$t" -lt "$many" ]; then many=$t; fi
        t=$(time_us cp copy.src copy.dst)
        if [ -z "$copy" ] || [ "$t" -lt "$copy" ]; then copy=$t; fi
        i=$((i + 1))
    done
    bytes=$(wc -c < "$model.out")
    echo "$model, 1 stand:       $one ms"
    awk -v us="$many" -v b="$bytes" -v n="$model" 'BEGIN { printf "%s, 1025 stands:   %.2f ms (%d bytes written)\n", n, us / 1000, b }'
    awk -v us="$copy" 'BEGIN { printf "cp of the same size:  %.2f ms\n", us / 1000 }'
    awk -v m="$many" -v c="$copy" -v n="$model" 'BEGIN { printf "%s ratio 1025 stands / cp: %.2f\n", n, m / c }'
done

# The two models' 1025 stands in turns, so that other work on the machine weighs on both alike.
paths SWKVR.in SWKVR.out
cp "$work/_PATHINF.TMP" "$work/paths.sw"
paths HWKVR.in HWKVR.out
cp "$work/_PATHINF.TMP" "$work/paths.hw"
sw=""
hw=""
i=0
while [ "$i" -lt "$runs" ]; do
    cp "$work/paths.sw" "$work/_PATHINF.TMP"
    t=$(time_us "$bin/SWKVR")
    if [ -z "$sw" ] || [ "$t" -lt "$sw" ]; then sw=$t; fi
    cp "$work/paths.hw" "$work/_PATHINF.TMP"
    t=$(time_us "$bin/HWKVR")
    if [ -z "$hw" ] || [ "$t" -lt "$hw" ]; then hw=$t; fi
    i=$((i + 1))
done
awk -v h="$hw" -v s="$sw" 'BEGIN { printf "HWKVR / SWKVR, 1025 stands in turns: %.2f / %.2f ms = %.2f\n", h / 1000, s / 1000, h / s; exit (h / s > 2.5) }'
