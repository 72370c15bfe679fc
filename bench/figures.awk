# Shared by the batch benchmarks' summaries: a key=value field of the line being read, and the
# median of a[1..n] (sorts a in place).
function field(name,   k, kv) {
    for (k = 1; k <= NF; k++) { split($k, kv, "="); if (kv[1] == name) return kv[2] }
    return ""
}
function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
