#pragma once

#include "generators/generated_note.h"

#include <QStringList>

#include <random>

namespace zorel::bench {

// The notes the note format benchmark reads and writes, made the same way each time.

inline QString generatedNoteOfSize(int targetBytes) {
    std::mt19937 random(7);
    return generators::generatedNote(random, targetBytes);
}

// The 10,000 notes of a generated vault (about 12 MB).
inline QStringList generatedVaultNotes() {
    std::mt19937 random(11);
    QStringList notes;
    for (int i = 0; i < 10000; ++i)
        notes << generators::generatedNote(random, 600 + int(random() % 1200));
    return notes;
}

} // namespace zorel::bench
