# A one-node Slurm cluster of the test's own, sourced by the cluster tests: munged with a key of its
# own, a private SLURM_CONF naming 127.0.0.1 and free ports, and slurmctld and slurmd in the
# test's folder. It needs root, as CI runs; a daemon that does not start fails the test with its log.
#
#   slurm_start DIR CPUS   starts everything in DIR and exports SLURM_CONF
#   slurm_stop             stops the daemons (also on the test's exit)

slurm_fail() {
    echo "FAIL: $1" >&2
    local log
    for log in "$SLURM_DIR"/*.log; do
        [ -f "$log" ] || continue
        echo "--- $log" >&2
        tail -n 40 "$log" >&2
    done
    exit 1
}

# A port nobody listens on now; the daemons take it a moment later.
slurm_free_port() {
    /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Waits up to 60 s for a command to succeed.
slurm_wait_for() {
    local what=$1
    shift
    local i
    for ((i = 0; i < 600; i++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    slurm_fail "$what"
}

slurm_start() {
    SLURM_DIR=$1
    local cpus=$2
    [ "$(id -u)" -eq 0 ] || slurm_fail "a cluster of the test's own needs root (slurmd runs jobs as their user)"
    local need
    for need in munged mungekey slurmctld slurmd sbatch scontrol sinfo; do
        command -v "$need" >/dev/null || slurm_fail "$need is not installed (Debian's slurm-wlm and munge)"
    done
    mkdir -p "$SLURM_DIR/state" "$SLURM_DIR/spool"
    chmod 700 "$SLURM_DIR"
    trap slurm_stop EXIT

    mungekey --create --keyfile="$SLURM_DIR/munge.key" || slurm_fail "mungekey could not make a key"
    chmod 600 "$SLURM_DIR/munge.key"
    munged --socket="$SLURM_DIR/munge.sock" --key-file="$SLURM_DIR/munge.key" \
        --pid-file="$SLURM_DIR/munged.pid" --log-file="$SLURM_DIR/munged.log" \
        --seed-file="$SLURM_DIR/munged.seed" --force || slurm_fail "munged did not start"
    slurm_wait_for "munged does not answer" sh -c "munge --socket='$SLURM_DIR/munge.sock' -n | unmunge --socket='$SLURM_DIR/munge.sock'"

    local node
    node=$(hostname -s)
    cat >"$SLURM_DIR/slurm.conf" <<CONF
ClusterName=quelmtest
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$(slurm_free_port)
SlurmdPort=$(slurm_free_port)
AuthType=auth/munge
AuthInfo=socket=$SLURM_DIR/munge.sock
CredType=cred/munge
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$SLURM_DIR/state
SlurmdSpoolDir=$SLURM_DIR/spool
SlurmctldPidFile=$SLURM_DIR/slurmctld.pid
SlurmdPidFile=$SLURM_DIR/slurmd.pid
SlurmctldLogFile=$SLURM_DIR/slurmctld.log
SlurmdLogFile=$SLURM_DIR/slurmd.log
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MpiDefault=none
JobCompType=jobcomp/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MailProg=/bin/true
NodeName=$node NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=quelm Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
    export SLURM_CONF="$SLURM_DIR/slurm.conf"
    slurmctld || slurm_fail "slurmctld did not start"
    slurm_wait_for "slurmctld does not answer" scontrol ping
    slurmd -N "$node" || slurm_fail "slurmd did not start"
    slurm_wait_for "the node does not come up" sh -c "sinfo -h -N -o %T | grep -qx idle"
}

slurm_stop() {
    [ -n "${SLURM_DIR:-}" ] || return 0
    local pidfile pid
    for pidfile in "$SLURM_DIR/slurmd.pid" "$SLURM_DIR/slurmctld.pid" "$SLURM_DIR/munged.pid"; do
        [ -f "$pidfile" ] || continue
        pid=$(cat "$pidfile")
        kill "$pid" 2>/dev/null || continue
        local i
        for ((i = 0; i < 100; i++)); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
    done
    SLURM_DIR=
}
