#pragma once
// Deterministic damage to a well-formed file, for the replay tests of hostile input: one
// to Edits bytes changed to random values, 0xFF or 0, or the file cut short.

#include <QByteArray>
#include <QRandomGenerator>

inline QByteArray OVMutateBytes(const QByteArray &Seed, QRandomGenerator &Rng, int Edits = 8) {
    QByteArray b = Seed;
    const int edits = 1 + int(Rng.bounded(Edits));
    for (int e = 0; e < edits && !b.isEmpty(); ++e) {
        const int at = int(Rng.bounded(quint32(b.size())));
        switch (Rng.bounded(4)) {
        case 0:
            b[at] = char(Rng.bounded(256));
            break;
        case 1:
            b[at] = char(0xFF);
            break;
        case 2:
            b[at] = 0;
            break;
        default:
            b.truncate(at);
            break;
        }
    }
    return b;
}
